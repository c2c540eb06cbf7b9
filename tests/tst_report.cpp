#include "app/application.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/reportactions.h"
#include "support/asuser.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "trip/programinfo.h"
#include "trip/report.h"
#include "trip/reportfile.h"
#include "widgets/boxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QClipboard>
#include <QWindow>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using Texts = QHash<QString, QString>;
using LineTexts = QMap<int, QString>;

namespace {

// The Windows-1250 codes of the letters the report uses outside ASCII, kept
// apart from the converter under test so that a wrong table there shows.
QByteArray win1250(const QString &text)
{
    static const QHash<QChar, char> codes {
        {u'á', '\xE1'},
        {u'Á', '\xC1'},
        {u'č', '\xE8'},
        {u'é', '\xE9'},
        {u'ě', '\xEC'},
        {u'í', '\xED'},
        {u'ř', '\xF8'},
        {u'š', '\x9A'},
        {u'ů', '\xF9'},
        {u'ý', '\xFD'},
        {u'ž', '\x9E'},
    };
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            bytes.append(char(c.unicode()));
        else if (codes.contains(c))
            bytes.append(codes.value(c));
        else
            qFatal("no code for %s", qPrintable(QString(c)));
    }
    return bytes;
}

const QString kSeparator(59, u'=');
const QString kPrintHeader = "Tisk výpočtů z programu Jezdomat (" + ProgramInfo::kWebAddress + ")";

// A save dialog that confirms the name at once.
ReportActions::SaveDialogRunner confirm(const QString &name)
{
    return [name](QFileDialog &) { return std::optional<QString>(name); };
}

// The report of the starting texts, line by line, before encoding.
QStringList startingReport(const QString &headerWord)
{
    return {
        headerWord + " výpočtů z programu Jezdomat (" + ProgramInfo::kWebAddress + ")",
        kSeparator,
        "",
        "Spotřeba paliva 0 litrů na 100 km.",
        "Cena paliva 0 Kč za litr.",
        "Za jednu jízdu najeto 0 kilometrů.",
        "Počet jízd: 1, počet cestujících: 1.",
        "Další náklady 1 x 0 Kč , celkem 0,00 Kč.",
        "Porovnat s hodnotou 1 x 0 Kč , celkem 0,00 Kč.",
        "",
        kSeparator,
        "",
        "Spotřeba na 1 km je 0,00 l paliva.",
        "Cena za 1 km je 0,00 Kč.",
        "Na jednu jízdu se spotřebuje 0,00 l paliva.",
        "Podíl 1 cestujícího z celkové ceny je 0,00 Kč.",
        "Podíl 1 cestujícího na 1 jízdu je 0,00 Kč.",
        "Celkem najeto 0,00 km a spotřebováno 0,00 l paliva.",
        "Výsledek porovnání: 0,00 Kč.",
        "",
        "CELKOVÁ CENA: 0,00 Kč.",
    };
}

QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += win1250(line) + "\r\n";
    return bytes;
}

// The inputs of the sample trip.
const Texts kSampleTrip = [] {
    Texts texts;
    for (qsizetype i = 0; i < SampleTrip::kInputs.size(); ++i)
        texts.insert(SampleTrip::kInputs[i], SampleTrip::kExample[i]);
    return texts;
}();

Texts withText(Texts texts, const QString &field, const QString &text)
{
    texts.insert(field, text);
    return texts;
}

// The trip panel of the program's window, with its report buffer.
class TripWindow
{
public:
    TripWindow()
    {
        buildPages(&window);
        panel = window.findChild<QGroupBox *>("Group_Naklady");
        buffer = panel ? panel->findChild<QListWidget *>("ExportList") : nullptr;
        if (!buffer)
            qFatal("the window has no trip panel with a report buffer");
    }

    // Input texts as a paste would leave them: past the key filter.
    void setTexts(const Texts &texts)
    {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            panel->findChild<QLineEdit *>(it.key())->setText(it.value());
    }

    void press(int times)
    {
        for (int i = 0; i < times; ++i)
            panel->findChild<QPushButton *>("Btn_Prepocitat")->click();
    }

    void click(const char *button) { panel->findChild<QToolButton *>(button)->click(); }

    QStringList bufferLines() const
    {
        QStringList lines;
        for (int i = 0; i < buffer->count(); ++i)
            lines << buffer->item(i)->text();
        return lines;
    }

    THlavni window;
    QGroupBox *panel = nullptr;
    QListWidget *buffer = nullptr;
};

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct stat statOf(const QString &name)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

} // namespace

