// The lobby: who is online, seeks that another player accepts, challenges
// to a named player.
#include <QRandomGenerator>
#include <QWebSocket>

#include <cmath>

#include "Protocol.h"
#include "Server.h"

namespace tarnvik::server {

using namespace tarnvik::online;

namespace {

// Open seeks and challenges one player may have at once.
constexpr int MaxOffersPerPlayer = 5;

// Any value other than White and Black comes out as "random", which covers the -1 that ReadControl
// stores when no colour was asked for.
QString ColourWord(int colour) {
    return colour == White   ? QStringLiteral("white")
           : colour == Black ? QStringLiteral("black")
                             : QStringLiteral("random");
}

}  // namespace

// Reads the terms of a seek or challenge. The message gives seconds and the control keeps
// milliseconds, so a time of 300 becomes 300000. Fields that are absent read as 0 or false. Every
// path returns a value, and Seek and Challenge dereference the result without a test, so a path
// that returns nullopt would need a check in both.
std::optional<TTimeControl> TServer::ReadControl(const QJsonObject& m) {
    TTimeControl control;
    control.InitialMs = static_cast<TMillis>(m.value(QStringLiteral("time")).toDouble()) * 1000;
    control.IncrementMs = static_cast<TMillis>(m.value(QStringLiteral("increment")).toDouble()) * 1000;
    control.Rated = m.value(QStringLiteral("rated")).toBool();
    const QString colour = m.value(QStringLiteral("colour")).toString();
    control.Colour = colour == QStringLiteral("white") ? White : colour == QStringLiteral("black") ? Black : -1;
    return control;
}

// The form of a seek that clients get, with the times turned back into seconds. The "player" field
// is left out when the seeker's account is not in players_.
QJsonObject TServer::SeekJson(const TSeek& s) const {
    QJsonObject seek{
        {QStringLiteral("id"), s.Id},
        {QStringLiteral("time"), static_cast<double>(s.Control.InitialMs / 1000)},
        {QStringLiteral("increment"), static_cast<double>(s.Control.IncrementMs / 1000)},
        {QStringLiteral("rated"), s.Control.Rated},
        {QStringLiteral("colour"), ColourWord(s.Control.Colour)},
    };
    const auto p = players_.find(s.Account);
    if (p != players_.end()) seek.insert(QStringLiteral("player"), PlayerJson(p->second));
    return seek;
}

// Each side is looked up on its own, so "from" or "to" may be missing while the other is there.
QJsonObject TServer::ChallengeJson(const TChallenge& ch) const {
    QJsonObject challenge{
        {QStringLiteral("id"), ch.Id},
        {QStringLiteral("time"), static_cast<double>(ch.Control.InitialMs / 1000)},
        {QStringLiteral("increment"), static_cast<double>(ch.Control.IncrementMs / 1000)},
        {QStringLiteral("rated"), ch.Control.Rated},
        {QStringLiteral("colour"), ColourWord(ch.Control.Colour)},
    };
    const auto from = players_.find(ch.From);
    if (from != players_.end()) challenge.insert(QStringLiteral("from"), PlayerJson(from->second));
    const auto to = players_.find(ch.To);
    if (to != players_.end()) challenge.insert(QStringLiteral("to"), PlayerJson(to->second));
    return challenge;
}

// The frame is built once and the same text goes to every watching connection, including that of
// the player who caused the message if it watches too.
void TServer::SendToLobby(const QJsonObject& message) {
    const QString text = FrameText(message);
    for (auto& [id, c] : connections_)
        if (c.WatchesLobby) c.Socket->sendTextMessage(text);
}

// Answers with a snapshot of the lobby and sets whether this connection gets the later "seek" and
// "unseek" messages. A request without "watch", or with it false, still gets the snapshot but ends
// the watching.
void TServer::Lobby(TConnection& c, const QJsonObject& m) {
    c.WatchesLobby = m.value(QStringLiteral("watch")).toBool();
    QJsonArray players;
    for (const auto& [id, p] : players_) {
        QJsonObject player = PlayerJson(p);
        int playing = 0;
        // Counts the games in which this player has either side, by a pass over all games for each
        // player, so the cost is players times games.
        for (const auto& [gameId, g] : games_) playing += g->Row.White == id || g->Row.Black == id ? 1 : 0;
        player.insert(QStringLiteral("playing"), playing);
        players.append(player);
    }
    QJsonArray seeks;
    for (const auto& [id, s] : seeks_) seeks.append(SeekJson(s));
    QJsonArray challenges;
    // Challenges concern two players only, so the snapshot holds just those made by or to this
    // account.
    for (const auto& [id, ch] : challenges_)
        if (ch.From == c.Account || ch.To == c.Account) challenges.append(ChallengeJson(ch));
    Reply(c, m,
          QJsonObject{{QStringLiteral("type"), QStringLiteral("lobby")},
                      {QStringLiteral("players"), players},
                      {QStringLiteral("seeks"), seeks},
                      {QStringLiteral("challenges"), challenges}});
}

void TServer::Seek(TConnection& c, const QJsonObject& m) {
    // The limit is counted from the open seeks themselves, so there is no counter to keep in step
    // when a seek is accepted, withdrawn or dropped. With five open, the sixth is refused.
    int open = 0;
    for (const auto& [id, s] : seeks_) open += s.Account == c.Account ? 1 : 0;
    if (open >= MaxOffersPerPlayer) return Refuse(c, m, codes::NotAllowed, QStringLiteral("too many open seeks"));
    TSeek seek;
    // Seeks and challenges draw from the same counter, so a seek and a challenge do not get the
    // same number.
    seek.Id = nextOffer_++;
    seek.Account = c.Account;
    seek.Control = *ReadControl(m);
    seeks_[seek.Id] = seek;
    const QJsonObject json = SeekJson(seek);
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("seek")}, {QStringLiteral("seek"), json}});
    // A seeker who watches the lobby gets the seek twice, as the reply and in this broadcast; the
    // equal id shows that it is one seek.
    SendToLobby(QJsonObject{{QStringLiteral("type"), QStringLiteral("seek")}, {QStringLiteral("seek"), json}});
}

