// The game flow: starting games, entering moves and drops, the computer's
// move, take-backs and the end of a game.
#include <QCheckBox>
#include <QLabel>

#include "GameEnd.h"
#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

// Makes the first legal move of the regenerated ply-0 list; false when there is none.
bool PlayFirstLegalMove(TCBoard& engine, TMove& played) {
    engine.Ply = 0;
    engine.GenerateMoves(false);
    return FindFirstLegalMove(engine, played) && engine.DoMove(played);
}

// Record bytes (see the record format): a drop's third byte, and the single
// bytes of an agreed draw and of a resignation.
constexpr std::uint8_t DropMark = 10;
constexpr std::uint8_t DrawEntry = 98;
constexpr std::uint8_t ResignationEntry = 99;
// DropChoice when no reserve piece is pending.
constexpr std::uint8_t NoDropChoice = 100;

// Coordinate bytes of a square in a record: column 0 is file h, row 0 rank 1.
std::uint8_t RecordColumn(int square) { return static_cast<std::uint8_t>(7 - square % 8); }
std::uint8_t RecordRow(int square) { return static_cast<std::uint8_t>(7 - square / 8); }

}  // namespace

// --- Starting a game ----------------------------------------------------------

void TForm1::RecolourBackground() {
    // Each game starts from the picture as loaded, so square colours chosen in
    // the menu since the last game show in the next one.
    if (loadedBackground_.IsEmpty()) loadedBackground_ = BoardBackground;
    if (loadedBackground_.IsEmpty()) return;
    BoardBackground = loadedBackground_;

    const QColor light = Shape1->BrushColor();
    const QColor dark = Shape2->BrushColor();
    const std::uint8_t lightBgr[3] = {static_cast<std::uint8_t>(light.blue()),
                                      static_cast<std::uint8_t>(light.green()),
                                      static_cast<std::uint8_t>(light.red())};
    const std::uint8_t darkBgr[3] = {static_cast<std::uint8_t>(dark.blue()),
                                     static_cast<std::uint8_t>(dark.green()),
                                     static_cast<std::uint8_t>(dark.red())};
    for (int y = 0; y < BoardBackground.Height(); ++y) {
        std::uint8_t* pixel = BoardBackground.ScanLine(y);
        for (int x = 0; x < BoardBackground.Width(); ++x, pixel += 3) {
            const std::uint8_t* colour = nullptr;
            if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255)
                colour = lightBgr;
            else if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                colour = darkBgr;
            if (colour) std::copy(colour, colour + 3, pixel);
        }
    }
}

void TForm1::StartGame() {
    // Step 1.
    RecolourBackground();
    // Step 2.
    VsComputer = false;
    Button9->hide();
    PB->show();
    // Step 3.
    Engine->NewGame();
    // Step 4.
    DropChoice = NoDropChoice;
    GameOver = false;
    // Step 5.
    Button14->show();
    Chess1Paint();
}

void TForm1::Button2Click() {
    PMenu->hide();
    StartGame();
    BRemis->show();
    BVzdat->show();
    BNavrat->show();
    BDT->hide();
    Button9->setVisible(ComputerMoveButtonShown);
}

void TForm1::Button13Click() {
    const std::initializer_list<QWidget*> shown = {Image5,   Image7,    Label12,   Label14,
                                                   Label15,  CSpinEdit1, CSpinEdit2};
    const std::initializer_list<QWidget*> hidden = {Button2, Button4, Button8,
                                                    Button13, BRemis, BVzdat};
    for (QWidget* control : shown) control->show();
    for (QWidget* control : hidden) control->hide();
}

void TForm1::Image7Click(TkImage* picture) {
    // Step 1.
    Button2Click();
    // Step 2.
    VsComputer = true;
    Button9->hide();
    // Step 3. The fields read as their minimum when their text is no number.
    Engine->TimeBudgetMs = CSpinEdit2->Value() * 1000;
    Engine->MaxDepth = CSpinEdit1->Value();
    // Step 4.
    if (picture == Image5) {
        ComputerPlaysWhite = false;
    } else {
        ComputerPlaysWhite = true;
        Button9Click(nullptr);
    }
}

// --- Entering moves -------------------------------------------------------------

