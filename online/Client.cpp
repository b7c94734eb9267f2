/*
 * Keeps one WebSocket connection to a server of a list and turns its JSON frames into state
 * changes, signals and replies. Open makes the socket, OnConnected says hello and then resumes a
 * kept token, and a session message read by Handle makes the state SignedIn. Request numbers a
 * message and keeps its callback in pending_ until Handle sees the reply, or until FailPending
 * answers it with an error because the connection ended. A lost connection goes through
 * OnDisconnected and ScheduleReconnect back to Open, unless Close has set closing_. SetServers
 * must come before Open, which does nothing with an empty list.
 */
#include "Client.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebSocket>

#include "Protocol.h"

namespace tarnvik::online {

namespace {

// Texts from the server are cut to these lengths.
constexpr int MaxReasonCharacters = 300;
// The longest result, "1/2-1/2", has 7 characters and fits.
constexpr int MaxResultCharacters = 8;
constexpr int MaxWordsCharacters = 40;
// Waits between reconnection attempts: doubling from the first to the last.
constexpr int FirstReconnectMs = 500;
constexpr int LastReconnectMs = 10000;

// A field that is missing or not a string gives an empty text, so callers need no check of their
// own.
QString Plain(const QJsonObject& json, const char* field, int maxCharacters) {
    return PlainText(json.value(QLatin1String(field)).toString(), maxCharacters);
}
// Clamps instead of refusing: with the range 0 to 1000, -5 gives 0, 12.9 gives 12 and 5000 gives
// 1000. A missing or non-numeric field counts as 0 and is then raised to min if min is higher. The
// range is tested on the double, before the cast, because casting a double that does not fit the
// integer is undefined.
qint64 Number(const QJsonObject& json, const char* field, qint64 min, qint64 max) {
    const double value = json.value(QLatin1String(field)).toDouble();
    if (!(value >= static_cast<double>(min))) return min;
    if (value > static_cast<double>(max)) return max;
    return static_cast<qint64>(value);
}
// Any other word, a missing field or a value that is not a string gives NoSide.
int Side(const QJsonValue& value) {
    const QString word = value.toString();
    return word == QStringLiteral("white") ? WhiteSide : word == QStringLiteral("black") ? BlackSide : NoSide;
}
// 2^40 ms is about 34 years: a double holds it exactly, and sums with ticks in LeftAt stay far
// from overflow.
constexpr qint64 MaxClockMs = qint64{1} << 40;

// Apart from the name localhost, only a literal address can pass: QHostAddress parses the text and
// looks nothing up, so another host name gives a null address and false.
bool IsLoopbackHost(const QString& host) {
    if (host == QStringLiteral("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

TOnlinePlayer ReadPlayer(const QJsonObject& json) {
    TOnlinePlayer p;
    p.Name = Plain(json, "name", MaxNameLength);
    p.Rating = static_cast<int>(Number(json, "rating", 0, 10000));
    p.Deviation = static_cast<int>(Number(json, "deviation", 0, 1000));
    // Both flags are true when the server leaves them out, as in the defaults of TOnlinePlayer.
    p.Provisional = json.value(QStringLiteral("provisional")).toBool(true);
    p.Connected = json.value(QStringLiteral("connected")).toBool(true);
    return p;
}

// receivedAt must come from Tick, since LeftAt subtracts it from a later tick. With 60000 ms left,
// received at tick 1000, the running side has 58500 left at tick 2500.
TOnlineClock ReadClock(const QJsonObject& json, qint64 receivedAt) {
    TOnlineClock clock;
    clock.WhiteMs = Number(json, "white", 0, MaxClockMs);
    clock.BlackMs = Number(json, "black", 0, MaxClockMs);
    clock.Running = Side(json.value(QStringLiteral("running")));
    clock.ReceivedAt = receivedAt;
    return clock;
}

TOnlineGame ReadGame(const QJsonObject& json, qint64 receivedAt) {
    TOnlineGame g;
    // The bound is 2^53 - 1: up to there a double, which is what a JSON number becomes, holds each
    // whole number exactly.
    g.Id = Number(json, "game", 0, INT64_C(9007199254740991));
    g.White = ReadPlayer(json.value(QStringLiteral("white")).toObject());
    g.Black = ReadPlayer(json.value(QStringLiteral("black")).toObject());
    g.Rated = json.value(QStringLiteral("rated")).toBool();
    g.TimeSeconds = static_cast<int>(Number(json, "time", 0, MaxClockSeconds));
    g.IncrementSeconds = static_cast<int>(Number(json, "increment", 0, MaxIncrementSeconds));
    const QJsonArray moves = json.value(QStringLiteral("moves")).toArray();
    // An entry that is not a string becomes an empty text but keeps its place, so the later moves
    // do not shift to other plies.
    for (const QJsonValue& move : moves) g.Moves << PlainText(move.toString(), 8);
    g.Clock = ReadClock(json.value(QStringLiteral("clocks")).toObject(), receivedAt);
    g.Offer = Side(json.value(QStringLiteral("offer")));
    g.Side = Side(json.value(QStringLiteral("side")));
    return g;
}

TChatLine ReadChat(const QJsonObject& json) {
    return TChatLine{Plain(json, "room", MaxRoomNameLength + 24), Plain(json, "from", MaxNameLength),
                     Plain(json, "text", MaxChatCharacters), Number(json, "at", 0, INT64_C(9007199254740991))};
}

TSeekInfo ReadSeek(const QJsonObject& json) {
    TSeekInfo s;
    s.Id = static_cast<int>(Number(json, "id", 0, INT32_MAX));
    s.Player = ReadPlayer(json.value(QStringLiteral("player")).toObject());
    s.TimeSeconds = static_cast<int>(Number(json, "time", 0, MaxClockSeconds));
    s.IncrementSeconds = static_cast<int>(Number(json, "increment", 0, MaxIncrementSeconds));
    s.Rated = json.value(QStringLiteral("rated")).toBool();
    s.Colour = Plain(json, "colour", 8);
    return s;
}

TChallengeInfo ReadChallenge(const QJsonObject& json) {
    TChallengeInfo c;
    c.Id = static_cast<int>(Number(json, "id", 0, INT32_MAX));
    c.From = ReadPlayer(json.value(QStringLiteral("from")).toObject());
    c.To = ReadPlayer(json.value(QStringLiteral("to")).toObject());
    c.TimeSeconds = static_cast<int>(Number(json, "time", 0, MaxClockSeconds));
    c.IncrementSeconds = static_cast<int>(Number(json, "increment", 0, MaxIncrementSeconds));
    c.Rated = json.value(QStringLiteral("rated")).toBool();
    c.Colour = Plain(json, "colour", 8);
    return c;
}

// The timer starts at the first call, so a tick has meaning only as a difference from another tick
// of the same process. It is monotonic where the platform has such a clock, so setting the system
// time does not disturb the game clocks.
qint64 TOnlineClient::Tick() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

TOnlineClient::TOnlineClient(QObject* parent) : QObject(parent) {
    // One timeout makes one attempt; the next wait is started by ScheduleReconnect after the next
    // loss.
    reconnect_.setSingleShot(true);
    connect(&reconnect_, &QTimer::timeout, this, &TOnlineClient::Open);
}

// The socket's signals are cut before abort, which could otherwise call OnDisconnected on an
// object being destroyed. Callbacks still in pending_ are dropped without being called.
TOnlineClient::~TOnlineClient() {
    closing_ = true;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

// Checks the whole list before it changes anything: one refused address leaves the former servers
// and the current position as they were. A running connection is not touched; the new list counts
// from the next Open.
bool TOnlineClient::SetServers(const QStringList& urls, QString* reason) {
    const auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (urls.isEmpty()) return refuse(QStringLiteral("no server address"));
    for (const QString& text : urls) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return refuse(QStringLiteral("'%1' is not a server address").arg(PlainText(text, 80)));
        if (url.scheme() == QStringLiteral("wss")) continue;
        if (url.scheme() != QStringLiteral("ws"))
            return refuse(QStringLiteral("'%1': a server address starts with wss://").arg(PlainText(text, 80)));
        // Without TLS, passwords and tokens would cross the network readable, so ws is accepted
        // for the loopback host only.
        if (!IsLoopbackHost(url.host()))
            return refuse(QStringLiteral("'%1': plain ws:// only to this computer (127.0.0.1); use wss://")
                              .arg(PlainText(text, 80)));
    }
    servers_ = urls;
    current_ = 0;
    return true;
}

// Read by Open when it makes a socket, so a change takes effect with the next connection.
void TOnlineClient::SetTrustedCertificates(const QList<QSslCertificate>& certificates) { trusted_ = certificates; }

// Empty when no servers are set, because value() returns a default for an index outside the list.
QString TOnlineClient::ServerUrl() const { return servers_.value(current_); }

// Signals real changes only, so callers may set a state twice, as Close and a later OnDisconnected
// do. The member changes first, so a slot that asks State() sees the new value.
void TOnlineClient::SetState(TState state) {
    if (state_ == state) return;
    state_ = state;
    emit StateChanged(state);
}

// Works only from Closed; a call while connecting or connected is ignored. It is also the slot of
// the reconnection timer, so an Open by hand stops that timer to avoid a second attempt.
void TOnlineClient::Open() {
    if (servers_.isEmpty() || state_ != TState::Closed) return;
    closing_ = false;
    reconnect_.stop();
    if (socket_) {
        // The old connection has nothing more to say.
        socket_->disconnect(this);
        // Deleted from the event loop, since Open may be running inside a slot called by this very
        // socket.
        socket_->deleteLater();
    }
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Both limits are needed: a message may be split into several frames, each small enough on its
    // own.
    socket_->setMaxAllowedIncomingFrameSize(static_cast<quint64>(MaxServerFrameBytes));
    socket_->setMaxAllowedIncomingMessageSize(static_cast<quint64>(MaxServerFrameBytes));
    if (!trusted_.isEmpty()) {
        // Starts from the default configuration so that the extra certificates add to the system's
        // instead of replacing them.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(trusted_);
        socket_->setSslConfiguration(tls);
    }
    connect(socket_, &QWebSocket::connected, this, &TOnlineClient::OnConnected);
    connect(socket_, &QWebSocket::disconnected, this, &TOnlineClient::OnDisconnected);
    connect(socket_, &QWebSocket::textMessageReceived, this, &TOnlineClient::OnFrame);
    SetState(TState::Connecting);
    socket_->open(QUrl(servers_.value(current_)));
}

// closing_ is set before the socket closes, so that the disconnected signal, now or later, leads
// to no Problem and no new attempt. Waiting requests are answered here at once rather than when
// the socket has finished closing.
void TOnlineClient::Close() {
    closing_ = true;
    reconnect_.stop();
    if (socket_) socket_->close();
    FailPending(QStringLiteral("the connection was closed"));
    SetState(TState::Closed);
}

// The hello goes out while the state is still Connecting; Request looks at the socket and not at
// state_, so this works. Connected is reached only when the server answers with a hello of its
// own.
void TOnlineClient::OnConnected() {
    Request(QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")},
                        {QStringLiteral("protocol"), ProtocolVersion},
                        {QStringLiteral("client"), QStringLiteral("tarnvik-online")}},
            [this](const QJsonObject& reply) {
                if (reply.value(QStringLiteral("type")).toString() != QStringLiteral("hello")) {
                    emit Problem(Plain(reply, "code", MaxWordsCharacters), Plain(reply, "reason", MaxReasonCharacters));
                    return;
                }
                // Reset after the hello and not on mere connection: a server that accepts
                // connections and drops them at once still gets longer and longer waits.
                failures_ = 0;
                SetState(TState::Connected);
                if (token_.isEmpty()) return;
                Request(
                    QJsonObject{{QStringLiteral("type"), QStringLiteral("resume")}, {QStringLiteral("token"), token_}},
                    [this](const QJsonObject& answer) {
                        // Only errors matter here; a sign-in is recorded by the session branch of
                        // Handle.
                        if (answer.value(QStringLiteral("type")).toString() != QStringLiteral("error")) return;
                        // Only this code gives the token up. After any other error, such as the
                        // "disconnected" of FailPending, it is kept and tried again on the next
                        // connection.
                        if (answer.value(QStringLiteral("code")).toString() == QLatin1String(codes::BadToken)) {
                            token_.clear();
                            emit SessionEnded(Plain(answer, "reason", MaxReasonCharacters));
                        } else {
                            emit Problem(Plain(answer, "code", MaxWordsCharacters),
                                         Plain(answer, "reason", MaxReasonCharacters));
                        }
                    });
            });
}

// The state must be Closed before the reconnection timer fires, or Open would ignore it. After
// Close the method ends at the closing_ test. Otherwise it reports the server's closing reason, or
// the socket's error text if there is none.
void TOnlineClient::OnDisconnected() {
    const QString why = socket_ ? PlainText(socket_->closeReason(), MaxReasonCharacters) : QString();
    FailPending(QStringLiteral("the connection was lost"));
    SetState(TState::Closed);
    if (closing_) return;
    emit Problem(QStringLiteral("disconnected"),
                 why.isEmpty() ? (socket_ ? PlainText(socket_->errorString(), MaxReasonCharacters) : QString()) : why);
    if (autoReconnect_) ScheduleReconnect();
}

void TOnlineClient::ScheduleReconnect() {
    // The next address of the list, after a wait that grows with each failure.
    if (servers_.size() > 1) current_ = (current_ + 1) % static_cast<int>(servers_.size());
    // The waits are 500, 1000, 2000, 4000, 8000 and then 10000 ms: the fifth shift gives 16000,
    // which is cut to LastReconnectMs. The shift is held at 5 so that a long run of failures
    // cannot overflow it.
    const int wait = std::min(LastReconnectMs, FirstReconnectMs << std::min(failures_, 5));
    ++failures_;
    reconnect_.start(wait);
}

// Gives each waiting callback an error reply in the server's own form, so callers handle a lost
// connection like a refusal.
void TOnlineClient::FailPending(const QString& reason) {
    std::map<int, TReply> pending;
    // The callbacks run on a swapped-out map, because one of them may call Request and so change
    // pending_ during the loop.
    pending.swap(pending_);
    pendingMoves_.clear();
    const QJsonObject failed{{QStringLiteral("type"), QStringLiteral("error")},
                             {QStringLiteral("code"), QStringLiteral("disconnected")},
                             {QStringLiteral("reason"), reason}};
    for (auto& [id, done] : pending)
        if (done) done(failed);
}

// Without a connection, done is called before this returns, so a caller must not count on having
// the id by then. An "id" already in the message is overwritten.
int TOnlineClient::Request(QJsonObject message, TReply done) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        if (done) {
            done(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                             {QStringLiteral("code"), QStringLiteral("disconnected")},
                             {QStringLiteral("reason"), QStringLiteral("not connected")}});
        }
        return 0;
    }
    const int id = nextId_++;
    // Ids run from 1 to 2147483646 and then start again at 1, so 0 stays free to mean "not sent".
    if (nextId_ == INT32_MAX) nextId_ = 1;
    message.insert(QStringLiteral("id"), id);
    // Stored only when there is a callback; an error reply to a request without one ends up in
    // Problem.
    if (done) pending_[id] = std::move(done);
    socket_->sendTextMessage(FrameText(message));
    return id;
}

void TOnlineClient::OnFrame(const QString& frame) {
    QJsonObject message;
    QString reason;
    if (!ParseFrame(frame, message, &reason) && frame.toUtf8().size() <= MaxServerFrameBytes) {
        emit Problem(QLatin1String(codes::BadMessage), QStringLiteral("the server sent: ") + reason);
        return;
    }
    Handle(message);
}

// Sends out one message in a fixed order: the state and the signal of its type, then the callback
// of the request it answers, then Problem for an error nobody took, and MessageReceived last. In
// the moved branch the mover's callback runs before the signal. An unknown type passes the
// branches and still reaches the callback and MessageReceived.
void TOnlineClient::Handle(const QJsonObject& m) {
    const QString type = m.value(QStringLiteral("type")).toString();
    const bool isReply = m.contains(QStringLiteral("re"));
    // Taken once on arrival, so that the clocks in the message count from its receipt.
    const qint64 now = Tick();
    if (type == QStringLiteral("session")) {
        const TOnlinePlayer me = ReadPlayer(m.value(QStringLiteral("player")).toObject());
        name_ = me.Name;
        const QString token = m.value(QStringLiteral("token")).toString();
        // A session message without a token leaves the kept one in place.
        if (!token.isEmpty()) token_ = PlainText(token, 128);
        SetState(TState::SignedIn);
        emit SignedIn(me);
    } else if (type == QStringLiteral("game")) {
        emit GameUpdated(ReadGame(m, now));
    } else if (type == QStringLiteral("moved")) {
        TOnlineMove move;
        move.Game = Number(m, "game", 0, INT64_C(9007199254740991));
        move.Ply = static_cast<int>(Number(m, "ply", 0, 100000));
        move.Move = Plain(m, "move", 8);
        move.Check = m.value(QStringLiteral("check")).toBool();
        move.Clock = ReadClock(m.value(QStringLiteral("clocks")).toObject(), now);
        // Finds the request this move answers by game and ply, not by id: a Move sent as id 12 for
        // game 7, ply 3 is answered by the moved message of game 7, ply 3. The opponent's moves
        // match no entry and only raise the signal.
        for (auto it = pendingMoves_.begin(); it != pendingMoves_.end(); ++it) {
            if (it->second != std::make_pair(move.Game, move.Ply)) continue;
            const auto done = pending_.find(it->first);
            pendingMoves_.erase(it);
            if (done != pending_.end()) {
                // Taken out of the map before the call, since the callback may send another
                // request. If the message also carries "re", the lookup further down finds nothing
                // and the callback does not run twice.
                TReply reply = std::move(done->second);
                pending_.erase(done);
                reply(m);
            }
            // Needed after a match, as the erase has made the iterator invalid.
            break;
        }
        emit Moved(move);
    } else if (type == QStringLiteral("ended")) {
        TOnlineEnd end;
        end.Game = Number(m, "game", 0, INT64_C(9007199254740991));
        end.Result = Plain(m, "result", MaxResultCharacters);
        end.Reason = Plain(m, "reason", MaxWordsCharacters);
        const QJsonObject ratings = m.value(QStringLiteral("ratings")).toObject();
        // Judged by the presence of ratings; without them the four numbers below are 0.
        end.Rated = !ratings.isEmpty();
        const QJsonObject white = ratings.value(QStringLiteral("white")).toObject();
        const QJsonObject black = ratings.value(QStringLiteral("black")).toObject();
        end.WhiteBefore = static_cast<int>(Number(white, "before", 0, 10000));
        end.WhiteAfter = static_cast<int>(Number(white, "after", 0, 10000));
        end.BlackBefore = static_cast<int>(Number(black, "before", 0, 10000));
        end.BlackAfter = static_cast<int>(Number(black, "after", 0, 10000));
        emit GameEnded(end);
    } else if (type == QStringLiteral("offer")) {
        emit DrawOffered(Number(m, "game", 0, INT64_C(9007199254740991)), Side(m.value(QStringLiteral("by"))));
    } else if (type == QStringLiteral("declined")) {
        // One type serves two cases: with a challenge field a challenge was declined, without it a
        // draw offer.
        if (m.contains(QStringLiteral("challenge")))
            emit ChallengeClosed(static_cast<int>(Number(m, "challenge", 0, INT32_MAX)), true);
        else
            emit DrawDeclined(Number(m, "game", 0, INT64_C(9007199254740991)));
    } else if (type == QStringLiteral("withdrawn")) {
        emit ChallengeClosed(static_cast<int>(Number(m, "challenge", 0, INT32_MAX)), false);
    } else if (type == QStringLiteral("presence")) {
        emit PresenceChanged(Number(m, "game", 0, INT64_C(9007199254740991)), Side(m.value(QStringLiteral("side"))),
                             m.value(QStringLiteral("connected")).toBool());
    } else if (type == QStringLiteral("said")) {
        emit ChatReceived(ReadChat(m));
    } else if (type == QStringLiteral("challenge") && !isReply) {
        // With "re" the message answers a request and goes to its callback below, not out as news.
        // The same holds for seek.
        emit ChallengeReceived(ReadChallenge(m.value(QStringLiteral("challenge")).toObject()));
    } else if (type == QStringLiteral("seek") && !isReply) {
        emit SeekAdded(ReadSeek(m.value(QStringLiteral("seek")).toObject()));
    } else if (type == QStringLiteral("unseek")) {
        emit SeekRemoved(static_cast<int>(Number(m, "seek", 0, INT32_MAX)));
    } else if (type == QStringLiteral("online")) {
        emit PlayerOnline(ReadPlayer(m));
    } else if (type == QStringLiteral("offline")) {
        emit PlayerOffline(Plain(m, "name", MaxNameLength));
    }
    bool handled = false;
    if (isReply) {
        // A value that is not a whole number gives 0, which is no request's id, so nothing is
        // found.
        const int re = m.value(QStringLiteral("re")).toInt();
        // A move refused by an error is settled here; its entry must go too, or it would stay and
        // be matched against later moves.
        pendingMoves_.erase(re);
        const auto it = pending_.find(re);
        if (it != pending_.end()) {
            TReply done = std::move(it->second);
            pending_.erase(it);
            // Noted before the call, so that an error given to a callback is not reported a second
            // time as a Problem.
            handled = static_cast<bool>(done);
            if (done) done(m);
        }
    }
    if (type == QStringLiteral("error") && !handled)
        emit Problem(Plain(m, "code", MaxWordsCharacters), Plain(m, "reason", MaxReasonCharacters));
    emit MessageReceived(m);
}

namespace {
QJsonObject Message(const char* type) { return QJsonObject{{QStringLiteral("type"), QLatin1String(type)}}; }
// Takes the object by value and returns it extended, so calls can be nested. The field names must
// match the time control fields in Protocol.cpp, where an unknown name is refused.
QJsonObject WithTimeControl(QJsonObject m, int seconds, int increment, bool rated, const QString& colour) {
    m.insert(QStringLiteral("time"), seconds);
    m.insert(QStringLiteral("increment"), increment);
    m.insert(QStringLiteral("rated"), rated);
    m.insert(QStringLiteral("colour"), colour);
    return m;
}
}  // namespace

// Sending changes no state here: name_, token_ and SignedIn follow when Handle reads a session
// message.
int TOnlineClient::Register(const QString& name, const QString& password, TReply done) {
    QJsonObject m = Message("register");
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("password"), password);
    return Request(m, std::move(done));
}

