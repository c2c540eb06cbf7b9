#pragma once

#include <QString>

#include <span>

class QLabel;
class QWidget;

// What a screen reader says of a page's controls. Names come from a small
// table beside each page, descriptions from the controls' hints. Some
// controls also get interfaces of their own (docs/architecture.md), made
// only while assistive technology listens.
namespace ScreenReader {

// From now on, whenever assistive technology listens, the program's own
// interfaces serve it; without a listener nothing of this runs.
void serveListeners();

// The accessible name of one control, looked up by its objectName.
struct Name
{
    const char *control;
    const char *name;
};

// A result field belongs to a row, "Celková cena": the text of its caption
// without the colon, or `row` where it has no caption (a hidden field). The
// row comes with the value in announcements; a field with a caption is named
// by its value alone, and the caption beside it says the row once.
struct ResultRow
{
    const char *field;
    const char *caption;       // the caption label's objectName, or nullptr
    const char *row = nullptr; // the row's name where there is no caption
};

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results = {});

// Controls of `page` that show a picture drawn by the program, named as the
// other controls are (describe); a reader calls them pictures.
void describePictures(QWidget *page, std::span<const char *const> pictures);

// Controls of `page` that another control, `cover`, may lie on (the map on
// its notes, a list on the other): a reader skips one while it is covered
// and hears when it is covered or uncovered. The names are objectNames.
void describeCovered(QWidget *page, const char *cover, std::span<const char *const> covered);

// A result field's row and value, "Celková cena: 998,00 Kč".
QString resultText(const QLabel *field);

// Says `text` once, without moving the focus, while a reader listens: a
// hidden notification of the window that `context` lies in takes the text as
// its name and reports that it appears (Orca speaks such a notification; it
// says nothing of a label whose text changes).
void announce(QWidget *context, const QString &text);

// Announces the rows of the named result fields of `page`, one after another.
void announceResults(QWidget *page, std::span<const char *const> fields);

} // namespace ScreenReader
