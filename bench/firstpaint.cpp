// Preloaded into a Qt program: when its first top-level window has been
// painted, prints the wall-clock time (ns since the epoch) and ends the program.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->window()->isVisible() && !w->window()->parentWidget()) {
                m_seen = true;
                // Report once the paint has been handed to the window system.
                QTimer::singleShot(0, [] {
                    timespec now {};
                    clock_gettime(CLOCK_REALTIME, &now);
                    std::printf("firstpaint %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void install()
{
    qApp->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
