/*
 * Tests the main window from outside, as a user would meet it: a test builds its own THlavni,
 * looks up children by object name, triggers menu actions or sends keys and pointer events, and
 * then compares what is visible. Page checks go through visiblePanels(), which gives the shown
 * pages in the order of panelNames; the stacking and page-building tests rely on that same order.
 * The hint tests share HintProbe, which must have brought up its hint before a test tries to make
 * it go away. Two tests need no main window, since they check the access key and hint rules on
 * plain strings and widgets.
 */
#include "app/accesskeys.h"
#include "app/application.h"
#include "app/hintline.h"
#include "app/thlavni.h"
#include "support/screenreaderon.h"
#include "support/widgettestmain.h"
#include "widgets/lazypanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

// The trip page with a label that has a hint of its own, for the hint line.
struct HintProbe
{
    // The hint tests unpack these three fields by position with a structured binding, so their
    // order matters. The window is held by value and owns the other two through Qt's parent links,
    // so they die with it.
    THlavni window;
    QGroupBox *panel = nullptr;
    QLabel *probe = nullptr;

    // Shows the window and rests the pointer on the label; true once its hint shows.
    bool pointAtProbe()
    {
        // The window must be on screen before mapToGlobal() can give a place the pointer can
        // really rest on.
        window.showCentred();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The pages start hidden, and a label on a hidden page gets no pointer events. The command
        // toggles its page, so a second call here would hide it again.
        window.HM1Click();
        panel = window.findChild<QGroupBox *>("Group_Naklady");
        probe = new QLabel("probe", panel);
        probe->setGeometry(100, 100, 50, 20);
        // The leading blank is part of the hint and must match the text compared below.
        probe->setStatusTip(" Probe hint");
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        probe->show();
        // The real pointer and the simulated move go to the same spot, so code that reads
        // QCursor::pos() and code that waits for mouse events agree.
        QCursor::setPos(probe->mapToGlobal(QPoint(5, 5)));
        QTest::mouseMove(probe, QPoint(5, 5));
        // The hint may appear some time after the move, so the text is polled while events run; a
        // timeout gives false.
        return QTest::qWaitFor([this] {
            return window.statusLine()->currentMessage() == QStringLiteral(" Probe hint");
        });
    }
};

// QtTest runs the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data. The helpers stand under plain private so that they are not taken
// for tests.
class TstMainWindow : public QObject
{
    Q_OBJECT

private:
    // Creation order, which is also the order of the menu items. windowFrame() compares the
    // stacking with it, and pagesAreBuiltWhenFirstShown() pairs it with its commands by index.
    const QStringList panelNames {
        "Group_Naklady", "Group_Dalsi", "Group_Info", "Group_Mapa", "Group_Prog"};

    // isVisible() is false for any child of a window that is not shown, so callers must show the
    // window first. The names must exist as group boxes, because the lookup is used at once.
    QStringList visiblePanels(const THlavni &w) const
    {
        QStringList shown;
        for (const QString &name : panelNames)
            if (w.findChild<QGroupBox *>(name)->isVisible())
                shown << name;
        return shown;
    }

    // The access key of each page's menu item.
    static Qt::Key accessKey(const QString &panel)
    {
        // These are the letters marked with & in the menu texts, such as O in "&O programu". An
        // unknown or empty name yields key 0, so callers pass a real page name.
        static const QHash<QString, Qt::Key> keys {{"Group_Naklady", Qt::Key_N},
            {"Group_Dalsi", Qt::Key_D}, {"Group_Info", Qt::Key_I}, {"Group_Mapa", Qt::Key_M},
            {"Group_Prog", Qt::Key_O}};
        return keys.value(panel);
    }

    // The first control of a shown page that takes the focus by Tab.
    static QWidget *firstFocusable(QWidget *page)
    {
        // The search goes through children in object order, not the tab chain. The policy is
        // tested as a bit: StrongFocus is 11 and contains TabFocus, 1, while ClickFocus, 2, does
        // not.
        for (QWidget *child : page->findChildren<QWidget *>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled()
                && child->isVisibleTo(page))
                return child;
        // A page without such a control makes the calling test row skip itself.
        return nullptr;
    }

