#include "app/qttranslations.h"
#include "app/thlavni.h"
#include "panels/map/floatingmap.h"
#include "panels/reportactions.h"
#include "support/pages.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <optional>

namespace {

// Qt's own texts that a user of the window meets, in this order.
const QStringList kWhat {
    "save dialog title",
    "save button",
    "cancel button",
    "folder label",
    "file name label",
    "file type label",
    "a folder's type",
    "the root folder's type",
    "a missing entry's type",
    "replace question",
    "replace answers",
    "print dialog title",
    "print button",
    "page set label",
    "page ranges",
    "page ranges hint",
    "double-sided printing",
    "one-sided",
    "long side binding",
    "short side binding",
    "context menu's first entry",
};

const QStringList kCzech {
    "Uložit jako",
    "&Uložit",
    "Zrušit",
    "Hledat v:",
    "Název souboru:",
    "Soubory typu:",
    "Složka",
    "Disková jednotka",
    "Neznámý",
    "Soubor report.txt již existuje.\nChcete jej nahradit?",
    "&Ano &Ne",
    "Tisk",
    "&Tisk",
    "Sada stran:",
    "Strany",
    "Zadejte strany nebo rozsahy stran oddělené čárkami. Rozsah tvoří dvě čísla oddělená "
    "spojovníkem, např. 3,5-7,9 vytiskne strany 3, 5, 6, 7 a 9.",
    "Oboustranný tisk",
    "Žádný",
    "Dlouhá strana",
    "Krátká strana",
    "&Zpět\tCtrl+Z",
};

const QStringList kEnglish {
    "Save As",
    "&Save",
    "Cancel",
    "Look in:",
    "File name:",
    "Files of type:",
    "Folder",
    "Drive",
    "Unknown",
    "report.txt already exists.\nDo you want to replace it?",
    "&Yes &No",
    "Print",
    "&Print",
    "Page Set:",
    "Pages",
    "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
    "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
    "Double Sided Printing",
    "Off",
    "Long side binding",
    "Short side binding",
    "&Undo\tCtrl+Z",
};

QAbstractButton *button(QWidget *dialog, QDialogButtonBox::ButtonRole role)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>())
        if (box->buttonRole(button) == role)
            return button;
    return nullptr;
}

QString buttonText(QWidget *dialog, QDialogButtonBox::ButtonRole role)
{
    const QAbstractButton *found = button(dialog, role);
    return found ? found->text() : QStringLiteral("(no such button)");
}

// A label as the user reads it: its mnemonic is underlined, not read. (Qt
// 6.11 gave the file dialog's labels mnemonics that 6.4 and 6.8 lack.)
QString labelText(QWidget *dialog, const char *name)
{
    const auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    return label ? QString(label->text()).remove(QLatin1Char('&'))
                 : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

// The caption of a group or of a choice in a dialog.
QString captionOf(QWidget *dialog, const char *name)
{
    const auto *widget = dialog->findChild<QWidget *>(QLatin1String(name));
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("(no group or choice %1)").arg(QLatin1String(name));
}

QString hintOf(QWidget *dialog, const char *name)
{
    const auto *widget = dialog->findChild<QWidget *>(QLatin1String(name));
    return widget ? widget->toolTip() : QStringLiteral("(no widget %1)").arg(QLatin1String(name));
}

// Notes each text that Qt asks for (all, or those not ignored below) and
// answers none. Installed first, it is asked only for the texts that no
// translator installed after it knows; installed last, for every text.
class Recorder : public QTranslator
{
public:
    explicit Recorder(bool everything = false)
        : m_everything(everything)
    {
    }

    QString translate(
        const char *context, const char *source, const char *disambiguation, int) const override
    {
        const QString text = QLatin1String(context) + QLatin1String(": ")
            + QString::fromUtf8(source)
            + (disambiguation && *disambiguation
                    ? QLatin1String(" (") + QLatin1String(disambiguation) + QLatin1Char(')')
                    : QString());
        // The file dialog's model asks from a thread of its own.
        const std::lock_guard lock(m_mutex);
        if ((m_everything || !isIgnored(context, source)) && !m_texts.contains(text))
            m_texts << text;
        return {};
    }

    bool isEmpty() const override { return false; }

    QStringList texts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }

    // The program's own texts (its windows' forms, not Qt's classes) are
    // Czech as written. What Qt asks for and never shows in the dialogs: the
    // names of keys no shortcut of theirs uses, the layout direction (a
    // setting, not a text), and the errors the file dialog meets while it
    // looks at the folders. The kinds of file depend on what the folder the
    // dialog opens in holds; the kind of the files it lists has a test of its
    // own.
    static bool isIgnored(const char *context, const char *source)
    {
        const QLatin1String in(context);
        return !in.startsWith(QLatin1Char('Q')) || in == QLatin1String("QShortcut")
            || in == QLatin1String("QIODevice") || in == QLatin1String("QMimeType")
            || (in == QLatin1String("QGuiApplication")
                && QLatin1String(source) == QLatin1String("QT_LAYOUT_DIRECTION"));
    }

private:
    const bool m_everything;
    mutable std::mutex m_mutex;
    mutable QStringList m_texts;
};

