// Connections, the dispatch of messages, accounts and sessions.
#include "Server.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSysInfo>
#include <QThreadPool>
#include <QWebSocket>
#include <QWebSocketServer>

#include <cmath>

#include "Credentials.h"
#include "Protocol.h"

namespace tarnvik::server {

using namespace tarnvik::online;

namespace {

// Bad messages a connection may send before it is closed.
constexpr int MaxBadMessages = 5;
// A connection that has not said hello by then is closed.
constexpr int HelloTimeoutMs = 10000;
// Messages a connection may send: a steady rate and a burst.
constexpr double MessagesPerSecond = 20;
// An empty bucket is full again after 60 / 20 = 3 seconds of silence.
constexpr double MessageBurst = 60;
// Chat lines a connection may send.
constexpr double ChatPerSecond = 0.5;
// Five lines may go out at once; after that one more every two seconds.
constexpr double ChatBurst = 5;
// Failed logins before the next one must wait, for an account and for an address.
constexpr int FreeAccountFailures = 2;
// Larger than for an account, since several players can share one address.
constexpr int FreeAddressFailures = 10;
// The longest wait a failed login imposes: an account is never locked
// against its owner for longer.
constexpr TMillis MaxLoginWaitMs = 60000;
// An address's failures are forgotten after this quiet time.
constexpr TMillis AddressFailureMemoryMs = 15 * 60 * 1000;

// The wait after `failures` failed logins beyond the free ones: 2 s, 4 s, 8 s, ... up to a minute.
TMillis LoginWait(int failures, int free) {
    // With 2 free failures the third waits 2000 ms and the fourth 4000. The seventh waits 32000,
    // and the eighth would wait 64000 but is cut to 60000.
    if (failures <= free) return 0;
    // The bound keeps the shift within the 64 bits however high the count climbs. Ten doublings
    // already give 2048000 ms, far above the limit, so the result does not change by it.
    const int doublings = std::min(failures - free - 1, 10);
    return std::min<TMillis>(TMillis{2000} << doublings, MaxLoginWaitMs);
}

// A field that is missing or not a string gives an empty text, which the callers' own checks then
// deal with.
QString Text(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toString(); }

// A hash that verifies no password: a login for a name that does not exist
// takes as long as one with a wrong password.
const QString& DummyHash() {
    static const QString hash = HashPassword(QStringLiteral("no account has this password"));
    return hash;
}

}  // namespace

// What a sign-in step on the database hands back. With NameTaken set the registration lost its
// name; with no Account and NameTaken unset there is no account to sign in, which Resume reads as
// an ended session and FinishSignIn as a database failure.
struct TServer::TSignIn {
    std::optional<TAccountRow> Account;
    QString Token;
    TMillis Expires = 0;
    bool NameTaken = false;
};

namespace {
// A new session of the account, kept as the hash of its token.
TServer::TSignIn OpenSession(TDatabase& db, std::int64_t account, const QString& token, TMillis now, TMillis expires) {
    // The plain token goes into the result for the client, and the database gets its hash alone: a
    // copy of the table does not hold tokens that can be sent to Resume.
    db.AddSession(TokenHash(token), account, now, expires);
    TServer::TSignIn result;
    result.Account = db.AccountById(account);
    result.Token = token;
    result.Expires = expires;
    return result;
}
}  // namespace

// The common last step of Register and Login. Busy is cleared before the outcome is looked at,
// because every outcome ends the attempt and the connection must be able to try again.
void TServer::FinishSignIn(std::uint64_t id, const QJsonObject& request, const std::optional<TSignIn>& result) {
    TConnection* c = Find(id);
    if (!c) return;
    c->Busy = false;
    if (result && result->NameTaken) return Refuse(*c, request, codes::NameTaken, QStringLiteral("that name is taken"));
    if (!result || !result->Account)
        return Refuse(*c, request, codes::ServerError, QStringLiteral("the database failed: try again"));
    SignedIn(id, request, *result->Account, result->Token, result->Expires);
}

// Sets up the minute timer but does not start it. Start does that at its end, when store_ exists,
// which the timer's work relies on.
TServer::TServer(const TServerConfig& config, QObject* parent) : QObject(parent), config_(config) {
    housekeeping_.setInterval(60 * 1000);
    connect(&housekeeping_, &QTimer::timeout, this, [this] {
        const TMillis now = Now();
        store_->Write([now](TDatabase& db) { db.DeleteExpiredSessions(now); });
        // erase returns the next element, so the walk goes on without touching the removed one.
        for (auto it = addressFailures_.begin(); it != addressFailures_.end();) {
            // The memory of 15 minutes is longer than the longest wait of one minute, so
            // forgetting an address does not cut a wait short.
            if (now - it->second > AddressFailureMemoryMs)
                it = addressFailures_.erase(it);
            else
                ++it;
        }
    });
}

TServer::~TServer() { Stop(); }

TMillis TServer::Now() const { return QDateTime::currentMSecsSinceEpoch(); }

// Checks the settings and the key files first, then opens the store, loads the games and listens
// last, so that no player can connect before the games are there. Each failure returns false at
// once with its reason; a store opened by then is closed by Stop.
bool TServer::Start(QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!InitCredentials()) return fail(QStringLiteral("libsodium cannot be started"));
    TDatabaseUrl url;
    QString why;
    if (!TDatabaseUrl::Parse(config_.Database, url, &why)) return fail(why);
    const QHostAddress address(config_.ListenAddress);
    const bool secure = !config_.TlsCertificate.isEmpty();
    // Without TLS, passwords and session tokens would cross the network readable. Text that does
    // not parse as an address is not loopback either and is refused here too.
    if (!secure && !address.isLoopback())
        return fail(
            QStringLiteral("plain ws:// only on a loopback address: give --tls-cert and --tls-key to listen on %1")
                .arg(config_.ListenAddress));
    QSslConfiguration tls;
    if (secure) {
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(config_.TlsCertificate, QSsl::Pem);
        if (chain.isEmpty()) return fail(QStringLiteral("%1: no PEM certificate").arg(config_.TlsCertificate));
        QFile keyFile(config_.TlsKey);
        if (!keyFile.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(config_.TlsKey, keyFile.errorString()));
        // Reads at most 1 MiB, so a wrong path to a huge file does not fill the memory.
        const QByteArray pem = keyFile.read(1 << 20);
        QSslKey key;
        // QSslKey has to be told the algorithm, so each is tried until one can read the key. A
        // wrong guess gives a null key.
        for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
            key = QSslKey(pem, algorithm, QSsl::Pem);
            if (!key.isNull()) break;
        }
        if (key.isNull())
            return fail(QStringLiteral("%1: no PEM private key (without a passphrase)").arg(config_.TlsKey));
        tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(chain.first());
        // The whole chain is sent, so that clients can check the intermediate certificates. The
        // first certificate in the file must be the server's own, as it is the one paired with the
        // key.
        tls.setLocalCertificateChain(chain);
        tls.setPrivateKey(key);
        // Clients are not asked for certificates; they prove who they are by password or token.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