    // What keys could change in a control.
    static QString stateOf(QWidget *control)
    {
        // Reads the part that the typed digits, Space or Backspace would alter, as a string, so
        // that one comparison serves for different kinds of control.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            return memo->toPlainText();
        // QTextEdit and QPlainTextEdit are not derived from one another, so each needs its own
        // cast.
        if (auto *memo = qobject_cast<QTextEdit *>(control))
            return memo->toPlainText();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->isChecked() ? "checked" : "unchecked";
        // With no current item the index is invalid and its row is -1, which still compares
        // properly.
        if (auto *view = qobject_cast<QAbstractItemView *>(control))
            return QString::number(view->currentIndex().row());
        return QString();
    }

    // Everything a user could see of a page's controls, in stacking order.
    static QStringList describe(QWidget *page)
    {
        QStringList lines;
        for (QWidget *child : page->findChildren<QWidget *>()) {
            QString text;
            // A pixmap's cache key differs between two separately loaded copies, so only whether
            // it is non-zero is recorded: 1 for a label with a picture, 0 without.
            if (auto *label = qobject_cast<QLabel *>(child))
                text = label->text() + QString::number(label->pixmap().cacheKey() != 0);
            else if (auto *edit = qobject_cast<QLineEdit *>(child))
                text = edit->text() + QString::number(edit->maxLength());
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                text = button->text();
            else if (auto *box = qobject_cast<QGroupBox *>(child))
                text = box->title();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(child))
                text = memo->toPlainText().left(40);
            // The place is taken relative to the page, so nested controls are covered and two
            // windows at different spots on the screen can still be compared.
            const QRect place(child->mapTo(page, QPoint(0, 0)), child->size());
            // Each arg() call fills the lowest markers still left, so the calls must stay in the
            // order of the numbers. A visible, disabled control with StrongFocus gives "v1 e0
            // f11".
            lines << QStringLiteral("%1 %2 [%3] %4 %5 v%6 e%7 f%8 %9 %10")
                         .arg(child->objectName(),
                             QString::fromLatin1(child->metaObject()->className()), text)
                         .arg(QStringLiteral("%1,%2 %3x%4")
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(place.width())
                                  .arg(place.height()))
                         .arg(child->font().toString())
                         .arg(child->isVisible())
                         .arg(child->isEnabled())
                         .arg(int(child->focusPolicy()))
                         .arg(child->statusTip(), child->accessibleName());
        }
        return lines;
    }

