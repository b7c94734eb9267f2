/*
 * Replays bytes on an engine board and compares what the replay reports with what the board and
 * the bytes show. The board's undo stack is the link: its moves are encoded again and must match
 * the start of the input, and the bytes left over must fit the reported outcome. The board is the
 * caller's and is changed throughout; a check that passes leaves it at the start position, while a
 * failed one returns at once and leaves it where it was. Other functions here make input, from
 * move texts or from random play.
 */
#include "ReplayCheck.h"

#include <algorithm>

#include "BoardSnapshot.h"
#include "SquareNames.h"

namespace tarnvik::test {

namespace {

using TOutcome = TRecordReplay::TOutcome;

const char* OutcomeName(TOutcome outcome) {
    switch (outcome) {
        case TOutcome::GameEnded: return "game ended";
        case TOutcome::Resignation: return "resignation";
        case TOutcome::AgreedDraw: return "agreed draw";
        case TOutcome::BadEntry: return "bad entry";
        case TOutcome::Incomplete: return "incomplete";
    }
    return "?";
}

// BytesRead is compared too, so a replay of a shortened record must use up the same bytes and not
// merely reach the same end.
bool SameReplay(const TRecordReplay& a, const TRecordReplay& b) {
    return a.Outcome == b.Outcome && a.GameEnd == b.GameEnd && a.Plies == b.Plies && a.BytesRead == b.BytesRead &&
           a.SideToMove == b.SideToMove;
}

}  // namespace

std::vector<std::uint8_t> RecordOf(const std::vector<std::string>& moves) {
    TRecordStream record;
    for (const std::string& move : moves) {
        // The two words are tested first, since anything without an @ in second place is taken as
        // a pair of squares. For a drop, the letter's index in PNBRQ is used as the piece number,
        // so that string must keep the engine's order.
        if (move == "draw")
            record.Write(TRecordEntry::Draw());
        else if (move == "resign")
            record.Write(TRecordEntry::Resignation());
        else if (move.at(1) == '@')
            record.Write(
                TRecordEntry::Drop(Sq(move.substr(2, 2)), static_cast<int>(std::string("PNBRQ").find(move.at(0)))));
        else
            record.Write(TRecordEntry::Move(Sq(move.substr(0, 2)), Sq(move.substr(2, 2))));
    }
    return record.Bytes();
}

std::vector<std::uint8_t> RecordOfUndoStack(const TCBoard& board) {
    TRecordStream record;
    for (int i = 0; i < board.UndoCount && i < MaxUndo; ++i) {
        // A drop is a move whose From and To are the same square. A board move is stored by its
        // squares alone, so a promotion leaves no trace in the bytes.
        const TMove m = board.UndoStack[i].Move;
        record.Write(m.From == m.To ? TRecordEntry::Drop(m.To, m.Piece) : TRecordEntry::Move(m.From, m.To));
    }
    return record.Bytes();
}

std::string CheckRecordReplay(TCBoard& board, const std::uint8_t* data, std::size_t size) {
    const TRecordReplay replay = ReplayRecord(board, data, size);
    const auto fail = [&](const std::string& what) {
        return what + " (" + OutcomeName(replay.Outcome) + " after " + std::to_string(replay.Plies) + " plies, " +
               std::to_string(replay.BytesRead) + " of " + std::to_string(size) + " bytes read)";
    };

    // The engine is sound and holds exactly the moves the replay made.
    if (replay.BytesRead > size) return fail("read past the end of the record");
    if (board.Ply != 0 || board.UndoCount != replay.Plies) return fail("engine out of step with the replay");
    if (!board.BoardIsOk()) return fail("board invariants broken");
    if (replay.SideToMove != board.Side) return fail("side to move misreported");

    // Every entry made is the writer's own encoding of the move made.
    const std::vector<std::uint8_t> made = RecordOfUndoStack(board);
    // The size is tested first, so that std::equal stays within the bytes read.
    if (made.size() > replay.BytesRead || !std::equal(made.begin(), made.end(), data))
        return fail("the moves made do not encode back to the bytes read");
    // The bytes read that made no move. After one four-byte move and a 99, BytesRead is 5 and made
    // holds 4, so rest is 1 and data[4] must be the resignation byte.
    const std::size_t rest = replay.BytesRead - made.size();
    switch (replay.Outcome) {
        case TOutcome::GameEnded:
            if (rest != 0 || replay.GameEnd == TGameEnd::None) return fail("game end misreported");
            break;
        case TOutcome::Resignation:
        case TOutcome::AgreedDraw:
            if (rest != 1 ||
                data[made.size()] != (replay.Outcome == TOutcome::Resignation ? RecordResignationByte : RecordDrawByte))
                return fail("end entry misread");
            break;
        case TOutcome::BadEntry:
            if (rest != RecordEntryBytes) return fail("bad entry of the wrong length");
            break;
        case TOutcome::Incomplete:
            // An incomplete record is read to its last byte and leaves less than one entry. The
            // rest may not begin with a draw or resignation byte, as those are complete in one
            // byte; rest > 0 keeps that look inside the data.
            if (replay.BytesRead != size || rest >= RecordEntryBytes ||
                (rest > 0 && (data[made.size()] == RecordDrawByte || data[made.size()] == RecordResignationByte)))
                return fail("incomplete record misread");
            break;
    }
    if (replay.Outcome != TOutcome::GameEnded && replay.GameEnd != TGameEnd::None)
        return fail("game end reported without the game ending");

    // Nothing after the end is read: the record cut there replays alike.
    const Snapshot final(board);
    // An incomplete record has been read to its end, so there is nothing to cut off. Otherwise the
    // board now holds the second replay, which must equal the first, so the take-backs below can
    // still count on replay.Plies.
    if (replay.Outcome != TOutcome::Incomplete && replay.BytesRead < size) {
        const std::vector<std::uint8_t> cut(data, data + replay.BytesRead);
        const TRecordReplay again = ReplayRecord(board, cut.data(), cut.size());
        if (!SameReplay(replay, again) || !(Snapshot(board) == final))
            return fail("the bytes after the end changed the replay");
    }

    // Taking every move back leads to the start position.
    for (int i = 0; i < replay.Plies; ++i)
        if (!board.TakeBackMove()) return fail("a take-back was refused");
    if (board.TakeBackMove()) return fail("a take-back beyond the start");
    // Taken before NewGame resets the board, or the comparison would set a new game against
    // itself.
    const Snapshot start(board);
    board.NewGame();
    if (!(start == Snapshot(board)) || !board.BoardIsOk())
        return fail("taking everything back does not give the start position");
    return {};
}

std::vector<std::uint8_t> RandomGameRecord(TCBoard& board, std::mt19937& random, int maxPlies) {
    board.NewGame();
    TRecordStream record;
    std::vector<TMove> legal, lively;
    for (int ply = 0; ply < maxPlies; ++ply) {
        legal.clear();
        lively.clear();
        const int count = std::min(board.RootMoveCount(), MaxMoveListEntries);
        TMove mate{NoSquare, NoSquare, 0};
        for (int i = 0; i < count; ++i) {
            const TMove m = board.MoveList[i].Move;
            // A move that DoMove refuses is left out and needs no undoing.
            if (!board.DoMove(m)) continue;
            board.UndoMove();
            legal.push_back(m);
            // Read after UndoMove, when the target square again shows what stood there before the
            // move.
            if (m.From == m.To || board.Colour[m.To] != Empty) lively.push_back(m);
        }
        // Leaves before the choice below, which would otherwise divide by a pool size of zero.
        if (legal.empty()) break;
        // A mate in one is always played, so that games end by mate often.
        for (const TMove m : legal) {
            if (!board.PlayUserMove(m.From, m.To, m.From == m.To ? m.Piece : AnyPiece)) continue;
            const bool mates = GameEndAfterMove(board) == TGameEnd::Checkmate;
            // Taken back before the result is used, so the board is at the same position whether
            // the search stops or goes on.
            board.TakeBackMove();
            if (mates) {
                mate = m;
                break;
            }
        }
        // With captures or drops at hand, two draws out of three choose among them only; the third
        // chooses among all legal moves.
        const std::vector<TMove>& pool = !lively.empty() && random() % 3 != 0 ? lively : legal;
        const TMove m = mate.From != NoSquare ? mate : pool[random() % pool.size()];
        board.PlayUserMove(m.From, m.To, m.From == m.To ? m.Piece : AnyPiece);
        record.Write(EntryOfMove(m));
        if (GameEndAfterMove(board) != TGameEnd::None) break;
    }
    return record.Bytes();
}

}  // namespace tarnvik::test
