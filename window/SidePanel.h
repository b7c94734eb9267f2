// The side panel of the board screen: the status line, the reserves with their
// counts, the orientation, the hovered square, the game's buttons, the
// computer's thinking line and the reason of a refused press. It shows the
// game and reports its buttons; it keeps no game state.
#pragma once

#include <QPoint>
#include <QString>

#include "Controls.h"
#include "TchsTypes.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace tarnvik {

class LanguageTexts;
class TGame;
struct BoardPictures;
struct Settings;

class SidePanel : public TkPanel {
    Q_OBJECT
public:
    // Wide enough for the longest status line.
    static constexpr int Width = 196;

    explicit SidePanel(QWidget* parent = nullptr);

    // The reserve pictures from the piece pictures.
    void SetPictures(const BoardPictures& pictures);
    void SetCaptions(const LanguageTexts& texts);

    // The reserve counts, the status line and the mark of the picked reserve picture.
    void ShowPosition(const TGame& game, const LanguageTexts& texts, const Settings& settings);
    // The buttons the game offers now, and which of them act.
    void ShowControls(const TGame& game, const Settings& settings);

    // The status line: the move number and the side to move, and a check.
    static QString StatusText(const LanguageTexts& texts, int moveNumber, int side, bool inCheck);

    // A line under the game's buttons until the next press: why a press was
    // refused, the hint found, a notice such as a resumed game.
    void ShowNotice(const QString& text);
    void ClearNotice();
    // The computer's thinking line, shown while it thinks.
    void ShowThinking(const QString& line);
    void HideThinking();

    void ShowHoveredSquare(const QString& name);

    // The review's progress: positions looked at, of count.
    void ShowReviewProgress(int finished, int count, const LanguageTexts& texts);
    // The thinking time for each position of a review chosen in the panel.
    int ReviewMsPerPosition() const;
    // Both clocks of a timed game, the running one marked; hidden without a clock.
    void ShowClocks(const TGame& game);
    // A clock's time as shown: h:mm:ss, m:ss, and tenths below ten seconds.
    static QString ClockText(int ms);

    // Orientation: 0 White below, 1 Black below, 2 the side to move below.
    int Orientation() const;
    void SetOrientation(int orientation);

signals:
    void BackClicked();
    // The replay's steps: to its start, one back, one forward, to its end.
    void FirstMoveClicked();
    void StepBackClicked();
    void NextMoveClicked();
    void LastMoveClicked();
    void ResignClicked();
    void DrawClicked();
    void TakeBackClicked();
    // The computer-move button: clicked, or pressed with the right button.
    void ComputerMoveClicked();
    void ComputerMoveRightPressed();
    void MoveNowClicked();
    void PlayOnClicked();
    void HintClicked();
    void ReviewClicked();
    void CancelReviewClicked();
    void ReserveClicked(tarnvik::TPieceColour colour, int kind);
    // A left press on a reserve picture, the pointer moved on from it with
    // the button held, and the release: points on the screen.
    void ReservePressed(tarnvik::TPieceColour colour, int kind, QPoint globalPosition);
    void ReserveDragged(QPoint globalPosition);
    void ReserveReleased(QPoint globalPosition);
    void OrientationChosen();

private:
    // Move now and the thinking line below the computer-move button, or in
    // its place when it is hidden.
    void PlaceComputerControls();

    QLabel* statusLabel_;
    QLabel* reserveHeading_;
    TkImage* reserveImages_[2][5];
    QLabel* reserveCounts_[2][5];
    TkShape* pickMark_;
    TkRadioGroup* orientationGroup_;
    QLabel* hoveredSquareLabel_;
    TkButton* backButton_;
    TkButton* firstMoveButton_;
    TkButton* stepBackButton_;
    TkButton* nextMoveButton_;
    TkButton* lastMoveButton_;
    TkButton* resignButton_;
    TkButton* drawButton_;
    TkButton* playOnButton_;
    TkButton* hintButton_;
    TkButton* reviewButton_;
    QComboBox* reviewTimeBox_;
    QProgressBar* reviewProgress_;
    TkButton* cancelReviewButton_;
    TkButton* takeBackButton_;
    QLabel* noticeLabel_;
    TkButton* computerMoveButton_;
    TkButton* moveNowButton_;
    QLabel* thinkingLabel_;
    QLabel* clockLabels_[2];
};

}  // namespace tarnvik
