// The fuzz target's checks on seeded random input, so that the reader's path
// for arbitrary bytes runs in every build, not only under libFuzzer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "ReplayCheck.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Damages a record the ways files get damaged: bytes changed, cut, added, removed.
void Mutate(Bytes& record, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = record.empty() ? 0 : random() % record.size();
        switch (random() % 5) {
            case 0:
                if (!record.empty()) record[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                if (!record.empty()) record[at] = static_cast<std::uint8_t>(random() % 12);
                break;
            case 2: record.resize(at); break;
            case 3: record.insert(record.begin() + at, static_cast<std::uint8_t>(random() % 100)); break;
            case 4:
                if (!record.empty()) record.erase(record.begin() + at);
                break;
        }
    }
}

}  // namespace

TEST(RecordFuzzLoop, RandomBytes) {
    auto board = std::make_unique<TCBoard>();
    std::mt19937 random(20261215);
    for (int i = 0; i < 20000; ++i) {
        Bytes record(random() % 40);
        // Mostly small values, so that some entries name squares and re-enter.
        for (std::uint8_t& b : record) b = static_cast<std::uint8_t>(random() % 4 ? random() % 11 : random());
        const std::string failure = CheckRecordReplay(*board, record.data(), record.size());
        ASSERT_EQ(failure, "") << "input " << i << ": " << ::testing::PrintToString(record);
    }
}

TEST(RecordFuzzLoop, DamagedGames) {
    auto board = std::make_unique<TCBoard>();
    std::mt19937 random(7);
    for (int game = 0; game < 60; ++game) {
        const Bytes intact = RandomGameRecord(*board, random, 20 + static_cast<int>(random() % 120));
        ASSERT_EQ(CheckRecordReplay(*board, intact.data(), intact.size()), "") << "game " << game;
        for (int i = 0; i < 40; ++i) {
            Bytes record = intact;
            Mutate(record, random);
            const std::string failure = CheckRecordReplay(*board, record.data(), record.size());
            ASSERT_EQ(failure, "") << "game " << game << ", damage " << i << ": " << ::testing::PrintToString(record);
        }
    }
}

// The real records the fuzzer starts from pass its checks, and between them
// they hold drops and promotions.
TEST(RecordFuzzLoop, CorpusRecords) {
    auto board = std::make_unique<TCBoard>();
    int drops = 0, promotions = 0;
    for (const char* name : {"mated.gam", "resigned.gam", "drawn.gam", "repetition.gam"}) {
        std::ifstream file(std::string(TARNVIK_REPLAY_CORPUS) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const Bytes record{std::istreambuf_iterator<char>(file), {}};
        ASSERT_EQ(CheckRecordReplay(*board, record.data(), record.size()), "") << name;
        ReplayRecord(*board, record.data(), record.size());
        for (int i = 0; i < board->UndoCount; ++i) {
            drops += board->UndoStack[i].Move.From == board->UndoStack[i].Move.To;
            promotions += board->UndoStack[i].Move.Piece == PromotionStep;
        }
    }
    EXPECT_GT(drops, 0);
    EXPECT_GT(promotions, 0);
}