    store_ = std::make_unique<TStore>(url, this);
    if (!store_->Start(&why)) return fail(why);
    // Works the hash out now. Otherwise the first login for an unknown name would do it on the
    // server's thread, and take longer than the later ones.
    DummyHash();
    LoadGames();

    listener_ = new QWebSocketServer(QStringLiteral("tarnvik-server"),
                                     secure ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
    if (secure) listener_->setSslConfiguration(tls);
    listener_->setMaxPendingConnections(1000);
    if (!listener_->listen(address, static_cast<quint16>(config_.Port)))
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(config_.ListenAddress)
                        .arg(config_.Port)
                        .arg(listener_->errorString()));
    // Made after listening, because Port() asks the listener: with a configured port of 0 the
    // system picks the real one.
    instance_ =
        config_.Instance.isEmpty() ? QSysInfo::machineHostName() + QStringLiteral(":%1").arg(Port()) : config_.Instance;
    connect(listener_, &QWebSocketServer::newConnection, this, &TServer::OnNewConnection);
    housekeeping_.start();
    return true;
}

QHostAddress TServer::Address() const { return listener_ ? listener_->serverAddress() : QHostAddress(); }
quint16 TServer::Port() const { return listener_ ? listener_->serverPort() : 0; }

// Runs once: a second call, such as the destructor's after an explicit stop, returns at once, and
// so does one before a store exists. New work is shut out first, then the clocks are saved, the
// connections closed, the hashes waited for and the store stopped last.
void TServer::Stop() {
    if (stopping_ || !store_) return;
    stopping_ = true;
    housekeeping_.stop();
    if (listener_) listener_->close();
    // The clocks stand still while the server is away.
    const TMillis now = Now();
    for (auto& [id, game] : games_) {
        game->Timer.stop();
        // A copy is stopped and saved. With 60000 left on the running side and a Stamp 3 seconds
        // old, 57000 is written.
        TGameClock clock = game->Clock;
        clock.Stop(now);
        // A structured binding cannot be captured by a lambda before C++20, so the id is copied to
        // a plain variable.
        const std::int64_t gameId = id;
        store_->Write(
            [gameId, clock, now](TDatabase& db) { db.PauseClock(gameId, clock.Left[0], clock.Left[1], now); });
    }
    for (auto& [id, c] : connections_) {
        // The signals are cut before closing. Otherwise a close could run OnDisconnected, which
        // erases from connections_ while this loop walks it.
        c.Socket->disconnect(this);
        c.Socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("the server stops"));
        c.Socket->deleteLater();
    }
    connections_.clear();
    // Hashes still being worked out hand their results to this object.
    QThreadPool::globalInstance()->waitForDone();
    store_->Stop();
}

