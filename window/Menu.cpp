// The menu screen: its layout, the return from the board, the documents and
// web pages, the credits line and the colour swatches.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "TkError.h"
#include "TkTexts.h"
#include "UnitKS1.h"

namespace tarnvik {

void TForm1::PMenuResize() {
    const int W = PMenu->width();
    const int H = PMenu->height();
    // The top A of the centred group: the menu column starts one row below
    // it. Integer halvings round toward zero, as C++ division does.
    const int A = (H - 28) / 2 - 120;
    const int L = (W - 222) / 2;

    // The menu column, 40 pixels from top to top.
    Button13->move(L, A + 40);
    Button2->move(L, Button13->y() + 40);
    Button4->move(L, Button2->y() + 40);
    Button8->move(L, Button4->y() + 40);

    // The list of records under its heading, both centred.
    Label2->move((W - Label2->width()) / 2, A);
    LBGames->move((W - LBGames->width()) / 2, Label2->y() + 16);

    // The side choice: the heading centred over the two pictures, which meet
    // at the middle; the computer's limits below them, each label just above
    // its field.
    Label12->move((W - Label12->width()) / 2, A);
    const int sidesTop = std::max(A + 13, Label12->y() + Label12->height() + 1);
    Image5->move(W / 2 - Image5->width(), sidesTop);
    Image7->move(W / 2, sidesTop);
    CSpinEdit1->move(Image5->x(), Button8->y() + 22);
    CSpinEdit2->move(Image5->x(), Button8->y() + 64);
    Label14->move(CSpinEdit1->x(), CSpinEdit1->y() - Label14->height());
    Label15->move(CSpinEdit2->x(), CSpinEdit2->y() - Label15->height());

    // Back: under the side choice's fields, or under the list.
    const int backTop =
        !LBGames->isHidden() ? LBGames->y() + LBGames->height() + 12 : CSpinEdit2->y() + CSpinEdit2->height() + 14;
    BZpet->move(L, backTop);

    // The version at the right edge, the links 60 pixels to its left.
    Verze->move(W - Verze->width(), Verze->y());
    Button16->move(Verze->x() - 171 - 60, Button16->y());
    Button15->move(Button16->x(), Button15->y());
}

void TForm1::ShowMenuPart(TMenuPart part) {
    const bool menu = part == TMenuPart::Menu;
    for (QWidget* control : std::initializer_list<QWidget*>{Button13, Button2, Button4, Button8})
        control->setVisible(menu);
    for (QWidget* control : std::initializer_list<QWidget*>{Label2, LBGames})
        control->setVisible(part == TMenuPart::RecordList);
    for (QWidget* control :
         std::initializer_list<QWidget*>{Image5, Image7, Label12, Label14, Label15, CSpinEdit1, CSpinEdit2})
        control->setVisible(part == TMenuPart::SideChoice);
    BZpet->setVisible(!menu);
    PMenuResize();
}

bool TForm1::GameInProgress() const {
    // GameRecord's position counts the moves that stand (a take-back moves it
    // back); the window owns it also while the computer thinks.
    return PMenu->isHidden() && !ReplayStream && !GameOver && GameRecord.Position() > 0;
}

bool TForm1::ConfirmLeavingGame() {
    if (!GameInProgress()) return true;
    // While the question is open the timers wait: a search goes on by itself,
    // but its move is neither played nor shown before the answer.
    const bool animating = Anim->isActive();
    const bool watching = Mysleni->isActive();
    Anim->stop();
    Mysleni->stop();
    if (Dialogs().Ask(UiText(TUiLine::LeaveGameCaption), UiText(TUiLine::LeaveGameQuestion),
                      UiText(TUiLine::LeaveGameButton), UiText(TUiLine::StayButton)))
        return true;
    // Staying: a slide ends at its next tick, a search that has ended is
    // played at the next look.
    if (animating) Anim->start();
    if (watching) Mysleni->start();
    return false;
}

void TForm1::BNavratClick() {
    if (!ConfirmLeavingGame()) return;
    ResetPlayState();
    PMenu->show();
    ShowMenuPart(TMenuPart::Menu);
    playOnPending_ = false;
    PB->setEnabled(true);
    if (ReplayStream) ReplayStream.reset();
}

void TForm1::BZpetClick() {
    if (!PMenu->isVisible() || BZpet->isHidden()) return;
    if (playOnPending_) {
        // Back from the side choice of play on: to the replay.
        playOnPending_ = false;
        ShowMenuPart(TMenuPart::Menu);
        PMenu->hide();
        return;
    }
    BNavratClick();
}

void TForm1::OpenDocument(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        Dialogs().MessageBox(windowTitle(),
                             FillText(UiText(TUiLine::DocumentMissing), {QDir::toNativeSeparators(path)}));
        return;
    }
    if (!Dialogs().Open(path))
        Dialogs().MessageBox(windowTitle(),
                             FillText(UiText(TUiLine::DocumentNotOpened), {QDir::toNativeSeparators(path)}));
}

void TForm1::OpenWebPage(const QString& address) {
    if (!Dialogs().Open(address))
        Dialogs().MessageBox(windowTitle(), FillText(UiText(TUiLine::WebPageNotOpened), {address}));
}

void TForm1::Button8Click() {
    const int i = GuideLanguageIndex();
    if (i < 0) return;
    const QString name = ExtractField(LanguageList.At(i), QStringLiteral("~"), 2);
    CheckDocsFileName(name);
    OpenDocument(DataPath(QStringLiteral("Docs/Guide") + name.left(3) + QStringLiteral(".html")));
}

void TForm1::Button8MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return;
    Label3->setHidden(!Label3->isHidden());
}

void TForm1::Button15Click() { OpenWebPage(WebsiteAddress); }

void TForm1::Button16Click() { OpenWebPage(DownloadAddress); }

void TForm1::Shape1MouseDown() {
    if (CDBila.Execute(Dialogs())) Shape1->SetBrushColor(CDBila.Color);
}

void TForm1::Shape2MouseDown() {
    if (CDCerna.Execute(Dialogs())) Shape2->SetBrushColor(CDCerna.Color);
}

void TForm1::Shape7MouseDown() {
    if (CDSel.Execute(Dialogs())) Shape7->SetBrushColor(CDSel.Color);
}

}  // namespace tarnvik
