#include "app/thlavni.h"
#include "support/pages.h"
#include "support/screenreaderon.h"
#include "support/widgettestmain.h"

#include <QAccessible>
#include <QAction>
#include <QTest>

// Without a listening screen reader the program serves none of its own
// accessibility; a reader that starts later gets it for the controls made
// before it came, as for those made after.
class TstReaderLater : public QObject
{
    Q_OBJECT

private slots:
    void servesOnlyWhileAReaderListens()
    {
        THlavni window;
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *trip = window.findChild<QAction *>("HM1");
        trip->trigger();
        QWidget *rule = window.findChild<QWidget *>("Group_Line1");
        QVERIFY(rule);
        QCOMPARE(QAccessible::queryAccessibleInterface(rule)->role(), QAccessible::Grouping);
        QVERIFY(!window.findChild<QWidget *>("ScreenReaderNotice"));

        startScreenReader();
        QCOMPARE(QAccessible::queryAccessibleInterface(rule)->role(), QAccessible::Separator);
        buildPages(&window);
        QWidget *picture = window.findChild<QWidget *>("Image1");
        QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
        trip->trigger();
        QVERIFY(window.findChild<QWidget *>("ScreenReaderNotice"));
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstReaderLater)

#include "tst_readerlater.moc"
