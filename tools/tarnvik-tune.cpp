// tarnvik-tune: the games and the fit behind the strong player's evaluation
// weights (engine/StrongWeights.cpp).
//
//   tarnvik-tune openings --count N [--plies P] [--seed S] --out FILE
//       N start positions for matches that feed the fit: P random moves from
//       the start position, kept when the strong player scores the position
//       within a pawn and a half for either side, one a line as tarnvik-match
//       reads them ("startpos moves ...").
//   tarnvik-tune selfplay [--player strong|classic] --games N --nodes K [--seed S]
//                         [--random-plies R] [--openings FILE] --out FILE
//       games of a player against itself, K nodes a move, after R random
//       moves (6) from each opening; appended to FILE as tarnvik-match writes
//       its results (one game a line), so that both kinds of games feed the
//       fit. The classic player's games depend on nothing but the seed.
//   tarnvik-tune fit [--start FILE] [--epochs N] [--rate R] [--write FILE] GAMES...
//       reads the games, takes their quiet positions (side to move not in
//       check, no capture that wins material) with the game's result, and
//       fits the weights so that a logistic curve of the score predicts the
//       results (least squares, full-batch gradient descent with Adam, each
//       weight pulled back towards where it started by --regularise). It
//       starts from the weights of FILE ("name value" lines), else from those
//       in use. Every tenth game is held out of the fit and its error printed.
//       Prints the error before and after, and writes the weights as C++
//       source when --write names a file.
//
// scripts/strong-weights.sh is the recipe of the weights in the repository
// (docs/strong-player.md).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameEnd.h"
#include "Notation.h"
#include "StrongEval.h"
#include "StrongPlayer.h"
#include "StrongPosition.h"
#include "Tchs.h"
#include "Uci.h"

using namespace tarnvik;
using namespace tarnvik::strong;

namespace {

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "tarnvik-tune: %s\n", message);
    std::fprintf(stderr,
                 "usage: tarnvik-tune openings --count N [--plies P] [--seed S] --out FILE\n"
                 "       tarnvik-tune selfplay [--player strong|classic] --games N --nodes K [--seed S]\n"
                 "                             [--random-plies R] [--openings FILE] --out FILE\n"
                 "       tarnvik-tune fit [--start FILE] [--epochs N] [--rate R] [--regularise L]\n"
                 "                        [--skip-plies P] [--write FILE] GAMES...\n");
    return 2;
}

// --- Self-play ---------------------------------------------------------------

std::vector<std::string> ReadOpenings(const std::string& file) {
    std::vector<std::string> openings;
    if (file.empty()) {
        openings.push_back("startpos");
        return openings;
    }
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto words = SplitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        std::string text(line.substr(static_cast<std::size_t>(words[0].data() - line.data())));
        if (words[0] != "startpos" && words[0] != "fen") text = "fen " + text;
        openings.push_back(text);
    }
    return openings;
}

