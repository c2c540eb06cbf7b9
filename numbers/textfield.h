#pragma once

#include <QString>

// The text of one control as the calculators see it: in the window a label or
// a line edit, elsewhere a plain string.
class TextField
{
public:
    virtual ~TextField();
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// A text field that is only a string: for calculators run without widgets.
class StringField : public TextField
{
public:
    explicit StringField(const QString &text = QString());

    QString text() const override;
    void setText(const QString &text) override;

private:
    QString m_text;
};