void TServer::AcceptSeek(TConnection& c, const QJsonObject& m) {
    const int id = m.value(QStringLiteral("seek")).toInt();
    const auto it = seeks_.find(id);
    if (it == seeks_.end()) return Refuse(c, m, codes::NotFound, QStringLiteral("that seek is gone"));
    if (it->second.Account == c.Account) return Refuse(c, m, codes::NotAllowed, QStringLiteral("that seek is yours"));
    // A copy, because the erase below ends the life of the entry while StartGame still needs its
    // account and control. Erasing before the game starts also means that a second player who
    // accepts the same seek finds it gone.
    const TSeek seek = it->second;
    seeks_.erase(it);
    SendToLobby(QJsonObject{{QStringLiteral("type"), QStringLiteral("unseek")}, {QStringLiteral("seek"), id}});
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
    StartGame(seek.Account, c.Account, seek.Control);
}

void TServer::Unseek(TConnection& c, const QJsonObject& m) {
    const int id = m.value(QStringLiteral("seek")).toInt();
    const auto it = seeks_.find(id);
    // Another player's seek gets the same refusal as a number that does not exist.
    if (it == seeks_.end() || it->second.Account != c.Account)
        return Refuse(c, m, codes::NotFound, QStringLiteral("no seek of yours has that number"));
    seeks_.erase(it);
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
    SendToLobby(QJsonObject{{QStringLiteral("type"), QStringLiteral("unseek")}, {QStringLiteral("seek"), id}});
}

void TServer::Challenge(TConnection& c, const QJsonObject& m) {
    const QString key = NameKey(m.value(QStringLiteral("name")).toString());
    // Goes through the online players one by one. Both names pass through NameKey, so they match
    // when their keys are equal, even if the spelling differs.
    const auto target = std::find_if(players_.begin(), players_.end(),
                                     [&](const auto& entry) { return NameKey(entry.second.Name) == key; });
    if (target == players_.end()) return Refuse(c, m, codes::NotFound, QStringLiteral("that player is not online"));
    if (target->first == c.Account)
        return Refuse(c, m, codes::NotAllowed, QStringLiteral("you cannot challenge yourself"));
    int open = 0;
    for (const auto& [id, ch] : challenges_) open += ch.From == c.Account ? 1 : 0;
    if (open >= MaxOffersPerPlayer) return Refuse(c, m, codes::NotAllowed, QStringLiteral("too many open challenges"));
    // The list belongs to the target and holds account ids, so it is the challenger's account that
    // is looked up in it.
    if (target->second.Ignored.contains(c.Account))
        return Refuse(c, m, codes::NotAllowed, QStringLiteral("that player takes no challenges from you"));
    TChallenge challenge;
    challenge.Id = nextOffer_++;
    challenge.From = c.Account;
    challenge.To = target->first;
    challenge.Control = *ReadControl(m);
    challenges_[challenge.Id] = challenge;
    // Both sides get the same message, so a client tells a challenge it made from one it received
    // by "from" and "to".
    const QJsonObject json{{QStringLiteral("type"), QStringLiteral("challenge")},
                           {QStringLiteral("challenge"), ChallengeJson(challenge)}};
    Reply(c, m, json);
    SendTo(challenge.To, json);
}

