#pragma once

// What a file carries besides its bytes and owner: its permission bits and
// access control list, its extended attributes and its inode flags.
namespace FileAttributes {

// Gives the file open as `to` all that the file open as `from` carries. False
// when any of it cannot be read or given, or when `from` may carry
// attributes that this process is not shown; `to` is then left half done.
bool copy(int from, int to);

} // namespace FileAttributes
