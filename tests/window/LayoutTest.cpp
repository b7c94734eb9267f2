// The window's layout with the shipped languages and fonts: every text fits
// its control at its own size, and at every window size from the smallest up
// no control leaves the window or covers another.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

const QStringList ShippedLanguages = {"English", QStringLiteral("Čeština"), "Deutsch"};

std::string Name(const QWidget* w) {
    return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
}

// The height a text takes when it is wrapped in a label of the given width.
int WrappedHeight(const QLabel* label, const QString& text) {
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, text)
        .height();
}

// The visible controls laid on parent (its direct children), but the backdrop.
QList<QWidget*> ShownControls(QWidget* parent, const QWidget* backdrop = nullptr) {
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != backdrop && w->isVisible()) shown.append(w);
    return shown;
}

}  // namespace

class Layout : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::Source::StagedIfAvailable};
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        ASSERT_TRUE(folder.UsesStagedData()) << "the shipped languages are needed";
        form = MakeForm(folder, dialogs);
        form->show();
    }
    void Language(const QString& name) {
        form->CBJazyk->setEditText(name);
        ASSERT_EQ(form->CBJazyk->itemText(form->AppliedLanguage), name);
    }
    void Resize(int width, int height) {
        form->resize(width, height);
        QCoreApplication::processEvents();
    }

    // Every shown control of parent lies inside it, and no two of them overlap.
    void ExpectLaidOut(QWidget* parent, const QWidget* backdrop = nullptr) {
        const QList<QWidget*> shown = ShownControls(parent, backdrop);
        for (QWidget* w : shown) {
            EXPECT_TRUE(parent->rect().contains(w->geometry()))
                << Name(w) << " leaves " << Name(parent) << ": " << w->x() << "," << w->y() << " " << w->width() << "x"
                << w->height() << " in " << parent->width() << "x" << parent->height();
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QWidget* a = shown[i];
                const QWidget* b = shown[j];
                // The dark swatch is drawn over a corner of the light one.
                const bool swatches =
                    (a == form->Shape1 && b == form->Shape2) || (a == form->Shape2 && b == form->Shape1);
                if (!swatches) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry())) << Name(a) << " covers " << Name(b);
                }
            }
    }
    void ExpectCentred(const QWidget* w) {
        const int W = form->PMenu->width();
        EXPECT_LE(std::abs(2 * w->x() + w->width() - W), 1) << Name(w) << " is not centred";
    }
};

TEST_F(Layout, EveryTextFitsItsControlAtItsOwnSize) {
    form->ComputerMoveButtonShown = true;
    form->Button2Click();
    form->RGPostaveni->layout()->activate();
    struct Check {
        const char* control;
        std::function<void(TForm1&)> check;
    };
    const auto fitsButton = [](TkButton* b) {
        // FitCaption has not had to shrink the caption.
        EXPECT_EQ(b->font().pixelSize(), b->BasePixelSize()) << Name(b) << " \"" << b->text().toStdString() << "\"";
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - 10) << Name(b);
    };
    const Check checks[] = {
        {"menu buttons",
         [&](TForm1& f) {
             for (TkButton* b : {f.Button13, f.Button2, f.Button4, f.Button8, f.BZpet}) fitsButton(b);
         }},
        {"link and side panel buttons",
         [&](TForm1& f) {
             for (TkButton* b : {f.Button15, f.Button16, f.BNavrat, f.BDT, f.BVzdat, f.BRemis, f.Button14, f.Button9,
                                 f.BTahni, f.BHratDal})
                 fitsButton(b);
         }},
        {"orientation items",
         [](TForm1& f) {
             for (QRadioButton* item : f.RGPostaveni->findChildren<QRadioButton*>())
                 EXPECT_LE(item->sizeHint().width(), item->width()) << item->text().toStdString();
         }},
        {"status line at move 2000, each side, in check",
         [](TForm1& f) {
             for (int side : {White, Black})
                 for (bool check : {false, true}) {
                     const QString text = f.StatusText(2000, side, check);
                     QFont font = f.LInf->font();
                     font.setPixelSize(11);
                     EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), f.LInf->width()) << text.toStdString();
                 }
         }},
        {"thinking line, 999999.9 s at depth 32",
         [](TForm1& f) {
             const QString text = FillText(f.UiText(TUiLine::ThinkingLine), {"999999", "9", "32"});
             EXPECT_LE(WrappedHeight(f.LMysleni, text), f.LMysleni->height()) << text.toStdString();
         }},
        {"reasons of refused presses",
         [](TForm1& f) {
             for (TUiLine reason = TUiLine::RefusedNoOwnPiece; reason <= TUiLine::RefusedGameOver;
                  reason = static_cast<TUiLine>(static_cast<int>(reason) + 1))
                 EXPECT_LE(WrappedHeight(f.LHlaseni, f.UiText(reason)), f.LHlaseni->height())
                     << f.UiText(reason).toStdString();
         }},
        {"Animate box", [](TForm1& f) { EXPECT_LE(f.CBAnimate->sizeHint().width(), f.CBAnimate->width()); }},
        {"language names",
         [](TForm1& f) {
             for (int i = 0; i < f.CBJazyk->count(); ++i)
                 EXPECT_LE(QFontMetrics(f.CBJazyk->font()).horizontalAdvance(f.CBJazyk->itemText(i)),
                           f.CBJazyk->lineEdit()->width());
         }},
        {"reserve heading",
         [](TForm1& f) {
             EXPECT_LE(f.Label1->geometry().right(), f.PGMnu->width() - 1) << f.Label1->text().toStdString();
         }},
    };
    for (const QString& language : ShippedLanguages) {
        SCOPED_TRACE(language.toStdString());
        Language(language);
        // The new orientation items show once the events are through.
        QCoreApplication::processEvents();
        form->RGPostaveni->layout()->activate();
        for (const Check& c : checks) {
            SCOPED_TRACE(c.control);
            c.check(*form);
        }
    }
}

