// Preloaded into Jezdomat: once the main window has been painted, runs a fixed
// list of actions through the program's own controls and prints, for each,
// the longest gap between the beats of a 5 ms timer on the event loop, that
// is the longest time the window could not answer. The dialogs are answered
// as a user would (a file name typed, the printer chosen, a replacement
// confirmed); the map is dragged by the X pointer (xdotool), since the
// docking reads the pointer from the X server. The time Qt spends inside
// QPainter::end() of a printout (painting the page and handing the job over)
// is noted apart: this library stands in for QPainter::end(). Where that runs
// on the window's thread, its time is left out of the stall; where it runs on
// a worker, the stall is the window's alone anyway.
//
// Environment: JEZDOMAT_BENCH_FOLDER (where the report files go),
// JEZDOMAT_BENCH_PRINTERS ("instant,slow": the two queues' names),
// JEZDOMAT_BENCH_SPOOLER (the spooler's process, which two of the prints
// stop: before Print is pressed, and while the print dialog is open).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The calls of QPainter::end() made by the program on the window's thread,
// as [start, finish), and the longest one made on another thread.
std::vector<std::pair<qint64, qint64>> g_ends;
std::atomic<qint64> g_longestEndElsewhere {0};

class Bench : public QObject
{
public:
    Bench()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(5);
        connect(&m_beat, &QTimer::timeout, this, [this] { beat(); });
        const QStringList printers = qEnvironmentVariable("JEZDOMAT_BENCH_PRINTERS").split(',');
        m_instant = printers.value(0);
        m_slow = printers.value(1);
        m_folder = qEnvironmentVariable("JEZDOMAT_BENCH_FOLDER");
        m_spooler = qEnvironmentVariableIntValue("JEZDOMAT_BENCH_SPOOLER");
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (event->type() == QEvent::Paint && !m_window && !widget->parentWidget()
            && widget->objectName() == QLatin1String("Hlavni")) {
            m_window = widget;
            m_beat.start();
            QTimer::singleShot(1000, this, [this] { run(); });
        } else if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                QTimer::singleShot(200, dialog, [this, dialog] { answer(dialog); });
        }
        return false;
    }

