#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

class Menu : public WindowTest {
protected:
    // Shows the window with the menu panel at the given size.
    TForm1& ShowMenu(int width, int height) {
        TForm1& f = Open();
        f.show();
        f.resize(width, height);
        EXPECT_EQ(f.PMenu->size(), QSize(width, height));
        return f;
    }
};

TEST_F(Menu, LayoutOfA809By644Panel) {
    TForm1& f = ShowMenu(809, 644);
    const std::pair<QWidget*, QPoint> expected[] = {
        {f.Button13, {293, 228}}, {f.Button2, {293, 268}}, {f.Button4, {293, 308}},
        {f.Button8, {293, 348}},  {f.Image5, {299, 201}},  {f.Image7, {404, 201}},
        {f.CSpinEdit1, {299, 370}}, {f.CSpinEdit2, {299, 412}},
        {f.Label12, {368, 188}},  {f.LBGames, {f.Label2->x(), 204}},
        {f.Label14, {312, 370 - f.Label14->height()}}, {f.Label15, {312, 412 - f.Label15->height()}},
        {f.Verze, {809 - f.Verze->width(), 0}},
        {f.Button16, {809 - f.Verze->width() - 231, 3}}, {f.Button15, {809 - f.Verze->width() - 231, 32}},
    };
    for (const auto& [control, position] : expected) EXPECT_EQ(control->pos(), position) << control->objectName().toStdString();
    EXPECT_EQ(f.Label2->pos(), QPoint((809 - f.Label2->width()) / 2, 188));
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 809, 644));
}

TEST_F(Menu, NothingIsClampedOnALowPanel) {
    TForm1& f = ShowMenu(640, 200);
    EXPECT_EQ(f.Label2->y(), -34);
    EXPECT_EQ(f.Label12->y(), -34);
    EXPECT_EQ(f.Image5->y(), -21);
    EXPECT_EQ(f.Button13->pos(), QPoint(209, 6));
    EXPECT_EQ(f.Button8->y(), 126);
}

TEST_F(Menu, ResizingRecentresTheColumn) {
    TForm1& f = ShowMenu(809, 644);
    f.resize(1001, 700);
    EXPECT_EQ(f.Button13->pos(), QPoint(389, 256));
    for (QWidget* b : {f.Button2, f.Button4, f.Button8}) EXPECT_EQ(b->x(), 389);
    EXPECT_EQ(f.Button8->y() - f.Button13->y(), 120);
    EXPECT_EQ(f.Verze->x() + f.Verze->width(), 1001);
    EXPECT_EQ(f.Verze->x() - f.Button15->x(), 231);
}

TEST_F(Menu, FixedPositionsOfTheForm) {
    TForm1& f = Open();
    EXPECT_EQ(f.CBJazyk->pos(), QPoint(8, 8));
    EXPECT_EQ(f.CBJazyk->width(), 97);
    EXPECT_EQ(f.Label4->pos(), QPoint(48, 72));
    EXPECT_EQ(f.Shape2->geometry(), QRect(56, 88, 65, 65));
    EXPECT_EQ(f.Shape1->geometry(), QRect(96, 128, 65, 65));
    EXPECT_EQ(f.Shape7->geometry(), QRect(128, 88, 33, 33));
    EXPECT_EQ(f.CBAnimate->geometry(), QRect(64, 203, 97, 17));
    EXPECT_TRUE(f.CBAnimate->isChecked());
    EXPECT_EQ(f.Label3->geometry(), QRect(168, 46, 564, 31));
    EXPECT_EQ(f.LBGames->size(), QSize(145, 313));
    for (TkButton* b : {f.Button13, f.Button2, f.Button4, f.Button8}) EXPECT_EQ(b->size(), QSize(222, 28));
    EXPECT_EQ(f.Button15->size(), QSize(171, 20));
    EXPECT_EQ(f.CSpinEdit1->size(), QSize(121, 22));
    EXPECT_EQ(f.CSpinEdit1->Value(), 12);
    EXPECT_EQ(f.CSpinEdit1->MaxValue(), 32);
    EXPECT_EQ(f.CSpinEdit2->Value(), 7);
    EXPECT_EQ(f.CSpinEdit2->MaxValue(), 999999);
    EXPECT_EQ(f.Anim->interval(), 40);
    EXPECT_FALSE(f.Anim->Enabled());

    EXPECT_EQ(f.PGMnu->width(), 161);
    EXPECT_EQ(f.RGPostaveni->geometry(), QRect(3, 284, 152, 58));
    EXPECT_EQ(f.BNavrat->geometry(), QRect(3, 355, 152, 25));
    EXPECT_EQ(f.BDT->geometry(), QRect(2, 380, 151, 25));
    EXPECT_EQ(f.Button14->geometry(), QRect(4, 433, 150, 24));
    EXPECT_EQ(f.Button9->geometry(), QRect(3, 527, 152, 25));
    EXPECT_EQ(f.IVCVez->geometry(), QRect(78, 184, 50, 50));
    EXPECT_EQ(f.LVCDama->pos(), QPoint(139, 250));
    // The hovered-square label is not covered by the orientation group.
    EXPECT_FALSE(f.LPolicko->geometry().intersects(f.RGPostaveni->geometry()));
    EXPECT_FALSE(f.LPolicko->geometry().intersects(f.BNavrat->geometry()));
}