int SelfPlay(int argc, char** argv) {
    int games = 0, randomPlies = 6;
    std::int64_t nodes = 0;
    std::uint32_t seed = 1;
    std::string openingsFile, out, player = "strong";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--games")
            games = std::atoi(v);
        else if (a == "--nodes")
            nodes = std::atoll(v);
        else if (a == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
        else if (a == "--random-plies")
            randomPlies = std::atoi(v);
        else if (a == "--openings")
            openingsFile = v;
        else if (a == "--out")
            out = v;
        else if (a == "--player")
            player = v;
        else
            return Usage(("unknown argument " + a).c_str());
    }
    if (games <= 0 || nodes <= 0 || out.empty()) return Usage("selfplay needs --games, --nodes and --out");
    if (player != "strong" && player != "classic") return Usage("--player is strong or classic");
    const bool classic = player == "classic";
    if (classic && nodes > INT32_MAX) return Usage("--nodes of the classic player is at most 2147483647");
    const std::vector<std::string> openings = ReadOpenings(openingsFile);
    if (openings.empty()) return Usage("no openings");
    std::ofstream results(out, std::ios::app);
    if (!results) return Usage("cannot write the output file");

    std::mt19937 random(seed);
    auto board = std::make_unique<TCBoard>();
    TStrongPlayer players[2] = {TStrongPlayer(8), TStrongPlayer(8)};
    int points[3] = {0, 0, 0};
    for (int game = 0; game < games; ++game) {
        const std::string& opening = openings[static_cast<std::size_t>(game) % openings.size()];
        if (!SetUciPosition(*board, opening)) return Usage(("bad opening: " + opening).c_str());
        for (TStrongPlayer& p : players) p.NewGame();
        // The classic player's own random choices, drawn anew for each game.
        board->SeedRandom(seed + static_cast<std::uint32_t>(game) + 1);
        std::vector<std::string> moves;
        int whitePoints2 = 1;
        std::string reason = "game length";
        for (int ply = 0;; ++ply) {
            TMove move{NoSquare, NoSquare, 0};
            if (ply < randomPlies) {
                const std::vector<TMove> legal = LegalMoves(*board);
                if (!legal.empty()) move = legal[random() % legal.size()];
            } else if (classic) {
                board->MaxDepth = 32;
                board->TimeBudgetMs = INT32_MAX;
                board->NodeLimit = static_cast<std::int32_t>(nodes);
                if (!PlayableClassicMove(*board, move)) move = TMove{NoSquare, NoSquare, 0};
            } else {
                TStrongLimits limits;
                limits.Nodes = nodes;
                move = players[board->Side].Think(*board, limits, TStrongOptions{}).Move;
            }
            if (move.From == NoSquare) break;
            PlayListedMove(*board, move);
            moves.push_back(MoveToString(move));
            const TGameEnd end = GameEndAfterMove(*board);
            if (end == TGameEnd::None) continue;
            whitePoints2 = WhitePoints2(end, board->Side);
            reason = std::string(EndWords(end));
            break;
        }
        ++points[whitePoints2];
        const char* name = classic ? "Classic" : "Strong";
        results << ResultTextOfPoints(whitePoints2) << " | " << reason << " | " << name << " | " << name << " | "
                << opening;
        if (opening.find(" moves") == std::string::npos) results << " moves";
        for (const std::string& m : moves) results << " " << m;
        results << "\n";
        results.flush();
        std::printf("game %d/%d: %s in %zu plies (white %d, draws %d, black %d)\n", game + 1, games,
                    std::string(ResultTextOfPoints(whitePoints2)).c_str(), moves.size(), points[2], points[1],
                    points[0]);
        std::fflush(stdout);
    }
    return results ? 0 : 1;
}

int Openings(int argc, char** argv) {
    int count = 0, plies = 6;
    std::uint32_t seed = 1;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--count")
            count = std::atoi(v);
        else if (a == "--plies")
            plies = std::atoi(v);
        else if (a == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
        else if (a == "--out")
            out = v;
        else
            return Usage(("unknown argument " + a).c_str());
    }
    if (count <= 0 || plies < 0 || out.empty()) return Usage("openings needs --count and --out");
    std::ofstream file(out);
    if (!file) return Usage("cannot write the output file");
    std::mt19937 random(seed);
    auto board = std::make_unique<TCBoard>();
    TStrongPlayer player(8);
    for (int written = 0; written < count;) {
        board->NewGame();
        std::string line = "startpos moves";
        bool ended = false;
        for (int ply = 0; ply < plies && !ended; ++ply) {
            const std::vector<TMove> legal = LegalMoves(*board);
            const TMove m = legal[random() % legal.size()];
            PlayListedMove(*board, m);
            line += ' ';
            line += MoveToString(m);
            ended = GameEndAfterMove(*board) != TGameEnd::None;
        }
        if (ended) continue;
        TStrongLimits limits;
        limits.Nodes = 20000;
        const TStrongResult r = player.Think(*board, limits, TStrongOptions{});
        if (std::abs(r.Final.Score) > 75) continue;  // a pawn and a half, in units of 50 a pawn
        file << line << "\n";
        ++written;
    }
    return file ? 0 : 1;
}

// --- The fit -----------------------------------------------------------------

struct TSample {
    float Result;  // White's points
    std::uint32_t First;
    std::uint16_t Count;
    bool Held;  // kept out of the fit, to measure the error on positions it did not see
};

struct TData {
    std::vector<TSample> Samples;
    std::vector<std::uint16_t> Features;
    std::vector<std::int16_t> Counts;
};

