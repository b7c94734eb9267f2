// The search's fingerprint on a table of positions with pieces in hand and
// promoted pieces, and the generated lists, hashes and scores along seeded
// random games. The recorded values come from the engine as it searched
// before the incremental evaluation and the faster move generation; the search
// must find the same moves, scores, node counts and principal variations at
// every depth, and order the root moves and fill the history counters alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Notation.h"
#include "RandomMove.h"
#include "Tchs.h"

using namespace tarnvik;

namespace {

struct TIteration {
    int depth, score, nodes;
    std::string pv;
    bool operator==(const TIteration&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TIteration& it) {
    return out << "{" << it.depth << ", " << it.score << ", " << it.nodes << ", \"" << it.pv << "\"}";
}

struct TCase {
    const char* position;
    const char* moves;  // played first, so that Black searches too
    std::uint32_t seed;
    int depth;
    const char* move;
    std::uint64_t rootList;  // the ply-0 entries after the search, in order
    std::uint64_t history;   // HistoryScore after the search
    std::vector<TIteration> iterations;
};

// Positions: the middle game of tarnvik-bench and a line from it, promoted
// pieces of both sides, pins, checks, many drops, a bare endgame with promoted
// pieces, hands against a king, a pawn capture from the start, a king in check
// with pieces in hand, and Black to move with a bishop in hand.
// clang-format off
const TCase Cases[] = {
    {"n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", "", 7, 4, "g2h2", 0x5f4ec1fa90c01808ull, 0xf77f9c19e493c03full,
     {{1, 30, 324, "P@c2"},
      {2, -27, 6795, "P@c6 P@h4"},
      {3, 43, 24574, "g2h2 P@h7 P@c2"},
      {4, 37, 238444, "g2h2 P@h3 h2h3 h6g7"}}},
    {"n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", "g2h2 P@h3 h2h3", 20240, 4, "g8h7", 0xbcac504462ce2c9eull, 0x7fd70807d5426d91ull,
     {{1, -37, 261, "h6g7"},
      {2, -135, 2806, "g8g7 P@c2"},
      {3, -150, 23959, "g8h7 P@c2 b4a4 d3e5"},
      {4, -150, 91363, "g8h7 P@c2 b4a4 d3e5"}}},
    {"n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq", "", 3, 3, "a1b1", 0xfabd7b2c982db155ull, 0xede6950b5c4e0becull,
     {{1, 2223, 240, "e4b1 g5g4"},
      {2, 2245, 13779, "Q@c8 c7d6 e4b1 g5g4"},
      {3, 2314, 95589, "a1b1 d4e4 R@e7"}}},
    {"3r3k/c7/3N4/2R5/3K1B1s/4Q3/8/6b1 w Pn", "", 11, 4, "d4d5", 0x639a2d3aa5b83c15ull, 0x2a109abe7ebba594ull,
     {{1, -909, 351, "P@h7 h4h7"},
      {2, -1271, 1453, "P@g4 a7c5 d4c5 h4g4"},
      {3, -1946, 22565, "d4d5 a7c5 d5c5 h4f4"},
      {4, -1896, 97246, "d4d5 a7c5 d5c5 h4f4 B@d4"}}},
    {"p2rN2n/P2kqpG1/bq2p1pp/bpP3PP/3nPB2/1s1Q4/5Q2/4K1N1 w PPPPB", "", 5, 2, "d3d2", 0xa61a81816794f52dull, 0x4b2521ffbb03353aull,
     {{1, -1062, 167773, "d3d2 d8e8 g7h8 g6g5 a7a8+ e8a8 h5h6+ a8h8"},
      {2, -1062, 445632, "d3d2 d8e8 g7h8 g6g5 a7a8+ e8a8 h5h6+ a8h8"}}},
    {"1nr2kqn/1CP4p/2b1pp2/p7/2pP4/P3Pg2/1K3P2/8 w PPPNrpp", "", 9, 3, "c7c8+", 0xd78c84c61862f8bbull, 0x034780370dc6e9bdull,
     {{1, -982, 179, "c7c8+ c6b7 c8b8"},
      {2, -982, 943, "c7c8+ c6b7 c8b8"},
      {3, -990, 8808, "c7c8+ R@b5 R@b3 b5b3+ b2b3 c6b7 c8b8"}}},
    {"4k3/1S3g2/8/3c4/2M5/8/8/3K4 w -", "", 2, 5, "c4d5", 0x7381dadae579c882ull, 0xb30c405c47fbd70dull,
     {{1, 1060, 30, "c4d5"},
      {2, 1060, 250, "c4d5 f7e7"},
      {3, 1153, 1282, "c4d5 f7e7 B@e5"},
      {4, 1244, 8009, "c4d5 e8f8 B@d6 f8e8 d6c7+"},
      {5, 1259, 64296, "c4d5 f7f6 B@c6 e8f8 c6d7+ f8g8"}}},
    {"1k6/pp6/2p5/8/8/7P/5PP1/6K1 w RNq", "", 4, 4, "R@e8", 0xe385b8a6b8d03a4dull, 0xda067351b77aff05ull,
     {{1, 588, 122, "R@d7"},
      {2, 623, 1320, "R@d8 Q@c8 d8e8+"},
      {3, 658, 18363, "R@f8 b8c7 N@b5 c7b6 f8f5+"},
      {4, 648, 154350, "R@e8 b8c7 e8e7+ Q@d7 N@d5 c7c8 e7e5"}}},
    {"1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -", "e3e4 e6e5 e4e5", 13, 4, "b7e7", 0x77f0b7dec4b44d5cull, 0x857622ca477ba28dull,
     {{1, -66, 31, "c8f5"},
      {2, -81, 324, "b7e7 g2e2"},
      {3, -53, 2293, "f6f5 g2e2 g8f6"},
      {4, -73, 17087, "b7e7 g2e2 f6f5 c3c4"}}},
    {"4k3/8/8/8/8/8/3r4/3K4 w BPq", "", 6, 4, "d1d2", 0x166d9e326c1e3f03ull, 0xc4a1a685eaf01759ull,
     {{1, 655, 73, "d1d2 Q@a8"},
      {2, 770, 8016, "d1d2 Q@b8 P@g7"},
      {3, 835, 39009, "d1d2 Q@e7 R@a8 e8d7 P@g7"},
      {4, 900, 306953, "d1d2 Q@e7 P@h5 e8d7 h5h6+"}}},
    {"1n1krqnb/1q6/p1pp1ppp/1pq5/1P2p3/P1NP1NP1/1BQ5/3KR3 b Bppppb", "b8a8 e1e2", 8, 3, "B@h5", 0xe4d6514e64111751ull, 0xb19b541c976dc7eeull,
     {{1, 1086, 108, "b5b4"},
      {2, 1076, 1569, "B@h5 B@g2 b5b4"},
      {3, 1084, 14132, "B@h5 B@g4 h5g4 g3g4 b5b4"}}},
};
// clang-format on

// FNV-1a over 64-bit words, byte by byte.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (word >> (8 * i)) & 0xff;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
constexpr std::uint64_t MixStart = 0xcbf29ce484222325ull;

std::uint64_t EntryWord(const TMoveEntry& e) {
    return e.Move.From | e.Move.To << 8 | e.Move.Piece << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.Score)) << 32;
}