// --- Connections ---------------------------------------------------------------------

void TServer::OnNewConnection() {
    // Takes every waiting connection, since several may have queued up before this runs.
    while (QWebSocket* socket = listener_->nextPendingConnection()) {
        const QString address = socket->peerAddress().toString();
        int fromAddress = 0;
        for (const auto& [id, c] : connections_) fromAddress += c.Address == address ? 1 : 0;
        // A refused socket has no entry in connections_ and no signals connected, so nothing else
        // would delete it.
        if (fromAddress >= config_.ConnectionsPerAddress) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many connections"));
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        // Set on the socket itself, so that an oversized message is turned down before it is
        // collected and parsed.
        socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(MaxFrameBytes));
        socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(MaxFrameBytes));
        // Ids count up and are not given out again. A late answer for a closed connection thus
        // finds nothing, rather than reaching a newer connection. The lambdas here and in the
        // handlers depend on this.
        const std::uint64_t id = nextConnection_++;
        TConnection& c = connections_[id];
        c.Id = id;
        c.Socket = socket;
        c.Address = address;
        c.Messages = TRateLimit(MessagesPerSecond, MessageBurst);
        c.Chat = TRateLimit(ChatPerSecond, ChatBurst);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, id](const QString& frame) { OnFrame(id, frame); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray&) {
            if (TConnection* c = Find(id)) BadMessage(*c, {}, QStringLiteral("messages are text frames of JSON"));
        });
        connect(socket, &QWebSocket::disconnected, this, [this, id] { OnDisconnected(id); });
        // The socket is the timer's context, so the timer dies with it. The entry may be erased a
        // little before the socket is deleted, hence the test for null.
        QTimer::singleShot(HelloTimeoutMs, socket, [this, id] {
            TConnection* c = Find(id);
            if (c && !c->Greeted)
                c->Socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("no hello"));
        });
    }
}

// The pointer is good until OnDisconnected or Stop removes the entry. Code that waits for the
// store or a hash must keep the id and call this again.
TServer::TConnection* TServer::Find(std::uint64_t id) {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : &it->second;
}

// The usual first step of a database callback. Null means that nothing is left to do: either the
// connection is gone or the failure has just been reported to it. Busy is not touched, so the
// steps that set Busy use Find and clear it themselves.
TServer::TConnection* TServer::Answering(std::uint64_t id, const QJsonObject& request, bool stored) {
    TConnection* c = Find(id);
    if (c && !stored) {
        Refuse(*c, request, codes::ServerError, QStringLiteral("the database failed: try again"));
        return nullptr;
    }
    return c;
}

// PlayerCame makes the entry and PlayerLeft removes it with the account's last connection, so null
// here means that the player is not online.
TServer::TPlayer* TServer::Player(std::int64_t account) {
    const auto it = players_.find(account);
    return it == players_.end() ? nullptr : &it->second;
}

void TServer::OnDisconnected(std::uint64_t id) {
    TConnection* c = Find(id);
    if (!c) return;
    // Must come before the erase, as it reads the rooms and watched games from the connection.
    if (c->Account) PlayerLeft(*c);
    // This runs inside a signal of the socket itself, so the deletion has to wait for the event
    // loop.
    c->Socket->deleteLater();
    connections_.erase(id);
}