int TOnlineClient::Login(const QString& name, const QString& password, TReply done) {
    QJsonObject m = Message("login");
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("password"), password);
    return Request(m, std::move(done));
}

int TOnlineClient::Logout(TReply done) {
    // The session is forgotten only on "ok"; after an error the token stays and a reconnection
    // would resume it. The state goes back to Connected before done runs, so the callback already
    // sees the player signed out.
    return Request(Message("logout"), [this, done = std::move(done)](const QJsonObject& reply) {
        if (reply.value(QStringLiteral("type")).toString() == QStringLiteral("ok")) {
            token_.clear();
            name_.clear();
            SetState(TState::Connected);
        }
        if (done) done(reply);
    });
}

// The ranges are not checked here; they stand in the forms of Protocol.cpp.
int TOnlineClient::Seek(int seconds, int increment, bool rated, const QString& colour, TReply done) {
    return Request(WithTimeControl(Message("seek"), seconds, increment, rated, colour), std::move(done));
}

int TOnlineClient::AcceptSeek(int seek, TReply done) {
    QJsonObject m = Message("accept");
    m.insert(QStringLiteral("seek"), seek);
    return Request(m, std::move(done));
}

int TOnlineClient::Challenge(const QString& name, int seconds, int increment, bool rated, const QString& colour,
                             TReply done) {
    QJsonObject m = WithTimeControl(Message("challenge"), seconds, increment, rated, colour);
    m.insert(QStringLiteral("name"), name);
    return Request(m, std::move(done));
}

