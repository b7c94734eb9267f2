// tarnvik-match: games between two UCI engines with colours alternating, the
// engine's own rules as the referee, and the score with its Elo difference.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EngineProcess.h"
#include "GameEnd.h"
#include "MatchStats.h"
#include "Notation.h"
#include "Tchs.h"
#include "Uci.h"

namespace tarnvik {

namespace {

using TClock = std::chrono::steady_clock;

// An upper bound only: StartupWaitMs takes the smaller of this and --timeout.
constexpr std::int64_t StartupTimeoutMs = 10000;

// Returns 2, the exit code for a bad command line; RunMatch returns 1 when a file or an engine
// fails.
int Usage(const char* message) {
    if (message) std::fprintf(stderr, "tarnvik-match: %s\n", message);
    std::fprintf(stderr,
                 "usage: tarnvik-match --engine1 COMMAND --engine2 COMMAND [options]\n"
                 "  --engine1/--engine2 COMMAND   UCI engines, each run with /bin/sh -c\n"
                 "  --name1/--name2 NAME          names in the output (default: the engine's id name)\n"
                 "  --option1/--option2 NAME=VALUE  a setoption for that engine (may be repeated)\n"
                 "  --games N                     games, colours alternating, engine 1 White first (2)\n"
                 "  --movetime MS                 fixed time per move\n"
                 "  --tc SECONDS[+INCREMENT]      clock per game with an increment per move, e.g. 60+0.5\n"
                 "  --depth N                     fixed depth (alone or with a time limit)\n"
                 "  --openings FILE               start positions, one a line: startpos [moves ...],\n"
                 "                                fen FEN [moves ...] or a bare FEN; each played twice\n"
                 "  --results FILE                each game as a line of moves\n"
                 "  --margin MS                   time an answer may come late before it loses (200)\n"
                 "  --timeout SECONDS             wait for a move without a time limit (60)\n");
    return 2;
}

struct TOpening {
    // Kept apart from the moves, so that PositionCommand can write opening and game moves as one
    // list.
    std::string Base;                // "startpos" or "fen ..."
    std::vector<std::string> Moves;  // as MoveToString writes them
};

struct TSettings {
    std::string Command[2];
    std::string Name[2];
    std::vector<std::pair<std::string, std::string>> Options[2];
    int Games = 2;
    // Below zero means the option was not given, for this and ClockMs. RunMatch lets at most one
    // of the two be set, while Depth, where 0 means none, may go with either.
    std::int64_t MoveTimeMs = -1;
    std::int64_t ClockMs = -1;
    std::int64_t IncrementMs = 0;
    int Depth = 0;
    std::string OpeningsFile;
    std::string ResultsFile;
    std::int64_t MarginMs = 200;
    std::int64_t TimeoutMs = 60000;
};

// One engine of the match: its process, its name and whether it is ready.
struct TMatchEngine {
    TEngineProcess Process;
    std::string Name;
    // True only after the whole handshake in StartPlayer. PlayGame clears it on a forfeit, which
    // makes RunMatch start the engine again before the next game.
    bool Started = false;
};

// With base startpos, an opening move A and a game move B this gives "position startpos moves A
// B". PlayGame and the results file cut off the first nine characters, "position ", to get the
// bare position, so that prefix must keep its length.
std::string PositionCommand(const TOpening& opening, const std::vector<std::string>& moves) {
    std::string text = "position " + opening.Base;
    // The word "moves" is written only when at least one move follows it.
    if (!opening.Moves.empty() || !moves.empty()) text += " moves";
    for (const std::string& m : opening.Moves) text += " " + m;
    for (const std::string& m : moves) text += " " + m;
    return text;
}

// Reads lines until one starts with `word` (Line), a timeout or a closed engine.
TEngineProcess::TReadResult WaitFor(TEngineProcess& process, const std::string& word, TClock::time_point deadline) {
    std::string text;
    // The deadline is a fixed point in time, so an engine that keeps printing other lines cannot
    // stretch the wait.
    for (;;) {
        const TEngineProcess::TReadResult read = process.ReadLine(text, deadline);
        if (read != TEngineProcess::TReadResult::Line) return read;
        const std::vector<std::string_view> words = SplitWords(text);
        if (!words.empty() && words[0] == word) return read;
    }
}

// Sends isready and waits for readyok, so that everything the engine printed
// before is read and dropped; the reason when it does not answer.
std::string Synchronise(TEngineProcess& process, TClock::time_point deadline) {
    // When nothing was sent, read is set to Timeout without reading. The tests below therefore
    // look at a send timeout before a read timeout, or the wrong reason would be given.
    const TEngineProcess::TSendResult sent = process.Send("isready", deadline);
    const TEngineProcess::TReadResult read = sent == TEngineProcess::TSendResult::Sent
                                                 ? WaitFor(process, "readyok", deadline)
                                                 : TEngineProcess::TReadResult::Timeout;
    if (sent == TEngineProcess::TSendResult::Closed || read == TEngineProcess::TReadResult::Closed)
        return "ended (crash or exit)";
    if (sent == TEngineProcess::TSendResult::Timeout) return "stopped reading its input";
    if (read == TEngineProcess::TReadResult::Timeout) return "did not answer isready";
    // An empty string means the engine is ready, so callers test the reason with empty().
    return {};
}

// The longest wait for an engine's answers to uci and isready.
std::int64_t StartupWaitMs(const TSettings& settings) { return std::min(StartupTimeoutMs, settings.TimeoutMs); }

// A name as the output and the results file show it: one short line without
// control characters, and no '|', which separates the results file's fields.
std::string CleanName(std::string_view name) {
    std::string clean = Excerpt(name, 60);
    // The replacement is one character for one, so the length that Excerpt allowed does not
    // change.
    for (char& c : clean)
        if (c == '|') c = '/';
    return clean;
}

// Starts an engine and sets it up for the variant; false with the reason.
bool StartPlayer(TMatchEngine& player, const TSettings& settings, int index, std::string& error) {
    const std::string& command = settings.Command[index];
    if (!player.Process.Start(command, &error)) return false;
    // One deadline covers the whole start, from uci through the options to readyok; the steps do
    // not each get a fresh wait.
    const auto deadline = TClock::now() + std::chrono::milliseconds(StartupWaitMs(settings));
    // Fills in error itself, so a caller only has to return false when a line does not go out.
    const auto send = [&](const std::string& line) {
        const TEngineProcess::TSendResult sent = player.Process.Send(line, deadline);
        if (sent == TEngineProcess::TSendResult::Timeout) error = "'" + command + "' does not read its input";
        if (sent == TEngineProcess::TSendResult::Closed) error = "'" + command + "' ended";
        return sent == TEngineProcess::TSendResult::Sent;
    };
    if (!send("uci")) return false;
    std::string line, idName;
    bool variantOption = false, offersTarnvik = false;
    // Name and options are announced before uciok, so all of them are gathered here. Other lines
    // fall through unused.
    for (;;) {
        if (player.Process.ReadLine(line, deadline) != TEngineProcess::TReadResult::Line) {
            error = "no uciok from '" + command + "'";
            return false;
        }
        const std::vector<std::string_view> w = SplitWords(line);
        if (w.empty()) continue;
        if (w[0] == "uciok") break;
        // The words are views into line, so the pointer difference is the offset of the name's
        // first word. For "id name Foo Bar 2" it is 8, and the name keeps its inner spaces.
        if (w.size() > 2 && w[0] == "id" && w[1] == "name")
            idName = line.substr(static_cast<std::size_t>(w[2].data() - line.data()));
        if (w.size() > 2 && w[0] == "option" && w[1] == "name" && w[2] == "UCI_Variant") {
            variantOption = true;
            // Looks for the pair "var tarnvik" after the option's name. The bound i + 1 keeps the
            // second word inside the list.
            for (std::size_t i = 3; i + 1 < w.size(); ++i)
                if (w[i] == "var" && w[i + 1] == "tarnvik") offersTarnvik = true;
        }
    }
    // An engine without a UCI_Variant option passes and is not told of a variant; only one that
    // lists variants without tarnvik is refused.
    if (variantOption && !offersTarnvik) {
        error =
            "'" + command + "' does not offer the variant tarnvik (fairy-stockfish needs the rules: load variants.ini)";
        return false;
    }
    // The variant goes out first, then the user's options in the order of the command line.
    if (variantOption && !send("setoption name UCI_Variant value tarnvik")) return false;
    for (const auto& [name, value] : settings.Options[index])
        if (!send("setoption name " + name + " value " + value)) return false;
    // UCI gives no answer to setoption, so readyok is the sign that the engine has worked through
    // the lines before it.
    if (!send("isready")) return false;
    if (WaitFor(player.Process, "readyok", deadline) != TEngineProcess::TReadResult::Line) {
        error = "no readyok from '" + command + "'";
        return false;
    }
    // The name given on the command line wins, then the engine's own id name, then "engine 1" or
    // "engine 2".
    player.Name =
        CleanName(settings.Name[index].empty() ? (idName.empty() ? "engine " + std::to_string(index + 1) : idName)
                                               : settings.Name[index]);
    player.Started = true;
    return true;
}

// Appends one opening for each usable line and stops at the first bad one, naming file and line. A
// position must be readable, have a legal move and not be over already, because PlayGame starts by
// asking for a move.
bool LoadOpenings(const std::string& file, std::vector<TOpening>& openings, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the openings file '" + file + "'";
        return false;
    }
    auto board = std::make_unique<TCBoard>();
    std::string line;
    // Blank lines and comments are counted too, so the number in a message is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string_view> words = SplitWords(line);
        // The test for no words comes first, since words[0][0] needs a word to look at.
        if (words.empty() || words[0][0] == '#') continue;
        std::string text(line.substr(static_cast<std::size_t>(words[0].data() - line.data())));
        // A bare FEN gets the word in front that SetUciPosition is given for the other form, so
        // one path handles both.
        if (words[0] != "startpos" && words[0] != "fen") text = "fen " + text;
        std::string why;
        // Checks the whole text with its moves. The conversion further down goes over the same
        // text and so does not look at its results again.
        if (!SetUciPosition(*board, text, &why)) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (!HasLegalMove(*board)) {
            error = file + ":" + std::to_string(number) + ": the side to move has no legal move";
            return false;
        }
        // A game that has ended by the rules leaves nothing to play.
        if (const TGameEnd end = GameEndAfterMove(*board); end != TGameEnd::None) {
            error = file + ":" + std::to_string(number) + ": the game has already ended (" +
                    std::string(EndWords(end)) + ")";
            return false;
        }
        TOpening opening;
        // In "startpos moves A B" the match is at 8, so Base is "startpos" and the moves are read
        // from 14, past the six characters of " moves". Without a match, substr takes the whole
        // text.
        const std::size_t movesAt = text.find(" moves");
        opening.Base = text.substr(0, movesAt);
        if (movesAt != std::string::npos) {
            // Written again as the engine writes moves.
            SetUciPosition(*board, opening.Base);
            const std::vector<std::string_view> moves = SplitWords(std::string_view(text).substr(movesAt + 6));
            // Each move is read against the position before it and then played, so the next one
            // meets the right board.
            for (const std::string_view m : moves) {
                TMove move;
                MoveFromString(*board, m, move);
                opening.Moves.push_back(MoveToString(move));
                PlayListedMove(*board, move);
            }
        }
        openings.push_back(opening);
    }
    // A file with only blank lines and comments is an error; RunMatch takes a remainder by the
    // number of openings, which must not be zero.
    if (openings.empty()) {
        error = "no positions in the openings file '" + file + "'";
        return false;
    }
    return true;
}

