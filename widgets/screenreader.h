#pragma once

#include <QStringList>

#include <span>

class QLabel;
class QWidget;

// What a screen reader says of a page's controls.
//
// Every control that has a hint gets the hint, without its blanks, as its
// accessible description; it is read from the hint itself, so the two say the
// same. Names are our own texts, given in a small table beside each page.
// A masked field, the number fields, the rules drawn as empty group boxes and
// the map picture also get interfaces of their own, which keep the typed code
// to the field, give a number's text whole, read a rule as a separator and the
// map as a picture.
namespace ScreenReader {

// The accessible name of one control, looked up by its objectName.
struct Name
{
    const char *control;
    const char *name;
};

// A result field belongs to a row, "Celková cena", whose name comes with its
// value wherever the value is said alone: in an announcement, and as the
// name of a field that has no caption on the page. A field with a caption is
// named by its value, and the caption is its label, so that a reader going
// through the page line by line says the row once. The row is the text of the
// caption without its colon; a field without a caption, such as a hidden
// result field, names its row itself.
struct ResultRow
{
    const char *field;
    const char *caption;       // the caption label's objectName, or nullptr
    const char *row = nullptr; // the row's name where there is no caption
};

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results = {});

// Controls of `page` that another control, `cover`, lies on until it moves
// away or is hidden, as the map lies on the map page's two notes until it is
// torn off, and the list by country on the list by code: while one is
// covered completely, a reader does not read it, and it hears when the
// control appears or is covered again. The names are objectNames.
void describeCovered(QWidget *page, const char *cover, std::span<const char *const> covered);

// A result field's row and value, "Celková cena: 998,00 Kč".
QString resultText(const QLabel *field);

// Says `text` once, without moving the focus: a notification of the window
// that `context` lies in changes its name and shows itself to the reader
// (Orca speaks a notification that appears; it says nothing of a label whose
// text changes).
void announce(QWidget *context, const QString &text);

// Announces the rows of the named result fields of `page`, one after another.
void announceResults(QWidget *page, std::span<const char *const> fields);

// While a recorder is set, every announcement is also appended to it. Lets
// tests hear what is said: what the reader is told is seen by no one, and Qt
// passes it on only while a reader listens.
void setAnnouncementRecorder(QStringList *recorder);

} // namespace ScreenReader
