#pragma once

#include <QByteArray>

// What a file carries besides its bytes, owner and permission bits: its access
// control list and its extended attributes.
namespace FileAttributes {

// Gives the file open as `to` the access control list and the extended
// attributes of the file at `from`, and takes from it those that `from` lacks
// (an entry inherited from its folder's default ACL, say). False when any of
// them cannot be read or copied; `to` is then left half done.
bool copy(const QByteArray &from, int to);

} // namespace FileAttributes
