// Move lists: order, scores, promotions, drops; attack and check tests.
#include <algorithm>
#include <climits>

#include "EngineTestSupport.h"
#include "ReferenceRules.h"

using namespace enginetest;

namespace {

// Builds small positions from text and checks the move lists, attacks and checks the board derives
// from them. MakeBoard returns a board whose list for ply 0 is ready, and FindListed and
// SliceStrings read it as text, with @ for a drop and a final + for a promotion. FirstMove[0] and
// FirstMove[1] bound that list, so tests that call GenerateMoves or AddMove themselves watch
// FirstMove[1]. A listed move may still expose the own king; DoMove refuses it later.
bool Listed(const TCBoard& b, const std::string& move) { return FindListed(b, move) != nullptr; }

// Keeps the list's order, which the knight test compares exactly. A move's text begins with its
// origin, so a4b6+ is found under a4, while a drop such as N@a4 has no origin and is left out.
std::vector<std::string> MovesFrom(const TCBoard& b, const char* square) {
    std::vector<std::string> out;
    for (const std::string& m : SliceStrings(b))
        if (m.compare(0, 2, square) == 0 && m.find('@') == std::string::npos) out.push_back(m);
    return out;
}

}  // namespace

TEST(MoveGen, PawnDropsNeverOnTheLastRank) {
    // In the count that closes this test, the 5 are the king's steps from e1 to d1, f1, d2, e2 and
    // f2.
    auto white = MakeBoard("4k3/8/8/8/8/8/8/4K3 w P");
    auto black = MakeBoard("4k3/8/8/8/8/8/8/4K3 b p");
    for (char file = 'a'; file <= 'h'; ++file) {
        const std::string f(1, file);
        EXPECT_FALSE(Listed(*white, "P@" + f + "8"));
        EXPECT_FALSE(Listed(*black, "P@" + f + "1"));
        // The kings fill e1 and e8, so drops there are missing whatever the rank rule says.
        if (file != 'e') {
            EXPECT_TRUE(Listed(*white, "P@" + f + "7"));
            EXPECT_TRUE(Listed(*white, "P@" + f + "1"));
            EXPECT_TRUE(Listed(*black, "P@" + f + "8"));
            EXPECT_TRUE(Listed(*black, "P@" + f + "2"));
        }
    }
    // 62 empty squares less 7 on the last rank.
    EXPECT_EQ(white->RootMoveCount(), 55 + 5);
}

TEST(MoveGen, PawnDroppedOnRankSevenStaysAPawnAndPromotesOnItsMove) {
    auto b = MakeBoard("4k3/8/8/8/8/8/8/4K3 w P");
    ASSERT_TRUE(b->PlayUserMove(Sq("a7"), Sq("a7"), Pawn));
    EXPECT_EQ(b->Kind[Sq("a7")], Pawn);
    EXPECT_EQ(b->Colour[Sq("a7")], White);
    // Black has to reply before White's pawn move can be listed.
    ASSERT_TRUE(b->PlayUserMove(Sq("e8"), Sq("f8"), AnyPiece));
    const TMoveEntry* push = FindListed(*b, "a7a8+");
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->Move.Piece, PromotionStep);
    EXPECT_EQ(push->Score, 1000040);
    EXPECT_FALSE(Listed(*b, "a7a8"));
}

TEST(MoveGen, NoPawnDropOnAFileWithAnOwnUnpromotedPawn) {
    auto b = MakeBoard("4k3/8/5p2/8/3G4/2P5/8/4K3 w PN");
    // c3 is left out because the pawn stands on it. The knight drop shows that each square is open
    // to drops, so only a pawn rule can keep the pawn off; on c8 the last-rank rule would do so as
    // well.
    for (const char* c : {"c8", "c7", "c6", "c5", "c4", "c2", "c1"}) {
        EXPECT_FALSE(Listed(*b, std::string("P@") + c)) << c;
        EXPECT_TRUE(Listed(*b, std::string("N@") + c)) << c;
    }
    EXPECT_TRUE(Listed(*b, "P@d3"));  // a promoted pawn does not block
    EXPECT_TRUE(Listed(*b, "P@f4"));  // nor does the opponent's pawn
}