// The gates every text message passes: rate, parsing, form, greeting, session. The handlers rely
// on them, for instance on a non-zero Account where the form asks for a session.
void TServer::OnFrame(std::uint64_t id, const QString& frame) {
    TConnection* c = Find(id);
    if (!c || stopping_) return;
    if (!c->Messages.Take(Now())) {
        Refuse(*c, {}, codes::RateLimit, QStringLiteral("too many messages: slow down"));
        // Messages over the rate share the counter of bad messages but close the connection only
        // at 5 * 4 = 20, since a client that is merely too quick sends them easily.
        if (++c->BadMessages >= MaxBadMessages * 4)
            c->Socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many messages"));
        return;
    }
    QJsonObject message;
    QString reason;
    // Nothing could be parsed, so the refusal goes out without the request's id.
    if (!ParseFrame(frame, message, &reason)) return BadMessage(*c, {}, reason);
    const TMessageForm* form = CheckClientMessage(message, &reason);
    if (!form) return BadMessage(*c, message, reason);
    const QString type = message.value(QStringLiteral("type")).toString();
    if (!c->Greeted && type != QStringLiteral("hello")) {
        Refuse(*c, message, codes::BadMessage, QStringLiteral("the first message must be hello"));
        c->Socket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("no hello"));
        return;
    }
    if (form->NeedsSession && !c->Account)
        return Refuse(*c, message, codes::NotSignedIn, QStringLiteral("sign in first"));
    Dispatch(*c, message, type);
}

void TServer::Dispatch(TConnection& c, const QJsonObject& m, const QString& type) {
    using THandler = void (TServer::*)(TConnection&, const QJsonObject&);
    // Built once at the first message and shared by all connections. A new message type needs a
    // row here as well as a form that CheckClientMessage accepts.
    static const QHash<QString, THandler> handlers = {
        {QStringLiteral("hello"), &TServer::Hello},
        {QStringLiteral("register"), &TServer::Register},
        {QStringLiteral("login"), &TServer::Login},
        {QStringLiteral("resume"), &TServer::Resume},
        {QStringLiteral("logout"), &TServer::Logout},
        {QStringLiteral("password"), &TServer::ChangePassword},
        {QStringLiteral("lobby"), &TServer::Lobby},
        {QStringLiteral("seek"), &TServer::Seek},
        {QStringLiteral("accept"), &TServer::AcceptSeek},
        {QStringLiteral("unseek"), &TServer::Unseek},
        {QStringLiteral("challenge"), &TServer::Challenge},
        {QStringLiteral("answer"), &TServer::Answer},
        {QStringLiteral("withdraw"), &TServer::Withdraw},
        {QStringLiteral("move"), &TServer::Move},
        {QStringLiteral("draw"), &TServer::Draw},
        {QStringLiteral("decline"), &TServer::Decline},
        {QStringLiteral("resign"), &TServer::Resign},
        {QStringLiteral("abort"), &TServer::Abort},
        {QStringLiteral("sync"), &TServer::Sync},
        {QStringLiteral("games"), &TServer::ListGames},
        {QStringLiteral("watch"), &TServer::Watch},
        {QStringLiteral("rooms"), &TServer::ListRooms},
        {QStringLiteral("join"), &TServer::Join},
        {QStringLiteral("leave"), &TServer::Leave},
        {QStringLiteral("say"), &TServer::Say},
        {QStringLiteral("ignore"), &TServer::Ignore},
        {QStringLiteral("ranking"), &TServer::Ranking},
        {QStringLiteral("history"), &TServer::History},
        {QStringLiteral("archive"), &TServer::Archive},
        {QStringLiteral("download"), &TServer::Download},
    };
    if (type == QStringLiteral("ping"))
        return Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("pong")}});
    // A type that has a form but no row here would be dropped without any answer.
    const THandler handler = handlers.value(type, nullptr);
    if (handler) (this->*handler)(c, m);
}

void TServer::Send(std::uint64_t connection, const QJsonObject& message) {
    if (TConnection* c = Find(connection)) c->Socket->sendTextMessage(FrameText(message));
}

void TServer::SendTo(std::int64_t account, const QJsonObject& message) {
    const TPlayer* p = Player(account);
    if (!p) return;
    // The frame is built once and sent to each of the account's connections, so all of a player's
    // windows show the same.
    const QString text = FrameText(message);
    for (std::uint64_t id : p->Connections)
        if (TConnection* c = Find(id)) c->Socket->sendTextMessage(text);
}

// The request's "id" comes back as "re", so that a client can match answers to questions: a
// request with id 7 gets a reply with re 7. Without an id the field is left out.
void TServer::Reply(const TConnection& c, const QJsonObject& request, QJsonObject reply) {
    const QJsonValue id = request.value(QStringLiteral("id"));
    if (!id.isUndefined()) reply.insert(QStringLiteral("re"), id);
    c.Socket->sendTextMessage(FrameText(reply));
}

