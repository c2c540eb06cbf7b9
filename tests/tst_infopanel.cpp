/*
 * Checks the information page: its three read-only lists, its two pictures and the check box that
 * lays the list by country over the list by code. Tests of content and geometry build a bare
 * InfoPanel and call ensureBuilt() themselves, while tests of focus, scrolling and visibility use
 * Shown, which opens the page through the menu of a real window. The list by code is not hidden
 * when the other one appears; it is merely covered, and several tests depend on that. Each test
 * makes its own page, so none sees a state left by another.
 */
#include "app/application.h"
#include "app/hintline.h"
#include "app/thlavni.h"
#include "panels/infopanel.h"
#include "support/screenreaderon.h"
#include "support/widgettestmain.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Empty parts are kept, so a stray line break at the end of a list shows up as one line too many
// in the counts.
QStringList linesOf(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// A national pair as "code|country", from either list's line format.
QString pairOfByCode(const QString &line)
{
    // "(A)\tRakousko " gives "A|Rakousko": the part before the tab loses its brackets, and the
    // rest loses the blank at its end.
    const QString code = line.section(QLatin1Char('\t'), 0, 0).mid(1).chopped(1);
    return code + QLatin1Char('|') + line.section(QLatin1Char('\t'), 1).trimmed();
}

QString pairOfByCountry(const QString &line)
{
    // Trimmed first, because some lines of this list end in a blank and some do not, and the
    // closing bracket has to be the last character for the cut below.
    const QString trimmed = line.trimmed();
    // The last bracket is the one that holds the code, so a bracket within a country's name would
    // stay part of the name. In "Švýcarsko (CH)" it is found at 9, which gives "CH|Švýcarsko", the
    // same form as from the list by code.
    const qsizetype open = trimmed.lastIndexOf(QLatin1String(" ("));
    return trimmed.mid(open + 2).chopped(1) + QLatin1Char('|') + trimmed.left(open);
}

} // namespace

class TstInfoPanel : public QObject
{
    Q_OBJECT

private:
    // The page shown as the user sees it: through the menu of the real window.
    struct Shown
    {
        // Owns the page and with it the controls pointed to below, so those pointers are good for
        // as long as the Shown object lives.
        THlavni window;
        InfoPanel *page = nullptr;
        QCheckBox *box = nullptr;
        QPlainTextEdit *byCode = nullptr;
        QPlainTextEdit *byCountry = nullptr;
        QPlainTextEdit *regions = nullptr;

        Shown()
        {
            window.showCentred();
            // The menu action comes before the lookups, because the page's controls are searched
            // for once it has been opened. Tests without a window call ensureBuilt() for the same
            // reason.
            window.findChild<QAction *>("HM3")->trigger();
            page = window.findChild<InfoPanel *>("Group_Info");
            box = page->findChild<QCheckBox *>("CheckBox1");
            byCode = page->findChild<QPlainTextEdit *>("znackytext2");
            byCountry = page->findChild<QPlainTextEdit *>("znackytext");
            regions = page->findChild<QPlainTextEdit *>("kodytext");
        }
    };

    // The box sits after the caption on the title line, and the group box's
    // edge, which clips its children, leaves the whole box to be seen.
    static void checkBoxOnTheTitleLine(InfoPanel &page)
    {
        // The check box is a child of the group box, so its geometry and the caption's rectangle
        // are measured from the same corner.
        const auto *group = page.findChild<QGroupBox *>("narodniznacky");
        auto *box = page.findChild<QCheckBox *>("CheckBox1");
        // The box stands one pixel above the group box's top edge so that its
        // indicator, centred in the 17 pixels, lines up with the caption.
        QCOMPARE(box->geometry(), QRect(194, -1, 14, 17));

        QStyleOptionButton button;
        button.initFrom(box);
        // The style gives the indicator relative to the check box; adding the box's position turns
        // it into group box coordinates. The widget may reach one pixel over the edge, but the
        // indicator may not, as it would be clipped there.
        const QRect indicator = box->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &button, box)
                                    .translated(box->pos());
        QVERIFY(group->rect().contains(indicator));

