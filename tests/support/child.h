#pragma once

// A test's child process, and the system call filter that makes it a sandbox
// (a file system without some calls, a kernel without memory files).

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs `act` in a child process; what it writes to the descriptor it is
// given comes back in `said`. The child's wait status.
inline int inChild(const std::function<void(int said)> &act, QByteArray &said)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        act(channel[1]);
        ::_exit(0);
    }
    ::close(channel[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(channel[0]);
    int status = -1;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

// A child's way to end with what it has to say.
[[noreturn]] inline void endWith(int said, const QString &text, int code)
{
    const QByteArray bytes = text.toUtf8();
    if (::write(said, bytes.constData(), size_t(bytes.size())) < 0) { }
    ::_exit(code);
}

// From here on the process runs under the system call filter `program`.
inline bool filtered(std::vector<sock_filter> program)
{
    const sock_fprog filter {static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

inline sock_filter verdict(unsigned what)
{
    return BPF_STMT(BPF_RET | BPF_K, what);
}

inline sock_filter load(unsigned at)
{
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at);
}