void TServer::Refuse(const TConnection& c, const QJsonObject& request, const char* code, const QString& reason,
                     QJsonObject extra) {
    extra.insert(QStringLiteral("type"), QStringLiteral("error"));
    extra.insert(QStringLiteral("code"), QLatin1String(code));
    extra.insert(QStringLiteral("reason"), reason);
    const QJsonValue type = request.value(QStringLiteral("type"));
    // The type may be whatever the client sent, as refusals also go out for messages that failed
    // the form check; it is therefore cut to 16 characters.
    if (type.isString()) extra.insert(QStringLiteral("for"), PlainText(type.toString(), 16));
    Reply(c, request, extra);
}

// The refusal is sent before the count is checked, so the fifth bad message still gets its reason
// before the connection closes.
void TServer::BadMessage(TConnection& c, const QJsonObject& request, const QString& reason) {
    Refuse(c, request, codes::BadMessage, reason);
    if (++c.BadMessages >= MaxBadMessages)
        c.Socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many bad messages"));
}

// The numbers are rounded for display, while the provisional mark is worked out from the exact
// rating.
QJsonObject TServer::PlayerJson(const TPlayer& p) const {
    return QJsonObject{
        {QStringLiteral("name"), p.Name},
        {QStringLiteral("rating"), std::round(p.Rating.Rating)},
        {QStringLiteral("deviation"), std::round(p.Rating.Deviation)},
        {QStringLiteral("provisional"), IsProvisional(p.Rating)},
    };
}

// --- Accounts ---------------------------------------------------------------------------

void TServer::Hello(TConnection& c, const QJsonObject& m) {
    if (c.Greeted) return Refuse(c, m, codes::BadMessage, QStringLiteral("hello was said already"));
    const int version = m.value(QStringLiteral("protocol")).toInt();
    if (version != ProtocolVersion) {
        // The reply carries the server's own protocol number as a field, so that a client can read
        // it without parsing the sentence.
        Refuse(c, m, codes::Version,
               QStringLiteral("this server speaks protocol %1, not %2").arg(ProtocolVersion).arg(version),
               QJsonObject{{QStringLiteral("protocol"), ProtocolVersion}});
        c.Socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("another protocol version"));
        return;
    }
    // From here OnFrame lets other messages through, and the hello timer finds nothing to close.
    c.Greeted = true;
    Reply(c, m,
          QJsonObject{
              {QStringLiteral("type"), QStringLiteral("hello")},
              {QStringLiteral("protocol"), ProtocolVersion},
              {QStringLiteral("server"), QStringLiteral("tarnvik-server " TARNVIK_VERSION)},
              {QStringLiteral("frameBytes"), MaxFrameBytes},
              {QStringLiteral("chatCharacters"), MaxChatCharacters},
          });
}

// Goes through three places: the checks here, the hash on a pool thread, the account and session
// on the store. Busy stays set all the way, so that one connection cannot start a second costly
// hash or sign in twice.
void TServer::Register(TConnection& c, const QJsonObject& m) {
    if (c.Account) return Refuse(c, m, codes::SignedIn, QStringLiteral("sign out first"));
    if (c.Busy) return Refuse(c, m, codes::Busy, QStringLiteral("a sign-in is being checked"));
    const QString name = Text(m, "name");
    const QString password = Text(m, "password");
    if (!IsValidName(name))
        return Refuse(c, m, codes::BadName, QStringLiteral("a name has 3 to 20 letters, digits, _ or -"));
    if (password.size() < MinPasswordLength)
        return Refuse(c, m, codes::WeakPassword, QStringLiteral("a password has at least 8 characters"));
    c.Busy = true;
    const std::uint64_t id = c.Id;
    const TMillis days = config_.SessionDays;
    // Password hashing is slow on purpose. Done on the server's own thread it would hold up every
    // other player's messages and clocks.
    QThreadPool::globalInstance()->start([this, id, m, name, password, days] {
        const QString hash = HashPassword(password);
        // Queued back to the server's thread, the one on which connections_ and store_ are used.
        // The object outlives the task because Stop waits for the pool.
        QMetaObject::invokeMethod(
            this,
            [this, id, m, name, hash, days] {
                // An empty hash means that hashing failed; it must not be stored as a password.
                if (hash.isEmpty()) {
                    if (TConnection* c = Find(id)) {
                        c->Busy = false;
                        Refuse(*c, m, codes::ServerError, QStringLiteral("the server is short of memory: try again"));
                    }
                    return;
                }
                const TMillis now = Now();
                const QString token = NewToken();
                // days is a 64-bit TMillis, which the product needs: 30 days are 2592000000 ms,
                // more than a 32-bit int holds.
                const TMillis expires = now + days * 24 * 3600 * 1000;
                store_->Run<TSignIn>(
                    [name, hash, now, token, expires](TDatabase& db) {
                        // Zero means that the name is taken. The creation itself decides this,
                        // without a separate question beforehand that another registration could
                        // overtake.
                        const std::int64_t account = db.CreateAccount(name, hash, now);
                        if (account != 0) return OpenSession(db, account, token, now, expires);
                        TSignIn taken;
                        taken.NameTaken = true;
                        return taken;
                    },
                    [this, id, m](std::optional<TSignIn> result) { FinishSignIn(id, m, result); });
            },
            Qt::QueuedConnection);
    });
}

