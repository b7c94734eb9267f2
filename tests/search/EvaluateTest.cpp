// Static evaluation: material, reserves, square tables, pawn structure, rook
// files and the two king terms, on small hand-made positions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Notation.h"
#include "Tchs.h"

using namespace tarnvik;

namespace {

constexpr const char* StartBoard = "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1";
// Bare kings on D1 and E8: both use the endgame table (30 each), so the score is 0.
constexpr const char* BareKings = "4k3/8/8/8/8/8/8/3K4";

std::unique_ptr<TCBoard> Board(const std::string& position) {
    auto board = std::make_unique<TCBoard>();
    std::string error;
    EXPECT_TRUE(SetPosition(*board, position, &error)) << position << ": " << error;
    return board;
}

int EvaluateAs(TCBoard& board, TPieceColour side) {
    board.Side = side;
    board.XSide = side ^ 1;
    return board.Evaluate();
}

// The board of BareKings with one extra piece letter on the given square.
std::string KingsPlus(char letter, int square) {
    std::string rows[8] = {"4k3", "8", "8", "8", "8", "8", "8", "3K4"};
    const int row = square / 8, column = square % 8;
    // Expand the row, place the letter, pack it again.
    std::string expanded;
    for (char c : rows[row]) {
        if (c >= '1' && c <= '8')
            expanded.append(c - '0', '.');
        else
            expanded += c;
    }
    expanded[column] = letter;
    std::string packed;
    int run = 0;
    for (char c : expanded) {
        if (c == '.') {
            ++run;
            continue;
        }
        if (run) packed += static_cast<char>('0' + run);
        run = 0;
        packed += c;
    }
    if (run) packed += static_cast<char>('0' + run);
    rows[row] = packed;
    std::string board = rows[0];
    for (int r = 1; r < 8; ++r) board += "/" + rows[r];
    return board;
}

constexpr int D4 = 35, D5 = 27;

}  // namespace

TEST(Evaluate, StartPositionIsMinus16AndFlipsWithSide) {
    auto board = Board(std::string(StartBoard) + " w -");
    EXPECT_EQ(board->Evaluate(), -16);
    EXPECT_EQ(board->PieceMaterial[White], 2500);
    EXPECT_EQ(board->PieceMaterial[Black], 2500);
    EXPECT_EQ(board->PawnMaterial[White], 400);
    EXPECT_EQ(board->PawnMaterial[Black], 400);
    EXPECT_EQ(EvaluateAs(*board, Black), 16);
}

TEST(Evaluate, ChangesNothingButItsScratch) {
    auto board = Board("n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp");
    auto before = std::make_unique<TCBoard>(*board);
    board->Evaluate();
    EXPECT_EQ(std::memcmp(board->Colour, before->Colour, sizeof board->Colour), 0);
    EXPECT_EQ(std::memcmp(board->Kind, before->Kind, sizeof board->Kind), 0);
    EXPECT_EQ(std::memcmp(board->Reserve, before->Reserve, sizeof board->Reserve), 0);
    EXPECT_EQ(board->Side, before->Side);
    EXPECT_EQ(board->Hash, before->Hash);
}

TEST(Evaluate, NegatesExactlyWithTheSideToMove) {
    const char* positions[] = {
        "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp",
        "n1r1k1qn/1Pc4p/C2q1ppb/1p2p2N/2p1P1P1/P4P2/pBPQ3R/2K1Q3 w pppn",
        "1k6/pp6/2p5/8/8/7P/5PP1/6K1 w RNq",
        "4k3/1S3g2/8/3c4/2M5/8/8/3K4 w -",
    };
    for (const char* position : positions) {
        auto board = Board(position);
        const int white = EvaluateAs(*board, White);
        EXPECT_EQ(EvaluateAs(*board, Black), -white) << position;
    }
}

