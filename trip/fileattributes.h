#pragma once

// What a file carries besides its bytes and owner: its permission bits and
// access control list, its extended attributes and its inode flags.
namespace FileAttributes {

// Gives the file open as `to` all that the file open as `from` carries and
// this process is shown. False when any of it cannot be read or given; `to`
// is then left half done.
bool copy(int from, int to);

// Gives the file open as `to` the capabilities (security.capability) of the
// file open as `from`, if it has any. A write clears them, whoever writes, so
// a file that was given them before its bytes gets them again after.
bool copyCapabilities(int from, int to);

// True when an inode flag (append-only, immutable) keeps the names of the
// file open as `fd`: no other file can take its place, and in such a folder
// no name is removed or replaced. copy() never gives those flags.
bool keepsItsNames(int fd);

} // namespace FileAttributes
