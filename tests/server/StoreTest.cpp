// The database on its own thread: jobs handed in from the relay's thread
// come back there in order, a failing job fails alone, and the schema is
// made once and kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

#include "Database.h"
#include "Store.h"

namespace {

using namespace tarnvik::server;

TDatabaseUrl SqliteUrl(const QTemporaryDir& folder) {
    TDatabaseUrl url;
    QString why;
    EXPECT_TRUE(TDatabaseUrl::Parse(QStringLiteral("sqlite:") + folder.filePath("store.db"), url, &why));
    return url;
}

TEST(StoreTest, ResultsComeBackInOrderAndAFailingJobFailsAlone) {
    QTemporaryDir folder;
    QObject context;
    TStore store(SqliteUrl(folder), &context);
    QString why;
    ASSERT_TRUE(store.Start(&why)) << why.toStdString();
    constexpr int Jobs = 300;
    std::vector<int> order;
    std::vector<bool> stored;
    for (int i = 0; i < Jobs; ++i) {
        const QString name = QStringLiteral("player%1").arg(i);
        store.Run<std::int64_t>(
            [name, i](TDatabase& db) {
                // One job in the middle breaks: only it is undone.
                if (i == Jobs / 2) throw TDatabaseError("a broken job");
                return db.CreateAccount(name, QStringLiteral("hash"), 1);
            },
            [&order, &stored, i](std::optional<std::int64_t> id) {
                order.push_back(i);
                stored.push_back(id.has_value() && *id > 0);
            });
    }
    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (order.size() == Jobs) loop.quit();
    });
    poll.start(5);
    loop.exec();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(Jobs));
    for (int i = 0; i < Jobs; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(stored[i], i != Jobs / 2) << i;
    }
    const auto count = store.Call<int>([](TDatabase& db) { return static_cast<int>(db.Ranking(0, 1000).size()); });
    ASSERT_TRUE(count.has_value());
    // Fewer batches than jobs: they were written together.
    EXPECT_LT(store.Batches(), static_cast<std::uint64_t>(Jobs));
    store.Stop();

    // The schema is made once; a second start finds it up to date.
    TDatabase db(SqliteUrl(folder), QStringLiteral("again"));
    db.Migrate();
    EXPECT_EQ(db.Version(), SchemaVersion);
    EXPECT_TRUE(db.FindAccount("PLAYER7").has_value());
    EXPECT_FALSE(db.FindAccount(QStringLiteral("player%1").arg(Jobs / 2)).has_value());
    EXPECT_EQ(db.CreateAccount("Player7", "hash", 2), 0);
}

TEST(StoreTest, AddressesOfTheDatabase) {
    struct TCase {
        const char* Text;
        bool Valid;
        TDatabaseUrl::TKind Kind;
        const char* Shown;
    };
    const TCase cases[] = {
        {"sqlite:games.db", true, TDatabaseUrl::TKind::SQLite, "sqlite:games.db"},
        {"postgresql://ann:secret@db.example.org:5433/tarnvik?sslmode=require", true, TDatabaseUrl::TKind::PostgreSQL,
         "postgresql://ann@db.example.org:5433/tarnvik"},
        {"postgresql://ann@localhost/tarnvik?host=/run/postgresql", true, TDatabaseUrl::TKind::PostgreSQL,
         "postgresql://ann@/tarnvik?host=/run/postgresql"},
        {"sqlite:", false, TDatabaseUrl::TKind::SQLite, ""},
        {"mysql://x/y", false, TDatabaseUrl::TKind::SQLite, ""},
        {"postgresql://ann@localhost/", false, TDatabaseUrl::TKind::SQLite, ""},
        {"postgresql://ann@localhost/db?options=-c%20x", false, TDatabaseUrl::TKind::SQLite, ""},
        {"postgresql://ann@localhost/db?sslmode=require;host=evil", false, TDatabaseUrl::TKind::SQLite, ""},
    };
    for (const TCase& c : cases) {
        TDatabaseUrl url;
        QString why;
        EXPECT_EQ(TDatabaseUrl::Parse(c.Text, url, &why), c.Valid) << c.Text << ": " << why.toStdString();
        if (!c.Valid) continue;
        EXPECT_EQ(url.Kind, c.Kind) << c.Text;
        // The password is never shown.
        EXPECT_EQ(url.Shown().toStdString(), c.Shown);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
