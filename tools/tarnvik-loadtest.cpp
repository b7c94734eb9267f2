// tarnvik-loadtest: many games at once on a tarnvik-server, to measure how
// fast it relays moves. It signs up two players a game, pairs them by
// challenges, plays random legal moves a set time apart and prints the moves
// relayed per second and the time from a move sent to the opponent's
// receipt.
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Client.h"
#include "GameEnd.h"
#include "Notation.h"
#include "Uci.h"

namespace {

using namespace tarnvik;
using namespace tarnvik::online;

// Returns 2 so that main can pass the result on as its exit code. A null message prints the usage
// text alone, as --help does.
int Usage(const char* message) {
    if (message) std::fprintf(stderr, "tarnvik-loadtest: %s\n", message);
    std::fprintf(stderr,
                 "usage: tarnvik-loadtest --server URL [--games N] [--plies N] [--interval MS] [--seed N]\n"
                 "  --games N      games at once, two connections each (100)\n"
                 "  --plies N      moves of each game before the side to move resigns (60)\n"
                 "  --interval MS  a player's pause before answering a move (300)\n"
                 "  --seed N       the random moves' seed (1)\n");
    return 2;
}

struct TSettings {
    QString Server;
    // These defaults are repeated in Usage's text, so a change here needs the same change there.
    int Games = 100;
    int Plies = 60;
    int IntervalMs = 300;
    unsigned Seed = 1;
};

// TPlayer points back to its pair while TPair holds its players by value, so one of the two has to
// be declared ahead.
struct TPair;

struct TPlayer {
    std::unique_ptr<TOnlineClient> Client;
    QString Name;
    // Points into TLoad's pairs_, which must keep its size once Start has filled this in.
    TPair* Pair = nullptr;
    int Side = NoSide;
};

struct TPair {
    TPlayer Player[2];  // the challenger, the challenged
    qint64 Game = 0;
    // One list for both players: the sender appends its move before sending it, so its length is
    // also the ply to be played next.
    QStringList Moves;
    // When each ply was sent (Tick), to measure its way to the opponent.
    std::vector<qint64> SentAt;
    // Set by the first GameEnded of the pair's two clients, so that the game counts once and
    // timers still pending do nothing.
    bool Over = false;
    int Started = 0;
};

// Start opens the connections and from then on client signals and timers drive everything inside
// the Qt event loop. The counters and the one board are shared by all games without locks, which
// holds as long as all of it runs on one thread.
class TLoad : public QObject {
public:
    explicit TLoad(const TSettings& settings)
        : settings_(settings), random_(settings.Seed), board_(std::make_unique<TCBoard>()) {}

