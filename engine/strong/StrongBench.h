// The positions of the strong player's bench (tarnvik-bench --strong) and the
// depths it searches them to. From a fresh player with the default table, on
// one thread and without a time limit, the nodes of each search depend on
// nothing but the code: they are the strong search's fingerprint, which a
// test keeps.
#pragma once

namespace tarnvik::strong {

struct TStrongBenchPosition {
    const char* Name;
    const char* Position;  // in the position notation; nullptr: the start position
    int Depth;             // the full bench
    int QuickDepth;        // --quick
};

inline constexpr TStrongBenchPosition StrongBenchPositions[] = {
    {"opening", nullptr, 13, 9},
    {"middle game", "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", 11, 8},
    {"endgame", "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r", 15, 11},
    {"hands", "1n1krqnb/1q6/p1pp1ppp/1pq5/1P2p3/P1NP1NP1/1BQ5/3KR3 b Bppppb", 11, 8},
};

}  // namespace tarnvik::strong
