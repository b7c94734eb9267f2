// The record format and the replay of records on the engine, without a window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "GameRecordFormat.h"
#include "ReplayCheck.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

using TOutcome = TRecordReplay::TOutcome;
using Bytes = std::vector<std::uint8_t>;

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes ReadCorpus(const std::string& name) {
    std::ifstream file(std::string(TARNVIK_REPLAY_CORPUS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Black's queen walks d8-e7-e6 and takes the white pawn that came to e5, so
// that White, to move, has a pawn in hand and no pawn on the e-file.
const std::vector<std::string> PawnInHandForWhite = {
    "e3e4", "e6e5", "e4e5", "d8e7", "a3a4", "e7e6", "b3b4", "e6e5",
};
// White's rook comes to e2 and the e-pawn leaves: e2-e4 is then a rook move.
const std::vector<std::string> RookOnE2 = {
    "g2e2", "a6a5", "e3e4", "a5a4", "e4e5", "h6h5",
};

class RecordReplay : public ::testing::Test {
protected:
    std::unique_ptr<TCBoard> board = std::make_unique<TCBoard>();

    TRecordReplay Replay(const Bytes& record) { return ReplayRecord(*board, record.data(), record.size()); }
    int Sq(const char* name) { return SquareNamed(name); }
};

}  // namespace

TEST(RecordCoordinates, EverySquareRoundTrips) {
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(RecordColumn(s), 7 - s % 8) << s;
        EXPECT_EQ(RecordRow(s), 7 - s / 8) << s;
        EXPECT_EQ(SquareOfRecord(RecordColumn(s), RecordRow(s)), s);
    }
    // h1 is (0, 0), a8 is (7, 7), e2 is (3, 1).
    EXPECT_EQ(SquareOfRecord(0, 0), 63);
    EXPECT_EQ(SquareOfRecord(7, 7), 0);
    EXPECT_EQ(SquareOfRecord(3, 1), 52);
    // A byte of 8 or more names no file or rank, even where the formula would
    // land on a square (8, 0 gives 55).
    for (auto [c, r] : {std::pair{8, 0}, {0, 8}, {15, 0}, {255, 255}, {7, 9}})
        EXPECT_EQ(SquareOfRecord(c, r), -1) << c << "," << r;
}

TEST(RecordEntryBytes, WrittenAsTheGameFlowWritesThem) {
    EXPECT_EQ(MoveEntry(52, 36), (TRecordEntryBytes{3, 1, 3, 3}));
    EXPECT_EQ(DropEntry(44, Pawn), (TRecordEntryBytes{3, 2, 10, 1}));
    EXPECT_EQ(DropEntry(0, Queen), (TRecordEntryBytes{7, 7, 10, 5}));
    // A drop's kind is read from the board after the drop.
    auto board = std::make_unique<TCBoard>();
    board->Colour[20] = Black;
    board->Kind[20] = Rook;
    EXPECT_EQ(EntryOfMadeMove(*board, 20, 20), DropEntry(20, Rook));
    EXPECT_EQ(EntryOfMadeMove(*board, 20, 12), MoveEntry(20, 12));
}

TEST(RecordEntryDecoding, EveryKindOfEntry) {
    using K = TRecordEntryKind;
    struct Case {
        Bytes bytes;
        K kind;
        int length, from, to, piece;
    };
    const Case cases[] = {
        {{}, K::Incomplete, 0, -1, -1, AnyPiece},
        {{98}, K::Draw, 1, -1, -1, AnyPiece},
        {{99, 3, 1, 3}, K::Resignation, 1, -1, -1, AnyPiece},
        {{3}, K::Incomplete, 1, -1, -1, AnyPiece},
        {{3, 1, 3}, K::Incomplete, 3, -1, -1, AnyPiece},
        {{3, 1, 3, 3}, K::Move, 4, 52, 36, AnyPiece},
        {{3, 1, 3, 3, 99}, K::Move, 4, 52, 36, AnyPiece},
        {{3, 2, 10, 1}, K::Drop, 4, 44, 44, Pawn},
        {{7, 7, 10, 5}, K::Drop, 4, 0, 0, Queen},
        // Drop kinds outside pawn..queen; 11 would otherwise mean "any piece".
        {{3, 2, 10, 0}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 2, 10, 6}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 2, 10, 11}, K::BadData, 4, -1, -1, AnyPiece},
        // Third bytes other than 0-7 and 10.
        {{3, 1, 8, 0}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 1, 9, 3}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 1, 11, 1}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 1, 255, 1}, K::BadData, 4, -1, -1, AnyPiece},
        // Coordinates that name no square.
        {{8, 0, 3, 3}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 8, 3, 3}, K::BadData, 4, -1, -1, AnyPiece},
        {{3, 1, 3, 8}, K::BadData, 4, -1, -1, AnyPiece},
        {{97, 0, 0, 0}, K::BadData, 4, -1, -1, AnyPiece},
        {{255, 255, 255, 255}, K::BadData, 4, -1, -1, AnyPiece},
        {{8, 0, 10, 1}, K::BadData, 4, -1, -1, AnyPiece},
        // A move onto its own origin would enter as a drop of any piece.
        {{3, 2, 3, 2}, K::BadData, 4, -1, -1, AnyPiece},
    };
    for (const Case& c : cases) {
        // Exactly the bytes given, so that a read past them shows under AddressSanitizer.
        const auto copy = std::make_unique<std::uint8_t[]>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
        const TRecordEntry e = DecodeRecordEntry(copy.get(), c.bytes.size());
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.Length, c.length);
        if (c.kind == K::Move || c.kind == K::Drop) {
            EXPECT_EQ(e.From, c.from);
            EXPECT_EQ(e.To, c.to);
            EXPECT_EQ(e.Piece, c.piece);
        }
    }
}

