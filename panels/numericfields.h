#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QLineEdit;

// Every numeric field of the window, in one place: which characters its key
// filter admits, how long its text may grow, and the text it starts with.
struct NumericField
{
    QString name; // the field's objectName
    QString allowedSet;
    int maxLength;
    QString startText;
};

// All nineteen, the trip fields first.
const QList<NumericField> &numericFields();

// The entry for an objectName, or nullptr.
const NumericField *numericField(const QString &name);

// Looks the field up by its objectName, sets its MaxLength and puts it under
// the shared key filter. With a default button, Enter in the field presses
// that button (the trip panel's Btn_Prepocitat); without one Enter beeps.
// Returns false, and changes nothing, for a name the table does not know.
bool installKeyFilter(QLineEdit *edit, QAbstractButton *defaultButton = nullptr);

// The look of a numeric field: the button-face colour behind bold green text.
void applyNumericFieldLook(QLineEdit *edit);
