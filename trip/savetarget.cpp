#include "trip/savetarget.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace SaveTarget {

namespace {

constexpr int kMostLinks = 40; // as many as the kernel follows in one path
constexpr int kFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::function<void(std::string_view)> g_hook;

// One of the kernel's fs.protected_* settings; where /proc cannot tell,
// what Debian sets. A fixed name of the system's, never the user's.
int protection(const char *setting)
{
    const Fd file(::open(setting, O_RDONLY | O_CLOEXEC));
    char text[8] = {};
    return file.get() >= 0 && ::read(file.get(), text, sizeof text - 1) > 0 ? std::atoi(text) : 1;
}

// The kernel follows a link in a sticky folder that others may write to only
// if the link is the follower's or the folder owner's.
bool mayFollow(int folder, const struct stat &link)
{
    struct stat in = {};
    if (link.st_uid == ::geteuid() || protection("/proc/sys/fs/protected_symlinks") == 0)
        return true;
    return ::fstat(folder, &in) == 0
        && ((in.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || in.st_uid == link.st_uid);
}

// The kernel refuses to open another user's file in such a folder with
// O_CREAT, as a save does, unless the folder is that user's.
Kind existing(int folder, const struct stat &file)
{
    struct stat in = {};
    if (file.st_uid == ::geteuid() || ::fstat(folder, &in) != 0 || !(in.st_mode & S_ISVTX)
        || in.st_uid == file.st_uid)
        return Kind::Existing;
    const int rule = protection("/proc/sys/fs/protected_regular");
    const bool shared = (in.st_mode & S_IWOTH) || (rule >= 2 && (in.st_mode & S_IWGRP));
    return rule > 0 && shared ? Kind::Refused : Kind::Existing;
}

Kind kindOf(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return Kind::Existing;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return Kind::Stream;
    return Kind::Refused;
}

// A link in /proc (its descriptor folders, /proc/self) names a file that is
// open, not a path: the kernel goes to that file, whatever its name is now.
bool inProc(int folder)
{
    struct statfs where = {};
    return ::fstatfs(folder, &where) == 0 && where.f_type == PROC_SUPER_MAGIC;
}

// Where a walk starts, and starts again after a link that begins with "/":
// the root or the working folder. These two fixed names are the only ones
// the walk opens as paths; every name of the user's is opened relative to a
// folder's handle.
Fd startOfWalk(bool atRoot)
{
    return Fd(::open(atRoot ? "/" : ".", kFolder));
}

} // namespace

void setStepHook(std::function<void(std::string_view step)> hook)
{
    g_hook = std::move(hook);
}

void reached(std::string_view step)
{
    if (g_hook)
        g_hook(step);
}

// Name by name, as the kernel walks a path, so that every link on the way
// counts, and each link is taken once: judged, read and followed from the one
// handle that opened it.
Found locate(const QByteArray &path)
{
    Found found;
    QByteArrayList todo = path.split('/');
    std::reverse(todo.begin(), todo.end());
    found.folder = startOfWalk(path.startsWith('/'));
    for (int links = 0; found.folder.get() >= 0 && !todo.isEmpty();) {
        const QByteArray name = todo.takeLast();
        const bool last = todo.isEmpty();
        if (name.isEmpty() && !last)
            continue;
        if (last && (name.isEmpty() || name == "." || name == ".."))
            break;
        if (!last) {
            Fd folder(::openat(found.folder.get(), name.constData(), kFolder | O_NOFOLLOW));
            if (folder.get() >= 0) {
                found.folder = std::move(folder);
                continue;
            }
            if (errno != ENOTDIR)
                break;
        }
        Fd file(::openat(found.folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (file.get() < 0 || ::fstat(file.get(), &found.status) != 0) {
            found.name = name;
            found.kind = last && errno == ENOENT ? Kind::New : Kind::Refused;
            return found;
        }
        if (!S_ISLNK(found.status.st_mode)) {
            found.name = name;
            found.file = std::move(file);
            found.kind = !last ? Kind::Refused
                : kindOf(found.status) == Kind::Existing
                ? existing(found.folder.get(), found.status)
                : kindOf(found.status);
            return found;
        }
        reached("link opened");
        if (++links > kMostLinks || !mayFollow(found.folder.get(), found.status))
            break;
        if (inProc(found.folder.get())) {
            Fd opened(::openat(found.folder.get(), name.constData(), O_PATH | O_CLOEXEC));
            if (opened.get() < 0 || ::fstat(opened.get(), &found.status) != 0)
                break;
            if (!last) {
                found.folder = std::move(opened);
                continue;
            }
            // The kernel writes into a pipe, and at the end of a file, found so.
            const bool stream
                = kindOf(found.status) != Kind::Refused || S_ISFIFO(found.status.st_mode);
            found.name = name;
            found.file = std::move(opened);
            found.kind = stream ? Kind::Stream : Kind::Refused;
            return found;
        }
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(file.get(), "", target, sizeof target);
        if (size <= 0 || size_t(size) >= sizeof target)
            break;
        const QByteArrayList names = QByteArray(target, size).split('/');
        std::copy(names.rbegin(), names.rend(), std::back_inserter(todo));
        if (target[0] == '/')
            found.folder = startOfWalk(true);
    }
    found.kind = Kind::Refused;
    return found;
}

} // namespace SaveTarget
