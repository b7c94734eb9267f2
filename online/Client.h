// The client of the online protocol, without widgets: one connection to a
// tarnvik-server (the next address of a list when one goes away), the hello,
// sign-in and a session kept across lost connections, requests with their
// replies, and the server's news as signals with plain data. The window,
// tarnvik-bot and the load tool use it; it knows no game object.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

class QWebSocket;

namespace tarnvik::online {

// Sides as the engine numbers them.
constexpr int WhiteSide = 0;
constexpr int BlackSide = 1;
constexpr int NoSide = -1;

struct TOnlinePlayer {
    QString Name;
    int Rating = 0;
    int Deviation = 0;
    bool Provisional = true;
    bool Connected = true;
};

// Both clocks as the server stated them; the running one has run on since
// ReceivedAt (this process's steady clock, Client::Tick()).
struct TOnlineClock {
    qint64 WhiteMs = 0;
    qint64 BlackMs = 0;
    int Running = NoSide;
    qint64 ReceivedAt = 0;
    // The time `side` has left at tick `now`.
    qint64 LeftAt(int side, qint64 now) const {
        const qint64 left = side == WhiteSide ? WhiteMs : BlackMs;
        return side == Running ? std::max<qint64>(0, left - (now - ReceivedAt)) : left;
    }
};

// A game in progress as the server holds it: a snapshot at its start, on
// reconnecting and on request.
struct TOnlineGame {
    qint64 Id = 0;
    TOnlinePlayer White;
    TOnlinePlayer Black;
    bool Rated = false;
    int TimeSeconds = 0;
    int IncrementSeconds = 0;
    QStringList Moves;  // in the engine protocol's notation
    TOnlineClock Clock;
    int Offer = NoSide;  // the side offering a draw
    int Side = NoSide;   // this player's side, NoSide when watching
};

struct TOnlineMove {
    qint64 Game = 0;
    int Ply = 0;
    QString Move;
    bool Check = false;
    TOnlineClock Clock;
};

struct TOnlineEnd {
    qint64 Game = 0;
    QString Result;  // "1-0", "0-1", "1/2-1/2", or empty for an aborted game
    QString Reason;  // the end's words ("checkmate", "resignation", ..., "aborted")
    bool Rated = false;
    int WhiteBefore = 0, WhiteAfter = 0, BlackBefore = 0, BlackAfter = 0;
};

struct TChatLine {
    QString Room;
    QString From;
    QString Text;
    qint64 At = 0;  // milliseconds since 1970
};

struct TSeekInfo {
    int Id = 0;
    TOnlinePlayer Player;
    int TimeSeconds = 0;
    int IncrementSeconds = 0;
    bool Rated = false;
    QString Colour;  // "white", "black" or "random": the side of the seeking player
};

struct TChallengeInfo {
    int Id = 0;
    TOnlinePlayer From;
    TOnlinePlayer To;
    int TimeSeconds = 0;
    int IncrementSeconds = 0;
    bool Rated = false;
    QString Colour;  // the side of the challenger
};

// Reading the server's messages into the structures above; every text cut
// to a sane length and made plain.
TOnlinePlayer ReadPlayer(const QJsonObject& json);
TOnlineClock ReadClock(const QJsonObject& json, qint64 receivedAt);
TOnlineGame ReadGame(const QJsonObject& json, qint64 receivedAt);
TChatLine ReadChat(const QJsonObject& json);
TSeekInfo ReadSeek(const QJsonObject& json);
TChallengeInfo ReadChallenge(const QJsonObject& json);

class TOnlineClient : public QObject {
    Q_OBJECT
public:
    enum class TState { Closed, Connecting, Connected, SignedIn };
    using TReply = std::function<void(const QJsonObject& reply)>;

    explicit TOnlineClient(QObject* parent = nullptr);
    ~TOnlineClient() override;

