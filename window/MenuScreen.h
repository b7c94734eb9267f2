// The menu screen over its picture: the language box, the square colours, the
// Animate box, the four menu buttons, the side choice with the computer's
// level and limits, the list of records, the version, the web links and the credits
// line. It lays itself out and reports what the player chose.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "Controls.h"
#include "Game.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarnvik {

class LanguageTexts;
class TCSpinEdit;
struct BoardPictures;
struct WindowContext;

class MenuScreen : public TkPanel {
    Q_OBJECT
public:
    // The parts besides the controls every part shows.
    enum class TPart { Menu, SideChoice, RecordList };

    explicit MenuScreen(WindowContext& context, QWidget* parent = nullptr);

    // The kings of the side choice, once the piece pictures are loaded.
    void ShowPictures(const BoardPictures& pictures);
    // The swatches in the colours of the settings.
    void ShowColours();
    // The entries of the language box: the languages of the list.
    void ShowLanguages(const LanguageTexts& texts);
    // Shows language i in the box without a change event (-1: nothing).
    void ShowLanguage(int i);
    // The first language whose name equals the box's text ignoring case, or -1.
    int ChosenLanguage() const;
    void SetCaptions(const LanguageTexts& texts);

    void ShowPart(TPart part);
    // The way back of the side choice and the list is offered.
    bool BackShown() const;
    // The download page's button: not in an installed game, which its package
    // manager updates.
    void ShowDownload(bool shown);
    // The records of the list as (item, file name).
    void ShowRecords(const QList<std::pair<QString, QByteArray>>& records);
    // The file name of the chosen record, if one is chosen.
    std::optional<QByteArray> ChosenRecord() const;
    // The computer's level and the search limits of the side choice's fields
    // (a text that is no number reads as the minimum).
    TSearchLimits ComputerLimits() const;
    // The kept choices of the settings shown: Animate, the computer's limits, the clock.
    void ShowChoices();
    // The choices shown into the settings, to be kept.
    void KeepChoices();
    // The time control chosen: minutes per side (0: none) and seconds added per move.
    int ClockMinutes() const;
    int ClockIncrement() const;

    // Places the centred column, the side choice, the list and the links for the panel's size.
    void LayOut();

signals:
    // The text of the language box changed (typed or chosen); typing ended.
    void LanguageTextChanged();
    void LanguageEditingFinished();
    void TwoPlayersClicked();
    void VsComputerClicked();
    void RecordsClicked();
    void GuideClicked();
    void WebsiteClicked();
    void DownloadClicked();
    void BackClicked();
    // Ctrl+V in the language box: the window's paste.
    void PasteRequested();
    // A side was chosen: the player's.
    void SideChosen(tarnvik::TPieceColour playerSide);
    // A mouse button released over the list of records.
    void RecordListReleased(Qt::MouseButton button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The language box leaves Ctrl+V to the window's paste.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The clock's own fields show only with the own choice.
    void ShowClockFields();
    // The fields that the chosen level uses, on the side choice.
    void ShowLevelFields();
    TComputerLevel ChosenLevel() const;
    void ChooseColour(QColor& colour, TkShape* swatch);

    WindowContext& context_;
    TkImage* backgroundImage_;
    QComboBox* languageBox_;
    QLabel* coloursHeading_;
    TkShape* lightSquaresSwatch_;
    TkShape* darkSquaresSwatch_;
    TkShape* selectionSwatch_;
    QCheckBox* animateBox_;
    TkButton* vsComputerButton_;
    TkButton* twoPlayersButton_;
    TkButton* recordsButton_;
    TkButton* guideButton_;
    TkButton* backButton_;
    QLabel* recordListHeading_;
    TkListBox* recordList_;
    QLabel* sideChoiceHeading_;
    TkImage* whiteKingImage_;
    TkImage* blackKingImage_;
    QLabel* levelCaption_;
    QComboBox* levelBox_;
    QLabel* depthCaption_;
    TCSpinEdit* depthField_;
    QLabel* secondsCaption_;
    TCSpinEdit* secondsField_;
    QLabel* clockCaption_;
    QComboBox* clockBox_;
    QLabel* clockMinutesCaption_;
    TCSpinEdit* clockMinutesField_;
    QLabel* clockIncrementCaption_;
    TCSpinEdit* clockIncrementField_;
    // The strong player's time per move.
    QLabel* moveTimeCaption_;
    TCSpinEdit* moveTimeField_;
    QLabel* versionLabel_;
    TkButton* downloadButton_;
    TkButton* websiteButton_;
    QLabel* creditsLabel_;
};

}  // namespace tarnvik
