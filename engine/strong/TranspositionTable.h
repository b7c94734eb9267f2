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

// What a stored score says of the true score: at most it (upper), at least it
// (lower) or exactly it; None marks an empty entry.
enum TBound : std::uint8_t { BoundNone = 0, BoundUpper = 1, BoundLower = 2, BoundExact = 3 };

// Whether a stored score of this bound settles a search of the window
// (alpha, beta): a lower bound at or above beta, an upper bound at or below
// alpha, or an exact score.
constexpr bool BoundSettles(TBound bound, int score, int alpha, int beta) {
    return (bound == BoundLower && score >= beta) || (bound == BoundUpper && score <= alpha) || bound == BoundExact;
}

// A static score, moved to the stored score where a lower bound lies above it
// or an upper bound below it.
constexpr int BoundedEval(TBound bound, int score, int eval) {
    return (bound == BoundLower && score > eval) || (bound == BoundUpper && score < eval) ? score : eval;
}

// The search that wrote an entry, counted modulo Generations.
constexpr int Generations = 64;

struct TTableEntry {
    std::uint32_t Check;  // the key's upper half
    std::uint16_t Move;   // PackMove, 0 for none
    std::int16_t Score;
    std::int16_t Eval;
    std::int8_t Depth;
    std::uint8_t GenerationBound;  // generation << 2 | bound: read through the accessors

    TBound Bound() const { return static_cast<TBound>(GenerationBound & 3); }
    int Generation() const { return GenerationBound >> 2; }
    bool IsUsed() const { return Bound() != BoundNone; }
    void SetGenerationBound(int generation, TBound bound) {
        GenerationBound = static_cast<std::uint8_t>(generation << 2 | bound);
    }
};
static_assert(sizeof(TTableEntry) == 12);

// A move in 16 bits: from, to, and 3 bits for the piece (drop kind 0..4, 5 a
// board move, 6 a promotion); 0 means none, since no move packs to 0.
std::uint16_t PackMove(const TMove& move);
TMove UnpackMove(std::uint16_t packed);

// What the table knows of a position, copied out of its entry when probed
// (Bound None: nothing). The score is as stored, mates counted from the node.
struct TTableHit {
    TMove Move{NoSquare, NoSquare, 0};
    int Score = 0;
    int Eval = 0;
    int Depth = 0;
    TBound Bound = BoundNone;

    bool Found() const { return Bound != BoundNone; }
};

class TTranspositionTable {
public:
    explicit TTranspositionTable(std::size_t megabytes = 16);
    void Resize(std::size_t megabytes);
    void Clear();
    // A new search: older entries are replaced first.
    void NewSearch() { Generation = (Generation + 1) % Generations; }

    // Starts loading the bucket of the key into the cache.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&BucketOf(key)); }
    // What is stored for the key; the entry counts as this search's from now.
    TTableHit Probe(std::uint64_t key) const;
    // A move of none (From NoSquare) keeps the move stored for the position.
    void Store(std::uint64_t key, int score, int eval, int depth, TBound bound, const TMove& move);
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
    int Generation = 0;
};

}  // namespace tarnvik::strong
