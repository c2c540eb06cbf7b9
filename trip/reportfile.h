#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The report as a plain text file: every line ended by CR LF, no byte-order
// mark, one byte per character in the Windows-1250 code page.
namespace ReportFile {

// The bytes of the file. A character that Windows-1250 cannot hold (only a
// pasted text can bring one) becomes one "?".
QByteArray encode(const QStringList &lines);

// Writes the file in one piece to the file that the name reaches when it is
// opened: symbolic links are followed as the kernel follows them, and a link
// that points nowhere yet gets the file it points to. A new file, or one that
// a new file can stand in for unseen (one link, the same owner, group,
// permission bits, ACL and extended attributes), is written beside it and
// renamed into its place once everything was written. Any other existing file
// (hard links, another owner, attributes a new file cannot take, a folder
// where no file can be made) is rewritten in place, and what it held is put
// back when the write fails. Either way a failed write leaves an existing file
// as it was. Nothing waits: a named pipe or a socket is refused, a device is
// written as it is. Throws Fault "Cannot create file <name>" when the file
// cannot be created or opened for writing and "Stream write error" when
// writing fails.
void write(const QString &fileName, const QStringList &lines);

} // namespace ReportFile
