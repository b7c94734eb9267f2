/*
 * Builds the menu's controls once, in the constructor, and afterwards only shows, hides, fills and
 * moves them. The menu, the list of records and the side choice share the middle of the screen:
 * ShowPart picks one of them, ShowLevelFields then picks the fields of the chosen level, and
 * LayOut places the result. LayOut reads which controls are hidden and how large they are, so
 * visibility and captions must be set before it runs. Choices travel between the controls and the
 * settings through ShowChoices and KeepChoices, while the colours and the animation box write to
 * the settings at once. What the player starts from here goes out as signals.
 */
#include "MenuScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

#include "SpinEdit.h"
#include "System.h"
#include "TkTexts.h"
#include "WindowContext.h"
#include "WindowStyle.h"

#ifndef TARNVIK_VERSION
// Has to be a string literal, because the constructor passes it to QStringLiteral.
#define TARNVIK_VERSION "unknown"
#endif

namespace tarnvik {

namespace {

// The file name a list item stands for: kept with the item as the file
// system holds it, so that names in any encoding open.
constexpr int FileNameRole = Qt::UserRole;

// The centred column: every menu button's size.
constexpr int ColumnWidth = 222;
// LayOut also uses this height to centre the menu column vertically.
constexpr int RowHeight = 28;
// The side choice's fields.
constexpr int FieldWidth = 121;
constexpr int FieldHeight = 22;
// The entries of the level box, in its order.
constexpr TComputerLevel LevelOrder[] = {TComputerLevel::Beginner1, TComputerLevel::Beginner2,
                                         TComputerLevel::Beginner3, TComputerLevel::Beginner4,
                                         TComputerLevel::Classic,   TComputerLevel::Strong};
// The index of Classic in LevelOrder: the four beginner levels take 0 to 3. It has to move with
// Classic when the order changes.
constexpr int ClassicEntry = 4;

// The clock's presets after "no clock": minutes per side and seconds added per move.
struct ClockPreset {
    // Must stay above 0 in a preset, since ClockMinutes() returns 0 to say that there is no clock.
    int Minutes;
    // May be 0, as in the last preset, so an increment of 0 does not mean that there is no clock.
    int Increment;
};
// A preset added here gets its place in the clock box and its text by itself, because the loops
// run to PresetCount. The item of the own choice moves down by one.
constexpr ClockPreset ClockPresets[] = {{3, 2}, {5, 3}, {10, 5}, {15, 10}, {30, 0}};
constexpr int PresetCount = static_cast<int>(std::size(ClockPresets));
// The clock box's items: no clock, the presets, the own choice.
constexpr int NoClockItem = 0;
// With five presets the box holds seven items: 0 for no clock, 1 to 5 for the presets and 6 for
// the own choice. Item n shows ClockPresets[n - 1].
constexpr int OwnClockItem = PresetCount + 1;

// The label is resized with its text because LayOut centres headings by their width and sets
// captions above their fields by their height.
void SetLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// A label paints no background of its own by default, so the black of the palette would not show
// over the picture without the auto fill.
void WhiteOnBlack(QLabel* label) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

}  // namespace

// Creates the controls with empty captions, which SetCaptions fills later, and hides those of the
// side choice and the list, so that the screen opens on the menu. The signals are connected last:
// the start values set on the way reach no handler, and what depends on them is called by hand.
// The context must outlive the screen.
MenuScreen::MenuScreen(WindowContext& context, QWidget* parent) : TkPanel(parent), context_(context) {
    setObjectName(QStringLiteral("menuScreen"));
    SetColor(Qt::black);
    setStyleSheet(QString::fromLatin1(MenuStyle));

    // Created first, so that it lies at the bottom: child widgets created later are stacked above
    // earlier ones.
    backgroundImage_ = new TkImage(this);
    backgroundImage_->setObjectName(QStringLiteral("backgroundImage"));
    backgroundImage_->Stretch = true;
    QImage background(QStringLiteral(":/menu/MenuBackground.jpg"));
    if (background.isNull()) {
        // Built without the menu picture: a plain dark backdrop.
        background = QImage(580, 523, QImage::Format_RGB32);
        background.fill(QColor(24, 18, 12));
    }
    backgroundImage_->SetImage(background);

    languageBox_ = new QComboBox(this);
    languageBox_->setObjectName(QStringLiteral("languageBox"));
    // Editable, so that a language can be typed. Typed text is not added as a new entry and not
    // completed; ChosenLanguage() compares it with the entries.
    languageBox_->setEditable(true);
    languageBox_->setInsertPolicy(QComboBox::NoInsert);
    languageBox_->setCompleter(nullptr);
    languageBox_->move(8, 8);
    languageBox_->resize(97, languageBox_->sizeHint().height());

    coloursHeading_ = MakeLabel(this, QStringLiteral("coloursHeading"), QString(), 48, 72, Qt::yellow);
    lightSquaresSwatch_ = new TkShape(TkShape::TShapeType::Square, this);
    lightSquaresSwatch_->setObjectName(QStringLiteral("lightSquaresSwatch"));
    lightSquaresSwatch_->setGeometry(96, 128, 65, 65);
    darkSquaresSwatch_ = new TkShape(TkShape::TShapeType::Square, this);
    darkSquaresSwatch_->setObjectName(QStringLiteral("darkSquaresSwatch"));
    // Covers x 56 to 120 and y 88 to 152, while the light square starts at 96, 128. They share a
    // corner of 25 by 25 pixels, which is why the order of drawing matters.
    darkSquaresSwatch_->setGeometry(56, 88, 65, 65);
    selectionSwatch_ = new TkShape(TkShape::TShapeType::Circle, this);
    selectionSwatch_->setObjectName(QStringLiteral("selectionSwatch"));
    selectionSwatch_->setGeometry(128, 88, 33, 33);
    for (TkShape* swatch : {lightSquaresSwatch_, darkSquaresSwatch_, selectionSwatch_})
        swatch->setCursor(Qt::PointingHandCursor);
    ShowColours();

    animateBox_ = new QCheckBox(QString(), this);
    animateBox_->setObjectName(QStringLiteral("animateBox"));
    animateBox_->setGeometry(64, 203, 97, 17);
    animateBox_->setChecked(context_.Values.Animate);
    animateBox_->setAutoFillBackground(true);
    animateBox_->setStyleSheet(
        QStringLiteral("QCheckBox { color: black; background-color: white; padding-left: 2px; }"));

    vsComputerButton_ = MakeButton(this, QStringLiteral("vsComputerButton"), QString(), 0, 0, ColumnWidth, RowHeight);
    twoPlayersButton_ = MakeButton(this, QStringLiteral("twoPlayersButton"), QString(), 0, 0, ColumnWidth, RowHeight);
    recordsButton_ = MakeButton(this, QStringLiteral("recordsButton"), QString(), 0, 0, ColumnWidth, RowHeight);
    guideButton_ = MakeButton(this, QStringLiteral("guideButton"), QString(), 0, 0, ColumnWidth, RowHeight);
    backButton_ = MakeButton(this, QStringLiteral("menuBackButton"), QString(), 0, 0, ColumnWidth, RowHeight);
    QFont menuFont = twoPlayersButton_->font();
    menuFont.setPixelSize(14);
    for (TkButton* button : {vsComputerButton_, twoPlayersButton_, recordsButton_, guideButton_, backButton_})
        button->setFont(menuFont);
    // Hidden by hand, like the other controls outside the menu part, since a child that is not
    // hidden appears together with its parent.
    backButton_->hide();

    recordListHeading_ = MakeLabel(this, QStringLiteral("recordListHeading"), QString(), 0, 0, Qt::yellow);
    recordListHeading_->hide();
    recordList_ = new TkListBox(this);
    recordList_->setObjectName(QStringLiteral("recordList"));
    recordList_->resize(145, 313);
    recordList_->hide();

    sideChoiceHeading_ = MakeLabel(this, QStringLiteral("sideChoiceHeading"), QString(), 368, 0, Qt::black);
    sideChoiceHeading_->setAutoFillBackground(true);
    QPalette sidePal = sideChoiceHeading_->palette();
    sidePal.setColor(QPalette::Window, IntToColour(16759214));
    sideChoiceHeading_->setPalette(sidePal);
    sideChoiceHeading_->hide();
    whiteKingImage_ = MakeImage(this, QStringLiteral("whiteKingImage"), 0, 0, 105, 105);
    whiteKingImage_->hide();
    blackKingImage_ = MakeImage(this, QStringLiteral("blackKingImage"), 0, 0, 105, 105);
    blackKingImage_->hide();

    levelCaption_ = MakeLabel(this, QStringLiteral("levelCaption"), QString(), 312, 0, Qt::white);
    WhiteOnBlack(levelCaption_);
    levelCaption_->hide();
    levelBox_ = new QComboBox(this);
    levelBox_->setObjectName(QStringLiteral("levelBox"));
    // The empty entries fix the count: SetCaptions goes through the entries of the box and reads
    // LevelOrder at the same index, so both must have the same length.
    for (int i = 0; i < static_cast<int>(std::size(LevelOrder)); ++i) levelBox_->addItem(QString());
    levelBox_->setCurrentIndex(ClassicEntry);
    levelBox_->resize(FieldWidth, FieldHeight);
    levelBox_->hide();

    depthCaption_ = MakeLabel(this, QStringLiteral("depthCaption"), QString(), 312, 0, Qt::white);
    WhiteOnBlack(depthCaption_);
    depthCaption_->hide();
    depthField_ = new TCSpinEdit(this);
    depthField_->setObjectName(QStringLiteral("depthField"));
    depthField_->SetRange(1, 32);
    depthField_->SetValue(12);
    depthField_->resize(121, 22);
    depthField_->hide();
    secondsCaption_ = MakeLabel(this, QStringLiteral("secondsCaption"), QString(), 312, 0, Qt::white);
    WhiteOnBlack(secondsCaption_);
    secondsCaption_->hide();
    secondsField_ = new TCSpinEdit(this);
    secondsField_->setObjectName(QStringLiteral("secondsField"));
    // The upper end still fits when ComputerLimits() multiplies it by 1000: 999,999,000 is below
    // the largest 32-bit int, 2,147,483,647.
    secondsField_->SetRange(0, 999999);
    secondsField_->SetValue(7);
    secondsField_->resize(121, 22);
    secondsField_->hide();
    moveTimeCaption_ = MakeLabel(this, QStringLiteral("moveTimeCaption"), QString(), 312, 0, Qt::white);
    WhiteOnBlack(moveTimeCaption_);
    moveTimeCaption_->hide();
    moveTimeField_ = new TCSpinEdit(this);
    moveTimeField_->setObjectName(QStringLiteral("moveTimeField"));
    moveTimeField_->SetRange(1, 3600);
    moveTimeField_->SetValue(5);
    moveTimeField_->resize(FieldWidth, FieldHeight);
    moveTimeField_->hide();

    // The time control of the next game, below the Animate box.
    clockCaption_ = MakeLabel(this, QStringLiteral("clockCaption"), QString(), 8, 230, Qt::white);
    WhiteOnBlack(clockCaption_);
    clockBox_ = new QComboBox(this);
    clockBox_->setObjectName(QStringLiteral("clockBox"));
    // The bound is included, because OwnClockItem is the last index and not the count.
    for (int i = 0; i <= OwnClockItem; ++i) clockBox_->addItem(QString());
    clockBox_->setGeometry(8, 248, 153, 22);
    clockMinutesCaption_ = MakeLabel(this, QStringLiteral("clockMinutesCaption"), QString(), 8, 276, Qt::white);
    WhiteOnBlack(clockMinutesCaption_);
    clockMinutesField_ = new TCSpinEdit(this);
    clockMinutesField_->setObjectName(QStringLiteral("clockMinutesField"));
    // Starts at 1, so that an own clock cannot read as 0 minutes, which stands for no clock.
    clockMinutesField_->SetRange(1, MaxClockMinutes);
    clockMinutesField_->SetValue(10);
    clockMinutesField_->setGeometry(8, 292, 121, 22);
    clockIncrementCaption_ = MakeLabel(this, QStringLiteral("clockIncrementCaption"), QString(), 8, 318, Qt::white);
    WhiteOnBlack(clockIncrementCaption_);
    clockIncrementField_ = new TCSpinEdit(this);
    clockIncrementField_->setObjectName(QStringLiteral("clockIncrementField"));
    clockIncrementField_->SetRange(0, MaxClockIncrement);
    clockIncrementField_->SetValue(5);
    clockIncrementField_->setGeometry(8, 334, 121, 22);
    // Called by hand, as the signal of the box is not connected yet. The box stands on its first
    // item, no clock, so the four fields of the own clock start hidden.
    ShowClockFields();

    // The version of the build.
    const QString version = QStringLiteral(TARNVIK_VERSION);
    versionLabel_ = MakeLabel(this, QStringLiteral("versionLabel"), version, 0, 0, Qt::yellow);
    QFont versionFont = versionLabel_->font();
    versionFont.setPixelSize(16);
    versionLabel_->setFont(versionFont);
    versionLabel_->adjustSize();

    // Only the heights 3 and 32 of the two link buttons last; LayOut sets their x from the version
    // label and counts on the width of 171.
    downloadButton_ = MakeButton(this, QStringLiteral("downloadButton"), QString(), 0, 3, 171, 20);
    websiteButton_ = MakeButton(this, QStringLiteral("websiteButton"), QString(), 0, 32, 171, 20);

    creditsLabel_ =
        new QLabel(QStringLiteral("Tarnvik ") + version + QStringLiteral(" — made by the Tarnvik team"), this);
    creditsLabel_->setObjectName(QStringLiteral("creditsLabel"));
    creditsLabel_->setTextFormat(Qt::PlainText);
    // Below the link buttons, so that it never touches them.
    creditsLabel_->move(168, 58);
    QFont creditsFont;
    creditsFont.setFamilies({QStringLiteral("Palatino Linotype"), QStringLiteral("DejaVu Serif")});
    creditsFont.setStyleHint(QFont::Serif);
    creditsFont.setPixelSize(23);
    creditsFont.setBold(true);
    creditsLabel_->setFont(creditsFont);
    QPalette creditsPal = creditsLabel_->palette();
    creditsPal.setColor(QPalette::WindowText, Qt::yellow);
    creditsLabel_->setPalette(creditsPal);
    creditsLabel_->adjustSize();
    creditsLabel_->hide();

    // The dark square is drawn over the top-left corner of the light one.
    darkSquaresSwatch_->raise();
    for (TkButton* button : findChildren<TkButton*>()) button->FitCaption();

    // A click on the background, and a language chosen from the list, take
    // the focus from the box, so that keys reach the window again.
    setFocusPolicy(Qt::ClickFocus);
    // The picture covers the whole panel, so a click on the background lands on it and not on the
    // panel. Both need the policy.
    backgroundImage_->setFocusPolicy(Qt::ClickFocus);
    languageBox_->lineEdit()->installEventFilter(this);
    // QComboBox sends activated for a choice by the user and not for an index set by code, so
    // ShowLanguage does not move the focus.
    connect(languageBox_, &QComboBox::activated, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(languageBox_, &QComboBox::editTextChanged, this, &MenuScreen::LanguageTextChanged);
    connect(languageBox_->lineEdit(), &QLineEdit::editingFinished, this, &MenuScreen::LanguageEditingFinished);
    // Written at once, unlike the level, the limits and the clock, which wait for KeepChoices.
    connect(animateBox_, &QCheckBox::toggled, this, [this](bool on) { context_.Values.Animate = on; });
    connect(clockBox_, &QComboBox::currentIndexChanged, this, [this] { ShowClockFields(); });
    connect(lightSquaresSwatch_, &TkShape::MouseDown, this,
            [this] { context_.Guarded([this] { ChooseColour(context_.Values.LightSquares, lightSquaresSwatch_); }); });
    connect(darkSquaresSwatch_, &TkShape::MouseDown, this,
            [this] { context_.Guarded([this] { ChooseColour(context_.Values.DarkSquares, darkSquaresSwatch_); }); });
    connect(selectionSwatch_, &TkShape::MouseDown, this,
            [this] { context_.Guarded([this] { ChooseColour(context_.Values.Selection, selectionSwatch_); }); });
    connect(vsComputerButton_, &QPushButton::clicked, this, &MenuScreen::VsComputerClicked);
    connect(twoPlayersButton_, &QPushButton::clicked, this, &MenuScreen::TwoPlayersClicked);
    connect(recordsButton_, &QPushButton::clicked, this, &MenuScreen::RecordsClicked);
    connect(guideButton_, &QPushButton::clicked, this, &MenuScreen::GuideClicked);
    // A press of another button than the left one shows or hides the credits line.
    connect(guideButton_, &TkButton::MouseDown, this, [this](Qt::MouseButton button, int, int) {
        if (button != Qt::LeftButton) creditsLabel_->setHidden(!creditsLabel_->isHidden());
    });
    connect(websiteButton_, &QPushButton::clicked, this, &MenuScreen::WebsiteClicked);
    connect(downloadButton_, &QPushButton::clicked, this, &MenuScreen::DownloadClicked);
    connect(backButton_, &QPushButton::clicked, this, &MenuScreen::BackClicked);
    connect(recordList_, &TkListBox::MouseUp, this,
            [this](Qt::MouseButton button, int, int) { emit RecordListReleased(button); });
    connect(levelBox_, &QComboBox::currentIndexChanged, this,
            [this] { context_.Guarded([this] { ShowLevelFields(); }); });
    connect(whiteKingImage_, &TkImage::Click, this, [this] { emit SideChosen(White); });
    connect(blackKingImage_, &TkImage::Click, this, [this] { emit SideChosen(Black); });
}

// The positions are worked out from the panel's size, so each new size needs a new layout. The
// picture is stretched over the whole panel first.
void MenuScreen::resizeEvent(QResizeEvent* event) {
    TkPanel::resizeEvent(event);
    backgroundImage_->setGeometry(rect());
    context_.Guarded([this] { LayOut(); });
}

// Watches the edit field inside the language box and keeps the paste key from it, so the
// clipboard's text does not end up as a language name. Other events go on to the base class.
bool MenuScreen::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+V reaches the box as a key, which goes to the window's paste instead.
    const QEvent::Type type = event->type();
    // Both event types carry a QKeyEvent, so the cast is valid once the type has been tested. The
    // test has to stay in front of it.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // Accepting the ShortcutOverride tells Qt to deliver the key as a key press instead of
        // running a shortcut. The press that follows comes here again.
        event->accept();
        // One stroke brings both events. Emitting for the press alone keeps it from asking for two
        // pastes.
        if (type == QEvent::KeyPress) emit PasteRequested();
        return true;
    }
    return TkPanel::eventFilter(watched, event);
}

