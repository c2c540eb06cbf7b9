#pragma once

#include "numbers/notices.h"

#include <QStringList>

// Keeps every box that would have been shown, in order: "I:<message>" for an
// information box, "E:<message>" for an error box, as the window's boxes
// record them too.
class RecordingNotices : public Notices
{
public:
    void information(const QString &message) override
    {
        m_records.append(QStringLiteral("I:") + message);
    }
    void error(const QString &message) override
    {
        m_records.append(QStringLiteral("E:") + message);
    }

    QStringList records() const { return m_records; }
    void clear() { m_records.clear(); }

private:
    QStringList m_records;
};
