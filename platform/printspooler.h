#pragma once

class QPrinter;

// What the print spooler (CUPS) says about a print job. Qt hands a printout to
// the spooler when its painting ends, but does not tell whether the spooler
// took it: a printer that refuses jobs swallowed the report without a word,
// and so did a job whose file the spooler found damaged.
namespace PrintSpooler {

// Whether the spooler took the job that the painting on the printer has just
// handed over, and did not stop or abort it soon after: the job is followed
// for a few seconds at most, until it is printed, held or stopped. A job
// waiting on a stopped printer counts as taken at once, and so does one still
// waiting or printing when the time is up.
// Call it right after the painting ended, on the same thread, before
// anything else asks the spooler. A printer that does not go through the
// spooler (a PDF file) passes.
bool tookJob(const QPrinter &printer);

} // namespace PrintSpooler
