// tarnvik-server: WebSocket connections speaking the online protocol,
// accounts and sessions, the lobby, refereed games, chat rooms, the ranking
// list and the archive, over one database (TStore).
//
// Everything here runs on one thread (the relay); the database works on its
// own thread and password hashes on the thread pool, and both hand their
// results back to this one. The parts of the server are in files of their
// own: Server.cpp (connections and accounts), Lobby.cpp (players, seeks and
// challenges), Games.cpp (games and their clocks), Rooms.cpp (chat, the
// ranking list and the archive).
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "Database.h"
#include "Glicko2.h"
#include "RateLimit.h"
#include "Referee.h"
#include "ServerConfig.h"
#include "Store.h"

class QWebSocket;
class QWebSocketServer;

namespace tarnvik::server {

// A time control of a seek, a challenge or a game.
struct TTimeControl {
    TMillis InitialMs = 0;
    TMillis IncrementMs = 0;
    bool Rated = false;
    int Colour = -1;  // the side the asking player takes: White, Black, or -1 for random
};

class TServer : public QObject {
public:
    explicit TServer(const TServerConfig& config, QObject* parent = nullptr);
    ~TServer() override;

    // Opens the database, loads the games in progress and listens; false
    // with the reason when any of that fails.
    bool Start(QString* error);
    // The address and port it listens on (the port the system chose for 0).
    QHostAddress Address() const;
    quint16 Port() const;
    // Stops taking connections, stands the clocks of the games in progress
    // still in the database and closes every connection.
    void Stop();

    // The current time for stamps.
    TMillis Now() const;

    // What the database answers to a sign-in.
    struct TSignIn;

private:
    struct TConnection {
        std::uint64_t Id = 0;
        QWebSocket* Socket = nullptr;
        QString Address;
        bool Greeted = false;
        std::int64_t Account = 0;
        QString TokenHash;
        bool Busy = false;  // a sign-in or a password change is being checked
        int BadMessages = 0;
        TRateLimit Messages;
        TRateLimit Chat;
        bool WatchesLobby = false;
        QSet<QString> Rooms;
        QSet<std::int64_t> Watching;
    };
    // A player with at least one connection signed in.
    struct TPlayer {
        std::int64_t Id = 0;
        QString Name;
        TGlickoRating Rating;
        int RatedGames = 0;
        TMillis LastRatedAt = 0;
        QSet<std::uint64_t> Connections;
        QSet<std::int64_t> Ignored;
    };
    struct TSeek {
        int Id = 0;
        std::int64_t Account = 0;
        TTimeControl Control;
    };
    struct TChallenge {
        int Id = 0;
        std::int64_t From = 0;
        std::int64_t To = 0;
        TTimeControl Control;
    };
    struct TLiveGame {
        TGameRow Row;
        TReferee Referee;
        TGameClock Clock;
        QTimer Timer;  // the flag of the running clock, or the grace of a player gone
        QSet<std::uint64_t> Spectators;
        // When each side's player was last seen going (no connection left); -1 while connected.
        TMillis GoneSince[2] = {-1, -1};
        // Writes handed to the database and not yet done.
        int PendingWrites = 0;
        // The end is being stored.
        bool Finished = false;
    };

    // --- Connections (Server.cpp) ----------------------------------------------------
    void OnNewConnection();
    void OnFrame(std::uint64_t id, const QString& frame);
    void OnDisconnected(std::uint64_t id);
    void Dispatch(TConnection& c, const QJsonObject& message, const QString& type);
    void Send(std::uint64_t connection, const QJsonObject& message);
    void SendTo(std::int64_t account, const QJsonObject& message);
    void Reply(const TConnection& c, const QJsonObject& request, QJsonObject reply);
    void Refuse(const TConnection& c, const QJsonObject& request, const char* code, const QString& reason,
                QJsonObject extra = {});
    void BadMessage(TConnection& c, const QJsonObject& request, const QString& reason);
    TConnection* Find(std::uint64_t id);
    // The connection waiting for the database's answer, or null when it is
    // gone or the database failed (which it is then told).
    TConnection* Answering(std::uint64_t id, const QJsonObject& request, bool stored);
    // The end of a sign-in: the connection is free again and signed in, or told why not.
    void FinishSignIn(std::uint64_t id, const QJsonObject& request, const std::optional<TSignIn>& result);
    TPlayer* Player(std::int64_t account);
    QJsonObject PlayerJson(const TPlayer& p) const;

