// Saving and printing the report through the trip panel: the buffer, the
// dialogs, the boxes and what reaches the file or the printer. The file's own
// bytes and what a save does to an existing file are in tst_reportfile.
#include "app/application.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/reportactions.h"
#include "support/files.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "trip/programinfo.h"
#include "trip/report.h"
#include "trip/savetarget.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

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

// The lines of the sample trip's report after three presses that differ
// from the starting report.
const LineTexts kSampleLines {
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

QStringList sampleReport(const QString &headerWord)
{
    QStringList lines = startingReport(headerWord);
    for (auto it = kSampleLines.cbegin(); it != kSampleLines.cend(); ++it)
        lines[it.key()] = it.value();
    return lines;
}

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

    // A click, and the wait until the action it started has ended: the
    // buffer empties only then.
    void click(const char *button)
    {
        start(button);
        waitForEnd(10000);
    }
    void start(const char *button) { panel->findChild<QToolButton *>(button)->click(); }
    bool waitForEnd(int ms)
    {
        return QTest::qWaitFor([this] { return buffer->count() == 0; }, ms);
    }

    // The texts of the fields and the results, in a fixed order.
    QStringList texts() const
    {
        QStringList all;
        for (const QLineEdit *edit : panel->findChildren<QLineEdit *>())
            all << edit->objectName() + "=" + edit->text();
        for (const QLabel *label : panel->findChildren<QLabel *>())
            all << label->objectName() + "=" + label->text();
        return all;
    }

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

// Where a worker waits, as in a call that the system holds, until the test
// lets it go on; after `most` it goes on anyway, so that a build that waits
// for the worker on the window's thread fails its test instead of hanging.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;

    void passThrough(std::chrono::seconds most)
    {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait_for(lock, most, [this] { return open; });
    }
    bool waitUntilReached(std::chrono::seconds most)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, most, [this] { return reached; });
    }
    void letGo()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The lines of a printed PDF as poppler's pdftotext (poppler-utils) reads
