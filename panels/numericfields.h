#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QLineEdit;

// Which characters the key filter admits in each numeric field of the window.
// How long a text may grow, the text a field starts with and its bold font
// are in the panel's layout.
struct NumericField
{
    QString name; // the field's objectName
    QString allowedSet;
};

// All nineteen, the trip fields first.
const QList<NumericField> &numericFields();

// The entry for an objectName, or nullptr.
const NumericField *numericField(const QString &name);

// Looks the field up by its objectName and puts it under the shared key
// filter. With a default button, Enter in the field presses
// that button (the trip panel's Btn_Prepocitat); without one Enter beeps.
// Returns false, and changes nothing, for a name the table does not know.
bool installKeyFilter(QLineEdit *edit, QAbstractButton *defaultButton = nullptr);

// The look of a numeric field: the button-face colour behind green text.
void applyNumericFieldLook(QLineEdit *edit);