// Answers the question that a dialog asks before it replaces a file with "no"
// and tells what it asked and which answers it offered.
QStringList declineReplacing(QFileDialog &dialog, const QString &existing)
{
    QStringList asked {QStringLiteral("(no question)"), QString()};
    QTimer::singleShot(0, [&asked] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            QStringList answers;
            for (QAbstractButton *button : box->buttons())
                answers << button->text();
            asked = {box->text(), answers.join(QLatin1Char(' '))};
            box->button(QMessageBox::No)->click();
        }
    });
    dialog.selectFile(existing);
    if (QAbstractButton *save = button(&dialog, QDialogButtonBox::AcceptRole))
        save->click();
    return asked;
}

// Goes through the save and print actions of the trip panel and the context
// menu of a field, and collects Qt's texts in the order of kWhat.
QStringList qtTextsOfTheWindow(const QDir &folder)
{
    const QString existing = folder.filePath(QStringLiteral("report.txt"));
    QFile file(existing);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("cannot write ") + existing};
    file.close();

    THlavni window;
    window.HM1Click();
    QStringList texts;
    ReportActions::setSaveDialogRunner([&](QFileDialog &dialog) {
        texts << dialog.windowTitle() << buttonText(&dialog, QDialogButtonBox::AcceptRole)
              << buttonText(&dialog, QDialogButtonBox::RejectRole)
              << labelText(&dialog, "lookInLabel") << labelText(&dialog, "fileNameLabel")
              << labelText(&dialog, "fileTypeLabel")
              << QFileIconProvider().type(QFileInfo(folder.path()))
              << QFileIconProvider().type(QFileInfo(QStringLiteral("/")))
              << QFileIconProvider().type(QFileInfo(folder.filePath(QStringLiteral("gone"))))
              << declineReplacing(dialog, existing);
        return std::optional<QString>();
    });
    ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Tiskárna"); });
    ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
        texts << dialog.windowTitle() << buttonText(&dialog, QDialogButtonBox::AcceptRole)
              << labelText(&dialog, "pageSetLabel") << captionOf(&dialog, "pagesRadioButton")
              << hintOf(&dialog, "pagesLineEdit") << captionOf(&dialog, "duplex")
              << captionOf(&dialog, "noDuplex") << captionOf(&dialog, "duplexLong")
              << captionOf(&dialog, "duplexShort");
        return false;
    });
    window.findChild<QToolButton *>(QStringLiteral("Btn_Ulozit"))->click();
    window.findChild<QToolButton *>(QStringLiteral("Btn_Tisk"))->click();

    const std::unique_ptr<QMenu> menu(
        window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->createStandardContextMenu());
    texts << menu->actions().value(0)->text();
    return texts;
}

void compareTexts(const QStringList &got, const QStringList &expected)
{
    QCOMPARE(got.size(), kWhat.size());
    for (int i = 0; i < kWhat.size(); ++i)
        QVERIFY2(got.at(i) == expected.at(i),
            qPrintable(kWhat.at(i) + ": " + got.at(i) + " instead of " + expected.at(i)));
}

} // namespace

