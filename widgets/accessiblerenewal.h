#pragma once

class QCoreApplication;
class QWidget;

// A screen reader keeps what it once read of an object: libatspi caches an
// object's states, and of a state change it hears only the one state the
// event names. Qt announces a widget that appears as "showing", never as
// "visible", so an object the reader first met hidden stays "not visible" in
// its cache for good, and the reader skips it (Orca's flat review found no
// page at all: it had met every page hidden, before the first was shown).
//
// A widget that appears therefore gets a new accessible identity: to the
// reader it is an object it has never seen, whose states it asks for afresh.
namespace AccessibleRenewal {

// Gives `widget` a new accessible object, never its old identifier, and
// returns the new identifier.
unsigned renew(QWidget *widget);

// From now on, every widget of the program renews its identity as it is
// shown, while assistive technology listens (QAccessible::isActive()).
void follow(QCoreApplication *application);

// Renews on every show, whether anybody listens or not (tests).
void setAlwaysOn(bool on);

} // namespace AccessibleRenewal