TEST(MoveGen, DropsComeBeforeLaterSquaresInKindOrderWithTheirScores) {
    auto b = MakeBoard("1k6/8/8/8/8/8/8/K7 w PNBRQ");
    // With true, each text ends in a colon and the score. Squares run from a8 along each rank down
    // to h1, and the drop scores rise by 10 per kind from the pawn's 100.
    const std::vector<std::string> list = SliceStrings(*b, true);
    // a8: no pawn on the last rank; b8 holds the black king; then c8.
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 5),
              (std::vector<std::string>{"N@a8:110", "B@a8:120", "R@a8:130", "Q@a8:140", "N@c8:110"}));
    const auto a7 = std::find(list.begin(), list.end(), "P@a7:100");
    ASSERT_NE(a7, list.end());
    EXPECT_EQ(std::vector<std::string>(a7, a7 + 5),
              (std::vector<std::string>{"P@a7:100", "N@a7:110", "B@a7:120", "R@a7:130", "Q@a7:140"}));
    // The king's moves from a1 sit between the drops on h2 and those on b1.
    const auto king = std::find(list.begin(), list.end(), "a1a2:0");
    ASSERT_NE(king, list.end());
    EXPECT_EQ(*(king - 1), "Q@h2:140");
    EXPECT_EQ(std::vector<std::string>(king, king + 4),
              (std::vector<std::string>{"a1a2:0", "a1b2:0", "a1b1:0", "P@b1:100"}));
    EXPECT_EQ(list.back(), "Q@h1:140");
}

TEST(MoveGen, KnightsOnTheEdgeAndOnTheFarRanks) {
    struct Case {
        const char* position;
        const char* square;
        std::vector<std::string> moves;
    };
    // A knight jumps two ranks ahead and one file aside, or steps one square sideways. From a4
    // that leaves b6 and b4, since the file left of a is off the board. From c7 a jump would need
    // a ninth rank, so only d7 and b7 remain. An index that wrapped round the edge, such as a4 to
    // h5, would show up as an extra move.
    const Case cases[] = {
        {"4k3/8/8/8/N7/8/8/4K3 w -", "a4", {"a4b6+", "a4b4"}},
        {"4k3/8/8/8/7N/8/8/4K3 w -", "h4", {"h4g6+", "h4g4"}},
        {"4k3/2N5/8/8/8/8/8/4K3 w -", "c7", {"c7d7+", "c7b7+"}},
        {"2N1k3/8/8/8/8/8/8/4K3 w -", "c8", {"c8d8+", "c8b8+"}},
        {"4k3/8/8/n7/8/8/8/4K3 b -", "a5", {"a5b3+", "a5b5"}},
        {"4k3/8/8/8/8/8/2n5/4K3 b -", "c2", {"c2d2+", "c2b2+"}},
    };
    for (const Case& c : cases) {
        auto b = MakeBoard(c.position);
        EXPECT_EQ(MovesFrom(*b, c.square), c.moves) << c.position;
    }
}

TEST(MoveGen, PromotionIsCompulsoryIntoWithinAndOutOfTheZone) {
    auto b = MakeBoard("1Q2k3/8/2GB4/8/R7/8/3B4/7K w -");
    struct Case {
        const char* move;
        bool listedAsPromotion;
    };
    const Case cases[] = {
        {"d2e1", false},                   // neither square in the zone
        {"d6e5", true},                    // out of the zone
        {"d6c7", true},                    // within
        {"a4a6", true},                    // into
        {"a4a5", false}, {"b8a8", false},  // queens never promote
        {"c6c7", false},                   // promoted pieces never promote again
    };
    for (const Case& c : cases) {
        const TMoveEntry* plain = FindListed(*b, c.move);
        const TMoveEntry* promoted = FindListed(*b, std::string(c.move) + "+");
        // Together the two checks demand exactly one form of the move: a promotion must hide the
        // plain move, and a plain move must have no promoting twin.
        EXPECT_EQ(plain == nullptr, c.listedAsPromotion) << c.move;
        EXPECT_EQ(promoted != nullptr, c.listedAsPromotion) << c.move;
        if (promoted) {
            EXPECT_EQ(promoted->Score, 1000040) << c.move;
        }
    }
    // Black's zone is ranks 3 to 1.
    auto black = MakeBoard("4k3/8/8/8/3b4/8/7K/8 b -");
    EXPECT_TRUE(Listed(*black, "d4e3+"));
    EXPECT_TRUE(Listed(*black, "d4c5"));
}