// The capture or promotion of the side to move that wins most by the
// exchange evaluation, when one wins anything and is legal.
bool BestWinningCapture(TCBoard& board, TMove& best) {
    int bestGain = 0;
    TMoveEntry list[640];
    const int n = board.GenerateMovesInto(list, 640, false);
    for (int i = 0; i < n; ++i) {
        const TMove m = list[i].Move;
        if (!IsCapture(board, m) && !IsPromotion(m)) continue;
        const int gain = StaticExchange(board, m);
        if (gain <= bestGain || !board.DoMove(m)) continue;
        board.UndoMove();
        bestGain = gain;
        best = m;
    }
    return bestGain > 0;
}

// Traces the position worth learning from that the current one leads to: the
// side to move not in check, after the captures that win material by the
// exchange evaluation have been made (the best one each turn, a few at most).
// False when that does not end in such a position. The board is left as it was.
bool TraceQuietPosition(TCBoard& board, TEvalTrace& trace) {
    int made = 0;
    bool quiet = false;
    for (;;) {
        if (board.IsInCheck(board.Side)) break;
        TMove capture;
        if (!BestWinningCapture(board, capture)) {
            quiet = true;
            break;
        }
        if (made == 6 || !board.DoMove(capture)) break;
        ++made;
    }
    if (quiet) TraceEvaluation(board, trace);
    while (made-- > 0) board.UndoMove();
    return quiet;
}

bool ReadGames(const std::string& file, int skipPlies, TData& data, long& games) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "tarnvik-tune: cannot read '%s'\n", file.c_str());
        return false;
    }
    auto board = std::make_unique<TCBoard>();
    std::string line;
    TEvalTrace trace;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // result | how it ended | White | Black | position
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = line.find(" | ", start);
            fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        if (fields.size() != 5) continue;
        const int whitePoints2 = PointsOfResultText(fields[0]);
        if (whitePoints2 < 0) continue;
        const float result = static_cast<float>(whitePoints2) / 2;
        // Games lost by a fault (time, illegal move, crash) say nothing of the position.
        // "draw" and "game length" are the words of files written before the
        // ends had one set of words.
        if (!IsRulesEnd(EndOfWords(fields[1])) && fields[1] != "draw" && fields[1] != "game length") continue;
        const std::string& text = fields[4];
        const std::size_t movesAt = text.find(" moves");
        if (!SetUciPosition(*board, text.substr(0, movesAt))) continue;
        std::vector<std::string_view> moves;
        if (movesAt != std::string::npos) moves = SplitWords(std::string_view(text).substr(movesAt + 6));
        ++games;
        // Every tenth game is held out.
        const bool held = games % 10 == 0;
        for (std::size_t ply = 0;; ++ply) {
            if (static_cast<int>(ply) >= skipPlies && TraceQuietPosition(*board, trace)) {
                TSample sample{result, static_cast<std::uint32_t>(data.Features.size()), 0, held};
                for (int f = 0; f < FeatureCount; ++f) {
                    if (trace.Count[f] == 0) continue;
                    data.Features.push_back(static_cast<std::uint16_t>(f));
                    data.Counts.push_back(trace.Count[f]);
                    ++sample.Count;
                }
                data.Samples.push_back(sample);
            }
            if (ply >= moves.size()) break;
            TMove move;
            if (!MoveFromString(*board, moves[ply], move)) break;
            PlayListedMove(*board, move);
        }
    }
    return true;
}

double WhiteScore(const TData& data, const TSample& s, const std::vector<double>& weights) {
    double score = 0;
    for (std::uint32_t i = s.First; i < s.First + s.Count; ++i) score += weights[data.Features[i]] * data.Counts[i];
    return score;
}

double Sigmoid(double score, double k) { return 1.0 / (1.0 + std::exp(-k * score)); }

// The mean squared error over the positions of the fit, or over those held out.
double MeanError(const TData& data, const std::vector<double>& weights, double k, bool held = false) {
    double sum = 0;
    long n = 0;
    for (const TSample& s : data.Samples) {
        if (s.Held != held) continue;
        const double d = s.Result - Sigmoid(WhiteScore(data, s, weights), k);
        sum += d * d;
        ++n;
    }
    return n == 0 ? 0 : sum / static_cast<double>(n);
}

