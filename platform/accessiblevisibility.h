#pragma once

class QWidget;

// A screen reader's library (libatspi) keeps the states it once read of an
// object and, of a change, hears only the state that the event names. Qt's
// AT-SPI bridge reports a widget that appears or disappears as "showing" alone,
// never as "visible", so a reader that met a page while it was hidden would
// keep it hidden; and it reports "showing" also for a widget that appears
// covered, which it answers as off screen when asked. This tells the reader
// both states as the bridge answers them (docs/architecture.md).
namespace AccessibleVisibility {

// Tells a listening reader whether `widget` is visible and showing now, as
// Qt's bridge answers when asked: neither a hidden widget nor one reported off
// screen (covered) is. Called after Qt has reported the widget shown or
// hidden, so that this is the last word. Without a reader, or where Qt's
// bridge is not recognised, does nothing.
void tell(QWidget *widget);

} // namespace AccessibleVisibility