TEST(MoveGen, CaptureScores) {
    // Knight f4 takes the queen g4 sideways; queen d1 takes the promoted rook d2;
    // pawn d7 takes the promoted rook d8, a promotion whose score stays 1000040.
    auto b = MakeBoard("3s1k2/3P4/8/8/5Nq1/8/3s4/3Q3K w -");
    // A capture scores 1000000 plus ten times the kind taken, less the kind that takes. Of two
    // pieces that can take the same victim, the one with the lower kind number therefore scores
    // higher.
    EXPECT_EQ(FindListed(*b, "f4g4")->Score, 1000000 + 10 * Queen - Knight);
    EXPECT_EQ(FindListed(*b, "d1d2")->Score, 1000000 + 10 * PromotedRook - Queen);
    EXPECT_EQ(FindListed(*b, "d7d8+")->Score, 1000040);
    EXPECT_EQ(FindListed(*b, "d7d8+")->Move.Piece, PromotionStep);
}

TEST(MoveGen, CapturesOnlyListsCapturesOfEveryPieceAndNoDrops) {
    auto b = MakeBoard("r3k3/8/8/8/8/8/1p6/R3K2Q w PN");
    // True asks for captures only and rebuilds the slice for ply 0, replacing the full list from
    // MakeBoard. The queen on h1 adds nothing although the diagonal to a8 is clear, because queens
    // here do not slide along it.
    b->GenerateMoves(true);
    EXPECT_EQ(SliceStrings(*b), (std::vector<std::string>{"a1a8+"}));
    auto c = MakeBoard("4k3/8/8/8/8/8/3pp3/R3K2Q w PN");
    c->GenerateMoves(true);
    EXPECT_EQ(SliceStrings(*c), (std::vector<std::string>{"e1d2", "e1e2"}));
}

TEST(MoveGen, AddMoveRejectsSquaresOutsideTheBoardAndOwnPieces) {
    auto b = MakeBoard();
    // AddMove appends at FirstMove[1], so an unchanged value means the move was rejected.
    const unsigned before = b->FirstMove[1];
    const int bad[][2] = {{-1, 20}, {20, -1}, {64, 20}, {20, 64}, {INT_MIN, 0}, {0, INT_MAX}, {255, 255}, {63, 1000}};
    for (const auto& fromTo : bad) b->AddMove(fromTo[0], fromTo[1]);
    b->AddMove(Sq("e3"), Sq("f3"));  // own piece on the target
    EXPECT_EQ(b->FirstMove[1], before);
    // AddMove does not ask whether the piece can reach the target: a pawn steps one square, yet e3
    // to e6 is taken. Reach is up to the caller.
    b->AddMove(Sq("e3"), Sq("e6"));  // accepted, a capture into the zone: promoted
    ASSERT_EQ(b->FirstMove[1], before + 1);
    EXPECT_EQ(MoveToString(b->MoveList[before].Move), "e3e6+");
}

TEST(MoveGen, CapacityLimitLeavesTheRestOut) {
    auto b = MakeBoard();
    // The list starts four entries below the limit, so only the first four of the start position's
    // 25 moves fit. The other 21 are left out without an error.
    b->FirstMove[0] = MoveListFillLimit - 4;
    b->GenerateMoves(false);
    EXPECT_EQ(b->FirstMove[1], static_cast<std::uint32_t>(MoveListFillLimit));
    EXPECT_EQ(SliceStrings(*b), (std::vector<std::string>{"a3a4", "b3b4", "c3c4", "d3d4"}));
    // A direct call meets the same limit as the generator.
    b->AddMove(Sq("e3"), Sq("e4"));
    EXPECT_EQ(b->FirstMove[1], static_cast<std::uint32_t>(MoveListFillLimit));
}