void MenuScreen::ShowPictures(const BoardPictures& pictures) {
    whiteKingImage_->SetPicture(pictures.Pieces[PictureIndex(King, White)]);
    blackKingImage_->SetPicture(pictures.Pieces[PictureIndex(King, Black)]);
}

// Copies the colours from the settings to the swatches and changes no setting. It is needed again
// whenever the settings change by another way than ChooseColour.
void MenuScreen::ShowColours() {
    lightSquaresSwatch_->SetBrushColor(context_.Values.LightSquares);
    darkSquaresSwatch_->SetBrushColor(context_.Values.DarkSquares);
    selectionSwatch_->SetBrushColor(context_.Values.Selection);
}

// colour is the field of the settings itself, taken by reference, so the assignment below already
// changes the setting. The swatch is the one that shows this field.
void MenuScreen::ChooseColour(QColor& colour, TkShape* swatch) {
    // The dialog starts from the colour in use; a cancelled dialog changes nothing.
    TkColourDialog dialog{colour};
    if (!dialog.Execute(context_.Dialogs)) return;
    colour = dialog.Color;
    swatch->SetBrushColor(colour);
}

// Entry i of the box is language i of texts, the numbering that ShowLanguage and ChosenLanguage
// use. Signals are blocked because clearing and filling the box changes its edit text, which would
// be passed on as if the player had typed it.
void MenuScreen::ShowLanguages(const LanguageTexts& texts) {
    const QSignalBlocker quiet(languageBox_);
    languageBox_->clear();
    for (int i = 0; i < texts.LanguageCount(); ++i) languageBox_->addItem(texts.LanguageName(i));
}