private:
    void beat()
    {
        const qint64 now = nowNs();
        if (m_last && m_measuring) {
            // What of the gap Qt spent inside QPainter::end() is its own.
            qint64 inEnd = 0;
            for (const auto &[start, finish] : g_ends)
                inEnd += std::max<qint64>(0, std::min(finish, now) - std::max(start, m_last));
            m_longest = std::max(m_longest, now - m_last - inEnd);
        }
        m_last = now;
    }

    void begin()
    {
        g_ends.clear();
        g_longestEndElsewhere = 0;
        m_longest = 0;
        m_last = nowNs();
        m_measuring = true;
    }

    void report(const QString &action)
    {
        beat();
        m_measuring = false;
        qint64 inEnd = g_longestEndElsewhere;
        for (const auto &[start, finish] : g_ends)
            inEnd = std::max(inEnd, finish - start);
        std::printf("stall\t%s\t%.1f\t%.1f\n", qPrintable(action), double(m_longest) / 1e6,
            double(inEnd) / 1e6);
        std::fflush(stdout);
    }

    template <typename T>
    T *control(const char *name)
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }

    // A step starts an action and calls `done` once it is over.
    using Step = std::function<void(std::function<void()> done)>;

    void run()
    {
        const std::vector<std::pair<const char *, const char *>> pages {{"HM1", "Náklady na Cestu"},
            {"HM2", "Další výpočty"}, {"HM3", "Informace"}, {"HM4", "O programu"}, {"HM5", "Mapa"}};
        for (const auto &[command, caption] : pages)
            add(QStringLiteral("first showing: %1").arg(QString::fromUtf8(caption)),
                [this, command](auto done) {
                    control<QAction>(command)->trigger();
                    QTimer::singleShot(500, this, done);
                });
        add(QStringLiteral("map torn off"), [this](auto done) { drag(true, done); });
        add(QStringLiteral("map docked"), [this](auto done) { drag(false, done); });
        add(QStringLiteral("back to the trip page"), [this](auto done) {
            control<QAction>("HM1")->trigger();
            QTimer::singleShot(500, this, done);
        });
        press(QStringLiteral("save to a file"), "Btn_Ulozit", 1000,
            [this] { m_fileName = m_folder + QStringLiteral("/report-%1.txt").arg(++m_files); });
        press(QStringLiteral("save to a terminal held 1.5 s"), "Btn_Ulozit", 3000,
            [this] { m_fileName = holdTerminal(); });
        if (!m_instant.isEmpty())
            press(QStringLiteral("print to an instant queue"), "Btn_Tisk", 6000,
                [this] { m_printer = m_instant; });
        if (!m_slow.isEmpty())
            press(QStringLiteral("print to a queue that holds each job 4 s"), "Btn_Tisk", 6000,
                [this] { m_printer = m_slow; });
        if (m_spooler > 0 && !m_instant.isEmpty()) {
            // The press waits 2 s for the answer and ends in a box.
            add(QStringLiteral("print, the spooler stopped 3 s before Print is pressed"),
                [this](auto done) {
                    m_printer = m_instant;
                    stopSpooler(3000);
                    control<QToolButton>("Btn_Tisk")->click();
                    QTimer::singleShot(4000, this, done);
                });
            press(QStringLiteral("print, the spooler stopped 3 s while the print dialog is open"),
                "Btn_Tisk", 6000, [this] {
                    m_printer = m_instant;
                    m_stallInDialog = true;
                });
        }
        next();
    }

    void add(const QString &action, Step step) { m_steps.push_back({action, std::move(step)}); }

    // A click on a button of the trip page; its handler returns once its
    // dialogs are answered and its work is done, or handed on. The watch goes
    // on for `settleMs` after that.
    void press(const QString &action, const char *button, int settleMs, std::function<void()> set)
    {
        add(action, [this, button, settleMs, set](auto done) {
            set();
            control<QToolButton>(button)->click();
            QTimer::singleShot(settleMs, this, done);
        });
    }

    void next()
    {
        if (m_steps.empty()) {
            QCoreApplication::exit(0);
            return;
        }
        auto [action, step] = m_steps.front();
        m_steps.erase(m_steps.begin());
        QTimer::singleShot(300, this, [this, action, step] {
            begin();
            step([this, action] {
                report(action);
                next();
            });
        });
    }

    // Tears the map off to the right of the window, or drags the floating map
    // back over the map area, with the X pointer.
    void drag(bool tearOff, std::function<void()> done)
    {
        const QPoint area = m_window->mapToGlobal(QPoint(260, 150));
        QPoint from = area;
        QPoint to = m_window->mapToGlobal(QPoint(m_window->width() + 200, 150));
        if (!tearOff) {
            if (const QWidget *map = floating())
                from = map->mapToGlobal(map->rect().center());
            to = area;
        }
        QStringList moves {QStringLiteral("xdotool mousemove %1 %2 mousedown 1; sleep 0.2")
                               .arg(from.x())
                               .arg(from.y())};
        for (int i = 1; i <= 6; ++i) {
            const QPoint at = from + (to - from) * i / 6;
            moves << QStringLiteral("xdotool mousemove %1 %2; sleep 0.1").arg(at.x()).arg(at.y());
        }
        moves << QStringLiteral("xdotool mouseup 1; sleep 0.5");
        auto *process = new QProcess(this);
        connect(process, &QProcess::finished, this, [this, process, tearOff, done] {
            process->deleteLater();
            if ((floating() != nullptr) != tearOff)
                std::fprintf(stderr, "responsiveness: the map was not %s\n",
                    tearOff ? "torn off" : "docked");
            done();
        });
        process->start(
            QStringLiteral("sh"), {QStringLiteral("-c"), moves.join(QLatin1String("; "))});
    }

    // A terminal whose output is stopped (XOFF), under a name the save dialog
    // takes (it adds ".txt" to a name without it).
    QString holdTerminal()
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            qFatal("responsiveness: no terminal");
        const QByteArray line = ::ptsname(master);
        m_terminal = ::open(line.constData(), O_RDWR | O_NOCTTY);
        termios raw {};
        if (m_terminal < 0 || ::tcgetattr(m_terminal, &raw) != 0)
            qFatal("responsiveness: no terminal");
        ::cfmakeraw(&raw);
        ::tcsetattr(m_terminal, TCSANOW, &raw);
        ::tcflow(m_terminal, TCOOFF);
        const QString link = m_folder + QStringLiteral("/terminal.txt");
        QFile::remove(link);
        QFile::link(QString::fromLocal8Bit(line), link);
        return link;
    }

    // Output goes on 1.5 s after the replacement of the terminal's name was
    // confirmed, whatever the event loop does meanwhile.
    void releaseLater()
    {
        std::thread([terminal = std::exchange(m_terminal, -1)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ::tcflow(terminal, TCOON);
        }).detach();
    }

    // Stopped for `ms` from now, whatever the event loop does.
    void stopSpooler(int ms)
    {
        ::kill(m_spooler, SIGSTOP);
        std::thread([spooler = m_spooler, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(spooler, SIGCONT);
        }).detach();
    }

    static QWidget *floating()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("FloatingMap"))
                return top;
        return nullptr;
    }

    void answer(QDialog *dialog)
    {
        if (!dialog->isVisible())
            return;
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            // Typed into the name field, which has the focus.
            if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(m_fileName);
            dialog->accept();
        } else if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            if (std::exchange(m_stallInDialog, false))
                stopSpooler(3000);
            for (QComboBox *printers : print->findChildren<QComboBox *>()) {
                const int index = printers->findText(m_printer);
                if (index >= 0)
                    printers->setCurrentIndex(index);
            }
            dialog->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            // The question whether to replace the file, or a report.
            std::fprintf(stderr, "box: %s\n", qPrintable(box->text()));
            if (m_terminal >= 0)
                releaseLater();
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        }
    }

    QTimer m_beat;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    bool m_measuring = false;
    QWidget *m_window = nullptr;
    std::vector<std::pair<QString, Step>> m_steps;
    QString m_instant, m_slow, m_folder, m_fileName, m_printer;
    int m_files = 0;
    int m_terminal = -1;
    pid_t m_spooler = 0;
    bool m_stallInDialog = false;
};

void install()
{
    qApp->installEventFilter(new Bench);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

// Stands in for Qt's own, to time it. The program's calls reach it; Qt's calls
// from within its own library do not (Qt binds them itself).
bool QPainter::end()
{
    using End = bool (*)(QPainter *);
    static const auto real = reinterpret_cast<End>(dlsym(RTLD_NEXT, "_ZN8QPainter3endEv"));
    const bool printout = device() && device()->devType() == QInternal::Printer;
    const qint64 start = nowNs();
    const bool ended = real(this);
    if (printout) {
        const qint64 finish = nowNs();
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            g_ends.emplace_back(start, finish);
        } else {
            qint64 longest = g_longestEndElsewhere;
            while (finish - start > longest
                && !g_longestEndElsewhere.compare_exchange_weak(longest, finish - start)) { }
        }
    }
    return ended;
}
