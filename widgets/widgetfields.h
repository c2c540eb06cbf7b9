#pragma once

#include "numbers/textfield.h"
#include "widgets/labelfit.h"

#include <QLabel>
#include <QLineEdit>

// A label or an edit box seen by a calculator as a text field. A label takes
// the width of each text at once, so nothing is cut off even while a box
// waits in the middle of a press.
class LabelField : public TextField
{
public:
    explicit LabelField(QLabel *label)
        : m_label(label)
    {
    }
    QString text() const override { return m_label->text(); }
    void setText(const QString &text) override
    {
        m_label->setText(text);
        fitToText(m_label);
    }

private:
    QLabel *m_label;
};

class EditField : public TextField
{
public:
    explicit EditField(QLineEdit *edit)
        : m_edit(edit)
    {
    }
    QString text() const override { return m_edit->text(); }
    void setText(const QString &text) override { m_edit->setText(text); }

private:
    QLineEdit *m_edit;
};