TEST_F(RecordReplay, PawnDropEntryOnE3) {
    const Bytes record = Concat(RecordOf(PawnInHandForWhite), {3, 2, 10, 1});
    ASSERT_EQ(board->Reserve[White][Pawn], 0);
    const TRecordReplay r = Replay(record);
    EXPECT_EQ(r.Outcome, TOutcome::Incomplete);
    EXPECT_EQ(r.Plies, 9);
    EXPECT_EQ(board->Colour[44], White);
    EXPECT_EQ(board->Kind[44], Pawn);
    EXPECT_EQ(board->Reserve[White][Pawn], 0);
    EXPECT_EQ(board->UndoStack[8].Move.From, 44);
    EXPECT_EQ(board->UndoStack[8].Move.To, 44);
}

TEST_F(RecordReplay, RookMoveEntryE2E4) {
    const TRecordReplay r = Replay(Concat(RecordOf(RookOnE2), {3, 1, 3, 3}));
    EXPECT_EQ(r.Plies, 7);
    EXPECT_EQ(board->Colour[Sq("e4")], White);
    EXPECT_EQ(board->Kind[Sq("e4")], Rook);
    EXPECT_EQ(board->Colour[Sq("e2")], Empty);
    // In the start position e2 is empty: the same entry is refused there.
    EXPECT_EQ(Replay({3, 1, 3, 3}).Outcome, TOutcome::BadEntry);
    EXPECT_EQ(board->UndoCount, 0);
}

TEST_F(RecordReplay, CorpusGamesEndAsRecorded) {
    struct Case {
        const char* file;
        TOutcome outcome;
        TGameEnd end;
        int plies;
        TPieceColour sideToMove;
        std::size_t bytesRead;
    };
    const Case cases[] = {
        {"mated.gam", TOutcome::GameEnded, TGameEnd::Checkmate, 45, Black, 180},
        // Eight bytes left over by a take-back follow the resignation.
        {"resigned.gam", TOutcome::Resignation, TGameEnd::None, 35, Black, 141},
        {"drawn.gam", TOutcome::AgreedDraw, TGameEnd::None, 40, White, 161},
        {"repetition.gam", TOutcome::GameEnded, TGameEnd::Repetition, 12, White, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes record = ReadCorpus(c.file);
        const TRecordReplay r = Replay(record);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.GameEnd, c.end);
        EXPECT_EQ(r.Plies, c.plies);
        EXPECT_EQ(r.SideToMove, c.sideToMove);
        EXPECT_EQ(r.BytesRead, c.bytesRead);
        EXPECT_EQ(CheckRecordReplay(*board, record.data(), record.size()), "");
    }
    // The real games carry drops and promotions.
    const Bytes mated = ReadCorpus("mated.gam");
    Replay(mated);
    int drops = 0, promotions = 0;
    for (int i = 0; i < board->UndoCount; ++i) {
        drops += board->UndoStack[i].Move.From == board->UndoStack[i].Move.To;
        promotions += board->UndoStack[i].Move.Piece == PromotionStep;
    }
    EXPECT_GT(drops, 0);
    EXPECT_GT(promotions, 0);
}

TEST_F(RecordReplay, BytesAfterTheEndAreNeverRead) {
    const Bytes mated = ReadCorpus("mated.gam");
    const Bytes resigned = RecordOf({"e3e4", "e6e5", "resign"});
    const Bytes tails[] = {{0}, {99}, {98}, {3, 1, 3, 3}, {255, 255, 255, 255, 255}, {10, 10}};
    for (const Bytes& record : {mated, resigned}) {
        const TRecordReplay plain = Replay(record);
        const std::uint32_t hash = board->Hash;
        for (const Bytes& tail : tails) {
            const TRecordReplay r = Replay(Concat(record, tail));
            EXPECT_EQ(r.Outcome, plain.Outcome);
            EXPECT_EQ(r.Plies, plain.Plies);
            EXPECT_EQ(r.BytesRead, plain.BytesRead);
            EXPECT_EQ(board->Hash, hash);
        }
    }
    // White, to move after two plies, resigned.
    EXPECT_EQ(Replay(resigned).SideToMove, White);
}

TEST_F(RecordReplay, BadRecordsStopWhereTheyGoWrong) {
    const Bytes two = RecordOf({"e3e4", "e6e5"});
    struct Case {
        const char* what;
        Bytes record;
        TOutcome outcome;
        int plies;
    };
    const Case cases[] = {
        {"empty", {}, TOutcome::Incomplete, 0},
        {"ends before the game ends", two, TOutcome::Incomplete, 2},
        {"truncated entry", Concat(two, {3, 1, 3}), TOutcome::Incomplete, 2},
        {"bad coordinates", Concat(two, {8, 0, 3, 3}), TOutcome::BadEntry, 2},
        {"bad third byte 9", Concat(two, {3, 1, 9, 3}), TOutcome::BadEntry, 2},
        {"bad third byte 11", Concat(two, {3, 2, 11, 1}), TOutcome::BadEntry, 2},
        {"illegal move", Concat(two, RecordOf({"e4e6"})), TOutcome::BadEntry, 2},
        {"Black moving first", RecordOf({"e6e5"}), TOutcome::BadEntry, 0},
        {"drop of a piece not in hand", Concat(two, RecordOf({"N@e3"})), TOutcome::BadEntry, 2},
        {"pawn drop the engine refuses", Concat(RecordOf(PawnInHandForWhite), RecordOf({"P@a8"})),
         TOutcome::BadEntry, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRecordReplay r = Replay(c.record);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Plies, c.plies);
        EXPECT_EQ(board->UndoCount, c.plies);
        EXPECT_TRUE(board->BoardIsOk());
    }
}
