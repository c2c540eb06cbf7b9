#include "widgets/boxes.h"

#include "numbers/faults.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

QStringList *g_recorder = nullptr;

// Centred over its owner where the owner really is: a compositor can move a
// window through XWayland without Qt hearing of it.
class Box : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The dialog centres itself here over where Qt believes the owner is.
        QMessageBox::showEvent(event);
        if (const QWidget *owner = parentWidget()) {
            const QWidget *main = owner->window();
            const QPoint shift = WindowPlace::clientOrigin(main) - main->mapToGlobal(QPoint(0, 0));
            if (!shift.isNull())
                move(pos() + shift);
        }
    }
};

void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
    Qt::WindowModality modality)
{
    Box box(icon, caption, text, QMessageBox::Ok, owner);
    // The program's own texts, laid out as the main window is.
    box.setLayoutDirection(Qt::LeftToRight);
    box.setWindowModality(modality);
    box.exec();
}

} // namespace

namespace Boxes {

void setRecorder(QStringList *recorder)
{
    g_recorder = recorder;
}

void information(QWidget *owner, const QString &message)
{
    if (g_recorder) {
        g_recorder->append(QStringLiteral("I:") + message);
        return;
    }
    showBox(owner, QMessageBox::Information, kInfoCaption, message, Qt::WindowModal);
}

void error(QWidget *owner, const QString &message)
{
    if (g_recorder) {
        g_recorder->append(QStringLiteral("E:") + message);
        return;
    }
    showBox(owner, QMessageBox::Critical, kErrorCaption, message, Qt::WindowModal);
}

void failure(QWidget *owner, const QString &message)
{
    const QString text = failureReportText(message);
    if (g_recorder) {
        g_recorder->append(QStringLiteral("F:") + text);
        return;
    }
    // A drag or a pressed button must not keep the mouse while the report is up.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QPointer<QWidget> focus = QApplication::focusWidget();
    showBox(owner, QMessageBox::Critical, kFailureCaption, text, Qt::ApplicationModal);
    if (focus)
        focus->setFocus();
}

} // namespace Boxes

WidgetNotices::WidgetNotices(QWidget *owner)
    : m_owner(owner)
{
}

void WidgetNotices::information(const QString &message)
{
    Boxes::information(m_owner, message);
}

void WidgetNotices::error(const QString &message)
{
    Boxes::error(m_owner, message);
}
