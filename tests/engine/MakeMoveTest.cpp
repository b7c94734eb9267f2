// Making, taking back and entering moves; repetitions and the quiet-ply count.
#include <climits>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

bool Play(TCBoard& b, const char* from, const char* to, int piece = AnyPiece) {
    return b.PlayUserMove(Sq(from), Sq(to), piece);
}

// Makes the listed move given as text; fails the test when it is not listed.
bool DoListed(TCBoard& b, const std::string& text) {
    const TMoveEntry* e = FindListed(b, text);
    EXPECT_NE(e, nullptr) << text;
    return e && b.DoMove(e->Move);
}

}  // namespace

TEST(MakeMove, PawnCaptureFillsTheReserveAndBlocksEveryPawnDrop) {
    auto b = MakeBoard();
    ASSERT_TRUE(Play(*b, "e3", "e4"));
    ASSERT_TRUE(Play(*b, "e6", "e5"));
    ASSERT_TRUE(Play(*b, "e4", "e5"));
    EXPECT_EQ(b->Reserve[White][Pawn], 1);
    EXPECT_EQ(b->QuietPlies, 0);
    EXPECT_EQ(b->UndoCount, 3);
    EXPECT_EQ(b->Kind[Sq("e5")], Pawn);
    EXPECT_EQ(b->Colour[Sq("e5")], White);
    // Black to move now; after Black's reply White has no pawn drop anywhere.
    ASSERT_TRUE(Play(*b, "g8", "h8"));
    EXPECT_EQ(b->Reserve[White][Pawn], 1);
    for (const std::string& m : SliceStrings(*b)) EXPECT_EQ(m.rfind("P@", 0), std::string::npos) << m;
    EXPECT_TRUE(b->BoardIsOk());
}

TEST(MakeMove, PromotionAndItsTakeBack) {
    auto b = MakeBoard("4k3/8/8/4P3/8/8/8/4K3 w -");
    const TMoveEntry* e = FindListed(*b, "e5e6+");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Score, 1000040);
    const Snapshot before(*b);
    ASSERT_TRUE(b->DoMove(e->Move));
    EXPECT_EQ(b->Kind[Sq("e6")], PromotedPawn);
    EXPECT_EQ(b->Colour[Sq("e5")], Empty);
    EXPECT_TRUE(b->BoardIsOk());
    b->UndoMove();
    EXPECT_EQ(b->Kind[Sq("e5")], Pawn);
    EXPECT_TRUE(Snapshot(*b) == before);
}

TEST(MakeMove, CapturedPromotedPieceEntersTheReserveUnpromoted) {
    auto b = MakeBoard("4k3/8/8/8/3s4/8/8/3RK3 w -");
    const Snapshot before(*b);
    ASSERT_TRUE(DoListed(*b, "d1d4"));
    EXPECT_EQ(b->Reserve[White][Rook], 1);
    EXPECT_EQ(b->Kind[Sq("d4")], Rook);
    EXPECT_EQ(b->Colour[Sq("d4")], White);
    EXPECT_TRUE(b->BoardIsOk());
    b->UndoMove();
    EXPECT_EQ(b->Reserve[White][Rook], 0);
    EXPECT_EQ(b->Kind[Sq("d4")], PromotedRook);
    EXPECT_EQ(b->Colour[Sq("d4")], Black);
    EXPECT_TRUE(Snapshot(*b) == before);
}

TEST(MakeMove, DropAndItsTakeBack) {
    auto b = MakeBoard("4k3/8/8/8/8/8/8/4K3 w RR");
    const Snapshot before(*b);
    ASSERT_TRUE(DoListed(*b, "R@c5"));
    EXPECT_EQ(b->Reserve[White][Rook], 1);
    EXPECT_EQ(b->Kind[Sq("c5")], Rook);
    EXPECT_EQ(b->Colour[Sq("c5")], White);
    EXPECT_EQ(b->QuietPlies, 1);
    EXPECT_TRUE(b->BoardIsOk());
    b->UndoMove();
    EXPECT_EQ(b->Colour[Sq("c5")], Empty);
    EXPECT_EQ(b->Kind[Sq("c5")], Empty);
    EXPECT_TRUE(Snapshot(*b) == before);
}

