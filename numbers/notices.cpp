#include "numbers/notices.h"

Notices::~Notices() = default;

void RecordingNotices::information(const QString &message)
{
    m_records.append(QStringLiteral("I:") + message);
}

void RecordingNotices::error(const QString &message)
{
    m_records.append(QStringLiteral("E:") + message);
}
