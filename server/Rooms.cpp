// Chat rooms (the lobby's, rooms players make by name, each game's room for
// its two players), players ignored, the ranking list, rating histories and
// the archive of finished games.
#include <QWebSocket>

#include <cmath>

#include "Protocol.h"
#include "Server.h"

namespace tarnvik::server {

using namespace tarnvik::online;

namespace {

// Lines of a room a player gets on joining.
constexpr int ChatOnJoining = 50;
// RoomKey and MayUseRoom cut the game's number off with mid(5), the length of this prefix: a
// prefix of another length needs both changed.
constexpr char GameRoomPrefix[] = "game:";

// JSON numbers are doubles, so the time is cast; milliseconds stay exact up to 2^53.
QJsonObject ChatJson(const TChatRow& line) {
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("said")},
                       {QStringLiteral("room"), line.Room},
                       {QStringLiteral("from"), line.From},
                       {QStringLiteral("text"), line.Text},
                       {QStringLiteral("at"), static_cast<double>(line.At)}};
}

// The room's key: "lobby", "game:ID", or a room name in lower case; empty
// for a name that is none of them.
QString RoomKey(const QString& room) {
    if (room.startsWith(QLatin1String(GameRoomPrefix))) {
        bool ok = false;
        const qint64 id = room.mid(5).toLongLong(&ok);
        // The number is written out again from its value, so "game:007" and "game:7" give the one
        // key "game:7". Text that is no number, zero and negative numbers give the empty key.
        return ok && id > 0 ? QLatin1String(GameRoomPrefix) + QString::number(id) : QString();
    }
    return IsValidRoomName(room) ? NameKey(room) : QString();
}

// The game and its end as the archive keeps them, replayed from its moves.
bool ReplayStored(const std::vector<TMoveRow>& moves, TReferee& referee) {
    // Stops at the first move that is not played. A move stored after the rules have already ended
    // the game fails too, since Play then answers GameOver.
    for (const TMoveRow& m : moves)
        if (referee.Play(m.Move.toStdString()) != TReferee::TVerdict::Played) return false;
    return true;
}

// The time control is held in milliseconds and sent in whole seconds: 300000 becomes 300, and a
// fraction of a second is dropped. The start and end times are sent in the unit of the row.
QJsonObject ArchiveJson(const TGameRow& g) {
    QJsonObject game{
        {QStringLiteral("game"), static_cast<double>(g.Id)},
        {QStringLiteral("white"), g.WhiteName},
        {QStringLiteral("black"), g.BlackName},
        {QStringLiteral("result"), g.Result},
        {QStringLiteral("reason"), g.Reason},
        {QStringLiteral("rated"), g.Rated},
        {QStringLiteral("time"), static_cast<double>(g.InitialMs / 1000)},
        {QStringLiteral("increment"), static_cast<double>(g.IncrementMs / 1000)},
        {QStringLiteral("plies"), g.Plies},
        {QStringLiteral("started"), static_cast<double>(g.CreatedAt)},
        {QStringLiteral("ended"), static_cast<double>(g.EndedAt)},
    };
    // WhiteBefore alone decides for all four numbers: when it is negative the reply has no
    // "ratings" field, and the client must be ready for that even in a rated game.
    if (g.Rated && g.WhiteBefore >= 0) {
        game.insert(
            QStringLiteral("ratings"),
            QJsonObject{{QStringLiteral("white"), QJsonObject{{QStringLiteral("before"), std::round(g.WhiteBefore)},
                                                              {QStringLiteral("after"), std::round(g.WhiteAfter)}}},
                        {QStringLiteral("black"), QJsonObject{{QStringLiteral("before"), std::round(g.BlackBefore)},
                                                              {QStringLiteral("after"), std::round(g.BlackAfter)}}}});
    }
    return game;
}

}  // namespace

// Asks whether this account may use the room at this moment. The lobby and named rooms are open to
// all; a game's room depends on the game being in games_ and the account being White or Black
// there, so the room closes to both players once the game is taken out of games_.
bool TServer::MayUseRoom(const TConnection& c, const QString& key) const {
    if (!key.startsWith(QLatin1String(GameRoomPrefix))) return true;
    const auto it = games_.find(key.mid(5).toLongLong());
    return it != games_.end() && (it->second->Row.White == c.Account || it->second->Row.Black == c.Account);
}

