// A copy of everything a move and its take-back must leave as it was, for
// the engine tests and the soak.
#pragma once

#include <cstdint>
#include <cstring>

#include "Tchs.h"

namespace tarnvik::test {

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

}  // namespace tarnvik::test
