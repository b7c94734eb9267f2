// The transposition table of the strong player.
#include "TranspositionTable.h"

#include <algorithm>
#include <cstring>

namespace tarnvik::strong {

// Keeps search results in buckets of four entries: the key's lower half picks the bucket, its
// upper half tells the positions in it apart. Probe and Store stamp the entries they touch with
// the current Generation, which NewSearch advances; Store judges age by it, and Usage counts by
// it. Moves are packed on the way in and unpacked on the way out.
std::uint16_t PackMove(const TMove& move) {
    if (move.From == NoSquare) return 0;
    unsigned piece;
    if (move.From == move.To)
        piece = move.Piece;  // 0..4
    else
        piece = move.Piece == PromotionStep ? 6 : 5;
    // The top bit keeps even a drop of kind 0 on square 0 apart from none. A plain move from 12 to
    // 28 gives 12 + 28 * 64 + 5 * 4096 + 32768 = 55052.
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
        // Frees the old array first, so that the two never take up memory together.
        Buckets.reset();
        Buckets.reset(new TBucket[count]);
        BucketCount = count;
    }
    SizeMb = megabytes;
    Clear();
}

void TTranspositionTable::Clear() {
    // Zero bytes read as BoundNone, so every entry becomes unused; a new array holds no defined
    // values until this has run.
    std::memset(static_cast<void*>(Buckets.get()), 0, BucketCount * sizeof(TBucket));
    Generation = 0;
}

TTableHit TTranspositionTable::Probe(std::uint64_t key) const {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    for (TTableEntry& e : BucketOf(key).Entries) {
        // A cleared entry has a Check of 0 and would match a key whose upper half is 0, hence the
        // second test.
        if (e.Check != check || !e.IsUsed()) continue;
        // Still useful to this search.
        e.SetGenerationBound(Generation, e.Bound());
        return TTableHit{UnpackMove(e.Move), e.Score, e.Eval, e.Depth, e.Bound()};
    }
    return TTableHit{};
}

void TTranspositionTable::Store(std::uint64_t key, int score, int eval, int depth, TBound bound, const TMove& move) {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    std::uint16_t packed = PackMove(move);
    TBucket& bucket = BucketOf(key);
    TTableEntry* replace = &bucket.Entries[0];
    int worst = 1 << 30;
    for (TTableEntry& e : bucket.Entries) {
        if (e.Check == check || !e.IsUsed()) {
            replace = &e;
            break;
        }
        // Shallow entries of old searches go first.
        const int age = (Generation - e.Generation()) & (Generations - 1);
        // The age wraps: generation 2 against an entry of 62 gives 4, so depth 10 is worth 10 - 16
        // = -6, less than a fresh entry of depth 0.
        const int worth = e.Depth - 4 * age;
        if (worth < worst) {
            worst = worth;
            replace = &e;
        }
    }
    // Keep the move of the same position when the new result has none, and a
    // deeper result of this search unless the new one is exact.
    if (replace->Check == check && replace->IsUsed()) {
        if (packed == 0) packed = replace->Move;
        // A stored depth of 9 withstands a new 5 (8 < 9) but not a new 6.
        if (bound != BoundExact && depth + 3 < replace->Depth && replace->Generation() == Generation) {
            replace->Move = packed;
            return;
        }
    }
    replace->Check = check;
    replace->Move = packed;
    replace->Score = static_cast<std::int16_t>(score);
    replace->Eval = static_cast<std::int16_t>(eval);
    replace->Depth = static_cast<std::int8_t>(std::clamp(depth, -100, 127));
    replace->SetGenerationBound(Generation, bound);
}

int TTranspositionTable::Usage() const {
    const std::size_t sample = std::min<std::size_t>(BucketCount, 250);
    int used = 0;
    for (std::size_t i = 0; i < sample; ++i)
        for (const TTableEntry& e : Buckets[i].Entries)
            if (e.IsUsed() && e.Generation() == Generation) ++used;
    // With 250 buckets the sample is 1000 entries, and the count is already per mille.
    return sample == 0 ? 0 : static_cast<int>(used * 1000 / (sample * 4));
}

}  // namespace tarnvik::strong