// The slope of the logistic curve that fits the present weights best.
double FitSlope(const TData& data, const std::vector<double>& weights) {
    double low = 0.0005, high = 0.05;
    for (int i = 0; i < 60; ++i) {
        const double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (MeanError(data, weights, a) < MeanError(data, weights, b))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2;
}

bool WriteWeights(const std::string& file, const std::vector<double>& weights) {
    std::vector<int> w(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
        w[i] = static_cast<int>(std::lround(std::clamp(weights[i], -32000.0, 32000.0)));
    std::ostringstream out;
    out << "// Weights of the strong player's evaluation, in the order of TFeature\n"
           "// (StrongEval.h). Written by tarnvik-tune fit; scripts/strong-weights.sh\n"
           "// makes this file from the repository.\n"
           "#include \"StrongEval.h\"\n\n"
           "namespace tarnvik::strong {\n\n"
           "// clang-format off\n"
           "const std::int16_t TheWeights[FeatureCount] = {\n";
    auto group = [&](const std::string& name, int first, int count) {
        out << "    // " << name << "\n   ";
        for (int i = first; i < first + count; ++i) {
            char cell[16];
            std::snprintf(cell, sizeof cell, " %4d,", w[static_cast<std::size_t>(i)]);
            out << cell;
        }
        out << "\n";
    };
    static const char* kinds[10] = {
        "pawn",          "knight",          "bishop",          "rook",         "queen", "king",
        "promoted pawn", "promoted knight", "promoted bishop", "promoted rook"};
    group("board material: P N B R Q K G M C S", FeatureBoardMaterial, 10);
    group("hand material: P N B R Q", FeatureHandMaterial, 5);
    group("kinds held: P N B R Q", FeatureHandHeld, 5);
    for (int k = 0; k < 10; ++k)
        group(std::string("row, ") + kinds[k] + ": own back rank first", FeatureRow + 8 * k, 8);
    for (int k = 0; k < 10; ++k)
        group(std::string("file pair, ") + kinds[k] + ": A/H B/G C/F D/E", FeatureFile + 4 * k, 4);
    group("mobility: P N B R Q K G M C S", FeatureMobility, 10);
    group("king attack: P N B R Q K G M C S", FeatureKingAttack, 10);
    group("king danger, king danger squared", FeatureKingDanger, 2);
    group("king defender: P N B R Q K G M C S", FeatureKingDefender, 10);
    group("drop check: P N B R Q", FeatureDropCheck, 5);
    group("hanging: P N B R Q K G M C S", FeatureHanging, 10);
    group("threat by lower: P N B R Q K G M C S", FeatureThreatByLower, 10);
    group("weak king square, king flight", FeatureWeakKingSquare, 2);
    group("tempo", FeatureTempo, 1);
    out << "};\n// clang-format on\n\n}  // namespace tarnvik::strong\n";
    std::ofstream f(file);
    f << out.str();
    return static_cast<bool>(f);
}

// Weights by feature name, one "name value" a line ('#' starts a comment),
// every feature once.
bool ReadStartWeights(const std::string& file, std::vector<double>& weights) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "tarnvik-tune: cannot read '%s'\n", file.c_str());
        return false;
    }
    std::vector<bool> seen(FeatureCount, false);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find_last_of(' ');
        int feature = 0;
        while (feature < FeatureCount && (space == std::string::npos || FeatureName(feature) != line.substr(0, space)))
            ++feature;
        char* end = nullptr;
        const long value = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, &end, 10);
        if (feature == FeatureCount || seen[feature] || end == nullptr || *end != '\0' || value < -32000 ||
            value > 32000) {
            std::fprintf(stderr,
                         "tarnvik-tune: %s:%d: expected a feature named once and a weight of -32000 to 32000: %s\n",
                         file.c_str(), number, line.c_str());
            return false;
        }
        seen[feature] = true;
        weights[static_cast<std::size_t>(feature)] = static_cast<double>(value);
    }
    for (int f = 0; f < FeatureCount; ++f) {
        if (!seen[f]) {
            std::fprintf(stderr, "tarnvik-tune: %s: no weight of %s\n", file.c_str(), FeatureName(f).c_str());
            return false;
        }
    }
    return true;
}

