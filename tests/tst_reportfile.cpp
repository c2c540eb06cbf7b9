// The report file: its bytes, and what a save does to a file that exists, to
// its names, owner and permissions, and when the write fails. Written here
// through ReportFile directly; tst_report saves through the trip panel.
#include "numbers/faults.h"
#include "support/asuser.h"
#include "support/files.h"
#include "trip/programinfo.h"
#include "trip/report.h"
#include "trip/reportfile.h"
#include "trip/tripfields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kPrintHeader = "Tisk výpočtů z programu Jezdomat (" + ProgramInfo::kWebAddress + ")";

// A report long enough that a write limited to 100 bytes stops short.
const QStringList kReport = [] {
    QStringList lines {"Export výpočtů z programu Jezdomat", QString(59, u'='), ""};
    for (int i = 3; i < 21; ++i)
        lines << QStringLiteral("Řádek %1 zprávy, Kč.").arg(i);
    return lines;
}();

struct stat statOf(const QString &name)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

} // namespace

class TstReportFile : public QObject
{
    Q_OBJECT

private:
    // The failure boxes the saves would show, as "F:<failure report>".
    QStringList boxes;
    std::unique_ptr<QTemporaryDir> folder; // a fresh one for each test
    QDir dir;

    // Saves kReport as the trip panel does once a name is chosen.
    void save(const QString &name)
    {
        try {
            ReportFile::write(name, kReport);
        } catch (const Fault &fault) {
            boxes << "F:" + failureReportText(fault.message());
            if (!fault.followUp().isEmpty())
                boxes << "E:" + fault.followUp();
        }
    }

    // A save while files may grow to `bytes` at most: the limit stands in
    // for a full disk.
    bool saveWithFileSizeLimit(const QString &name, rlim_t bytes)
    {
        rlimit saved {};
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return false;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = bytes;
        const bool limited = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
        if (limited)
            save(name);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        return limited;
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        dir.setPath(folder->path());
        boxes.clear();
    }

    void cleanup() { folder.reset(); }

    // The report reads the fields it names and no other: not the hidden
    // result fields, whose shown partners stand in the report.
    void linesReadOnlyTheShownFields()
    {
        // A field that notes its control's name whenever its text is read.
        class AskedField : public TextField
        {
        public:
            AskedField(QString name, QStringList &asked)
                : m_name(std::move(name))
                , m_asked(asked)
            {
            }
            QString text() const override
            {
                m_asked << m_name;
                return QString();
            }
            void setText(const QString &) override { }

        private:
            QString m_name;
            QStringList &m_asked;
        };

        QStringList asked;
        std::vector<std::unique_ptr<AskedField>> owned;
        const auto f = [&](const char *name) -> TextField & {
            owned.push_back(std::make_unique<AskedField>(QString::fromLatin1(name), asked));
            return *owned.back();
        };
        const TripFields fields {.consumption = f("Edit1"),
            .fuelPrice = f("Edit2"),
            .kilometres = f("Edit3"),
            .trips = f("Edit4"),
            .travellers = f("Edit5"),
            .comparisonPrice = f("Edit6"),
            .comparisonCount = f("Edit7"),
            .furtherAmount = f("Edit8"),
            .furtherCount = f("Edit9"),
            .total = f("L00"),
            .consumptionPerKm = f("L01"),
            .costPerKm = f("L02"),
            .fuelPerTrip = f("L03"),
            .shareOfTotal = f("L04"),
            .sharePerTrip = f("L05"),
            .distance = f("L06"),
            .fuelUsed = f("L07"),
            .comparisonTotal = f("L08"),
            .comparisonResult = f("L09"),
            .furtherTotal = f("L10"),
            .comparisonTotalShown = f("L11"),
            .furtherTotalShown = f("L12"),
            .totalShown = f("LCC")};
        const QStringList lines = Report::lines(Report::Purpose::Print, fields);
        QCOMPARE(lines.size(), Report::kLineCount);
        QCOMPARE(lines.first(), kPrintHeader);
        asked.sort();
        QCOMPARE(asked,
            QStringList(
                {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9",
                    "L01", "L02", "L03", "L04", "L05", "L06", "L07", "L09", "L11", "L12", "LCC"}));
    }

