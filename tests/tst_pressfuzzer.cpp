// Property fuzzer over whole presses in the real window. Random texts of any
// length and any characters are pasted (so the key filter does not judge
// them) into every numeric field of the trip page and the further page, and
// every compute button is pressed. Each press either writes its results in
// their final form, or shows what the program may show: at most one check
// box of that calculator, then at most one failure report with a known
// fault message. No field ever holds a line break or another control
// character, every paste is one step of the field's undo, and afterwards
// the sample values still give their results (the trip's on the third
// press, once the totals carried from the previous press are the sample's
// own).
//
// By default a short run with a fresh seed; JEZDOMAT_FUZZ_SECONDS runs for
// that long, JEZDOMAT_FUZZ_SEED repeats a run.
#include "app/thlavni.h"
#include "numbers/conversions.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"
#include "panels/numericfields.h"
#include "support/controls.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

namespace {

using namespace SampleTrip;

const QStringList kTripFields {
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};

// One calculator: the fields it reads, its button, the check messages it may
// show, and the check of its results after a press that did not fail.
struct Calculator
{
    const char *name;
    QStringList inputs;
    QString button;
    QStringList checks; // with their "I:" or "E:"
    QStringList sampleInputs;
    QHash<QString, QString> sampleResults;
};

const QList<Calculator> &furtherCalculators()
{
    static const QList<Calculator> calculators {
        {"range", {"Edit10", "Edit11"}, "SpeedButton1",
            {"I:Musíte zadat spotřebu paliva!", "I:Musíte zadat počet litrů paliva!"},
            {"6,2", "45"}, {{"Label13", "725,81 km"}, {"Label31", "725,81"}}},
        {"tank", {"Edit12", "Edit13", "Edit14"}, "SpeedButton3",
            {"I:Musíte zadat kapacitu nádrže!", "I:Musíte zadat počet litrů rezervy!",
                "I:Musíte zadat počet najetých kilometrů!"},
            {"50", "7", "610"}, {{"Label17", "7,05 l"}, {"Label32", "7,05"}}},
        {"fill-up", {"Edit15", "Edit16", "Edit18"}, "SpeedButton5",
            {"E:Stav kilometrů je stejný - To nejde!", "I:Musíte zadat stav km A!",
                "I:Musíte zadat stav km B!", "I:Musíte zadat natankováno B!"},
            {"12500", "13150", "42,5"},
            {{"Label28", "6,54 l"}, {"Label24", "650 km"}, {"Label26", "42,5 l"}}},
        {"odometer", {"Edit19", "Edit17"}, "SpeedButton7",
            {"I:Musíte zadat stav tachometru před jízdou!",
                "I:Musíte zadat stav tachometru po jízdě!"},
            {"12500", "12731"}, {{"Label36", "231"}}},
    };
    return calculators;
}

const QStringList kTripChecks {
    "I:Musíte zadat spotřebu paliva (kolik litrů na 100km)!",
    "I:Musíte zadat cenu paliva (benzínu, nafty nebo LPG)!",
    "I:Musíte zadat počet kilometrů!",
    "I:Musíte zadat počet jízd (minimálně 1)!",
    "I:Musíte zadat počet cestujících (pokud jede jenom řidič zadejte číslo 1)!",
};

const QStringList kArithmeticFaults {"F:Floating point division by zero.",
    "F:Invalid floating point operation.", "F:Floating point overflow."};

// The forms results take once a press has written them.
const QString kFixed2 = QStringLiteral("-?\\d+,\\d\\d");
const QString kCrowns = QStringLiteral("-?\\d+,\\d0");
const QString kExponent = QStringLiteral("-?\\d(,\\d+)?E-?\\d+");

bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool parses(const QString &text)
{
    try {
        parseNumber(text);
        return true;
    } catch (const Fault &) {
        return false;
    }
}

Number valueOf(const QString &text)
{
    return parseNumber(text);
}

// A shown amount against the value it stands for: the 15 digits of the
// general text, rounded to the decimals shown.
bool near(const QString &shown, const QString &unit, Number expected, Number half)
{
    const Number value = valueOf(shown.left(shown.size() - unit.size()));
    return std::fabs(value - expected) <= std::max(half * 1.01L, std::fabs(expected) * 1e-14L);
}

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Texts of any length and any characters, biased towards what a number
// parser finds interesting.
class TextSource
{
public:
    explicit TextSource(quint32 seed)
        : m_random(seed)
    {
    }

    bool oneIn(int n) { return m_random.bounded(n) == 0; }

