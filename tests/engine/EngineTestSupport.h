// Helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Notation.h"
#include "Tchs.h"

namespace enginetest {

using namespace tarnvik;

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

// Square index from a name such as "e4".
inline int Sq(const char* name) { return (7 - (name[1] - '1')) * 8 + (name[0] - 'a'); }

// Everything a move and its take-back must leave as it was.
struct Snapshot {
    TPieceColour Colour[64];
    TPieceKind Kind[64];
    std::uint8_t Reserve[2][6];
    TPieceColour Side, XSide;
    std::uint8_t QuietPlies;
    std::uint32_t Hash, Ply;
    std::int32_t UndoCount;

    explicit Snapshot(const TCBoard& b) {
        std::memcpy(Colour, b.Colour, sizeof Colour);
        std::memcpy(Kind, b.Kind, sizeof Kind);
        std::memcpy(Reserve, b.Reserve, sizeof Reserve);
        Side = b.Side;
        XSide = b.XSide;
        QuietPlies = b.QuietPlies;
        Hash = b.Hash;
        Ply = b.Ply;
        UndoCount = b.UndoCount;
    }
    bool operator==(const Snapshot& o) const {
        return std::memcmp(Colour, o.Colour, sizeof Colour) == 0 && std::memcmp(Kind, o.Kind, sizeof Kind) == 0 &&
               std::memcmp(Reserve, o.Reserve, sizeof Reserve) == 0 && Side == o.Side && XSide == o.XSide &&
               QuietPlies == o.QuietPlies && Hash == o.Hash && Ply == o.Ply && UndoCount == o.UndoCount;
    }
};

}  // namespace enginetest