    void Start() {
        // The last eight digits of the millisecond clock, padded with zeros, keep the names of
        // successive runs apart: 1700000012345 gives "00012345". The value comes round again after
        // 100,000 seconds.
        run_ = QStringLiteral("%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
        // The vector gets its full size before any address is taken. Growing it later would leave
        // the Pair pointers and the references held by the lambdas dangling.
        pairs_.resize(static_cast<std::size_t>(settings_.Games));
        for (int g = 0; g < settings_.Games; ++g) {
            TPair& pair = pairs_[static_cast<std::size_t>(g)];
            for (int i = 0; i < 2; ++i) {
                TPlayer& p = pair.Player[i];
                p.Pair = &pair;
                // The challenger takes White.
                p.Side = i == 0 ? WhiteSide : BlackSide;
                p.Name = QStringLiteral("l%1-%2%3").arg(run_).arg(g).arg(i == 0 ? 'a' : 'b');
                p.Client = std::make_unique<TOnlineClient>();
                // Each time a client reaches Connected it registers its name, so a reconnect would
                // try to sign up the same name a second time.
                p.Client->SetAutoReconnect(false);
                p.Client->SetServers({settings_.Server});
                Wire(p, i);
                p.Client->Open();
            }
        }
    }

private:
    // The lambdas keep p by reference, which is valid because the player lives in pairs_. Start
    // calls this before Open, so that the handlers are in place when the first state change comes.
    void Wire(TPlayer& p, int index) {
        TOnlineClient* client = p.Client.get();
        connect(client, &TOnlineClient::StateChanged, this, [this, &p](TOnlineClient::TState state) {
            if (state == TOnlineClient::TState::Connected)
                p.Client->Register(p.Name, QStringLiteral("load test password"), [this, &p](const QJsonObject& r) {
                    if (r.value(QStringLiteral("type")).toString() != QStringLiteral("session")) Fail(p, r);
                });
        });
        connect(client, &TOnlineClient::SignedIn, this, [this, &p, index](const TOnlinePlayer&) {
            // The two sign-ins may come in either order. The first only raises the count to 1, and
            // the second finds 2 and sends the challenge, when both names exist on the server.
            if (++p.Pair->Started < 2) return;
            // Both are in: the first challenges the second.
            TPlayer& first = p.Pair->Player[0];
            // The colour asked for must agree with the Side that Start gave Player[0], because
            // moves are scheduled by Side and not by anything the server reports.
            first.Client->Challenge(p.Pair->Player[1].Name, 600, 0, false, QStringLiteral("white"));
            Q_UNUSED(index);
        });
        connect(client, &TOnlineClient::ChallengeReceived, this,
                [&p](const TChallengeInfo& challenge) { p.Client->AnswerChallenge(challenge.Id, true); });
        connect(client, &TOnlineClient::GameUpdated, this, [this, &p](const TOnlineGame& game) {
            p.Pair->Game = game.Id;
            // Every game begins once all have started, so that the figures
            // are of the relay alone, not of signing up.
            if (p.Side != WhiteSide || !game.Moves.isEmpty() || ++gamesStarted_ < settings_.Games) return;
            // With 100 games the first 99 counted updates stop at the test above, and the 100th
            // schedules White's first move in every pair.
            for (TPair& pair : pairs_)
                for (TPlayer& player : pair.Player)
                    if (player.Side == WhiteSide) ScheduleMove(player);
        });
        connect(client, &TOnlineClient::Moved, this, [this, &p](const TOnlineMove& move) {
            TPair& pair = *p.Pair;
            // Plies count from 0, so the even ones are White's. A report of the player's own move
            // is dropped, and only the opponent's receipt is timed and answered.
            const int mover = move.Ply % 2 == 0 ? WhiteSide : BlackSide;
            if (mover == p.Side) return;
            // The opponent's receipt of this ply.
            if (move.Ply < static_cast<int>(pair.SentAt.size())) {
                // Both ends of the way are read from the same Tick in this process, so there are
                // no two clocks to reconcile.
                latencies_.push_back(TOnlineClient::Tick() - pair.SentAt[static_cast<std::size_t>(move.Ply)]);
                ++received_;
            }
            // The sender has normally listed the move already: for ply 0 the list then has length
            // 1, the test fails and the move is not added twice.
            if (move.Ply == pair.Moves.size()) pair.Moves << move.Move;
            ScheduleMove(p);
        });
        connect(client, &TOnlineClient::GameEnded, this, [this, &p](const TOnlineEnd&) {
            if (p.Pair->Over) return;
            p.Pair->Over = true;
            if (++gamesEnded_ == settings_.Games) Finish();
        });
    }

    void Fail(TPlayer& p, const QJsonObject& reply) {
        std::fprintf(stderr, "tarnvik-loadtest: %s: %s\n", qPrintable(p.Name),
                     qPrintable(reply.value(QStringLiteral("reason")).toString()));
        QCoreApplication::exit(1);
    }

    // The player's next move after the pause, or a resignation at the end.
    void ScheduleMove(TPlayer& p) {
        QTimer::singleShot(settings_.IntervalMs, this, [this, &p] {
            TPair& pair = *p.Pair;
            if (pair.Over) return;
            // Read when the pause is over, not when the timer was set, so the ply and the turn are
            // judged by the list as it stands now.
            const int ply = static_cast<int>(pair.Moves.size());
            if ((ply % 2 == 0 ? WhiteSide : BlackSide) != p.Side) return;
            // With 60 plies the moves 0 to 59 are played and White resigns at ply 60; an odd
            // number leaves the resignation to Black.
            if (ply >= settings_.Plies) {
                p.Client->Resign(pair.Game);
                return;
            }
            std::string position = "startpos";
            if (!pair.Moves.isEmpty()) position += " moves " + pair.Moves.join(QLatin1Char(' ')).toStdString();
            // One board serves all games, so the position is replayed from the start for every
            // move.
            if (!SetUciPosition(*board_, position)) return;
            const std::vector<TMove> legal = LegalMoves(*board_);
            if (legal.empty()) return;
            const QString move = QString::fromStdString(MoveToString(legal[random_() % legal.size()]));
            // The move and its time are stored before Move is called, since the opponent's Moved
            // handler looks both up by ply.
            pair.Moves << move;
            pair.SentAt.resize(static_cast<std::size_t>(ply) + 1);
            pair.SentAt[static_cast<std::size_t>(ply)] = TOnlineClient::Tick();
            if (sent_++ == 0) firstMoveAt_ = TOnlineClient::Tick();
            p.Client->Move(pair.Game, ply, move);
        });
    }

    void Finish() {
        // From the first move sent: signing up is not relaying.
        const double seconds = (TOnlineClient::Tick() - firstMoveAt_) / 1000.0;
        std::sort(latencies_.begin(), latencies_.end());
        // Picks from the sorted list by rank: with five latencies 0.5 gives index 2, the middle
        // one, and 0.99 gives 4.95, cut to 4. The bound keeps a q of 1 inside the list.
        const auto at = [&](double q) {
            if (latencies_.empty()) return qint64{0};
            return latencies_[std::min(latencies_.size() - 1, static_cast<std::size_t>(q * latencies_.size()))];
        };
        std::printf("relayed %lld moves in %.1f s: %.1f moves a second\n", static_cast<long long>(received_), seconds,
                    received_ / seconds);
        std::printf("connections %d, games %d, moves %lld, p50 %lld ms, p99 %lld ms, max %lld ms, lost %lld\n",
                    2 * settings_.Games, gamesStarted_, static_cast<long long>(sent_), static_cast<long long>(at(0.5)),
                    static_cast<long long>(at(0.99)),
                    static_cast<long long>(latencies_.empty() ? 0 : latencies_.back()),
                    static_cast<long long>(sent_ - received_));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    TSettings settings_;
    std::mt19937 random_;
    std::unique_ptr<TCBoard> board_;
    QString run_;
    std::vector<TPair> pairs_;
    std::vector<qint64> latencies_;
    qint64 sent_ = 0;
    qint64 received_ = 0;
    int gamesStarted_ = 0;
    int gamesEnded_ = 0;
    qint64 firstMoveAt_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TSettings settings;
    QStringList args = app.arguments();
    args.removeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // The comma drops Usage's 2, so asking for help exits with 0.
        if (a == QStringLiteral("--help")) return Usage(nullptr), 0;
        if (i + 1 >= args.size()) return Usage(qPrintable(a + QStringLiteral(": unknown, or a value is missing")));
        const QString value = args[++i];
        // Stays true for --server; the number conversions clear it when the text is not a number.
        bool ok = true;
        if (a == QStringLiteral("--server"))
            settings.Server = value;
        else if (a == QStringLiteral("--games"))
            settings.Games = value.toInt(&ok);
        else if (a == QStringLiteral("--plies"))
            settings.Plies = value.toInt(&ok);
        else if (a == QStringLiteral("--interval"))
            settings.IntervalMs = value.toInt(&ok);
        else if (a == QStringLiteral("--seed"))
            settings.Seed = value.toUInt(&ok);
        else
            return Usage(qPrintable(a + QStringLiteral(": unknown option")));
        if (!ok) return Usage(qPrintable(a + QStringLiteral(" takes a number")));
    }
    if (settings.Server.isEmpty() || settings.Games < 1 || settings.Plies < 1 || settings.IntervalMs < 0)
        return Usage("--server is needed; games and plies from 1");
    QString why;
    // This client is never opened. It only tests the URL, so that a bad one is reported once
    // before the load starts, as Start does not look at what SetServers returns.
    TOnlineClient check;
    if (!check.SetServers({settings.Server}, &why)) return Usage(qPrintable(why));
    // Declared after app, so its clients are destroyed while the application object still exists.
    TLoad load(settings);
    load.Start();
    return app.exec();
}
