// tarnvik-engine over its standard input and output: a scripted conversation
// against FindBestMove (Player classic), the strong player's answers, bad
// input, and the answer to stop.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "EngineSession.h"
#include "GameEnd.h"
#include "Notation.h"
#include "StrongPlayer.h"
#include "Tchs.h"

using namespace tooltest;

namespace {

const std::string Engine = "'" TARNVIK_ENGINE_PATH "'";

// The middle game of the search benchmark, in the FEN form.
constexpr const char* MiddleGame = "n1rqk1qn/+BP6/3p1ppb/1p2p3/P+bpP2P1/3NPPN1/pB1Q2R1/2K1Q3[PPp] w - - 0 1";

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// The move the game window plays after FindBestMove: the search's move, or the
// first legal move of the regenerated list when that move is refused.
std::string WindowMove(TCBoard& board) {
    TMove best;
    return PlayableClassicMove(board, best) ? MoveToString(best) : "(none)";
}

void Handshake(TEngineSession& engine) {
    engine.Send("uci");
    engine.ReadUntil("uciok");
}

}  // namespace

TEST(UciEngine, ConversationChoosesWhatFindBestMoveChooses) {
    TEngineSession engine(Engine);
    engine.Send("uci");
    const std::vector<std::string> hello = engine.ReadUntil("uciok");
    EXPECT_TRUE(Contains(hello, "id name Tarnvik"));
    EXPECT_TRUE(Contains(hello, "id author "));
    EXPECT_TRUE(Contains(hello, "option name UCI_Variant type combo default tarnvik var tarnvik"));
    EXPECT_TRUE(Contains(hello, "option name MaxDepth type spin default 32 min 1 max 32"));
    EXPECT_TRUE(Contains(hello, "option name Seed type spin default 0 min 0 max 2147483647"));
    EXPECT_TRUE(Contains(hello, "option name Player type combo default strong var classic var strong"));

    constexpr std::uint32_t Seed = 12345;
    engine.Send("setoption name UCI_Variant value tarnvik");
    engine.Send("setoption name Player value classic");
    engine.Send("setoption name Seed value " + std::to_string(Seed));
    engine.Send("isready");
    EXPECT_EQ(engine.ReadUntil("readyok"), std::vector<std::string>{"readyok"});

    // One board through the same positions and searches as the engine's, so
    // that the history counters a search leaves for the next agree too.
    auto board = std::make_unique<TCBoard>();
    struct Step {
        std::string position;
        int depth;
    };
    const Step steps[] = {
        {"startpos moves e3e4 e6e5", 3},
        {"startpos moves e3e4", 3},                   // Black's first move: a fixed reply, drawn with the seed
        {"fen 8/8/8/8/8/6k1/1q6/7K[] b - - 0 1", 4},  // Black to move in a set position: searched
        {"startpos moves e3e4 e6e5 d3d4 b7e7 g2e2", 4},
        {std::string("fen ") + MiddleGame + " moves d3c5", 3},
        {"fen 3k4/8/1p2p3/8/2P1N3/6P1/3K4/8[r] w - - 0 1", 3},
        {"fen 4k3/8/8/8/8/8/8/R3K2R[] w - - 0 1 moves a1a7+ e8f8", 2},  // mate in one
    };
    for (const Step& step : steps) {
        engine.Send("position " + step.position);
        engine.Send("go depth " + std::to_string(step.depth));
        const std::vector<std::string> lines = engine.ReadUntil("bestmove");

        std::string error;
        ASSERT_TRUE(SetUciPosition(*board, step.position, &error)) << step.position << ": " << error;
        board->SeedRandom(Seed);
        board->MaxDepth = step.depth;
        board->TimeBudgetMs = INT32_MAX;
        const std::string expected = WindowMove(*board);
        EXPECT_EQ(TEngineSession::BestMove(lines), expected) << step.position;

        // One info line per finished iteration; the last one carries the
        // search's own figures and line.
        std::vector<std::string> infos;
        for (const std::string& l : lines)
            if (StartsWith(l, "info depth ")) infos.push_back(l);
        ASSERT_EQ(static_cast<int>(infos.size()), board->LastDepth) << step.position;
        for (int d = 1; d <= board->LastDepth; ++d) {
            const std::string& info = infos[static_cast<std::size_t>(d - 1)];
            EXPECT_TRUE(StartsWith(info, "info depth " + std::to_string(d) + " score ")) << info;
            for (const char* field : {" nodes ", " nps ", " time ", " pv "})
                EXPECT_NE(info.find(field), std::string::npos) << info;
        }
        if (!infos.empty()) {
            const std::string& last = infos.back();
            EXPECT_NE(last.find(" score " + UciScore(board->LastScore) + " "), std::string::npos) << last;
            EXPECT_NE(last.find(" nodes " + std::to_string(static_cast<std::uint32_t>(board->NodeCount)) + " "),
                      std::string::npos)
                << last;
            EXPECT_NE(last.find(" pv " + expected), std::string::npos) << last;
        }
    }
    engine.Send("quit");
}

