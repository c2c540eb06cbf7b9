// Prints the trip report of the sample trip on the system's default
// printer through the program's own path: the inputs typed into the trip
// panel of the window, three presses of the recalculate button, a click on
// the printer button, and the print dialog confirmed as it opens; then it
// waits until the action has ended (the report buffer empties). Exits with
// 1 when a box was shown or the dialog never came up; with --refused, when
// anything but the one report "Printer selected is not valid." was shown.
// With --while-followed it also checks that the job is still followed when
// the click returns, that a call queued then runs while it is followed, and
// that a press of the printer button meanwhile only beeps. With --bounded,
// that the action ends within 3.5 s of the click's return, the hand-over and
// the 3 s of the follow. With --close it closes the window once the file
// named by JEZDOMAT_CLOSE_WHEN exists (the test makes it while the spooler
// does not answer) and checks that the window closed within half a second.
// With --unanswered the spooler does not answer from the start: the press
// must end in the program's box that the spooler does not answer, without a
// print dialog, and the window must run a timer meanwhile.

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

#include <QFileInfo>
#include <QTimer>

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

    const bool unanswered = arguments.contains(QStringLiteral("--unanswered"));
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
    // A timer that fires while the click has not returned: the window ran
    // its events while the press waited.
    bool clicking = true;
    bool answeredDuringClick = false;
    QTimer::singleShot(200, [&] { answeredDuringClick = clicking; });
    control<QToolButton>(panel, "Btn_Tisk")->click();
    clicking = false;
    QElapsedTimer sinceClick;
    sinceClick.start();
    bool checked = true;
    if (unanswered && !answeredDuringClick) {
        std::fputs("printreport: the window did not answer while the spooler was asked\n", stderr);
        checked = false;
    }
    if (arguments.contains(QStringLiteral("--while-followed")))
        checked = whileFollowed(panel, buffer);
    if (arguments.contains(QStringLiteral("--close"))) {
        checked = buffer->count() > 0;
        const QString when = qEnvironmentVariable("JEZDOMAT_CLOSE_WHEN");
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(when); }, 20000))
            std::fputs("printreport: not told to close\n", stderr);
        if (buffer->count() == 0) {
            std::fputs("printreport: the action had ended before the window closed\n", stderr);
            checked = false;
        }
        QElapsedTimer clock;
        clock.start();
        window.reset();
        std::fprintf(stderr, "printreport: the window closed in %lld ms\n",
            static_cast<long long>(clock.elapsed()));
        checked = checked && clock.elapsed() < 500;
    } else if (!QTest::qWaitFor([&] { return buffer->count() == 0; }, 20000)) {
        std::fputs("printreport: the action did not end\n", stderr);
        checked = false;
    } else if (arguments.contains(QStringLiteral("--bounded"))) {
        std::fprintf(stderr, "printreport: the action ended %lld ms after the click\n",
            static_cast<long long>(sinceClick.elapsed()));
        checked = checked && sinceClick.elapsed() < 3500;
    }
    Boxes::setRecorder(nullptr);

    for (const QString &box : boxes)
        std::fprintf(stderr, "printreport: box %s\n", qPrintable(box));
    if (dialogShown == unanswered)
        std::fprintf(stderr, "printreport: the print dialog %s\n",
            unanswered ? "came up" : "did not come up");
    const QStringList expected = refused
        ? QStringList {QStringLiteral("F:Printer selected is not valid.")}
        : unanswered ? QStringList {QStringLiteral(
              "E:Tisková služba neodpovídá - zkuste tisknout znovu za chvíli!")}
                     : QStringList();
    if (boxes != expected)
        std::fprintf(stderr, "printreport: expected %s\n",
            refused          ? "the report that the printer is not valid"
                : unanswered ? "the box that the spooler does not answer"
                             : "no box");
    return boxes == expected && dialogShown != unanswered && checked ? 0 : 1;
}