TEST_F(Menu, WhatShowsAtStart) {
    TForm1& f = Open();
    f.show();
    for (QWidget* w : std::initializer_list<QWidget*>{f.CBJazyk, f.Label4, f.Shape1, f.Shape2, f.Shape7, f.CBAnimate,
                                                      f.Button13, f.Button2, f.Button4, f.Button8, f.Verze, f.Button15,
                                                      f.Button16})
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label2, f.LBGames, f.Label12, f.Image5, f.Image7, f.Label14,
                                                      f.CSpinEdit1, f.Label15, f.CSpinEdit2, f.Label3, f.BDT})
        EXPECT_TRUE(w->isHidden());
}

TEST_F(Menu, ReturnFromTheBoardRestoresTheMenu) {
    TForm1& f = Open();
    f.show();
    // A replay on the board screen, as the replay leaves it.
    f.PMenu->hide();
    f.Button2->hide();
    f.Button4->hide();
    f.Button8->hide();
    f.Button13->hide();
    f.Label2->show();
    f.LBGames->show();
    f.Image5->show();
    f.Label14->show();
    f.CSpinEdit2->show();
    f.PB->setEnabled(false);
    f.ReplayStream = std::make_unique<TRecordStream>();
    f.GameRecord.Write(TRecordEntry::Move(52, 36));
    f.SelectedSquare = 5;
    f.LastMoveTo = 6;
    f.Anim->start();
    f.Label3->show();

    f.BNavrat->click();
    EXPECT_TRUE(f.PMenu->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(f.Button2), static_cast<QWidget*>(f.Button4),
                       static_cast<QWidget*>(f.Button8), static_cast<QWidget*>(f.Button13)})
        EXPECT_TRUE(w->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label2, f.LBGames, f.Image5, f.Image7, f.Label12,
                                                      f.Label14, f.Label15, f.CSpinEdit1, f.CSpinEdit2})
        EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(f.PB->isEnabled());
    EXPECT_FALSE(f.ReplayStream);
    EXPECT_EQ(f.GameRecord.Size(), 0u);
    EXPECT_EQ(f.SelectedSquare, -1);
    EXPECT_EQ(f.LastMoveTo, -1);
    EXPECT_FALSE(f.Anim->Enabled());
    EXPECT_TRUE(f.Label3->isVisible());  // the credits line is untouched
}

TEST_F(Menu, TheGuideOfTheCurrentLanguageOpens) {
    folder.WriteLines("Docs/index.dat", {"English~en.txt", QStringLiteral("Čeština~cs.txt"), "Long~Deutsch.txt"});
    folder.WriteLanguage("Deutsch.txt", "DE");
    TForm1& f = Open();
    f.show();
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    f.CBJazyk->setEditText("LONG");
    f.Button8Click();
    ASSERT_EQ(dialogs.Opened.size(), 2);
    EXPECT_EQ(dialogs.Opened[0], folder.FilePath("Docs/Guideen..html"));
    EXPECT_EQ(dialogs.Opened[1], folder.FilePath("Docs/GuideDeu.html"));
    EXPECT_TRUE(f.Label3->isHidden());  // a left press does not toggle the credits
}

TEST_F(Menu, NoGuideOpensForATextNamingNoLanguage) {
    TForm1& f = Open();
    f.show();
    f.CBJazyk->setEditText("nothing");
    dialogs.Messages.clear();
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    EXPECT_TRUE(dialogs.Opened.isEmpty());
    ASSERT_EQ(dialogs.Messages.size(), 1u);  // reported, and the program goes on
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("nothing"));
}

TEST_F(Menu, RightOrMiddlePressTogglesTheCredits) {
    TForm1& f = Open();
    f.show();
    QTest::mouseClick(f.Button8, Qt::RightButton);
    EXPECT_TRUE(f.Label3->isVisible());
    QTest::mouseClick(f.Button8, Qt::MiddleButton);
    EXPECT_TRUE(f.Label3->isHidden());
    QTest::mouseClick(f.Button8, Qt::RightButton);
    EXPECT_TRUE(f.Label3->isVisible());
    EXPECT_TRUE(dialogs.Opened.isEmpty());
}

TEST_F(Menu, LinkButtonsOpenTheWebsiteAndTheDownloadPage) {
    TForm1& f = Open();
    f.show();
    QTest::mouseClick(f.Button15, Qt::LeftButton);
    QTest::mouseClick(f.Button16, Qt::LeftButton);
    ASSERT_EQ(dialogs.Opened.size(), 2);
    EXPECT_EQ(dialogs.Opened[0], TForm1::WebsiteAddress);
    EXPECT_EQ(dialogs.Opened[1], TForm1::DownloadAddress);
    EXPECT_TRUE(TForm1::DownloadAddress.endsWith("/get_file.php?dl=tarnvik"));
    EXPECT_TRUE(IsWebAddress(TForm1::WebsiteAddress));
}

TEST_F(Menu, ALanguageChangeMovesNoHeadingUntilTheNextResize) {
    QStringList czech;
    for (int n = 0; n < 67; ++n) czech.append(QStringLiteral("CS %1").arg(n));
    czech[4] = QStringLiteral("A much longer heading above the list of records");
    folder.WriteLines("Docs/cs.txt", czech);
    TForm1& f = ShowMenu(809, 644);
    const QPoint before = f.Label2->pos();
    f.CBJazyk->setCurrentIndex(1);
    EXPECT_EQ(f.Label2->text(), czech[4]);
    EXPECT_EQ(f.Label2->pos(), before);
    f.resize(810, 644);
    EXPECT_EQ(f.Label2->x(), (810 - f.Label2->width()) / 2);
    EXPECT_LT(f.Label2->x(), before.x());
}
