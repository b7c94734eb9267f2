// Two tarnvik-bots play a rated game on a fresh server with SQLite, and the
// ranking list shows both with their new ratings.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTcpServer>
#include <QUrl>

#include "ServerFixture.h"

namespace servertest {
namespace {

QString WritePassword(const QTemporaryDir& folder, const QString& name, const QByteArray& password) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(password + "\n");
    return path;
}

TEST(BotTest, TwoBotsPlayARatedGameAndBothRatingsChange) {
    QTemporaryDir folder;
    const QString database = QStringLiteral("sqlite:") + folder.filePath("bots.db");
    TServerProcess server;
    ASSERT_TRUE(server.Start(database));
    const QStringList common = {"--server", server.Url(), "--register", "--games", "1", "--movetime", "20"};
    QProcess seeker;
    QProcess accepter;
    seeker.start(TARNVIK_BOT_PATH, common + QStringList{"--name", "seeker-bot", "--password-file",
                                                        WritePassword(folder, "seeker", "seeker's password"), "--seek",
                                                        "0.5+0", "--engine", TARNVIK_ENGINE_PATH});
    accepter.start(TARNVIK_BOT_PATH, common + QStringList{"--name", "accepter-bot", "--password-file",
                                                          WritePassword(folder, "accepter", "accepter's password"),
                                                          "--accept", "--engine", TARNVIK_ENGINE_PATH});
    // Each side's clock is half a minute: the game ends within a few.
    ASSERT_TRUE(seeker.waitForFinished(180000));
    ASSERT_TRUE(accepter.waitForFinished(180000));
    const QString seekerOut = QString::fromUtf8(seeker.readAllStandardOutput());
    const QString accepterOut = QString::fromUtf8(accepter.readAllStandardOutput());
    EXPECT_EQ(seeker.exitCode(), 0) << seeker.readAllStandardError().toStdString();
    EXPECT_EQ(accepter.exitCode(), 0) << accepter.readAllStandardError().toStdString();
    const QRegularExpression line(QStringLiteral(
        "^game 1: \\S+ \\((white|black)\\) vs \\S+: (1-0|0-1|1/2-1/2) [a-z0-9 ]+, rating 1500 -> (\\d+)\\n$"));
    EXPECT_TRUE(line.match(seekerOut).hasMatch()) << seekerOut.toStdString();
    EXPECT_TRUE(line.match(accepterOut).hasMatch()) << accepterOut.toStdString();

    QProcess ranking;
    ranking.start(TARNVIK_SERVER_PATH, {"--database", database, "--ranking"});
    ASSERT_TRUE(ranking.waitForFinished(WaitLimitMs));
    const QString printed = QString::fromUtf8(ranking.readAllStandardOutput());
    for (const char* name : {"seeker-bot", "accepter-bot"}) {
        const QRegularExpressionMatch row =
            QRegularExpression(QStringLiteral("\\d+\\s+%1\\s+(\\d+)\\?").arg(name)).match(printed);
        ASSERT_TRUE(row.hasMatch()) << printed.toStdString();
        // A decided game moves both; a draw between equals moves neither.
        if (!seekerOut.contains("1/2-1/2")) {
            EXPECT_NE(row.captured(1), "1500") << printed.toStdString();
        }
    }
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// wss:// with a certificate the client trusts; plain ws:// off loopback is
// refused by the server as it is by the client.
TEST(TlsTest, SecureConnectionsWithATrustedCertificateOnly) {
    QTemporaryDir folder;
    const QString database = QStringLiteral("sqlite:") + folder.filePath("tls.db");
    QProcess refused;
    refused.start(TARNVIK_SERVER_PATH, {"--listen", "0.0.0.0:0", "--database", database});
    ASSERT_TRUE(refused.waitForFinished(WaitLimitMs));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError()).contains("only on a loopback address"));

    TServerProcess server;
    ASSERT_TRUE(server.Start(database, {"--tls-cert", TARNVIK_TEST_CERTIFICATE, "--tls-key", TARNVIK_TEST_KEY}));
    ASSERT_TRUE(server.Url().startsWith("wss://127.0.0.1:")) << server.Url().toStdString();

    TTestClient trusting;
    trusting.Client().SetTrustedCertificates(QSslCertificate::fromPath(TARNVIK_TEST_CERTIFICATE));
    ASSERT_TRUE(trusting.Connect(server.Url()));
    EXPECT_EQ(trusting.Register("ann").value("type").toString(), "session");

    TTestClient doubting;
    QString problem;
    QObject::connect(&doubting.Client(), &TOnlineClient::Problem,
                     [&](const QString& code, const QString&) { problem = code; });
    doubting.Client().SetServers({server.Url()});
    doubting.Client().Open();
    EXPECT_TRUE(WaitUntil([&] { return !problem.isEmpty(); }));
    EXPECT_NE(doubting.Client().State(), TOnlineClient::TState::Connected);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// The client library moves on to the next address of its list when one does
// not answer, and signs in again with its token by itself.
TEST(ClientReconnectTest, MovesToTheNextServerAndResumesItsSession) {
    QTemporaryDir folder;
    TServerProcess server;
    ASSERT_TRUE(server.Start(QStringLiteral("sqlite:") + folder.filePath("list.db")));
    TTestClient first;
    ASSERT_TRUE(first.Connect(server.Url()));
    const QString token = first.Register("ann").value("token").toString();
    ASSERT_FALSE(token.isEmpty());

    // A port that nothing listens on: taken from the system, then given back.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString dead = QStringLiteral("ws://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    TOnlineClient client;
    int signedIn = 0;
    QObject::connect(&client, &TOnlineClient::SignedIn, [&](const TOnlinePlayer& me) {
        EXPECT_EQ(me.Name, "ann");
        ++signedIn;
    });
    ASSERT_TRUE(client.SetServers({dead, server.Url()}));
    client.SetToken(token);
    client.Open();
    ASSERT_TRUE(WaitUntil([&] { return signedIn == 1; }));
    EXPECT_EQ(client.ServerUrl(), server.Url());

    // The server goes away and comes back: the session goes on.
    const QString database = QStringLiteral("sqlite:") + folder.filePath("list.db");
    EXPECT_EQ(server.Stop(), 0);
    ASSERT_TRUE(server.Start(database, {"--listen", QStringLiteral("127.0.0.1:%1").arg(QUrl(client.ServerUrl()).port())}));
    EXPECT_TRUE(WaitUntil([&] { return signedIn == 2; }));
    EXPECT_EQ(client.Token(), token);
}

}  // namespace
}  // namespace servertest
