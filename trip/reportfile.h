#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stop_token>

// The report as a plain text file: every line ended by CR LF, no byte-order
// mark, one byte per character in the Windows-1250 code page.
namespace ReportFile {

// The bytes of the file. A character that Windows-1250 cannot hold (only a
// pasted text can bring one) becomes one "?".
QByteArray encode(const QStringList &lines);

// Writes the file in one piece to the file that the name reaches when it is
// opened: links are followed as the kernel follows them, and a link that
// points nowhere yet gets the file it points to. A new file gets the mode and
// ACL of any new file there; it is written unnamed and named only if no other
// file took the name meanwhile. An existing file that a new one can stand in
// for (one name, the saver's own, with everything the saver sees it carry) is
// replaced by it; any other is rewritten in place, and what it held is put
// back when the write fails. A device, or a file or pipe that a descriptor
// link such as /dev/stdout names, is written as it is (a file appended to).
// Throws Fault "Cannot create file <name>" when the file cannot be created or
// opened for writing, or the name holds a character its bytes did not decode
// to, "Stream write error" when writing fails, with a follow-up text when the
// old content could not be put back, and a text that says the report is
// saved but may not last a power cut when the folder cannot be flushed after
// the name was given.
// Safe to call on a worker thread. A device is waited for at most five
// seconds without progress and thirty in all, and no longer once `stop` is
// requested; each ends as "Stream write error".
void write(const QString &fileName, const QStringList &lines, std::stop_token stop = {});

} // namespace ReportFile
