#pragma once

#include "numbers/notices.h"

#include <QString>
#include <QStringList>

class QWidget;

// The program's three kinds of message: the information box, the error box
// and the failure report. Tests can record the boxes instead of showing them.
namespace Boxes {

inline const QString kInfoCaption = QStringLiteral("Jezdomat - Informace");
inline const QString kErrorCaption = QStringLiteral("Jezdomat - Chyba");
inline const QString kFailureCaption = QStringLiteral("Jezdomat");

void information(QWidget *owner, const QString &message);
void error(QWidget *owner, const QString &message);
// The report of a fault that ended a handler, with its message as given.
void failure(QWidget *owner, const QString &message);

// While a recorder is set, boxes are appended to it as "I:", "E:" or "F:"
// followed by the shown text, and nothing is shown.
void setRecorder(QStringList *recorder);

} // namespace Boxes

// Notices for the calculators, shown as boxes owned by a window.
class WidgetNotices : public Notices
{
public:
    explicit WidgetNotices(QWidget *owner);
    void information(const QString &message) override;
    void error(const QString &message) override;

private:
    QWidget *m_owner;
};