// Makes the listed ply-0 move written as `text`.
bool Play(TCBoard& board, const std::string& text) {
    for (std::uint32_t i = 0; i < board.FirstMove[1]; ++i) {
        const TMove m = board.MoveList[i].Move;
        if (MoveToString(m) == text) return board.PlayUserMove(m.From, m.To, m.From == m.To ? m.Piece : AnyPiece);
    }
    return false;
}

void CollectIteration(void* context, const TCBoard& board) {
    std::string pv;
    for (int i = 0; i < board.PvLength[0]; ++i) {
        if (i > 0) pv += ' ';
        pv += MoveToString(board.PrincipalVariation[0][i]);
    }
    static_cast<std::vector<TIteration>*>(context)->push_back({board.LastDepth, board.LastScore, board.NodeCount, pv});
}

}  // namespace

TEST(SearchFingerprint, EveryIterationOnPositionsWithHandsAndPromotedPieces) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(std::string(c.position) + " after \"" + c.moves + "\"");
        auto board = std::make_unique<TCBoard>();
        ASSERT_TRUE(SetPosition(*board, c.position));
        std::istringstream moves(c.moves);
        for (std::string move; moves >> move;) ASSERT_TRUE(Play(*board, move)) << move;
        board->SeedRandom(c.seed);
        board->TimeBudgetMs = 100000000;
        board->MaxDepth = c.depth;
        std::vector<TIteration> iterations;
        board->IterationHook = CollectIteration;
        board->IterationContext = &iterations;
        board->FindBestMove();

        EXPECT_EQ(iterations, c.iterations);
        EXPECT_EQ(MoveToString(board->PrincipalVariation[0][0]), c.move);
        std::uint64_t root = MixStart, history = MixStart;
        for (std::uint32_t i = 0; i < board->FirstMove[1]; ++i) root = Mix(root, EntryWord(board->MoveList[i]));
        for (const auto& row : board->HistoryScore)
            for (const std::int32_t counter : row) history = Mix(history, static_cast<std::uint32_t>(counter));
        EXPECT_EQ(root, c.rootList);
        EXPECT_EQ(history, c.history);
        EXPECT_TRUE(board->BoardIsOk());
    }
}

// Random games from the positions above, history counters set at random: every
// list GenerateMoves makes (captures only, then all moves, with their ordering
// scores), the hash and the evaluation of each position, in one digest.
TEST(SearchFingerprint, GeneratedListsHashesAndEvaluationsOnRandomGames) {
    std::uint64_t digest = MixStart;
    long positions = 0;
    std::mt19937 random(2024);
    auto board = std::make_unique<TCBoard>();
    constexpr int CaseCount = static_cast<int>(sizeof Cases / sizeof Cases[0]);
    for (int game = 0; game < 60; ++game) {
        ASSERT_TRUE(SetPosition(*board, Cases[game % CaseCount].position));
        for (auto& row : board->HistoryScore)
            for (std::int32_t& counter : row) counter = static_cast<std::int32_t>(random() % 100);
        for (int ply = 0; ply < 150; ++ply) {
            ++positions;
            for (const bool capturesOnly : {true, false}) {
                board->GenerateMoves(capturesOnly);
                for (std::uint32_t i = 0; i < board->FirstMove[1]; ++i)
                    digest = Mix(digest, EntryWord(board->MoveList[i]));
            }
            digest = Mix(digest, board->Hash);
            digest = Mix(digest, static_cast<std::uint32_t>(board->Evaluate()));
            if (!PlayRandomMove(*board, random)) break;
        }
    }
    EXPECT_EQ(positions, 5664);
    EXPECT_EQ(digest, 0x35e25147182ec796ull);
}
