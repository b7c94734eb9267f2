/*
 * Runs the server tests against real processes: a throwaway PostgreSQL cluster, the server program
 * and clients that talk to it over sockets. A test passes a database address to
 * TServerProcess::Start, which reads the server's own address from its output, and
 * TTestClient::Connect then takes that address. Waiting for clients goes through WaitUntil, which
 * runs the Qt event loop so that messages can arrive on the same thread. Incoming messages gather
 * in Messages, where Next reads them in order with a separate cursor for each type. StartGame and
 * PlayMove build on these calls and keep both players' cursors in step.
 */
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>
#include <map>

namespace servertest {

const QStringList MateLine = {"a3a4", "b8a8", "b2a3", "d6d5", "a3f8+", "e8d7", "Q@d6"};

// The condition is tested before the clock, so one that already holds returns true without running
// any events. A timeout only returns false; reporting it is up to the caller.
bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        // A short nested event loop instead of a sleep: sockets and signals are served while it
        // runs, and the timer ends it after about 2 ms so that done() is asked again.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// GoogleTest accepts only letters, digits and underscores in these names.
std::string KindName(const testing::TestParamInfo<TDatabaseKind>& info) {
    return info.param == TDatabaseKind::SQLite ? "SQLite" : "PostgreSQL";
}

// --- PostgreSQL -----------------------------------------------------------------

TPostgresCluster& TPostgresCluster::Get() {
    static TPostgresCluster cluster;
    return cluster;
}

bool TPostgresCluster::Available() {
    if (!tried_) {
        // Set before the attempt, so a failed start is remembered and not repeated for each test.
        // After Stop this also means that the cluster is not started again.
        tried_ = true;
        running_ = Start();
    }
    return running_;
}

// Needs folder_ to exist, as it is the working directory. Success means a normal exit with code 0
// within two minutes; otherwise why_ keeps the command and the last 800 characters of its output.
bool TPostgresCluster::Run(const QStringList& command, QString* output) {
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    // The server refuses to run as root: as root, its programs run as nobody.
    if (geteuid() == 0) {
        // The "--" ends runuser's own options, so that switches such as -D reach the program.
        arguments =
            QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + arguments;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder_->path());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output) *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        why_ = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
               text.right(800);
        return false;
    }
    return true;
}

bool TPostgresCluster::Start() {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Numeric order matters: as text "16" sorts before "9". The loop below keeps the last folder
    // with an executable initdb, so the highest usable version wins.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) bin_ = bin;
    }
    if (bin_.isEmpty()) {
        why_ = QStringLiteral("PostgreSQL is not installed (Debian: apt-get install postgresql)");
        return false;
    }
    // The server's socket goes into this folder too, and the system limits a socket path to
    // roughly 100 bytes, so the name is kept short.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnvik-pg-XXXXXX"));
    if (!folder_->isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return false;
    }
    // QTemporaryDir opens its folder to the owner alone, so nobody could not enter it without this
    // change of owner.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_->path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            why_ = QStringLiteral("the temporary folder cannot be given to the user nobody");
            return false;
        }
    }
    const QString data = folder_->filePath(QStringLiteral("data"));
    if (!Run({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
              QStringLiteral("tarnvik"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--no-sync")}))
        return false;
    // Only a socket in the folder: nothing listens on the network.
    const QString options = QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off").arg(folder_->path());
    // With -w the call returns once the server accepts connections, so createdb can follow at
    // once. Losing data through fsync=off does not matter, as the folder is deleted in the end.
    return Run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"),
                folder_->filePath(QStringLiteral("log")), QStringLiteral("-o"), options, QStringLiteral("-w"),
                QStringLiteral("start")});
}

// Call it only after Available() has returned true, since it uses bin_ and folder_. The counter
// gives t1, t2 and so on; a failure returns an empty string.
QString TPostgresCluster::NewDatabase() {
    const QString name = QStringLiteral("t%1").arg(++databases_);
    if (!Run({bin_ + QStringLiteral("/createdb"), QStringLiteral("-h"), folder_->path(), QStringLiteral("-U"),
              QStringLiteral("tarnvik"), name}))
        return {};
    // In libpq's address form the host parameter overrides localhost, and a value that starts with
    // a slash names the socket's folder.
    return QStringLiteral("postgresql://tarnvik@localhost/%1?host=%2").arg(name, folder_->path());
}

void TPostgresCluster::Stop() {
    if (!running_) return;
    running_ = false;
    // Immediate mode skips the orderly shutdown, as the data is thrown away. The folder must go
    // last: pg_ctl finds the running server through it.
    Run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), folder_->filePath(QStringLiteral("data")),
         QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    folder_.reset();
}

// --- The server -------------------------------------------------------------------

bool TServerProcess::Start(const QString& database, const QStringList& extra) {
    Kill();
    // Cleared after Kill, which appends the old process's last output; an old "listening on" line
    // would otherwise be taken for the new one.
    output_.clear();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("--database"), database};
    // Port 0 lets the system pick a free port, which is read back below. A caller that needs a
    // fixed address passes its own --listen.
    if (!extra.contains(QStringLiteral("--listen")))
        arguments << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0");
    process_->start(QStringLiteral(TARNVIK_SERVER_PATH), arguments + extra);
    const QString marker = QStringLiteral("listening on ");
    // Output can arrive in pieces, so the line end is awaited too, or the port might be cut short.
    // A process that quits ends the wait early.
    const bool listening = WaitUntil([&] {
        output_ += QString::fromUtf8(process_->readAll());
        return (output_.contains(marker) && output_.indexOf(QLatin1Char('\n'), output_.indexOf(marker)) > 0) ||
               process_->state() == QProcess::NotRunning;
    });
    const int at = output_.indexOf(marker);
    if (!listening || at < 0) {
        ADD_FAILURE() << "tarnvik-server did not start: " << output_.toStdString();
        return false;
    }
    const int end = output_.indexOf(QLatin1Char('\n'), at);
    url_ = output_.mid(at + marker.size(), end - at - marker.size()).trimmed();
    port_ = static_cast<quint16>(QUrl(url_).port());
    return port_ != 0;
}