int Fit(int argc, char** argv) {
    int epochs = 2000, skipPlies = 8;
    double rate = 2.0, regularise = 1e-7;
    std::string write, startFile;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
            const char* v = argv[++i];
            if (a == "--epochs")
                epochs = std::atoi(v);
            else if (a == "--rate")
                rate = std::atof(v);
            else if (a == "--regularise")
                regularise = std::atof(v);
            else if (a == "--skip-plies")
                skipPlies = std::atoi(v);
            else if (a == "--write")
                write = v;
            else if (a == "--start")
                startFile = v;
            else
                return Usage(("unknown argument " + a).c_str());
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage("fit needs game files");
    TData data;
    long games = 0;
    for (const std::string& f : files)
        if (!ReadGames(f, skipPlies, data, games)) return 1;
    std::printf("%ld games, %zu quiet positions\n", games, data.Samples.size());
    if (data.Samples.empty()) return 1;

    std::vector<double> weights(FeatureCount);
    for (int f = 0; f < FeatureCount; ++f) weights[static_cast<std::size_t>(f)] = TheWeights[f];
    if (!startFile.empty() && !ReadStartWeights(startFile, weights)) return 1;
    // The king on the board is always there: its material says nothing.
    const std::vector<bool> fixed = [] {
        std::vector<bool> v(FeatureCount, false);
        v[FeatureBoardMaterial + King] = true;
        v[FeatureHanging + King] = true;
        v[FeatureThreatByLower + King] = true;
        v[FeatureMobility + King] = true;
        v[FeatureKingDefender + King] = true;
        v[FeatureKingAttack + King] = true;
        return v;
    }();
    const double k = FitSlope(data, weights);
    std::printf("slope %.6f, error %.6f, held out %.6f\n", k, MeanError(data, weights, k),
                MeanError(data, weights, k, true));
    const std::vector<double> start = weights;

    // Adam over the whole data each step.
    std::vector<double> m(FeatureCount, 0), v(FeatureCount, 0), gradient(FeatureCount);
    const double beta1 = 0.9, beta2 = 0.999;
    const double n = static_cast<double>(
        std::count_if(data.Samples.begin(), data.Samples.end(), [](const TSample& s) { return !s.Held; }));
    for (int epoch = 1; epoch <= epochs; ++epoch) {
        std::fill(gradient.begin(), gradient.end(), 0.0);
        for (const TSample& s : data.Samples) {
            if (s.Held) continue;
            const double p = Sigmoid(WhiteScore(data, s, weights), k);
            const double g = -2.0 * (s.Result - p) * p * (1 - p) * k;
            for (std::uint32_t i = s.First; i < s.First + s.Count; ++i)
                gradient[data.Features[i]] += g * data.Counts[i];
        }
        for (int f = 0; f < FeatureCount; ++f) {
            if (fixed[static_cast<std::size_t>(f)]) continue;
            const std::size_t i = static_cast<std::size_t>(f);
            // The error's slope, and a pull back to where the weight started.
            const double g = gradient[i] / n + 2 * regularise * (weights[i] - start[i]);
            m[i] = beta1 * m[i] + (1 - beta1) * g;
            v[i] = beta2 * v[i] + (1 - beta2) * g * g;
            const double mHat = m[i] / (1 - std::pow(beta1, epoch));
            const double vHat = v[i] / (1 - std::pow(beta2, epoch));
            weights[i] -= rate * mHat / (std::sqrt(vHat) + 1e-8);
        }
        if (epoch % 100 == 0 || epoch == epochs) {
            std::printf("epoch %d: error %.6f, held out %.6f\n", epoch, MeanError(data, weights, k),
                        MeanError(data, weights, k, true));
            std::fflush(stdout);
        }
    }
    for (int f = 0; f < FeatureCount; ++f)
        std::printf("%-32s %6ld -> %6ld\n", FeatureName(f).c_str(), std::lround(start[static_cast<std::size_t>(f)]),
                    std::lround(weights[static_cast<std::size_t>(f)]));
    if (!write.empty() && !WriteWeights(write, weights)) {
        std::fprintf(stderr, "tarnvik-tune: cannot write '%s'\n", write.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(nullptr);
    if (std::strcmp(argv[1], "openings") == 0) return Openings(argc, argv);
    if (std::strcmp(argv[1], "selfplay") == 0) return SelfPlay(argc, argv);
    if (std::strcmp(argv[1], "fit") == 0) return Fit(argc, argv);
    return Usage(("unknown command " + std::string(argv[1])).c_str());
}
