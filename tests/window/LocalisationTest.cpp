#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <sys/stat.h>

#include "FileMessages.h"
#include "TkError.h"
#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

TEST(Fields, CountAndExtract) {
    struct Case {
        QString text;
        QString delimiters;
        int count;
        QStringList fields;  // fields 1.. of the text; the next one must be empty
    } cases[] = {
        {"A~B~C", "~", 3, {"A", "B", "C"}},
        {"A~~C", "~", 3, {"A", "", "C"}},
        {"", "~", 1, {""}},
        {"A~B~", "~", 2, {"A", "B"}},
        {"~", "~", 1, {""}},
        {"English~en.txt~extra", "~", 3, {"English", "en.txt", "extra"}},
        {"a,b;c", ",;", 3, {"a", "b", "c"}},
        {" x ~ y ", "~", 2, {" x ", " y "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TForm1::CountFields(c.text, c.delimiters), c.count) << c.text.toStdString();
        for (int n = 0; n < c.fields.size(); ++n)
            EXPECT_EQ(TForm1::ExtractField(c.text, c.delimiters, n + 1), c.fields[n])
                << c.text.toStdString() << " field " << n + 1;
        EXPECT_EQ(TForm1::ExtractField(c.text, c.delimiters, c.fields.size() + 2), "");
        EXPECT_EQ(TForm1::ExtractField(c.text, c.delimiters, 0), "");
        EXPECT_EQ(TForm1::ExtractField(c.text, c.delimiters, -1), "");
    }
    // With two delimiter characters, the appended delimiters give one extra empty field.
    EXPECT_EQ(TForm1::CountFields("a,b;c" + QString(",;"), ",;"), 4);
    EXPECT_EQ(TForm1::ExtractField("A~B~C", "~", 4), "");
}

class Localisation : public WindowTest {
protected:
    // Every caption that a language sets, with its UI text line.
    static std::vector<std::pair<QString, int>> Captions(const TForm1& f) {
        return {
            {f.Button2->text(), 0},      {f.Button4->text(), 1},      {f.Button8->text(), 2},
            {f.Label2->text(), 4},       {f.Label1->text(), 5},       {f.RGPostaveni->Item(0), 6},
            {f.RGPostaveni->Item(1), 7}, {f.RGPostaveni->Item(2), 8}, {f.BNavrat->text(), 9},
            {f.BDT->text(), 10},         {f.Button15->text(), 12},    {f.Button16->text(), 13},
            {f.Label4->text(), 25},      {f.windowTitle(), 26},       {f.BVzdat->text(), 27},
            {f.BRemis->text(), 28},      {f.Button13->text(), 62},    {f.Button9->text(), 63},
            {f.Label12->text(), 64},     {f.Label14->text(), 65},     {f.Label15->text(), 66},
        };
    }
    static void ExpectCaptions(const TForm1& f, const QString& prefix, int untilLine = 67) {
        for (const auto& [text, line] : Captions(f)) {
            const QString expected = QStringLiteral("%1 %2").arg(line < untilLine ? prefix : "EN").arg(line);
            EXPECT_EQ(text, expected) << "line " << line;
        }
    }
};

TEST_F(Localisation, ChoosingALanguageSetsEveryCaption) {
    TForm1& f = Open();
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.RGPostaveni->ItemCount(), 3);
    f.RGPostaveni->SetItemIndex(2);

    f.CBJazyk->setCurrentIndex(1);  // as the drop-down list does
    ExpectCaptions(f, "CS");
    EXPECT_EQ(f.RGPostaveni->ItemCount(), 3);
    EXPECT_EQ(f.RGPostaveni->ItemIndex(), 0);
    EXPECT_EQ(f.UiText(21), "CS 21");
    EXPECT_TRUE(dialogs.Messages.empty());
    // These files end at line 66: the captions of later lines are the
    // built-in English ones.
    EXPECT_EQ(f.Button14->text(), "Take back");
    EXPECT_EQ(f.CBAnimate->text(), "Animate");
    EXPECT_EQ(f.BTahni->text(), "Move now");
    // Fixed texts do not follow the language.
    EXPECT_EQ(f.Verze->text(), "1.0.0");
}

TEST_F(Localisation, LinesAfter66ComeFromTheFileOrFallBackToEnglish) {
    QStringList lines;
    for (int n = 0; n < FirstUiLine; ++n) lines << QStringLiteral("CS %1").arg(n);
    // Take back, then an empty Animate line, then Move now; the file ends there.
    lines << "CS take back"
          << ""
          << "CS move now";
    folder.WriteLines("Docs/cs.txt", lines);
    TForm1& f = Open();
    f.CBJazyk->setCurrentIndex(1);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(f.Button14->text(), "CS take back");
    EXPECT_EQ(f.CBAnimate->text(), "Animate");
    EXPECT_EQ(f.BTahni->text(), "CS move now");
    EXPECT_EQ(f.UiText(TUiLine::MoveNowCaption), "CS move now");
    EXPECT_EQ(f.UiText(TUiLine::EndAgreedDraw), "Draw by agreement.");
    f.CBJazyk->setCurrentIndex(0);
    EXPECT_EQ(f.Button14->text(), "Take back");

    // A file too short for the fixed lines still sets these captions.
    folder.WriteLanguage("cs.txt", "CS", 10);
    f.CBJazyk->setCurrentIndex(1);
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Button14->text(), "Take back");
}

