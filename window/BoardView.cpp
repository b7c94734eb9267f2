// The board view: the board and pieces drawn into BoardBuffer, the marks of
// the last move and of the legal targets, the move animation, orientation,
// and the square under the pointer.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cstring>

#include "UnitKS1.h"

namespace tarnvik {

namespace {

// Width of the label strips right of and below the board.
constexpr int LabelStrip = 20;
// A paint box smaller than this in either direction is not painted.
constexpr int MinPaintSize = 5;
// Length of a move's slide in milliseconds.
constexpr std::uint32_t SlideMs = 1000;

const QColor LabelColour(0, 128, 0);
// The frame round the picture while the side to move is in check: red, since
// a black frame would vanish against the black panel and the dark squares.
const QColor CheckFrameColour(220, 30, 30);

// The squares of the long diagonal: together they meet every file and every row once.
constexpr int LabelSquares[8] = {0, 9, 18, 27, 36, 45, 54, 63};

// Pixel sizes of the status line: its own, and the smallest it is written in
// when it does not fit the panel.
constexpr int StatusPixelSize = 11;
constexpr int MinStatusPixelSize = 8;

// Opacity of the selection colour laid over the origin and target of the last move.
constexpr int LastMoveTint = 90;
// Opacity of the selection colour behind the reserve picture of a pending drop.
constexpr int DropChoiceTint = 150;

}  // namespace

QString TForm1::StatusText(int moveNumber, int side, bool inCheck) const {
    return UiText(17) + QString::number(moveNumber) + UiText(18) + (side == Black ? UiText(16) : UiText(15)) +
           (inCheck ? UiText(TUiLine::InCheckStatus) : QString());
}

int TForm1::BoardSpan() const { return PB->width() - LabelStrip; }

QColor TForm1::PanelColour() const { return Panel1->palette().color(QPalette::Window); }

TForm1::TShownPosition TForm1::ReadShownPosition() const {
    TShownPosition shown;
    std::memcpy(shown.Colour, Engine->Colour, sizeof shown.Colour);
    std::memcpy(shown.Kind, Engine->Kind, sizeof shown.Kind);
    std::memcpy(shown.Reserve, Engine->Reserve, sizeof shown.Reserve);
    shown.Side = Engine->Side;
    shown.UndoCount = Engine->UndoCount;
    shown.InCheck = Engine->IsInCheck(Engine->Side);
    return shown;
}

TForm1::TShownPosition TForm1::ShownPosition() const { return Thinking() ? thinkingPosition_ : ReadShownPosition(); }

bool TForm1::BoardTurned() const {
    const int item = RGPostaveni->ItemIndex();
    const TPieceColour side = Thinking() ? thinkingPosition_.Side : Engine->Side;
    return item == 1 || (item == 2 && side == Black);
}

QPoint TForm1::SquareOrigin(int square) const {
    int column = square % 8;
    int row = square / 8;
    if (BoardTurned()) {
        column = 7 - column;
        row = 7 - row;
    }
    const double step = BoardSpan() * 0.125;
    return QPoint(static_cast<int>(column * step), static_cast<int>(row * step));
}

int TForm1::SquareAtPoint(int x, int y) const {
    // Points in the label strips, or on a paint box too small to hold a board,
    // name no square.
    const int span = BoardSpan();
    if (span <= 0 || x < 0 || y < 0 || x >= span || y >= span) return -1;
    int column = static_cast<int>(x * 8.0 / span);
    int row = static_cast<int>(y * 8.0 / span);
    column = std::clamp(column, 0, 7);
    row = std::clamp(row, 0, 7);
    if (BoardTurned()) {
        column = 7 - column;
        row = 7 - row;
    }
    return row * 8 + column;
}

void TForm1::Chess1Paint() {
    UpdateMoveList();
    if (PaintScene()) PB->update();
}

bool TForm1::PaintScene() {
    if (PB->width() < MinPaintSize || PB->height() < MinPaintSize) return false;
    // The whole scene goes into the buffer, which PBPaint shows.
    DrawBoard();
    DrawPieces();
    DrawTargets();

    const TShownPosition shown = ShownPosition();
    const std::pair<QLabel*, int> counters[] = {
        {LVBPesec, Pawn}, {LVBKun, Knight}, {LVBStrel, Bishop}, {LVBVez, Rook}, {LVBDama, Queen},
    };
    const std::pair<QLabel*, int> blackCounters[] = {
        {LVCPesec, Pawn}, {LVCKun, Knight}, {LVCStrel, Bishop}, {LVCVez, Rook}, {LVCDama, Queen},
    };
    for (const auto& [label, kind] : counters) label->setText(QString::number(shown.Reserve[White][kind]));
    for (const auto& [label, kind] : blackCounters) label->setText(QString::number(shown.Reserve[Black][kind]));

    // The status line: move number and side to move, and a check in words
    // (the texts are gone only once the window has closed).
    if (UiTexts.Count() > 18) {
        LInf->setText(StatusText(shown.UndoCount / 2 + 1, shown.Side, shown.InCheck));
        // A line too long for the panel is written smaller.
        QFont font = LInf->font();
        int size = StatusPixelSize;
        font.setPixelSize(size);
        while (size > MinStatusPixelSize && QFontMetrics(font).horizontalAdvance(LInf->text()) > LInf->width())
            font.setPixelSize(--size);
        if (LInf->font().pixelSize() != size) LInf->setFont(font);
    }

    // The reserve picture of a pending drop stands on a patch of the selection colour.
    TkImage* picked = DropChoice != NoDropChoice && !GameOver ? dropPicture_ : nullptr;
    if (picked) {
        QColor tint = CDSel.Color;
        tint.setAlpha(DropChoiceTint);
        Shape8->SetBrushColor(tint);
        Shape8->setGeometry(picked->geometry().adjusted(-3, -3, 3, 3));
        Shape8->stackUnder(picked);
        Shape8->show();
    } else {
        Shape8->hide();
    }
    return true;
}

const QImage& TForm1::ScaledBackground(int span) {
    const QImage& source = BoardBackground.Pixels();
    if (scaledBackground_.size() != QSize(span, span) || scaledBackgroundKey_ != source.cacheKey()) {
        scaledBackground_ = source.scaled(span, span, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
        scaledBackgroundKey_ = source.cacheKey();
    }
    return scaledBackground_;
}

const QImage& TForm1::ScaledPiece(int index, int size) {
    const TkPicture& picture = PiecePictures[index];
    ScaledPicture& cached = scaledPieces_[index];
    const qint64 key = picture.Pixels().cacheKey();
    if (cached.SourceKey != key) {
        cached = ScaledPicture();
        cached.SourceKey = key;
    }
    for (const QImage& image : cached.Images)
        if (image.size() == QSize(size, size)) return image;
    QImage& slot = cached.Images[cached.Next];
    cached.Next ^= 1;
    slot = picture.Drawable()
               .convertToFormat(QImage::Format_ARGB32_Premultiplied)
               .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return slot;
}

void TForm1::DrawBoard() {
    const int S = BoardSpan();
    const int q = S / 8;
    const TShownPosition shown = ShownPosition();

    // 24-bit colour held in the painter's native 32-bit layout, which draws
    // several times faster than packed 24-bit pixels.
    if (BoardBuffer.size() != PB->size() || BoardBuffer.format() != QImage::Format_RGB32)
        BoardBuffer = QImage(PB->size(), QImage::Format_RGB32);
    BoardBuffer.fill(PanelColour());
    if (S <= 0) return;

    QPainter painter(&BoardBuffer);

    // The recoloured background picture under the squares.
    if (!BoardBackground.IsEmpty()) painter.drawImage(0, 0, ScaledBackground(S));

    // The origin and the target of the last move, tinted.
    if (LastMoveTo >= 0 && LastMoveTo < 64 && LastMoveFrom >= 0 && LastMoveFrom < 64) {
        QColor tint = CDSel.Color;
        tint.setAlpha(LastMoveTint);
        const int step = static_cast<int>(S * 0.125);
        for (int square : {LastMoveFrom, LastMoveTo}) {
            const QPoint origin = SquareOrigin(square);
            painter.fillRect(QRect(origin.x(), origin.y(), step, step), tint);
        }
    }

    // Bands in the dark-square colour: nine across (the last at the
    // bottom edge), eight down (none at the right edge).
    const QColor dark = CDCerna.Color;
    for (int k = 0; k <= 8; ++k) painter.fillRect(QRect(0, S * k / 8 - 2, S, 4), dark);
    for (int k = 0; k <= 7; ++k) painter.fillRect(QRect(S * k / 8 - 2, 0, 4, S), dark);

    // Five nested frames on the selected square, or on the target of
    // the last move when nothing is selected.
    const int marked = SelectedSquare != -1 ? SelectedSquare : LastMoveTo;
    if (marked >= 0 && marked < 64) {
        const QPoint origin = SquareOrigin(marked);
        painter.setPen(QPen(CDSel.Color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        for (int k = 0; k <= 4; ++k) {
            const int side = q - 16 * k;
            if (side <= 2) break;
            // The outline lies inside the square, as a 2-pixel pen on a
            // rectangle whose right and bottom edges are exclusive.
            painter.drawRect(QRectF(origin.x() + 8 * k + 1, origin.y() + 8 * k + 1, side - 2, side - 2));
        }
    }

    // Thin grid lines in the selection colour along the bands.
    painter.setPen(QPen(CDSel.Color, 1));
    for (int k = 0; k <= 8; ++k) {
        const int at = S * k / 8 - 2;
        painter.drawLine(0, at, S - 1, at);
        painter.drawLine(at, 0, at, S - 1);
    }

    // File letters below the board and row numbers to its right,
    // following the orientation.
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    const QColor panel = PanelColour();
    for (int square : LabelSquares) {
        const QPoint origin = SquareOrigin(square);
        const QString file(QChar('A' + square % 8));
        const QString rank = QString::number(8 - square / 8);

        const QRect fileBox(origin.x(), S, q, LabelStrip);
        painter.fillRect(fileBox, panel);
        painter.setPen(LabelColour);
        painter.drawText(fileBox.translated(0, -2), Qt::AlignCenter, file);

        const QRect rankBox(S, origin.y(), LabelStrip, q);
        painter.fillRect(rankBox, panel);
        painter.drawText(rankBox, Qt::AlignCenter, rank);
    }

    // The frame round the whole picture while the side to move is in check.
    if (shown.InCheck) {
        painter.setPen(QPen(CheckFrameColour, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(3, 3), QPoint(BoardBuffer.width() - 4, BoardBuffer.height() - 4)));
    }
}

void TForm1::DrawPieces() {
    const int S = BoardSpan();
    if (S <= 0 || BoardBuffer.isNull()) return;
    const double step = S * 0.125;
    const TShownPosition shown = ShownPosition();

    // The slide's progress, from 0 at the animation's start to 1 after a second.
    const std::uint32_t elapsed = Dialogs().TickCount() - Anim->Tag;
    const double t = elapsed >= SlideMs ? 1.0 : elapsed / double(SlideMs);

    QPainter painter(&BoardBuffer);
    for (int square = 0; square < 64; ++square) {
        const int kind = shown.Kind[square];
        if (kind == Empty) continue;
        const QPoint to = SquareOrigin(square);
        // The piece that moved last slides from its origin.
        int left = to.x();
        int top = to.y();
        if (square == LastMoveTo && LastMoveFrom >= 0 && LastMoveFrom < 64) {
            const QPoint from = SquareOrigin(LastMoveFrom);
            left = static_cast<int>((to.x() - from.x()) * t + from.x());
            top = static_cast<int>((to.y() - from.y()) * t + from.y());
        }
        const int right = static_cast<int>(left + step);
        const int bottom = static_cast<int>(top + step);
        const int index = PictureIndex(static_cast<TPieceKind>(kind), shown.Colour[square]);
        if (PiecePictures[index].IsEmpty()) continue;
        const int size = right - left;
        if (size <= 0 || bottom - top != size) {
            PiecePictures[index].Draw(painter, QRect(left, top, right - left, bottom - top));
        } else {
            painter.drawImage(left, top, ScaledPiece(index, size));
        }
    }
}

std::uint64_t TForm1::LegalTargets() {
    if (Thinking() || GameOver || Engine->Ply != 0) return 0;
    const int selected = SelectedSquare;
    const bool pieceSelected = selected >= 0 && selected < 64 && Engine->Colour[selected] == Engine->Side;
    if (!pieceSelected && DropChoice > Queen) return 0;
    std::uint64_t targets = 0;
    for (int i = 0; i < Engine->RootMoveCount(); ++i) {
        const TMove m = Engine->MoveList[i].Move;
        const bool wanted =
            pieceSelected ? m.From == selected && m.To != selected : m.From == m.To && m.Piece == DropChoice;
        if (!wanted || ((targets >> m.To) & 1u)) continue;
        // The engine decides: a move is legal when DoMove makes it.
        if (Engine->DoMove(m)) {
            Engine->UndoMove();
            targets |= std::uint64_t{1} << m.To;
        }
    }
    return targets;
}

void TForm1::DrawTargets() {
    const int S = BoardSpan();
    const std::uint64_t targets = LegalTargets();
    if (S <= 0 || BoardBuffer.isNull() || targets == 0) return;
    const double step = S * 0.125;
    QPainter painter(&BoardBuffer);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dot in the middle of an empty square, a ring round a piece that can be taken.
    const QColor dot = CDSel.Color;
    const QColor rim(0, 0, 0, 140);
    for (int square = 0; square < 64; ++square) {
        if (!((targets >> square) & 1u)) continue;
        const QPoint origin = SquareOrigin(square);
        const QPointF centre(origin.x() + step / 2, origin.y() + step / 2);
        if (Engine->Kind[square] == Empty) {
            painter.setPen(QPen(rim, std::max(1.0, step / 50)));
            painter.setBrush(dot);
            painter.drawEllipse(centre, step * 0.11, step * 0.11);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(rim, std::max(3.0, step * 0.09)));
            painter.drawEllipse(centre, step * 0.44, step * 0.44);
            painter.setPen(QPen(dot, std::max(2.0, step * 0.06)));
            painter.drawEllipse(centre, step * 0.44, step * 0.44);
        }
    }
}

void TForm1::AnimTimer() {
    Chess1Paint();
    // Unsigned difference, so that the wrap of the tick count does not cut an animation short.
    if (Dialogs().TickCount() - Anim->Tag > SlideMs) {
        Anim->stop();
        AnimationFinished();
    }
}

void TForm1::Panel1MouseMove(int x, int y) {
    x -= PB->x();
    y -= PB->y();
    if (x < 0 || x > PB->width() || y < 0 || y > PB->height()) return;
    const int square = SquareAtPoint(x, y);
    if (square < 0) return;
    LPolicko->setText(QStringLiteral("[") + QChar('A' + square % 8) + QString::number(8 - square / 8) +
                      QStringLiteral("]"));
}

void TForm1::RGPostaveniClick() { Chess1Paint(); }

void TForm1::Panel1Resize() {
    // The largest square board that leaves room for the side panel, with a
    // pixel of border round it; board and panel stand together, centred.
    const int W = Panel1->width();
    const int H = Panel1->height();
    const int side = std::max(0, std::min(H - 2, W - SidePanelWidth - SidePanelGap - 2));
    const int left = std::max(1, (W - (side + SidePanelGap + SidePanelWidth)) / 2);
    PB->setGeometry(left, 1, side, side);
    PGMnu->setGeometry(PB->x() + side + SidePanelGap, 0, SidePanelWidth, H);
    // The move list in the room right of the side panel, when there is enough.
    const int listLeft = PGMnu->x() + SidePanelWidth + SidePanelGap;
    const int listWidth = std::min(MoveListMaxWidth, W - listLeft - 1);
    SGTahy->setVisible(listWidth >= MoveListMinWidth);
    SGTahy->setGeometry(listLeft, 1, std::max(0, listWidth), side);
}

void TForm1::PBPaint(QPainter& painter) {
    // The paint event draws the scene afresh, so a newly shown or resized
    // board is never stale; Chess1Paint's own calls only schedule it.
    if (PaintScene()) painter.drawImage(0, 0, BoardBuffer);
}

}  // namespace tarnvik
