#include "app/application.h"
#include "app/boxes.h"
#include "app/reportactions.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "trip/programinfo.h"
#include "trip/report.h"
#include "trip/reportfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

using Texts = QHash<QString, QString>;
using LineTexts = QMap<int, QString>;

namespace {

// The Windows-1250 codes of the letters the report uses outside ASCII, kept
// apart from the converter under test so that a wrong table there shows.
QByteArray win1250(const QString &text)
{
    static const QHash<QChar, char> codes{
        {u'á', '\xE1'}, {u'Á', '\xC1'}, {u'č', '\xE8'}, {u'é', '\xE9'}, {u'ě', '\xEC'},
        {u'í', '\xED'}, {u'ř', '\xF8'}, {u'š', '\x9A'}, {u'ů', '\xF9'}, {u'ý', '\xFD'},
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

// The inputs of the worked example of the trip costs.
const Texts kWorkedExample{
    {"Edit1", "6,2"}, {"Edit2", "24,50"}, {"Edit3", "140"}, {"Edit4", "3"},  {"Edit5", "4"},
    {"Edit9", "3"},   {"Edit8", "120"},   {"Edit7", "3"},   {"Edit6", "88"},
};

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
        QStringList asked;
        const auto field = [&asked](const QString &name) {
            asked << name;
            return QString();
        };
        const QStringList lines = Report::lines(Report::Purpose::Print, field);
        QCOMPARE(lines.size(), Report::kLineCount);
        QCOMPARE(lines.first(), kPrintHeader);
        asked.sort();
        QCOMPARE(asked, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
                                     "Edit8", "Edit9", "L01", "L02", "L03", "L04", "L05", "L06",
                                     "L07", "L09", "L11", "L12", "LCC"}));
    }

    void savedFile_data()
    {
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("pressBoxes");
        QTest::addColumn<Texts>("laterInputs"); // typed after the presses
        QTest::addColumn<LineTexts>("changedLines");

        QTest::newRow("starting texts") << Texts{} << 0 << QStringList{} << Texts{} << LineTexts{};
        QTest::newRow("worked example after three presses")
            << kWorkedExample << 3 << QStringList{} << Texts{}
            << LineTexts{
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
            << withText(kWorkedExample, "Edit5", "00") << 1
            << QStringList{"F:Invalid floating point operation."} << Texts{}
            << LineTexts{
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
            << kWorkedExample << 3 << QStringList{} << Texts{{"Edit8", "999"}}
            << LineTexts{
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
            << QStringList{"", "", ""} << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("Czech letters")
            << QStringList{"ěščřžýáíéúůťďň ĚŠČŘŽÝÁÍÉÚŮŤĎŇ"}
            << QByteArray("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\x9D\xEF\xF2 "
                          "\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xDA\xD9\x8D\xCF\xD2\r\n");
        QTest::newRow("other letters of the code page")
            << QStringList{"€ łß ü"} << QByteArray("\x80 \xB3\xDF \xFC\r\n");
        QTest::newRow("a character outside the code page")
            << QStringList{"6→2"} << QByteArray("6?2\r\n");
        QTest::newRow("one question mark for a character outside the basic plane")
            << QStringList{"a😀b", "😀"} << QByteArray("a?b\r\n?\r\n");
        QTest::newRow("several in a row and Chinese")
            << QStringList{"→→中x"} << QByteArray("???x\r\n");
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
        QList<std::optional<QString>> answers{std::nullopt, name, name};
        ReportActions::setSaveDialogRunner([&](QFileDialog &dialog) {
            buffers << trip->bufferLines();
            proposed << dialog.selectedFiles().value(0);
            [&] {
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
                QCOMPARE(dialog.nameFilters(), QStringList{"Textový soubor (*.txt)"});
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

        trip->setTexts(kWorkedExample);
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
        QList<std::optional<QString>> answers{missing, good};
        ReportActions::setSaveDialogRunner([&](QFileDialog &) { return answers.takeFirst(); });

        clickSave();
        QCOMPARE(boxes, QStringList{"F:Cannot create file " + missing + "."});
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

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        clickSave();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(boxes, QStringList{"F:Stream write error."});
        QCOMPARE(readFile(name), old);
        QCOMPARE(dir.entryList(QDir::Files), QStringList{"kept.txt"});
    }

    void printWithoutDefaultPrinter()
    {
        bool dialogShown = false;
        ReportActions::setDefaultPrinterQuery([] { return QString(); });
        ReportActions::setPrintDialogRunner([&](QPrintDialog &) { return dialogShown = true; });
        clickPrint();
        QCOMPARE(boxes, QStringList{"F:There is no default printer currently selected."});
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
        QCOMPARE(boxes, QStringList{"F:Printer selected is not valid."});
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