TEST_F(Localisation, TypingChangesTheLanguageOnceTheTextNamesOne) {
    TForm1& f = Open();
    f.show();
    f.CBJazyk->setEditText(QStringLiteral("čeština"));
    ExpectCaptions(f, "CS");

    // Key by key, in another case: nothing is reported, no key is lost, and
    // the texts change at the key that completes a language's name.
    f.CBJazyk->lineEdit()->clear();
    QTest::keyClicks(f.CBJazyk->lineEdit(), "ENGLIS");
    ExpectCaptions(f, "CS");
    QTest::keyClicks(f.CBJazyk->lineEdit(), "H");
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.CBJazyk->currentText(), "ENGLISH");

    // Typing on past a name leaves the language as it is; once the typing
    // ends, the box names the language in use again.
    QTest::keyClicks(f.CBJazyk->lineEdit(), "x");
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.CBJazyk->currentText(), "ENGLISHx");
    QTest::keyClick(f.CBJazyk->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.CBJazyk->currentText(), "English");
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();
}

TEST_F(Localisation, ATextNamingNoLanguageChangesNothing) {
    TForm1& f = Open();
    f.CBJazyk->setEditText("Klingon");
    EXPECT_TRUE(dialogs.Messages.empty());
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.UiText(0), "EN 0");
    // The language in use is the one saved and the one whose guide opens.
    f.Button8Click();
    ASSERT_EQ(dialogs.Opened.size(), 1);
    EXPECT_EQ(dialogs.Opened[0], folder.FilePath("Docs/Guideen..html"));
}

TEST_F(Localisation, DuplicateNamesUseTheFirstLine) {
    folder.WriteLines("Docs/index.dat", {"English~en.txt", QStringLiteral("Čeština~cs.txt"), "English~cs.txt"});
    TForm1& f = Open();
    f.CBJazyk->setCurrentIndex(1);
    f.CBJazyk->setCurrentIndex(2);  // the second "English"
    ExpectCaptions(f, "EN");
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Localisation, ALanguageWithoutAFileIsUnusable) {
    folder.WriteLines("Docs/index.dat", {"English~en.txt", "Nothing", "Gone~gone.txt"});
    TForm1& f = Open();
    f.CBJazyk->setCurrentIndex(1);
    f.CBJazyk->setCurrentIndex(2);
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains("gone.txt"));
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.UiText(0), "EN 0");
}

TEST_F(Localisation, ALanguageThatFailsToLoadIsRefusedAndTheOneInUseStays) {
    // Too short, a named pipe, and a file that is no longer there.
    folder.WriteLanguage("cs.txt", "CS", 10);
    folder.WriteLines("Docs/index.dat",
                      {"English~en.txt", QStringLiteral("Čeština~cs.txt"), "Pipe~pipe.txt", "Gone~gone.txt"});
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.FilePath("Docs/pipe.txt")).constData(), 0600), 0);
    TForm1& f = Open();
    f.RGPostaveni->SetItemIndex(1);
    const struct {
        int index;
        QString file;
        QString why;
    } cases[] = {
        {1, "cs.txt", "line 10 is missing"},
        {2, "pipe.txt", "named pipe"},
        {3, "gone.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.Messages.clear();
        f.CBJazyk->setCurrentIndex(c.index);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains(folder.FilePath("Docs/" + c.file)))
            << dialogs.Messages[0].Text.toStdString();
        // Without a text of its own, the system's reason.
        if (c.why.isEmpty()) {
            EXPECT_NE(ReasonGiven(dialogs.Messages[0].Text, folder.FilePath("Docs/" + c.file)), "")
                << dialogs.Messages[0].Text.toStdString();
        } else {
            EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.why)) << dialogs.Messages[0].Text.toStdString();
        }
        // Nothing changed: the box shows the language in use, whose texts stay.
        EXPECT_EQ(f.CBJazyk->currentIndex(), 0);
        EXPECT_EQ(f.CBJazyk->currentText(), "English");
        EXPECT_EQ(f.UiTexts.Count(), 67);
        ExpectCaptions(f, "EN");
        EXPECT_EQ(f.RGPostaveni->ItemIndex(), 1);
    }
    // The next game still ends with its messages and can be saved.
    dialogs.InputAnswers.push_back(QStringLiteral("after"));
    f.Button2Click();
    f.BVzdatClick();
    EXPECT_TRUE(dialogs.Messages.back().Text.startsWith("EN 19EN 16\n")) << dialogs.Messages.back().Text.toStdString();
    EXPECT_EQ(folder.ReadBytes("Replays/after.gam"), QByteArray("c"));
    // The settings keep the language in use, and the program starts again.
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(2), "0");
    EXPECT_EQ(Open().windowTitle(), "EN 26");
}

TEST_F(Localisation, FileNamesThatLeaveTheDocsFolderAreRefused) {
    folder.WriteLines("Docs/index.dat",
                      {"English~en.txt", "Up~../Tarnvik.ini", "Root~/etc/hostname", "Sub~x\\y.txt", "Dots~.."});
    TForm1& f = Open();
    for (int i = 1; i <= 4; ++i) f.CBJazyk->setCurrentIndex(i);
    ASSERT_EQ(dialogs.Messages.size(), 4u);
    for (const auto& message : dialogs.Messages) EXPECT_TRUE(message.Text.contains("refused"));
    ExpectCaptions(f, "EN");
    EXPECT_EQ(f.CBJazyk->currentIndex(), 0);
    // Nor is a guide looked for through such a name.
    {
        const QSignalBlocker quiet(f.CBJazyk);
        f.CBJazyk->setCurrentIndex(1);
    }
    EXPECT_THROW(f.Button8Click(), TkError);
    EXPECT_TRUE(dialogs.Opened.isEmpty());
}