    QString next()
    {
        switch (m_random.bounded(6)) {
        case 0:
            return anyUnits(m_random.bounded(m_random.bounded(2) ? 8 : 300));
        case 1:
        case 2:
            return numberLike();
        case 3:
            return mutated(numberLike());
        case 4:
            return mutated(kExample.at(m_random.bounded(kExample.size())));
        default:
            return withBreaks(numberLike());
        }
    }

private:
    QChar anyChar()
    {
        static const QString interesting = QStringLiteral("0123456789,,,..EeEe+-  \t\n\r");
        switch (m_random.bounded(8)) {
        case 0:
            return QChar(char16_t(m_random.bounded(0x20))); // C0 controls
        case 1:
            return QChar(char16_t(0x7f + m_random.bounded(0x21))); // DEL and C1
        case 2:
            return QChar(char16_t(m_random.bounded(0x10000))); // any unit, lone surrogates too
        case 3: {
            static const char16_t breaks[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x85, 0x2028, 0x2029};
            return QChar(breaks[m_random.bounded(int(std::size(breaks)))]);
        }
        default:
            return interesting.at(m_random.bounded(interesting.size()));
        }
    }

    QString anyUnits(int length)
    {
        QString text;
        for (int i = 0; i < length; ++i) {
            if (m_random.bounded(20) == 0)
                text += QString::fromUcs4(U"\U0001F600"); // a pair of surrogates
            else
                text += anyChar();
        }
        return text;
    }

    QString digits(int most)
    {
        QString text;
        const int count = m_random.bounded(most + 1);
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + m_random.bounded(10));
        return text;
    }

    QString numberLike()
    {
        QString text;
        if (m_random.bounded(8) == 0)
            text += QString(m_random.bounded(3), u' ');
        if (m_random.bounded(6) == 0)
            text += m_random.bounded(2) ? u'-' : u'+';
        text += digits(m_random.bounded(2) ? 3 : 22);
        if (m_random.bounded(3) == 0)
            text += u',' + digits(4);
        if (m_random.bounded(2) == 0) {
            text += m_random.bounded(2) ? u'E' : u'e';
            if (m_random.bounded(3) == 0)
                text += m_random.bounded(2) ? u'-' : u'+';
            static const char *exponents[] = {"18", "19", "300", "308", "309", "499", "500", "4932",
                "4950", "5000", "17", "0", ""};
            text += m_random.bounded(2) ? QString::fromLatin1(exponents[m_random.bounded(13)])
                                        : digits(4);
        }
        if (m_random.bounded(8) == 0)
            text += QString(m_random.bounded(3), u' ');
        return text;
    }

    QString mutated(QString text)
    {
        const int edits = 1 + m_random.bounded(3);
        for (int i = 0; i < edits; ++i) {
            const int at = m_random.bounded(int(text.size()) + 1);
            switch (m_random.bounded(3)) {
            case 0:
                text.insert(at, anyChar());
                break;
            case 1:
                if (at < text.size())
                    text.remove(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = anyChar();
                break;
            }
        }
        return text;
    }

    QString withBreaks(QString text)
    {
        static const QStringList breaks {
            "\n", "\r\n", "\r", QString(QChar(0x2028)), QString(QChar(0x85))};
        text.insert(m_random.bounded(int(text.size()) + 1),
            breaks.at(m_random.bounded(breaks.size())) + numberLike());
        return text;
    }

    QRandomGenerator m_random;
};

// What JEZDOMAT_FUZZ_SEED asks for. Runs draw their seeds over the whole
// unsigned 32-bit range, so the value is read as such: a seed above 2^31 - 1
// must repeat its own run. A value that is not a whole number in that range
// is refused rather than quietly replaced by another seed.
struct SeedRequest
{
    bool valid = true;
    std::optional<quint32> seed; // none: the variable is unset or empty
};

SeedRequest seedFromEnvironment()
{
    const QByteArray text = qgetenv("JEZDOMAT_FUZZ_SEED");
    if (text.isEmpty())
        return {};
    std::uint32_t seed = 0;
    const char *end = text.constData() + text.size();
    const auto [stop, error] = std::from_chars(text.constData(), end, seed);
    if (error != std::errc() || stop != end)
        return {false, std::nullopt};
    return {true, seed};
}

} // namespace

