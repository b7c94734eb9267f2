// Static evaluation: material, reserves, square tables, pawn structure, rook
// files and the two king terms, on small hand-made positions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "Notation.h"
#include "RandomMove.h"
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
        {"P", 45},  {"N", 225},  {"B", 360},        {"R", 540},           {"Q", 270},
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
        {'Q', 300},               // no square table
        {'G', 300},               // promoted pawn
        {'M', 300},               // promoted knight
        {'C', 500},               // promoted bishop
        {'S', 700},               // promoted rook: no file terms
        {'N', 250 + 10},          // knight table, centre
        {'B', 400 + 10},          // bishop table, centre
        {'R', 600 + 15},          // file without any pawn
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
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/8/8/8/3R4/8/8/3K4 w -", 15},            // no pawn on the file
        {"4k3/8/3p4/8/8/8/8/3K4 w -", "4k3/8/3p4/8/3R4/8/8/3K4 w -", 10},        // only an enemy pawn
        {"4k3/8/8/8/8/8/3P4/3K4 w -", "4k3/8/8/8/3R4/8/3P4/3K4 w -", 0},         // an own pawn
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/R7/8/8/8/8/8/3K4 w -", 15 + 20},        // next to Black's back row
        {"4k3/8/8/8/8/8/8/3K4 w -", "4k3/8/8/8/8/8/r7/3K4 w -", -(15 + 20)},     // Black's mirror image
        {"4k3/p7/8/8/8/8/8/3K4 w -", "4k3/p7/8/8/8/8/1r6/3K4 w -", -(15 + 20)},  // own pawn elsewhere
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
        {"4k3/8/8/8/3P4/8/8/3K4 w -", 35, 8 - 20 + 60},         // lone pawn D4
        {"4k3/8/8/8/3P4/3P4/8/3K4 w -", 35, 8 - 10 - 20 + 60},  // D4 with D3 behind it
        {"4k3/8/8/8/3P4/3P4/8/3K4 w -", 43, -10 - 20 + 40},     // D3, the rearmost: not doubled
        {"4k3/8/8/8/2P1P3/3P4/8/3K4 w -", 43, -10 - 8 + 40},    // D3 behind C4 and E4: backward
        {"4k3/8/8/8/2PP4/8/8/3K4 w -", 35, 8 + 60},             // C4 beside it: neither
        {"4k3/8/8/8/P7/8/8/3K4 w -", 32, 2 - 20 + 60},          // edge file: isolated
        {"4k3/8/8/8/P7/8/1P6/3K4 w -", 32, 2 + 60},             // edge file, B2 behind
        {"4k3/8/8/4p3/3P4/8/8/3K4 w -", 35, 8 - 20},            // E5 ahead: not passed
        {"4k3/8/8/8/3P4/4p3/8/3K4 w -", 35, 8 - 20 + 60},       // E3 behind: still passed
        {"4k3/8/8/4p3/3P4/8/8/3K4 w -", 28, 8 - 20},            // Black E5, D4 ahead of it
        {"4k3/8/3p4/3p4/8/8/8/3K4 w -", 27, 8 - 10 - 20 + 60},  // Black D5 with D6 behind
        {"4k3/8/3p4/3p4/8/8/8/3K4 w -", 19, -10 - 20 + 40},     // Black D6
        {"4k3/8/3p4/2p1p3/8/8/8/3K4 w -", 19, -10 - 8 + 40},    // Black D6 backward
        {"4k3/8/8/8/8/8/7p/3K4 w -", 55, 5 - 20 + 120},         // Black H2: six rows out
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
        {White, 6, 7, 0 - 15},  {White, 5, 3, -10},      {White, 0, 5, -25 - 10},
        {White, 4, 4, -20 - 5}, {White, 3, 2, -20},      {Black, 0, 1, 0 - 15},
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

namespace {

// The evaluation written out square by square, as plainly as possible, to
// check the fast one against. Fills the same scratch fields.
struct PlainEvaluation {
    std::uint8_t pawnRank[2][10];
    int pieceMaterial[2] = {0, 0}, pawnMaterial[2] = {0, 0};
    int score = 0;

    static int Mirror(int sq) { return (7 - sq / 8) * 8 + sq % 8; }

    int Shelter(int slot, int colour) const {
        int own = pawnRank[colour][slot], enemy = pawnRank[colour ^ 1][slot];
        if (colour == Black) own = 7 - own, enemy = 7 - enemy;
        int p = own == 6 ? 0 : own == 5 ? -10 : own == 0 ? -25 : -20;
        p -= enemy == 7 ? 15 : enemy == 5 ? 10 : enemy == 4 ? 5 : 0;
        return p;
    }

