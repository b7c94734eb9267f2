// The menu screen: its layout, the return from the board, the documents and
// web pages, the credits line and the colour swatches.
#include <QLabel>

#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

void TForm1::PMenuResize() {
    const int W = PMenu->width();
    const int H = PMenu->height();
    // Step 1. Integer halvings round toward zero, as C++ division does.
    const int A = (H - 28) / 2 - 120;
    const int L = (W - 222) / 2;

    // Step 2. The column of buttons starts one row below A.
    Button13->move(L, A + 40);
    Button2->move(L, Button13->y() + 40);
    Button4->move(L, Button2->y() + 40);
    Button8->move(L, Button4->y() + 40);

    // Steps 3 and 4. The replay list and the side choice heading.
    Label2->move((W - Label2->width()) / 2, A);
    LBGames->move(Label2->x(), Label2->y() + 16);
    Label12->move(Label12->x(), A);

    // Step 5. The two side pictures meet at the middle.
    Image5->move(W / 2 - Image5->width(), A + 13);
    Image7->move(W / 2, A + 13);

    // Step 6. The computer's limits below the pictures, labels above the fields.
    CSpinEdit1->move(Image5->x(), Button8->y() + 22);
    CSpinEdit2->move(Image5->x(), Button8->y() + 64);
    Label14->move(Label14->x(), CSpinEdit1->y() - Label14->height());
    Label15->move(Label15->x(), CSpinEdit2->y() - Label15->height());

    // Step 7. Version at the right edge, the links 60 pixels to its left.
    Verze->move(W - Verze->width(), Verze->y());
    Button16->move(Verze->x() - 171 - 60, Button16->y());
    Button15->move(Button16->x(), Button15->y());
}

void TForm1::BNavratClick() {
    ResetPlayState();
    PMenu->show();
    Button2->show();
    Button4->show();
    Button8->show();
    LBGames->hide();
    Label2->hide();
    PB->setEnabled(true);
    Button13->show();
    Image5->hide();
    Image7->hide();
    Label12->hide();
    Label15->hide();
    Label14->hide();
    if (ReplayStream) ReplayStream.reset();
    CSpinEdit1->hide();
    CSpinEdit2->hide();
}

void TForm1::Button8Click() {
    const int i = RequireCurrentLanguage();
    const QString name = ExtractField(LanguageList.At(i), QStringLiteral("~"), 2);
    CheckDocsFileName(name);
    Dialogs().Open(DataPath(QStringLiteral("Docs/Guide") + name.left(3) + QStringLiteral(".html")));
}

void TForm1::Button8MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return;
    Label3->setHidden(!Label3->isHidden());
}

void TForm1::Button15Click() { Dialogs().Open(WebsiteAddress); }

void TForm1::Button16Click() { Dialogs().Open(DownloadAddress); }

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
