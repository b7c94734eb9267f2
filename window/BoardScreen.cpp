#include "BoardScreen.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <type_traits>

#include "BoardWidget.h"
#include "MoveListView.h"
#include "Notation.h"
#include "ReviewGraph.h"
#include "SidePanel.h"
#include "TkTexts.h"
#include "WindowContext.h"

namespace tarnvik {

namespace {

// How often the thinking line and the search's end are looked at.
constexpr int ThinkingTickMs = 50;
// How often the running clock is shown and looked at.
constexpr int ClockTickMs = 100;

TUiLine RefusalLine(TRefusal refusal) {
    switch (refusal) {
        case TRefusal::NoOwnPiece: return TUiLine::RefusedNoOwnPiece;
        case TRefusal::CannotGoThere: return TUiLine::RefusedCannotGoThere;
        case TRefusal::LeavesKingInCheck: return TUiLine::RefusedLeavesKingInCheck;
        case TRefusal::KingInCheck: return TUiLine::RefusedKingInCheck;
        case TRefusal::SecondPawnOnFile: return TUiLine::RefusedSecondPawnOnFile;
        case TRefusal::PawnOnLastRank: return TUiLine::RefusedPawnOnLastRank;
        case TRefusal::NotInReserve: return TUiLine::RefusedNotInReserve;
        case TRefusal::Occupied: return TUiLine::RefusedOccupied;
        case TRefusal::Thinking: return TUiLine::RefusedThinking;
        case TRefusal::GameOver:
        case TRefusal::None: break;
    }
    return TUiLine::RefusedGameOver;
}

bool EndsADrag(TGameEvent event) {
    for (TGameEvent ending :
         {TGameEvent::Started, TGameEvent::MoveMade, TGameEvent::TakenBack, TGameEvent::ReplayRewound,
          TGameEvent::ReplayJumped, TGameEvent::Ended, TGameEvent::ThinkingStarted, TGameEvent::Left})
        if (event == ending) return true;
    return false;
}

}  // namespace

BoardScreen::BoardScreen(TGame& game, WindowContext& context, QWidget* parent)
    : TkPanel(parent), game_(game), context_(context) {
    setObjectName(QStringLiteral("boardScreen"));
    SetColor(Qt::black);
    board_ = new BoardWidget(game, context.Values, context.Pictures, context.Dialogs, this);
    board_->setGeometry(1, 1, 600, 600);
    side_ = new SidePanel(this);
    moveList_ = new MoveListView(game, context.Texts, this);
    reviewGraph_ = new ReviewGraph(game, this);
    analysisTimer_ = new TkTimer(this);
    analysisTimer_->setInterval(ThinkingTickMs);
    thinkingTimer_ = new TkTimer(this);
    thinkingTimer_->setInterval(ThinkingTickMs);
    clockTimer_ = new TkTimer(this);
    clockTimer_->setInterval(ClockTickMs);
    game_.AddListener(this);

    // A handler of this screen, run in the guard, with the arguments of the signal it takes.
    const auto guard = [this](auto handler) {
        return [ this, handler ](
            auto&&... args) requires std::is_invocable_v<decltype(handler), BoardScreen*, decltype(args)...> {
            context_.Guarded([&] { (this->*handler)(args...); });
        };
    };
    connect(board_, &BoardWidget::Pressed, this, guard(&BoardScreen::BoardPressed));
    connect(board_, &BoardWidget::Hovered, this, guard(&BoardScreen::BoardHovered));
    connect(board_, &BoardWidget::Dropped, this, guard(&BoardScreen::PieceDropped));
    connect(board_, &BoardWidget::SlideFinished, this, guard(&BoardScreen::MoveShown));
    connect(side_, &SidePanel::ReserveClicked, this, guard(&BoardScreen::ReserveClicked));
    connect(side_, &SidePanel::ReservePressed, this, guard(&BoardScreen::ReservePressed));
    connect(side_, &SidePanel::ReserveDragged, this, guard(&BoardScreen::ReserveDragged));
    connect(side_, &SidePanel::ReserveReleased, this, guard(&BoardScreen::ReserveReleased));
    connect(side_, &SidePanel::NextMoveClicked, this, guard(&BoardScreen::NextMove));
    connect(side_, &SidePanel::FirstMoveClicked, this, guard(&BoardScreen::StepToStart));
    connect(side_, &SidePanel::StepBackClicked, this, guard(&BoardScreen::StepBack));
    connect(side_, &SidePanel::LastMoveClicked, this, guard(&BoardScreen::StepToEnd));
    connect(side_, &SidePanel::DrawClicked, this, guard(&BoardScreen::OfferDraw));
    connect(side_, &SidePanel::TakeBackClicked, this, guard(&BoardScreen::TakeBack));
    connect(side_, &SidePanel::ComputerMoveClicked, this, guard(&BoardScreen::ComputerMoveAsked));
    connect(side_, &SidePanel::ComputerMoveRightPressed, this, guard(&BoardScreen::ComputerMoveAsked));
    connect(side_, &SidePanel::PlayOnClicked, this, guard(&BoardScreen::PlayOn));
    connect(side_, &SidePanel::ResignClicked, this, [this] { context_.Guarded([this] { game_.Resign(); }); });
    connect(side_, &SidePanel::MoveNowClicked, this, guard(&BoardScreen::MoveNow));
    connect(side_, &SidePanel::HintClicked, this, guard(&BoardScreen::AskHint));
    connect(side_, &SidePanel::ReviewClicked, this, guard(&BoardScreen::StartReview));
    connect(side_, &SidePanel::CancelReviewClicked, this,
            [this] { context_.Guarded([this] { game_.CancelReview(); }); });
    connect(analysisTimer_, &QTimer::timeout, this, guard(&BoardScreen::AnalysisTick));
    connect(reviewGraph_, &ReviewGraph::PositionRequested, this,
            [this](int plies) { context_.Guarded([this, plies] { JumpTo(plies); }); });
    connect(side_, &SidePanel::BackClicked, this, &BoardScreen::BackRequested);
    connect(side_, &SidePanel::OrientationChosen, this,
            [this] { context_.Guarded([this] { board_->SetOrientation(side_->Orientation()); }); });
    connect(moveList_, &MoveListView::ReplayToRequested, this,
            [this](int entries) { context_.Guarded([this, entries] { JumpTo(entries); }); });
    connect(thinkingTimer_, &QTimer::timeout, this, guard(&BoardScreen::ThinkingTick));
    connect(clockTimer_, &QTimer::timeout, this, guard(&BoardScreen::ClockTick));
}

BoardScreen::~BoardScreen() { game_.RemoveListener(this); }

void BoardScreen::ShowPictures() { side_->SetPictures(context_.Pictures); }

void BoardScreen::SetCaptions() {
    side_->SetCaptions(context_.Texts);
    // A new set of orientation items starts from the first.
    board_->SetOrientation(side_->Orientation());
    // The end line is in the language's words.
    moveList_->Invalidate();
    if (moveList_->isVisible()) moveList_->Refresh();
}

void BoardScreen::PrepareGame() {
    board_->RecolourBackground();
    side_->ClearNotice();
    board_->show();
}

void BoardScreen::ShowNotice(const QString& text) { side_->ShowNotice(text); }

void BoardScreen::ClockTick() {
    if (!game_.ClockRunning()) {
        side_->ShowClocks(game_);
        if (!game_.TimeControl().On() || game_.IsOver() || game_.IsReplay()) clockTimer_->stop();
        return;
    }
    // A flag that falls ends the game (the end is told through the game's event).
    if (game_.CheckClock()) return;
    side_->ShowClocks(game_);
}

void BoardScreen::Refresh() {
    // The clocks tick while a timed game goes on.
    if (game_.ClockRunning() && !clockTimer_->isActive()) clockTimer_->start();
    side_->ShowClocks(game_);
    // The graph comes and goes with the review.
    if (reviewGraph_->isHidden() == game_.Moves().Reviewed() && moveList_->isVisible()) LayOut();
    reviewGraph_->update();
    moveList_->Refresh();
    side_->ShowControls(game_, context_.Values);
    side_->ShowPosition(game_, context_.Texts, context_.Values);
    board_->Refresh();
}

void BoardScreen::SetOrientation(int orientation) {
    side_->SetOrientation(orientation);
    board_->SetOrientation(orientation);
}

void BoardScreen::StopSlide() { board_->StopSlide(); }

BoardScreen::PausedTimers BoardScreen::PauseTimers() {
    PausedTimers paused{board_->Sliding(), thinkingTimer_->isActive()};
    board_->StopSlide();
    thinkingTimer_->stop();
    return paused;
}

void BoardScreen::ResumeTimers(PausedTimers paused) {
    // A slide ends at its next tick, a search that has ended is played at the next look.
    if (paused.Sliding) board_->ResumeSlide();
    if (paused.Watching) thinkingTimer_->start();
}

QString BoardScreen::GameText() const { return QString::fromStdString(WriteGameText(game_.Moves())); }

QString BoardScreen::PositionText() const {
    return QString::fromStdString(PositionString(game_.Board())) + QLatin1Char('\n') +
           QString::fromStdString(FairyPositionString(game_.Board())) + QLatin1Char('\n');
}

// --- Layout ---------------------------------------------------------------------------

void BoardScreen::resizeEvent(QResizeEvent* event) {
    TkPanel::resizeEvent(event);
    context_.Guarded([this] { LayOut(); });
}

void BoardScreen::SetMoveListUnfolded(bool unfolded) {
    moveListUnfolded_ = unfolded;
    LayOut();
}

void BoardScreen::LayOut() {
    // The largest square board that leaves room for the side panel and the
    // move list, with a pixel of border round it; the three stand together, centred.
    const int W = width();
    const int H = height();
    const bool listShown = W >= MoveListShownFromWidth || moveListUnfolded_;
    const int listRoom = listShown ? MoveListMinWidth + SidePanelGap : 0;
    const int side = std::max(0, std::min(H - 2, W - SidePanel::Width - SidePanelGap - listRoom - 2));
    // The list takes what the board leaves, up to its larger width.
    const int spare = std::max(0, W - (side + SidePanelGap + SidePanel::Width + listRoom + 2));
    const int listWidth = listShown ? MoveListMinWidth + std::min(spare, MoveListMaxWidth - MoveListMinWidth) : 0;
    const int group = side + SidePanelGap + SidePanel::Width + (listShown ? SidePanelGap + listWidth : 0);
    const int left = std::max(1, (W - group) / 2);
    board_->setGeometry(left, 1, side, side);
    side_->setGeometry(board_->x() + side + SidePanelGap, 0, SidePanel::Width, H);
    // The score graph of a reviewed game under the list.
    const bool graphShown = listShown && game_.Moves().Reviewed();
    const int graphHeight = graphShown ? std::min(GraphMaxHeight, side / 3) : 0;
    const int listLeft = side_->x() + SidePanel::Width + SidePanelGap;
    moveList_->setVisible(listShown);
    moveList_->setGeometry(listLeft, 1, listWidth, side - (graphShown ? graphHeight + SidePanelGap : 0));
    reviewGraph_->setVisible(graphShown);
    reviewGraph_->setGeometry(listLeft, 1 + side - graphHeight, listWidth, graphHeight);
    if (listShown) moveList_->Refresh();
    if (graphShown) reviewGraph_->update();
}

// --- Presses ----------------------------------------------------------------------------

void BoardScreen::Refuse(TUiLine reason) { side_->ShowNotice(context_.Text(reason)); }

bool BoardScreen::ContextMenuWanted(QPoint point) const {
    // Presses refused while the computer thinks or a move is shown stay refused.
    if (game_.Thinking() || board_->Sliding()) return false;
    if (game_.IsReplay() || game_.IsOver()) return true;
    const int square = board_->SquareAt(point);
    if (square < 0) return true;
    // A press that picks, moves or drops is the game's.
    const TCBoard& board = game_.Board();
    return board.Colour[square] != board.Side && game_.PickedSquare() == -1 && game_.PickedKind() == TGame::NoPick;
}

bool BoardScreen::PressTaken() {
    // The replay moves by its own buttons and its list.
    if (game_.IsReplay()) return false;
    side_->ClearNotice();
    // Presses while the computer thinks or a move is shown are not kept for later.
    if (const TRefusal refusal = game_.PressRefusal(); refusal != TRefusal::None) {
        Refuse(RefusalLine(refusal));
        return false;
    }
    if (board_->Sliding()) {
        // The player's own move is shown: the computer thinks next.
        if (game_.ComputerToMove()) {
            Refuse(TUiLine::RefusedThinking);
            return false;
        }
        // The other side's move is shown and the press is the player's: the slide ends at once.
        board_->FinishSlide();
        if (const TRefusal refusal = game_.PressRefusal(); refusal != TRefusal::None) {
            Refuse(RefusalLine(refusal));
            return false;
        }
    }
    return true;
}

void BoardScreen::BoardPressed(Qt::MouseButton button, QPoint point) {
    board_->EndDrag();
    if (button == Qt::RightButton && ContextMenuWanted(point)) {
        emit ContextMenuRequested(board_->mapToGlobal(point));
        return;
    }
    if (!PressTaken()) return;
    // A press outside the 8 x 8 squares names no square and is ignored.
    const int square = board_->SquareAt(point);
    if (square < 0) return;
    const TRefusal refusal = game_.Press(square, button == Qt::RightButton);
    if (refusal != TRefusal::None) return Refuse(RefusalLine(refusal));
    // A left press that picked a piece may go on as its drag.
    const TCBoard& board = game_.Board();
    if (button == Qt::LeftButton && game_.PickedSquare() == square && board.Colour[square] == board.Side)
        board_->ArmDrag(PictureIndex(static_cast<TPieceKind>(board.Kind[square]), board.Side), square, point);
}

void BoardScreen::PieceDropped(QPoint point) {
    if (!PressTaken()) return;
    // Let go outside the squares, the piece goes back and stays picked.
    const int square = board_->SquareAt(point);
    if (square < 0) return;
    const QScopedValueRollback<bool> dropping(dropping_, true);
    const TRefusal refusal = game_.DropAt(square);
    if (refusal != TRefusal::None) Refuse(RefusalLine(refusal));
}

void BoardScreen::ReservePressed(TPieceColour colour, int kind, QPoint globalPosition) {
    board_->EndDrag();
    reservePressColour_ = colour;
    reservePressKind_ = kind;
    // What is dropped is the side to move's piece, whatever the picture's colour.
    board_->ArmDrag(PictureIndex(static_cast<TPieceKind>(kind), game_.SideToMove()), -1,
                    board_->mapFromGlobal(globalPosition));
}

void BoardScreen::ReserveDragged(QPoint globalPosition) {
    // The drag's start picks the piece as a click on its picture does.
    if (!board_->DragTo(board_->mapFromGlobal(globalPosition))) return;
    ReserveClicked(reservePressColour_, reservePressKind_);
    if (game_.PickedKind() != reservePressKind_) board_->EndDrag();
}

void BoardScreen::ReserveReleased(QPoint globalPosition) {
    if (board_->EndDrag()) PieceDropped(board_->mapFromGlobal(globalPosition));
}

void BoardScreen::BoardHovered(QPoint point) {
    if (point.x() < 0 || point.x() > board_->width() || point.y() < 0 || point.y() > board_->height()) return;
    const int square = board_->SquareAt(point);
    if (square < 0) return;
    side_->ShowHoveredSquare(QStringLiteral("[") + QString::fromStdString(SquareName(square)).toUpper() +
                             QStringLiteral("]"));
}

void BoardScreen::ReserveClicked(TPieceColour colour, int kind) {
    side_->ClearNotice();
    const TRefusal refusal = game_.PickReserve(colour, kind);
    if (refusal != TRefusal::None) Refuse(RefusalLine(refusal));
}

// --- Buttons -------------------------------------------------------------------------------

void BoardScreen::MoveNow() {
    if (game_.HintSought()) return game_.HintNow();
    game_.MoveNow();
}

void BoardScreen::AskHint() {
    if (game_.HintSought()) return;
    side_->ClearNotice();
    if (game_.PressRefusal() != TRefusal::None && game_.IsOver()) return Refuse(TUiLine::RefusedGameOver);
    TStrongLimits limits;
    limits.MoveTimeMs = HintTimeMs;
    if (!game_.AskHint(limits)) return;
    thinkingSince_ = context_.Dialogs.TickCount();
    analysisTimer_->start();
}

void BoardScreen::StartReview() {
    side_->ClearNotice();
    TStrongLimits limits;
    limits.MoveTimeMs = side_->ReviewMsPerPosition();
    if (!game_.StartReview(limits)) return;
    side_->ShowReviewProgress(0, game_.ReviewCount(), context_.Texts);
    analysisTimer_->start();
}

void BoardScreen::ShowHint() {
    const TMove hint = game_.Hint();
    if (hint.From == NoSquare) return;
    side_->ShowNotice(FillText(context_.Text(TUiLine::HintLine), {QString::fromStdString(MoveToString(hint))}));
}

void BoardScreen::AnalysisTick() {
    if (game_.HintSought()) {
        if (game_.HintSearchDone()) {
            game_.FinishHint();
        } else {
            const std::uint32_t elapsed = context_.Dialogs.TickCount() - thinkingSince_;
            side_->ShowThinking(FillText(context_.Text(TUiLine::ThinkingLine),
                                         {QString::number(elapsed / 1000), QString::number(elapsed / 100 % 10),
                                          QString::number(game_.HintProgress().Depth)}));
        }
    }
    if (game_.ReviewRunning()) {
        if (game_.ReviewSearchDone())
            game_.FinishReview();
        else
            side_->ShowReviewProgress(game_.ReviewFinished(), game_.ReviewCount(), context_.Texts);
    }
    if (!game_.HintSought() && !game_.ReviewRunning()) analysisTimer_->stop();
}

bool BoardScreen::ReadyToStep() {
    if (game_.Thinking()) return false;
    // A press during a slide ends it.
    board_->FinishSlide();
    side_->ClearNotice();
    if (!game_.IsReplay() && !game_.ReplayEndedGame()) return false;
    return true;
}

void BoardScreen::JumpTo(int entries) {
    if (!ReadyToStep()) return;
    game_.ReplayTo(std::clamp(entries, 0, game_.ReplayEntries()));
    Refresh();
}

void BoardScreen::StepToStart() { JumpTo(0); }

void BoardScreen::StepBack() {
    if (!ReadyToStep()) return;
    game_.ReplayBack();
    Refresh();
}

void BoardScreen::StepForward() { Step(false); }

void BoardScreen::NextMove() { Step(true); }

void BoardScreen::Step(bool restartAtEnd) {
    const bool wasSliding = board_->Sliding();
    if (!ReadyToStep()) return;
    const int position = game_.ReplayPosition();
    if (position >= game_.ReplayEntries() && !restartAtEnd) return;
    if (wasSliding && position < game_.ReplayEntries()) {
        // Steps pressed in quick succession show at once.
        game_.ReplayTo(position + 1);
    } else {
        game_.ReplayStep();
    }
    Refresh();
}

void BoardScreen::StepToEnd() { JumpTo(game_.ReplayEntries()); }

void BoardScreen::OfferDraw() {
    switch (game_.OfferDraw()) {
        case TDrawAnswer::Declined:
            context_.Dialogs.MessageBox(context_.Text(TUiLine::DrawOfferCaption), context_.Text(TUiLine::DrawDeclined));
            return;
        case TDrawAnswer::Agreed:
        case TDrawAnswer::MarksCleared:
            // The marks are gone, and so is the slide.
            board_->StopSlide();
            Refresh();
            return;
        case TDrawAnswer::Ignored: return;
    }
}

void BoardScreen::TakeBack() {
    if (game_.Thinking()) return;
    side_->ClearNotice();
    game_.TakeBack();
    Refresh();
}

void BoardScreen::ComputerMoveAsked() {
    // Offered in games of two players when the settings say so.
    if (!context_.Values.ComputerMoveButtonShown) return;
    game_.ComputerMove();
}

void BoardScreen::PlayOn() {
    if (!game_.IsReplay() || game_.Thinking()) return;
    side_->ClearNotice();
    if (game_.IsOver()) return Refuse(TUiLine::RefusedGameOver);
    board_->StopSlide();
    if (context_.Dialogs.Ask(context_.Text(TUiLine::PlayOnCaption), context_.Text(TUiLine::PlayOnQuestion),
                             context_.Text(TUiLine::TwoPlayersCaption), context_.Text(TUiLine::VsComputerCaption))) {
        game_.PlayOn();
        Refresh();
        return;
    }
    emit PlayOnAgainstComputerRequested();
}

// --- The game's changes ------------------------------------------------------------------------

void BoardScreen::GameChanged(TGameEvent event) {
    // A drag ends when the game or its position changes under it.
    if (EndsADrag(event)) board_->EndDrag();
    switch (event) {
        case TGameEvent::MoveMade:
            // The move is shown whether or not the game has ended; a dragged
            // piece already stands where it went.
            if (context_.Values.Animate && !dropping_) {
                board_->StartSlide();
                Refresh();
            } else {
                MoveShown();
            }
            return;
        case TGameEvent::ReplayRewound:
        case TGameEvent::ReplayJumped:
            board_->StopSlide();
            Refresh();
            return;
        case TGameEvent::Ended:
            Refresh();
            ShowEnd();
            return;
        case TGameEvent::ThinkingStarted:
            thinkingSince_ = context_.Dialogs.TickCount();
            UpdateThinkingLine();
            thinkingTimer_->start();
            Refresh();
            return;
        case TGameEvent::ThinkingEnded:
            thinkingTimer_->stop();
            side_->HideThinking();
            side_->ClearNotice();
            Refresh();
            return;
        case TGameEvent::HintChanged:
            if (!game_.HintSought() && !game_.Thinking()) side_->HideThinking();
            ShowHint();
            Refresh();
            return;
        case TGameEvent::ReviewChanged: Refresh(); return;
        case TGameEvent::ReplayBroken: emit ReplayBroken(); return;
        case TGameEvent::Left: board_->StopSlide(); return;
        case TGameEvent::Started:
        case TGameEvent::TakenBack:
        case TGameEvent::MarksChanged: Refresh(); return;
    }
}

void BoardScreen::MoveShown() {
    // The computer's turn starts its thinking; after the end nothing more happens.
    if (game_.IsOver()) return;
    if (game_.ComputerToMove()) game_.ComputerMove();
    Refresh();
}

void BoardScreen::UpdateThinkingLine() {
    const std::uint32_t elapsed = context_.Dialogs.TickCount() - thinkingSince_;
    const TSearchWorker::TProgress progress = game_.SearchProgress();
    side_->ShowThinking(FillText(
        context_.Text(TUiLine::ThinkingLine),
        {QString::number(elapsed / 1000), QString::number(elapsed / 100 % 10), QString::number(progress.Depth)}));
}

void BoardScreen::ThinkingTick() {
    if (!game_.Thinking()) {
        thinkingTimer_->stop();
        return;
    }
    if (game_.SearchDone()) {
        game_.FinishThinking();
        return;
    }
    UpdateThinkingLine();
}

// --- The end of a game -----------------------------------------------------------------------------

QString BoardScreen::EndMessage() const {
    // The side not to move has won.
    const QString result = IsWonEnd(game_.End())
                               ? context_.Text(TUiLine::WinnerLeadIn) +
                                     context_.Text(game_.EndSide() == Black ? TUiLine::WhiteName : TUiLine::BlackName)
                               : context_.Text(TUiLine::DrawnText);
    return result + QLatin1Char('\n') + context_.Text(EndReasonLine(game_.End()));
}

void BoardScreen::ShowEnd() {
    context_.Dialogs.MessageBox(context_.Text(TUiLine::GameEndCaption), EndMessage());
    // A replayed record is never saved again; a record has no start position.
    if (game_.IsReplay()) return;
    if (game_.StartsFromStartPosition())
        OfferToSaveRecord();
    else
        context_.Dialogs.MessageBox(context_.Text(TUiLine::RecordNameCaption),
                                    context_.Text(TUiLine::RecordNeedsStartPosition));
}

void BoardScreen::OfferToSaveRecord() {
    const QString declined = context_.Text(TUiLine::RecordNameDeclined);
    QString answer = declined;
    for (;;) {
        // Cancel, or the preset answer left as it stands, saves nothing.
        if (!context_.Dialogs.InputQuery(context_.Text(TUiLine::RecordNameCaption),
                                         context_.Text(TUiLine::RecordNamePrompt), answer))
            return;
        if (answer == declined) return;

        QString problem = context_.Records.NameProblem(answer);
        if (problem.isEmpty()) {
            try {
                context_.Records.Save(answer, game_.Record());
                return;
            } catch (const TkError& failure) {
                problem = failure.Message();
            }
        }
        // The game stays saveable: say why and ask again with the same name
        // (an empty one is not named).
        const QString refused = answer.trimmed().isEmpty()
                                    ? QString()
                                    : FillText(context_.Text(TUiLine::RecordNotSaved), {answer}) + QLatin1Char('\n');
        context_.Dialogs.MessageBox(context_.Text(TUiLine::RecordNameCaption), refused + problem);
    }
}

}  // namespace tarnvik