// The time from which the address may try again, with 0 for an address without failures. Up to ten
// failures the wait is zero and the result lies in the past; after the eleventh it is two seconds
// after the last failure.
TMillis TServer::AddressRetryAt(const QString& address) const {
    const auto it = addressFailures_.find(address);
    if (it == addressFailures_.end()) return 0;
    return it->second + LoginWait(it->first, FreeAddressFailures);
}

void TServer::NoteAddressFailure(const QString& address) {
    // An address seen for the first time gets an entry with a count of zero, which the next line
    // raises to one.
    auto& [count, at] = addressFailures_[address];
    ++count;
    at = Now();
}

// Checks the address's wait, reads the account, checks the account's wait, compares the password
// on a pool thread and opens the session. Waits are tested before any hashing, so a try made too
// early costs little and does not count as a further failure.
void TServer::Login(TConnection& c, const QJsonObject& m) {
    if (c.Account) return Refuse(c, m, codes::SignedIn, QStringLiteral("sign out first"));
    if (c.Busy) return Refuse(c, m, codes::Busy, QStringLiteral("a sign-in is being checked"));
    const TMillis now = Now();
    const TMillis addressRetry = AddressRetryAt(c.Address);
    if (addressRetry > now)
        return Refuse(c, m, codes::TooManyTries, QStringLiteral("too many failed sign-ins from this address: wait"),
                      QJsonObject{{QStringLiteral("retry"), static_cast<double>(addressRetry - now)}});
    c.Busy = true;
    const std::uint64_t id = c.Id;
    const QString name = Text(m, "name");
    const QString password = Text(m, "password");
    store_->Run<std::optional<TAccountRow>>(
        [name](TDatabase& db) { return db.FindAccount(name); },
        [this, id, m, password](std::optional<std::optional<TAccountRow>> found) {
            TConnection* c = Find(id);
            if (!c) return;
            // The outer optional is empty when the database failed, the inner one when the name is
            // unknown. An unknown name goes on to the hash as a normal login does.
            if (!found) {
                c->Busy = false;
                return Refuse(*c, m, codes::ServerError, QStringLiteral("the database failed: try again"));
            }
            const TMillis now = Now();
            const std::optional<TAccountRow> account = *found;
            if (account) {
                // After a third failure at time t the next try is allowed from t + 2000.
                const TMillis retry = account->LastFailedLogin + LoginWait(account->FailedLogins, FreeAccountFailures);
                if (retry > now) {
                    c->Busy = false;
                    return Refuse(*c, m, codes::TooManyTries,
                                  QStringLiteral("too many failed sign-ins for this name: wait"),
                                  QJsonObject{{QStringLiteral("retry"), static_cast<double>(retry - now)}});
                }
            }
            const QString hash = account ? account->PasswordHash : DummyHash();
            QThreadPool::globalInstance()->start([this, id, m, password, hash, account] {
                // The order matters: with account tested first, && would skip the hash for an
                // unknown name, and the quick answer would show that the name does not exist.
                const bool matches = PasswordMatches(password, hash) && account;
                QMetaObject::invokeMethod(
                    this,
                    [this, id, m, matches, account] {
                        TConnection* c = Find(id);
                        const TMillis now = Now();
                        if (!matches) {
                            if (c) NoteAddressFailure(c->Address);
                            // Written even when the connection has closed meanwhile, so hanging up
                            // does not save a guess from being counted.
                            if (account) {
                                const std::int64_t accountId = account->Id;
                                const int failures = account->FailedLogins + 1;
                                store_->Write([accountId, failures, now](TDatabase& db) {
                                    db.SetLoginFailures(accountId, failures, now);
                                });
                            }
                            if (!c) return;
                            c->Busy = false;
                            // One wording for an unknown name and a wrong password, so that the
                            // answer does not tell which it was.
                            return Refuse(*c, m, codes::WrongPassword, QStringLiteral("wrong name or password"));
                        }
                        const QString token = NewToken();
                        const TMillis expires = now + TMillis{config_.SessionDays} * 24 * 3600 * 1000;
                        const std::int64_t accountId = account->Id;
                        store_->Run<TSignIn>(
                            [accountId, token, now, expires](TDatabase& db) {
                                // A successful login clears the account's failures; the address's
                                // count stays until housekeeping forgets it.
                                db.SetLoginFailures(accountId, 0, 0);
                                return OpenSession(db, accountId, token, now, expires);
                            },
                            [this, id, m](std::optional<TSignIn> result) { FinishSignIn(id, m, result); });
                    },
                    Qt::QueuedConnection);
            });
        });
}