struct TGameResult {
    // Points are doubled so that a draw is a whole number, and the other side's share is 2 minus
    // this.
    int WhitePoints2 = 1;  // 2 White won, 1 draw, 0 Black won
    std::string Reason;
    std::vector<std::string> Moves;
};

// Plays one game; white and black point at the two players.
TGameResult PlayGame(TMatchEngine* players[2], const TOpening& opening, const TSettings& settings) {
    TGameResult result;
    auto board = std::make_unique<TCBoard>();
    // The referee's board is set from the same text that the engines are sent, without its leading
    // "position ".
    SetUciPosition(*board, PositionCommand(opening, {}).substr(9));
    // Indexed by colour. Both stay unused when the match is not played on a clock.
    std::int64_t clock[2] = {settings.ClockMs, settings.ClockMs};

    // Ends the game against one side and hands back a copy of result, so each failure below is a
    // single return. The moves played so far stay in it. The loser is found by colour, as players
    // is in seat order here.
    auto forfeit = [&](TPieceColour loser, const std::string& why) {
        result.WhitePoints2 = loser == White ? 0 : 2;
        result.Reason = players[loser]->Name + " " + why;
        // An engine that misbehaved starts afresh for the next game.
        players[loser]->Process.Close(200);
        players[loser]->Started = false;
        return result;
    };

    // White is prepared first, so if both engines have died, White is the one that loses. A
    // failure here gives a game of no moves.
    for (TPieceColour side : {White, Black}) {
        TEngineProcess& p = players[side]->Process;
        const auto deadline = TClock::now() + std::chrono::milliseconds(StartupWaitMs(settings));
        const TEngineProcess::TSendResult sent = p.Send("ucinewgame", deadline);
        const std::string why = sent == TEngineProcess::TSendResult::Sent     ? Synchronise(p, deadline)
                                : sent == TEngineProcess::TSendResult::Closed ? "ended (crash or exit)"
                                                                              : "stopped reading its input";
        if (!why.empty()) return forfeit(side, why);
    }

    for (;;) {
        // The loop counts no turns: whose move it is comes from the board after PlayListedMove.
        const TPieceColour side = board->Side;
        TMatchEngine& player = *players[side];
        std::string go = "go";
        // Stays below zero when only a depth is set; the wait is then --timeout, and a late engine
        // "gave no move in time" instead of losing on time.
        std::int64_t limitMs = -1;
        // Written ahead of the time part, so both can stand in one command, as in "go depth 8
        // movetime 100".
        if (settings.Depth > 0) go += " depth " + std::to_string(settings.Depth);
        if (settings.MoveTimeMs >= 0) {
            go += " movetime " + std::to_string(settings.MoveTimeMs);
            limitMs = settings.MoveTimeMs;
        } else if (settings.ClockMs >= 0) {
            // Both clocks are sent at each move, whichever side is to play, and the increment is
            // the same for both.
            go += " wtime " + std::to_string(clock[White]) + " btime " + std::to_string(clock[Black]) + " winc " +
                  std::to_string(settings.IncrementMs) + " binc " + std::to_string(settings.IncrementMs);
            limitMs = clock[side];
        }
        // What the engine printed after its last bestmove (a second one
        // included) comes before its readyok and is never an answer to this go.
        const std::string unready =
            Synchronise(player.Process, TClock::now() + std::chrono::milliseconds(StartupWaitMs(settings)));
        if (!unready.empty()) return forfeit(side, unready);
        // With 100 ms a move and a margin of 200 the answer may take 300 ms. The margin only
        // delays the forfeit; the engine is never told of it.
        const std::int64_t waitMs = limitMs >= 0 ? limitMs + settings.MarginMs : settings.TimeoutMs;
        const auto wait = std::chrono::milliseconds(waitMs);
        const TEngineProcess::TSendResult position =
            player.Process.Send(PositionCommand(opening, result.Moves), TClock::now() + wait);
        // Taken after the position has been sent and before go, so the time to hand over a long
        // move list is not charged to the engine.
        const auto start = TClock::now();
        const auto deadline = start + wait;
        // If the position did not go out, go is not sent and the first failure is carried on, so
        // the two tests below cover both sends.
        const TEngineProcess::TSendResult sent =
            position == TEngineProcess::TSendResult::Sent ? player.Process.Send(go, deadline) : position;
        if (sent == TEngineProcess::TSendResult::Closed) return forfeit(side, "ended (crash or exit)");
        if (sent == TEngineProcess::TSendResult::Timeout) return forfeit(side, "stopped reading its input");
        std::string line, answer;
        // Lines such as info are read and dropped, all under the one deadline set before go.
        for (;;) {
            const TEngineProcess::TReadResult r = player.Process.ReadLine(line, deadline);
            if (r == TEngineProcess::TReadResult::Closed) return forfeit(side, "ended (crash or exit)");
            if (r == TEngineProcess::TReadResult::Timeout)
                return forfeit(side, limitMs >= 0 ? "lost on time" : "gave no move in time");
            const std::vector<std::string_view> words = SplitWords(line);
            if (!words.empty() && words[0] == "bestmove") {
                // A bestmove without a move gives an empty answer, which goes to MoveFromString
                // like any other.
                answer = words.size() > 1 ? std::string(words[1]) : std::string();
                break;
            }
        }
        const std::int64_t elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
        // An answer inside the margin can overrun the clock: 1000 ms left, 1100 used and an
        // increment of 500 gives 0 + 500, not 400. A fixed time per move leaves the clocks alone.
        if (settings.ClockMs >= 0 && settings.MoveTimeMs < 0)
            clock[side] = std::max<std::int64_t>(clock[side] - elapsed, 0) + settings.IncrementMs;

        TMove move;
        std::string why;
        // The move is judged on the match's own board, and nothing is played or recorded unless it
        // can be read there.
        if (!MoveFromString(*board, answer, move, &why)) return forfeit(side, "played an illegal move: " + why);
        PlayListedMove(*board, move);
        // Stored as MoveToString writes it, not as the engine spelled it, so both engines and the
        // results file see one notation.
        result.Moves.push_back(MoveToString(move));
        const TGameEnd end = GameEndAfterMove(*board);
        if (end == TGameEnd::None) continue;
        // The board has already passed the turn, so Side is the player who would move next and not
        // the one who just moved.
        result.WhitePoints2 = WhitePoints2(end, board->Side);
        result.Reason = std::string(EndWords(end));
        return result;
    }
}