void TServer::ListRooms(TConnection& c, const QJsonObject& m) {
    // The callbacks keep the id and not the reference: the connection may be gone when the answer
    // comes, and Answering looks it up again.
    const std::uint64_t id = c.Id;
    store_->Run<QStringList>(
        [](TDatabase& db) { return db.Rooms(); },
        [this, id, m](std::optional<QStringList> names) {
            TConnection* c = Answering(id, m, names.has_value());
            if (!c) return;
            QJsonArray rooms;
            // The lobby is put first by hand, apart from the names the database returns. value()
            // gives an empty set for a room nobody is in, without adding an entry to rooms_.
            rooms.append(QJsonObject{{QStringLiteral("room"), LobbyRoom},
                                     {QStringLiteral("present"), static_cast<int>(rooms_.value(LobbyRoom).size())}});
            for (const QString& name : *names) {
                rooms.append(
                    QJsonObject{{QStringLiteral("room"), name},
                                {QStringLiteral("present"), static_cast<int>(rooms_.value(NameKey(name)).size())}});
            }
            Reply(*c, m,
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("rooms")}, {QStringLiteral("rooms"), rooms}});
        });
}

// Checks the name and the right to enter, then reads the last lines from the database, and makes
// the connection a member in the callback. Until that callback has run, Say still refuses the
// room.
void TServer::Join(TConnection& c, const QJsonObject& m) {
    const QString key = RoomKey(m.value(QStringLiteral("room")).toString());
    if (key.isEmpty())
        return Refuse(c, m, codes::BadName, QStringLiteral("a room's name has 3 to 24 letters, digits, _ or -"));
    if (!MayUseRoom(c, key))
        return Refuse(c, m, codes::NotAllowed, QStringLiteral("that game's room is for its players"));
    const std::uint64_t id = c.Id;
    const std::int64_t account = c.Account;
    // Tells rooms that need a row in the database from the lobby and the game rooms, for which no
    // row is created here.
    const bool named = key != LobbyRoom && !key.startsWith(QLatin1String(GameRoomPrefix));
    // The spelling the player typed is what a new room is created with; the lower-case key serves
    // for looking it up, so "Openings" and "openings" are one room.
    const QString name = m.value(QStringLiteral("room")).toString();
    const TMillis now = Now();
    store_->Run<std::vector<TChatRow>>(
        [key, named, name, account, now](TDatabase& db) {
            // A room made by name exists from its first joining.
            if (named && !db.RoomExists(key)) db.CreateRoom(name, account, now);
            return db.LastChat(key, ChatOnJoining);
        },
        [this, id, m, key](std::optional<std::vector<TChatRow>> lines) {
            TConnection* c = Answering(id, m, lines.has_value());
            // The player may have signed out while the query ran. PlayerLeft has then already
            // cleared the rooms, and joining now would leave a connection without an account among
            // the members.
            if (!c || !c->Account) return;
            const TPlayer* p = Player(c->Account);
            QJsonArray messages;
            // Lines of ignored players are dropped after the query, so a player may get fewer than
            // ChatOnJoining lines even when the room has more.
            for (const TChatRow& line : *lines)
                if (!p || !p->Ignored.contains(line.Account)) messages.append(ChatJson(line));
            // Membership is kept twice, by connection and by room, and the two must change
            // together: Say tests c.Rooms, the sending of lines walks rooms_, and PlayerLeft uses
            // c.Rooms to find the sets to clean.
            c->Rooms.insert(key);
            rooms_[key].insert(id);
            Reply(*c, m,
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("joined")},
                              {QStringLiteral("room"), key},
                              {QStringLiteral("messages"), messages}});
        });
}

// Leaving a room the connection is not in, or a name that gives no key, changes nothing and is
// still answered with ok.
void TServer::Leave(TConnection& c, const QJsonObject& m) {
    const QString key = RoomKey(m.value(QStringLiteral("room")).toString());
    c.Rooms.remove(key);
    const auto it = rooms_.find(key);
    if (it != rooms_.end()) {
        it->remove(c.Id);
        // An empty set is taken out, so that rooms_ does not grow with each room ever visited. The
        // iterator is invalid after this.
        if (it->isEmpty()) rooms_.erase(it);
    }
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
}