// Declining is the same message with accept false, not a type of its own.
int TOnlineClient::AnswerChallenge(int challenge, bool accept, TReply done) {
    QJsonObject m = Message("answer");
    m.insert(QStringLiteral("challenge"), challenge);
    m.insert(QStringLiteral("accept"), accept);
    return Request(m, std::move(done));
}

// Notes the game and ply beside the id, because the answer may be a moved message that Handle
// matches by those two. ply must therefore be the number the server will give this move.
int TOnlineClient::Move(qint64 game, int ply, const QString& move, TReply done) {
    QJsonObject m = Message("move");
    // QJsonObject takes a double here; ids up to 2^53 - 1 survive the cast unchanged.
    m.insert(QStringLiteral("game"), static_cast<double>(game));
    m.insert(QStringLiteral("ply"), ply);
    m.insert(QStringLiteral("move"), move);
    // Asked before the std::move, which leaves done unspecified.
    const bool answered = static_cast<bool>(done);
    const int id = Request(m, std::move(done));
    // With id 0 the callback has already had its error, so there is nothing to wait for.
    if (id && answered) pendingMoves_[id] = {game, ply};
    return id;
}

int TOnlineClient::OfferDraw(qint64 game, TReply done) {
    QJsonObject m = Message("draw");
    m.insert(QStringLiteral("game"), static_cast<double>(game));
    return Request(m, std::move(done));
}

// Nothing is marked as over here; GameEnded follows from the server's ended message.
int TOnlineClient::Resign(qint64 game, TReply done) {
    QJsonObject m = Message("resign");
    m.insert(QStringLiteral("game"), static_cast<double>(game));
    return Request(m, std::move(done));
}

int TOnlineClient::Join(const QString& room, TReply done) {
    QJsonObject m = Message("join");
    m.insert(QStringLiteral("room"), room);
    return Request(m, std::move(done));
}

// The form in Protocol.cpp wants 1 to MaxChatCharacters characters, so an empty line does not pass
// it.
int TOnlineClient::Say(const QString& room, const QString& text, TReply done) {
    QJsonObject m = Message("say");
    m.insert(QStringLiteral("room"), room);
    m.insert(QStringLiteral("text"), text);
    return Request(m, std::move(done));
}

}  // namespace tarnvik::online