// The whole text must be a number within the bounds: "12x" fails because text is left over, an
// empty string because nothing was read, and a NaN because its comparisons are false. value may be
// overwritten even when the result is false.
bool ReadNumberArg(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int RunMatch(int argc, char** argv) {
    TSettings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every argument takes a value, so one standing last ends here, whether its name is known
        // or not.
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        double n = 0;
        if (a == "--engine1" || a == "--engine2") {
            // The option's last character picks the engine: '1' gives index 0 and '2' gives 1. The
            // name and option arguments work the same way.
            s.Command[a.back() - '1'] = v;
        } else if (a == "--name1" || a == "--name2") {
            s.Name[a.back() - '1'] = v;
        } else if (a == "--option1" || a == "--option2") {
            // Splits at the first '=', so the value may contain more of them. An empty name is
            // refused, an empty value is allowed.
            const char* eq = std::strchr(v, '=');
            if (!eq || eq == v) return Usage("an option is written NAME=VALUE");
            s.Options[a.back() - '1'].emplace_back(std::string(v, eq), std::string(eq + 1));
        } else if (a == "--games") {
            // The floor test refuses 2.5 instead of quietly playing 2 games.
            if (!ReadNumberArg(v, 1, 100000, n) || n != std::floor(n)) return Usage("--games takes 1 to 100000");
            s.Games = static_cast<int>(n);
        } else if (a == "--movetime") {
            if (!ReadNumberArg(v, 1, 86400000, n)) return Usage("--movetime takes milliseconds");
            s.MoveTimeMs = static_cast<std::int64_t>(n);
        } else if (a == "--tc") {
            std::string text = v;
            // Without a plus, substr(0, npos) is the whole text and the increment stays 0.
            // "60+0.5" becomes 60000 ms and 500 ms.
            const std::size_t plus = text.find('+');
            double inc = 0;
            if (!ReadNumberArg(text.substr(0, plus).c_str(), 0.001, 86400, n) ||
                (plus != std::string::npos && !ReadNumberArg(text.substr(plus + 1).c_str(), 0, 3600, inc)))
                return Usage("--tc takes SECONDS or SECONDS+INCREMENT, e.g. 60+0.5");
            s.ClockMs = static_cast<std::int64_t>(n * 1000);
            s.IncrementMs = static_cast<std::int64_t>(inc * 1000);
        } else if (a == "--depth") {
            if (!ReadNumberArg(v, 1, MaxPly, n) || n != std::floor(n)) return Usage("--depth takes 1 to 32");
            s.Depth = static_cast<int>(n);
        } else if (a == "--openings") {
            s.OpeningsFile = v;
        } else if (a == "--results") {
            s.ResultsFile = v;
        } else if (a == "--margin") {
            if (!ReadNumberArg(v, 0, 600000, n)) return Usage("--margin takes milliseconds");
            s.MarginMs = static_cast<std::int64_t>(n);
        } else if (a == "--timeout") {
            if (!ReadNumberArg(v, 1, 86400, n)) return Usage("--timeout takes seconds");
            s.TimeoutMs = static_cast<std::int64_t>(n * 1000);
        } else {
            return Usage(("unknown argument " + a).c_str());
        }
    }
    // Checked after all arguments are read, so their order on the command line does not matter.
    if (s.Command[0].empty() || s.Command[1].empty()) return Usage("both engines are needed");
    if (s.MoveTimeMs >= 0 && s.ClockMs >= 0) return Usage("--movetime and --tc exclude each other");
    if (s.MoveTimeMs < 0 && s.ClockMs < 0 && s.Depth == 0) return Usage("give --movetime, --tc or --depth");

    std::vector<TOpening> openings;
    std::string error;
    if (s.OpeningsFile.empty())
        openings.push_back(TOpening{"startpos", {}});
    else if (!LoadOpenings(s.OpeningsFile, openings, error)) {
        std::fprintf(stderr, "tarnvik-match: %s\n", error.c_str());
        return 1;
    }
    std::ofstream results;
    if (!s.ResultsFile.empty()) {
        // Opened before any engine starts, so a path that cannot be written stops the run at once.
        // Opening empties a file that is already there.
        results.open(s.ResultsFile);
        if (!results) {
            std::fprintf(stderr, "tarnvik-match: cannot write '%s'\n", s.ResultsFile.c_str());
            return 1;
        }
    }

    // Indexed by engine, not by colour. The processes live through the whole match and are started
    // again only after a forfeit.
    TMatchEngine players[2];
    TMatchScore score;  // of engine 1
    bool broken = false;
    for (int game = 0; game < s.Games && !broken; ++game) {
        for (int e = 0; e < 2 && !broken; ++e) {
            // Before the first game both engines are started, later only one that lost its process
            // in a forfeit.
            if (players[e].Started) continue;
            if (!StartPlayer(players[e], s, e, error)) {
                std::fprintf(stderr, "tarnvik-match: %s%s\n", error.c_str(), game > 0 ? "; the match ends here" : "");
                broken = true;
            }
        }
        if (broken) break;
        // The heading waits until both engines have started, because their names may come from the
        // handshake. Without --results the stream was never opened: it still tests true here, the
        // first write fails, and later tests then skip it.
        if (game == 0 && results) {
            results << "# tarnvik-match: " << players[0].Name << " (engine 1) against " << players[1].Name << "; ";
            if (s.MoveTimeMs >= 0) results << s.MoveTimeMs << " ms a move";
            if (s.ClockMs >= 0) results << s.ClockMs << " ms a game + " << s.IncrementMs << " ms a move";
            if (s.Depth > 0) results << (s.MoveTimeMs >= 0 || s.ClockMs >= 0 ? ", " : "") << "depth " << s.Depth;
            results << "; " << (s.OpeningsFile.empty() ? "from the start position" : "openings " + s.OpeningsFile);
            results << "\n# result | how it ended | White | Black | position startpos|fen ... moves ...\n";
        }
        const int white = game % 2;  // engine 1 takes White in the even games
        // Seats are in colour order, which relies on White being index 0 and Black index 1. In
        // game 1 white is 1, so engine 2 sits first and engine 1 second.
        TMatchEngine* seats[2] = {&players[white], &players[1 - white]};
        const std::string whiteName = seats[White]->Name, blackName = seats[Black]->Name;
        // Halving the game number gives each opening to two games in a row, once with each colour.
        // With three openings, games 0 and 1 take the first, and games 6 and 7 come back to it.
        const TOpening& opening = openings[static_cast<std::size_t>(game / 2) % openings.size()];
        const TGameResult r = PlayGame(seats, opening, s);

        // Turns White's points into engine 1's: when engine 2 has White and wins, WhitePoints2 is
        // 2 and engine 1 gets 0, a loss.
        const int points2 = white == 0 ? r.WhitePoints2 : 2 - r.WhitePoints2;  // engine 1's
        if (points2 == 2)
            ++score.Wins;
        else if (points2 == 1)
            ++score.Draws;
        else
            ++score.Losses;
        std::printf("Game %d/%d: %s - %s %s (%s, %zu plies); %s: +%d =%d -%d, %.1f/%d\n", game + 1, s.Games,
                    whiteName.c_str(), blackName.c_str(), std::string(ResultTextOfPoints(r.WhitePoints2)).c_str(),
                    r.Reason.c_str(), r.Moves.size(), players[0].Name.c_str(), score.Wins, score.Draws, score.Losses,
                    score.Wins + 0.5 * score.Draws, score.Games());
        std::fflush(stdout);
        if (results) {
            // The position is written with its opening and game moves in one list, so each line
            // can be replayed by itself.
            results << ResultTextOfPoints(r.WhitePoints2) << " | " << r.Reason << " | " << whiteName << " | "
                    << blackName << " | " << PositionCommand(opening, r.Moves).substr(9) << "\n";
            // Written out after each game, so the finished games are in the file even if the match
            // is interrupted.
            results.flush();
        }
    }
    for (TMatchEngine& p : players) p.Process.Close();
    // No game was played because an engine did not start. Its reason is already printed, and there
    // is no score to show.
    if (score.Games() == 0) return 1;

    std::printf("\n%s against %s: %d games, wins %d, draws %d, losses %d\n", players[0].Name.c_str(),
                players[1].Name.c_str(), score.Games(), score.Wins, score.Draws, score.Losses);
    std::printf("Score: %.1f/%d (%.1f %%)\n", score.Wins + 0.5 * score.Draws, score.Games(), 100 * score.Fraction());
    std::printf("Elo difference: %s\n", EloText(score).c_str());
    if (results && !results.flush()) {
        std::fprintf(stderr, "tarnvik-match: writing '%s' failed\n", s.ResultsFile.c_str());
        return 1;
    }
    // A match cut short still prints the score of the games played, but exits with 1 so that a
    // script can tell it from a full one.
    return broken ? 1 : 0;
}

}  // namespace tarnvik

int main(int argc, char** argv) { return tarnvik::RunMatch(argc, argv); }