TEST_F(Layout, NothingLeavesTheWindowOrCoversAnotherControlAtAnySize) {
    // Sizes below the smallest are raised to it.
    const QSize sizes[] = {{500, 400},  {700, 450}, {1280, 500}, {TForm1::MinClientWidth, TForm1::MinClientHeight},
                           {809, 644},  {834, 652}, {1001, 700}, {1280, 800},
                           {1920, 1080}};
    for (int i = 0; i < 12; ++i) folder.WriteBytes(QStringLiteral("Replays/game %1.gam").arg(i), "\x03\x01\x03\x03");
    for (const QString& language : ShippedLanguages) {
        Language(language);
        for (const QSize& size : sizes) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            Resize(size.width(), size.height());
            const int W = form->PMenu->width();
            const int H = form->PMenu->height();
            ASSERT_GE(W, std::max(size.width(), TForm1::MinClientWidth));
            ASSERT_GE(H, std::max(size.height(), TForm1::MinClientHeight));
            EXPECT_EQ(form->Image1->geometry(), form->PMenu->rect());

            {
                SCOPED_TRACE("menu with the credits line");
                form->Label3->show();
                ExpectLaidOut(form->PMenu, form->Image1);
                for (QWidget* b : {form->Button13, form->Button2, form->Button4, form->Button8}) ExpectCentred(b);
                EXPECT_EQ(form->Button8->y() - form->Button13->y(), 120);
                EXPECT_EQ(form->Verze->geometry().right(), W - 1);
                EXPECT_EQ(form->Verze->x() - form->Button15->x(), 231);
                form->Label3->hide();
            }
            {
                SCOPED_TRACE("side choice");
                form->Button13Click();
                ExpectLaidOut(form->PMenu, form->Image1);
                for (QWidget* w : {static_cast<QWidget*>(form->Label12), static_cast<QWidget*>(form->BZpet)})
                    ExpectCentred(w);
                EXPECT_EQ(form->Image5->geometry().right() + 1, W / 2);
                EXPECT_EQ(form->Image7->x(), W / 2);
                EXPECT_EQ(form->Label14->x(), form->CSpinEdit1->x());
                EXPECT_EQ(form->Label14->geometry().bottom() + 1, form->CSpinEdit1->y());
                form->BZpet->click();
            }
            {
                SCOPED_TRACE("list of records");
                form->Button4->click();
                ASSERT_EQ(form->LBGames->count(), 12);
                ExpectLaidOut(form->PMenu, form->Image1);
                for (QWidget* w : {static_cast<QWidget*>(form->Label2), static_cast<QWidget*>(form->LBGames),
                                   static_cast<QWidget*>(form->BZpet)})
                    ExpectCentred(w);
                form->BZpet->click();
                EXPECT_TRUE(form->Button4->isVisible());
            }
            {
                SCOPED_TRACE("board screen with every line of the side panel shown");
                form->ComputerMoveButtonShown = true;
                form->Button2Click();
                form->Refuse(TUiLine::RefusedKingInCheck);
                form->BTahni->show();
                form->LMysleni->setText(FillText(form->UiText(TUiLine::ThinkingLine), {"999999", "9", "32"}));
                form->LMysleni->show();
                ExpectLaidOut(form->Panel1);
                ExpectLaidOut(form->PGMnu);
                // The move list only where the room beside the side panel
                // holds it: never at the form's own size.
                const int room = W - form->PGMnu->geometry().right() - 1 - TForm1::SidePanelGap - 1;
                EXPECT_EQ(form->SGTahy->isVisible(), room >= TForm1::MoveListMinWidth);
                if (size.width() <= TForm1::FormWidth) {
                    EXPECT_FALSE(form->SGTahy->isVisible());
                }
                if (size == QSize(1920, 1080)) {
                    EXPECT_TRUE(form->SGTahy->isVisible());
                }
                form->LMysleni->hide();
                form->BNavratClick();
            }
            {
                SCOPED_TRACE("replay with the move list and play on");
                form->Button4->click();
                form->LBGames->setCurrentRow(0);
                form->LBGamesMouseUp(Qt::LeftButton, 1, 1);
                ASSERT_TRUE(form->BHratDal->isVisible());
                ExpectLaidOut(form->Panel1);
                ExpectLaidOut(form->PGMnu);
                form->BNavratClick();
            }
        }
    }
}

TEST_F(Layout, TheWindowCannotBeMadeSmallerThanItsSmallestLayout) {
    Resize(100, 100);
    EXPECT_EQ(form->centralWidget()->size(), QSize(TForm1::MinClientWidth, TForm1::MinClientHeight));
    EXPECT_GE(form->minimumSizeHint().width(), TForm1::MinClientWidth);
}