// The strong player (the default): a line per iteration with its figures,
// mates in full moves, a clock kept, and the weaker levels by UCI_Elo.
TEST(UciEngine, StrongPlayerReportsItsLinesAndKeepsTheClock) {
    TEngineSession engine(Engine);
    engine.Send("uci");
    const std::vector<std::string> hello = engine.ReadUntil("uciok");
    for (const char* option :
         {"option name Hash type spin default 16 min 1 max 4096",
          "option name UCI_LimitStrength type check default false", "option name UCI_Elo type spin"})
        EXPECT_TRUE(Contains(hello, option)) << option;

    struct Case {
        std::string position, go, score;  // score: the last info line's, when given
    } cases[] = {
        {"fen 7k/8/6K1/8/8/8/8/8[R] w - - 0 1", "go depth 6", "score mate 1 "},
        {"fen 1nq5/4kb2/pppRN3/4p1pp/2PP1p2/PPN3PP/3R4/2K1Q3[PBBBQQppn] w - - 0 1", "go depth 8", "score mate 2 "},
        {"fen 1n1qk1n1/1+P3q2/b1ppp1pp/8/1K+r5/P2bBPPP/8/1R2Q1N1[PPPBQpppn] w - - 0 1", "go depth 8", "score mate -2 "},
        {std::string("fen ") + MiddleGame, "go wtime 600 btime 600 winc 0 binc 0", ""},
        {"startpos moves e3e4", "go movetime 150", ""},
    };
    auto board = std::make_unique<TCBoard>();
    for (const Case& c : cases) {
        engine.Send("position " + c.position);
        const auto sent = std::chrono::steady_clock::now();
        engine.Send(c.go);
        const std::vector<std::string> lines = engine.ReadUntil("bestmove");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        ASSERT_TRUE(SetUciPosition(*board, c.position));
        TMove move;
        std::string error;
        EXPECT_TRUE(MoveFromString(*board, TEngineSession::BestMove(lines), move, &error)) << c.position << error;
        std::vector<std::string> infos;
        for (const std::string& l : lines)
            if (StartsWith(l, "info depth ")) infos.push_back(l);
        ASSERT_FALSE(infos.empty()) << c.position;
        for (const char* field : {" seldepth ", " score ", " nodes ", " nps ", " time ", " pv "})
            EXPECT_NE(infos.back().find(field), std::string::npos) << infos.back();
        EXPECT_NE(infos.back().find(" pv " + TEngineSession::BestMove(lines)), std::string::npos) << infos.back();
        if (!c.score.empty()) {
            EXPECT_NE(infos.back().find(c.score), std::string::npos) << infos.back();
        }
        // Ended by the clock, before the depth limit (the time is printed).
        if (c.go.find("time") != std::string::npos) {
            std::printf("%s: bestmove after %.1f ms\n", c.go.c_str(), ms);
            const std::size_t at = infos.back().find("info depth ");
            EXPECT_LT(std::atoi(infos.back().c_str() + at + 11), StrongMaxDepth) << infos.back();
        }
    }

    // The weakest level still answers a legal move.
    engine.Send("setoption name UCI_LimitStrength value true");
    engine.Send("setoption name UCI_Elo value -100000");
    engine.Send("position startpos moves e3e4 e6e5");
    engine.Send("go movetime 100");
    const std::vector<std::string> weak = engine.ReadUntil("bestmove");
    EXPECT_TRUE(Contains(weak, "info string setoption UCI_Elo"));
    ASSERT_TRUE(SetUciPosition(*board, "startpos moves e3e4 e6e5"));
    TMove move;
    EXPECT_TRUE(MoveFromString(*board, TEngineSession::BestMove(weak), move));
    engine.Send("quit");
}