TEST(MakeMove, MoveExposingTheOwnKingIsRefusedAndChangesNothing) {
    // The rook on e2 is pinned by the rook on e4; the d-file is covered from d8.
    auto b = MakeBoard("3rk3/8/8/8/4r3/8/4R3/4K3 w N");
    const Snapshot before(*b);
    for (const char* move : {"e2d2", "e2f2", "e1d1", "e1d2"}) {
        EXPECT_FALSE(DoListed(*b, move)) << move;
        EXPECT_TRUE(Snapshot(*b) == before) << move;
    }
    EXPECT_FALSE(Play(*b, "e2", "d2"));
    EXPECT_TRUE(Snapshot(*b) == before);
    EXPECT_TRUE(DoListed(*b, "e2e3"));  // along the pin
}

TEST(MakeMove, PlayUserMoveDrops) {
    auto b = MakeBoard("4k3/8/8/8/8/3P4/8/4K3 w PNR");
    // Any piece: the first drop listed there, the lowest kind that may go there.
    ASSERT_TRUE(Play(*b, "d5", "d5"));  // no pawn on the d-file: the knight
    EXPECT_EQ(b->Kind[Sq("d5")], Knight);
    ASSERT_TRUE(Play(*b, "e8", "f8"));
    ASSERT_TRUE(Play(*b, "a5", "a5"));
    EXPECT_EQ(b->Kind[Sq("a5")], Pawn);
    ASSERT_TRUE(Play(*b, "f8", "e8"));
    const Snapshot before(*b);
    EXPECT_FALSE(Play(*b, "b5", "b5", Bishop));  // not in hand
    EXPECT_FALSE(Play(*b, "b5", "b5", Knight));  // used up
    EXPECT_FALSE(Play(*b, "b5", "b5", Pawn));    // used up
    EXPECT_TRUE(Snapshot(*b) == before);
    EXPECT_TRUE(Play(*b, "b5", "b5", Rook));
    EXPECT_EQ(b->Ply, 0u);
    EXPECT_EQ(b->Side, Black);
}

TEST(MakeMove, PlayUserMoveWithAnyIntegersChangesNothing) {
    auto b = MakeBoard();
    const Snapshot before(*b);
    const unsigned listed = b->FirstMove[1];
    const int values[] = {INT_MIN, -1000, -1, 64, 100, 255, 256, 300, 1000, INT_MAX};
    for (int v : values) {
        EXPECT_FALSE(b->PlayUserMove(v, Sq("a4"), AnyPiece)) << v;
        EXPECT_FALSE(b->PlayUserMove(Sq("a3"), v, AnyPiece)) << v;
        EXPECT_FALSE(b->PlayUserMove(v, v, AnyPiece)) << v;
        EXPECT_FALSE(b->PlayUserMove(v, v, v)) << v;
    }
    for (int piece : {-1, 1, 5, 6, 9, 11, 266, INT_MIN, INT_MAX})
        EXPECT_FALSE(b->PlayUserMove(Sq("a3"), Sq("a4"), piece)) << piece;
    EXPECT_TRUE(Snapshot(*b) == before);
    EXPECT_EQ(b->FirstMove[1], listed);
    EXPECT_TRUE(b->PlayUserMove(Sq("a3"), Sq("a4"), 0));
}

TEST(MakeMove, DoMoveRefusesMovesThatDoNotFitTheBoard) {
    auto b = MakeBoard("4k3/8/8/8/8/8/4P3/Q3K3 w N");
    const Snapshot before(*b);
    const TMove bad[] = {
        {255, 255, 0},    {64, 3, 0},
        {3, 64, 0},  // off the board
        {20, 20, 5},      {20, 20, 9},
        {20, 20, 200},                              // kings and unknown kinds are never dropped
        {20, 20, Pawn},                             // not in hand
        {52, 52, Knight},                           // onto a piece
        {20, 28, 0},      {4, 12, 0},               // from an empty square, from a black piece
        {56, 60, 0},      {56, 48, PromotionStep},  // onto an own piece; a queen cannot promote
    };
    for (const TMove& m : bad) {
        EXPECT_FALSE(b->DoMove(m)) << MoveToString(m);
        EXPECT_TRUE(Snapshot(*b) == before) << MoveToString(m);
    }
    // With nothing to take back, UndoMove does nothing.
    b->UndoMove();
    EXPECT_TRUE(Snapshot(*b) == before);
}

