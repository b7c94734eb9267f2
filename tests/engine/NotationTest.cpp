// Reading and writing positions and moves.
#include "EngineTestSupport.h"

using namespace enginetest;

TEST(Notation, PositionsReadBackAsWritten) {
    const char* positions[] = {
        StartPosition,
        "n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq",
        "3r3k/c7/3N4/2R5/3K1B1s/4Q3/8/6b1 w Pn",
        "4M2q/2pr1pk1/bp2pn2/N3CQpp/1gPp1q2/p7/3mQ1c1/3R1K1b w pppppp",
        "1kCB1Q1N/n1P3QS/4pn2/2pp1p2/b2N1P2/g3Pg1c/1sQQ4/3K3P b pppppp",
    };
    for (const char* p : positions) {
        auto b = MakeBoard(p);
        EXPECT_EQ(PositionString(*b), p);
        EXPECT_TRUE(b->BoardIsOk()) << p;
        EXPECT_EQ(b->Ply, 0u);
        EXPECT_EQ(b->UndoCount, 0);
        EXPECT_EQ(b->QuietPlies, 0);
    }
}

TEST(Notation, LenientSpacingAndOrderOfHands) {
    auto b = MakeBoard("  4k3/8/8/8/8/8/8/4K3   b   pNPn ");
    EXPECT_EQ(PositionString(*b), "4k3/8/8/8/8/8/8/4K3 b PNpn");
    auto c = MakeBoard("4k3/8/8/8/8/8/8/4K3 w");  // hands may be left out
    EXPECT_EQ(PositionString(*c), "4k3/8/8/8/8/8/8/4K3 w -");
    EXPECT_EQ(c->Side, White);
    EXPECT_EQ(c->RootMoveCount(), 5);
}

TEST(Notation, MalformedPositionsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty position"},
        {"   ", "empty position"},
        {"4k3/8/8/8/8/8/8/4K3", "missing side"},
        {"4k3/8/8/8/8/8/8/4X3 w -", "bad character 'X'"},
        {"4k3/8/8/8/8/8/8/4K0 w -", "bad character '0'"},
        {"4k3/8/8/8/8/8/8/4K3\x01 w -", "bad character byte 1"},
        {"4k3/8/8/8/8/8/8/4K4 w -", "rank 1 is too long"},
        {"4k3/8/8/8/8/9/8/4K3 w -", "bad character '9'"},
        {"4k3/8/8/8/8/8/8/4K2 w -", "rank 1 is too short"},
        {"4k3/8/ppppppppp/8/8/8/8/4K3 w -", "rank 6 is too long"},
        {"4k3/7/8/8/8/8/8/4K3 w -", "rank 7 is too short"},
        {"4k3/8/8/8/8/8/4K3 w -", "7 ranks, not 8"},
        {"4k3/8/8/8/8/8/8/8/4K3 w -", "more than 8 ranks"},
        {"4k3//8/8/8/8/8/4K3 w -", "rank 7 is too short"},
        {"4k3/8/8/8/8/8/8/4K3 x -", "bad side to move 'x'"},
        {"4k3/8/8/8/8/8/8/4K3 white -", "bad side to move 'white'"},
        {"4k3/8/8/8/8/8/8/4K3 w PK", "king in hand"},
        {"4k3/8/8/8/8/8/8/4K3 w k", "king in hand"},
        {"4k3/8/8/8/8/8/8/4K3 w G", "bad hand letter 'G'"},
        {"4k3/8/8/8/8/8/8/4K3 w P-", "bad hand letter '-'"},
        {"4k3/8/8/8/8/8/8/4K3 w 2P", "bad hand letter '2'"},
        {"4k3/8/8/8/8/8/8/4K3 w - 0 1", "extra text"},
        {"4k3/8/8/8/8/8/8/8 w -", "White must have exactly one king, not 0"},
        {"4k3/8/8/8/8/8/8/3KK3 w -", "White must have exactly one king, not 2"},
        {"8/8/8/8/8/8/8/4K3 w -", "Black must have exactly one king, not 0"},
        {"kk6/8/8/8/8/8/8/4K3 w -", "Black must have exactly one king, not 2"},
        {"4k3/8/8/8/8/8/8/4R1K1 w -", "Black is in check but it is not to move"},
        {"4k3/8/8/8/8/8/4p3/4K3 b -", "White is in check but it is not to move"},
    };
    auto b = MakeBoard("n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq");
    const Snapshot before(*b);
    const std::string text = PositionString(*b);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SetPosition(*b, c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_FALSE(SetPosition(*b, c.text)) << c.text;  // without an error string
        EXPECT_TRUE(Snapshot(*b) == before) << c.text;
        EXPECT_EQ(PositionString(*b), text);
        EXPECT_TRUE(b->BoardIsOk()) << c.text;
    }
}

TEST(Notation, HandCountIsBoundedSoThatCapturesCannotOverflowIt) {
    const std::string board = "4k3/8/8/8/8/8/8/4K3 w ";
    std::string error;
    auto b = MakeBoard();
    EXPECT_TRUE(SetPosition(*b, board + std::string(64, 'P') + std::string(64, 'q'), &error)) << error;
    EXPECT_EQ(b->Reserve[White][Pawn], 64);
    EXPECT_EQ(b->Reserve[Black][Queen], 64);
    EXPECT_FALSE(SetPosition(*b, board + std::string(65, 'n'), &error));
    EXPECT_NE(error.find("too many pieces in hand"), std::string::npos) << error;
    EXPECT_FALSE(SetPosition(*b, board + std::string(100000, 'P'), &error));
}

TEST(Notation, MovesAndSquares) {
    struct Case {
        TMove move;
        const char* text;
    };
    const Case cases[] = {
        {{44, 36, 0}, "e3e4"},         {{20, 12, PromotionStep}, "e6e7+"}, {{28, 28, Pawn}, "P@e5"},
        {{0, 0, Queen}, "Q@a8"},       {{63, 63, Knight}, "N@h1"},         {{56, 7, 0}, "a1h8"},
        {{200, 200, 9}, "?@-"},        {{70, 3, 0}, "-d8"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveToString(c.move), c.text);
    EXPECT_EQ(SquareName(0), "a8");
    EXPECT_EQ(SquareName(7), "h8");
    EXPECT_EQ(SquareName(56), "a1");
    EXPECT_EQ(SquareName(63), "h1");
    EXPECT_EQ(SquareName(-1), "-");
    EXPECT_EQ(SquareName(64), "-");
}
