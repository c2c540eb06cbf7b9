#include "numbers/textfield.h"

TextField::~TextField() = default;

StringField::StringField(const QString &text)
    : m_text(text)
{
}

QString StringField::text() const
{
    return m_text;
}

void StringField::setText(const QString &text)
{
    m_text = text;
}
