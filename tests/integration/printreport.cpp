// Prints the trip report of the sample trip on the system's default
// printer through the program's own path: the inputs typed into the trip
// panel of the window, three presses of the recalculate button, a click on
// the printer button, and the print dialog confirmed as it opens; then it
// waits until the action has ended (the report buffer empties). Exits with
// 1 when a box was shown or the dialog never came up; with --refused, when
// anything but the one report "Printer selected is not valid." was shown.
// With --while-followed it also checks that the job is still followed when
// the click returns, that a call queued then runs while it is followed, and
// that a press of the printer button meanwhile only beeps. With --close it
// closes the window while the job is followed and checks that the follow
// ends at once.

#include "app/application.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/reportactions.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

template <typename T>
T *control(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("printreport: the window has no %s", name);
    return found;
}

// Whether the job is followed still: the buffer shows the report until the
// action ends.
bool whileFollowed(QWidget *panel, QListWidget *buffer)
{
    if (buffer->count() == 0) {
        std::fputs("printreport: the action had ended when the click returned\n", stderr);
        return false;
    }
    bool called = false;
    bool calledWhileFollowed = false;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(
        buffer,
        [&] {
            called = true;
            calledWhileFollowed = buffer->count() > 0;
        },
        Qt::QueuedConnection);
    if (!QTest::qWaitFor([&] { return called; }, 10000)) {
        std::fputs("printreport: a queued call did not run\n", stderr);
        return false;
    }
    std::fprintf(stderr, "printreport: a queued call ran after %lld ms%s\n",
        static_cast<long long>(clock.elapsed()),
        calledWhileFollowed ? ", while the job was followed" : "");
    int beeps = 0;
    KeyFilter::setBeeper([&] { ++beeps; });
    control<QToolButton>(panel, "Btn_Tisk")->click();
    KeyFilter::setBeeper({});
    if (beeps != 1)
        std::fputs("printreport: a press of the printer button did not beep\n", stderr);
    return calledWhileFollowed && beeps == 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool refused = arguments.contains(QStringLiteral("--refused"));
    setUpApplication(app);
    setDecimalSeparator(QChar(',')); // the texts of the sample trip

    QStringList boxes;
    Boxes::setRecorder(&boxes);
    bool dialogShown = false;
    ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
        dialogShown = true;
        std::fprintf(stderr, "printreport: printing on \"%s\"\n",
            qPrintable(dialog.printer()->printerName()));
        return true;
    });

    auto window = std::make_unique<THlavni>();
    buildPages(window.get());
    auto *panel = control<QGroupBox>(window.get(), "Group_Naklady");
    auto *buffer = control<QListWidget>(panel, "ExportList");
    for (qsizetype i = 0; i < SampleTrip::kInputs.size(); ++i)
        control<QLineEdit>(panel, qPrintable(SampleTrip::kInputs[i]))
            ->setText(SampleTrip::kExample[i]);
    for (int press = 0; press < 3; ++press)
        control<QPushButton>(panel, "Btn_Prepocitat")->click();
    control<QToolButton>(panel, "Btn_Tisk")->click();
    bool checked = true;
    if (arguments.contains(QStringLiteral("--while-followed")))
        checked = whileFollowed(panel, buffer);
    if (arguments.contains(QStringLiteral("--close"))) {
        checked = buffer->count() > 0;
        QElapsedTimer clock;
        clock.start();
        window.reset();
        std::fprintf(stderr, "printreport: the window closed in %lld ms\n",
            static_cast<long long>(clock.elapsed()));
        checked = checked && clock.elapsed() < 1000;
    } else if (!QTest::qWaitFor([&] { return buffer->count() == 0; }, 20000)) {
        std::fputs("printreport: the action did not end\n", stderr);
        checked = false;
    }
    Boxes::setRecorder(nullptr);

    for (const QString &box : boxes)
        std::fprintf(stderr, "printreport: box %s\n", qPrintable(box));
    if (!dialogShown)
        std::fputs("printreport: the print dialog did not come up\n", stderr);
    const QStringList expected = refused
        ? QStringList {QStringLiteral("F:Printer selected is not valid.")}
        : QStringList();
    if (boxes != expected)
        std::fprintf(stderr, "printreport: expected %s\n",
            refused ? "the report that the printer is not valid" : "no box");
    return boxes == expected && dialogShown && checked ? 0 : 1;
}