// them, without the blanks around each.
QString pdfText(const QString &name)
{
    QProcess tool;
    tool.start("pdftotext", {"-layout", name, "-"});
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        return QString();
    QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n');
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join('\n');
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
        trip = std::make_unique<TripWindow>();
    }

    void cleanup()
    {
        if (trip) {
            QCOMPARE(trip->buffer->count(), 0); // empty after every action
            QVERIFY(trip->buffer->isHidden());
            QVERIFY(!trip->buffer->isEnabled());
        }
        trip.reset();
        ReportActions::setSaveDialogRunner({});
        ReportActions::setPrintDialogRunner({});
        ReportActions::setDefaultPrinterQuery({});
        Boxes::setRecorder(nullptr);
        folder.reset();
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
            << kSampleLines; // 00 travellers pass the zero test, and the press stops at the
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
            << kSampleTrip << 3 << QStringList {} << Texts {{"Edit8", "999"}} << [] {
                   LineTexts lines = kSampleLines;
                   lines[7] = "Další náklady 3 x 999 Kč , celkem 360,00 Kč.";
                   return lines;
               }();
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

    // When a file rewritten in place cannot get its old content back (made
    // immutable just then), a second box after the failure report names it.
    void failedRestoreIsReportedInASecondBox()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to make a file immutable");
        const QString name = dir.filePath("kept.txt");
        QVERIFY(writeFile(name, QByteArray(4096, 'o')));
        QCOMPARE(::link(QFile::encodeName(name), QFile::encodeName(dir.filePath("second.txt"))), 0);
        const auto immutable = [path = QFile::encodeName(name)](bool on) {
            const int fd = ::open(path.constData(), O_RDONLY);
            int flags = 0;
            ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            const bool set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            ::close(fd);
            return set;
        };
        bool madeImmutable = false;
        SaveTarget::setStepHook([&](std::string_view step) {
            if (step == "undo")
                madeImmutable = immutable(true);
        });
        ReportActions::setSaveDialogRunner(confirm(name));
        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited {100, saved.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        clickSave();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
        SaveTarget::setStepHook({});
        if (!madeImmutable)
            QSKIP("the temporary folder takes no immutable flag");
        QVERIFY(immutable(false));
        QCOMPARE(boxes,
            QStringList({"F:Stream write error.",
                "E:Původní obsah souboru " + name
                    + " se nepodařilo vrátit - soubor teď může obsahovat část staré a část nové "
                      "zprávy!"}));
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

    // Whatever was pasted into the fields, the report keeps its 21 lines.
    void pastedLineBreaksStayOutOfTheReport()
    {
        trip->window.showCentred();
        trip->window.activateWindow();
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

    // A spooler that does not say whether there is a default printer holds
    // the press for two seconds, not the window: meanwhile the window runs
    // what is queued for it, and presses of the page only beep. The press
    // then ends with the program's box, without a dialog; the answer that
    // comes later changes nothing, and the next print asks again.
    void printWhileTheSpoolerIsSilent()
    {
        const auto gate = std::make_shared<Gate>();
        ReportActions::setDefaultPrinterQuery([gate] {
            gate->passThrough(std::chrono::seconds(10));
            return QStringLiteral("Queue");
        });
        int dialogs = 0;
        ReportActions::setPrintDialogRunner([&](QPrintDialog &) { return ++dialogs < 0; });
        int beeps = 0;
        KeyFilter::setBeeper([&] { ++beeps; });
        bool answered = false;
        QTimer::singleShot(100, this, [&] {
            answered = trip->buffer->count() == Report::kLineCount;
            trip->start("Btn_Tisk");
            trip->start("Btn_Ulozit");
        });
        trip->start("Btn_Tisk");
        KeyFilter::setBeeper({});
        const bool stillAsked = !gate->open;
        gate->letGo();

        QVERIFY(answered);
        QVERIFY(stillAsked);
        QCOMPARE(beeps, 2);
        QCOMPARE(
            boxes, QStringList {"E:Tisková služba neodpovídá - zkuste tisknout znovu za chvíli!"});
        QCOMPARE(dialogs, 0);
        QCOMPARE(trip->buffer->count(), 0);
        QTest::qWait(200); // the late answer reaches the window, which drops it
        QCOMPARE(dialogs, 0);

        boxes.clear();
        ReportActions::setDefaultPrinterQuery([] { return QString(); });
        clickPrint();
        QCOMPARE(boxes, QStringList {"F:There is no default printer currently selected."});
    }

    // Qt paints the printout and hands it on when its painting ends. That
    // runs on the action's worker, so a device that is slow to take it (a
    // pipe that no one reads yet, as a busy spooler) holds the action and
    // not the window; the printout arrives whole once the device takes it.
    void printToADeviceThatWaits()
    {
        const QString pipe = dir.filePath("printer.pdf");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Queue"); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
            dialog.printer()->setOutputFileName(pipe);
            return true;
        });
        Gate reading;
        QByteArray printed;
        std::thread reader([&] {
            reading.passThrough(std::chrono::seconds(5));
            QFile device(pipe);
            if (device.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                printed = device.readAll();
        });
        const auto joinReader = qScopeGuard([&] {
            reading.letGo();
            reader.join();
        });
        int beeps = 0;
        KeyFilter::setBeeper([&] { ++beeps; });

        trip->start("Btn_Tisk");
        bool called = false;
        bool calledWhileHeld = false;
        QMetaObject::invokeMethod(
            this,
            [&] {
                called = true;
                calledWhileHeld = trip->buffer->count() == Report::kLineCount;
            },
            Qt::QueuedConnection);
        QVERIFY(QTest::qWaitFor([&] { return called; }, 10000));
        QVERIFY(calledWhileHeld);
        trip->start("Btn_Tisk");
        KeyFilter::setBeeper({});
        QCOMPARE(beeps, 1);

        reading.letGo();
        QVERIFY(trip->waitForEnd(10000));
        QCOMPARE(boxes, QStringList());
        QVERIFY(printed.startsWith("%PDF"));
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

    // A modal dialog stops the mouse and the keys, not an assistive client:
    // its press reaches the page while a save or a print waits in its
    // dialog. Such a press does nothing but beep, and the action writes or
    // prints the report it took when it started, though a field changed
    // meanwhile.
    void pressWhileAnActionWaits_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("print inside save") << "Btn_Ulozit"
                                           << "Btn_Tisk";
        QTest::newRow("save inside save") << "Btn_Ulozit"
                                          << "Btn_Ulozit";
        QTest::newRow("compute inside save") << "Btn_Ulozit"
                                             << "Btn_Prepocitat";
        QTest::newRow("clear inside save") << "Btn_Ulozit"
                                           << "Btn_Smazat";
        QTest::newRow("save inside print") << "Btn_Tisk"
                                           << "Btn_Ulozit";
        QTest::newRow("compute inside print") << "Btn_Tisk"
                                              << "Btn_Prepocitat";
    }

    void pressWhileAnActionWaits()
    {
        QFETCH(QString, action);
        QFETCH(QString, pressed);
        const bool saving = action == "Btn_Ulozit";
        trip->setTexts(kSampleTrip);
        trip->press(3);
        int beeps = 0;
        KeyFilter::setBeeper([&] { ++beeps; });

        const QString output = dir.filePath(saving ? "report.txt" : "report.pdf");
        int dialogs = 0;
        QStringList shownBefore;
        QStringList shownAfter;
        QStringList textsBefore;
        const auto pressInside = [&] {
            if (++dialogs > 1)
                return;
            shownBefore = trip->bufferLines();
            trip->panel->findChild<QLineEdit *>("Edit1")->setText("9"); // as a client may
            textsBefore = trip->texts();
            auto *button = trip->panel->findChild<QAbstractButton *>(pressed);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            // A push button's press comes after a short animation, a tool
            // button's at once.
            QVERIFY(!clicked.isEmpty() || clicked.wait());
            shownAfter = trip->bufferLines();
            QCOMPARE(trip->texts(), textsBefore);
        };
        ReportActions::setSaveDialogRunner([&](QFileDialog &) {
            pressInside();
            return std::optional<QString>(output);
        });
        ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Queue"); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
            pressInside();
            dialog.printer()->setOutputFileName(output);
            return true;
        });
        trip->click(qPrintable(action));
        KeyFilter::setBeeper({});

        QCOMPARE(dialogs, 1);
        QCOMPARE(beeps, 1);
        QCOMPARE(boxes, QStringList());
        const QStringList expected = sampleReport(saving ? "Export" : "Tisk");
        QCOMPARE(shownBefore, expected);
        QCOMPARE(shownAfter, expected);
        if (saving) {
            QCOMPARE(readFile(output), fileBytes(expected));
        } else {
            QStringList printed = pdfText(output).split('\n');
            printed.removeAll(QString());
            QStringList expectedPrinted = expected;
            expectedPrinted.removeAll(QString());
            QCOMPARE(printed, expectedPrinted);
        }
    }

    // A write that the system holds (a hung network share, a stuck FUSE
    // server) does not end when asked to. Closing the window waits for it a
    // moment and then leaves it behind, so that the program ends; when the
    // write goes on, it finishes the file and reports to no one.
    void closeWhileASaveWaitsInTheSystem()
    {
        const auto gate = std::make_shared<Gate>();
        SaveTarget::setStepHook(
            [gate](std::string_view) { gate->passThrough(std::chrono::seconds(20)); });
        const auto noHook = qScopeGuard([] { SaveTarget::setStepHook({}); });
        const QString name = dir.filePath("report.txt");
        ReportActions::setSaveDialogRunner(confirm(name));
        trip->start("Btn_Ulozit");
        QVERIFY(gate->waitUntilReached(std::chrono::seconds(10)));

        QElapsedTimer clock;
        clock.start();
        trip.reset();
        const qint64 closing = clock.elapsed();
        gate->letGo();
        QVERIFY2(closing < 10000, qPrintable(QString::number(closing)));
        QCOMPARE(boxes, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(readFile(name), fileBytes(startingReport("Export")), 10000);
        QTest::qWait(200); // the worker's last steps after the file has its name
    }

    // A terminal line stopped by XOFF holds the save. Meanwhile the window
    // runs what is queued for it, and a press of a report button beeps; the
    // report arrives whole once the line goes on. A line never released ends
    // in the write error within the bound, and closing the window ends the
    // wait at once.
    void saveToAHeldTerminal_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("released") << "release";
        QTest::newRow("never released") << "wait";
        QTest::newRow("window closed") << "close";
    }

    void saveToAHeldTerminal()
    {
        QFETCH(QString, then);
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString line = QString::fromLocal8Bit(::ptsname(master));
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        termios raw {};
        QVERIFY(terminal >= 0 && ::tcgetattr(terminal, &raw) == 0);
        ::cfmakeraw(&raw);
        QVERIFY(::tcsetattr(terminal, TCSANOW, &raw) == 0 && ::tcflow(terminal, TCOOFF) == 0);
        const auto closeLine = qScopeGuard([&] {
            ::close(terminal);
            ::close(master);
        });
        int beeps = 0;
        KeyFilter::setBeeper([&] { ++beeps; });
        ReportActions::setSaveDialogRunner(confirm(line));

        QElapsedTimer clock;
        clock.start();
        trip->start("Btn_Ulozit");
        bool called = false;
        QMetaObject::invokeMethod(
            this, [&] { called = true; }, Qt::QueuedConnection);
        QVERIFY(QTest::qWaitFor([&] { return called; }, 1000));
        QCOMPARE(trip->buffer->count(), Report::kLineCount); // the save still waits
        trip->start("Btn_Tisk");
        KeyFilter::setBeeper({});
        QCOMPARE(beeps, 1);

        if (then == "close") {
            clock.restart();
            trip.reset();
            QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(boxes, QStringList());
            return;
        }
        if (then == "release")
            QCOMPARE(::tcflow(terminal, TCOON), 0);
        QVERIFY(trip->waitForEnd(40000));
        if (then == "wait") {
            QCOMPARE(boxes, QStringList {"F:Stream write error."});
            QVERIFY(clock.elapsed() < 30000);
            return;
        }
        QCOMPARE(boxes, QStringList());
        QByteArray received(65536, '\0');
        const ssize_t n = ::read(master, received.data(), size_t(received.size()));
        QCOMPARE(received.left(std::max<ssize_t>(n, 0)), fileBytes(startingReport("Export")));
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