    // The servers to use, tried in turn ("wss://host:port" or, on loopback
    // only, "ws://127.0.0.1:port"). False, with the reason, when an address
    // is not one of those.
    bool SetServers(const QStringList& urls, QString* reason = nullptr);
    // Certificates to trust besides the system's (a server for friends with
    // a certificate of its own).
    void SetTrustedCertificates(const QList<QSslCertificate>& certificates);
    // Reconnects by itself after a lost connection (on by default).
    void SetAutoReconnect(bool on) { autoReconnect_ = on; }
    // A session token from an earlier sign-in: used on every (re)connection.
    void SetToken(const QString& token) { token_ = token; }
    QString Token() const { return token_; }
    // The name of the signed-in player.
    QString Name() const { return name_; }
    TState State() const { return state_; }
    QString ServerUrl() const;

    // Connects to the first server, or the next after a failure.
    void Open();
    // Closes the connection for good (no reconnection).
    void Close();

    // Sends a request; done receives its reply (of type "error" for a
    // refusal, or for a connection lost before the reply). Returns its id,
    // or 0 when there is no connection.
    int Request(QJsonObject message, TReply done = {});

    // The usual requests.
    int Register(const QString& name, const QString& password, TReply done = {});
    int Login(const QString& name, const QString& password, TReply done = {});
    int Logout(TReply done = {});
    int Seek(int seconds, int increment, bool rated, const QString& colour, TReply done = {});
    int AcceptSeek(int seek, TReply done = {});
    int Challenge(const QString& name, int seconds, int increment, bool rated, const QString& colour, TReply done = {});
    int AnswerChallenge(int challenge, bool accept, TReply done = {});
    // A move is answered by the server's moved message of that ply, or an error.
    int Move(qint64 game, int ply, const QString& move, TReply done = {});
    int OfferDraw(qint64 game, TReply done = {});
    int Resign(qint64 game, TReply done = {});
    int Join(const QString& room, TReply done = {});
    int Say(const QString& room, const QString& text, TReply done = {});

    // Milliseconds of this process's steady clock.
    static qint64 Tick();

signals:
    void StateChanged(tarnvik::online::TOnlineClient::TState state);
    // Signed in (by a password or the kept token) as this player.
    void SignedIn(const tarnvik::online::TOnlinePlayer& me);
    // The kept token no longer signs in.
    void SessionEnded(const QString& reason);
    // The server refused something no reply handler took, or the connection failed.
    void Problem(const QString& code, const QString& reason);
    void GameUpdated(const tarnvik::online::TOnlineGame& game);
    void Moved(const tarnvik::online::TOnlineMove& move);
    void GameEnded(const tarnvik::online::TOnlineEnd& end);
    void DrawOffered(qint64 game, int side);
    void DrawDeclined(qint64 game);
    void PresenceChanged(qint64 game, int side, bool connected);
    void ChatReceived(const tarnvik::online::TChatLine& line);
    void ChallengeReceived(const tarnvik::online::TChallengeInfo& challenge);
    // A challenge was declined (by its player) or withdrawn (by its challenger).
    void ChallengeClosed(int challenge, bool declined);
    void SeekAdded(const tarnvik::online::TSeekInfo& seek);
    void SeekRemoved(int seek);
    void PlayerOnline(const tarnvik::online::TOnlinePlayer& player);
    void PlayerOffline(const QString& name);
    // Every message of the server, after the signals above.
    void MessageReceived(const QJsonObject& message);

private:
    void SetState(TState state);
    void OnConnected();
    void OnDisconnected();
    void OnFrame(const QString& frame);
    void Handle(const QJsonObject& message);
    void ScheduleReconnect();
    void FailPending(const QString& reason);

    QWebSocket* socket_ = nullptr;
    QStringList servers_;
    int current_ = 0;
    QList<QSslCertificate> trusted_;
    bool autoReconnect_ = true;
    bool closing_ = false;
    int failures_ = 0;
    QTimer reconnect_;
    TState state_ = TState::Closed;
    QString token_;
    QString name_;
    int nextId_ = 1;
    std::map<int, TReply> pending_;
    // Move requests by id: the server answers a move with the moved message
    // of that game and ply (or an error).
    std::map<int, std::pair<qint64, int>> pendingMoves_;
};

}  // namespace tarnvik::online
