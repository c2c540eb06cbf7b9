// Preloaded into Jezdomat: once the main window has been painted, chooses the
// menu command named by JEZDOMAT_BENCH_COMMAND (HM1 ... HM5) and prints the time
// from the command until its page has been painted, then ends the program.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

const char *pageOf(const QByteArray &command)
{
    if (command == "HM1")
        return "Group_Naklady";
    if (command == "HM2")
        return "Group_Dalsi";
    if (command == "HM3")
        return "Group_Info";
    if (command == "HM4")
        return "Group_Prog";
    if (command == "HM5")
        return "Group_Mapa";
    return nullptr;
}

class FirstSwitch : public QObject
{
public:
    explicit FirstSwitch(QByteArray command)
        : m_command(std::move(command))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (!m_started && widget->window()->isVisible() && !widget->window()->parentWidget()) {
            m_started = true;
            QWidget *window = widget->window();
            // Let the first paint finish, then choose the command.
            QTimer::singleShot(0, [this, window] { choose(window); });
        } else if (m_timer.isValid() && !m_done
            && widget->objectName() == QLatin1String(pageOf(m_command))) {
            m_done = true;
            QTimer::singleShot(0, [this] {
                std::printf("firstswitch %s %lld\n", m_command.constData(),
                    static_cast<long long>(m_timer.nsecsElapsed() / 1000));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    void choose(QWidget *window)
    {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(m_command));
        if (!action || !pageOf(m_command)) {
            std::fprintf(stderr, "firstswitch: no command %s\n", m_command.constData());
            QCoreApplication::exit(2);
            return;
        }
        m_timer.start();
        action->trigger();
    }

    QByteArray m_command;
    QElapsedTimer m_timer;
    bool m_started = false;
    bool m_done = false;
};

void install()
{
    qApp->installEventFilter(new FirstSwitch(qgetenv("JEZDOMAT_BENCH_COMMAND")));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