class TstReport : public QObject
{
    Q_OBJECT

private:
    QStringList boxes;
    std::unique_ptr<QTemporaryDir> folder; // a fresh one for each test
    QDir dir;
    std::unique_ptr<TripWindow> trip;

    // The diskette and printer buttons of the trip panel.
    void clickSave() { trip->click("Btn_Ulozit"); }

    // A save while files may grow to `bytes` at most: the limit stands in
    // for a full disk.
    bool saveWithFileSizeLimit(rlim_t bytes)
    {
        rlimit saved {};
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return false;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = bytes;
        const bool limited = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
        if (limited)
            clickSave();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        return limited;
    }
    void clickPrint() { trip->click("Btn_Tisk"); }

private slots:
    void initTestCase() { setDecimalSeparator(QChar(',')); }

    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        dir.setPath(folder->path());
        boxes.clear();
        Boxes::setRecorder(&boxes);
        ReportActions::resetState();
        trip = std::make_unique<TripWindow>();
    }

    void cleanup()
    {
        QCOMPARE(trip->buffer->count(), 0); // empty after every action
        QVERIFY(trip->buffer->isHidden());
        QVERIFY(!trip->buffer->isEnabled());
        trip.reset();
        ReportActions::setSaveDialogRunner({});
        ReportActions::setPrintDialogRunner({});
        ReportActions::setDefaultPrinterQuery({});
        Boxes::setRecorder(nullptr);
        folder.reset();
    }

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
        // In the order of the members: Edit1..Edit9, L00..L12, LCC.
        const TripFields fields {f("Edit1"), f("Edit2"), f("Edit3"), f("Edit4"), f("Edit5"),
            f("Edit6"), f("Edit7"), f("Edit8"), f("Edit9"), f("L00"), f("L01"), f("L02"), f("L03"),
            f("L04"), f("L05"), f("L06"), f("L07"), f("L08"), f("L09"), f("L10"), f("L11"),
            f("L12"), f("LCC")};
        const QStringList lines = Report::lines(Report::Purpose::Print, fields);
        QCOMPARE(lines.size(), Report::kLineCount);
        QCOMPARE(lines.first(), kPrintHeader);
        asked.sort();
        QCOMPARE(asked,
            QStringList(
                {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9",
                    "L01", "L02", "L03", "L04", "L05", "L06", "L07", "L09", "L11", "L12", "LCC"}));
    }

    void savedFile_data()
    {
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("pressBoxes");
        QTest::addColumn<Texts>("laterInputs"); // typed after the presses
        QTest::addColumn<LineTexts>("changedLines");

        QTest::newRow("starting texts")
            << Texts {} << 0 << QStringList {} << Texts {} << LineTexts {};
        QTest::newRow("sample trip after three presses")
            << kSampleTrip << 3 << QStringList {} << Texts {}
            << LineTexts {
                   {3, "Spotřeba paliva 6,2 litrů na 100 km."},
                   {4, "Cena paliva 24,50 Kč za litr."},
                   {5, "Za jednu jízdu najeto 140 kilometrů."},
                   {6, "Počet jízd: 3, počet cestujících: 4."},
                   {7, "Další náklady 3 x 120 Kč , celkem 360,00 Kč."},
                   {8, "Porovnat s hodnotou 3 x 88 Kč , celkem 264,00 Kč."},
                   {12, "Spotřeba na 1 km je 0,06 l paliva."},
                   {13, "Cena za 1 km je 1,50 Kč."},
                   {14, "Na jednu jízdu se spotřebuje 8,68 l paliva."},
                   {15, "Podíl 1 cestujícího z celkové ceny je 249,50 Kč."},
                   {16, "Podíl 1 cestujícího na 1 jízdu je 83,20 Kč."},
                   {17, "Celkem najeto 420,00 km a spotřebováno 26,04 l paliva."},
                   {18, "Výsledek porovnání: 734,00 Kč."},
                   {20, "CELKOVÁ CENA: 998,00 Kč."},
               };
        // 00 travellers pass the zero test, and the press stops at the
        // division for L04: the first three results hold bare general texts,
        // the others what they held before, next to the new inputs.
        QTest::newRow("after a failed press")
            << withText(kSampleTrip, "Edit5", "00") << 1
            << QStringList {"F:Invalid floating point operation."} << Texts {}
            << LineTexts {
                   {3, "Spotřeba paliva 6,2 litrů na 100 km."},
                   {4, "Cena paliva 24,50 Kč za litr."},
                   {5, "Za jednu jízdu najeto 140 kilometrů."},
                   {6, "Počet jízd: 3, počet cestujících: 00."},
                   {7, "Další náklady 3 x 120 Kč , celkem 0,00 Kč."},
                   {8, "Porovnat s hodnotou 3 x 88 Kč , celkem 0,00 Kč."},
                   {12, "Spotřeba na 1 km je 0,062 paliva."},
                   {13, "Cena za 1 km je 1,519."},
                   {14, "Na jednu jízdu se spotřebuje 8,68 paliva."},
               };
        // Inputs changed after three presses show beside the old results.
        QTest::newRow("new inputs without a new press")
            << kSampleTrip << 3 << QStringList {} << Texts {{"Edit8", "999"}}
            << LineTexts {
                   {3, "Spotřeba paliva 6,2 litrů na 100 km."},
                   {4, "Cena paliva 24,50 Kč za litr."},
                   {5, "Za jednu jízdu najeto 140 kilometrů."},
                   {6, "Počet jízd: 3, počet cestujících: 4."},
                   {7, "Další náklady 3 x 999 Kč , celkem 360,00 Kč."},
                   {8, "Porovnat s hodnotou 3 x 88 Kč , celkem 264,00 Kč."},
                   {12, "Spotřeba na 1 km je 0,06 l paliva."},
                   {13, "Cena za 1 km je 1,50 Kč."},
                   {14, "Na jednu jízdu se spotřebuje 8,68 l paliva."},
                   {15, "Podíl 1 cestujícího z celkové ceny je 249,50 Kč."},
                   {16, "Podíl 1 cestujícího na 1 jízdu je 83,20 Kč."},
                   {17, "Celkem najeto 420,00 km a spotřebováno 26,04 l paliva."},
                   {18, "Výsledek porovnání: 734,00 Kč."},
                   {20, "CELKOVÁ CENA: 998,00 Kč."},
               };
    }

    void savedFile()
    {
        QFETCH(Texts, inputs);
        QFETCH(int, presses);
        QFETCH(QStringList, pressBoxes);
        QFETCH(Texts, laterInputs);
        QFETCH(LineTexts, changedLines);
        QStringList expected = startingReport("Export");
        for (auto it = changedLines.cbegin(); it != changedLines.cend(); ++it)
            expected[it.key()] = it.value();

        trip->setTexts(inputs);
        trip->press(presses);
        QCOMPARE(boxes, pressBoxes);
        trip->setTexts(laterInputs);

        const QString name = dir.filePath("report.txt");
        QStringList seen;
        ReportActions::setSaveDialogRunner([&](QFileDialog &) {
            seen = trip->bufferLines();
            return std::optional<QString>(name);
        });
        clickSave();

        QCOMPARE(boxes, pressBoxes); // the save itself showed nothing
        QCOMPARE(seen, expected);    // the buffer held the 21 lines in index order
        QCOMPARE(readFile(name), fileBytes(expected));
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

    // A pasted character that the code page lacks reaches the file as "?".
    void savedFileWithPastedCharacter()
    {
        trip->setTexts({{"Edit1", "6→2"}, {"Edit8", "😀"}});
        const QString name = dir.filePath("pasted.txt");
        ReportActions::setSaveDialogRunner(confirm(name));
        clickSave();
        QCOMPARE(boxes, QStringList());
        const QList<QByteArray> lines = readFile(name).split('\n');
        QCOMPARE(lines.size(), Report::kLineCount + 1);
        QCOMPARE(lines.at(3), win1250("Spotřeba paliva 6?2 litrů na 100 km.\r"));
        QCOMPARE(lines.at(7), win1250("Další náklady 1 x ? Kč , celkem 0,00 Kč.\r"));
    }

    // The dialog is set up for text files, and proposes the name confirmed
    // last; a cancel writes nothing and a later save writes the full report.
    void cancelThenSaveThenSaveAgain()
    {
        const QString name = dir.filePath("twice.txt");
        QList<QStringList> buffers;
        QStringList proposed;
        QList<std::optional<QString>> answers {std::nullopt, name, name};
        ReportActions::setSaveDialogRunner([&](QFileDialog &dialog) {
            buffers << trip->bufferLines();
            proposed << dialog.selectedFiles().value(0);
            [&] {
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
                QCOMPARE(dialog.nameFilters(), QStringList {"Textový soubor (*.txt)"});
                QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
                QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
            }();
            return answers.takeFirst();
        });

        clickSave();
        QVERIFY(!QFile::exists(name));
        QCOMPARE(trip->buffer->count(), 0);

        clickSave();
        QCOMPARE(readFile(name), fileBytes(startingReport("Export")));

        trip->setTexts(kSampleTrip);
        trip->press(3);
        clickSave();
        QCOMPARE(readFile(name).count("\r\n"), Report::kLineCount);
        QVERIFY(readFile(name).contains(win1250("CELKOVÁ CENA: 998,00 Kč.\r\n")));

        QCOMPARE(boxes, QStringList());
        QCOMPARE(buffers.size(), 3);
        for (const QStringList &buffer : buffers)
            QCOMPARE(buffer.size(), Report::kLineCount);
        QCOMPARE(buffers.at(0).first(), buffers.at(1).first());
        QVERIFY(!proposed.at(1).endsWith("twice.txt")); // nothing confirmed before
        QCOMPARE(proposed.at(2), name);
    }

    void saveIntoMissingFolderThenSave()
    {
        const QString missing = dir.filePath("no such folder/report.txt");
        const QString good = dir.filePath("good.txt");
        QList<std::optional<QString>> answers {missing, good};
        ReportActions::setSaveDialogRunner([&](QFileDialog &) { return answers.takeFirst(); });

        clickSave();
        QCOMPARE(boxes, QStringList {"F:Cannot create file " + missing + "."});
        QCOMPARE(trip->buffer->count(), 0);

        clickSave();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(readFile(good), fileBytes(startingReport("Export")));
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
        ReportActions::setSaveDialogRunner(confirm(name));

        QVERIFY(saveWithFileSizeLimit(100));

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
    }

    void saveOverAnExistingFile()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, replaced);
        const bool asRoot = ::geteuid() == 0;
        const bool needsRoot = fixture.startsWith("neighbour") || fixture == "locked folder";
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
        } else if (fixture == "symlink") {
            chosen = folder + "/link.txt";
            QCOMPARE(::symlink("report.txt", QFile::encodeName(chosen)), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(name), mode), 0);
        const struct stat before = statOf(name);

        ReportActions::setSaveDialogRunner(confirm(chosen));
        {
            std::unique_ptr<AsUser> user;
            if (asNobody)
                user = std::make_unique<AsUser>(kNobody, kNogroup);
            QVERIFY(!user || user->ok());
            clickSave();
        }

        QCOMPARE(boxes, QStringList());
        const QByteArray report = fileBytes(startingReport("Export"));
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
        ReportActions::setSaveDialogRunner(confirm(name));

        QVERIFY(saveWithFileSizeLimit(100));

        QCOMPARE(boxes, QStringList {"F:Stream write error."});
        QCOMPARE(readFile(name), old);
        QCOMPARE(readFile(other), old);
        QCOMPARE(dir.entryList(QDir::Files), (QStringList {"kept too.txt", "kept.txt"}));
    }

    // The save dialog asks before replacing exactly when the file that the
    // chosen link reaches exists, and the report goes to that file: through a
    // linked folder, the link's `..` starts from where the link really lies.
    void saveThroughALinkInALinkedFolder_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("the link's file exists: asked, replaced") << true;
        QTest::newRow("the link points nowhere yet: not asked, created") << false;
    }

    void saveThroughALinkInALinkedFolder()
    {
        QFETCH(bool, targetExists);
        const QByteArray unrelated = "an unrelated file\r\n";
        QVERIFY(dir.mkpath("a") && dir.mkpath("b/deep"));
        QVERIFY(writeFile(dir.filePath("a/target.txt"), unrelated));
        if (targetExists)
            QVERIFY(writeFile(dir.filePath("b/target.txt"), "the report saved before\r\n"));
        QCOMPARE(::symlink("../target.txt", QFile::encodeName(dir.filePath("b/deep/link.txt"))), 0);
        QCOMPARE(::symlink("../b/deep", QFile::encodeName(dir.filePath("a/sub"))), 0);

        bool asked = false;
        ReportActions::setSaveDialogRunner([&](QFileDialog &dialog) {
            QTimer answer; // says Yes to the question before replacing, if one comes
            connect(&answer, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                }
            });
            answer.start(10);
            dialog.selectFile(dir.filePath("a/sub/link.txt"));
            static_cast<QDialog &>(dialog).accept(); // QFileDialog checks the name first
            std::optional<QString> chosen;
            if (dialog.result() == QDialog::Accepted)
                chosen = dialog.selectedFiles().value(0);
            return chosen;
        });
        clickSave();

        QCOMPARE(boxes, QStringList());
        QCOMPARE(asked, targetExists);
        QCOMPARE(readFile(dir.filePath("b/target.txt")), fileBytes(startingReport("Export")));
        QCOMPARE(readFile(dir.filePath("a/target.txt")), unrelated);
        QVERIFY(QFileInfo(dir.filePath("b/deep/link.txt")).isSymLink());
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
        ReportActions::setSaveDialogRunner(confirm(name));
        {
            AsUser user(kNobody, kNogroup);
            QVERIFY(user.ok());
            clickSave();
        }
        QCOMPARE(boxes, QStringList {"F:Cannot create file " + name + "."});
        QCOMPARE(QFile::exists(name), exists);
        if (exists)
            QCOMPARE(readFile(name), QByteArray("old\r\n"));
    }

    // Whatever was pasted into the fields, the report keeps its 21 lines.
    void pastedLineBreaksStayOutOfTheReport()
    {
        trip->window.showCentred();
        QApplication::setActiveWindow(&trip->window);
        QVERIFY(QTest::qWaitForWindowActive(&trip->window));
        trip->window.HM1Click();
        const QStringList pastes {"1\n2", "3\r\n4", "\r", "5\u2028", "6\v7", "8\f",
            QString(QChar(0x85)), "\t9\n", "1\u2029"};
        const QStringList names = kSampleTrip.keys();
        for (qsizetype i = 0; i < names.size(); ++i) {
            QGuiApplication::clipboard()->setText(pastes.at(i));
            auto *edit = trip->panel->findChild<QLineEdit *>(names.at(i));
            edit->setFocus();
            QTest::keyClick(trip->window.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
        }
        trip->press(1);
        boxes.clear();
        const QString name = dir.filePath("pasted.txt");
        ReportActions::setSaveDialogRunner(confirm(name));
        clickSave();
        QCOMPARE(boxes, QStringList());
        const QByteArray bytes = readFile(name);
        QCOMPARE(bytes.count("\r\n"), Report::kLineCount);
        QCOMPARE(bytes.count('\r'), Report::kLineCount);
        QCOMPARE(bytes.count('\n'), Report::kLineCount);
        QVERIFY(bytes.endsWith("\r\n"));
        for (const char c : bytes)
            QVERIFY2(uchar(c) >= 0x20 || c == '\r' || c == '\n', qPrintable(QString::number(c)));
    }

    void printWithoutDefaultPrinter()
    {
        bool dialogShown = false;
        ReportActions::setDefaultPrinterQuery([] { return QString(); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &) { return dialogShown = true; });
        clickPrint();
        QCOMPARE(boxes, QStringList {"F:There is no default printer currently selected."});
        QVERIFY(!dialogShown);
    }

    // The print dialog offers copies and the printer only; the printer chosen
    // stays chosen for the next print; each print is one job without a name.
    void printCancelledThenPrinted()
    {
        const QString pdf = dir.filePath("printed.pdf");
        QList<QPrinter *> printers;
        QStringList headers;
        int answer = 0;
        ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Queue"); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
            printers << dialog.printer();
            headers << trip->bufferLines().value(0);
            [&] {
                QCOMPARE(trip->buffer->count(), Report::kLineCount);
                QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintToFile));
                QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintSelection));
                QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintPageRange));
            }();
            if (answer == 1) {
                dialog.printer()->setOutputFileName(pdf);
                dialog.printer()->setDocName("left from before");
            }
            return answer++ > 0;
        });

        clickPrint();
        QVERIFY(!QFile::exists(pdf));
        clickPrint();
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::remove(pdf));
        clickPrint(); // the dialog starts with the printer chosen before
        QVERIFY(QFile::exists(pdf));

        QCOMPARE(boxes, QStringList());
        QCOMPARE(printers.size(), 3);
        QCOMPARE(printers.at(2), printers.at(1));
        QCOMPARE(printers.at(2)->outputFileName(), pdf);
        QCOMPARE(printers.at(2)->docName(), QString());
        QCOMPARE(headers.at(0), kPrintHeader);
        QVERIFY(readFile(pdf).startsWith("%PDF"));
    }

    void printOnPrinterThatCannotOpen()
    {
        ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Queue"); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
            dialog.printer()->setOutputFileName(dir.filePath("no such folder/out.pdf"));
            return true;
        });
        clickPrint();
        QCOMPARE(boxes, QStringList {"F:Printer selected is not valid."});
    }
};

int main(int argc, char *argv[])
{
    // The file dialog keeps its history in the user's settings; keep the
    // tests' dialogs out of them.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    setUpApplication(app);
    TstReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report.moc"