// Pieces in hand count nine tenths of their value; nothing else changes.
TEST(Evaluate, ReservesCountNineTenths) {
    const struct {
        const char* hand;
        int change;
    } cases[] = {
        {"P", 45}, {"N", 225}, {"B", 360}, {"R", 540}, {"Q", 270},
        {"p", -45}, {"q", -270}, {"PPr", 90 - 540}, {"NNNbb", 675 - 720},
    };
    for (const auto& c : cases) {
        auto board = Board(std::string(StartBoard) + " w " + c.hand);
        EXPECT_EQ(board->Evaluate(), -16 + c.change) << c.hand;
    }
}

// One piece added to the bare kings at D4 (White) or, mirrored, D5 (Black):
// its value plus its own positional term, and no other term moves.
TEST(Evaluate, PieceOnTheBoard) {
    const struct {
        char letter;
        int value;
    } cases[] = {
        {'Q', 300},             // no square table
        {'G', 300},             // promoted pawn
        {'M', 300},             // promoted knight
        {'C', 500},             // promoted bishop
        {'S', 700},             // promoted rook: no file terms
        {'N', 250 + 10},        // knight table, centre
        {'B', 400 + 10},        // bishop table, centre
        {'R', 600 + 15},        // file without any pawn
        {'P', 50 + 8 - 20 + 60},  // square table, isolated, passed three rows out
    };
    for (const auto& c : cases) {
        auto white = Board(KingsPlus(c.letter, D4) + " w -");
        EXPECT_EQ(white->Evaluate(), c.value) << c.letter;
        auto black = Board(KingsPlus(static_cast<char>(c.letter - 'A' + 'a'), D5) + " w -");
        EXPECT_EQ(black->Evaluate(), -c.value) << c.letter;
    }
}

// The rook's file and seventh-row terms, as the change the rook brings.
TEST(Evaluate, RookTerms) {
    const struct {
        const char* without;
        const char* with;
        int term;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/8/8/8/3R4/8/8/3K4 w -", 15},          // no pawn on the file
        {"4k3/8/3p4/8/8/8/8/3K4 w -", "4k3/8/3p4/8/3R4/8/8/3K4 w -", 10},      // only an enemy pawn
        {"4k3/8/8/8/8/8/3P4/3K4 w -", "4k3/8/8/8/3R4/8/3P4/3K4 w -", 0},       // an own pawn
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/R7/8/8/8/8/8/3K4 w -", 15 + 20},      // next to Black's back row
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/8/8/8/8/8/r7/3K4 w -", -(15 + 20)},   // Black's mirror image
        {"4k3/p7/8/8/8/8/8/3K4 w -", "4k3/p7/8/8/8/8/1r6/3K4 w -", -(15 + 20)}, // own pawn elsewhere
    };
    for (const auto& c : cases) {
        auto without = Board(c.without);
        auto with = Board(c.with);
        const int material = c.term < 0 ? -600 : 600;
        EXPECT_EQ(with->Evaluate() - without->Evaluate(), material + c.term) << c.with;
    }
}

// EvaluatePawn for single pawns of small structures (after Evaluate has built
// PawnRank): square table, doubled -10, isolated -20, backward -8, passed.
TEST(Evaluate, PawnStructure) {
    const struct {
        const char* position;
        int square;
        int value;
    } cases[] = {
        {"4k3/8/8/8/3P4/8/8/3K4 w -", 35, 8 - 20 + 60},             // lone pawn D4
        {"4k3/8/8/8/3P4/3P4/8/3K4 w -", 35, 8 - 10 - 20 + 60},      // D4 with D3 behind it
        {"4k3/8/8/8/3P4/3P4/8/3K4 w -", 43, -10 - 20 + 40},         // D3, the rearmost: not doubled
        {"4k3/8/8/8/2P1P3/3P4/8/3K4 w -", 43, -10 - 8 + 40},        // D3 behind C4 and E4: backward
        {"4k3/8/8/8/2PP4/8/8/3K4 w -", 35, 8 + 60},                 // C4 beside it: neither
        {"4k3/8/8/8/P7/8/8/3K4 w -", 32, 2 - 20 + 60},              // edge file: isolated
        {"4k3/8/8/8/P7/8/1P6/3K4 w -", 32, 2 + 60},                 // edge file, B2 behind
        {"4k3/8/8/4p3/3P4/8/8/3K4 w -", 35, 8 - 20},                // E5 ahead: not passed
        {"4k3/8/8/8/3P4/4p3/8/3K4 w -", 35, 8 - 20 + 60},           // E3 behind: still passed
        {"4k3/8/8/4p3/3P4/8/8/3K4 w -", 28, 8 - 20},                // Black E5, D4 ahead of it
        {"4k3/8/3p4/3p4/8/8/8/3K4 w -", 27, 8 - 10 - 20 + 60},      // Black D5 with D6 behind
        {"4k3/8/3p4/3p4/8/8/8/3K4 w -", 19, -10 - 20 + 40},         // Black D6
        {"4k3/8/3p4/2p1p3/8/8/8/3K4 w -", 19, -10 - 8 + 40},        // Black D6 backward
        {"4k3/8/8/8/8/8/7p/3K4 w -", 55, 5 - 20 + 120},             // Black H2: six rows out
    };
    for (const auto& c : cases) {
        auto board = Board(c.position);
        board->Evaluate();
        EXPECT_EQ(board->EvaluatePawn(c.square), c.value) << c.position << " square " << c.square;
    }
}