    // --- Accounts (Server.cpp) -----------------------------------------------------
    void Hello(TConnection& c, const QJsonObject& m);
    void Register(TConnection& c, const QJsonObject& m);
    void Login(TConnection& c, const QJsonObject& m);
    void Resume(TConnection& c, const QJsonObject& m);
    void Logout(TConnection& c, const QJsonObject& m);
    void ChangePassword(TConnection& c, const QJsonObject& m);
    // A failed login of the address: when its next try may come.
    TMillis AddressRetryAt(const QString& address) const;
    void NoteAddressFailure(const QString& address);
    void SignedIn(std::uint64_t id, const QJsonObject& request, const TAccountRow& account, const QString& token,
                  TMillis expires);
    void PlayerCame(TConnection& c, const TAccountRow& account);
    void PlayerLeft(TConnection& c);

    // --- Lobby (Lobby.cpp) ------------------------------------------------------------
    void Lobby(TConnection& c, const QJsonObject& m);
    void Seek(TConnection& c, const QJsonObject& m);
    void AcceptSeek(TConnection& c, const QJsonObject& m);
    void Unseek(TConnection& c, const QJsonObject& m);
    void Challenge(TConnection& c, const QJsonObject& m);
    void Answer(TConnection& c, const QJsonObject& m);
    void Withdraw(TConnection& c, const QJsonObject& m);
    void SendToLobby(const QJsonObject& message);
    QJsonObject SeekJson(const TSeek& s) const;
    QJsonObject ChallengeJson(const TChallenge& ch) const;
    // Removes the player's seeks and challenges (on leaving, on starting a game).
    void DropOffers(std::int64_t account);
    static std::optional<TTimeControl> ReadControl(const QJsonObject& m);

    // --- Games (Games.cpp) -----------------------------------------------------------
    void StartGame(std::int64_t first, std::int64_t second, const TTimeControl& control);
    void LoadGames();
    void Move(TConnection& c, const QJsonObject& m);
    void Draw(TConnection& c, const QJsonObject& m);
    void Decline(TConnection& c, const QJsonObject& m);
    void Resign(TConnection& c, const QJsonObject& m);
    void Abort(TConnection& c, const QJsonObject& m);
    void Sync(TConnection& c, const QJsonObject& m);
    void ListGames(TConnection& c, const QJsonObject& m);
    void Watch(TConnection& c, const QJsonObject& m);
    // The game the connection's player plays, or a refusal sent.
    TLiveGame* PlayersGame(TConnection& c, const QJsonObject& m, int& side);
    QJsonObject GameJson(const TLiveGame& g, std::int64_t viewer) const;
    QJsonObject ClocksJson(const TLiveGame& g, TMillis now) const;
    void SendToGame(const TLiveGame& g, const QJsonObject& message);
    void ArmTimer(TLiveGame& g);
    void CheckTime(std::int64_t gameId);
    void FinishGame(TLiveGame& g, TGameEnd end, int loser, const QString& reason);
    void PlayerConnected(std::int64_t account, bool connected);
    // Sends the player every game of theirs in progress.
    void SendGamesOf(std::uint64_t connection, std::int64_t account);

    // --- Chat, ranking, archive (Rooms.cpp) ----------------------------------------------
    void ListRooms(TConnection& c, const QJsonObject& m);
    void Join(TConnection& c, const QJsonObject& m);
    void Leave(TConnection& c, const QJsonObject& m);
    void Say(TConnection& c, const QJsonObject& m);
    void Ignore(TConnection& c, const QJsonObject& m);
    void Ranking(TConnection& c, const QJsonObject& m);
    void History(TConnection& c, const QJsonObject& m);
    void Archive(TConnection& c, const QJsonObject& m);
    void Download(TConnection& c, const QJsonObject& m);
    // May the connection's player read and write in this room?
    bool MayUseRoom(const TConnection& c, const QString& room) const;

    TServerConfig config_;
    std::unique_ptr<TStore> store_;
    QWebSocketServer* listener_ = nullptr;
    QString instance_;
    std::uint64_t nextConnection_ = 1;
    std::map<std::uint64_t, TConnection> connections_;
    std::map<std::int64_t, TPlayer> players_;
    std::map<int, TSeek> seeks_;
    std::map<int, TChallenge> challenges_;
    int nextOffer_ = 1;
    std::map<std::int64_t, std::unique_ptr<TLiveGame>> games_;
    // Room members by room name key.
    QHash<QString, QSet<std::uint64_t>> rooms_;
    // Failed logins by address: count and last time.
    QHash<QString, std::pair<int, TMillis>> addressFailures_;
    QTimer housekeeping_;
    bool stopping_ = false;
};

}  // namespace tarnvik::server