    void encode_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty lines are bare CR LF")
            << QStringList {"", "", ""} << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("Czech letters")
            << QStringList {"ěščřžýáíéúůťďň ĚŠČŘŽÝÁÍÉÚŮŤĎŇ"}
            << QByteArray("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\x9D\xEF\xF2 "
                          "\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xDA\xD9\x8D\xCF\xD2\r\n");
        QTest::newRow("other letters of the code page")
            << QStringList {"€ łß ü"} << QByteArray("\x80 \xB3\xDF \xFC\r\n");
        QTest::newRow("a character outside the code page")
            << QStringList {"6→2"} << QByteArray("6?2\r\n");
        QTest::newRow("one question mark for a character outside the basic plane")
            << QStringList {"a😀b", "😀"} << QByteArray("a?b\r\n?\r\n");
        QTest::newRow("several in a row and Chinese")
            << QStringList {"→→中x"} << QByteArray("???x\r\n");
    }

    void encode()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ReportFile::encode(lines), bytes);
    }

    // A write that fails halfway (here the file size limit stands in for a
    // full disk) reports the failure and leaves the existing file untouched.
    void failedWriteKeepsExistingFile()
    {
        const QString name = dir.filePath("kept.txt");
        const QByteArray old = "the report saved before\r\n";
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        QVERIFY(saveWithFileSizeLimit(name, 100));

        QCOMPARE(boxes, QStringList {"F:Stream write error."});
        QCOMPARE(readFile(name), old);
        QCOMPARE(dir.entryList(QDir::Files), QStringList {"kept.txt"});
    }

    // Saving over a file that exists keeps what the user had: its other
    // names, its owner, its permissions, and a folder where no new file can
    // be made. The file is replaced by a new one only when nobody could tell.
    void saveOverAnExistingFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("replaced"); // a new file in the old one's place
        QTest::newRow("own file, one name") << "own" << true;
        QTest::newRow("own file, group-readable") << "own 0640" << true;
        QTest::newRow("a second name by a hard link") << "hard link" << false;
        QTest::newRow("another user's file, saved by root") << "neighbour's, as root" << false;
        QTest::newRow("another user's file, saved by a user") << "neighbour's, as nobody" << false;
        QTest::newRow("a folder where no file can be made") << "locked folder" << false;
        QTest::newRow("through a symbolic link") << "symlink" << true;
        // A write by a user without privilege clears these bits.
        QTest::newRow("setuid file, saved by its owner") << "setuid" << true;
        QTest::newRow("setgid file, saved by its owner") << "setgid" << true;
    }

    void saveOverAnExistingFile()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, replaced);
        const bool asRoot = ::geteuid() == 0;
        const bool needsRoot = fixture.startsWith("neighbour") || fixture == "locked folder"
            || fixture.startsWith("set");
        if (needsRoot && !asRoot)
            QSKIP("needs root to set up files of other users");

        // A folder every user may enter; the file in it holds an older report.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()), 0777), 0);
        const QString folder = dir.filePath("folder");
        QVERIFY(dir.mkdir("folder"));
        QCOMPARE(::chmod(QFile::encodeName(folder), 0777), 0);
        const QString name = folder + "/report.txt";
        const QString other = folder + "/other name.txt";
        const QByteArray old = "the report saved before\r\n";
        QVERIFY(writeFile(name, old));
        QString chosen = name;
        mode_t mode = 0644;
        uid_t owner = ::geteuid();
        gid_t group = ::getegid();
        bool asNobody = false;

        if (fixture == "own 0640") {
            mode = 0640;
        } else if (fixture == "hard link") {
            QCOMPARE(::link(QFile::encodeName(name), QFile::encodeName(other)), 0);
        } else if (fixture.startsWith("neighbour")) {
            // Readable by its owner alone, or by everyone.
            const bool byRoot = fixture.endsWith("root");
            mode = byRoot ? 0600 : 0666;
            owner = kNeighbour;
            group = kNeighbourGroup;
            QCOMPARE(::chown(QFile::encodeName(name), owner, group), 0);
            asNobody = !byRoot;
        } else if (fixture == "locked folder") {
            // The user's own file, in a folder the user may not add to.
            owner = kNobody;
            group = kNogroup;
            QCOMPARE(::chown(QFile::encodeName(name), owner, group), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder), 0555), 0);
            asNobody = true;
        } else if (fixture.startsWith("set")) {
            // Executable, so that a write clears the setgid bit too.
            mode = fixture == "setuid" ? 04755 : 02775;
            owner = kNobody;
            group = kNogroup;
            QCOMPARE(::chown(QFile::encodeName(name), owner, group), 0);
            asNobody = true;
        } else if (fixture == "symlink") {
            chosen = folder + "/link.txt";
            QCOMPARE(::symlink("report.txt", QFile::encodeName(chosen)), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(name), mode), 0);
        const struct stat before = statOf(name);

        {
            std::unique_ptr<AsUser> user;
            if (asNobody)
                user = std::make_unique<AsUser>(kNobody, kNogroup);
            QVERIFY(!user || user->ok());
            save(chosen);
        }

        QCOMPARE(boxes, QStringList());
        const QByteArray report = ReportFile::encode(kReport);
        QCOMPARE(readFile(name), report);
        const struct stat after = statOf(name);
        QCOMPARE(after.st_ino != before.st_ino, replaced);
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, group);
        QCOMPARE(after.st_mode & 07777, mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (fixture == "hard link")
            QCOMPARE(readFile(other), report);
        if (fixture == "symlink") {
            QVERIFY(QFileInfo(chosen).isSymLink());
            QCOMPARE(QFileInfo(chosen).symLinkTarget(), name);
        }
        QStringList expectedNames {"report.txt"};
        if (fixture == "hard link")
            expectedNames.prepend("other name.txt");
        if (fixture == "symlink")
            expectedNames.prepend("link.txt");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
            expectedNames);
        QCOMPARE(::chmod(QFile::encodeName(folder), 0777), 0);
    }

    // A file rewritten in place gets back what it held when the write stops
    // short; all its names show the old report.
    void failedRewriteInPlacePutsTheOldContentBack()
    {
        const QString name = dir.filePath("kept.txt");
        const QString other = dir.filePath("kept too.txt");
        const QByteArray old = "the report saved before\r\n";
        QVERIFY(writeFile(name, old));
        QCOMPARE(::link(QFile::encodeName(name), QFile::encodeName(other)), 0);
        QVERIFY(saveWithFileSizeLimit(name, 100));

        QCOMPARE(boxes, QStringList {"F:Stream write error."});
        QCOMPARE(readFile(name), old);
        QCOMPARE(readFile(other), old);
        QCOMPARE(dir.entryList(QDir::Files), (QStringList {"kept too.txt", "kept.txt"}));
    }

    // A new file in a folder where the user may make none still fails, and a
    // file the user may not write is left alone.
    void cannotCreateAsAUser_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("new file in a locked folder") << false;
        QTest::newRow("read-only file of another user") << true;
    }

    void cannotCreateAsAUser()
    {
        QFETCH(bool, exists);
        if (::geteuid() != 0)
            QSKIP("needs root to set up files of other users");
        QCOMPARE(::chmod(QFile::encodeName(dir.path()), 0775), 0);
        const QString name = dir.filePath("report.txt");
        if (exists) {
            QVERIFY(writeFile(name, "old\r\n"));
            QCOMPARE(::chown(QFile::encodeName(name), kNeighbour, kNeighbourGroup), 0);
            QCOMPARE(::chmod(QFile::encodeName(name), 0644), 0);
        }
        {
            AsUser user(kNobody, kNogroup);
            QVERIFY(user.ok());
            save(name);
        }
        QCOMPARE(boxes, QStringList {"F:Cannot create file " + name + "."});
        QCOMPARE(QFile::exists(name), exists);
        if (exists)
            QCOMPARE(readFile(name), QByteArray("old\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstReportFile)

#include "tst_reportfile.moc"