// Only the challenged player may answer, and either answer removes the challenge, so its number
// works once.
void TServer::Answer(TConnection& c, const QJsonObject& m) {
    const int id = m.value(QStringLiteral("challenge")).toInt();
    const auto it = challenges_.find(id);
    if (it == challenges_.end() || it->second.To != c.Account)
        return Refuse(c, m, codes::NotFound, QStringLiteral("no challenge to you has that number"));
    // Copied before the erase, since both branches below still use it.
    const TChallenge challenge = it->second;
    challenges_.erase(it);
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
    // A message without "accept" reads as false and so declines. On acceptance the maker of the
    // offer, whose colour wish is in Control, is passed first, as in AcceptSeek.
    if (m.value(QStringLiteral("accept")).toBool()) {
        StartGame(challenge.From, challenge.To, challenge.Control);
    } else {
        SendTo(challenge.From,
               QJsonObject{{QStringLiteral("type"), QStringLiteral("declined")}, {QStringLiteral("challenge"), id}});
    }
}

void TServer::Withdraw(TConnection& c, const QJsonObject& m) {
    const int id = m.value(QStringLiteral("challenge")).toInt();
    const auto it = challenges_.find(id);
    if (it == challenges_.end() || it->second.From != c.Account)
        return Refuse(c, m, codes::NotFound, QStringLiteral("no challenge of yours has that number"));
    // Kept aside because the entry is gone by the time the other player is told.
    const std::int64_t to = it->second.To;
    challenges_.erase(it);
    Reply(c, m, QJsonObject{{QStringLiteral("type"), QStringLiteral("ok")}});
    SendTo(to, QJsonObject{{QStringLiteral("type"), QStringLiteral("withdrawn")}, {QStringLiteral("challenge"), id}});
}

// Removes all seeks and challenges that involve the account and tells those concerned: the lobby's
// watchers about seeks, the other player about a challenge.
void TServer::DropOffers(std::int64_t account) {
    for (auto it = seeks_.begin(); it != seeks_.end();) {
        if (it->second.Account != account) {
            ++it;
            continue;
        }
        // Sent before the erase, as the message takes its number from the entry. The loop head has
        // no increment: erase returns the next entry, and the branch above steps on by itself.
        SendToLobby(
            QJsonObject{{QStringLiteral("type"), QStringLiteral("unseek")}, {QStringLiteral("seek"), it->first}});
        it = seeks_.erase(it);
    }
    for (auto it = challenges_.begin(); it != challenges_.end();) {
        // A reference into the map, valid only until the erase at the end of the loop body, so
        // both messages are sent before it.
        const TChallenge& ch = it->second;
        // The other player hears what fits their side. If account 7 is dropped, its challenge 12
        // to account 9 reaches 9 as "withdrawn", while challenge 13 from 9 to 7 reaches 9 as
        // "declined".
        if (ch.From == account) {
            SendTo(ch.To, QJsonObject{{QStringLiteral("type"), QStringLiteral("withdrawn")},
                                      {QStringLiteral("challenge"), it->first}});
        } else if (ch.To == account) {
            SendTo(ch.From, QJsonObject{{QStringLiteral("type"), QStringLiteral("declined")},
                                        {QStringLiteral("challenge"), it->first}});
        } else {
            ++it;
            // Skips the erase below, so challenges between other players stay.
            continue;
        }
        it = challenges_.erase(it);
    }
}

}  // namespace tarnvik::server