// Asks the process to end by itself and returns its exit code, or -1 if there is no process, it
// crashed or it outlasted the limit. The remaining output is read before the process object goes.
int TServerProcess::Stop() {
    if (!process_) return -1;
    process_->terminate();
    const bool ended = process_->waitForFinished(WaitLimitMs);
    output_ += QString::fromUtf8(process_->readAll());
    const int code = ended && process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    process_.reset();
    return code;
}

void TServerProcess::Kill() {
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(WaitLimitMs);
    output_ += QString::fromUtf8(process_->readAll());
    process_.reset();
}

QString TServerProcess::Output() {
    if (process_) output_ += QString::fromUtf8(process_->readAll());
    return output_;
}

// --- Clients --------------------------------------------------------------------------

TTestClient::TTestClient() : client_(std::make_unique<TOnlineClient>()) {
    // A lost connection stays lost, so a test can observe it.
    client_->SetAutoReconnect(false);
    QObject::connect(client_.get(), &TOnlineClient::MessageReceived,
                     [this](const QJsonObject& message) { Messages.push_back(message); });
}

bool TTestClient::Connect(const QString& url) {
    if (!client_->SetServers({url})) return false;
    client_->Open();
    return WaitUntil([&] {
        // Both states count, because the client may pass from one to the other between two checks.
        return client_->State() == TOnlineClient::TState::Connected ||
               client_->State() == TOnlineClient::TState::SignedIn;
    });
}

QJsonObject TTestClient::Call(QJsonObject message) {
    QJsonObject reply;
    bool answered = false;
    client_->Request(std::move(message), [&](const QJsonObject& r) {
        reply = r;
        answered = true;
    });
    // The reply handler refers to this frame: wait for it or for the connection's end.
    WaitUntil([&] { return answered; });
    if (!answered) ADD_FAILURE() << "no reply";
    // After a timeout this is an empty object, so its fields read as empty values.
    return reply;
}

QJsonObject TTestClient::Register(const QString& name, const QString& password) {
    return Call(QJsonObject{{"type", "register"}, {"name", name}, {"password", password}});
}

QJsonObject TTestClient::Login(const QString& name, const QString& password) {
    return Call(QJsonObject{{"type", "login"}, {"name", name}, {"password", password}});
}

// Skipped messages of the type are passed for good: asking for ply 1 moves the cursor beyond ply 0
// as well. A timeout returns an empty object and leaves the cursor alone.
QJsonObject TTestClient::Next(const QString& type, const std::function<bool(const QJsonObject&)>& match) {
    std::size_t& cursor = cursors_[type];
    QJsonObject found;
    WaitUntil([&] {
        for (std::size_t i = cursor; i < Messages.size(); ++i) {
            if (Messages[i].value("type").toString() != type || (match && !match(Messages[i]))) continue;
            found = Messages[i];
            cursor = i + 1;
            return true;
        }
        return false;
    });
    return found;
}

// Ignores the cursors, so messages already taken by Next are included.
std::vector<QJsonObject> TTestClient::All(const QString& type) const {
    std::vector<QJsonObject> found;
    for (const QJsonObject& m : Messages)
        if (m.value("type").toString() == type) found.push_back(m);
    return found;
}

qint64 StartGame(TTestClient& white, TTestClient& black, int seconds, int increment, bool rated) {
    const QJsonObject seek = white.Call(QJsonObject{
        {"type", "seek"}, {"time", seconds}, {"increment", increment}, {"rated", rated}, {"colour", "white"}});
    EXPECT_EQ(seek.value("type").toString(), "seek") << seek.value("reason").toString().toStdString();
    const int id = seek.value("seek").toObject().value("id").toInt();
    const QJsonObject accepted = black.Call(QJsonObject{{"type", "accept"}, {"seek", id}});
    EXPECT_EQ(accepted.value("type").toString(), "ok") << accepted.value("reason").toString().toStdString();
    // Both clients take their "game" message here, so a later game between them does not find this
    // one first.
    const QJsonObject game = white.Next("game");
    const QJsonObject other = black.Next("game");
    EXPECT_EQ(game.value("side").toString(), "white");
    EXPECT_EQ(other.value("side").toString(), "black");
    EXPECT_EQ(game.value("game").toDouble(), other.value("game").toDouble());
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, whereas toInt would
    // stop at 32 bits.
    return static_cast<qint64>(game.value("game").toDouble());
}

QJsonObject PlayMove(TTestClient& mover, TTestClient& other, qint64 game, int ply, const QString& move) {
    QJsonObject answer;
    bool answered = false;
    mover.Client().Move(game, ply, move, [&](const QJsonObject& reply) {
        answer = reply;
        answered = true;
    });
    WaitUntil([&] { return answered; });
    // A refused move comes back unchanged for the test to inspect; waiting for "moved" then would
    // only run into the timeout.
    if (answer.value("type").toString() == "moved") {
        const QJsonObject seen =
            other.Next("moved", [&](const QJsonObject& m) { return m.value("ply").toInt() == ply; });
        EXPECT_EQ(seen.value("move").toString(), move);
        // Takes the mover's own copy too, so that its cursor does not lag behind.
        mover.Next("moved", [&](const QJsonObject& m) { return m.value("ply").toInt() == ply; });
    }
    return answer;
}

}  // namespace servertest