class TstPressFuzzer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<THlavni> m_window;
    QStringList m_boxes;
    QString m_context;   // what the round did, for a report of a broken property
    QString m_undoFault; // the first paste that was not one undo step

    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        return controlOf<T>(m_window.get(), name);
    }

    QString textOf(const QString &name) const { return fieldTextOf(m_window.get(), name); }

    void showPage(const char *page)
    {
        if (!w(page)->isVisible())
            QTest::keyClick(m_window->windowHandle(),
                qstrcmp(page, "Group_Naklady") == 0 ? Qt::Key_N : Qt::Key_D, Qt::AltModifier);
        if (!w(page)->isVisible())
            qFatal("the page %s did not show", page);
    }

    // Pastes through the window, over the whole text or at the caret. Each
    // paste that changed the text is one step of the field's undo: undo
    // gives back the text before it, redo the pasted one.
    void paste(const QString &field, const QString &text, bool replace = true)
    {
        QLineEdit *edit = w<QLineEdit>(field);
        QGuiApplication::clipboard()->setText(text);
        edit->setFocus();
        if (replace)
            edit->selectAll();
        const QString before = edit->text();
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
        const QString after = edit->text();
        if (after == before || !m_undoFault.isEmpty())
            return;
        edit->undo();
        const QString undone = edit->text();
        edit->redo();
        if (undone != before || edit->text() != after)
            m_undoFault = field + ": after pasting " + escaped(text) + " over " + escaped(before)
                + " undo gives " + escaped(undone) + " and redo " + escaped(edit->text());
    }

    // Every numeric field holds one line of printable text within its length,
    // and every paste so far was one undo step.
    bool fieldsAreClean(QString &why) const
    {
        if (!m_undoFault.isEmpty()) {
            why = m_undoFault;
            return false;
        }
        for (const NumericField &field : numericFields()) {
            const QLineEdit *edit = w<QLineEdit>(field.name);
            const QString text = edit->text();
            if (text.size() > edit->maxLength()) {
                why = field.name + " is too long";
                return false;
            }
            for (const QChar c : text) {
                if (c.category() == QChar::Other_Control || c == QChar(0x2028)
                    || c == QChar(0x2029)) {
                    why = field.name + " holds a control character: " + escaped(text);
                    return false;
                }
            }
        }
        return true;
    }

    // The boxes of one press: at most one of the calculator's checks, then
    // at most one failure report with a known message.
    bool boxesAreDocumented(
        const QStringList &checks, const QStringList &inputs, QString &why) const
    {
        QStringList boxes = m_boxes;
        if (!boxes.isEmpty() && checks.contains(boxes.first()))
            boxes.removeFirst();
        if (boxes.isEmpty())
            return true;
        if (boxes.size() > 1) {
            why = "more than one failure or an unknown box";
            return false;
        }
        const QString failure = boxes.first();
        if (kArithmeticFaults.contains(failure))
            return true;
        for (const QString &input : inputs)
            if (failure == "F:'" + textOf(input) + "' is not a valid floating point value.")
                return !parses(textOf(input)) || (why = "a text that parses was refused", false);
        why = "an unexpected box";
        return false;
    }

    bool failed() const
    {
        return !m_boxes.isEmpty() && m_boxes.last().startsWith(QLatin1String("F:"));
    }

    bool isAmount(const QString &text, const QString &form, const QString &suffix) const
    {
        if (!text.endsWith(suffix))
            return false;
        const QString bare = text.left(text.size() - suffix.size());
        if (matches("-0,0+", bare))
            return false; // a zero never carries a sign
        return matches(form, bare) || matches(kExponent, bare);
    }

    bool tripResultsAreFinal(QString &why) const
    {
        const QList<std::pair<const char *, const char *>> crowns {{"L02", nullptr},
            {"L04", nullptr}, {"L05", nullptr}, {"L09", nullptr}, {"L00", "LCC"}, {"L08", "L11"},
            {"L10", "L12"}};
        for (const auto &[field, partner] : crowns) {
            const QString text = textOf(field);
            const bool ok = partner
                ? isAmount(text, kCrowns, QString()) && textOf(partner) == text + " Kč"
                : isAmount(text, kCrowns, " Kč");
            if (!ok) {
                why = QString(field) + " is not a crown amount: " + escaped(text);
                return false;
            }
        }
        for (const auto &[field, unit] : {std::pair {"L01", " l"}, std::pair {"L03", " l"},
                 std::pair {"L06", " km"}, std::pair {"L07", " l"}}) {
            if (!isAmount(textOf(field), kFixed2, unit)) {
                why = QString(field) + " is not in its final form: " + escaped(textOf(field));
                return false;
            }
        }
        // The products of one press, against their inputs: what the hidden
        // fields hold is read back by the next press.
        const auto product = [this](const char *a, const char *b) {
            return valueOf(textOf(a)) * valueOf(textOf(b));
        };
        const struct
        {
            const char *field, *unit;
            Number expected, half;
        } values[] = {
            {"L01", " l", valueOf(textOf("Edit1")) / 100, 0.005L},
            {"L06", " km", product("Edit3", "Edit4"), 0.005L},
            {"L08", "", product("Edit7", "Edit6"), 0.05L},
            {"L10", "", product("Edit9", "Edit8"), 0.05L},
        };
        for (const auto &value : values) {
            if (!near(textOf(value.field), value.unit, value.expected, value.half)) {
                why = QString(value.field)
                    + " does not hold its value: " + escaped(textOf(value.field));
                return false;
            }
        }
        return true;
    }

    bool furtherResultsAreFinal(const Calculator &calculator, QString &why) const
    {
        const QString name = calculator.name;
        bool ok = true;
        if (name == "range")
            ok = isAmount(textOf("Label31"), kFixed2, QString())
                && textOf("Label13") == textOf("Label31") + " km";
        else if (name == "tank")
            ok = isAmount(textOf("Label32"), kFixed2, QString())
                && textOf("Label17") == textOf("Label32") + " l";
        else if (name == "fill-up")
            ok = isAmount(textOf("Label28"), kFixed2, " l") && parses(textOf("Label37"))
                && parses(textOf("Label38")) && textOf("Label24") == textOf("Label38") + " km"
                && textOf("Label26") == textOf("Label37") + " l";
        else
            ok = parses(textOf("Label36"));
        if (!ok)
            why = name + " results are not in their final form";
        return ok;
    }

    void report(const QString &why)
    {
        QString results;
        for (const QString &name : kResults)
            results += name + "=" + escaped(textOf(name)) + " ";
        for (const char *name : {"Label13", "Label17", "Label24", "Label26", "Label28", "Label31",
                 "Label32", "Label36", "Label37", "Label38"})
            results += QString(name) + "=" + escaped(textOf(name)) + " ";
        QFAIL(qPrintable(why + "\n   " + m_context + "\n   boxes: " + m_boxes.join(" | ")
            + "\n   results: " + results));
    }

    // One round: random pastes into the trip page's fields, a press, then
    // the same on the further page with each of its calculators.
    void randomRound(TextSource &texts)
    {
        QString why;
        showPage("Group_Naklady");
        m_context = "trip inputs:";
        for (const QString &field : kTripFields) {
            paste(field, texts.next(), !texts.oneIn(4));
            m_context += " " + field + "=" + escaped(textOf(field));
        }
        if (!fieldsAreClean(why))
            return report(why);
        m_boxes.clear();
        w<QAbstractButton>("Btn_Prepocitat")->click();
        QStringList tripInputs = kTripFields;
        tripInputs << "L00"
                   << "L08"
                   << "L10";
        if (!boxesAreDocumented(kTripChecks, tripInputs, why))
            return report("trip press: " + why);
        if (!failed() && !tripResultsAreFinal(why))
            return report("trip press: " + why);

        showPage("Group_Dalsi");
        for (const Calculator &calculator : furtherCalculators()) {
            m_context = QString(calculator.name) + " inputs:";
            for (const QString &field : calculator.inputs) {
                paste(field, texts.next(), !texts.oneIn(4));
                m_context += " " + field + "=" + escaped(textOf(field));
            }
            if (!fieldsAreClean(why))
                return report(why);
            m_boxes.clear();
            w<QAbstractButton>(calculator.button)->click();
            if (!boxesAreDocumented(calculator.checks, calculator.inputs, why))
                return report(QString(calculator.name) + " press: " + why);
            if (!failed() && !furtherResultsAreFinal(calculator, why))
                return report(why);
        }
        if (!fieldsAreClean(why))
            return report(why);
    }

    // The sample values still give their results after whatever came before.
    void sampleRound()
    {
        showPage("Group_Naklady");
        m_context = "sample trip after the round";
        for (qsizetype i = 0; i < kInputs.size(); ++i)
            paste(kInputs.at(i), kExample.at(i));
        // The hidden fields carry totals of the round into the first two
        // presses, which may overflow on them; the third press reads only
        // what the sample values gave and settles every figure.
        for (int press = 0; press < 3; ++press) {
            m_boxes.clear();
            w<QAbstractButton>("Btn_Prepocitat")->click();
            for (const QString &box : m_boxes)
                if (!kArithmeticFaults.contains(box))
                    return report("the sample trip shows an unexpected box");
        }
        QStringList results;
        for (const QString &name : kResults)
            results << textOf(name);
        if (!m_boxes.isEmpty() || results != kAfterPress3)
            return report("the sample trip does not give its results");
        m_boxes.clear();

        showPage("Group_Dalsi");
        for (const Calculator &calculator : furtherCalculators()) {
            m_context = QString("sample ") + calculator.name;
            for (qsizetype i = 0; i < calculator.inputs.size(); ++i)
                paste(calculator.inputs.at(i), calculator.sampleInputs.at(i));
            w<QAbstractButton>(calculator.button)->click();
            for (auto it = calculator.sampleResults.cbegin(); it != calculator.sampleResults.cend();
                 ++it)
                if (!m_boxes.isEmpty() || textOf(it.key()) != it.value())
                    return report(QString("the sample values of the ") + calculator.name
                        + " calculator do not give their results");
        }
    }

    // Random characters send the font database looking for glyphs; its
    // notes about fonts without them are not findings.
    static void quietFontNotes(
        QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("OpenType support missing")))
            return;
        s_previousHandler(type, context, message);
    }
    static inline QtMessageHandler s_previousHandler = nullptr;

