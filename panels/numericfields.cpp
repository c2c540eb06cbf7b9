/*
 * Maps the objectName of each numeric field to the characters its key filter admits, and applies
 * that to line edits. installKeyFilter() takes the edit's objectName, finds its entry through
 * numericField() and hands the entry's set to the one shared KeyFilter, so the edit must carry its
 * name by then. applyNumericFieldLook() does not consult the table and changes only the palette.
 */
#include "panels/numericfields.h"

#include "numbers/allowedsets.h"
#include "widgets/keyfilter.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QtGlobal>

const QList<NumericField> &numericFields()
{
    // Built on the first call and kept from then on, so the entry pointers that numericField()
    // returns stay valid. Lookup goes by name, so the order of the entries does not affect it.
    static const QList<NumericField> fields {
        // Trip costs.
        {QStringLiteral("Edit1"), kAllowedDigitsComma},
        {QStringLiteral("Edit2"), kAllowedDigitsComma},
        {QStringLiteral("Edit3"), kAllowedDigitsComma},
        {QStringLiteral("Edit4"), kAllowedDigitsComma},
        {QStringLiteral("Edit5"), kAllowedDigitsComma},
        {QStringLiteral("Edit6"), kAllowedDigitsComma},
        {QStringLiteral("Edit7"), kAllowedDigits},
        {QStringLiteral("Edit8"), kAllowedDigitsComma},
        {QStringLiteral("Edit9"), kAllowedDigits},
        // Range and tank-based consumption.
        {QStringLiteral("Edit10"), kAllowedDigitsComma},
        {QStringLiteral("Edit11"), kAllowedDigitsComma},
        {QStringLiteral("Edit12"), kAllowedDigitsComma},
        {QStringLiteral("Edit13"), kAllowedDigitsComma},
        {QStringLiteral("Edit14"), kAllowedDigitsComma},
        // Fill-up consumption and odometer difference.
        {QStringLiteral("Edit15"), kAllowedDigitsComma},
        {QStringLiteral("Edit16"), kAllowedDigitsComma},
        {QStringLiteral("Edit18"), kAllowedDigitsComma},
        {QStringLiteral("Edit19"), kAllowedDigits},
        {QStringLiteral("Edit17"), kAllowedDigits},
    };
    return fields;
}

const NumericField *numericField(const QString &name)
{
    // Compares whole names, case included: "edit1" finds nothing.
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
    KeyFilter::shared()->attach(edit, field->allowedSet, defaultButton);
    return true;
}

void applyNumericFieldLook(QLineEdit *edit)
{
    static const QColor green(0x00, 0x80, 0x00);
    QPalette palette = edit->palette();
    // Sets Base in all colour groups, whereas the green text below leaves out Disabled, so a
    // disabled field keeps its own text colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Active, QPalette::Text, green);
    palette.setColor(QPalette::Inactive, QPalette::Text, green);
    edit->setPalette(palette);
}