    explicit PlainEvaluation(const TCBoard& b) {
        static const int value[10] = {50, 250, 400, 600, 300, 0, 300, 300, 500, 700};
        static const int pawnTable[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},     {5, 10, 15, 20, 20, 15, 10, 5},
                                            {4, 8, 12, 16, 16, 12, 8, 4}, {3, 6, 9, 12, 12, 9, 6, 3},
                                            {2, 4, 6, 8, 8, 6, 4, 2},     {1, 2, 3, -10, -10, 3, 2, 1},
                                            {0, 0, 0, -40, -40, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
        static const int kingEndgame[8][8] = {{0, 10, 20, 30, 30, 20, 10, 0},   {10, 20, 30, 40, 40, 30, 20, 10},
                                              {20, 30, 40, 50, 50, 40, 30, 20}, {30, 40, 50, 60, 60, 50, 40, 30},
                                              {30, 40, 50, 60, 60, 50, 40, 30}, {20, 30, 40, 50, 50, 40, 30, 20},
                                              {10, 20, 30, 40, 40, 30, 20, 10}, {0, 10, 20, 30, 30, 20, 10, 0}};
        auto minorTable = [](int kind, int m) {
            const int row = m / 8, col = m % 8;
            if (row == 0 || col == 0 || col == 7) return -10;
            if (row == 7) {
                if (kind == Knight) return (col == 1 || col == 6) ? -30 : -10;
                return (col == 2 || col == 5) ? -20 : -10;
            }
            if (row == 1 || row == 6 || col == 1 || col == 6) return 0;
            return (row == 3 || row == 4) && (col == 3 || col == 4) ? 10 : 5;
        };
        auto kingTable = [](int m) {
            static const int back[8] = {0, 20, 40, -20, 0, -20, 40, 20};
            return m / 8 == 7 ? back[m % 8] : m / 8 == 6 ? -20 : -40;
        };

        for (int f = 0; f < 10; ++f) pawnRank[White][f] = 0, pawnRank[Black][f] = 7;
        for (int sq = 0; sq < 64; ++sq) {
            const int c = b.Colour[sq], k = b.Kind[sq], r = sq / 8, f = sq % 8 + 1;
            if (c == Empty || k >= 10) continue;
            if (k != Pawn) {
                pieceMaterial[c] += value[k];
                continue;
            }
            pawnMaterial[c] += 50;
            if (c == White && pawnRank[0][f] < r) pawnRank[0][f] = static_cast<std::uint8_t>(r);
            if (c == Black && pawnRank[1][f] > r) pawnRank[1][f] = static_cast<std::uint8_t>(r);
        }
        int total[2] = {pieceMaterial[0] + pawnMaterial[0], pieceMaterial[1] + pawnMaterial[1]};
        for (int sq = 0; sq < 64; ++sq) {
            const int c = b.Colour[sq], k = b.Kind[sq], r = sq / 8, col = sq % 8, f = col + 1;
            if (c == Empty) continue;
            const int m = c == White ? sq : Mirror(sq);
            const std::uint8_t* own = pawnRank[c];
            const std::uint8_t* enemy = pawnRank[c ^ 1];
            if (k == Pawn) {
                int v = pawnTable[m / 8][m % 8];
                if (c == White) {
                    if (own[f] > r) v -= 10;
                    if (own[f - 1] == 0 && own[f + 1] == 0)
                        v -= 20;
                    else if (own[f - 1] < r && own[f + 1] < r)
                        v -= 8;
                    if (enemy[f - 1] >= r && enemy[f] >= r && enemy[f + 1] >= r) v += (7 - r) * 20;
                } else {
                    if (own[f] < r) v -= 10;
                    if (own[f - 1] == 7 && own[f + 1] == 7)
                        v -= 20;
                    else if (own[f - 1] > r && own[f + 1] > r)
                        v -= 8;
                    if (enemy[f - 1] <= r && enemy[f] <= r && enemy[f + 1] <= r) v += r * 20;
                }
                total[c] += v;
            } else if (k == Rook) {
                const bool ownOpen = c == White ? own[f] == 0 : own[f] == 7;
                const bool enemyOpen = c == White ? enemy[f] == 7 : enemy[f] == 0;
                if (ownOpen) total[c] += enemyOpen ? 15 : 10;
                if (r == (c == White ? 1 : 6)) total[c] += 20;
            } else if (k == King) {
                if (pieceMaterial[c ^ 1] <= 1200) {
                    total[c] += kingEndgame[m / 8][m % 8];
                } else {
                    int v = kingTable(m);
                    if (col <= 2)
                        v += Shelter(1, c) + Shelter(2, c) + Shelter(3, c) / 2;
                    else if (col >= 5)
                        v += Shelter(8, c) + Shelter(7, c) + Shelter(6, c) / 2;
                    else
                        for (int slot = col; slot <= col + 2; ++slot)
                            if (pawnRank[0][slot] == 0 && pawnRank[1][slot] == 7) v -= 10;
                    total[c] += v * pieceMaterial[c ^ 1] / 3100;
                }
            } else if (k == Knight || k == Bishop) {
                total[c] += minorTable(k, m);
            }
        }
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k <= 4; ++k) total[c] += b.Reserve[c][k] * value[k] * 9 / 10;
        score = total[b.Side] - total[b.XSide];
    }
};

}  // namespace

// The fast evaluation against the plain one on positions of random games from
// several starting points, with pieces in hand and promoted pieces.
TEST(Evaluate, AgreesWithThePlainAlgorithmOnRandomGames) {
    const char* starts[] = {
        StartBoard,
        "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp",
        "n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq",
        "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r",
    };
    std::mt19937 random(12345);
    int positions = 0;
    for (int game = 0; game < 200; ++game) {
        std::string start = starts[game % 4];
        if (start.find(' ') == std::string::npos) start += " w -";
        auto board = Board(start);
        for (int ply = 0; ply < 120 && board->FirstMove[1] > 0; ++ply) {
            const PlainEvaluation plain(*board);
            const int fast = board->Evaluate();
            ASSERT_EQ(fast, plain.score) << PositionString(*board);
            ASSERT_EQ(std::memcmp(board->PawnRank, plain.pawnRank, sizeof plain.pawnRank), 0) << PositionString(*board);
            for (int c = 0; c < 2; ++c) {
                ASSERT_EQ(board->PieceMaterial[c], plain.pieceMaterial[c]) << PositionString(*board);
                ASSERT_EQ(board->PawnMaterial[c], plain.pawnMaterial[c]) << PositionString(*board);
            }
            ++positions;
            // A random legal move; the game ends when none is found.
            if (!PlayRandomMove(*board, random)) break;
        }
    }
    EXPECT_GT(positions, 5000);
}
