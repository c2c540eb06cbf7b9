#pragma once

#include <QString>
#include <QStringList>

inline const QString kInfoCaption = QStringLiteral("Jezdomat - Informace");
inline const QString kErrorCaption = QStringLiteral("Jezdomat - Chyba");
inline const QString kFailureCaption = QStringLiteral("Jezdomat");

// The information box and the error box as the calculators see them. Both
// return when the user has closed the box; neither ends the handler.
class Notices
{
public:
    virtual ~Notices();
    virtual void information(const QString &message) = 0;
    virtual void error(const QString &message) = 0;
};

// Keeps every box that would have been shown, in order: "I:<message>" for an
// information box, "E:<message>" for an error box.
class RecordingNotices : public Notices
{
public:
    void information(const QString &message) override;
    void error(const QString &message) override;

    QStringList records() const { return m_records; }
    void clear() { m_records.clear(); }

private:
    QStringList m_records;
};
