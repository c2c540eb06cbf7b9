#pragma once

#include <QByteArray>

#include <stop_token>

class QPrinter;

// What the print spooler (CUPS) did with a print job. Qt hands a printout to
// the spooler when its painting ends, but does not tell whether the spooler
// took it: a printer that refuses jobs swallowed the report without a word,
// and so did a job whose file the spooler found damaged.
namespace PrintSpooler {

// The one job that a print hands over. It is given a name of its own, by
// which it is told apart from other jobs of the same user on the same queue
// (another program's print at the same moment).
class Job
{
public:
    // Before the painting, after the print dialog: names the job that the
    // printer hands over next. A printer that does not go through the spooler
    // (a PDF file) gets no name, as before.
    explicit Job(QPrinter &printer);

    // Whether the job went to the spooler at all; when not, there is nothing
    // to follow and it counts as printed.
    bool spooled() const { return !m_queue.isEmpty(); }

    // Whether the spooler took the job. Call it right after the painting
    // ended, on the same thread, before anything else asks the spooler.
    bool taken() const;

    // What became of a job the spooler took: false when the spooler stopped
    // or aborted it. The job is followed for three seconds at most, until it
    // is printed, held or stopped; a job waiting on a stopped printer, or
    // still waiting or printing when the time is up, counts as printed. The
    // bound holds when the spooler stops answering, and the wait ends soon
    // after `stop` is requested (true then). Blocks: call it on a worker
    // thread, which has its own connection to the spooler.
    bool printed(std::stop_token stop) const;

private:
    QByteArray m_queue; // empty when the job does not go to the spooler
    QByteArray m_name;
    QByteArray m_server;
    QByteArray m_user;
    int m_port = 0;
    int m_encryption = 0;
};

} // namespace PrintSpooler
