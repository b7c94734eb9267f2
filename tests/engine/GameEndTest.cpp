// The result of an ended game: White's points, its text and the text read back.
#include <gtest/gtest.h>

#include "GameEnd.h"

using namespace tarnvik;

// Runs a table of endings through WhitePoints2 and ResultText, then reads each finished result's
// text back with PointsOfResultText. Points are doubled to stay whole: 2 is a win for White, 1 a
// draw, 0 a loss, and -1 no result.
TEST(GameEnd, ResultsByEndAndSideToMove) {
    const struct {
        TGameEnd end;
        TPieceColour sideToMove;
        int whitePoints2;
        const char* text;
    } cases[] = {
        {TGameEnd::None, White, -1, ""},
        {TGameEnd::Checkmate, Black, 2, "1-0"},  // the side to move lost
        {TGameEnd::Checkmate, White, 0, "0-1"},
        {TGameEnd::Resignation, White, 0, "0-1"},
        {TGameEnd::LostOnTime, Black, 2, "1-0"},
        {TGameEnd::Stalemate, White, 1, "1/2-1/2"},
        {TGameEnd::Repetition, Black, 1, "1/2-1/2"},
        {TGameEnd::QuietPlies, White, 1, "1/2-1/2"},
        {TGameEnd::GameLength, Black, 1, "1/2-1/2"},
        {TGameEnd::AgreedDraw, White, 1, "1/2-1/2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WhitePoints2(c.end, c.sideToMove), c.whitePoints2) << EndWords(c.end);
        EXPECT_EQ(ResultText(c.end, c.sideToMove), c.text) << EndWords(c.end);
        // The empty text of an unfinished game is read back in the next loop.
        if (c.whitePoints2 >= 0) {
            EXPECT_EQ(PointsOfResultText(c.text), c.whitePoints2) << c.text;
        }
    }
    // A trailing blank or half of a draw text must give -1, not a partial match.
    for (const char* text : {"", "1-1", "1-0 ", "0-1x", "1/2", "1/2-1/2-1/2"}) {
        EXPECT_EQ(PointsOfResultText(text), -1) << text;
        EXPECT_FALSE(IsResultText(text)) << text;
    }
    // One above the highest value, 2.
    EXPECT_EQ(ResultTextOfPoints(3), "");
}