void TForm1::ChessMouseDown(Qt::MouseButton button, int x, int y) {
    // Step 1.
    if (GameOver || Anim->isActive()) return;
    // Step 2. A press outside the 8 x 8 squares names no square and is ignored.
    const int pos = SquareAtPoint(x, y);
    if (pos < 0 || pos > 63) return;

    // Step 3. A piece of the side to move.
    if (Engine->Colour[pos] == Engine->Side) {
        if (button == Qt::RightButton && SelectedSquare != -1) {
            if (Engine->PlayUserMove(SelectedSquare, pos, AnyPiece)) {
                LastMoveTo = pos;
                AfterMove();
                return;
            }
            // The right button may name the target first and the piece second.
            if (Engine->PlayUserMove(pos, SelectedSquare, AnyPiece)) {
                LastMoveTo = SelectedSquare;
                SelectedSquare = pos;
                AfterMove();
                return;
            }
        }
        if (pos == SelectedSquare) return;
        SelectedSquare = pos;
        Chess1Paint();
        return;
    }

    // Step 4. An empty square or a piece of the opponent.
    // A selected square equal to pos is the target of a drop attempt; the drop
    // is tried below with the chosen kind, never as "any piece".
    if (SelectedSquare != -1 && SelectedSquare != pos &&
        Engine->PlayUserMove(SelectedSquare, pos, AnyPiece)) {
        LastMoveTo = pos;
        AfterMove();
        return;
    }
    if (DropChoice == NoDropChoice) return;
    SelectedSquare = pos;
    if (Engine->PlayUserMove(pos, pos, DropChoice)) {
        DropChoice = NoDropChoice;
        LastMoveTo = pos;
        AfterMove();
    }
    // A refused drop keeps the square selected and the choice pending; the
    // selection shows at the next repaint.
}

void TForm1::IVBPeseClick(TkImage* picture) {
    SelectedSquare = -1;
    DropChoice = static_cast<std::uint8_t>(picture->Tag);
}

void TForm1::WriteMoveEntry(int from, int to) {
    std::uint8_t entry[4] = {RecordColumn(from), RecordRow(from), 0, 0};
    if (from == to) {
        // A drop: the kind is read from the board, after the drop.
        entry[2] = DropMark;
        entry[3] = static_cast<std::uint8_t>(Engine->Kind[to] + 1);
    } else {
        entry[2] = RecordColumn(to);
        entry[3] = RecordRow(to);
    }
    GameRecord.Write(entry, sizeof entry);
}

void TForm1::AfterMove() {
    // Step 1.
    if (GameOver) return;
    // Step 2.
    WriteMoveEntry(SelectedSquare, LastMoveTo);
    // Step 3.
    LastMoveFrom = SelectedSquare;
    SelectedSquare = -1;

    // Steps 4 and 5. The end tests, the first that holds deciding.
    const TGameEnd end = GameEndAfterMove(*Engine);
    if (end != TGameEnd::None) FinishGame(Engine->Side, IsDrawnEnd(end));

    // Step 6.
    if (CBAnimate->isChecked()) {
        Anim->Tag = Dialogs().TickCount();
        Anim->start();
        Chess1Paint();
    } else {
        AnimationFinished();
    }
}

void TForm1::AnimationFinished() {
    // Step 1.
    if (GameOver) return;
    // Step 2.
    const int computerSide = ComputerPlaysWhite ? White : Black;
    if (VsComputer && Engine->Side == computerSide) Button9Click(nullptr);
    // Step 3.
    SelectedSquare = -1;
    Chess1Paint();
}

// --- The computer's move --------------------------------------------------------

