// The report saved onto every kind of file a user can pick: links of every
// sort, special files, files with an ACL or extended attributes, a big sparse
// file, the longest names, read-only, immutable and other users' files, and a
// full file system. Rows that need root, or something the file systems here
// lack, are skipped with the reason.

#include "numbers/faults.h"
#include "support/asuser.h"
#include "support/child.h"
#include "support/files.h"
#include "trip/reportfile.h"
#include "trip/savetarget.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <memory>
#include <pthread.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QStringList kLines = [] {
    QStringList lines;
    for (int i = 0; i < 21; ++i)
        lines << QStringLiteral("Řádek %1: CELKOVÁ CENA: 998,00 Kč.").arg(i);
    return lines;
}();

const QByteArray kOld = "the report saved before\r\n";
constexpr off_t kBig = off_t(4) << 30;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Everything about a file that a save keeps, its bytes and inode aside.
QString identity(const QString &path)
{
    struct stat st = {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    QString text = QStringLiteral("owner %1:%2, mode %3, links %4")
                       .arg(st.st_uid)
                       .arg(st.st_gid)
                       .arg(st.st_mode & 07777, 4, 8, QChar(u'0'))
                       .arg(st.st_nlink);
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        text += QStringLiteral(", flags %1").arg(flags, 0, 16);
    if (fd >= 0)
        ::close(fd);
    if (acl_t acl = acl_get_file(encoded(path).constData(), ACL_TYPE_ACCESS)) {
        char *acls = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
        text += QStringLiteral(", ACL ") + QString::fromLatin1(acls);
        acl_free(acls);
        acl_free(acl);
    }
    char names[4096];
    const ssize_t size = ::listxattr(encoded(path).constData(), names, sizeof names);
    QByteArrayList list = QByteArray(names, std::max<ssize_t>(size, 0)).split('\0');
    std::sort(list.begin(), list.end());
    for (const QByteArray &name : list) {
        char value[256];
        const ssize_t length
            = ::getxattr(encoded(path).constData(), name.constData(), value, sizeof value);
        if (!name.isEmpty() && name != "system.posix_acl_access")
            text += ", " + name + "=" + QByteArray(value, std::max<ssize_t>(length, 0));
    }
    return text;
}

// Every name below the folder, links not followed.
QStringList tree(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(root.size() + 1);
    names.sort();
    return names;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

qint64 peakResidentBytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// What a file system like a FUSE share may lack, where its server offers
// no O_TMPFILE, and perhaps no hard links either.
enum class Lacks { Nothing, TmpFile, TmpFileAndLinks };

// What a row sets up and expects.
struct Scene
{
    QString chosen;               // the name the save dialog returned
    QString written;              // the file that holds the report afterwards; empty: none
    QString fault;                // the failure reported; empty: none
    bool asNobody = false;        // saved by nobody rather than by the test's user
    QStringList kept;             // files whose bytes stay as they are
    std::function<void()> check;  // what the row checks besides
    QString skip;                 // why this row cannot be set up here
    QStringList appears = {};     // names another actor makes while the save runs
    Lacks lacks = Lacks::Nothing; // what the file system lacks
    bool apart = false;           // saved in a child, with the signal actions a program starts with
    bool onAWorker = false;       // there, on a thread of its own, as the save action saves
};

// A row that cannot be set up here, and why.
Scene skipped(QString why)
{
    Scene scene;
    scene.skip = std::move(why);
    return scene;
}

const char *lacksName(Lacks lacks)
{
    switch (lacks) {
    case Lacks::Nothing:
        return "local file system";
    case Lacks::TmpFile:
        return "without O_TMPFILE";
    case Lacks::TmpFileAndLinks:
        return "without O_TMPFILE or links";
    }
    return "";
}

// From here on the process meets only file systems that lack what `lacks`
// names.
bool lacking(Lacks lacks)
{
    if (lacks == Lacks::Nothing)
        return true;
    const unsigned links
        = lacks == Lacks::TmpFileAndLinks ? SECCOMP_RET_ERRNO | EPERM : SECCOMP_RET_ALLOW;
    return filtered({
        load(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        verdict(links),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        load(offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        verdict(SECCOMP_RET_ERRNO | EOPNOTSUPP),
        verdict(SECCOMP_RET_ALLOW),
    });
}

// From here on every fsync fails, as on a disk that has begun to fail.
bool failingFsync()
{
    return filtered({
        load(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
        verdict(SECCOMP_RET_ERRNO | EIO),
        verdict(SECCOMP_RET_ALLOW),
    });
}

// The steps of a save of a new file, or over the saver's own, at which it is
// ended in the crash table; the steps of a rewrite in place must never come.
const QList<QByteArray> kSaving {"created", "written", "flushed", "named"};
const QList<QByteArray> kInPlace {"in-place write", "truncated"};
constexpr int kEnded = 77; // the exit code of a child ended at its step

} // namespace

class TstSaveMatrix : public QObject
{
    Q_OBJECT

    using Setup = Scene (TstSaveMatrix::*)();

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_root;
    QString m_setupError;
    std::vector<std::function<void()>> m_undo; // run backwards after each row
    qint64 m_elapsedMs = 0;
    qint64 m_memoryGrowth = 0;
    rlim_t m_limitedTo = RLIM_INFINITY; // the file size limit the save runs under
    QStringList m_opened;               // what nobody's opens of a new file gave
    int m_master = -1;                  // a pseudo terminal's reading side
    std::thread m_release;

    QString at(const QString &relative) const { return m_root + u'/' + relative; }

    void must(bool ok, const QString &what)
    {
        if (!ok && m_setupError.isEmpty())
            m_setupError = what + QStringLiteral(": ") + errorText();
    }

    void folder(const QString &relative, mode_t mode = 0755)
    {
        must(QDir().mkpath(at(relative)), "mkdir " + relative);
        must(::chmod(encoded(at(relative)).constData(), mode) == 0, "chmod " + relative);
    }

    void put(const QString &relative, const QByteArray &bytes)
    {
        QFile file(at(relative));
        must(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
            "write " + relative);
    }

    void link(const QByteArray &target, const QString &relative)
    {
        must(::symlink(target.constData(), encoded(at(relative)).constData()) == 0,
            "symlink " + relative);
    }

    void chown(const QString &relative, uid_t uid, gid_t gid)
    {
        must(::lchown(encoded(at(relative)).constData(), uid, gid) == 0, "chown " + relative);
    }

    void chmod(const QString &relative, mode_t mode)
    {
        must(::chmod(encoded(at(relative)).constData(), mode) == 0, "chmod " + relative);
    }

    static QString needsRoot()
    {
        return ::geteuid() == 0 ? QString()
                                : QStringLiteral("needs root to set up other users' files");
    }

    // The link still names what it named.
    std::function<void()> linkKept(const QString &relative, const QString &target)
    {
        const QString path = at(relative);
        return [path, target] {
            QVERIFY(QFileInfo(path).isSymLink());
            char text[4096] = {};
            QVERIFY(::readlink(encoded(path).constData(), text, sizeof text - 1) > 0);
            QCOMPARE(QString::fromLocal8Bit(text), target);
        };
    }

    // Links.

    Scene relativeLink()
    {
        put("report.txt", kOld);
        link("report.txt", "link.txt");
        return {at("link.txt"), at("report.txt"), {}, false, {}, linkKept("link.txt", "report.txt"),
            {}};
    }

    Scene absoluteLink()
    {
        put("report.txt", kOld);
        link(encoded(at("report.txt")), "link.txt");
        return {at("link.txt"), at("report.txt"), {}, false, {}, {}, {}};
    }

    Scene chainOfLinks()
    {
        folder("x");
        put("x/report.txt", kOld);
        link("report.txt", "x/hop.txt");
        link("x/hop.txt", "first.txt");
        return {at("first.txt"), at("x/report.txt"), {}, false, {}, {}, {}};
    }

    // b/deep/link.txt -> ../target.txt, reached as a/sub/link.txt where
    // a/sub -> ../b/deep: the kernel goes up from b/deep, not from a/sub.
    void linkedFolder()
    {
        folder("a");
        folder("b/deep");
        put("a/target.txt", "an unrelated file\r\n");
        link("../target.txt", "b/deep/link.txt");
        link("../b/deep", "a/sub");
    }

    Scene linkInALinkedFolder()
    {
        linkedFolder();
        put("b/target.txt", kOld);
        return {at("a/sub/link.txt"), at("b/target.txt"), {}, false, {at("a/target.txt")},
            linkKept("b/deep/link.txt", "../target.txt"), {}};
    }

    Scene danglingLinkInALinkedFolder()
    {
        linkedFolder();
        return {at("a/sub/link.txt"), at("b/target.txt"), {}, false, {at("a/target.txt")},
            linkKept("b/deep/link.txt", "../target.txt"), {}};
    }

    Scene linkLoop()
    {
        link("loop.txt", "loop.txt");
        return {at("loop.txt"), {}, "Cannot create file " + at("loop.txt"), false, {}, {}, {}};
    }

    Scene linkToAFolder()
    {
        folder("folder");
        link("folder", "link.txt");
        return {at("link.txt"), {}, "Cannot create file " + at("link.txt"), false, {}, {}, {}};
    }

    // Special files.

    Scene namedPipe()
    {
        must(::mkfifo(encoded(at("pipe.txt")).constData(), 0666) == 0, "mkfifo");
        // A save that blocks would never end the row.
        std::signal(SIGALRM, [](int) {
            static const char message[] = "FAIL: the save blocked on a named pipe\n";
            if (::write(STDERR_FILENO, message, sizeof message - 1) < 0) { }
            ::_exit(1);
        });
        ::alarm(20);
        m_undo.push_back([] { ::alarm(0); });
        return {at("pipe.txt"), {}, "Cannot create file " + at("pipe.txt"), false, {}, {}, {}};
    }

    Scene socketFile()
    {
        const QByteArray path = encoded(at("socket.txt"));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof address.sun_path)
            return skipped(QStringLiteral("the temporary folder's path is too long for a socket"));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        must(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                && ::listen(fd, 1) == 0,
            "socket");
        m_undo.push_back([fd] { ::close(fd); });
        return {at("socket.txt"), {}, "Cannot create file " + at("socket.txt"), false, {}, {}, {}};
    }

    Scene fullDevice()
    {
        struct stat st = {};
        if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode))
            return skipped(QStringLiteral("this system has no /dev/full"));
        link("/dev/full", "device.txt");
        return {at("device.txt"), {}, QStringLiteral("Stream write error"), false, {}, {}, {}};
    }

    // ACLs and extended attributes.

    QString setAcl(const QString &relative, acl_type_t type, const char *text)
    {
        acl_t acl = acl_from_text(text);
        const bool set = acl && acl_set_file(encoded(at(relative)).constData(), type, acl) == 0;
        const QString why = set ? QString() : "the temporary folder takes no ACLs: " + errorText();
        acl_free(acl);
        return why;
    }

    QString setAttribute(const QString &relative, const char *name)
    {
        if (::lsetxattr(encoded(at(relative)).constData(), name, "kept", 4, 0) == 0)
            return {};
        return QStringLiteral("the temporary folder takes no %1 attribute: %2")
            .arg(name, errorText());
    }

    Scene aclAndAttribute()
    {
        put("report.txt", kOld);
        chmod("report.txt", 0644);
        QString skip
            = setAcl("report.txt", ACL_TYPE_ACCESS, "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::r--");
        if (skip.isEmpty())
            skip = setAttribute("report.txt", "user.note");
        return {at("report.txt"), at("report.txt"), {}, false, {}, {}, skip};
    }

    // The file came before the folder's default ACL, which a new file
    // beside it would inherit.
    Scene defaultAclOfTheFolder()
    {
        folder("shared");
        put("shared/report.txt", kOld);
        chmod("shared/report.txt", 0644);
        const QString skip
            = setAcl("shared", ACL_TYPE_DEFAULT, "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x");
        return {at("shared/report.txt"), at("shared/report.txt"), {}, false, {}, {}, skip};
    }

    // Only root may set a security attribute: the owner cannot give it to a
    // new file, so the file is rewritten in place.
    Scene attributeOnlyRootMaySet()
    {
        QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 0777);
        put("report.txt", kOld);
        chown("report.txt", kNobody, kNogroup);
        skip = setAttribute("report.txt", "security.note");
        return {at("report.txt"), at("report.txt"), {}, true, {}, {}, skip};
    }

    // Size and names.

    Scene bigSparseFile(bool anotherUsers)
    {
        if (anotherUsers && ::geteuid() != 0)
            return skipped(needsRoot());
        put("big.txt", "old head");
        must(::truncate(encoded(at("big.txt")).constData(), kBig) == 0, "truncate");
        if (anotherUsers)
            chown("big.txt", kNeighbour, kNeighbourGroup);
        else
            must(::link(
                     encoded(at("big.txt")).constData(), encoded(at("second name.txt")).constData())
                    == 0,
                "link");
        const QString second = anotherUsers ? QString() : at("second name.txt");
        auto check = [this, second] {
            QCOMPARE(QFileInfo(at("big.txt")).size(), ReportFile::encode(kLines).size());
            if (!second.isEmpty())
                QCOMPARE(readFile(second), ReportFile::encode(kLines));
            QVERIFY2(m_elapsedMs < 5000, qPrintable(QString::number(m_elapsedMs) + " ms"));
            QVERIFY2(m_memoryGrowth < 64 << 20,
                qPrintable(QString::number(m_memoryGrowth >> 20) + " MiB"));
        };
        return {at("big.txt"), at("big.txt"), {}, false, {}, check, {}};
    }

    Scene bigSparseFileOfAnotherUser() { return bigSparseFile(true); }
    Scene bigSparseFileWithASecondName() { return bigSparseFile(false); }

    Scene longName(const QString &name, bool exists)
    {
        if (exists)
            put(name, kOld);
        return {at(name), at(name), {}, false, {}, {}, {}};
    }

    Scene newFile250() { return longName(QString(246, u'x') + ".txt", false); }
    Scene newFile255() { return longName(QString(251, u'x') + ".txt", false); }
    Scene ownFile255() { return longName(QString(251, u'x') + ".txt", true); }
    // 255 bytes, where cutting the name for a temporary file lands inside a letter.
    Scene newFileCzech255() { return longName("x" + QString(125, u'č') + ".txt", false); }

    // Files the user may not or cannot write.

    Scene readOnlyFile()
    {
        put("report.txt", kOld);
        chmod("report.txt", 0444);
        // Root writes any file, so root saves as the file's owner would.
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            chmod(".", 0777);
            chown("report.txt", kNobody, kNogroup);
        }
        return {at("report.txt"), {}, "Cannot create file " + at("report.txt"), asRoot,
            {at("report.txt")}, {}, {}};
    }

    // Root gives the file the inode flag `flag` (chattr +i, +a) for the row;
    // why not, if it cannot be. Every file in the folder loses it again at the
    // end, so that the folder can go.
    QString giveFlag(const QString &relative, int flag)
    {
        if (::geteuid() != 0)
            return QStringLiteral("needs root to set an inode flag that keeps a file");
        const int fd = ::open(encoded(at(relative)).constData(), O_RDONLY);
        int flags = 0;
        const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        const QString why = "the temporary folder takes no such inode flag: " + errorText();
        if (fd >= 0)
            ::close(fd);
        m_undo.push_back([this, flag] {
            for (const QString &name : tree(m_root)) {
                const int undo = ::open(encoded(at(name)).constData(), O_RDONLY | O_NOFOLLOW);
                int now = 0;
                if (undo >= 0 && ::ioctl(undo, FS_IOC_GETFLAGS, &now) == 0 && (now & flag)) {
                    now &= ~flag;
                    ::ioctl(undo, FS_IOC_SETFLAGS, &now);
                }
                if (undo >= 0)
                    ::close(undo);
            }
        });
        return set ? QString() : why;
    }

    Scene immutableFile()
    {
        put("report.txt", kOld);
        const QString skip = giveFlag("report.txt", FS_IMMUTABLE_FL);
        if (!skip.isEmpty())
            return skipped(skip);
        return {at("report.txt"), {}, "Cannot create file " + at("report.txt"), false,
            {at("report.txt")}, {}, {}};
    }

    // Root's own file with chattr +a: the kernel opens it only to append and
    // removes none of its names, so it is neither replaced nor rewritten, and
    // no temporary that no one could remove is left beside it.
    Scene appendOnlyFile(Lacks lacks)
    {
        put("report.txt", kOld);
        const QString skip = giveFlag("report.txt", FS_APPEND_FL);
        if (!skip.isEmpty())
            return skipped(skip);
        Scene scene {at("report.txt"), {}, "Cannot create file " + at("report.txt"), false,
            {at("report.txt")}, {}, {}};
        scene.lacks = lacks;
        return scene;
    }

    Scene appendOnlyFile() { return appendOnlyFile(Lacks::Nothing); }
    Scene appendOnlyFileWithoutTmpFile() { return appendOnlyFile(Lacks::TmpFile); }

    // An append-only folder: a new file may come, but no name goes. The own
    // file in it is rewritten in place, and nothing is left beside it.
    Scene ownFileInAnAppendOnlyFolder(Lacks lacks)
    {
        folder("log");
        put("log/report.txt", kOld);
        const QString skip = giveFlag("log", FS_APPEND_FL);
        if (!skip.isEmpty())
            return skipped(skip);
        Scene scene {at("log/report.txt"), at("log/report.txt"), {}, false, {}, {}, {}};
        scene.lacks = lacks;
        return scene;
    }

    Scene ownFileInAnAppendOnlyFolder() { return ownFileInAnAppendOnlyFolder(Lacks::Nothing); }
    Scene ownFileInAnAppendOnlyFolderWithoutTmpFile()
    {
        return ownFileInAnAppendOnlyFolder(Lacks::TmpFile);
    }

    Scene anotherUsersFile()
    {
        const QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 0777);
        put("report.txt", kOld);
        chown("report.txt", kNeighbour, kNeighbourGroup);
        chmod("report.txt", 0666);
        return {at("report.txt"), at("report.txt"), {}, true, {}, {}, {}};
    }

    // A file system of its own in the folder `relative`; why not, if it cannot be had.
    QString mountHere(const QString &relative, const char *type, const char *options)
    {
        if (::geteuid() != 0)
            return QStringLiteral("needs root to mount a file system");
        folder(relative);
        const QByteArray mountPoint = encoded(at(relative));
        if (::mount(type, mountPoint.constData(), type, 0, options) != 0)
            return QStringLiteral("cannot mount %1 here: %2").arg(type, errorText());
        m_undo.push_back([mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        return {};
    }

    // A full file system: a small one, filled up after `prepare`.
    Scene fullFileSystem(const QString &name, const std::function<void()> &prepare)
    {
        const QString skip = mountHere("full", "tmpfs", "size=64k");
        if (!skip.isEmpty())
            return skipped(skip);
        prepare();
        QFile filler(at("full/filler"));
        must(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "filler");
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) { }
        return {at(name), {}, QStringLiteral("Stream write error"), false, {}, {}, {}};
    }

    // ramfs keeps neither ACLs nor extended attributes: a file there has
    // nothing a new file could lack, and is still replaced atomically.
    Scene fileSystemWithoutAcls()
    {
        const QString skip = mountHere("plain", "ramfs", "");
        if (!skip.isEmpty())
            return skipped(skip);
        put("plain/report.txt", kOld);
        chmod("plain/report.txt", 0640);
        const QString path = at("plain/report.txt");
        struct stat before = {};
        must(::stat(encoded(path).constData(), &before) == 0, "stat");
        auto replaced = [path, inode = before.st_ino] {
            struct stat after = {};
            QCOMPARE(::stat(encoded(path).constData(), &after), 0);
            QVERIFY(after.st_ino != inode);
        };
        return {path, path, {}, false, {}, replaced, {}};
    }

    Scene fullFileSystemNewFile()
    {
        return fullFileSystem("full/report.txt", [] {});
    }

    Scene fullFileSystemOwnFile()
    {
        Scene scene = fullFileSystem("full/report.txt", [this] { put("full/report.txt", kOld); });
        scene.kept = {at("full/report.txt")};
        return scene;
    }

    // Rewritten in place, the report needs a block where the file has a hole.
    Scene fullFileSystemAnotherUsersSparseFile()
    {
        Scene scene = fullFileSystem("full/report.txt", [this] {
            put("full/report.txt", {});
            QFile file(at("full/report.txt"));
            must(file.open(QIODevice::ReadWrite) && file.seek(16384) && file.write("old tail") == 8,
                "sparse file");
            file.close();
            chown("full/report.txt", kNeighbour, kNeighbourGroup);
        });
        scene.kept = {at("full/report.txt")};
        return scene;
    }

    // A second actor.

    // Runs `act` at `step` of the save.
    void between(const char *step, std::function<void()> act)
    {
        SaveTarget::setStepHook([step, act](std::string_view reached) {
            if (reached == step)
                act();
        });
        m_undo.push_back([] { SaveTarget::setStepHook({}); });
    }

    // Files may grow to `bytes` at most while the row runs: a write stops short.
    void limitFileSize(rlim_t bytes)
    {
        rlimit saved {};
        must(::getrlimit(RLIMIT_FSIZE, &saved) == 0, "getrlimit");
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        m_undo.push_back([saved, handler] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, handler);
        });
        m_limitedTo = bytes;
    }

    // The name was free when it was chosen; another program takes it before
    // the save is done, and keeps it.
    Scene fileAppearingMeanwhile(Lacks lacks)
    {
        between("written", [this] { put("report.txt", "another program's file\r\n"); });
        auto kept = [this] { QCOMPARE(readFile(at("report.txt")), "another program's file\r\n"); };
        Scene scene {at("report.txt"), {}, "Cannot create file " + at("report.txt"), false, {},
            kept, {}, {"report.txt"}};
        scene.lacks = lacks;
        return scene;
    }

    Scene fileAppearingMeanwhile() { return fileAppearingMeanwhile(Lacks::Nothing); }
    Scene fileAppearingWithoutTmpFile() { return fileAppearingMeanwhile(Lacks::TmpFile); }
    Scene fileAppearingWithoutLinks() { return fileAppearingMeanwhile(Lacks::TmpFileAndLinks); }

    // Another program deletes the report while it is saved and makes a file
    // of its own at the name, which a file system such as ext4 gives the old
    // file's inode number once that is free. The other program's file stays.
    Scene ownFileDeletedAndMadeAnew(bool pipe)
    {
        put("report.txt", kOld);
        between("flushed", [this, pipe] {
            ::unlink(encoded(at("report.txt")).constData());
            if (pipe)
                must(::mkfifo(encoded(at("report.txt")).constData(), 0644) == 0, "mkfifo");
            else
                put("report.txt", "another program's file\r\n");
        });
        auto kept = [this, pipe] {
            struct stat st = {};
            QCOMPARE(::lstat(encoded(at("report.txt")).constData(), &st), 0);
            if (pipe)
                QVERIFY(S_ISFIFO(st.st_mode));
            else
                QCOMPARE(readFile(at("report.txt")), "another program's file\r\n");
        };
        return {
            at("report.txt"), {}, "Cannot create file " + at("report.txt"), false, {}, kept, {}};
    }

    Scene ownFileDeletedAndAnotherMade() { return ownFileDeletedAndMadeAnew(false); }
    Scene ownFileDeletedAndAPipeMade() { return ownFileDeletedAndMadeAnew(true); }

    // A link that pointed nowhere is turned to another file while the save
    // writes through it; the failed save removes only what it made.
    Scene linkTurnedWhileSaving()
    {
        put("unrelated.txt", kOld);
        link("target.txt", "link.txt");
        between("created", [this] {
            ::unlink(encoded(at("link.txt")).constData());
            link("unrelated.txt", "link.txt");
        });
        limitFileSize(100);
        return {at("link.txt"), {}, QStringLiteral("Stream write error"), false,
            {at("unrelated.txt")}, {}, {}};
    }

    // A report readable by its owner alone, in a folder everyone writes to:
    // nobody may open the new file at any moment, by a name in the folder or,
    // while it has none, through this process's descriptors.
    Scene privateFileInASharedFolder()
    {
        const QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 01777);
        put("report.txt", kOld);
        chmod("report.txt", 0600);
        const QStringList before = tree(m_root);
        m_opened.clear();
        between("created", [this, before] {
            QStringList made;
            for (const QString &name : tree(m_root))
                if (!before.contains(name))
                    made << at(name);
            for (int fd = 0; fd < 1024; ++fd) {
                const QString self = "/proc/self/fd/" + QString::number(fd);
                char target[4096] = {};
                if (::readlink(encoded(self).constData(), target, sizeof target - 1) > 0
                    && QString::fromLocal8Bit(target).startsWith(m_root + u'/'))
                    made << self;
            }
            for (const QString &name : made) {
                AsUser user(kNobody, kNogroup);
                const int fd = ::open(encoded(name).constData(), O_RDONLY);
                m_opened << (fd >= 0 ? name + " opened by nobody" : name + ": " + errorText());
                if (fd >= 0)
                    ::close(fd);
            }
        });
        auto check = [this] {
            QVERIFY(!m_opened.isEmpty());
            for (const QString &opened : std::as_const(m_opened))
                QVERIFY2(opened.endsWith(": " + QString::fromLocal8Bit(std::strerror(EACCES))),
                    qPrintable(opened));
        };
        return {at("report.txt"), at("report.txt"), {}, false, {}, check, {}};
    }

    // The write stops short, and the old content cannot go back: the file
    // system copies on write and is full by then.
    Scene fullCopyOnWriteFileSystem()
    {
        if (::geteuid() != 0)
            return skipped(QStringLiteral("needs root to mount a file system"));
        if (QStandardPaths::findExecutable("mkfs.btrfs", {"/usr/sbin", "/sbin"}).isEmpty())
            return skipped(QStringLiteral("mkfs.btrfs is not installed"));
        folder("btrfs");
        QFile image(at("btrfs.img"));
        must(image.open(QIODevice::WriteOnly) && image.resize(qint64(120) << 20), "image");
        image.close();
        const auto run = [](const QString &program, const QStringList &arguments) {
            QProcess process;
            process.start(program, arguments);
            return process.waitForFinished() && process.exitCode() == 0;
        };
        if (!run("mkfs.btrfs", {"-q", "-f", image.fileName()})
            || !run("mount", {"-o", "loop", image.fileName(), at("btrfs")}))
            return {
                {}, {}, {}, false, {}, {}, QStringLiteral("cannot make and mount a btrfs image")};
        const QByteArray mountPoint = encoded(at("btrfs"));
        m_undo.push_back([mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        put("btrfs/report.txt", QByteArray(8192, 'o'));
        must(::link(encoded(at("btrfs/report.txt")).constData(),
                 encoded(at("btrfs/second name.txt")).constData())
                == 0,
            "link");
        limitFileSize(100);
        between("undo", [this] {
            ::sync();
            rlimit unlimited {RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            QFile filler(at("btrfs/filler"));
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                while (filler.write(QByteArray(65536, 'f')) > 0) { }
            filler.close();
            ::sync();
            rlimit limited {m_limitedTo, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limited);
        });
        const QString name = at("btrfs/report.txt");
        auto mixed = [this, name] {
            QVERIFY(readFile(name).startsWith(ReportFile::encode(kLines).left(100)));
            QCOMPARE(readFile(at("btrfs/second name.txt")), readFile(name));
        };
        return {name, {},
            "Stream write error\nPůvodní obsah souboru " + name
                + " se nepodařilo vrátit - soubor teď může obsahovat část staré a část nové "
                  "zprávy!",
            false, {}, mixed, {}, {"btrfs/filler"}};
    }

    // A terminal line whose output is stopped (XOFF): the save waits for it a
    // few seconds, and gets all its bytes through once it goes on.
    Scene stoppedTerminal(int stoppedMs)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        must(m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0, "pty");
        const QByteArray line = ::ptsname(m_master);
        const int terminal = ::open(line.constData(), O_RDWR | O_NOCTTY);
        termios raw {};
        must(terminal >= 0 && ::tcgetattr(terminal, &raw) == 0, "terminal");
        ::cfmakeraw(&raw);
        must(::tcsetattr(terminal, TCSANOW, &raw) == 0 && ::tcflow(terminal, TCOOFF) == 0, "XOFF");
        if (stoppedMs >= 0)
            m_release = std::thread([terminal, stoppedMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(stoppedMs));
                ::tcflow(terminal, TCOON);
            });
        m_undo.push_back([this, terminal] {
            if (m_release.joinable())
                m_release.join();
            ::close(terminal);
            ::close(m_master);
        });
        link(line, "printer.txt");
        if (stoppedMs < 0)
            return {at("printer.txt"), {}, QStringLiteral("Stream write error"), false, {}, {}, {}};
        auto received = [this] {
            QByteArray got(65536, '\0');
            const ssize_t n = ::read(m_master, got.data(), size_t(got.size()));
            QCOMPARE(got.left(std::max<ssize_t>(n, 0)), ReportFile::encode(kLines));
        };
        return {at("printer.txt"), {}, {}, false, {}, received, {}};
    }

    Scene terminalStoppedForAMoment() { return stoppedTerminal(1500); }
    Scene terminalNeverResumed() { return stoppedTerminal(-1); }

    // An existing file in a folder whose real path is longer than PATH_MAX,
    // reached through two links.
    Scene folderPastPathMax()
    {
        const QString part = QString(200, u'd');
        QString half;
        for (int i = 0; i < 13; ++i)
            half += (i ? "/" : "") + part;
        int fd = ::open(encoded(m_root).constData(), O_PATH | O_DIRECTORY);
        for (int level = 0; level < 26 && fd >= 0; ++level) {
            must(::mkdirat(fd, encoded(part).constData(), 0755) == 0, "mkdir");
            const int deeper = ::openat(fd, encoded(part).constData(), O_PATH | O_DIRECTORY);
            if (level == 12)
                must(::symlinkat(encoded(half).constData(), deeper, "onwards") == 0, "symlink");
            ::close(fd);
            fd = deeper;
        }
        must(fd >= 0, "deep folders");
        const int file = ::openat(fd, "report.txt", O_WRONLY | O_CREAT, 0644);
        must(file >= 0 && ::write(file, kOld.constData(), size_t(kOld.size())) == kOld.size(),
            "file");
        ::close(file);
        ::close(fd);
        link(encoded(half), "halfway");
        // Removed from the deepest folder up: its path is too long for a name.
        m_undo.push_back([this, part] {
            const QByteArray folder = encoded(part);
            for (int depth = 26; depth > 0; --depth) {
                int at = ::open(encoded(m_root).constData(), O_PATH | O_DIRECTORY);
                for (int i = 0; i < depth - 1; ++i) {
                    const int deeper = ::openat(at, folder.constData(), O_PATH | O_DIRECTORY);
                    ::close(at);
                    at = deeper;
                }
                const int last = ::openat(at, folder.constData(), O_PATH | O_DIRECTORY);
                ::unlinkat(last, "report.txt", 0);
                ::unlinkat(last, "onwards", 0);
                ::close(last);
                ::unlinkat(at, folder.constData(), AT_REMOVEDIR);
                ::close(at);
            }
        });
        const QString chosen = at("halfway/onwards/report.txt");
        return {chosen, chosen, {}, false, {}, {}, {}};
    }

    // out.txt -> /dev/fd/N, N being the program's open log: the report goes
    // into that log after what it holds, and the log stays the same file.
    Scene linkToAnOpenDescriptor()
    {
        put("log.txt", "earlier output\n");
        const int log = ::open(encoded(at("log.txt")).constData(), O_WRONLY | O_APPEND);
        must(log >= 0, "log");
        m_undo.push_back([log] { ::close(log); });
        link("/dev/fd/" + QByteArray::number(log), "out.txt");
        auto appended = [this, log] {
            QVERIFY(::write(log, "later output\n", 13) == 13);
            QCOMPARE(readFile(at("log.txt")),
                "earlier output\n" + ReportFile::encode(kLines) + "later output\n");
        };
        return {at("out.txt"), {}, {}, false, {}, appended, {}};
    }

    // What the saver is not shown is no part of what a replacement keeps:
    // nobody's file is replaced without the trusted attribute that root
    // alone sees, and root's own file keeps it.
    Scene trustedAttribute(bool byRoot)
    {
        QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 0777);
        put("report.txt", kOld);
        if (!byRoot)
            chown("report.txt", kNobody, kNogroup);
        skip = setAttribute("report.txt", "trusted.note");
        struct stat before = {};
        must(::stat(encoded(at("report.txt")).constData(), &before) == 0, "stat");
        auto replaced = [this, inode = before.st_ino] {
            struct stat after = {};
            QCOMPARE(::stat(encoded(at("report.txt")).constData(), &after), 0);
            QVERIFY(after.st_ino != inode);
        };
        return {at("report.txt"), at("report.txt"), {}, !byRoot, {}, replaced, skip};
    }

    // Root's program file with capabilities (setcap cap_net_raw+ep): a write
    // clears them, whoever writes, and the replacement keeps them.
    Scene fileCapabilities()
    {
        QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        put("report.txt", kOld);
        chmod("report.txt", 0755);
        // Revision 2, effective; CAP_NET_RAW permitted; nothing inheritable.
        const unsigned char raw[20] = {0x01, 0x00, 0x00, 0x02, 0x00, 0x20};
        if (::setxattr(
                encoded(at("report.txt")).constData(), "security.capability", raw, sizeof raw, 0)
            != 0)
            skip = "the temporary folder takes no file capabilities: " + errorText();
        return {at("report.txt"), at("report.txt"), {}, false, {}, {}, skip};
    }

    Scene trustedAttributeSavedByItsOwner() { return trustedAttribute(false); }
    Scene trustedAttributeSavedByRoot() { return trustedAttribute(true); }

    Scene inodeFlag()
    {
        put("report.txt", kOld);
        const int fd = ::open(encoded(at("report.txt")).constData(), O_RDONLY);
        int flags = 0;
        const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_NODUMP_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        const QString why = "the temporary folder takes no nodump flag: " + errorText();
        if (fd >= 0)
            ::close(fd);
        return {at("report.txt"), at("report.txt"), {}, false, {}, {}, set ? QString() : why};
    }

    // The kernel's rule for shared sticky folders `setting` (a file in
    // /proc/sys/fs) in force while the row runs; why not, if it cannot be.
    QString protect(const char *setting)
    {
        const QString path = QStringLiteral("/proc/sys/fs/") + setting;
        const QByteArray was = readFile(path).trimmed();
        if (was.toInt() > 0)
            return {};
        if (::geteuid() != 0 || !writeFile(path, "1"))
            return QStringLiteral("%1 is off here and cannot be turned on").arg(setting);
        m_undo.push_back([path, was] { writeFile(path, was); });
        return {};
    }

    // New files.

    Scene newFileUnderUmask(mode_t mask)
    {
        const mode_t was = ::umask(mask);
        m_undo.push_back([was] { ::umask(was); });
        auto mode = [this, mask] {
            struct stat st = {};
            QCOMPARE(::stat(encoded(at("report.txt")).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
        };
        return {at("report.txt"), at("report.txt"), {}, false, {}, mode, {}};
    }

    Scene newFileUnderUmask022() { return newFileUnderUmask(022); }
    Scene newFileUnderUmask077() { return newFileUnderUmask(077); }

    // What the folder's default ACL grants a colleague reaches the new file,
    // as for a file made with open(O_CREAT, 0666).
    Scene newFileInAFolderWithADefaultAcl()
    {
        folder("shared");
        const QString skip
            = setAcl("shared", ACL_TYPE_DEFAULT, "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x");
        auto inherited = [this] {
            const QString got = identity(at("shared/report.txt"));
            QVERIFY2(got.contains(", mode 0664,")
                    && got.endsWith(", ACL u::rw-,u:65534:rwx,g::r-x,m::rw-,o::r--"),
                qPrintable(got));
        };
        return {at("shared/report.txt"), at("shared/report.txt"), {}, false, {}, inherited, skip};
    }

    // A FUSE share without O_TMPFILE, perhaps without hard links too: the new
    // file is written under a private name and takes the chosen one whole,
    // with the mode of any new file.
    Scene newFileLacking(Lacks lacks)
    {
        const mode_t was = ::umask(022);
        m_undo.push_back([was] { ::umask(was); });
        put("report.txt", kOld);
        auto mode = [this] {
            QCOMPARE(
                QFileInfo(at("new.txt")).permissions(), QFileInfo(at("report.txt")).permissions());
        };
        Scene scene {at("new.txt"), at("new.txt"), {}, false, {}, mode, {}};
        scene.lacks = lacks;
        return scene;
    }

    Scene newFileWithoutTmpFile() { return newFileLacking(Lacks::TmpFile); }
    Scene newFileWithoutLinks() { return newFileLacking(Lacks::TmpFileAndLinks); }

    // There, the own file is still replaced, under a temporary name.
    Scene ownFileLacking(Lacks lacks)
    {
        put("report.txt", kOld);
        Scene scene {at("report.txt"), at("report.txt"), {}, false, {}, {}, {}};
        scene.lacks = lacks;
        return scene;
    }

    Scene ownFileWithoutTmpFile() { return ownFileLacking(Lacks::TmpFile); }
    Scene ownFileWithoutLinks() { return ownFileLacking(Lacks::TmpFileAndLinks); }

    // The kernel's ways with open(name, "w") where the save did otherwise.

    // The owner may write a file it may not read.
    Scene ownFileWriteOnly()
    {
        const QString skip = needsRoot();
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 0777);
        put("report.txt", kOld);
        chown("report.txt", kNobody, kNogroup);
        chmod("report.txt", 0200);
        return {at("report.txt"), at("report.txt"), {}, true, {}, {}, {}};
    }

    // out.txt -> /dev/fd/N, N being the writing end of a pipe: the report
    // goes into the pipe.
    Scene linkToAPipeDescriptor()
    {
        int ends[2];
        must(::pipe2(ends, O_NONBLOCK) == 0, "pipe");
        m_undo.push_back([ends] {
            ::close(ends[0]);
            ::close(ends[1]);
        });
        link("/dev/fd/" + QByteArray::number(ends[1]), "out.txt");
        auto received = [ends] {
            QByteArray got(65536, '\0');
            const ssize_t n = ::read(ends[0], got.data(), size_t(got.size()));
            QCOMPARE(got.left(std::max<ssize_t>(n, 0)), ReportFile::encode(kLines));
        };
        return {at("out.txt"), {}, {}, false, {}, received, {}};
    }

    // out.txt -> /dev/fd/N or /proc/self/fd/N, N being the writing end of a
    // pipe whose reader has gone (`jezdomat | true`), where no library has
    // set SIGPIPE aside: the save fails, and the program lives on.
    Scene pipeWithoutReader(const QByteArray &descriptors, bool onAWorker = false)
    {
        int ends[2];
        must(::pipe(ends) == 0, "pipe");
        ::close(ends[0]);
        m_undo.push_back([end = ends[1]] { ::close(end); });
        link(descriptors + QByteArray::number(ends[1]), "out.txt");
        Scene scene {at("out.txt"), {}, QStringLiteral("Stream write error"), false, {}, {}, {}};
        scene.apart = true;
        scene.onAWorker = onAWorker;
        return scene;
    }

    Scene pipeWithoutReaderInDevFd() { return pipeWithoutReader("/dev/fd/"); }
    Scene pipeWithoutReaderInProc() { return pipeWithoutReader("/proc/self/fd/"); }
    Scene pipeWithoutReaderOnAWorker() { return pipeWithoutReader("/dev/fd/", true); }

    // 40 links in all, as the kernel counts: the one to the folder and the
    // 40 in it make one too many.
    Scene fortyOneLinksInAll()
    {
        folder("real");
        put("real/report.txt", kOld);
        link("report.txt", "real/link40");
        for (int i = 39; i > 0; --i)
            link("link" + QByteArray::number(i + 1), "real/link" + QString::number(i));
        link("real", "folder");
        return {at("folder/link1"), {}, "Cannot create file " + at("folder/link1"), false,
            {at("real/report.txt")}, {}, {}};
    }

    // Another user's file that everyone may write, in a shared sticky folder:
    // the kernel refuses it to an open with O_CREAT (protected_regular).
    Scene anotherUsersFileInAStickyFolder()
    {
        QString skip = needsRoot();
        if (skip.isEmpty())
            skip = protect("protected_regular");
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 01777);
        put("report.txt", kOld);
        chown("report.txt", kNeighbour, kNeighbourGroup);
        chmod("report.txt", 0666);
        return {at("report.txt"), {}, "Cannot create file " + at("report.txt"), true,
            {at("report.txt")}, {}, {}};
    }

    // ... and does not follow another user's link there (protected_symlinks).
    Scene anotherUsersLinkInAStickyFolder()
    {
        QString skip = needsRoot();
        if (skip.isEmpty())
            skip = protect("protected_symlinks");
        if (!skip.isEmpty())
            return skipped(skip);
        chmod(".", 01777);
        put("report.txt", kOld);
        link("report.txt", "link.txt");
        chown("link.txt", kNeighbour, kNeighbourGroup);
        return {at("link.txt"), {}, "Cannot create file " + at("link.txt"), false,
            {at("report.txt")}, {}, {}};
    }

    // The link is turned to another file right after it was opened: the
    // save follows the link it opened, judged and read, not the new one.
    Scene linkTurnedAfterItWasOpened()
    {
        chmod(".", 01777);
        put("mine.txt", kOld);
        put("victim.txt", kOld);
        link("mine.txt", "link.txt");
        between("link opened", [this] {
            ::unlink(encoded(at("link.txt")).constData());
            link("victim.txt", "link.txt");
            if (::geteuid() == 0)
                chown("link.txt", kNeighbour, kNeighbourGroup);
        });
        return {at("link.txt"), at("mine.txt"), {}, false, {at("victim.txt")},
            linkKept("link.txt", "victim.txt"), {}};
    }

    // A name whose bytes did not decode: the dialog gives U+FFFD in their place.
    Scene undecodableName()
    {
        const QByteArray raw = encoded(m_root) + "/r\xE9port.txt";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        must(fd >= 0 && ::write(fd, kOld.constData(), size_t(kOld.size())) == kOld.size(), "file");
        ::close(fd);
        m_undo.push_back([raw] { ::unlink(raw.constData()); });
        const QString chosen = at(QStringLiteral("r\uFFFDport.txt"));
        return {chosen, {}, "Cannot create file " + chosen, false, {}, {}, {}};
    }

    static const QList<QPair<const char *, Setup>> &rows()
    {
        using T = TstSaveMatrix;
        static const QList<QPair<const char *, Setup>> list {
            {"relative link", &T::relativeLink},
            {"absolute link", &T::absoluteLink},
            {"chain of links", &T::chainOfLinks},
            {"link in a linked folder", &T::linkInALinkedFolder},
            {"dangling link in a linked folder", &T::danglingLinkInALinkedFolder},
            {"link loop", &T::linkLoop},
            {"link to a folder", &T::linkToAFolder},
            {"named pipe nobody reads", &T::namedPipe},
            {"socket", &T::socketFile},
            {"link to a device that is always full", &T::fullDevice},
            {"ACL entry and extended attribute", &T::aclAndAttribute},
            {"folder's default ACL", &T::defaultAclOfTheFolder},
            {"attribute only root may set, saved by its owner", &T::attributeOnlyRootMaySet},
            {"big sparse file of another user", &T::bigSparseFileOfAnotherUser},
            {"big sparse file with a second name", &T::bigSparseFileWithASecondName},
            {"new file, 250-byte name", &T::newFile250},
            {"new file, 255-byte name", &T::newFile255},
            {"own file, 255-byte name", &T::ownFile255},
            {"new file, 255-byte name with Czech letters", &T::newFileCzech255},
            {"read-only file", &T::readOnlyFile},
            {"immutable file", &T::immutableFile},
            {"append-only file", &T::appendOnlyFile},
            {"append-only file without O_TMPFILE", &T::appendOnlyFileWithoutTmpFile},
            {"own file in an append-only folder", &T::ownFileInAnAppendOnlyFolder},
            {"own file in an append-only folder, without O_TMPFILE",
                &T::ownFileInAnAppendOnlyFolderWithoutTmpFile},
            {"another user's file", &T::anotherUsersFile},
            {"file system without ACLs or attributes", &T::fileSystemWithoutAcls},
            {"full file system, new file", &T::fullFileSystemNewFile},
            {"full file system, own file", &T::fullFileSystemOwnFile},
            {"full file system, another user's sparse file",
                &T::fullFileSystemAnotherUsersSparseFile},
            {"file appearing under a new name meanwhile", &T::fileAppearingMeanwhile},
            {"file appearing meanwhile, without O_TMPFILE", &T::fileAppearingWithoutTmpFile},
            {"file appearing meanwhile, without O_TMPFILE or links", &T::fileAppearingWithoutLinks},
            {"own file deleted and another made at its name", &T::ownFileDeletedAndAnotherMade},
            {"own file deleted and a pipe made at its name", &T::ownFileDeletedAndAPipeMade},
            {"link turned while saving through it", &T::linkTurnedWhileSaving},
            {"private file in a shared folder", &T::privateFileInASharedFolder},
            {"full copy-on-write file system, hard-linked file", &T::fullCopyOnWriteFileSystem},
            {"terminal stopped for a moment", &T::terminalStoppedForAMoment},
            {"terminal never resumed", &T::terminalNeverResumed},
            {"existing file in a folder past PATH_MAX", &T::folderPastPathMax},
            {"link to an open descriptor", &T::linkToAnOpenDescriptor},
            {"trusted attribute, saved by its owner", &T::trustedAttributeSavedByItsOwner},
            {"trusted attribute, saved by root", &T::trustedAttributeSavedByRoot},
            {"file capabilities, saved by root", &T::fileCapabilities},
            {"inode flag", &T::inodeFlag},
            {"new file under umask 022", &T::newFileUnderUmask022},
            {"new file under umask 077", &T::newFileUnderUmask077},
            {"new file in a folder with a default ACL", &T::newFileInAFolderWithADefaultAcl},
            {"new file without O_TMPFILE", &T::newFileWithoutTmpFile},
            {"own file without O_TMPFILE", &T::ownFileWithoutTmpFile},
            {"new file without O_TMPFILE or links", &T::newFileWithoutLinks},
            {"own file without O_TMPFILE or links", &T::ownFileWithoutLinks},
            {"own file, write-only", &T::ownFileWriteOnly},
            {"link to a pipe's descriptor", &T::linkToAPipeDescriptor},
            {"/dev/fd link to a pipe whose reader has gone", &T::pipeWithoutReaderInDevFd},
            {"/proc/self/fd link to a pipe whose reader has gone", &T::pipeWithoutReaderInProc},
            {"pipe whose reader has gone, saved on a worker thread",
                &T::pipeWithoutReaderOnAWorker},
            {"41 links in all", &T::fortyOneLinksInAll},
            {"another user's file in a sticky folder", &T::anotherUsersFileInAStickyFolder},
            {"another user's link in a sticky folder", &T::anotherUsersLinkInAStickyFolder},
            {"link turned after it was opened", &T::linkTurnedAfterItWasOpened},
            {"name that did not decode", &T::undecodableName},
        };
        return list;
    }

    // The save itself, as the save action calls it; the failure's message.
    QString save(const Scene &scene)
    {
        if (scene.lacks != Lacks::Nothing || scene.apart) {
            QByteArray said;
            const int status = inChild(
                [&scene](int out) {
                    // As the program starts, before any library sets SIGPIPE aside.
                    std::signal(SIGPIPE, SIG_DFL);
                    if (!lacking(scene.lacks))
                        endWith(out, "<cannot filter system calls>", 1);
                    QString fault;
                    const auto saving = [&scene, &fault] {
                        try {
                            ReportFile::write(scene.chosen, kLines);
                        } catch (const Fault &failure) {
                            fault = failure.message();
                            if (!failure.followUp().isEmpty())
                                fault += u'\n' + failure.followUp();
                        }
                    };
                    if (scene.onAWorker)
                        std::thread(saving).join();
                    else
                        saving();
                    sigset_t pending;
                    sigset_t blocked;
                    ::sigpending(&pending);
                    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
                    if (sigismember(&pending, SIGPIPE) || sigismember(&blocked, SIGPIPE))
                        fault += QStringLiteral(" <SIGPIPE left pending or blocked>");
                    endWith(out, fault, 0);
                },
                said);
            return WIFEXITED(status) ? QString::fromUtf8(said)
                                     : QStringLiteral("<child ended by signal %1>")
                                           .arg(WIFSIGNALED(status) ? WTERMSIG(status) : -1);
        }
        std::unique_ptr<AsUser> user;
        if (scene.asNobody) {
            user = std::make_unique<AsUser>(kNobody, kNogroup);
            if (!user->ok())
                return QStringLiteral("<cannot become nobody>");
        }
        const qint64 resident = residentBytes();
        QElapsedTimer timer;
        timer.start();
        QString fault;
        rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit limited {std::min(m_limitedTo, saved.rlim_max), saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
        try {
            ReportFile::write(scene.chosen, kLines);
        } catch (const Fault &failure) {
            fault = failure.message();
            if (!failure.followUp().isEmpty())
                fault += u'\n' + failure.followUp();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        m_elapsedMs = timer.elapsed();
        m_memoryGrowth = peakResidentBytes() - resident;
        return fault;
    }

    // Everything about the file that its saver is shown.
    static QString identitySeenBy(const Scene &scene)
    {
        std::unique_ptr<AsUser> user;
        if (scene.asNobody)
            user = std::make_unique<AsUser>(kNobody, kNogroup);
        return identity(scene.written);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_root = m_folder->path();
        m_setupError.clear();
        m_limitedTo = RLIM_INFINITY;
    }

    void cleanup()
    {
        while (!m_undo.empty()) {
            m_undo.back()();
            m_undo.pop_back();
        }
        m_folder.reset();
    }

    void save_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows().at(i).first) << i;
    }

    // The report lands in the file the name reaches, and nowhere else; a
    // file saved over keeps its owner, links, permissions, ACL and the
    // extended attributes its saver is shown; nothing is left beside it; a
    // failure changes nothing.
    void save()
    {
        QFETCH(int, row);
        const Scene scene = (this->*rows().at(row).second)();
        QVERIFY2(m_setupError.isEmpty(), qPrintable(m_setupError));
        if (!scene.skip.isEmpty())
            QSKIP(qPrintable(scene.skip));

        QStringList expectedTree = tree(m_root);
        QMap<QString, QByteArray> kept;
        for (const QString &path : scene.kept)
            kept.insert(path, readFile(path));
        const bool existed = !scene.written.isEmpty() && QFileInfo::exists(scene.written);
        const QString identityBefore = existed ? identitySeenBy(scene) : QString();

        QCOMPARE(save(scene), scene.fault);

        if (!scene.written.isEmpty()) {
            QCOMPARE(readFile(scene.written), ReportFile::encode(kLines));
            if (existed)
                QCOMPARE(identitySeenBy(scene), identityBefore);
            else
                expectedTree << scene.written.mid(m_root.size() + 1);
        }
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(readFile(it.key()), it.value());
        for (const QString &name : scene.appears)
            expectedTree << name;
        expectedTree.sort();
        QCOMPARE(tree(m_root), expectedTree);
        if (scene.check)
            scene.check();
    }

    void crash_data()
    {
        QTest::addColumn<bool>("existing"); // the saver's own report, or a new file
        QTest::addColumn<int>("lacks");
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("killed"); // by SIGKILL, or ended with _exit
        QTest::addColumn<bool>("asNobody");
        for (const Lacks lacks : {Lacks::Nothing, Lacks::TmpFile, Lacks::TmpFileAndLinks})
            for (const bool existing : {true, false})
                for (const bool asNobody : {false, true})
                    // Root's saves went in place only after a failed
                    // replacement, and nobody's always did.
                    for (const QByteArray &step :
                        existing &&asNobody ? kSaving + kInPlace : kSaving)
                        for (const bool killed : {false, true})
                            QTest::addRow("%s, %s, %s, %s, %s", existing ? "own file" : "new file",
                                lacksName(lacks), step.constData(), killed ? "SIGKILL" : "_exit",
                                asNobody ? "nobody" : "root")
                                << existing << int(lacks) << step << killed << asNobody;
    }

    // A save ended at a step: the chosen name holds what it held before (the
    // old report, or nothing) until it is given to the whole new report, and
    // never a mix. The new report is a new file: the save never rewrites the
    // own file in place. A private name is left only on a file system
    // without O_TMPFILE, from the temporary's creation until it takes the
    // chosen name (for a new file given it by a link: until the private name
    // is removed).
    void crash()
    {
        QFETCH(bool, existing);
        QFETCH(int, lacks);
        QFETCH(QByteArray, step);
        QFETCH(bool, killed);
        QFETCH(bool, asNobody);
        const bool root = ::geteuid() == 0;
        if (!asNobody && !root)
            QSKIP("needs root to save as root");
        QCOMPARE(::chmod(encoded(m_root).constData(), 0777), 0);
        const QString name = at("report.txt");
        // Longer than the new report: a rewrite in place cut short leaves its tail.
        const QByteArray old = QByteArray("the report saved before\r\n").repeated(72);
        struct stat before = {};
        if (existing) {
            QVERIFY(writeFile(name, old));
            if (asNobody && root)
                QCOMPARE(::chown(encoded(name).constData(), kNobody, kNogroup), 0);
            QCOMPARE(::stat(encoded(name).constData(), &before), 0);
        }

        QByteArray said;
        const int status = inChild(
            [&](int out) {
                if (asNobody && root
                    && (::setgroups(0, nullptr) != 0
                        || ::setresgid(kNogroup, kNogroup, kNogroup) != 0
                        || ::setresuid(kNobody, kNobody, kNobody) != 0))
                    endWith(out, "cannot drop to nobody: " + errorText(), 1);
                if (!lacking(Lacks(lacks)))
                    endWith(out, "cannot filter system calls", 1);
                SaveTarget::setStepHook([killed, step](std::string_view reached) {
                    if (reached != step.toStdString())
                        return;
                    if (killed)
                        ::raise(SIGKILL);
                    ::_exit(kEnded);
                });
                try {
                    ReportFile::write(name, kLines);
                } catch (const Fault &failure) {
                    endWith(out, failure.message(), 1);
                }
            },
            said);
        if (said.startsWith("cannot"))
            QSKIP(said.constData());
        const bool ended = killed ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                  : WIFEXITED(status) && WEXITSTATUS(status) == kEnded;
        QVERIFY2(ended == kSaving.contains(step),
            qPrintable("wait status " + QString::number(status) + " " + said));

        const bool given = step == "named" || !kSaving.contains(step);
        QVERIFY(QFileInfo::exists(name) == (existing || given));
        const QByteArray now = readFile(name);
        QVERIFY2(now
                == (given          ? ReportFile::encode(kLines)
                        : existing ? old
                                   : QByteArray()),
            now.constData());
        if (existing) {
            struct stat after = {};
            QCOMPARE(::stat(encoded(name).constData(), &after), 0);
            QCOMPARE(after.st_ino != before.st_ino, given);
        }
        const bool privateNameLeft = Lacks(lacks) != Lacks::Nothing && kSaving.contains(step)
            && (!given || (!existing && Lacks(lacks) == Lacks::TmpFile));
        QStringList left = tree(m_root);
        left.removeOne("report.txt");
        QVERIFY2(privateNameLeft ? left.size() == 1
                    && QRegularExpression("^\\.jezdomat-[A-Za-z0-9]{8}$")
                           .match(left.first())
                           .hasMatch()
                                 : left.isEmpty(),
            qPrintable(left.join(", ")));
    }

    void folderNotFlushed_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("lacks");
        QTest::newRow("new file") << false << int(Lacks::Nothing);
        QTest::newRow("own file") << true << int(Lacks::Nothing);
        QTest::newRow("new file without O_TMPFILE") << false << int(Lacks::TmpFile);
        QTest::newRow("own file without O_TMPFILE") << true << int(Lacks::TmpFile);
        QTest::newRow("new file without O_TMPFILE or links")
            << false << int(Lacks::TmpFileAndLinks);
    }

    // The disk fails once the report is flushed, so that the folder cannot
    // be flushed after the name is given: the report is there under its name,
    // whole, and the user learns so, and that a power cut may still take it.
    void folderNotFlushed()
    {
        QFETCH(bool, existing);
        QFETCH(int, lacks);
        const QString name = at("report.txt");
        if (existing)
            QVERIFY(writeFile(name, "the report saved before\r\n"));
        QByteArray said;
        const int status = inChild(
            [&](int out) {
                if (!lacking(Lacks(lacks)))
                    endWith(out, "cannot filter system calls", 1);
                SaveTarget::setStepHook([out](std::string_view reached) {
                    if (reached == "flushed" && !failingFsync())
                        endWith(out, "cannot filter system calls", 1);
                });
                try {
                    ReportFile::write(name, kLines);
                } catch (const Fault &failure) {
                    endWith(out, failure.message() + failure.followUp(), 0);
                }
            },
            said);
        if (said.startsWith("cannot"))
            QSKIP(said.constData());
        QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
        QCOMPARE(QString::fromUtf8(said),
            "Zpráva je uložena v souboru " + name
                + ", ale systém nepotvrdil její zápis na disk - při výpadku proudu se může "
                  "ztratit!");
        QCOMPARE(readFile(name), ReportFile::encode(kLines));
        QCOMPARE(tree(m_root), QStringList {"report.txt"});
    }
};

QTEST_GUILESS_MAIN(TstSaveMatrix)
#include "tst_savematrix.moc"
