#pragma once

#include <span>

class QWidget;

// What a screen reader says of a page's controls.
//
// Every control that has a hint gets the hint, without its blanks, as its
// accessible description; it is read from the hint itself, so the two say the
// same. Names are our own texts, given in a small table beside each page.
// A masked field, the rules drawn as empty group boxes and the map picture
// also get interfaces of their own, which keep the typed code to the field,
// read a rule as a separator and the map as a picture.
namespace ScreenReader {

// The accessible name of one control, looked up by its objectName.
struct Name
{
    const char *control;
    const char *name;
};

// A result field is read as its row and its value together, "Celková cena:
// 998,00 Kč", and again whenever a press writes it. The row is the text of the
// field's caption label without its colon; a field without a caption, such as a
// hidden result field, names its row itself.
struct ResultRow
{
    const char *field;
    const char *caption;       // the caption label's objectName, or nullptr
    const char *row = nullptr; // the row's name where there is no caption
};

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results = {});

} // namespace ScreenReader
