// The transposition table of the strong player.
#include "TranspositionTable.h"

#include <algorithm>
#include <cstring>

namespace tarnvik::strong {

std::uint16_t PackMove(const TMove& move) {
    unsigned piece;
    if (move.From == move.To)
        piece = move.Piece;  // 0..4
    else
        piece = move.Piece == PromotionStep ? 6 : 5;
    return static_cast<std::uint16_t>((move.From & 63) | (move.To & 63) << 6 | piece << 12 | 0x8000u);
}

TMove UnpackMove(std::uint16_t packed) {
    if (packed == 0) return TMove{NoSquare, NoSquare, 0};
    const unsigned piece = (packed >> 12) & 7;
    TMove m;
    m.From = static_cast<TSquare>(packed & 63);
    m.To = static_cast<TSquare>((packed >> 6) & 63);
    m.Piece = static_cast<std::uint8_t>(m.From == m.To ? piece : (piece == 6 ? PromotionStep : 0));
    return m;
}

TTranspositionTable::TTranspositionTable(std::size_t megabytes) { Resize(megabytes); }

void TTranspositionTable::Resize(std::size_t megabytes) {
    megabytes = std::clamp<std::size_t>(megabytes, 1, 65536);
    const std::size_t count = megabytes * 1024 * 1024 / sizeof(TBucket);
    if (count != BucketCount) {
        Buckets.reset();
        Buckets.reset(new TBucket[count]);
        BucketCount = count;
    }
    SizeMb = megabytes;
    Clear();
}

void TTranspositionTable::Clear() {
    std::memset(static_cast<void*>(Buckets.get()), 0, BucketCount * sizeof(TBucket));
    Generation = 0;
}

const TTableEntry* TTranspositionTable::Probe(std::uint64_t key) const {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    TBucket& bucket = BucketOf(key);
    for (TTableEntry& e : bucket.Entries) {
        if (e.Check == check && (e.AgeBound & 3) != BoundNone) {
            // Still useful to this search.
            e.AgeBound = static_cast<std::uint8_t>(Generation << 2 | (e.AgeBound & 3));
            return &e;
        }
    }
    return nullptr;
}

void TTranspositionTable::Store(std::uint64_t key, int score, int eval, int depth, TBound bound, std::uint16_t move) {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    TBucket& bucket = BucketOf(key);
    TTableEntry* replace = &bucket.Entries[0];
    int worst = 1 << 30;
    for (TTableEntry& e : bucket.Entries) {
        if (e.Check == check || (e.AgeBound & 3) == BoundNone) {
            replace = &e;
            break;
        }
        // Shallow entries of old searches go first.
        const int age = (Generation - (e.AgeBound >> 2)) & 63;
        const int worth = e.Depth - 4 * age;
        if (worth < worst) {
            worst = worth;
            replace = &e;
        }
    }
    // Keep the move of the same position when the new result has none, and a
    // deeper result of it unless the new one is exact.
    if (replace->Check == check && (replace->AgeBound & 3) != BoundNone) {
        if (move == 0) move = replace->Move;
        if (bound != BoundExact && depth + 3 < replace->Depth && ((replace->AgeBound >> 2) == Generation)) {
            replace->Move = move;
            return;
        }
    }
    replace->Check = check;
    replace->Move = move;
    replace->Score = static_cast<std::int16_t>(score);
    replace->Eval = static_cast<std::int16_t>(eval);
    replace->Depth = static_cast<std::int8_t>(std::clamp(depth, -100, 127));
    replace->AgeBound = static_cast<std::uint8_t>(Generation << 2 | bound);
}

int TTranspositionTable::Usage() const {
    const std::size_t sample = std::min<std::size_t>(BucketCount, 250);
    int used = 0;
    for (std::size_t i = 0; i < sample; ++i)
        for (const TTableEntry& e : Buckets[i].Entries)
            if ((e.AgeBound & 3) != BoundNone && (e.AgeBound >> 2) == Generation) ++used;
    return sample == 0 ? 0 : static_cast<int>(used * 1000 / (sample * 4));
}

}  // namespace tarnvik::strong
