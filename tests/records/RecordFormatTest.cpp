// The record module without a window: coordinates, entries and their bytes,
// the record stream as the game writes it, and record files.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GameRecord.h"
#include "RecordFile.h"

using namespace tarnvik;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const TRecordEntry& entry) {
    const TRecordEntryBytes bytes = EncodeRecordEntry(entry);
    return Bytes(bytes.begin(), bytes.begin() + entry.Length);
}

// A temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/tarnvik-records-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~TempFolder() {
        for (const std::string& file : files_) unlink(Path(file).c_str());
        rmdir(path_.c_str());
    }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Remembers a file to remove at the end.
    std::string File(const std::string& name) {
        files_.push_back(name);
        return Path(name);
    }
    Bytes Read(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path_;
    std::vector<std::string> files_;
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

TEST(RecordEntryBytes, EveryKindOfEntryAsTheGameWritesIt) {
    EXPECT_EQ(BytesOf(TRecordEntry::Move(52, 36)), (Bytes{3, 1, 3, 3}));
    EXPECT_EQ(BytesOf(TRecordEntry::Drop(44, Pawn)), (Bytes{3, 2, 10, 1}));
    EXPECT_EQ(BytesOf(TRecordEntry::Drop(0, Queen)), (Bytes{7, 7, 10, 5}));
    EXPECT_EQ(BytesOf(TRecordEntry::Draw()), Bytes{98});
    EXPECT_EQ(BytesOf(TRecordEntry::Resignation()), Bytes{99});
    // The engine's moves: a drop names its kind, a promotion is not stored.
    EXPECT_EQ(BytesOf(EntryOfMove(TMove{20, 20, Rook})), BytesOf(TRecordEntry::Drop(20, Rook)));
    EXPECT_EQ(BytesOf(EntryOfMove(TMove{20, 12, PromotionStep})), BytesOf(TRecordEntry::Move(20, 12)));
}

TEST(RecordEntryBytes, EveryMoveAndDropReadsBackAsWritten) {
    std::vector<TRecordEntry> entries;
    for (int from = 0; from < 64; ++from) {
        for (int to = 0; to < 64; ++to)
            if (to != from) entries.push_back(TRecordEntry::Move(from, to));
        for (int kind = Pawn; kind <= Queen; ++kind) entries.push_back(TRecordEntry::Drop(from, kind));
    }
    entries.push_back(TRecordEntry::Draw());
    entries.push_back(TRecordEntry::Resignation());
    for (const TRecordEntry& entry : entries) {
        const TRecordEntryBytes bytes = EncodeRecordEntry(entry);
        const TRecordEntry read = DecodeRecordEntry(bytes.data(), static_cast<std::size_t>(entry.Length));
        ASSERT_EQ(read.Kind, entry.Kind);
        ASSERT_EQ(read.Length, entry.Length);
        ASSERT_EQ(read.From, entry.From);
        ASSERT_EQ(read.To, entry.To);
        ASSERT_EQ(read.Piece, entry.Piece);
    }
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

TEST(RecordStream, ATakeBackOverwritesAndKeepsTheBytesBeyond) {
    TRecordStream record;
    record.Write(TRecordEntry::Move(52, 36));
    record.Write(TRecordEntry::Move(12, 28));
    record.Write(TRecordEntry::Drop(44, Knight));
    EXPECT_EQ(record.Position(), 12u);
    EXPECT_EQ(record.Size(), 12u);
    // Two plies back: the next entry overwrites the second one, the third stays.
    record.StepBack(2);
    EXPECT_EQ(record.Position(), 4u);
    record.Write(TRecordEntry::Resignation());
    EXPECT_EQ(record.Position(), 5u);
    EXPECT_EQ(record.Bytes(), (Bytes{3, 1, 3, 3, 99, 6, 3, 4, 3, 2, 10, 2}));
    // Never before the first byte.
    record.StepBack(5);
    EXPECT_EQ(record.Position(), 0u);
    record.Clear();
    EXPECT_EQ(record.Size(), 0u);
    EXPECT_EQ(record.Position(), 0u);
}

TEST(RecordStream, ReadsEntryAfterEntryToTheEnd) {
    TRecordStream record(Bytes{3, 1, 3, 3, 98, 3, 2, 10});
    EXPECT_EQ(record.Read().Kind, TRecordEntryKind::Move);
    EXPECT_EQ(record.Read().Kind, TRecordEntryKind::Draw);
    EXPECT_EQ(record.Position(), 5u);
    // Three bytes of a four-byte entry, then nothing.
    const TRecordEntry cut = record.Read();
    EXPECT_EQ(cut.Kind, TRecordEntryKind::Incomplete);
    EXPECT_EQ(cut.Length, 3);
    EXPECT_EQ(record.Position(), 8u);
    EXPECT_EQ(record.Read().Length, 0);
    EXPECT_EQ(record.Position(), 8u);
    record.Rewind();
    EXPECT_EQ(record.Read().To, 36);
}

TEST(RecordFile, WrittenAndReadBackByteForByte) {
    TempFolder folder;
    TRecordStream record;
    record.Write(TRecordEntry::Move(52, 36));
    record.Write(TRecordEntry::Move(12, 28));
    record.StepBack(1);
    record.Write(TRecordEntry::Draw());
    // Every byte is written, also those after the position.
    ASSERT_FALSE(WriteRecordFile(folder.File("game.gam"), record));
    EXPECT_EQ(folder.Read("game.gam"), (Bytes{3, 1, 3, 3, 98, 6, 3, 4}));

    TRecordStream read(Bytes{1, 2, 3});
    ASSERT_FALSE(ReadRecordFile(folder.Path("game.gam"), read));
    EXPECT_EQ(read.Bytes(), record.Bytes());
    EXPECT_EQ(read.Position(), 0u);
}

TEST(RecordFile, FaultsLeaveTheRecordAndTheOldFileAlone) {
    TempFolder folder;
    TRecordStream kept(Bytes{3, 1, 3, 3});
    EXPECT_EQ(ReadRecordFile(folder.Path("none.gam"), kept).Kind, TFileFault::TKind::Missing);
    // One byte over the limit: refused before anything is read.
    const std::string huge = folder.File("huge.gam");
    folder.Write("huge.gam", {});
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(MaxRecordBytes + 1)), 0);
    EXPECT_EQ(ReadRecordFile(huge, kept).Kind, TFileFault::TKind::TooLarge);
    EXPECT_EQ(kept.Bytes(), (Bytes{3, 1, 3, 3}));
    // Never written through a link.
    folder.Write("target.gam", {99});
    const std::string link = folder.File("link.gam");
    ASSERT_EQ(symlink(folder.Path("target.gam").c_str(), link.c_str()), 0);
    EXPECT_EQ(WriteRecordFile(link, kept).Kind, TFileFault::TKind::Link);
    EXPECT_EQ(folder.Read("target.gam"), Bytes{99});
}