TEST(UciEngine, BadInputIsAnsweredAndThePositionStays) {
    TEngineSession engine(Engine);
    Handshake(engine);
    const std::string good = "startpos moves e3e4 e6e5 e4e5";
    engine.Send("position " + good);
    engine.Send("d");
    const std::vector<std::string> shown = engine.ReadUntil("Fen:");
    const std::string fen = shown.back();
    EXPECT_EQ(fen, "Fen: 1nbqkqn1/1r4b1/pppp1ppp/4P3/8/PPPP1PPP/1B4R1/1NQKQBN1[P] b - - 0 2");

    struct Case {
        std::string line;
        std::string answer;  // part of the info string line
    };
    const Case cases[] = {
        {"foo", "unknown command 'foo'"},
        {"\x01\x02\xff junk", "unknown command '\?\?\?'"},
        {std::string(100000, 'x'), "unknown command 'xxxx"},
        {"position", "expected startpos or fen"},
        {"position middle", "expected startpos or fen, not 'middle'"},
        {"position fen", "the FEN is missing"},
        {"position fen moves e3e4", "the FEN is missing"},
        {"position fen 4k3/8/8 w", "bad FEN: "},
        {"position fen 4k3/8/8/8/8/8/8/4K3[K] w - - 0 1", "bad FEN: king in hand"},
        {"position fen PPPPPPPk/8/8/8/8/8/8/K6p[] w - - 0 1", "bad FEN: a white pawn on a8"},
        {"position startpos e3e4", "expected moves, not 'e3e4'"},
        {"position startpos moves e3e4 e3e4", "move 2: no move 'e3e4': no piece of Black on e3"},
        {"position startpos moves e3e4 e6e5 e4e5 xyz", "move 4: bad move 'xyz'"},
        {"position startpos moves e3e4 e6e5 e4e5 b7e7 e5e6", "move 5: bad move 'e5e6': it promotes, write e5e6+"},
        {"setoption", "expected setoption name"},
        {"setoption name", "expected setoption name"},
        {"setoption name MaxDepth value 99", "from 1 to 32"},
        {"setoption name MaxDepth value", "from 1 to 32"},
        {"setoption name Seed value -1", "from 0 to 2147483647"},
        {"setoption name Seed value 12x", "from 0 to 2147483647"},
        {"setoption name UCI_Variant value chess", "only tarnvik"},
        {"setoption name Ponder value true", "no option named 'Ponder'"},
        {"setoption name Player value fast", "expected classic or strong, not 'fast'"},
        {"setoption name Hash value 0", "from 1 to 4096"},
        {"setoption name UCI_LimitStrength value yes", "expected true or false"},
        {"setoption name UCI_Elo value 99999", "expected a whole number from"},
        // Huge input is quoted by a short excerpt, and a line past the limit is not read as a command.
        {"position startpos moves " + std::string(1000000, 'e'), "move 1: bad move 'eeeeeeeeee"},
        {"position fen 4k3/8/8/8/8/8/8/4K3[] w - - 0 1 " + std::string(500000, '\x1b'), "extra text"},
        {std::string(3 << 20, 'y'), "a line of 3145728 bytes ignored"},
        // The quiet-ply rule ends a game before the engine's counter could wrap.
        {"position startpos moves " + Joined(QuietGame(101)),
         "move 101: the game has ended after 100 plies without a capture by a pawn"},
    };
    for (const Case& c : cases) {
        engine.Send(c.line);
        engine.Send("isready");
        const std::vector<std::string> lines = engine.ReadUntil("readyok");
        EXPECT_TRUE(Contains(lines, "info string ")) << c.line.substr(0, 80);
        EXPECT_TRUE(Contains(lines, c.answer)) << c.line.substr(0, 80) << " gave: " << (lines.empty() ? "" : lines[0]);
        for (const std::string& l : lines) {
            EXPECT_LT(l.size(), 300u) << c.line.substr(0, 80);
            EXPECT_EQ(l.find('\x1b'), std::string::npos) << c.line.substr(0, 80);
        }
        if (StartsWith(c.line, "position")) {
            EXPECT_TRUE(Contains(lines, "the position stays as it was")) << c.line;
        }
    }
    engine.Send("d");
    EXPECT_EQ(engine.ReadUntil("Fen:").back(), fen);

    // A go with faulty parts searches with the rest and answers a legal move.
    auto board = std::make_unique<TCBoard>();
    ASSERT_TRUE(SetUciPosition(*board, good));
    for (const char* go :
         {"go depth x movetime 50", "go depth 0", "go depth 2 nodes -5", "go wtime 100 btime 100 depth 40",
          "go movetime abc depth 2", "go sideways depth 2", "go searchmoves e3e4 depth 1"}) {
        engine.Send(go);
        const std::vector<std::string> lines = engine.ReadUntil("bestmove");
        EXPECT_TRUE(Contains(lines, "info string ")) << go;
        TMove move;
        std::string error;
        EXPECT_TRUE(MoveFromString(*board, TEngineSession::BestMove(lines), move, &error)) << go << ": " << error;
    }
    // Stray commands the protocol allows are ignored silently.
    for (const char* quiet : {"stop", "ponderhit", "debug on", "", "   "}) {
        engine.Send(quiet);
        engine.Send("isready");
        EXPECT_EQ(engine.ReadUntil("readyok"), std::vector<std::string>{"readyok"}) << quiet;
    }
    engine.Send("d");
    EXPECT_EQ(engine.ReadUntil("Fen:").back(), fen);

    // Increments past any clock are taken as the longest time, and the budget
    // is the clock's share: the search reaches the depth asked for.
    engine.Send("go wtime 1000 btime 1000 winc 9223372036854775807 binc 9223372036854775807 depth 3");
    const std::vector<std::string> huge = engine.ReadUntil("bestmove");
    EXPECT_TRUE(Contains(huge, "go winc 9223372036854775807 taken as 2147483647"));
    EXPECT_TRUE(Contains(huge, "info depth 3 ")) << huge.front();
    engine.Send("quit");
}