// Signs in with a token from an earlier session. The lookup by the token's hash is a database
// matter alone, so no pool thread is needed, unlike with a password.
void TServer::Resume(TConnection& c, const QJsonObject& m) {
    if (c.Account) return Refuse(c, m, codes::SignedIn, QStringLiteral("sign out first"));
    if (c.Busy) return Refuse(c, m, codes::Busy, QStringLiteral("a sign-in is being checked"));
    c.Busy = true;
    const std::uint64_t id = c.Id;
    const QString token = Text(m, "token");
    const TMillis now = Now();
    store_->Run<TSignIn>(
        [token, now](TDatabase& db) {
            TSignIn result;
            if (const std::int64_t account = db.SessionAccount(TokenHash(token), now))
                result.Account = db.AccountById(account);
            return result;
        },
        [this, id, m, token](std::optional<TSignIn> result) {
            TConnection* c = Find(id);
            if (!c) return;
            c->Busy = false;
            if (!result) return Refuse(*c, m, codes::ServerError, QStringLiteral("the database failed: try again"));
            if (!result->Account)
                return Refuse(*c, m, codes::BadToken, QStringLiteral("the session has ended: sign in again"));
            // An expiry of 0 tells SignedIn that the client already holds this token.
            SignedIn(id, m, *result->Account, token, 0);
        });
}

void TServer::SignedIn(std::uint64_t id, const QJsonObject& request, const TAccountRow& account, const QString& token,
                       TMillis expires) {
    TConnection* c = Find(id);
    if (!c) return;
    // Kept so that Logout can delete this very session and ChangePassword can spare it.
    c->TokenHash = TokenHash(token);
    // Must run before the reply is built: it makes the entry that Player() below is dereferenced
    // for.
    PlayerCame(*c, account);
    QJsonObject reply{
        {QStringLiteral("type"), QStringLiteral("session")},
        {QStringLiteral("player"), PlayerJson(*Player(account.Id))},
    };
    // A new token only: a resumed session keeps the one the client holds.
    if (expires) {
        reply.insert(QStringLiteral("token"), token);
        reply.insert(QStringLiteral("expires"), static_cast<double>(expires));
    }
    Reply(*c, request, reply);
    SendGamesOf(id, account.Id);
}

void TServer::PlayerCame(TConnection& c, const TAccountRow& account) {
    c.Account = account.Id;
    TPlayer& p = players_[account.Id];
    // Read before this connection is inserted, or no connection would ever count as the first.
    const bool first = p.Connections.isEmpty();
    p.Id = account.Id;
    p.Name = account.Name;
    // Taken from the fresh row at each sign-in, also when the player is already online elsewhere.
    p.Rating = TGlickoRating{account.Rating, account.Deviation, account.Volatility};
    p.RatedGames = account.RatedGames;
    p.LastRatedAt = account.LastRatedAt;
    p.Connections.insert(c.Id);
    // A further connection of the same account needs no second loading of the ignore list, and the
    // lobby has already been told.
    if (!first) return;
    const std::int64_t accountId = account.Id;
    store_->Run<std::vector<std::int64_t>>([accountId](TDatabase& db) { return db.IgnoredBy(accountId); },
                                           [this, accountId](std::optional<std::vector<std::int64_t>> ignored) {
                                               TPlayer* p = Player(accountId);
                                               // The player may have left before the list arrives.
                                               // When the query failed, the list stays as it is and
                                               // the sign-in goes on.
                                               if (!p || !ignored) return;
                                               for (std::int64_t other : *ignored) p->Ignored.insert(other);
                                           });
    QJsonObject online = PlayerJson(p);
    online.insert(QStringLiteral("type"), QStringLiteral("online"));
    SendToLobby(online);
    PlayerConnected(account.Id, true);
}