// Checks membership, permission, rate and text in this order, stores the line, and sends it to the
// members only once it is stored. A line the database could not take is thus shown to nobody.
void TServer::Say(TConnection& c, const QJsonObject& m) {
    const QString key = RoomKey(m.value(QStringLiteral("room")).toString());
    if (key.isEmpty() || !c.Rooms.contains(key))
        return Refuse(c, m, codes::NotAllowed, QStringLiteral("join the room first"));
    // Asked again although Join asked it already: the game may have left games_ since then, while
    // the connection is still listed in the room.
    if (!MayUseRoom(c, key))
        return Refuse(c, m, codes::NotAllowed, QStringLiteral("that game's room is for its players"));
    // The token is taken before the text is looked at, so an empty line costs one as well.
    if (!c.Chat.Take(Now())) return Refuse(c, m, codes::RateLimit, QStringLiteral("too many chat lines: slow down"));
    // Trimming comes last, so that text of nothing but spaces ends up empty and is refused on the
    // next line.
    const QString text = PlainText(m.value(QStringLiteral("text")).toString(), MaxChatCharacters).trimmed();
    if (text.isEmpty()) return Refuse(c, m, codes::BadMessage, QStringLiteral("say something"));
    const TPlayer* p = Player(c.Account);
    if (!p) return;
    // Name and time are fixed here once, so the stored line and the one sent to the room are the
    // same.
    const TChatRow line{c.Account, key, p->Name, text, Now()};
    const std::uint64_t id = c.Id;
    store_->Run<bool>(
        [line](TDatabase& db) {
            db.AddChat(line);
            return true;
        },
        [this, id, m, line](std::optional<bool> stored) {
            TConnection* c = Answering(id, m, stored.has_value());
            // Tested apart from the connection: when the speaker has gone but the line was stored,
            // the room still gets it.
            if (!stored) return;
            if (c) Reply(*c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
            const QString text = FrameText(ChatJson(line));
            // The members are those present now, not those at the time of speaking. The speaker is
            // among them if still in the room, and so receives the line besides the ok.
            for (std::uint64_t member : rooms_.value(line.Room)) {
                TConnection* to = Find(member);
                if (!to) continue;
                const TPlayer* reader = Player(to->Account);
                if (reader && reader->Ignored.contains(line.Account)) continue;
                to->Socket->sendTextMessage(text);
            }
        });
}

// Writes the choice to the database first and then to the player's list in memory, which Join and
// Say read. The database copy is what PlayerCame loads at a later sign-in.
void TServer::Ignore(TConnection& c, const QJsonObject& m) {
    const QString name = m.value(QStringLiteral("name")).toString();
    const bool on = m.value(QStringLiteral("on")).toBool();
    const std::uint64_t id = c.Id;
    const std::int64_t account = c.Account;
    store_->Run<std::int64_t>(
        [name, on, account](TDatabase& db) -> std::int64_t {
            const std::optional<TAccountRow> other = db.FindAccount(name);
            // Zero stands for no such other player, whether the name is unknown or the player's
            // own. The callback turns it into one refusal.
            if (!other || other->Id == account) return 0;
            db.SetIgnored(account, other->Id, on);
            return other->Id;
        },
        [this, id, m, account, on](std::optional<std::int64_t> other) {
            TConnection* c = Answering(id, m, other.has_value());
            if (!c) return;
            if (*other == 0) return Refuse(*c, m, codes::NotFound, QStringLiteral("no other player has that name"));
            // The player may have left meanwhile; the stored choice is then enough.
            if (TPlayer* p = Player(account)) {
                if (on)
                    p->Ignored.insert(*other);
                else
                    p->Ignored.remove(*other);
            }
            Reply(*c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
        });
}

void TServer::Ranking(TConnection& c, const QJsonObject& m) {
    const int offset = m.value(QStringLiteral("offset")).toInt(0);
    const int count = m.value(QStringLiteral("count")).toInt(50);
    const std::uint64_t id = c.Id;
    store_->Run<std::vector<TAccountRow>>(
        [offset, count](TDatabase& db) { return db.Ranking(offset, count); },
        [this, id, m, offset](std::optional<std::vector<TAccountRow>> rows) {
            TConnection* c = Answering(id, m, rows.has_value());
            if (!c) return;
            QJsonArray players;
            // Places go on from the offset: with an offset of 50 the first row gets place 51.
            // Players with equal ratings still get places of their own.
            int place = offset;
            for (const TAccountRow& a : *rows) {
                players.append(QJsonObject{
                    {QStringLiteral("place"), ++place},
                    {QStringLiteral("name"), a.Name},
                    {QStringLiteral("rating"), std::round(a.Rating)},
                    {QStringLiteral("deviation"), std::round(a.Deviation)},
                    {QStringLiteral("volatility"), a.Volatility},
                    {QStringLiteral("provisional"), IsProvisional(TGlickoRating{a.Rating, a.Deviation, a.Volatility})},
                    {QStringLiteral("games"), a.RatedGames},
                });
            }
            Reply(
                *c, m,
                QJsonObject{{QStringLiteral("type"), QStringLiteral("ranking")}, {QStringLiteral("players"), players}});
        });
}

void TServer::History(TConnection& c, const QJsonObject& m) {
    const QString name = m.value(QStringLiteral("name")).toString();
    const std::uint64_t id = c.Id;
    using TFound = std::pair<QString, std::vector<TRatingPoint>>;
    store_->Run<TFound>(
        [name](TDatabase& db) {
            const std::optional<TAccountRow> a = db.FindAccount(name);
            // An empty name in the pair means that no account was found. A player without rating
            // points has the name set and an empty list, and gets a normal reply.
            return a ? TFound{a->Name, db.RatingHistory(a->Id)} : TFound{};
        },
        [this, id, m](std::optional<TFound> found) {
            TConnection* c = Answering(id, m, found.has_value());
            if (!c) return;
            if (found->first.isEmpty())
                return Refuse(*c, m, codes::NotFound, QStringLiteral("no player has that name"));
            QJsonArray points;
            for (const TRatingPoint& p : found->second) {
                points.append(QJsonObject{{QStringLiteral("at"), static_cast<double>(p.At)},
                                          {QStringLiteral("game"), static_cast<double>(p.Game)},
                                          {QStringLiteral("rating"), std::round(p.Rating)},
                                          {QStringLiteral("deviation"), std::round(p.Deviation)}});
            }
            Reply(*c, m,
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("history")},
                              {QStringLiteral("name"), found->first},
                              {QStringLiteral("points"), points}});
        });
}

