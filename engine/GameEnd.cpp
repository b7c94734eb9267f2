/*
 * Decides whether and how a game has ended, and converts ends to words and results and back.
 * GameEndAfterMove applies the rules: it tries the listed moves on the board itself, then reads
 * the undo stack and the counters. The result functions meet in White's doubled points, which
 * index Results directly. The legal-move functions read the ply-0 list without generating it, so
 * it must be current; PlayableClassicMove alone regenerates it.
 */
#include "GameEnd.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tarnvik {

namespace {

// In TGameEnd order from Checkmate.
constexpr std::string_view EndWordList[] = {
    "checkmate",  "stalemate",   "repetition",  "100 quiet plies",
    "2000 plies", "resignation", "agreed draw", "lost on time",
};

// By White's doubled points: Black won, drawn, White won.
constexpr std::string_view Results[] = {"0-1", "1/2-1/2", "1-0"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string_view EndWords(TGameEnd end) {
    // None is 0 and has no entry, so each end sits one lower in the list: Checkmate, 1, takes
    // entry 0.
    return end == TGameEnd::None ? std::string_view() : EndWordList[static_cast<int>(end) - 1];
}

TGameEnd EndOfWords(std::string_view words) {
    for (int e = 0; e < static_cast<int>(std::size(EndWordList)); ++e)
        if (EqualIgnoringCase(words, EndWordList[e])) return static_cast<TGameEnd>(e + 1);
    return TGameEnd::None;
}

int WhitePoints2(TGameEnd end, TPieceColour sideToMove) {
    if (end == TGameEnd::None) return -1;
    if (!IsWonEnd(end)) return 1;
    return sideToMove == White ? 0 : 2;
}

std::string_view ResultTextOfPoints(int whitePoints2) {
    return whitePoints2 >= 0 && whitePoints2 <= 2 ? Results[whitePoints2] : std::string_view();
}

int PointsOfResultText(std::string_view text) {
    const auto at = std::find(std::begin(Results), std::end(Results), text);
    return at == std::end(Results) ? -1 : static_cast<int>(at - std::begin(Results));
}

bool FindFirstLegalMove(TCBoard& board, TMove& move) {
    const int end = std::min<int>(board.RootMoveCount(), MaxMoveListEntries);
    for (int i = 0; i < end; ++i) {
        if (board.DoMove(board.MoveList[i].Move)) {
            // A refused DoMove has already restored the board, so only an accepted one is undone;
            // another UndoMove would take back a game move.
            board.UndoMove();
            move = board.MoveList[i].Move;
            return true;
        }
    }
    return false;
}

bool PlayableClassicMove(TCBoard& board, TMove& move) {
    board.FindBestMove();
    move = board.PrincipalVariation[0][0];
    const bool accepted = move.From < 64 && board.DoMove(move);
    if (accepted) board.UndoMove();
    // GenerateMoves fills the slice of the current Ply, so Ply is reset first.
    board.Ply = 0;
    board.GenerateMoves(false);
    return accepted || FindFirstLegalMove(board, move);
}

std::vector<TMove> LegalMoves(TCBoard& board) {
    std::vector<TMove> legal;
    const int end = std::min<int>(board.RootMoveCount(), MaxMoveListEntries);
    for (int i = 0; i < end; ++i) {
        if (board.DoMove(board.MoveList[i].Move)) {
            board.UndoMove();
            legal.push_back(board.MoveList[i].Move);
        }
    }
    return legal;
}

int PositionRepetitions(const TCBoard& board) {
    // With 30 records and 12 quiet plies, records 18 to 29 are searched.
    const int first = std::max(0, board.UndoCount - board.QuietPlies);
    // The hands before each record, worked back from the present ones: a drop
    // took its piece from the mover's hand, a capture put one there.
    std::uint8_t hands[2][6];
    std::memcpy(hands, board.Reserve, sizeof hands);
    int count = 0;
    for (int i = board.UndoCount - 1; i >= first; --i) {
        const TUndoRecord& r = board.UndoStack[i];
        // The last record, at distance 1, is the other side's move; colours alternate from there.
        const TPieceColour mover = (board.UndoCount - i) % 2 == 0 ? board.Side : OtherColour(board.Side);
        if (r.Move.From == r.Move.To)
            ++hands[mover][r.Move.Piece];
        else if (r.Captured != Empty)
            --hands[mover][UnpromotedKind(r.Captured)];
        // r.Hash was stored before move i, so the hands must be worked back past that move before
        // they are compared.
        if (r.Hash == board.Hash && std::memcmp(hands, board.Reserve, sizeof hands) == 0) ++count;
    }
    return count;
}

TGameEnd GameEndAfterMove(TCBoard& board) {
    // Tested first, so a mating move that is also the 100th quiet ply still wins.
    if (!HasLegalMove(board)) return board.IsInCheck(board.Side) ? TGameEnd::Checkmate : TGameEnd::Stalemate;
    if (PositionRepetitions(board) == 3) return TGameEnd::Repetition;
    if (board.QuietPlies >= QuietPlyLimit) return TGameEnd::QuietPlies;
    if (board.UndoCount >= MaxGamePlies) return TGameEnd::GameLength;
    return TGameEnd::None;
}

}  // namespace tarnvik