private slots:
    void initTestCase()
    {
        s_previousHandler = qInstallMessageHandler(quietFontNotes);
        setDecimalSeparator(QChar(','));
        KeyFilter::setBeeper([] {});
        Boxes::setRecorder(&m_boxes);
        m_window = std::make_unique<THlavni>();
        buildPages(m_window.get());
        m_window->showCentred();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(s_previousHandler);
        m_window.reset();
        Boxes::setRecorder(nullptr);
        KeyFilter::setBeeper({});
    }

    void seedVariable_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("zero") << QByteArray("0") << true << 0u;
        QTest::newRow("largest signed") << QByteArray("2147483647") << true << 2147483647u;
        QTest::newRow("2^31") << QByteArray("2147483648") << true << 2147483648u;
        QTest::newRow("largest") << QByteArray("4294967295") << true << 4294967295u;
        QTest::newRow("2^32") << QByteArray("4294967296") << false << 0u;
        QTest::newRow("negative") << QByteArray("-1") << false << 0u;
        QTest::newRow("not a number") << QByteArray("seed") << false << 0u;
        QTest::newRow("trailing text") << QByteArray("12abc") << false << 0u;
        QTest::newRow("blank around it") << QByteArray(" 12") << false << 0u;
    }

    // The seed a run prints is the seed the variable repeats.
    void seedVariable()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        QFETCH(quint32, seed);
        const QByteArray previous = qgetenv("JEZDOMAT_FUZZ_SEED");
        const bool wasSet = qEnvironmentVariableIsSet("JEZDOMAT_FUZZ_SEED");
        qputenv("JEZDOMAT_FUZZ_SEED", value);
        const SeedRequest request = seedFromEnvironment();
        if (wasSet)
            qputenv("JEZDOMAT_FUZZ_SEED", previous);
        else
            qunsetenv("JEZDOMAT_FUZZ_SEED");
        QCOMPARE(request.valid, valid);
        QCOMPARE(request.seed.has_value(), valid);
        if (valid)
            QCOMPARE(*request.seed, seed);
    }

    void presses()
    {
        const SeedRequest request = seedFromEnvironment();
        if (!request.valid)
            QFAIL(qPrintable("JEZDOMAT_FUZZ_SEED=" + qgetenv("JEZDOMAT_FUZZ_SEED")
                + " is not a seed: give a whole number from 0 to 4294967295"));
        const quint32 used = request.seed.value_or(QRandomGenerator::system()->generate());
        const int seconds = qEnvironmentVariableIntValue("JEZDOMAT_FUZZ_SECONDS");
        const int rounds = seconds > 0 ? std::numeric_limits<int>::max() : 150;
        qInfo("seed %u (JEZDOMAT_FUZZ_SEED repeats the run)", used);

        TextSource texts(used);
        QElapsedTimer clock;
        clock.start();
        int round = 0;
        for (; round < rounds; ++round) {
            if (seconds > 0 && clock.elapsed() >= qint64(seconds) * 1000)
                break;
            randomRound(texts);
            if (!QTest::currentTestFailed())
                sampleRound();
            if (QTest::currentTestFailed()) {
                qInfo("broken in round %d of the run with seed %u", round, used);
                return;
            }
        }
        qInfo(
            "%d rounds of %d presses each, %lld ms", round, 1 + 4 + 3 + 4, qint64(clock.elapsed()));
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstPressFuzzer)

#include "tst_pressfuzzer.moc"
