#pragma once

#include <QtGlobal>

// Qt 6.0 to 6.8 (checked with 6.4) hand a printout to CUPS with
// cupsPrintFile() on the thread that ends the painting, and drop its answer:
// QPrinter has no public way to say whether the spooler took the job. There
// the status of that thread's last spooler request is the answer; with any
// other Qt the program does not ask and takes the job as handed over.
inline constexpr bool kQtHandsPrintoutToCupsOnPaintingThread
    = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && QT_VERSION < QT_VERSION_CHECK(6, 9, 0);
