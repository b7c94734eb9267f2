// Helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BoardSnapshot.h"
#include "Notation.h"
#include "SquareNames.h"
#include "Tchs.h"

namespace enginetest {

using namespace tarnvik;
using tarnvik::test::Snapshot;
using tarnvik::test::Sq;

inline constexpr const char* StartPosition = "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -";

// A board set to `position` (the start position when null); fails the test on a bad string.
inline std::unique_ptr<TCBoard> MakeBoard(const char* position = nullptr) {
    auto board = std::make_unique<TCBoard>();
    if (position) {
        std::string error;
        EXPECT_TRUE(SetPosition(*board, position, &error)) << position << ": " << error;
    }
    return board;
}

// The slice of ply `ply` as a vector.
inline std::vector<TMoveEntry> Slice(const TCBoard& b, unsigned ply = 0) {
    return std::vector<TMoveEntry>(b.MoveList + b.FirstMove[ply], b.MoveList + b.FirstMove[ply + 1]);
}

// Ply-0 moves as strings, "e3e4:score".
inline std::vector<std::string> SliceStrings(const TCBoard& b, bool withScores = false) {
    std::vector<std::string> out;
    for (const TMoveEntry& e : Slice(b)) {
        std::string s = MoveToString(e.Move);
        if (withScores) {
            s += ':';
            s += std::to_string(e.Score);
        }
        out.push_back(s);
    }
    return out;
}

// The listed move with these squares (and piece, for drops), or nullptr.
inline const TMoveEntry* FindListed(const TCBoard& b, const std::string& text) {
    for (unsigned i = b.FirstMove[b.Ply]; i < b.FirstMove[b.Ply + 1]; ++i)
        if (MoveToString(b.MoveList[i].Move) == text) return &b.MoveList[i];
    return nullptr;
}

}  // namespace enginetest
