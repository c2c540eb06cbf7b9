#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <string_view>

namespace {

// Texts of Qt's dialogs that Qt's Czech catalogue holds only in an older
// form, or not at all, so that a Czech user would read them in English: Qt
// 6.11 gave the file dialog's labels and the page set its mnemonics, and Qt
// 6.4 already had renamed the print options and moved the file dialog's
// kinds of entry to another class. The Czech is the catalogue's own for the
// older form; the hint at the page ranges had none.
struct Carried
{
    const char *context;
    const char *source;
    const char *disambiguation;
    const char *czech;
};

constexpr Carried kCarried[] = {
    {"QFileDialog", "&Look in:", nullptr, "Hledat v:"},
    {"QFileDialog", "Files of &type:", nullptr, "Soubory typu:"},
    {"QAbstractFileIconProvider", "Folder", "All other platforms", "Složka"},
    {"QAbstractFileIconProvider", "Drive", nullptr, "Disková jednotka"},
    {"QAbstractFileIconProvider", "Unknown", nullptr, "Neznámý"},
    // Qt 6.11 asks its catalogues for the kinds of file where the system's
    // MIME data (Debian 13's and later) carries no translations: the kind of
    // the text files the save dialog lists, as Debian 12 names it in Czech.
    {"QMimeType", "Plain text document", nullptr, "prostý textový dokument"},
    {"QPrintSettingsOutput", "Page &Set:", nullptr, "Sada stran:"},
    {"QPrintSettingsOutput", "Pages", nullptr, "Strany"},
    {"QPrintSettingsOutput",
        "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
        "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
        nullptr,
        "Zadejte strany nebo rozsahy stran oddělené čárkami. Rozsah tvoří dvě čísla oddělená "
        "spojovníkem, např. 3,5-7,9 vytiskne strany 3, 5, 6, 7 a 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", nullptr, "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", nullptr, "Žádný"},
    {"QPrintSettingsOutput", "Long side binding", nullptr, "Dlouhá strana"},
    {"QPrintSettingsOutput", "Short side binding", nullptr, "Krátká strana"},
};

bool same(const char *a, const char *b)
{
    return (a ? a : "") == std::string_view(b ? b : "");
}

// Asked after Qt's own catalogue, so that a catalogue that has caught up
// wins.
class CarriedCzech : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(
        const char *context, const char *source, const char *disambiguation, int) const override
    {
        for (const Carried &text : kCarried)
            if (same(context, text.context) && same(source, text.source)
                && same(disambiguation, text.disambiguation))
                return QString::fromUtf8(text.czech);
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslations(const QLocale &locale)
{
    static QPointer<QTranslator> installed;
    static QPointer<QTranslator> carried;
    for (QPointer<QTranslator> *old : {&installed, &carried}) {
        if (*old) {
            QCoreApplication::removeTranslator(*old);
            delete *old;
        }
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // The translator installed last is asked first.
    if (translator->language().startsWith(QLatin1String("cs"))) {
        carried = new CarriedCzech(QCoreApplication::instance());
        QCoreApplication::installTranslator(carried);
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