// Undoes a sign-in but leaves the connection itself open, so it serves Logout as well as
// OnDisconnected. The connection's own traces go first; the player's offers and entry go only with
// the last connection.
void TServer::PlayerLeft(TConnection& c) {
    for (const QString& room : c.Rooms) {
        auto it = rooms_.find(room);
        if (it != rooms_.end()) {
            it->remove(c.Id);
            if (it->isEmpty()) rooms_.erase(it);
        }
    }
    c.Rooms.clear();
    for (std::int64_t game : c.Watching) {
        const auto it = games_.find(game);
        if (it != games_.end()) it->second->Spectators.remove(c.Id);
    }
    c.Watching.clear();
    c.WatchesLobby = false;
    const std::int64_t account = c.Account;
    c.Account = 0;
    c.TokenHash.clear();
    TPlayer* p = Player(account);
    if (!p) return;
    p->Connections.remove(c.Id);
    if (!p->Connections.isEmpty()) return;
    // Copied because the erase destroys the entry p points to, and the lobby message still needs
    // the name.
    const QString name = p->Name;
    players_.erase(account);
    DropOffers(account);
    SendToLobby(QJsonObject{{QStringLiteral("type"), QStringLiteral("offline")}, {QStringLiteral("name"), name}});
    PlayerConnected(account, false);
}

void TServer::Logout(TConnection& c, const QJsonObject& m) {
    // Copied before PlayerLeft clears it. Deleting the session keeps the token from being resumed
    // later.
    const QString tokenHash = c.TokenHash;
    store_->Write([tokenHash](TDatabase& db) { db.DeleteSession(tokenHash); });
    PlayerLeft(c);
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
}

// Works in the stages of Login, with the old password checked against a freshly read row. Busy
// blocks a second change while the first is on its way.
void TServer::ChangePassword(TConnection& c, const QJsonObject& m) {
    if (c.Busy) return Refuse(c, m, codes::Busy, QStringLiteral("a sign-in is being checked"));
    const QString oldPassword = Text(m, "old");
    const QString newPassword = Text(m, "new");
    if (newPassword.size() < MinPasswordLength)
        return Refuse(c, m, codes::WeakPassword, QStringLiteral("a password has at least 8 characters"));
    c.Busy = true;
    const std::uint64_t id = c.Id;
    const std::int64_t account = c.Account;
    store_->Run<std::optional<TAccountRow>>(
        [account](TDatabase& db) { return db.AccountById(account); },
        [this, id, m, account, oldPassword, newPassword](std::optional<std::optional<TAccountRow>> found) {
            TConnection* c = Find(id);
            if (!c) return;
            if (!found || !*found) {
                c->Busy = false;
                return Refuse(*c, m, codes::ServerError, QStringLiteral("the database failed: try again"));
            }
            const QString stored = (*found)->PasswordHash;
            QThreadPool::globalInstance()->start([this, id, m, account, oldPassword, newPassword, stored] {
                const bool matches = PasswordMatches(oldPassword, stored);
                // Both slow steps run in the same pool task, and the new hash is made only when
                // the old password was right.
                const QString hash = matches ? HashPassword(newPassword) : QString();
                QMetaObject::invokeMethod(
                    this,
                    [this, id, m, account, matches, hash] {
                        TConnection* c = Find(id);
                        // When the connection has gone by now, nothing has been written and the
                        // old password stays valid.
                        if (!c) return;
                        if (!matches) {
                            c->Busy = false;
                            return Refuse(*c, m, codes::WrongPassword, QStringLiteral("the old password is wrong"));
                        }
                        // The hash of this connection's session, which the deletion below leaves
                        // alone so that the player stays signed in here.
                        const QString kept = c->TokenHash;
                        store_->Run<bool>(
                            [account, hash, kept](TDatabase& db) {
                                db.SetPasswordHash(account, hash);
                                // Every other session ends with the old password.
                                db.DeleteSessionsOf(account, kept);
                                return true;
                            },
                            [this, id, m](std::optional<bool> done) {
                                TConnection* c = Find(id);
                                if (!c) return;
                                c->Busy = false;
                                if (!done)
                                    return Refuse(*c, m, codes::ServerError,
                                                  QStringLiteral("the database failed: try again"));
                                Reply(*c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
                            });
                    },
                    Qt::QueuedConnection);
            });
        });
}

}  // namespace tarnvik::server
