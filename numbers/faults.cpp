#include "numbers/faults.h"

Fault::Fault(const QString &message, const QString &followUp)
    : m_message(message)
    , m_followUp(followUp)
    , m_utf8(message.toUtf8())
{
}

EConvertError::EConvertError(const QString &text)
    : Fault(QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"))
{
}

EZeroDivide::EZeroDivide()
    : Fault(QStringLiteral("Floating point division by zero"))
{
}

EInvalidOp::EInvalidOp()
    : Fault(QStringLiteral("Invalid floating point operation"))
{
}

EOverflow::EOverflow()
    : Fault(QStringLiteral("Floating point overflow"))
{
}

QString failureReportText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
