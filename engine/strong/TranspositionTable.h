// The strong player's transposition table: what earlier searches found about
// positions, by the key with hands (StrongPosition.h). Buckets of four entries
// in one cache line; a new result replaces the entry of the same position, else
// the shallowest or oldest one. Entries are read and written without locks:
// a torn entry is a wrong hint at worst, since every move taken from the table
// is looked up among the generated moves before it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "TchsTypes.h"

namespace tarnvik::strong {

enum TBound : std::uint8_t { BoundNone = 0, BoundUpper = 1, BoundLower = 2, BoundExact = 3 };

struct TTableEntry {
    std::uint32_t Check;  // the key's upper half
    std::uint16_t Move;   // PackMove, 0 for none
    std::int16_t Score;
    std::int16_t Eval;
    std::int8_t Depth;
    std::uint8_t AgeBound;  // generation << 2 | bound
};
static_assert(sizeof(TTableEntry) == 12);

// A move in 16 bits: from, to, and 3 bits for the piece (drop kind 0..4, 5 a
// board move, 6 a promotion); 0 means none, since no move packs to 0.
std::uint16_t PackMove(const TMove& move);
TMove UnpackMove(std::uint16_t packed);

class TTranspositionTable {
public:
    explicit TTranspositionTable(std::size_t megabytes = 16);
    void Resize(std::size_t megabytes);
    void Clear();
    // A new search: older entries are replaced first.
    void NewSearch() { Generation = static_cast<std::uint8_t>((Generation + 1) & 63); }

    // Starts loading the bucket of the key into the cache.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&BucketOf(key)); }
    // The entry of the key, or null.
    const TTableEntry* Probe(std::uint64_t key) const;
    void Store(std::uint64_t key, int score, int eval, int depth, TBound bound, std::uint16_t move);
    // Per mille of a sample of entries written by this search.
    int Usage() const;
    std::size_t Megabytes() const { return SizeMb; }

private:
    struct alignas(64) TBucket {
        TTableEntry Entries[4];
        std::uint8_t Padding[16];
    };
    static_assert(sizeof(TBucket) == 64);
    TBucket& BucketOf(std::uint64_t key) const {
        return Buckets[static_cast<std::size_t>(((key & 0xffffffffull) * BucketCount) >> 32)];
    }

    std::unique_ptr<TBucket[]> Buckets;
    std::size_t BucketCount = 0;
    std::size_t SizeMb = 0;
    std::uint8_t Generation = 0;
};

}  // namespace tarnvik::strong
