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

// Writes the file in one piece through a temporary file that replaces the
// named one only when everything was written, so a failed write leaves an
// existing file as it was. Throws Fault "Cannot create file <name>" when the
// file cannot be created and "Stream write error" when writing fails.
void write(const QString &fileName, const QStringList &lines);

} // namespace ReportFile