private slots:
    // The pages report to a listening screen reader as they would on a desktop.
    void initTestCase() { startScreenReader(); }

    void windowFrame()
    {
        THlavni w;
        w.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.objectName(), QStringLiteral("Hlavni"));
        QCOMPARE(w.windowTitle(), QStringLiteral(" Jezdomat"));
        QCOMPARE(w.centralWidget()->size(), QSize(530, 302));
        // Equal limits mean the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(visiblePanels(w).isEmpty());

        // The panels share one rectangle, so they cover one another and switching is a matter of
        // visibility. They end at y 281, and the status line runs from 283 to 300 within the 302
        // pixels of height.
        for (const QString &name : panelNames) {
            auto *panel = w.findChild<QGroupBox *>(name);
            QVERIFY2(panel, qPrintable(name));
            QCOMPARE(panel->geometry(), QRect(5, 0, 521, 281));
            QVERIFY(panel->title().isEmpty());
        }
        QCOMPARE(w.statusLine()->objectName(), QStringLiteral("Status"));
        QCOMPARE(w.statusLine()->geometry(), QRect(5, 283, 521, 17));
        QVERIFY(w.statusLine()->currentMessage().isEmpty());

        // Later siblings lie on top: the panels in creation order, then the status bar.
        QStringList stacking;
        // children() also holds objects that are not widgets, which have no place in the stacking.
        for (QObject *child : w.centralWidget()->children())
            if (child->isWidgetType())
                stacking << child->objectName();
        QCOMPARE(stacking, panelNames + QStringList {"Status"});
    }

    void menuItems()
    {
        THlavni w;
        auto *bar = w.findChild<QMenuBar *>("HlavniMenu");
        QVERIFY(bar);
        QStringList names, texts;
        // The items are commands placed directly on the bar, with no drop-down menu. HM5 stands
        // before HM4, so the numbers in the names do not give the order.
        for (QAction *a : bar->actions()) {
            names << a->objectName();
            texts << a->text();
            QVERIFY(!a->menu());
        }
        QCOMPARE(names, (QStringList {"HM1", "HM2", "HM3", "HM5", "HM4"}));
        QCOMPARE(texts,
            (QStringList {
                "&Náklady na Cestu", "&Další výpočty", "&Informace", "&Mapa", "&O programu"}));
    }

    void accessKeyRule_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first letters")
            << QStringList {"Abc", "Def"} << QStringList {"&Abc", "&Def"};
        // The first caption takes A. In "abd" the a counts as the same key, so the mark goes to b.
        QTest::newRow("taken letter moves on")
            << QStringList {"Abc", "abd"} << QStringList {"&Abc", "a&bd"};
        QTest::newRow("case-blind")
            << QStringList {"Mapa", "mapa"} << QStringList {"&Mapa", "m&apa"};
        // Č is passed over although it is free, and the mark lands on the next plain letter.
        QTest::newRow("non-ASCII letters are skipped")
            << QStringList {"Čas"} << QStringList {"Č&as"};
        // In " 1 x" the blank is skipped and 1 is taken. In "1 y" the 1 is gone and the blank does
        // not count, which leaves y.
        QTest::newRow("digits count, blanks do not")
            << QStringList {" 1 x", "1 y"} << QStringList {" &1 x", "1 &y"};
        // A caption whose letters are all taken comes back unchanged, without a mark.
        QTest::newRow("no key left") << QStringList {"a", "A"} << QStringList {"&a", "A"};
    }

    void accessKeyRule()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        // The captions go in as one list because a key given to an earlier caption is closed to
        // the later ones.
        QCOMPARE(withAccessKeys(captions), expected);
    }

    void panelSwitching_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one item") << QStringList {"HM1"} << QStringList {"Group_Naklady"};
        // A command whose page is already showing hides it, so two clicks leave no page at all.
        QTest::newRow("same item twice") << QStringList {"HM1", "HM1"} << QStringList {};
        QTest::newRow("another item") << QStringList {"HM1", "HM5"} << QStringList {"Group_Mapa"};
        QTest::newRow("then again") << QStringList {"HM1", "HM5", "HM5"} << QStringList {};
        // Each click replaces the page before it, so just the last one remains.
        QTest::newRow("every item")
            << QStringList {"HM2", "HM3", "HM4"} << QStringList {"Group_Prog"};
    }

    void panelSwitching()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        THlavni w;
        // Without this the pages would count as invisible and the comparison would fail whatever
        // the clicks did.
        w.show();
        for (const QString &item : clicks)
            w.findChild<QAction *>(item)->trigger();
        QCOMPARE(visiblePanels(w), shown);
    }

    void altKeysRunTheItems_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Alt+N") << int(Qt::Key_N) << "Group_Naklady";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "Group_Dalsi";
        QTest::newRow("Alt+I") << int(Qt::Key_I) << "Group_Info";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << "Group_Mapa";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << "Group_Prog";
    }

    void altKeysRunTheItems()
    {
        QFETCH(int, key);
        QFETCH(QString, panel);
        THlavni w;
        w.show();
        // Qt runs menu shortcuts for the active window, so the key must wait until the window is
        // active.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(visiblePanels(w), QStringList {panel});
    }

    void contentSurvivesSwitching()
    {
        THlavni w;
        w.show();
        auto *panel = w.findChild<QGroupBox *>("Group_Naklady");
        // The box is put on the page before its first show, so this also covers the page making
        // its own controls around a child already there. The text must outlive one hide and one
        // show.
        auto *edit = new QLineEdit(panel);
        edit->setText("6,2");
        w.findChild<QAction *>("HM1")->trigger();
        w.findChild<QAction *>("HM2")->trigger();
        w.findChild<QAction *>("HM1")->trigger();
        QCOMPARE(edit->text(), QStringLiteral("6,2"));
    }

    // Keys typed after a page was hidden never reach a control on it: the
    // focus leaves the page with it, whichever page comes next or none.
    void focusLeavesAHiddenPage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // empty: the same item again, no page shown
        // Five pages with four other targets and one "none" each make 25 rows.
        for (const QString &from : panelNames) {
            for (const QString &to : panelNames)
                if (to != from)
                    QTest::addRow("%s to %s", qPrintable(from), qPrintable(to)) << from << to;
            QTest::addRow("%s to none", qPrintable(from)) << from << QString();
        }
    }

    void focusLeavesAHiddenPage()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        THlavni w;
        w.showCentred();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Keys sent to the QWindow are passed on by Qt to whatever widget has the focus, as real
        // ones are. Sent to a named widget they would bypass the very thing tested. The handle
        // exists once the window has been shown.
        QWindow *window = w.windowHandle();

        QTest::keyClick(window, accessKey(from), Qt::AltModifier);
        auto *page = w.findChild<QGroupBox *>(from);
        QVERIFY(page->isVisible());
        // The trip page as the user found it: the caret in "Cena paliva".
        QWidget *control
            = from == "Group_Naklady" ? w.findChild<QWidget *>("Edit2") : firstFocusable(page);
        if (!control)
            QSKIP("nothing on this page takes the focus");
        // A line edit selects its whole text when the focus comes by Tab, but not with the mouse
        // reason, so the caret stands in the text as after a click.
        control->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        const QString before = stateOf(control);

        // With no target page the key of the shown page is pressed again, which toggles it off.
        QTest::keyClick(window, accessKey(to.isEmpty() ? from : to), Qt::AltModifier);
        QCOMPARE(visiblePanels(w), to.isEmpty() ? QStringList() : QStringList {to});
        QVERIFY(!control->isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(!focus || focus->isVisible(), qPrintable(focus ? focus->objectName() : ""));
        // w.focusWidget() is the child the window remembers and gives the focus back to when it is
        // activated again, so it is checked apart from the application's current focus widget. A
        // null result passes.
        QVERIFY(!page->isAncestorOf(w.focusWidget()));
        // The digits would change an edit box, and Space a check box. There are two digits so that
        // the single Backspace cannot undo the typing: "6,2" would end as "6,25" or "6,255".
        QTest::keyClick(window, '5');
        QTest::keyClick(window, '5');
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Backspace);

        // Hides the target page first, so that the next key shows the starting page from a state
        // with no page open. With no target nothing is showing, and there is no key to press.
        if (!to.isEmpty())
            QTest::keyClick(window, accessKey(to), Qt::AltModifier);
        QTest::keyClick(window, accessKey(from), Qt::AltModifier);
        QVERIFY(control->isVisible());
        QCOMPARE(stateOf(control), before);
    }

    void hintRule()
    {
        // The window is never shown: both functions are asked directly about the widget tree, and
        // the window's destructor frees that tree.
        QWidget window;
        window.setStatusTip(QString());
        auto *group = new QGroupBox(&window);
        group->setStatusTip(" Group");
        auto *plain = new QGroupBox(&window);
        auto *edit = new QLineEdit(group);
        edit->setStatusTip(" Edit");
        auto *label = new QLabel("x", group);
        auto *bare = new QLabel("y", plain);
        auto *piped = new QLabel("z", plain);
        piped->setStatusTip("long|short");

        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(edit)), QStringLiteral(" Edit"));
        // A label without a hint passes the question up to its parent, here the group.
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(label)), QStringLiteral(" Group"));
        // Neither the box nor the window above it has a hint, so the search ends with an empty
        // text.
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(bare)), QString());
        // Of a tip with a bar in it, the part after the bar is the hint.
        QCOMPARE(HintLine::hintOf(piped), QStringLiteral("short"));

        // A disabled edit box is passed over; a disabled label still counts.
        edit->setEnabled(false);
        QCOMPARE(HintLine::hintTarget(edit), group);
        label->setStatusTip(" Label");
        label->setEnabled(false);
        QCOMPARE(HintLine::hintTarget(label), label);
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(label)), QStringLiteral(" Label"));
    }

    void hintFollowsThePointer()
    {
        HintProbe h;
        QVERIFY(h.pointAtProbe());
        auto &[w, panel, probe] = h;

        // The point (300, 10) lies outside the label's box, which covers x 100 to 149 and y 100 to
        // 119 of the panel.
        QCursor::setPos(panel->mapToGlobal(QPoint(300, 10)));
        QTest::mouseMove(panel, QPoint(300, 10));
        QTRY_COMPARE(w.statusLine()->currentMessage(), QString());
    }

    // The pointer can leave a control with no crossing event at all (it was
    // held by a drag, or the window manager sent none); the hint goes anyway.
    void hintGoesWhenThePointerLeavesUnannounced()
    {
        HintProbe h;
        QVERIFY(h.pointAtProbe());
        auto &[w, panel, probe] = h;

        // Swallows the enter, leave, move and hover events listed here, since returning true stops
        // delivery. What is left to show that the pointer has gone is its position.
        struct NoCrossing : QObject
        {
            bool eventFilter(QObject *, QEvent *event) override
            {
                const auto type = event->type();
                return type == QEvent::Enter || type == QEvent::Leave || type == QEvent::MouseMove
                    || type == QEvent::HoverLeave || type == QEvent::HoverMove;
            }
        } noCrossing;
        QTest::qWait(50); // the status bar's own stir after showing the hint
        // On the application object the filter sees events before their receivers do. It is
        // removed when noCrossing is destroyed at the end of the test, so later tests get their
        // pointer events again.
        qApp->installEventFilter(&noCrossing);
        // Forty pixels beyond the frame's corner in both directions, clear of the window and its
        // border.
        QCursor::setPos(w.frameGeometry().bottomRight() + QPoint(40, 40));
        QTRY_COMPARE_WITH_TIMEOUT(w.statusLine()->currentMessage(), QString(), 2000);
    }

    // Leaving the window clears the hint even while the pointer's reported
    // place is still on the control, as under XWayland over the desktop.
    void hintGoesWhenThePointerLeavesTheWindow()
    {
        HintProbe h;
        QVERIFY(h.pointAtProbe());
        auto &[w, panel, probe] = h;
        QTest::qWait(50);

        // The event is sent by hand while the real pointer stays over the label, so position and
        // event contradict each other and the event must win.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&w, &leave);
        QTRY_COMPARE(w.statusLine()->currentMessage(), QString());
        // One pixel further but still on the label: the earlier leave must not keep the hint from
        // coming back.
        QTest::mouseMove(probe, QPoint(6, 6));
        QTRY_COMPARE(w.statusLine()->currentMessage(), QStringLiteral(" Probe hint"));
    }

    void noToolTips()
    {
        // A bare QLabel would answer this event by showing its tip. It does not belong to the main
        // window, so the tip has to be held back for the whole application.
        QLabel label("x");
        label.setToolTip("tip");
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), label.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&label, &help);
        QVERIFY(!QToolTip::isVisible());
    }
    // The window's icon holds the program icon's three images, each the same
    // as in the icon file the program is known by.
    void windowIcon()
    {
        THlavni w;
        const QIcon icon = w.windowIcon();
        QList<QSize> sizes = icon.availableSizes();
        // The order of availableSizes() is not something to rely on, so the sizes are sorted
        // before comparing.
        std::sort(sizes.begin(), sizes.end(),
            [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize> {QSize(16, 16), QSize(32, 32), QSize(48, 48)}));

        QImageReader reader(QStringLiteral(":/icon/jezdomat.ico"));
        QCOMPARE(reader.imageCount(), 3);
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            // Both sides are brought to one pixel format, since images in different formats may
            // not compare equal. A failed read stays null through the conversion and is caught
            // next.
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
            QVERIFY(!image.isNull());
            // The ratio 1.0 asks for exactly as many pixels as the size says; on a screen scaled
            // to 200% the 16-pixel image could otherwise come back with 32.
            const QImage shown
                = icon.pixmap(image.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown.size(), image.size());
            QVERIFY2(shown == image, qPrintable(QString::number(image.width())));
        }
    }

    // The pages exist from the start, named, placed and hidden, but make their
    // controls only when first shown; showing one page makes no other.
    void pagesAreBuiltWhenFirstShown()
    {
        THlavni w;
        w.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const QString &name : panelNames) {
            auto *page = w.findChild<LazyPanel *>(name);
            QVERIFY2(page, qPrintable(name));
            QCOMPARE(page->geometry(), QRect(5, 0, 521, 281));
            // isHidden() reads the page's own state, whereas isVisible() would also depend on its
            // parents.
            QVERIFY(page->isHidden());
            QVERIFY2(!page->isBuilt(), qPrintable(name));
            QVERIFY2(page->findChildren<QWidget *>().isEmpty(), qPrintable(name));
        }

        // The commands in menu order, which is the order of panelNames too.
        const QList<std::pair<QAction *, QString>> steps {{w.findChild<QAction *>("HM1"), "Edit1"},
            {w.findChild<QAction *>("HM2"), "Edit10"}, {w.findChild<QAction *>("HM3"), "CheckBox1"},
            {w.findChild<QAction *>("HM5"), "Image1"},
            {w.findChild<QAction *>("HM4"), "EditHeslo"}};
        // After each command the pages up to that index are built and one is visible. With shown
        // at 2, pages 0, 1 and 2 are built, 3 and 4 are not, and page 2 alone is on view.
        for (qsizetype shown = 0; shown < steps.size(); ++shown) {
            steps[shown].first->trigger();
            for (qsizetype i = 0; i < steps.size(); ++i) {
                auto *page = w.findChild<LazyPanel *>(panelNames[i]);
                QCOMPARE(page->isBuilt(), i <= shown);
                QCOMPARE(page->isVisible(), i == shown);
            }
            // One known control per page proves that building really made the contents and did not
            // just set the flag.
            auto *page = w.findChild<LazyPanel *>(panelNames[shown]);
            auto *control = page->findChild<QWidget *>(steps[shown].second);
            QVERIFY2(control, qPrintable(steps[shown].second));
            QVERIFY(control->isVisible());
        }
    }

    // A page made on its first show looks exactly like one made before the
    // window was shown: the same controls, places, texts, fonts, states and
    // stacking.
    void aPageBuiltLateLooksTheSame()
    {
        THlavni early;
        // Builds the pages while the window is still unshown, which gives the reference for the
        // comparison.
        for (LazyPanel *page : early.findChildren<LazyPanel *>())
            page->ensureBuilt();
        early.showCentred();
        THlavni late;
        late.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&early));
        QVERIFY(QTest::qWaitForWindowExposed(&late));
        // Both windows go through the same commands. Each one differs from the last, so it
        // switches pages and never toggles one off, and visiblePanels() holds a single name.
        for (const char *command : {"HM1", "HM2", "HM3", "HM5", "HM4"}) {
            early.findChild<QAction *>(command)->trigger();
            late.findChild<QAction *>(command)->trigger();
            // Lets posted events such as layout and style updates take effect in both windows
            // before they are described.
            QCoreApplication::processEvents();
            auto *earlyPage = early.findChild<LazyPanel *>(visiblePanels(early).value(0));
            auto *latePage = late.findChild<LazyPanel *>(visiblePanels(late).value(0));
            QVERIFY(earlyPage && latePage);
            QCOMPARE(describe(latePage), describe(earlyPage));
            // Two empty lists would be equal too, so this makes sure there was something to
            // compare.
            QVERIFY(!describe(latePage).isEmpty());
        }
    }

    // The hidden view shows the hidden fields of pages that were never shown;
    // they are there, still greyed, when those pages are shown.
    void hiddenViewRevealsPagesNeverShown()
    {
        THlavni w;
        w.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.HM4Click();
        auto *trip = w.findChild<LazyPanel *>("Group_Naklady");
        auto *further = w.findChild<LazyPanel *>("Group_Dalsi");
        QVERIFY(!trip->isBuilt());
        QVERIFY(!further->isBuilt());
        w.findChild<QAbstractButton *>("Btn_zsp")->click();
        // The click must make the fields without bringing their pages to the front, so the pages
        // are still hidden here while the lookups below succeed.
        QVERIFY(trip->isHidden());
        QVERIFY(further->isHidden());
        const QStringList tripFields {"L00", "L08", "L10", "ExportList"};
        const QStringList furtherFields {"Label31", "Label32", "Label37", "Label38"};
        for (const QString &name : tripFields + furtherFields) {
            auto *field = w.findChild<QWidget *>(name);
            QVERIFY2(field, qPrintable(name));
            // The pages are hidden, so isVisible() would be false for any field on them.
            // isHidden() tells whether the field itself has been revealed.
            QVERIFY2(!field->isHidden(), qPrintable(name));
            QVERIFY2(!field->isEnabled(), qPrintable(name));
        }
        // With its page open a revealed field must really be on screen, which isVisible() can now
        // confirm.
        w.HM1Click();
        for (const QString &name : tripFields)
            QVERIFY2(w.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
        w.HM2Click();
        for (const QString &name : furtherFields)
            QVERIFY2(w.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    }

    // A screen reader that looks at a page before it is made sees a plain
    // group, not one of the panels' rules, and sees its controls once it is.
    void aPageNotYetBuiltIsNoRule()
    {
        THlavni w;
        w.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.HM1Click(); // makes one page, and with it the program's own interfaces
        auto *info = w.findChild<LazyPanel *>("Group_Info");
        QVERIFY(!info->isBuilt());
        QAccessibleInterface *before = QAccessible::queryAccessibleInterface(info);
        QVERIFY(before);
        QCOMPARE(before->role(), QAccessible::Grouping);
        w.HM3Click();
        // Qt caches one interface per object, so this may be the one handed out while the page was
        // empty. It must count the controls made since then.
        QAccessibleInterface *after = QAccessible::queryAccessibleInterface(info);
        QCOMPARE(after->role(), QAccessible::Grouping);
        QVERIFY(after->childCount() > 0);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so moc's output is included at the end, after the
// full class declaration it needs.
JEZDOMAT_WIDGET_TEST_MAIN(TstMainWindow)

#include "tst_mainwindow.moc"
