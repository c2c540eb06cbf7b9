#include "widgets/boxes.h"

#include "numbers/faults.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

QStringList *g_recorder = nullptr;

void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
    Qt::WindowModality modality)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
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