// Per file slot: own pawn on the row in front of the king 0, one further -10,
// none -25, else -20; no enemy pawn -15, enemy pawn three rows out -10, four -5.
TEST(Evaluate, ShelterFile) {
    auto board = Board(std::string(BareKings) + " w -");
    const struct {
        TPieceColour colour;
        int white, black;  // PawnRank of the file slot
        int penalty;
    } cases[] = {
        {White, 6, 7, 0 - 15}, {White, 5, 3, -10},     {White, 0, 5, -25 - 10},
        {White, 4, 4, -20 - 5}, {White, 3, 2, -20},    {Black, 0, 1, 0 - 15},
        {Black, 3, 2, -10 - 5}, {Black, 2, 7, -25 - 10}, {Black, 5, 3, -20},
    };
    for (const auto& c : cases) {
        board->PawnRank[White][4] = static_cast<std::uint8_t>(c.white);
        board->PawnRank[Black][4] = static_cast<std::uint8_t>(c.black);
        EXPECT_EQ(board->ShelterFile(4, c.colour), c.penalty)
            << "colour " << int(c.colour) << " ranks " << c.white << "/" << c.black;
    }
}

// The king term scales with the opponent's non-pawn material, truncating
// toward zero: White's king G1 reads 40 - 25 - 15 - 15/2 = -7, Black's king B8
// reads 20 - 15 - 15 - 25/2 = -22.
TEST(Evaluate, KingSafetyScalesWithOpposingMaterial) {
    auto board = Board("1k6/pp6/2p5/8/8/7P/5PP1/6K1 w -");
    board->Evaluate();
    const struct {
        int material;
        int white, black;
    } cases[] = {{3100, -7, -22}, {1550, -3, -11}, {1201, -2, -8}, {6200, -14, -44}, {0, 0, 0}};
    for (const auto& c : cases) {
        board->PieceMaterial[White] = board->PieceMaterial[Black] = c.material;
        EXPECT_EQ(board->EvaluateKing(62), c.white) << c.material;
        EXPECT_EQ(board->EvaluateKing(1), c.black) << c.material;
    }
}

// Up to 1200 of opposing non-pawn material the king reads the endgame table
// (D1: 30); above it, EvaluateKing: D1 reads -20 and loses 10 for each of the
// open files C, D and E, -50 in all, times 1250 / 3100 = -20.
TEST(Evaluate, KingTableSwitchesAbove1200) {
    // Black: promoted bishop and promoted rook, 1200; Black's king E8 reads 30.
    auto at1200 = Board("c3k2s/8/8/8/8/8/8/3K4 w -");
    EXPECT_EQ(at1200->Evaluate(), 30 - (1200 + 30));
    // Black: knight (B8 reads -30), queen and promoted rook, 1250.
    auto at1250 = Board("qn2k2s/8/8/8/8/8/8/3K4 w -");
    EXPECT_EQ(at1250->Evaluate(), -20 - (1250 - 30 + 30));
}