TEST(MoveGen, IsAttackedIgnoresWhatStandsOnTheSquare) {
    // The white rook on a1 reaches a5 whether it is empty, white or black; not a7 behind a5.
    const char* positions[] = {"4k3/8/8/8/8/8/8/R3K3 w -", "4k3/8/8/N7/8/8/8/R3K3 w -", "4k3/8/8/n7/8/8/8/R3K3 w -"};
    for (const char* p : positions) {
        auto b = MakeBoard(p);
        EXPECT_TRUE(b->IsAttacked(Sq("a5"), White)) << p;
        EXPECT_EQ(b->IsAttacked(Sq("a7"), White), b->Colour[Sq("a5")] == Empty) << p;
        // In the third position a black knight stands on a5; it does not count as attacking its
        // own square.
        EXPECT_FALSE(b->IsAttacked(Sq("a5"), Black)) << p;
    }
}

TEST(MoveGen, IsAttackedAgreesWithTheReferenceOnEverySquare) {
    const char* positions[] = {
        StartPosition,
        "n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq",
        "3r3k/c7/3N4/2R5/3K1B1s/4Q3/8/6b1 w Pn",
        "p2rN2n/P2kqpG1/bq2p1pp/bpP3PP/3nPB2/1s1Q4/5Q2/4K1N1 w PPPPB",
        "1kCB1Q1N/n1P3QS/4pn2/2pp1p2/b2N1P2/g3Pg1c/1sQQ4/3K3P b pppppp",
    };
    for (const char* p : positions) {
        auto b = MakeBoard(p);
        const reference::Position r = reference::FromBoard(*b);
        // Both colours are asked about all 64 squares whichever side is to move, which makes 640
        // comparisons over the five positions.
        for (int by = 0; by < 2; ++by)
            for (int sq = 0; sq < 64; ++sq)
                EXPECT_EQ(b->IsAttacked(sq, static_cast<TPieceColour>(by)), reference::Attacked(r, sq, by))
                    << p << " square " << SquareName(sq) << " by " << by;
    }
}

TEST(MoveGen, IsInCheck) {
    auto b = MakeBoard("4k3/8/8/8/8/8/8/R3K3 b -");
    EXPECT_FALSE(b->IsInCheck(White));
    EXPECT_FALSE(b->IsInCheck(Black));
    auto c = MakeBoard("4k3/8/8/8/8/8/8/4R1K1 b -");
    EXPECT_TRUE(c->IsInCheck(Black));
    // A side with no king counts as in check.
    c->Colour[Sq("e8")] = Empty;
    // Colour and Kind describe the square together, so both have to be cleared.
    c->Kind[Sq("e8")] = Empty;
    EXPECT_TRUE(c->IsInCheck(Black));
    EXPECT_FALSE(c->IsInCheck(White));
    // A king moved by hand is still found.
    c->Colour[Sq("a8")] = Black;
    c->Kind[Sq("a8")] = King;
    // False proves that the king was found on a8, out of the rook's reach, since a missing king
    // would give true.
    EXPECT_FALSE(c->IsInCheck(Black));
}

TEST(MoveGen, GenerationStopsAtTheLastPlyOfTheMoveListTable) {
    auto b = MakeBoard();
    std::uint32_t firstMove[MaxPly];
    std::memcpy(firstMove, b->FirstMove, sizeof firstMove);
    // Ply 31 has no FirstMove entry after it; a Ply run below zero by UndoMove wraps around.
    for (std::uint32_t ply :
         {static_cast<std::uint32_t>(MaxPly - 1), static_cast<std::uint32_t>(MaxPly), 0xffffffffu}) {
        // Generating at a ply writes the end of its list to the next FirstMove entry. For ply 31
        // that entry is past the table, and for 0xffffffff the sum wraps to 0, so a write would
        // hit FirstMove[0].
        b->Ply = ply;
        b->GenerateMoves(false);
        b->AddMove(Sq("e3"), Sq("e4"));
        EXPECT_EQ(std::memcmp(firstMove, b->FirstMove, sizeof firstMove), 0) << ply;
    }
    // Ply 30 is the last that generates.
    for (std::uint32_t p = 1; p <= 30; ++p) b->FirstMove[p] = 0;
    b->Ply = MaxPly - 2;
    b->GenerateMoves(false);
    // The list for ply 30 starts at 0, so its end equals its length, the 25 moves of the start
    // position.
    EXPECT_EQ(b->FirstMove[MaxPly - 1], 25u);
}
