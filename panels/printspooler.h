#pragma once

class QPrinter;

// What the print spooler (CUPS) says about a print job. Qt hands a printout to
// the spooler when its painting ends, but does not tell whether the spooler
// took it: a printer that refuses jobs swallowed the report without a word.
// A printer that does not go through the spooler (a PDF file) passes both
// checks.
namespace PrintSpooler {

// Whether the printer takes jobs now: it is known to the spooler and not
// set to refuse them (cupsreject). A stopped printer still takes jobs and
// holds them until it is started again.
bool acceptsJobs(const QPrinter &printer);

// Whether the spooler took the job that the painting on the printer has
// just handed over. Call it right after the painting ended, on the same
// thread, before anything else asks the spooler.
bool tookJob(const QPrinter &printer);

} // namespace PrintSpooler
