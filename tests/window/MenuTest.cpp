#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <functional>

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

// The layout at every size and in every language is checked in LayoutTest.cpp;
// here the form's fixed choices that are not positions.
TEST_F(Menu, TheFormsSettings) {
    TForm1& f = Open();
    EXPECT_EQ(f.CBJazyk->width(), 97);
    EXPECT_TRUE(f.CBAnimate->isChecked());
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
    EXPECT_EQ(f.PGMnu->width(), TForm1::SidePanelWidth);
    // The hovered-square label is not covered by the orientation group.
    EXPECT_FALSE(f.LPolicko->geometry().intersects(f.RGPostaveni->geometry()));
}

TEST_F(Menu, WhatShowsAtStart) {
    TForm1& f = Open();
    f.show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.CBJazyk, f.Label4, f.Shape1, f.Shape2, f.Shape7, f.CBAnimate, f.Button13,
                                         f.Button2, f.Button4, f.Button8, f.Verze, f.Button15, f.Button16})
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
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label2, f.LBGames, f.Image5, f.Image7, f.Label12, f.Label14,
                                                      f.Label15, f.CSpinEdit1, f.CSpinEdit2})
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
    folder.WriteBytes("Docs/GuideDeu.html", "<html></html>");
    TForm1& f = Open();
    f.show();
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    f.CBJazyk->setEditText("LONG");
    f.Button8Click();
    ASSERT_EQ(dialogs.Opened.size(), 2);
    EXPECT_EQ(dialogs.Opened[0], folder.FilePath("Docs/Guideen..html"));
    EXPECT_EQ(dialogs.Opened[1], folder.FilePath("Docs/GuideDeu.html"));
    EXPECT_TRUE(f.Label3->isHidden());  // a left press does not toggle the credits
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Menu, ADocumentOrWebPageThatCannotBeOpenedIsNamedInAMessage) {
    TForm1& f = Open();
    f.show();
    f.CBJazyk->setCurrentIndex(1);
    const QString czechGuide = QDir::toNativeSeparators(folder.FilePath("Docs/Guidecs..html"));
    struct Case {
        const char* name;
        std::function<void()> prepare;
        TkButton* button;
        QString named;
        int opened;
    };
    const Case cases[] = {
        {"guide missing", [&] { folder.Remove("Docs/Guidecs..html"); }, f.Button8, czechGuide, 0},
        {"guide a folder", [&] { QDir().mkpath(folder.FilePath("Docs/Guidecs..html")); }, f.Button8, czechGuide, 0},
        {"no program for the guide",
         [&] {
             QDir(folder.FilePath("Docs/Guidecs..html")).removeRecursively();
             folder.WriteBytes("Docs/Guidecs..html", "<html></html>");
             dialogs.OpenResults.push_back(false);
         },
         f.Button8, czechGuide, 1},
        {"no browser for the website", [&] { dialogs.OpenResults.push_back(false); }, f.Button15,
         TForm1::WebsiteAddress, 1},
        {"no browser for the download page", [&] { dialogs.OpenResults.push_back(false); }, f.Button16,
         TForm1::DownloadAddress, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Messages.clear();
        dialogs.Opened.clear();
        c.prepare();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(dialogs.Opened.size(), c.opened);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.named)) << dialogs.Messages[0].Text.toStdString();
        // In the current language: the generated files have no lines after 66,
        // so the messages are the built-in English ones.
        EXPECT_NE(dialogs.Messages[0].Text, c.named);
    }
}

TEST_F(Menu, TheMessagesOfAFailedOpenAreInTheCurrentLanguage) {
    // Czech with its own text for the failed open of a web page.
    QStringList czech;
    for (int n = 0; n < FirstUiLine + UiLineCount; ++n) czech.append(QStringLiteral("CS %1").arg(n));
    czech[static_cast<int>(TUiLine::WebPageNotOpened)] = QStringLiteral("Stránku %1 nelze otevřít.");
    folder.WriteLines("Docs/cs.txt", czech);
    TForm1& f = Open();
    f.CBJazyk->setCurrentIndex(1);
    dialogs.OpenResults.push_back(false);
    f.Button15Click();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Stránku %1 nelze otevřít.").replace("%1", TForm1::WebsiteAddress));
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

TEST_F(Menu, ALanguageChangeCentresTheHeadingsAgain) {
    QStringList czech;
    for (int n = 0; n < 67; ++n) czech.append(QStringLiteral("CS %1").arg(n));
    czech[4] = QStringLiteral("A much longer heading above the list of records");
    folder.WriteLines("Docs/cs.txt", czech);
    TForm1& f = ShowMenu(809, 644);
    f.Button4Click();
    const QPoint before = f.Label2->pos();
    f.CBJazyk->setCurrentIndex(1);
    EXPECT_EQ(f.Label2->text(), czech[4]);
    EXPECT_EQ(f.Label2->x(), (809 - f.Label2->width()) / 2);
    EXPECT_LT(f.Label2->x(), before.x());
}

TEST_F(Menu, TheRecordListIsInNaturalOrderAndOnlyALeftPressOpensARecord) {
    const QStringList names = {"game 10", "Game 9", "game 100", "Alpha", "beta", "game 2b", "game 2a", "10", "9"};
    for (const QString& name : names) folder.WriteBytes("Replays/" + name + ".gam", "\x03\x01\x03\x03");
    TForm1& f = ShowMenu(809, 644);
    f.Button4->click();
    QStringList listed;
    for (int i = 0; i < f.LBGames->count(); ++i) listed.append(f.LBGames->item(i)->text());
    EXPECT_EQ(listed, QStringList({"9", "10", "Alpha", "beta", "game 2a", "game 2b", "Game 9", "game 10", "game 100"}));

    // Right and middle presses, on a record or beside the records, neither
    // select nor open anything, nor leave the list.
    QWidget* area = f.LBGames->viewport();
    const QPoint onRecord = f.LBGames->visualItemRect(f.LBGames->item(3)).center();
    const QPoint belowRecords(area->width() / 2, area->height() - 3);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        for (QPoint at : {onRecord, belowRecords}) {
            QTest::mouseClick(area, button, {}, at);
            EXPECT_EQ(f.LBGames->ItemIndex(), -1);
            EXPECT_TRUE(f.LBGames->isVisible());
            EXPECT_FALSE(f.ReplayStream);
        }
    QTest::mouseClick(area, Qt::LeftButton, {}, onRecord);
    EXPECT_TRUE(f.PMenu->isHidden());
    ASSERT_TRUE(f.ReplayStream);
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();
}

TEST_F(Menu, TheSideChoiceHasAWayBack) {
    TForm1& f = ShowMenu(809, 644);
    // Shortcuts reach the active window.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Back");
        f.Button13->click();
        ASSERT_TRUE(f.BZpet->isVisible());
        EXPECT_TRUE(f.Button2->isHidden());
        EXPECT_EQ(f.BZpet->text(), "Back");
        if (byKey)
            QTest::keyClick(f.CSpinEdit1, Qt::Key_Escape);
        else
            QTest::mouseClick(f.BZpet, Qt::LeftButton);
        EXPECT_TRUE(f.Button13->isVisible());
        EXPECT_TRUE(f.Image5->isHidden());
        EXPECT_TRUE(f.CSpinEdit1->isHidden());
        EXPECT_TRUE(f.BZpet->isHidden());
    }
    // On the menu itself Escape does nothing.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.Button13->isVisible());
    EXPECT_FALSE(f.PMenu->isHidden());
}