void TForm1::Button9Click(QObject* sender) {
    // Steps 1 and 2.
    if (GameOver) return;
    if (sender && !ComputerMoveButtonShown) return;
    // Step 3.
    Button9->setEnabled(false);
    // The window takes no input while the computer thinks: show the position
    // it thinks about first.
    Chess1Paint();
    Panel1->repaint();

    // Step 4. The search needs at least one listed move; with none there is
    // nothing to choose from.
    TMove best{NoSquare, NoSquare, 0};
    if (Engine->RootMoveCount() > 0) {
        Engine->FindBestMove();
        best = Engine->PrincipalVariation[0][0];
    }

    // Step 5. No move found: the computer resigns.
    if (best.From >= 64) {
        BVzdatClick();
        Button9->setEnabled(true);
        return;
    }
    // Step 6. A search cut off before any move was searched to the end may
    // return a move that leaves its king attacked; the computer then plays the
    // first legal move of its list instead, so that it never stays to move.
    if (!Engine->DoMove(best) && !PlayFirstLegalMove(*Engine, best)) {
        BVzdatClick();
        Button9->setEnabled(true);
        return;
    }
    // Step 7.
    LastMoveTo = best.To;
    SelectedSquare = best.From;
    Engine->Ply = 0;
    Engine->GenerateMoves(false);
    AfterMove();
    Button9->setEnabled(true);
}

void TForm1::Button9MouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton) Button9Click(Button9);
}

// --- Resignation, draw and take-back -------------------------------------------

void TForm1::BVzdatClick() { EndByResignation(); }

void TForm1::BRemisClick() {
    EndInDraw();
    ResetPlayState();
}

void TForm1::EndByResignation() {
    if (GameOver) return;
    GameRecord.WriteByte(ResignationEntry);
    FinishGame(Engine->Side, false);
}

void TForm1::EndInDraw() {
    if (GameOver) return;
    GameRecord.WriteByte(DrawEntry);
    FinishGame(Engine->Side, true);
}

void TForm1::Button14Click() {
    if (Engine->UndoCount > 1) {
        // Step 1. One move of each side.
        Engine->TakeBackMove();
        Engine->TakeBackMove();
        TkByteStream& stream = ReplayStream ? *ReplayStream : GameRecord;
        stream.Seek(stream.Position() - 8);
        // The marks of the moves taken back would frame and slide pieces
        // that are no longer there.
        SelectedSquare = -1;
        LastMoveTo = -1;
    } else {
        // Step 2. Fewer than two half-moves: the game starts again.
        Engine->NewGame();
        if (ReplayStream) {
            ReplayStream->Seek(0);
            ResetPlayState();
            Engine->NewGame();
            GameOver = false;
        } else {
            GameRecord.Seek(0);
            SelectedSquare = -1;
            LastMoveTo = -1;
            if (VsComputer && ComputerPlaysWhite) Button9Click(nullptr);
        }
    }
    // Step 3.
    Chess1Paint();
}

// --- The end of a game ------------------------------------------------------------

void TForm1::FinishGame(int sideToMove, bool draw) {
    // Step 1.
    GameOver = true;
    Chess1Paint();
    Button14->hide();
    // Step 2. The side not to move has won.
    const QString text =
        draw ? UiText(21) : UiText(19) + (sideToMove == Black ? UiText(15) : UiText(16));
    Dialogs().MessageBox(UiText(20), text);
    // Step 3. A replayed record is never saved again.
    if (!ReplayStream) OfferToSaveRecord();
}

QString TForm1::RecordNameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A record name cannot contain \"/\" or \"\\\".");
    if (name.contains(QChar(0))) return QStringLiteral("A record name cannot contain a null character.");
    return QString();
}

bool TForm1::SaveRecord(const QString& name, QString& error) {
    try {
        SaveRecordFile(name, GameRecord.Data());
        return true;
    } catch (const TkError& failure) {
        error = failure.Message();
        return false;
    }
}

void TForm1::OfferToSaveRecord() {
    const QString declined = UiText(22);
    QString answer = declined;
    for (;;) {
        // Cancel, or the preset answer left as it stands, saves nothing.
        if (!Dialogs().InputQuery(UiText(23), UiText(24), answer)) return;
        if (answer == declined) return;

        QString problem = RecordNameProblem(answer);
        if (problem.isEmpty() && SaveRecord(answer, problem)) return;
        // The game stays saveable: say why and ask again with the same name.
        Dialogs().MessageBox(UiText(23), QStringLiteral("The game could not be saved as \"%1\".\n%2")
                                             .arg(answer, problem));
    }
}

void TForm1::ResetPlayState() {
    Anim->stop();
    SelectedSquare = -1;
    LastMoveTo = -1;
    GameRecord.Clear();
}

}  // namespace tarnvik
