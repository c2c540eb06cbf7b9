#pragma once

class QWidget;

// A widget that appears gets a new accessible identity, so that a screen
// reader, which caches the states it once read (libatspi), asks for them
// afresh (docs/architecture.md).
namespace AccessibleRenewal {

// Gives `widget` a new accessible object, and returns its identifier.
unsigned renew(QWidget *widget);

// While `on`, every widget of the program is renewed as it is shown.
void follow(bool on);

} // namespace AccessibleRenewal