TEST(MakeMove, TakeBackMove) {
    auto b = MakeBoard();
    EXPECT_FALSE(b->TakeBackMove());
    ASSERT_TRUE(Play(*b, "e3", "e4"));
    ASSERT_TRUE(Play(*b, "e6", "e5"));
    ASSERT_TRUE(Play(*b, "e4", "e5"));
    ASSERT_TRUE(b->TakeBackMove());
    EXPECT_EQ(b->Ply, 0u);
    EXPECT_EQ(b->UndoCount, 2);
    EXPECT_EQ(b->Side, White);
    EXPECT_EQ(b->Reserve[White][Pawn], 0);
    EXPECT_NE(FindListed(*b, "e4e5"), nullptr);
    ASSERT_TRUE(b->TakeBackMove());
    ASSERT_TRUE(b->TakeBackMove());
    EXPECT_EQ(PositionString(*b), StartPosition);
    EXPECT_EQ(b->RootMoveCount(), 25);
    EXPECT_FALSE(b->TakeBackMove());
}

TEST(MakeMove, QuietPliesRule) {
    // Only a board move of an unpromoted pawn onto a piece resets the count.
    struct Case {
        const char* move;
        int expected;
    };
    const Case cases[] = {
        {"d4d5", 0},   // pawn takes
        {"d6d7+", 0},  // pawn takes and promotes
        {"e4e5", 6},   // promoted pawn takes
        {"a3a4", 6},   // pawn steps
        {"P@b4", 6},   // drop
        {"e1f1", 6},   // king steps
    };
    for (const Case& c : cases) {
        auto b = MakeBoard("4k3/3n4/3P4/3pn3/3PG3/P7/8/4K3 w P");
        b->QuietPlies = 5;
        ASSERT_TRUE(DoListed(*b, c.move)) << c.move;
        EXPECT_EQ(b->QuietPlies, c.expected) << c.move;
        b->UndoMove();
        EXPECT_EQ(b->QuietPlies, 5) << c.move;
    }
}

TEST(MakeMove, RepetitionCountCountsEarlierOccurrencesWithinTheQuietWindow) {
    auto b = MakeBoard();
    const char* shuffle[][2] = {{"g1", "h1"}, {"g8", "h8"}, {"h1", "g1"}, {"h8", "g8"}};
    EXPECT_EQ(b->RepetitionCount(), 0);
    for (int ply = 1; ply <= 12; ++ply) {
        ASSERT_TRUE(Play(*b, shuffle[(ply - 1) % 4][0], shuffle[(ply - 1) % 4][1]));
        // Every position of the cycle stands again four plies later.
        EXPECT_EQ(b->RepetitionCount(), ply / 4) << ply;
    }
    EXPECT_EQ(b->RepetitionCount(), 3);
    // After a pawn capture the earlier positions are outside the window.
    ASSERT_TRUE(Play(*b, "e3", "e4"));
    ASSERT_TRUE(Play(*b, "e6", "e5"));
    ASSERT_TRUE(Play(*b, "e4", "e5"));
    EXPECT_EQ(b->QuietPlies, 0);
    EXPECT_EQ(b->RepetitionCount(), 0);
}

TEST(MakeMove, FullUndoStackRefusesMovesAndStillTakesBack) {
    auto b = MakeBoard();
    const char* shuffle[][2] = {{"g1", "h1"}, {"g8", "h8"}, {"h1", "g1"}, {"h8", "g8"}};
    for (int ply = 0; ply < MaxUndo; ++ply) ASSERT_TRUE(Play(*b, shuffle[ply % 4][0], shuffle[ply % 4][1])) << ply;
    ASSERT_EQ(b->UndoCount, MaxUndo);
    const Snapshot full(*b);
    EXPECT_FALSE(Play(*b, "g1", "h1"));
    EXPECT_FALSE(b->DoMove(b->MoveList[0].Move));
    EXPECT_TRUE(Snapshot(*b) == full);
    EXPECT_EQ(b->UndoStack[MaxUndo - 1].Move.From, Sq("h8"));
    // The records below are intact: everything can be taken back.
    b->UndoMove();
    EXPECT_EQ(b->UndoCount, MaxUndo - 1);
    EXPECT_EQ(b->Side, Black);
    EXPECT_TRUE(b->BoardIsOk());
    b->Ply = 0;
    while (b->UndoCount > 0) ASSERT_TRUE(b->TakeBackMove());
    EXPECT_EQ(PositionString(*b), StartPosition);
    EXPECT_TRUE(b->BoardIsOk());
}
