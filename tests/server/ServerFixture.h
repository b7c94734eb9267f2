// tarnvik-server run by the tests: the program on a free loopback port with
// a temporary SQLite file or a database of a throw-away PostgreSQL cluster,
// and clients that speak to it through the client library. Every wait is
// bounded so that a hang fails the test; none of them checks a time.
#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Client.h"

namespace servertest {

using namespace tarnvik::online;

constexpr int WaitLimitMs = 30000;

// Runs the event loop until done() holds or the limit passes; false then.
bool WaitUntil(const std::function<bool()>& done, int limitMs = WaitLimitMs);

enum class TDatabaseKind { SQLite, PostgreSQL };
std::string KindName(const testing::TestParamInfo<TDatabaseKind>& info);

// One PostgreSQL cluster for the whole test program, made by initdb in a
// temporary folder (as the user nobody when the tests run as root) and
// reached through a socket in that folder only: no TCP port.
class TPostgresCluster {
public:
    static TPostgresCluster& Get();
    // False, with the reason in Why(), when PostgreSQL is not installed or
    // the cluster cannot be started.
    bool Available();
    // False when PostgreSQL's programs are not on this machine.
    bool Installed() const { return !bin_.isEmpty(); }
    const QString& Why() const { return why_; }
    // A new empty database of the cluster, as a postgresql:// address.
    QString NewDatabase();
    void Stop();

private:
    bool Start();
    bool Run(const QStringList& command, QString* output = nullptr);

    bool tried_ = false;
    bool running_ = false;
    QString why_;
    QString bin_;
    std::unique_ptr<QTemporaryDir> folder_;
    int databases_ = 0;
};

// tarnvik-server as a child process.
class TServerProcess {
public:
    ~TServerProcess() { Kill(); }
    // Starts it on 127.0.0.1 (or the --listen of extra) with a port of its
    // own choosing; false when it does not say where it listens.
    bool Start(const QString& database, const QStringList& extra = {});
    // SIGTERM, then waits for the end; the exit code (-1 when it did not end).
    int Stop();
    void Kill();
    quint16 Port() const { return port_; }
    // The address it said it listens on (ws:// or wss://).
    QString Url() const { return url_; }
    // Everything it printed so far, on both outputs.
    QString Output();

private:
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    QString url_;
    QString output_;
};

// A client of the library that keeps every message of the server.
class TTestClient {
public:
    TTestClient();
    // Connects and says hello; false when that fails.
    bool Connect(const QString& url);
    // Sends a request and waits for its reply (an empty object on timeout).
    QJsonObject Call(QJsonObject message);
    // Registers or signs in; the session reply.
    QJsonObject Register(const QString& name, const QString& password = QStringLiteral("password123"));
    QJsonObject Login(const QString& name, const QString& password = QStringLiteral("password123"));
    // The first message of the type (and matching `match`) received since
    // the last one taken, waiting for it; an empty object on timeout.
    QJsonObject Next(const QString& type, const std::function<bool(const QJsonObject&)>& match = {});
    // Every message of the type received so far.
    std::vector<QJsonObject> All(const QString& type) const;
    TOnlineClient& Client() { return *client_; }
    std::vector<QJsonObject> Messages;

private:
    std::unique_ptr<TOnlineClient> client_;
    // By type: the messages before this index are taken.
    std::map<QString, std::size_t> cursors_;
};

// The start of a game: the game's number from both players' "game" messages.
qint64 StartGame(TTestClient& white, TTestClient& black, int seconds = 300, int increment = 0, bool rated = true);
// Plays the move of the side to move and waits until both players have it;
// the mover's answer (the moved message, or the error).
QJsonObject PlayMove(TTestClient& mover, TTestClient& other, qint64 game, int ply, const QString& move);

// A short mate: White drops a queen on d6 at the seventh ply.
extern const QStringList MateLine;

}  // namespace servertest