        QStyleOptionGroupBox frame;
        frame.initFrom(group);
        // initFrom() knows nothing of the title, so text and alignment are set by hand; without
        // them the style would work out the caption for an empty title.
        frame.text = group->title();
        frame.textAlignment = group->alignment();
        frame.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption = group->style()->subControlRect(
            QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxLabel, group);
        // The indicator starts to the right of the caption, and the two overlap in height, which
        // together means that they share one line.
        QVERIFY(caption.right() < indicator.left());
        QVERIFY(indicator.top() < caption.bottom() && caption.top() < indicator.bottom());
    }

private slots:
    // The pages report to a listening screen reader as they would on a desktop.
    void initTestCase() { startScreenReader(); }

    void lists_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The first and last lines include their blanks: both lists of countries end them with
        // one, the list of regions does not.
        QTest::newRow("by code") << "znackytext2" << 163 << "(A)\tRakousko "
                                 << "(ZW)\tZimbabwe ";
        QTest::newRow("by country") << "znackytext" << 163 << "Afghanistán (AFG) "
                                    << "Západní Samoa (WS) ";
        QTest::newRow("regions") << "kodytext" << 14 << "(A) Hlavní město Praha"
                                 << "(Z) Zlínský";
    }

    void lists()
    {
        QFETCH(QString, memo);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        InfoPanel page;
        page.ensureBuilt();
        const auto *edit = page.findChild<QPlainTextEdit *>(memo);
        QVERIFY(edit);
        const QStringList lines = linesOf(edit);
        QCOMPARE(lines.size(), count);
        // Text lines and document blocks must agree in number, so that each entry is a paragraph
        // of its own; namesFormAColumn() walks the list block by block.
        QCOMPARE(edit->document()->blockCount(), count);
        QCOMPARE(lines.first(), first);
        QCOMPARE(lines.last(), last);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // CH is sorted after H, RCH after RH and TCH/TD after TG.
        QTest::newRow("HR before CH") << "znackytext2" << 58 << "(HR)\tChorvatsko ";
        QTest::newRow("CH") << "znackytext2" << 59 << "(CH)\tŠvýcarsko ";
        QTest::newRow("I after CH") << "znackytext2" << 60 << "(I)\tItálie ";
        // China and Taiwan share the code RC, so it takes up two lines, and their order is fixed
        // here.
        QTest::newRow("RC China") << "znackytext2" << 107 << "(RC)\tČína ";
        QTest::newRow("RC Taiwan") << "znackytext2" << 108 << "(RC)\tThaiwan ";
        QTest::newRow("RCH after RH") << "znackytext2" << 112 << "(RCH)\tChile ";
        QTest::newRow("TCH/TD") << "znackytext2" << 140 << "(TCH/TD)\tČad ";
        QTest::newRow("CH by country") << "znackytext" << 140 << "Švýcarsko (CH) ";
        QTest::newRow("RC China by country") << "znackytext" << 25 << "Čína (RC) ";
        QTest::newRow("RC Taiwan by country") << "znackytext" << 142 << "Thaiwan (RC) ";
        QTest::newRow("Chile by country") << "znackytext" << 50 << "Chile (RCH) ";
        QTest::newRow("region U") << "kodytext" << 13 << "(U) Ústecký";
    }

    void rows()
    {
        QFETCH(QString, memo);
        QFETCH(int, line);
        QFETCH(QString, text);
        InfoPanel page;
        page.ensureBuilt();
        QCOMPARE(linesOf(page.findChild<QPlainTextEdit *>(memo)).at(line - 1), text);
    }

    void lineEnds()
    {
        InfoPanel page;
        page.ensureBuilt();
        // Collects the exceptions in list order, so a blank added to one of the three or lost from
        // another line both make the comparison fail.
        QStringList withoutBlank;
        for (const QString &line : linesOf(page.findChild<QPlainTextEdit *>("znackytext")))
            if (!line.endsWith(QLatin1Char(' ')))
                withoutBlank << line;
        QCOMPARE(withoutBlank, (QStringList {"Dominika (WD)", "Irák (IRQ)", "Vatikán (V)"}));

        for (const QString &line : linesOf(page.findChild<QPlainTextEdit *>("znackytext2"))) {
            // Exactly one blank at the end. The single tab checked next matters to pairOfByCode()
            // and to the column of names, which both split the line there.
            QVERIFY2(line.endsWith(QLatin1Char(' ')) && !line.endsWith(QLatin1String("  ")),
                qPrintable(line));
            QVERIFY2(line.count(QLatin1Char('\t')) == 1 && line.startsWith(QLatin1Char('(')),
                qPrintable(line));
        }
        for (const QString &line : linesOf(page.findChild<QPlainTextEdit *>("kodytext")))
            QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
    }

    // Both orders hold the same 163 pairs, RC among them twice.
    void samePairsInBothOrders()
    {
        InfoPanel page;
        page.ensureBuilt();
        QStringList byCode, byCountry;
        for (const QString &line : linesOf(page.findChild<QPlainTextEdit *>("znackytext2")))
            byCode << pairOfByCode(line);
        for (const QString &line : linesOf(page.findChild<QPlainTextEdit *>("znackytext")))
            byCountry << pairOfByCountry(line);
        // The bar in the pattern ends the code, so RCH is not counted along with RC.
        QCOMPARE(byCode.filter(QRegularExpression("^RC\\|")).size(), 2);
        QCOMPARE(byCountry.filter(QRegularExpression("^RC\\|")).size(), 2);
        // Sorted alike, the two lists can be compared entry by entry. Duplicates remain, so a pair
        // missing on one side cannot hide behind a repeated one.
        byCode.sort();
        byCountry.sort();
        QCOMPARE(byCountry, byCode);
    }

    void layout()
    {
        InfoPanel page;
        page.ensureBuilt();
        QCOMPARE(page.objectName(), QStringLiteral("Group_Info"));
        // Rectangles count from each control's own parent. Both lists of countries have the same
        // one, and so the upper list covers the lower exactly.
        const QList<std::tuple<QString, QRect, QString>> controls {
            {"Image2", QRect(432, 40, 47, 30), " Národní značka"},
            {"Image3", QRect(400, 104, 113, 29), " Registrační značka"},
            {"narodniznacky", QRect(8, 16, 217, 257), ""},
            {"znackytext2", QRect(8, 24, 201, 225), " Národní značky"},
            {"znackytext", QRect(8, 24, 201, 225), " Národní značky podle země"},
            {"kodykraju", QRect(232, 16, 161, 257), ""},
            {"kodytext", QRect(8, 24, 145, 209), " Kódy krajů v ČR"},
        };
        for (const auto &[name, geometry, hint] : controls) {
            auto *w = page.findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->geometry(), geometry);
            QCOMPARE(w->statusTip(), hint);
            QVERIFY(w->toolTip().isEmpty());
        }
        QCOMPARE(page.findChild<QGroupBox *>("narodniznacky")->title(),
            QStringLiteral(" Národní značky - podle země:   "));
        QCOMPARE(
            page.findChild<QGroupBox *>("kodykraju")->title(), QStringLiteral(" Kódy krajů v ČR "));

        // Later siblings lie on top: the by-country list covers the by-code list.
        QStringList order;
        for (QObject *child : page.findChild<QGroupBox *>("narodniznacky")->children())
            if (child->isWidgetType())
                order << child->objectName();
        // The check box comes first and so lies lowest, which does no harm: it ends at row 15, and
        // the lists begin at 24.
        QCOMPARE(order, (QStringList {"CheckBox1", "znackytext2", "znackytext"}));

        for (const char *name : {"znackytext2", "znackytext", "kodytext"}) {
            const auto *memo = page.findChild<QPlainTextEdit *>(name);
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->frameShape(), QFrame::NoFrame);
            // QFontInfo tells which font is really used, where the font itself would just repeat
            // the name that was asked for.
            QCOMPARE(QFontInfo(memo->font()).family(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(memo->font().pixelSize(), 11);
            QCOMPARE(memo->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
            // A base in the window's colour makes the memo look like part of the page while it
            // still paints over what lies beneath it.
            QCOMPARE(memo->palette().color(QPalette::Base),
                page.palette().color(QPalette::Window)); // opaque: it covers
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // The two lists with 163 lines scroll; the one with 14 lines shows no bar.
            QCOMPARE(memo->verticalScrollBarPolicy(),
                QByteArray(name) == "kodytext" ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        }
        checkBoxOnTheTitleLine(page);
        // A failed QCOMPARE or QVERIFY leaves just the function it stands in, here the helper, so
        // the caller has to ask before it goes on.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!page.findChild<QCheckBox *>("CheckBox1")->isChecked());
        QVERIFY(page.findChild<QCheckBox *>("CheckBox1")->text().isEmpty());
        QCOMPARE(page.findChild<QCheckBox *>("CheckBox1")->statusTip(),
            QStringLiteral(" Přepínač zobrazení národních značek"));
        // isHidden() and not isVisible(): this page is not shown, so isVisible() would be false
        // for each control and prove nothing.
        QVERIFY(page.findChild<QWidget *>("znackytext")->isHidden());
    }

    void pictures()
    {
        InfoPanel page;
        page.ensureBuilt();
        const auto *sticker = page.findChild<QLabel *>("Image2");
        const auto *plate = page.findChild<QLabel *>("Image3");
        QCOMPARE(sticker->pixmap().size(), QSize(47, 30));
        QCOMPARE(plate->pixmap().size(), QSize(113, 29));
        QCOMPARE(sticker->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(plate->cursor().shape(), Qt::CrossCursor);

        // The silver corners are left out, the oval itself is drawn.
        const QImage mask = sticker->pixmap().mask().toImage();
        // (0, 29) and (46, 0) are opposite corners of the 47 by 30 picture and (23, 15) is near
        // its middle. Comparing them with each other avoids relying on which index stands for
        // transparent.
        QCOMPARE(mask.pixelIndex(0, 29), mask.pixelIndex(46, 0));
        QVERIFY(mask.pixelIndex(0, 29) != mask.pixelIndex(23, 15));
        // No mask means that the plate has no transparent parts, unlike the sticker.
        QVERIFY(plate->pixmap().mask().isNull());

        // hintTarget() takes a pointer to a non-const widget, hence the cast; the label is looked
        // up as const above.
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(const_cast<QLabel *>(sticker))),
            QStringLiteral(" Národní značka"));
    }

    // The country names of the by-code list form one column, even after the
    // widest code.
    void namesFormAColumn()
    {
        Shown shown;
        // Gathers the horizontal start of each name, rounded to whole pixels. If the tab stop is
        // wide enough for the longest code, one value is left at the end.
        QSet<int> columns;
        for (QTextBlock block = shown.byCode->document()->begin(); block.isValid();
             block = block.next()) {
            shown.byCode->document()->documentLayout()->blockBoundingRect(block); // lays it out
            const int tab = int(block.text().indexOf(QLatin1Char('\t')));
            // The character after the tab is the first of the name: position 4 in "(A)\tRakousko "
            // and 9 in "(TCH/TD)\tČad ". A code running past the tab stop would push its name to
            // the next one and add a second value.
            columns << qRound(block.layout()->lineForTextPosition(tab + 1).cursorToX(tab + 1));
        }
        QCOMPARE(columns.size(), 1);
    }

    void checkBoxSwitches_data()
    {
        QTest::addColumn<bool>("spaceBar");
        QTest::newRow("mouse") << false;
        QTest::newRow("space bar") << true;
    }

    void checkBoxSwitches()
    {
        QFETCH(bool, spaceBar);
        Shown shown;
        // Both ways go through the real check box, so they test its connection to the list as well
        // as the switching itself.
        const auto toggle = [&] {
            if (spaceBar) {
                shown.box->setFocus();
                QTest::keyClick(shown.box, Qt::Key_Space);
            } else {
                QTest::mouseClick(shown.box, Qt::LeftButton, {}, shown.box->rect().center());
            }
        };
        QVERIFY(shown.byCode->isVisible());
        QVERIFY(!shown.byCountry->isVisible());

        toggle();
        QVERIFY(shown.box->isChecked());
        QVERIFY(shown.byCountry->isVisible());
        // Still not hidden, since it is only covered. The next check therefore asks which widget
        // really lies at that spot on the screen.
        QVERIFY(!shown.byCode->isHidden());
        // widgetAt() returns the innermost widget, which is the viewport of the memo, so its
        // parent is compared with the list.
        QCOMPARE(QApplication::widgetAt(shown.byCode->mapToGlobal(QPoint(50, 50)))->parentWidget(),
            shown.byCountry);

        toggle();
        QVERIFY(!shown.box->isChecked());
        QVERIFY(!shown.byCountry->isVisible());
        QVERIFY(shown.byCode->isVisible());
    }

    // A screen reader does not read the list by code while the list by
    // country lies on it.
    void coveredListIsNotRead()
    {
        Shown shown;
        const auto offscreen = [](QWidget *list) {
            // Asked anew on each call, so that the answer reflects the current state of the lists.
            return QAccessible::queryAccessibleInterface(list)->state().offscreen;
        };
        QVERIFY(!offscreen(shown.byCode));
        // The handler is called directly, without a click, so the result depends on the lists and
        // not on the check box.
        shown.page->CheckBox1Click();
        QVERIFY(offscreen(shown.byCode));
        QVERIFY(!offscreen(shown.byCountry));
        shown.page->CheckBox1Click();
        QVERIFY(!offscreen(shown.byCode));
    }

    // The handler flips the list only; it does not look at the check box.
    void handlerFlipsTheListOnly()
    {
        InfoPanel page;
        page.ensureBuilt();
        // The box stays unchecked throughout, yet the first call shows the list and the second
        // hides it. Box and list therefore keep in step only if the handler runs once for each
        // change of the box.
        page.CheckBox1Click();
        QVERIFY(!page.findChild<QWidget *>("znackytext")->isHidden());
        checkBoxOnTheTitleLine(page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!page.findChild<QCheckBox *>("CheckBox1")->isChecked());
        QVERIFY(!page.findChild<QWidget *>("znackytext2")->isHidden());
        page.CheckBox1Click();
        QVERIFY(page.findChild<QWidget *>("znackytext")->isHidden());
    }

    void stateSurvivesSwitching()
    {
        Shown shown;
        // Two different positions, 40 and 90, so that a position shared by the lists or copied
        // from one to the other would be noticed.
        shown.byCode->verticalScrollBar()->setValue(40);
        shown.box->click();
        shown.byCountry->verticalScrollBar()->setValue(90);
        shown.box->click();
        QCOMPARE(shown.byCode->verticalScrollBar()->value(), 40);
        // The third click leaves the box checked and the list by country on top; this is the state
        // that has to survive the trip to another page.
        shown.box->click();
        QCOMPARE(shown.byCountry->verticalScrollBar()->value(), 90);

        // HM1 leaves the page and HM3 comes back to it. Box, visible list and both scroll
        // positions must be as they were, so returning must not set the page up afresh.
        shown.window.findChild<QAction *>("HM1")->trigger();
        QVERIFY(!shown.page->isVisible());
        shown.window.findChild<QAction *>("HM3")->trigger();
        QVERIFY(shown.box->isChecked());
        QVERIFY(shown.byCountry->isVisible());
        QCOMPARE(shown.byCountry->verticalScrollBar()->value(), 90);
        QCOMPARE(shown.byCode->verticalScrollBar()->value(), 40);
    }

    void tabOrder()
    {
        Shown shown;
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // A hidden widget cannot take the focus, so the list by country is brought up first.
        shown.box->click();
        shown.byCountry->setFocus();
        QStringList chain {QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 3; ++i) {
            // In a read-only memo Tab moves the focus on instead of typing a tab. The covered list
            // by code keeps its place in the chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chain << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(chain, (QStringList {"znackytext", "znackytext2", "CheckBox1", "kodytext"}));
    }

    void selectableButNotEditable()
    {
        Shown shown;
        const QString before = shown.regions->toPlainText();
        shown.regions->setFocus();
        // Letters, Delete and Backspace are sent straight to the memo; its text has to come
        // through unchanged.
        QTest::keyClicks(shown.regions, "xyz");
        QTest::keyClick(shown.regions, Qt::Key_Delete);
        QTest::keyClick(shown.regions, Qt::Key_Backspace);
        QCOMPARE(shown.regions->toPlainText(), before);

        // Emptied first, so that text left from earlier cannot make the last comparison pass.
        QApplication::clipboard()->clear();
        QTest::keyClick(shown.regions, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(shown.regions, Qt::Key_C, Qt::ControlModifier);
        // Just the lengths are compared, because selectedText() puts a Unicode paragraph separator
        // where toPlainText() has a line break. The clipboard holds ordinary line breaks and can
        // be compared in full.
        QCOMPARE(shown.regions->textCursor().selectedText().size(), before.size());
        QCOMPARE(QApplication::clipboard()->text(), before);
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstInfoPanel)

#include "tst_infopanel.moc"
