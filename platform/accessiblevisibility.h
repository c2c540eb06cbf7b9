#pragma once

class QWidget;

// A screen reader's library (libatspi) keeps the states it once read of an
// object and, of a change, hears only the state that the event names. Qt's
// AT-SPI bridge reports a widget that appears or disappears as "showing" alone,
// never as "visible", so a reader that met a page while it was hidden would
// keep it hidden. This tells the reader the visible state as well
// (docs/architecture.md).
namespace AccessibleVisibility {

// Tells a listening reader whether `widget` is visible now, as Qt's bridge
// answers when asked: neither a hidden widget nor one reported off screen
// (covered) is. Without a reader, or where Qt's bridge is not recognised,
// does nothing.
void tell(QWidget *widget);

} // namespace AccessibleVisibility
