#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// A descriptor that is closed when it goes.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    Fd(Fd &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const { return m_fd; }
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

// Where a save to a chosen name ends up, resolved once as the kernel resolves
// it: a handle on the folder and the last name in it. Every later step works
// relative to the handle, so no other file can take the name's place.
namespace SaveTarget {

enum class Kind {
    New,      // nothing there yet, the target of a dangling link included
    Existing, // a regular file
    Stream,   // a device, or a file open elsewhere that a descriptor link names
    Refused,  // a folder, a pipe, a socket, a loop, or a name that cannot be resolved
};

struct Found
{
    Kind kind = Kind::Refused;
    Fd folder {AT_FDCWD};
    QByteArray name;         // the last name in the folder
    struct stat status = {}; // Existing and Stream: the file located
};

Found locate(const QByteArray &path);

} // namespace SaveTarget