class TstQtTranslations : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_boxes;

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_boxes.clear();
        Boxes::setRecorder(&m_boxes);
    }

    void cleanup()
    {
        ReportActions::setSaveDialogRunner({});
        ReportActions::setPrintDialogRunner({});
        ReportActions::setDefaultPrinterQuery({});
        Boxes::setRecorder(nullptr);
        installQtTranslations(QLocale::system());
        m_folder.reset();
    }

    // As the program starts: the language of the user's settings. The suite
    // runs once under C and once under Czech settings; Qt reads the language
    // from the environment, so the Czech run needs no generated glibc locale.
    void userLanguageAtStart()
    {
        const QLocale userLanguage(QLocale::system().uiLanguages().value(0));
        if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("cs_CZ")))
            QCOMPARE(userLanguage.language(), QLocale::Czech);
        const bool czech = userLanguage.language() == QLocale::Czech;
        compareTexts(qtTextsOfTheWindow(QDir(m_folder->path())), czech ? kCzech : kEnglish);
    }

    void language_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::Czechia) << true << kCzech;
        QTest::newRow("C") << QLocale::c() << false << kEnglish;
        QTest::newRow("Czech again") << QLocale(QLocale::Czech) << true << kCzech;
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << true
                                 << kEnglish;
        QTest::newRow("Czech once more") << QLocale(QLocale::Czech) << true << kCzech;
        // The Czech translation of the row before must not stay.
        QTest::newRow("no translation") << QLocale(QLocale::Kalaallisut) << false << kEnglish;
    }

    // Rows follow each other in one process: each replaces the one before.
    void language()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, installed);
        QFETCH(QStringList, texts);
        QCOMPARE(installQtTranslations(locale), installed);
        compareTexts(qtTextsOfTheWindow(QDir(m_folder->path())), texts);
    }

    // Qt's Hebrew catalogue turns the application right to left. The
    // program's own windows are Czech and stay left to right, made before or
    // after the language came: the main window with its menu and every page,
    // the floating map and the program's boxes. Qt's own dialogs follow the
    // language of their texts.
    void ownWindowsStayLeftToRight()
    {
        THlavni before;
        QVERIFY(installQtTranslations(QLocale(QLocale::Hebrew, QLocale::Israel)));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        THlavni after;
        for (THlavni *window : {&before, &after}) {
            window->showCentred();
            buildPages(window);
            QStringList rightToLeft;
            // Popups that Qt makes for the window (the menu bar's overflow
            // list) are windows of Qt's own, like its dialogs.
            for (QWidget *widget : window->findChildren<QWidget *>())
                if (!widget->isWindow() && widget->isRightToLeft())
                    rightToLeft << widget->objectName() + "/" + widget->metaObject()->className();
            QVERIFY2(window->isLeftToRight(), "main window");
            QVERIFY2(rightToLeft.isEmpty(), qPrintable(rightToLeft.join(", ")));

            // The menu reads N, D, I, M, O from the left.
            const QMenuBar *bar = window->menuBar();
            const QList<QAction *> items = bar->actions();
            QCOMPARE(items.size(), 5);
            for (qsizetype i = 1; i < items.size(); ++i)
                QVERIFY(bar->actionGeometry(items.at(i - 1)).x()
                    < bar->actionGeometry(items.at(i)).x());

            FloatingMap floating(window);
            auto *map = new QLabel(QStringLiteral("mapa"));
            floating.take(map);
            QVERIFY(floating.isLeftToRight());
            QVERIFY(map->isLeftToRight());

            Boxes::setRecorder(nullptr);
            std::optional<bool> boxLeftToRight;
            QTimer::singleShot(0, [&boxLeftToRight] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    boxLeftToRight = box->isLeftToRight();
                    box->accept();
                }
            });
            Boxes::information(window, QStringLiteral("Zadejte spotřebu."));
            Boxes::setRecorder(&m_boxes);
            QCOMPARE(boxLeftToRight, std::optional(true));
        }

        std::optional<bool> dialogRightToLeft;
        ReportActions::setSaveDialogRunner([&](QFileDialog &dialog) {
            dialogRightToLeft = dialog.isRightToLeft();
            return std::optional<QString>();
        });
        after.HM1Click();
        after.findChild<QToolButton *>(QStringLiteral("Btn_Ulozit"))->click();
        QCOMPARE(dialogRightToLeft, std::optional(true));
    }

    // Every text of Qt's that the window's dialogs and menus ask for is
    // there in Czech: in Qt's catalogue, or in the few the program carries.
    void nothingLeftInEnglish()
    {
        Recorder untranslated;
        QCoreApplication::installTranslator(&untranslated);
        QVERIFY(installQtTranslations(QLocale(QLocale::Czech)));
        compareTexts(qtTextsOfTheWindow(QDir(m_folder->path())), kCzech);
        QCoreApplication::removeTranslator(&untranslated);
        QVERIFY2(untranslated.texts().isEmpty(), qPrintable(untranslated.texts().join("\n")));
    }

    // The kind of the text files that the save dialog lists, under Czech
    // settings, as Debian 12 names it. Qt 6.11 asks its catalogues for it. Older Qt takes
    // it from the system's MIME data alone, which has no Czech from Debian 13
    // on; no catalogue can mend that.
    void kindOfATextFile()
    {
        if (QLocale().language() != QLocale::Czech)
            QSKIP("The kinds of file follow the user's settings, not Qt's catalogue.");
        QVERIFY(installQtTranslations(QLocale(QLocale::Czech)));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("report.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Jezdomat\n") > 0);
        file.close();
        Recorder asked(true);
        QCoreApplication::installTranslator(&asked);
        const QString kind = QFileIconProvider().type(QFileInfo(file.fileName()));
        QCoreApplication::removeTranslator(&asked);
        if (kind == QLatin1String("Plain text document")
            && !asked.texts().contains(QLatin1String("QMimeType: Plain text document")))
            QSKIP("This Qt takes the kind from the system's MIME data, which has no Czech.");
        QCOMPARE(kind, QStringLiteral("prostý textový dokument"));
    }

    // The failure reports keep their own English texts in any language.
    void failureReportUnderCzech()
    {
        QVERIFY(installQtTranslations(QLocale(QLocale::Czech)));
        THlavni window;
        window.HM1Click();
        const QString missing = QDir(m_folder->path()).filePath(QStringLiteral("chybí/report.txt"));
        ReportActions::setSaveDialogRunner([&](QFileDialog &) { return std::optional(missing); });
        window.findChild<QToolButton *>(QStringLiteral("Btn_Ulozit"))->click();
        // The write goes on after the click, and its failure comes when it ends.
        QTRY_COMPARE(window.findChild<QListWidget *>(QStringLiteral("ExportList"))->count(), 0);
        ReportActions::setDefaultPrinterQuery([] { return QString(); });
        window.findChild<QToolButton *>(QStringLiteral("Btn_Tisk"))->click();
        QCOMPARE(m_boxes,
            (QStringList {"F:Cannot create file " + missing + ".",
                "F:There is no default printer currently selected."}));
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstQtTranslations)

#include "tst_qttranslations.moc"