// An index outside the list is ignored and leaves the box as it is. The edit text is set along
// with the index, so that the full name replaces whatever was typed, and the blocked signals keep
// this from coming back as a language change.
void MenuScreen::ShowLanguage(int i) {
    if (i < 0 || i >= languageBox_->count()) return;
    const QSignalBlocker quiet(languageBox_);
    languageBox_->setCurrentIndex(i);
    languageBox_->setEditText(languageBox_->itemText(i));
}

// Goes by the text, not by the current index, because the player may have typed it. With an entry
// "English", the text "english" gives its index, while "Engl" gives -1. Of two equal names the
// first counts.
int MenuScreen::ChosenLanguage() const {
    const QString text = languageBox_->currentText();
    for (int i = 0; i < languageBox_->count(); ++i)
        if (languageBox_->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Can run again for each change of language: it replaces texts only, so the chosen level and clock
// stay. The buttons are fitted and the screen laid out at the end, when the new texts are in
// place.
void MenuScreen::SetCaptions(const LanguageTexts& texts) {
    twoPlayersButton_->setText(texts.Text(TUiLine::TwoPlayersCaption));
    recordsButton_->setText(texts.Text(TUiLine::ReplayCaption));
    guideButton_->setText(texts.Text(TUiLine::GuideCaption));
    SetLabel(recordListHeading_, texts.Text(TUiLine::RecordListHeading));
    websiteButton_->setText(texts.Text(TUiLine::WebsiteCaption));
    downloadButton_->setText(texts.Text(TUiLine::DownloadCaption));
    SetLabel(coloursHeading_, texts.Text(TUiLine::ColoursHeading));
    vsComputerButton_->setText(texts.Text(TUiLine::VsComputerCaption));
    SetLabel(sideChoiceHeading_, texts.Text(TUiLine::SideChoiceHeading));
    SetLabel(depthCaption_, texts.Text(TUiLine::DepthCaption));
    SetLabel(secondsCaption_, texts.Text(TUiLine::SecondsCaption));
    // Shares its text with the other caption for seconds. The two belong to different levels and
    // do not show together.
    SetLabel(moveTimeCaption_, texts.Text(TUiLine::SecondsCaption));
    SetLabel(levelCaption_, texts.Text(TUiLine::LevelCaption));
    // The number of a beginner level comes from its position: entry 0 is filled with 1 and entry 3
    // with 4. This holds only while the beginner levels stand first in LevelOrder.
    for (int i = 0; i < levelBox_->count(); ++i) {
        const TComputerLevel level = LevelOrder[i];
        QString name;
        if (level == TComputerLevel::Classic)
            name = texts.Text(TUiLine::ClassicLevel);
        else if (level == TComputerLevel::Strong)
            name = texts.Text(TUiLine::StrongLevel);
        else
            name = FillText(texts.Text(TUiLine::BeginnerLevel), {QString::number(i + 1)});
        levelBox_->setItemText(i, name);
    }
    animateBox_->setText(texts.Text(TUiLine::AnimateCaption));
    SetLabel(clockCaption_, texts.Text(TUiLine::ClockCaption));
    SetLabel(clockMinutesCaption_, texts.Text(TUiLine::ClockMinutesCaption));
    SetLabel(clockIncrementCaption_, texts.Text(TUiLine::ClockIncrementCaption));
    clockBox_->setItemText(NoClockItem, texts.Text(TUiLine::NoClockItem));
    // The presets start at item 1, after no clock: the first one, {3, 2}, fills item 1 with the
    // numbers 3 and 2.
    for (int i = 0; i < PresetCount; ++i)
        clockBox_->setItemText(
            i + 1, FillText(texts.Text(TUiLine::ClockPresetItem),
                            {QString::number(ClockPresets[i].Minutes), QString::number(ClockPresets[i].Increment)}));
    clockBox_->setItemText(OwnClockItem, texts.Text(TUiLine::OwnClockItem));
    backButton_->setText(texts.Text(TUiLine::BackCaption));
    for (TkButton* button : findChildren<TkButton*>()) button->FitCaption();
    // Headings of another length are centred again at once.
    LayOut();
}

// Shows one part and hides the other two; Back goes with both parts other than the menu.
// ShowLevelFields must come last, because it reads from the level box whether the side choice
// shows, and its layout reads whether the list does.
void MenuScreen::ShowPart(TPart part) {
    const bool menu = part == TPart::Menu;
    for (QWidget* control :
         std::initializer_list<QWidget*>{vsComputerButton_, twoPlayersButton_, recordsButton_, guideButton_})
        control->setVisible(menu);
    for (QWidget* control : std::initializer_list<QWidget*>{recordListHeading_, recordList_})
        control->setVisible(part == TPart::RecordList);
    for (QWidget* control : std::initializer_list<QWidget*>{whiteKingImage_, blackKingImage_, sideChoiceHeading_,
                                                            levelCaption_, levelBox_})
        control->setVisible(part == TPart::SideChoice);
    backButton_->setVisible(!menu);
    ShowLevelFields();
}

// Classic shows depth and seconds, Strong shows the time per move, and the beginner levels show no
// field. isHidden() tells what was set on the box itself, so the answer is right even while the
// whole menu is hidden, when isVisible() would be false.
void MenuScreen::ShowLevelFields() {
    const bool sideChoice = !levelBox_->isHidden();
    const TComputerLevel level = ChosenLevel();
    for (QWidget* control : std::initializer_list<QWidget*>{depthCaption_, secondsCaption_, depthField_, secondsField_})
        control->setVisible(sideChoice && level == TComputerLevel::Classic);
    for (QWidget* control : std::initializer_list<QWidget*>{moveTimeCaption_, moveTimeField_})
        control->setVisible(sideChoice && level == TComputerLevel::Strong);
    LayOut();
}

// An index outside LevelOrder, such as the -1 of a box without a choice, counts as Classic.
TComputerLevel MenuScreen::ChosenLevel() const {
    const int i = levelBox_->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(LevelOrder)) ? LevelOrder[i] : TComputerLevel::Classic;
}

// Asks for the button's own flag, so the answer does not depend on whether the menu screen itself
// shows.
bool MenuScreen::BackShown() const { return !backButton_->isHidden(); }

// A hidden download button is still moved by LayOut, which takes the x of the website button from
// it.
void MenuScreen::ShowDownload(bool shown) { downloadButton_->setVisible(shown); }

// Replaces the whole list. Each pair holds the name to show and the file name in bytes; the bytes
// are kept with the item because the shown text may not lead back to them.
void MenuScreen::ShowRecords(const QList<std::pair<QString, QByteArray>>& records) {
    recordList_->clear();
    for (const auto& [name, file] : records) {
        auto* item = new QListWidgetItem(name);
        item->setData(FileNameRole, file);
        recordList_->addItem(item);
    }
}

// Empty when no item is chosen. An item without stored bytes has its file name worked out from its
// text instead.
std::optional<QByteArray> MenuScreen::ChosenRecord() const {
    const int index = recordList_->ItemIndex();
    if (index < 0) return std::nullopt;
    const QListWidgetItem* item = recordList_->item(index);
    const QVariant stored = item->data(FileNameRole);
    return stored.isValid() ? stored.toByteArray() : RecordFiles::FileOfItem(item->text());
}

// The seconds are multiplied by 1000: 7 become 7000. Strong takes them from its own field, the
// other levels from the field shown with Classic. Fields hidden at the chosen level are still read
// and give the value they hold.
TSearchLimits MenuScreen::ComputerLimits() const {
    // The fields read as their minimum when their text is no number.
    const TComputerLevel level = ChosenLevel();
    if (level == TComputerLevel::Strong) return {depthField_->Value(), moveTimeField_->Value() * 1000, level};
    return {depthField_->Value(), secondsField_->Value() * 1000, level};
}

// Needs no LayOut, since these four controls keep the places the constructor gave them.
void MenuScreen::ShowClockFields() {
    const bool own = clockBox_->currentIndex() == OwnClockItem;
    for (QWidget* control : std::initializer_list<QWidget*>{clockMinutesCaption_, clockMinutesField_,
                                                            clockIncrementCaption_, clockIncrementField_})
        control->setVisible(own);
}

// Item 3 reads ClockPresets[2] and gives 10. No clock, and a box without a choice (-1), give 0.
int MenuScreen::ClockMinutes() const {
    const int item = clockBox_->currentIndex();
    if (item == OwnClockItem) return clockMinutesField_->Value();
    return item > NoClockItem && item <= PresetCount ? ClockPresets[item - 1].Minutes : 0;
}

// Item 1 gives 2 seconds. As 0 is also a valid increment, whether there is a clock has to be read
// from ClockMinutes().
int MenuScreen::ClockIncrement() const {
    const int item = clockBox_->currentIndex();
    if (item == OwnClockItem) return clockIncrementField_->Value();
    return item > NoClockItem && item <= PresetCount ? ClockPresets[item - 1].Increment : 0;
}

// The reverse of KeepChoices: puts the settings into the controls. The signals are live here, so a
// changed level also updates its fields through ShowLevelFields.
void MenuScreen::ShowChoices() {
    const Settings& values = context_.Values;
    animateBox_->setChecked(values.Animate);
    depthField_->SetValue(values.ComputerDepth);
    secondsField_->SetValue(values.ComputerSeconds);
    // The settings hold the position in LevelOrder, not the level itself. Another order there
    // would give a kept number another meaning.
    levelBox_->setCurrentIndex(values.ComputerLevel);
    moveTimeField_->SetValue(values.StrongSeconds);
    // A kept clock that is one of the presets shows as that preset.
    int item = values.ClockMinutes == 0 ? NoClockItem : OwnClockItem;
    // 5 minutes with 3 seconds match the second preset and give item 2, which also ends the loop.
    // 5 with 4 match none and stay the own choice.
    for (int i = 0; i < PresetCount && item == OwnClockItem; ++i)
        if (ClockPresets[i].Minutes == values.ClockMinutes && ClockPresets[i].Increment == values.ClockIncrement)
            item = i + 1;
    // For a preset or no clock the two own fields keep what they held.
    if (item == OwnClockItem) {
        clockMinutesField_->SetValue(values.ClockMinutes);
        clockIncrementField_->SetValue(values.ClockIncrement);
    }
    clockBox_->setCurrentIndex(item);
    // currentIndexChanged comes only when the index really changes, so the fields are brought in
    // line here in either case.
    ShowClockFields();
}

// Gathers the choices from the controls into the settings in memory. The clock is kept as plain
// minutes and seconds, not as an item number, so ShowChoices has to look for the preset again.
void MenuScreen::KeepChoices() {
    Settings& values = context_.Values;
    values.Animate = animateBox_->isChecked();
    values.ComputerDepth = depthField_->Value();
    values.ComputerSeconds = secondsField_->Value();
    values.ComputerLevel = std::max(0, levelBox_->currentIndex());
    values.StrongSeconds = moveTimeField_->Value();
    values.ClockMinutes = ClockMinutes();
    // Without a clock both numbers are kept as 0.
    values.ClockIncrement = values.ClockMinutes > 0 ? ClockIncrement() : 0;
}

// Places the controls from the panel's size and from each other, so the order of the moves
// matters. For 720 by 632, A is 302 - 120 = 182 and L is 249; the column's buttons come to 222,
// 262, 302 and 342. Hidden controls are moved too, and so stand right when they are shown.
void MenuScreen::LayOut() {
    const int W = width();
    const int H = height();
    // The top A of the centred group: the menu column starts one row below
    // it. Integer halvings round toward zero, as C++ division does.
    const int A = (H - RowHeight) / 2 - 120;
    const int L = (W - ColumnWidth) / 2;

    // The menu column, 40 pixels from top to top.
    vsComputerButton_->move(L, A + 40);
    twoPlayersButton_->move(L, vsComputerButton_->y() + 40);
    recordsButton_->move(L, twoPlayersButton_->y() + 40);
    guideButton_->move(L, recordsButton_->y() + 40);

    // The list of records under its heading, both centred.
    recordListHeading_->move((W - recordListHeading_->width()) / 2, A);
    recordList_->move((W - recordList_->width()) / 2, recordListHeading_->y() + 16);

    // The side choice: the heading centred over the two pictures, which meet
    // at the middle; the computer's limits below them, each caption just
    // above its field.
    sideChoiceHeading_->move((W - sideChoiceHeading_->width()) / 2, A);
    // The pictures start at least 13 pixels below A, and lower when the heading is taller than 12
    // pixels: one of 16 pixels moves them to A + 17.
    const int sidesTop = std::max(A + 13, sideChoiceHeading_->y() + sideChoiceHeading_->height() + 1);
    whiteKingImage_->move(W / 2 - whiteKingImage_->width(), sidesTop);
    blackKingImage_->move(W / 2, sidesTop);
    // The side choice hangs on the guide button's place although that button is hidden then. With
    // the guide at 342 the level box comes to 364, and the fields below it to 406 and 448.
    levelBox_->move(whiteKingImage_->x(), guideButton_->y() + 22);
    depthField_->move(whiteKingImage_->x(), guideButton_->y() + 64);
    secondsField_->move(whiteKingImage_->x(), guideButton_->y() + 106);
    // The same place as the depth field, as the two belong to different levels.
    moveTimeField_->move(whiteKingImage_->x(), guideButton_->y() + 64);
    for (auto [caption, field] : {std::pair<QLabel*, QWidget*>{levelCaption_, levelBox_},
                                  {depthCaption_, depthField_},
                                  {secondsCaption_, secondsField_},
                                  {moveTimeCaption_, moveTimeField_}})
        caption->move(field->x(), field->y() - caption->height());

    // Back: under the side choice's lowest field, or under the list.
    int fieldsBottom = levelBox_->geometry().bottom();
    // Hidden fields are left out, so Back moves up when the level has fewer fields. QRect's
    // bottom() is the last row inside the field, hence the + 1 below.
    for (QWidget* field : std::initializer_list<QWidget*>{depthField_, secondsField_, moveTimeField_})
        if (!field->isHidden()) fieldsBottom = std::max(fieldsBottom, field->geometry().bottom());
    // With the list at 198 and 313 high, Back comes to 523. Under Classic's seconds field, which
    // ends at row 469, it comes to 484.
    const int backTop =
        !recordList_->isHidden() ? recordList_->y() + recordList_->height() + 12 : fieldsBottom + 1 + 14;
    backButton_->move(L, backTop);

    // The version at the right edge, the links 60 pixels to its left.
    versionLabel_->move(W - versionLabel_->width(), versionLabel_->y());
    // The 171 is the button's width from the constructor. The version label must have been moved
    // first: with its left edge at 620 the links start at 389.
    downloadButton_->move(versionLabel_->x() - 171 - 60, downloadButton_->y());
    websiteButton_->move(downloadButton_->x(), websiteButton_->y());
}

}  // namespace tarnvik
