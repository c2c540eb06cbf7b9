#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

class QPrinter;

// What the print spooler (CUPS) says, asked on a worker thread with a bound,
// so that a spooler that stops answering holds the action and not the window.
// Qt hands a printout to the spooler when its painting ends, but does not tell
// whether the spooler took it: a printer that refuses jobs swallowed the
// report without a word, and so did a job whose file the spooler found
// damaged.
//
// Every question of this namespace is asked on its own connection, on which a
// request that wants a password gets none: libcups keeps the password prompt
// for each thread, and Qt sets its own only on the window's thread, so a
// worker would otherwise ask on the terminal and wait there for a line.
namespace PrintSpooler {

// Whether the user has a default printer (their own choice, or the spooler's
// default), as Qt's print support would find it; nullopt when the spooler
// did not answer within `bound`. No spooler at all means no printer. Blocks
// for up to the bound and a little more: call it on a worker thread.
std::optional<bool> hasDefaultPrinter(std::chrono::milliseconds bound);

// The one job that a print hands over. It is given a name of its own, by
// which it is found among the jobs of the same user on the same queue (another
// program's print at the same moment).
class Job
{
public:
    // Before the painting, after the print dialog, on the printer's thread:
    // names the job that the printer hands over next. A printer that does not
    // go through the spooler (a PDF file) gets no name, as before.
    explicit Job(QPrinter &printer);

    // Whether the job goes to the spooler at all; when not, there is nothing
    // to follow and it counts as printed once it is painted.
    bool spooled() const { return !m_queue.isEmpty(); }

    // Paints the printout with `paint` (which ends the painting, where Qt
    // hands the job to the spooler) and follows the job. False when `paint`
    // failed, the spooler never made the job (a queue that refuses jobs, or
    // this user), or stopped or aborted it. The job is followed for three
    // seconds at most, until it is printed, held or stopped; a job waiting on
    // a stopped printer, or still waiting or printing when the time is up,
    // counts as printed, and so does a job that the spooler does not tell of
    // within the time. The bound holds when the spooler stops answering, and
    // the follow ends within a tenth of a second after `stop` is requested
    // (true then). Blocks: call it on a worker thread, with the printer no
    // other thread uses meanwhile.
    bool print(const std::function<bool()> &paint, std::stop_token stop) const;

private:
    bool followed(std::stop_token stop) const;

    QByteArray m_queue; // empty when the job does not go to the spooler
    QByteArray m_name;
    QByteArray m_server;
    QByteArray m_user;
    int m_port = 0;
    int m_encryption = 0;
};

} // namespace PrintSpooler
