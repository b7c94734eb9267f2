// Reading and writing positions and moves as text.
#include "Notation.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tarnvik {

namespace {

// Letters by kind code, White's (upper case); Black's are the lower-case forms.
constexpr char KindLetters[] = "PNBRQKGMCS";
// A hand holds at most this many pieces of one kind, so that the captures of a
// game can never overflow a reserve count.
constexpr int MaxHandCount = 64;

int KindOfLetter(char c) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (int k = 0; k < 10; ++k)
        if (KindLetters[k] == upper) return k;
    return -1;
}

char LetterOf(TPieceKind kind, TPieceColour colour) {
    if (kind > PromotedRook) return '?';
    const char c = KindLetters[kind];
    return colour == Black ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Quoted(char c) {
    if (c >= 0x20 && c < 0x7f) return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "byte %d", static_cast<unsigned char>(c));
    return buffer;
}

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        const std::size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

bool SetPosition(TCBoard& board, std::string_view text, std::string* error) {
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.empty()) return Fail(error, "empty position");
    if (fields.size() < 2) return Fail(error, "missing side to move (w or b) after the board");
    if (fields.size() > 3) return Fail(error, "extra text after the position: '" + std::string(fields[3]) + "'");

    // The board, rank 8 first.
    TPieceColour colour[64];
    TPieceKind kind[64];
    std::memset(colour, Empty, sizeof colour);
    std::memset(kind, Empty, sizeof kind);
    int row = 0, column = 0;
    for (const char c : fields[0]) {
        const int rank = 8 - row;
        if (c == '/') {
            if (column < 8) return Fail(error, "rank " + std::to_string(rank) + " is too short");
            ++row;
            column = 0;
            if (row > 7) return Fail(error, "the board has more than 8 ranks");
            continue;
        }
        if (c >= '1' && c <= '8') {
            column += c - '0';
            if (column > 8) return Fail(error, "rank " + std::to_string(rank) + " is too long");
            continue;
        }
        const int k = KindOfLetter(c);
        if (k < 0) return Fail(error, "bad character " + Quoted(c) + " in the board");
        if (column >= 8) return Fail(error, "rank " + std::to_string(rank) + " is too long");
        colour[row * 8 + column] = (c >= 'a' && c <= 'z') ? Black : White;
        kind[row * 8 + column] = static_cast<TPieceKind>(k);
        ++column;
    }
    if (column < 8) return Fail(error, "rank " + std::to_string(8 - row) + " is too short");
    if (row != 7) return Fail(error, "the board has " + std::to_string(row + 1) + " ranks, not 8");

    // The side to move.
    TPieceColour side;
    if (fields[1] == "w")
        side = White;
    else if (fields[1] == "b")
        side = Black;
    else
        return Fail(error, "bad side to move '" + std::string(fields[1]) + "' (w or b)");

    // The hands.
    std::uint8_t reserve[2][6] = {};
    if (fields.size() == 3 && fields[2] != "-") {
        for (const char c : fields[2]) {
            const int k = KindOfLetter(c);
            if (k == King) return Fail(error, "king in hand");
            if (k < 0 || k > Queen) return Fail(error, "bad hand letter " + Quoted(c) + " (P N B R Q, lower case for Black)");
            const TPieceColour owner = (c >= 'a' && c <= 'z') ? Black : White;
            if (reserve[owner][k] >= MaxHandCount)
                return Fail(error, "too many pieces in hand (at most " + std::to_string(MaxHandCount) + " of a kind)");
            ++reserve[owner][k];
        }
    }

    // One king per side, and the side that has just moved is not in check.
    int kings[2] = {0, 0};
    for (int sq = 0; sq < 64; ++sq)
        if (kind[sq] == King) ++kings[colour[sq]];
    if (kings[White] != 1) return Fail(error, "White must have exactly one king, not " + std::to_string(kings[White]));
    if (kings[Black] != 1) return Fail(error, "Black must have exactly one king, not " + std::to_string(kings[Black]));

    // Checked on a copy of the board fields so that a refused position changes nothing.
    TPieceColour oldColour[64];
    TPieceKind oldKind[64];
    std::memcpy(oldColour, board.Colour, sizeof oldColour);
    std::memcpy(oldKind, board.Kind, sizeof oldKind);
    const TSquare oldKings[2] = {board.KingSquare[0], board.KingSquare[1]};
    const std::uint64_t oldPieces[2] = {board.Pieces[0], board.Pieces[1]};
    std::memcpy(board.Colour, colour, sizeof colour);
    std::memcpy(board.Kind, kind, sizeof kind);
    board.RefreshCaches();
    if (board.IsInCheck(side ^ 1)) {
        std::memcpy(board.Colour, oldColour, sizeof oldColour);
        std::memcpy(board.Kind, oldKind, sizeof oldKind);
        board.KingSquare[0] = oldKings[0];
        board.KingSquare[1] = oldKings[1];
        board.Pieces[0] = oldPieces[0];
        board.Pieces[1] = oldPieces[1];
        return Fail(error, std::string(side == White ? "Black" : "White") + " is in check but it is not to move");
    }

    std::memcpy(board.Reserve, reserve, sizeof reserve);
    board.Side = side;
    board.XSide = side ^ 1;
    board.QuietPlies = 0;
    board.Ply = 0;
    board.UndoCount = 0;
    board.ComputeHash();
    board.FirstMove[0] = 0;
    board.GenerateMoves(false);
    if (error) error->clear();
    return true;
}

std::string PositionString(const TCBoard& board) {
    std::string s;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int column = 0; column < 8; ++column) {
            const int sq = row * 8 + column;
            if (board.Colour[sq] == Empty) {
                ++empty;
                continue;
            }
            if (empty > 0) s += static_cast<char>('0' + empty);
            empty = 0;
            s += LetterOf(board.Kind[sq], board.Colour[sq]);
        }
        if (empty > 0) s += static_cast<char>('0' + empty);
        if (row < 7) s += '/';
    }
    s += board.Side == Black ? " b " : " w ";
    std::string hands;
    for (int colour = 0; colour < 2; ++colour)
        for (int k = Pawn; k <= Queen; ++k)
            hands.append(board.Reserve[colour][k], LetterOf(static_cast<TPieceKind>(k), static_cast<TPieceColour>(colour)));
    s += hands.empty() ? "-" : hands;
    return s;
}

std::string MoveToString(const TMove& move) {
    if (move.From == move.To) {
        const char letter = move.Piece <= Queen ? KindLetters[move.Piece] : '?';
        return std::string(1, letter) + "@" + SquareName(move.To);
    }
    std::string s = SquareName(move.From) + SquareName(move.To);
    if (move.Piece == PromotionStep) s += '+';
    return s;
}

std::string SquareName(int square) {
    if (square < 0 || square > 63) return "-";
    std::string s(2, ' ');
    s[0] = static_cast<char>('a' + ColumnOf(square));
    s[1] = static_cast<char>('8' - RowOf(square));
    return s;
}

}  // namespace tarnvik
