// A copy of everything a move and its take-back, or a search, must leave as
// it was: the board, the reserves, the side to move, the counters and the
// hash, and on request the set of ply-0 moves (a search reorders them). One
// helper for every test; no Qt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

#include "Tchs.h"

namespace tarnvik::test {

struct Snapshot {
    enum TRootMoves { WithoutRootMoves, WithRootMoves };

    TPieceColour Colour[64];
    TPieceKind Kind[64];
    std::uint8_t Reserve[2][6];
    TPieceColour Side, XSide;
    std::uint8_t QuietPlies;
    std::uint32_t Hash, Ply;
    std::int32_t UndoCount;
    // The ply-0 moves as (From, To, Piece), sorted; empty unless asked for.
    std::vector<std::tuple<int, int, int>> RootMoves;

    explicit Snapshot(const TCBoard& b, TRootMoves root = WithoutRootMoves) {
        std::memcpy(Colour, b.Colour, sizeof Colour);
        std::memcpy(Kind, b.Kind, sizeof Kind);
        std::memcpy(Reserve, b.Reserve, sizeof Reserve);
        Side = b.Side;
        XSide = b.XSide;
        QuietPlies = b.QuietPlies;
        Hash = b.Hash;
        Ply = b.Ply;
        UndoCount = b.UndoCount;
        if (root == WithRootMoves) {
            for (std::uint32_t i = 0; i < b.FirstMove[1]; ++i) {
                const TMove& m = b.MoveList[i].Move;
                RootMoves.emplace_back(m.From, m.To, m.Piece);
            }
            std::sort(RootMoves.begin(), RootMoves.end());
        }
    }
    bool operator==(const Snapshot& o) const {
        return std::memcmp(Colour, o.Colour, sizeof Colour) == 0 && std::memcmp(Kind, o.Kind, sizeof Kind) == 0 &&
               std::memcmp(Reserve, o.Reserve, sizeof Reserve) == 0 && Side == o.Side && XSide == o.XSide &&
               QuietPlies == o.QuietPlies && Hash == o.Hash && Ply == o.Ply && UndoCount == o.UndoCount &&
               RootMoves == o.RootMoves;
    }
};

inline void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "side " << int(s.Side) << ", hash " << s.Hash << ", ply " << s.Ply << ", undo " << s.UndoCount << ", quiet "
         << int(s.QuietPlies) << ", " << s.RootMoves.size() << " root moves";
}

}  // namespace tarnvik::test