// Finds the account and its games in one database step, and marks an unknown player by an empty
// name as History does. The reply carries the name as the account spells it, not as the request
// did.
void TServer::Archive(TConnection& c, const QJsonObject& m) {
    const QString name = m.value(QStringLiteral("name")).toString();
    const int offset = m.value(QStringLiteral("offset")).toInt(0);
    const int count = m.value(QStringLiteral("count")).toInt(50);
    const std::uint64_t id = c.Id;
    using TFound = std::pair<QString, std::vector<TGameRow>>;
    store_->Run<TFound>(
        [name, offset, count](TDatabase& db) {
            const std::optional<TAccountRow> a = db.FindAccount(name);
            return a ? TFound{a->Name, db.GamesOf(a->Id, offset, count)} : TFound{};
        },
        [this, id, m](std::optional<TFound> found) {
            TConnection* c = Answering(id, m, found.has_value());
            if (!c) return;
            if (found->first.isEmpty())
                return Refuse(*c, m, codes::NotFound, QStringLiteral("no player has that name"));
            QJsonArray games;
            for (const TGameRow& g : found->second) games.append(ArchiveJson(g));
            Reply(*c, m,
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("archive")},
                              {QStringLiteral("name"), found->first},
                              {QStringLiteral("games"), games}});
        });
}

void TServer::Download(TConnection& c, const QJsonObject& m) {
    // The number arrives as a JSON double, exact up to 2^53; a missing one becomes 0.
    const std::int64_t gameId = static_cast<std::int64_t>(m.value(QStringLiteral("game")).toDouble());
    const QString format = m.value(QStringLiteral("format")).toString();
    const std::uint64_t id = c.Id;
    using TFound = std::pair<std::optional<TGameRow>, std::vector<TMoveRow>>;
    store_->Run<TFound>(
        [gameId](TDatabase& db) {
            TFound found{db.Game(gameId), {}};
            if (found.first) found.second = db.Moves(gameId);
            return found;
        },
        [this, id, m, format](std::optional<TFound> found) {
            TConnection* c = Answering(id, m, found.has_value());
            if (!c) return;
            // A game still being played gets the same refusal as one that does not exist, so its
            // moves are not given out here.
            if (!found->first || found->first->Status != QStringLiteral("ended"))
                return Refuse(*c, m, codes::NotFound, QStringLiteral("no finished game has that number"));
            const TGameRow& row = *found->first;
            TReferee referee;
            // The moves pass the rules again before anything is written from them, so a damaged
            // list ends in an error and not in a broken file.
            if (!ReplayStored(found->second, referee))
                return Refuse(*c, m, codes::ServerError, QStringLiteral("the stored moves do not replay"));
            // A copy, because its end may be changed below without touching the referee.
            TGameMoves game = referee.Moves();
            const QByteArray reason = row.Reason.toUtf8();
            // An end the replay found by the rules stands. Otherwise, as after a resignation, it
            // is taken from the stored words. The view points into the byte array above, which
            // must therefore live through this call.
            if (game.End == TGameEnd::None) game.End = EndOfWords(std::string_view(reason.constData(), reason.size()));
            // A record or game text ends with the side to move losing; a
            // resignation out of turn has no such end, and is left without one.
            if (game.Result() != row.Result.toStdString()) game.End = TGameEnd::None;
            QJsonObject reply{{QStringLiteral("type"), QStringLiteral("download")},
                              {QStringLiteral("game"), static_cast<double>(row.Id)},
                              {QStringLiteral("format"), format}};
            // Every format other than "record" is answered with the game text, and the reply
            // repeats the format that was asked for.
            if (format == QStringLiteral("record")) {
                const TRecordStream record = RecordOfGame(game);
                const std::vector<std::uint8_t>& bytes = record.Bytes();
                const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<qsizetype>(bytes.size()));
                // A record is raw bytes, which a JSON string cannot hold as they are, hence
                // Base64.
                reply.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
            } else {
                reply.insert(QStringLiteral("data"), QString::fromStdString(WriteGameText(game)));
            }
            Reply(*c, m, reply);
        });
}

}  // namespace tarnvik::server
