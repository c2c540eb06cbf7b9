#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A fault ends the running handler; the handler wrapper shows its message as the
// failure report, and then the follow-up, if any, in an error box. The texts
// are shown to the user exactly as stored here.
class Fault : public std::exception
{
public:
    explicit Fault(const QString &message, const QString &followUp = QString());

    QString message() const { return m_message; }
    QString followUp() const { return m_followUp; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_followUp;
    QByteArray m_utf8;
};

// A text that is not a number; carries the whole text as it was read.
class EConvertError : public Fault
{
public:
    explicit EConvertError(const QString &text);
};

// A non-zero number divided by zero.
class EZeroDivide : public Fault
{
public:
    EZeroDivide();
};

// 0 / 0 and every other operation without a defined result.
class EInvalidOp : public Fault
{
public:
    EInvalidOp();
};

// A result beyond the range of the format that receives it.
class EOverflow : public Fault
{
public:
    EOverflow();
};

// The text of the failure report: the message, with a full stop added when the
// message is not empty and its last character's code is greater than '.'.
QString failureReportText(const QString &message);