TEST(UciEngine, NoLegalMoveIsAnsweredWithoutAMove) {
    TEngineSession engine(Engine);
    Handshake(engine);
    engine.Send("position fen 4k3/8/8/8/8/8/8/R3K2R[] w - - 0 1 moves a1a7+ e8f8 h1h8+");  // Black is mated
    engine.Send("go depth 3");
    const std::vector<std::string> lines = engine.ReadUntil("bestmove");
    EXPECT_TRUE(Contains(lines, "info depth 0 score mate 0"));
    EXPECT_EQ(TEngineSession::BestMove(lines), "(none)");
    engine.Send("quit");
}

// How long the engine takes to answer stop during go infinite. Printed, not
// asserted: the machine running the tests may be loaded.
TEST(UciEngine, StopDuringInfiniteSearchIsAnsweredAtOnce) {
    TEngineSession engine(Engine);
    Handshake(engine);
    engine.Send(std::string("position fen ") + MiddleGame);
    auto board = std::make_unique<TCBoard>();
    ASSERT_TRUE(SetUciPosition(*board, std::string("fen ") + MiddleGame));

    std::vector<double> latencies;
    for (int round = 0; round < 5; ++round) {
        engine.Send("go infinite");
        engine.ReadUntil("info");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The protocol keeps reading while the search runs; an option set now
        // counts from the next search.
        engine.Send("setoption name Seed value " + std::to_string(round + 1));
        engine.Send("isready");
        const std::vector<std::string> ready = engine.ReadUntil("readyok");
        EXPECT_FALSE(Contains(ready, "bestmove"));

        const auto sent = std::chrono::steady_clock::now();
        engine.Send("stop");
        const std::vector<std::string> lines = engine.ReadUntil("bestmove");
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        TMove move;
        std::string error;
        EXPECT_TRUE(MoveFromString(*board, TEngineSession::BestMove(lines), move, &error)) << error;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("stop during go infinite answered in %.2f ms (fastest), %.2f ms (median), %.2f ms (slowest) of %zu\n",
                latencies.front(), latencies[latencies.size() / 2], latencies.back(), latencies.size());
    RecordProperty("stop_latency_median_ms", std::to_string(latencies[latencies.size() / 2]));
    engine.Send("quit");
}
