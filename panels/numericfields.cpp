#include "panels/numericfields.h"

#include "widgets/keyfilter.h"
#include "numbers/allowedsets.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QtGlobal>

const QList<NumericField> &numericFields()
{
    static const QList<NumericField> fields{
        // Trip costs.
        {QStringLiteral("Edit1"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit2"), kAllowedDigitsComma, 5, QStringLiteral("0")},
        {QStringLiteral("Edit3"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit4"), kAllowedDigitsComma, 4, QStringLiteral("1")},
        {QStringLiteral("Edit5"), kAllowedDigitsComma, 2, QStringLiteral("1")},
        {QStringLiteral("Edit6"), kAllowedDigitsComma, 6, QStringLiteral("0")},
        {QStringLiteral("Edit7"), kAllowedDigits, 4, QStringLiteral("1")},
        {QStringLiteral("Edit8"), kAllowedDigitsComma, 6, QStringLiteral("0")},
        {QStringLiteral("Edit9"), kAllowedDigits, 4, QStringLiteral("1")},
        // Range and tank-based consumption.
        {QStringLiteral("Edit10"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit11"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit12"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit13"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit14"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        // Fill-up consumption and odometer difference.
        {QStringLiteral("Edit15"), kAllowedDigitsComma, 6, QStringLiteral("0")},
        {QStringLiteral("Edit16"), kAllowedDigitsComma, 6, QStringLiteral("0")},
        {QStringLiteral("Edit18"), kAllowedDigitsComma, 4, QStringLiteral("0")},
        {QStringLiteral("Edit19"), kAllowedDigits, 6, QStringLiteral("0")},
        {QStringLiteral("Edit17"), kAllowedDigits, 6, QStringLiteral("0")},
    };
    return fields;
}

const NumericField *numericField(const QString &name)
{
    for (const NumericField &field : numericFields())
        if (field.name == name)
            return &field;
    return nullptr;
}

bool installKeyFilter(QLineEdit *edit, QAbstractButton *defaultButton)
{
    const NumericField *field = numericField(edit->objectName());
    if (!field) {
        qWarning("installKeyFilter: %s is not a numeric field", qPrintable(edit->objectName()));
        return false;
    }
    edit->setMaxLength(field->maxLength);
    KeyFilter::shared()->attach(edit, field->allowedSet, defaultButton);
    return true;
}

void applyNumericFieldLook(QLineEdit *edit)
{
    static const QColor green(0x00, 0x80, 0x00);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Active, QPalette::Text, green);
    palette.setColor(QPalette::Inactive, QPalette::Text, green);
    edit->setPalette(palette);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
}
