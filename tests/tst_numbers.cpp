/*
 * Tests the whole path of a number through the calculator code: text is parsed to a Number,
 * computed with checked arithmetic, turned back into general or fixed text, and written into
 * fields with a unit suffix. Most tests are table driven: a slot ending in _data fills rows, and
 * the slot of the same name runs once per row. Faults thrown on the way are caught by outcomeOf
 * and compared as class name and message. The decimal separator is state shared by the
 * conversions, so init resets it to a comma before each test, and the expected texts rely on that.
 */
#include "numbers/allowedsets.h"
#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/decimalform.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"
#include "numbers/fieldtext.h"
#include "numbers/textfield.h"
#include "support/recordingnotices.h"

#include <QtTest>

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// What a call ended with: no fault (empty kind) or the fault's class and message.
struct Outcome
{
    QString kind;
    QString message;
};

// Runs the call and turns a thrown fault into data that QCOMPARE can check. Handlers are tried in
// order, so the general Fault stands last; ahead of the others it would catch any class derived
// from it and the specific kind would be lost. Exceptions of other types pass through.
template <typename Call>
Outcome outcomeOf(Call &&call)
{
    try {
        call();
    } catch (const EConvertError &e) {
        return {QStringLiteral("EConvertError"), e.message()};
    } catch (const EZeroDivide &e) {
        return {QStringLiteral("EZeroDivide"), e.message()};
    } catch (const EInvalidOp &e) {
        return {QStringLiteral("EInvalidOp"), e.message()};
    } catch (const EOverflow &e) {
        return {QStringLiteral("EOverflow"), e.message()};
    } catch (const Fault &e) {
        return {QStringLiteral("Fault"), e.message()};
    }
    return {};
}

// Builds the expected message of a refused text. The text is quoted exactly as typed, blanks
// included, and there is no full stop, because failureReportText adds that later.
QString notANumber(const QString &text)
{
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value");
}

// Evaluates "a op b op c ..." from left to right with the checked arithmetic;
// parentheses are only for the reader.
Number evaluate(QString expression)
{
    // Splitting at blanks means that each operator needs a blank on both sides, while a sign must
    // touch its number: "-5 ÷ 0" gives "-5", "÷", "0". Operators have no precedence, so "7,5 ÷ 100
    // × 1,25" is 0,075 × 1,25 = 0,09375.
    expression.remove(u'(').remove(u')');
    const QStringList parts = expression.split(u' ', Qt::SkipEmptyParts);
    // Needs at least one part, so an expression may not be empty. A plain number such as "12,5" is
    // a valid expression: it is parsed here and the loop does not run.
    Number value = parseNumber(parts.at(0));
    // Takes one operator and its operand per round. The bound i + 1 keeps the operand index inside
    // the list, so an operator at the very end is ignored and not read past.
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        const QString &op = parts.at(i);
        const Number operand = parseNumber(parts.at(i + 1));
        if (op == u"+")
            value = add(value, operand);
        else if (op == u"-")
            value = sub(value, operand);
        else if (op == u"×")
            value = mul(value, operand);
        else if (op == u"÷")
            value = div(value, operand);
        else
            qFatal("unknown operator");
    }
    return value;
}

// A field that remembers every text written into it.
class RecordingField : public TextField
{
public:
    // The starting text goes straight into m_text and is not counted as a write, so an untouched
    // field has an empty list.
    explicit RecordingField(const QString &text)
        : m_text(text)
    {
    }
    QString text() const override { return m_text; }
    // Stores the text as well as logging it, because the code under test may read back through
    // text() what it has just written.
    void setText(const QString &text) override
    {
        m_text = text;
        writes.append(text);
    }
    // In order of writing, with repeats kept, so a test can check the intermediate text and the
    // number of writes as well as the final text.
    QStringList writes;

private:
    QString m_text;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// new table-driven test needs both slots, and their names must match apart from the _data ending.
class TstNumbers : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void parse_data();
    void parse();
    void parseLongPastedText_data();
    void parseLongPastedText();

    void generalAndFixedText_data();
    void generalAndFixedText();
    void fixedTextDirect_data();
    void fixedTextDirect();
    void decimalForm_data();
    void decimalForm();

    void fixedTextOfField_data();
    void fixedTextOfField();
    void crownsOfField_data();
    void crownsOfField();
    void fixedTextOfFieldFaults_data();
    void fixedTextOfFieldFaults();

    void arithmeticFaults_data();
    void arithmeticFaults();
    void nonFiniteOperands();
    void computesNormallyAfterFaults();

    void failureReport_data();
    void failureReport();
    void zeroTest_data();
    void zeroTest();
    void allowedChars();
    void notices();

    void periodSeparator();
    void systemSeparator();
    void immuneToProcessLocale();
};

// Qt Test calls this before every test function and again before every data row. Without it, a
// test that sets another separator, such as periodSeparator, would change the meaning of "12,5"
// for those after it.
void TstNumbers::init()
{
    setDecimalSeparator(u',');
}

void TstNumbers::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QString>("general");

    // The two helpers keep the columns consistent: an accepted text comes with its expected
    // general text, a refused one with an empty string that parse() does not look at.
    const auto number = [](const char *tag, const QString &text, const QString &general) {
        QTest::newRow(tag) << text << true << general;
    };
    const auto refused = [](const char *tag, const QString &text) {
        QTest::newRow(tag) << text << false << QString();
    };

    number("12,5", u"12,5"_s, u"12,5"_s);
    number("blanks around", u"  12,5  "_s, u"12,5"_s);
    // Digits may be missing on one side of the separator or on both, so a lone "," counts as zero.
    // Zero also loses its sign: "-," and "-0" both come out as "0".
    number("12,", u"12,"_s, u"12"_s);
    number(",5", u",5"_s, u"0,5"_s);
    number(",", u","_s, u"0"_s);
    number("-,", u"-,"_s, u"0"_s);
    number("-0", u"-0"_s, u"0"_s);
    number("007", u"007"_s, u"7"_s);
    number("+5", u"+5"_s, u"5"_s);
    number("1E3", u"1E3"_s, u"1000"_s);
    // An exponent letter with no digits after it, with or without a sign, counts as exponent zero,
    // so "1E-" is 1.
    number("1e", u"1e"_s, u"1"_s);
    number("1E+", u"1E+"_s, u"1"_s);
    number("1E-", u"1E-"_s, u"1"_s);
    number("lone separator with exponent", u",E5"_s, u"0"_s);
    number("1,5e-3", u"1,5e-3"_s, u"0,0015"_s);
    number("exponent 500 is read whole", u"1E500"_s, u"1E500"_s);
    number("leading exponent zeros", u"1E0000499"_s, u"1E499"_s);
    number("-1E-500", u"-1E-500"_s, u"-1E-500"_s);
    number("near the extended maximum", u"1,1E4932"_s, u"1,1E4932"_s);
    // Both texts are accepted as numbers although their values are too small to be shown. The
    // limit is far lower than for double: -1E-500 above still keeps its value.
    number("denormal", u"1E-4940"_s, u"0"_s);
    number("below every denormal", u"1E-4999"_s, u"0"_s);
    // General text holds 15 significant digits: 123456789012345|67890 rounds up to
    // 1,23456789012346 and the exponent 19 keeps the magnitude.
    number("20 digits", u"12345678901234567890"_s, u"1,23456789012346E19"_s);

    refused("empty", QString());
    refused("-", u"-"_s);
    refused("+", u"+"_s);
    refused("blanks only", u"   "_s);
    refused("1,2,3", u"1,2,3"_s);
    refused("1.5", u"1.5"_s);
    refused("1 000", u"1 000"_s);
    refused("- 5", u"- 5"_s);
    // Ordinary blanks around a number are dropped, but a tab or a no-break space is refused, so
    // the trimming must not be widened to all white space.
    refused("tab then 1", u"\t1"_s);
    refused("1 then tab", u"1\t"_s);
    refused("no-break space", u"\u00A012"_s);
    refused("12a", u"12a"_s);
    refused("E5", u"E5"_s);
    refused("1E5000", u"1E5000"_s);
    // The exponent has a limit of its own, apart from the size of the value: 1E-4999 is read as
    // zero, yet 1E-5000 is refused.
    refused("1E-5000", u"1E-5000"_s);
    // The extended format ends near 1,19E4932, so 1,1E4932 above is still a number and this one is
    // not.
    refused("beyond the extended range", u"1,2E4932"_s);
    refused("1E4999", u"1E4999"_s);
    refused("sign after digits", u"5-"_s);
    refused("two signs", u"--5"_s);
    refused("exponent sign twice", u"1E+-5"_s);
    // These characters are digits by their Unicode class, so a check based on that class would let
    // them in. Just the ASCII digits 0 to 9 count.
    refused("Arabic-Indic digit", u"\u0661"_s);
    refused("fullwidth digit", u"\uFF11"_s);
    refused("INF", u"INF"_s);
    refused("NAN", u"NAN"_s);
}

void TstNumbers::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(QString, general);

    Number value = 0;
    // The value stays 0 when parseNumber throws, so the kind has to be checked before the value
    // means anything.
    const Outcome outcome = outcomeOf([&] { value = parseNumber(text); });
    if (isNumber) {
        QCOMPARE(outcome.kind, QString());
        QCOMPARE(generalText(value), general);
    } else {
        QCOMPARE(outcome.kind, u"EConvertError"_s);
        QCOMPARE(outcome.message, notANumber(text));
        QCOMPARE(failureReportText(outcome.message), notANumber(text) + u'.');
    }
}

// Very long input must be read whole or refused, without cutting it short or overflowing a counter
// on the way.
void TstNumbers::parseLongPastedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("general"); // empty: not a number

    // As an integer this is about 7,8E99999, far beyond the extended range, so it is refused. The
    // same digits behind a separator are an ordinary number just below 0,78.
    const QString manyDigits(100000, u'7');
    QTest::newRow("100000 digits") << manyDigits << QString();
    QTest::newRow("100000 digits after the separator")
        << (u","_s + manyDigits) << u"0,777777777777778"_s;
    QTest::newRow("many zeros, then 1") << (u"0,"_s + QString(40000, u'0') + u"1"_s) << u"0"_s;
    // The digits alone stand for 1E4600, and the exponent brings that down by 499 to 1E4101.
    // Mantissa length and exponent therefore have to be combined before the size is judged.
    QTest::newRow("many digits scaled back")
        << (u"1"_s + QString(4600, u'0') + u"E-499"_s) << u"1E4101"_s;
    QTest::newRow("many exponent zeros") << (u"1E"_s + QString(30000, u'0') + u"2"_s) << u"100"_s;
    QTest::newRow("many separators") << QString(30000, u',') << QString();

    QString odd;
    // The counter has 16 bits and wraps. The first pass ends at 65534, and 7 more gives 5; that
    // pass leads to one from 3 and then one from 1, which lands exactly on 0xFFFF and ends the
    // loop. A step that never reaches 0xFFFF, such as 2, would run forever.
    for (char16_t c = 0; c < 0xFFFF; c += 7)
        odd += QChar(c);
    QTest::newRow("every kind of character") << odd << QString();
    // A lone surrogate is not a valid character by itself, and here it sits between digits that
    // would parse without it.
    QTest::newRow("digits with a stray surrogate")
        << (manyDigits.left(50) + QChar(0xD800) + u"5"_s) << QString();
}

void TstNumbers::parseLongPastedText()
{
    QFETCH(QString, text);
    QFETCH(QString, general);

    Number value = 0;
    const Outcome outcome = outcomeOf([&] { value = parseNumber(text); });
    if (general.isEmpty()) {
        QCOMPARE(outcome.kind, u"EConvertError"_s);
        // The message has to quote the complete text, even at 100000 characters.
        QCOMPARE(outcome.message, notANumber(text));
    } else {
        QCOMPARE(outcome.kind, QString());
        QCOMPARE(generalText(value), general);
    }
}

void TstNumbers::generalAndFixedText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("fixed1");
    QTest::addColumn<QString>("fixed2");

    // The expression doubles as the row's tag. Going through UTF-8 lets the rows use the signs ×
    // and ÷ that evaluate() splits on.
    const auto row
        = [](const char *number, const char *general, const char *fixed1, const char *fixed2) {
              QTest::newRow(number) << QString::fromUtf8(number) << QString::fromUtf8(general)
                                    << QString::fromUtf8(fixed1) << QString::fromUtf8(fixed2);
          };
    row("0", "0", "0,0", "0,00");
    row("1", "1", "1,0", "1,00");
    row("12,5", "12,5", "12,5", "12,50");
    row("637,98", "637,98", "638,0", "637,98");
    // Fixed text is rounded from a double, so the nearest binary value decides what looks like a
    // tie. 0,05 is stored slightly above and gives 0,1, while 0,15 and 0,95 are stored slightly
    // below and give 0,1 and 0,9. True ties such as 0,25 and 0,125 are rounded away from zero.
    row("0,05", "0,05", "0,1", "0,05");
    row("0,25", "0,25", "0,3", "0,25");
    row("-0,25", "-0,25", "-0,3", "-0,25");
    row("0,125", "0,125", "0,1", "0,13");
    row("-0,125", "-0,125", "-0,1", "-0,13");
    row("0,15", "0,15", "0,1", "0,15");
    row("0,95", "0,95", "0,9", "0,95");
    // The double nearest to 2,675 is about 2,67499999999999982, which is below the half, hence
    // 2,67. For the same reason 1,005 gives 1,00.
    row("2,675", "2,675", "2,7", "2,67");
    row("1,005", "1,005", "1,0", "1,00");
    row("0,005", "0,005", "0,0", "0,01");
    // The sign is dropped when the rounded digits are all zero, and kept otherwise: -0,005 is
    // "0,0" with one decimal but "-0,01" with two.
    row("-0,005", "-0,005", "0,0", "-0,01");
    row("-0,04", "-0,04", "0,0", "-0,04");
    row("-0,004", "-0,004", "0,0", "0,00");
    row("-0", "0", "0,0", "0,00");
    row("99,95", "99,95", "100,0", "99,95");
    row("-99,995", "-99,995", "-100,0", "-100,00");
    row("10 ÷ 3", "3,33333333333333", "3,3", "3,33");
    row("2 ÷ 3", "0,666666666666667", "0,7", "0,67");
    row("100 ÷ 7", "14,2857142857143", "14,3", "14,29");
    row("0,1 + 0,2", "0,3", "0,3", "0,30");
    row("(1 ÷ 3) × 3", "1", "1,0", "1,00");
    row("7,5 ÷ 100 × 1,25", "0,09375", "0,1", "0,09");
    row("0,0001", "0,0001", "0,0", "0,00");
    // General text changes to exponent form below 0,0001, while fixed text stays in plain form and
    // shows zero.
    row("0,00001", "1E-5", "0,0", "0,00");
    row("0,000012345", "1,2345E-5", "0,0", "0,00");
    row("123456789,123456789", "123456789,123457", "123456789,1", "123456789,12");
    row("123456789012345", "123456789012345", "123456789012345,0", "123456789012345,00");
    row("999999999999999,5", "1E15", "1000000000000000,0", "1000000000000000,00");
    // The field holds the general text, already cut to 15 digits, so the fixed text is made from
    // 1234567890123460 and the final 6 of the input is gone.
    row("1234567890123456", "1,23456789012346E15", "1234567890123460,0", "1234567890123460,00");
    // From 1E18 on, fixed text gives up its decimals and looks the same for any number of them.
    row("1E18", "1E18", "1E18", "1E18");
    row("-1E20", "-1E20", "-1E20", "-1E20");
}

void TstNumbers::generalAndFixedText()
{
    QFETCH(QString, number);
    QFETCH(QString, general);
    QFETCH(QString, fixed1);
    QFETCH(QString, fixed2);

    QCOMPARE(generalText(evaluate(number)), general);

    // As a calculator does it: the field holds the general text and is rewritten.
    StringField one(general);
    ::fixedTextOfField(one, 1, QString());
    QCOMPARE(one.text(), fixed1);
    StringField two(general);
    ::fixedTextOfField(two, 2, QString());
    QCOMPARE(two.text(), fixed2);
}

// Calls fixedText with doubles directly, which reaches values that no field text can supply, such
// as infinity, and avoids the 15-digit cut of the general text.
void TstNumbers::fixedTextDirect_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");

    // Doubles of this size are 128 apart, so this is the last one before 1E18 and the largest to
    // be written in plain form.
    QTest::newRow("largest below 1E18") << 999999999999999872.0 << 2 << u"999999999999999872,00"_s;
    QTest::newRow("1E18") << 1e18 << 1 << u"1E18"_s;
    QTest::newRow("-1,5E20") << -1.5e20 << 1 << u"-1,5E20"_s;
    // The double nearest to 1e23 is slightly smaller. Exponent form shows 18 significant digits,
    // enough to make the difference visible.
    QTest::newRow("18 digits in exponent form") << 1e23 << 2 << u"9,99999999999999916E22"_s;
    QTest::newRow("negative zero") << -0.0 << 2 << u"0,00"_s;
    QTest::newRow("smallest denormal") << 5e-324 << 2 << u"0,00"_s;
    QTest::newRow("no decimals") << 637.98 << 0 << u"638"_s;
    QTest::newRow("carry through all digits") << 9.996 << 2 << u"10,00"_s;
    // 0.375 has an exact binary form, so this is a real tie and not an effect of the stored value.
    QTest::newRow("half of the last decimal, exactly") << 0.375 << 2 << u"0,38"_s;
    QTest::newRow("INF") << std::numeric_limits<double>::infinity() << 2 << u"INF"_s;
    QTest::newRow("-INF") << -std::numeric_limits<double>::infinity() << 2 << u"-INF"_s;
    QTest::newRow("NAN") << std::numeric_limits<double>::quiet_NaN() << 2 << u"NAN"_s;
}

void TstNumbers::fixedTextDirect()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);

    QCOMPARE(fixedText(value, decimals), fixed);
}

// The value is 0,digits × 10^exponent: digits "25" with exponent 1 is 2,5. The argument k is the
// number of significant digits to keep. A result of zero has one form: no digits, exponent 0 and
// no minus sign.
void TstNumbers::decimalForm_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<QByteArray>("digits");

    QTest::newRow("zero") << u"0"_s << 18 << false << 0 << QByteArray();
    // With no digit kept, the first digit still decides: 5 carries into a new leading 1, which is
    // 0,1 × 10^1, while 4 leaves zero.
    QTest::newRow("half up with k = 0") << u"0,5"_s << 0 << false << 1 << QByteArray("1");
    QTest::newRow("below half with k = 0") << u"0,4"_s << 0 << false << 0 << QByteArray();
    QTest::newRow("k < 0") << u"123"_s << -1 << false << 0 << QByteArray();
    // 9,99 cut to two digits rounds up to 10. The carry runs past the first digit, so the exponent
    // grows from 1 to 2 and the trailing zero is dropped.
    QTest::newRow("carry out of d1") << u"-9,99"_s << 2 << true << 2 << QByteArray("1");
    QTest::newRow("negative cut to zero") << u"-0,004"_s << 0 << false << 0 << QByteArray();
    QTest::newRow("trailing zeros dropped") << u"-2,50"_s << 5 << true << 1 << QByteArray("25");
    // The number is not zero, but its decimal form is. This is why the general text of 1E-4940 is
    // "0".
    QTest::newRow("denormal") << u"1E-4940"_s << 18 << false << 0 << QByteArray();
    // 19-digit integers are exact in the extended format; the 18th digit is
    // rounded to nearest with the tie going to the even digit.
    QTest::newRow("tie to even, down")
        << u"1000000000000000005"_s << 18 << false << 19 << QByteArray("1");
    QTest::newRow("tie to even, up")
        << u"1000000000000000015"_s << 18 << false << 19 << QByteArray("100000000000000002");
    QTest::newRow("just over the tie")
        << u"1000000000000000006"_s << 18 << false << 19 << QByteArray("100000000000000001");
    // More than 18 digits are not delivered. The extended value nearest to 0,1 differs from it
    // from about the 22nd digit on, and k = 40 must not bring that out.
    QTest::newRow("k above 18") << u"0,1"_s << 40 << false << 0 << QByteArray("1");
}

void TstNumbers::decimalForm()
{
    QFETCH(QString, number);
    QFETCH(int, k);
    QFETCH(bool, negative);
    QFETCH(int, exponent);
    QFETCH(QByteArray, digits);

    // The leading :: selects the free function under test; without it the name would mean this
    // test method. The same holds for fixedTextOfField and crownsOfField.
    const DecimalForm form = ::decimalForm(parseNumber(number), k);
    QCOMPARE(form.digits, digits);
    QCOMPARE(form.exponent, exponent);
    QCOMPARE(form.negative, negative);
}

// The field is written twice, first with the bare fixed text and then with the suffix added, and
// the partner once, with the field's final text plus its own suffix. For hidden crowns "638,0"
// becomes "638,00" and the partner gets "638,00 Kč".
void TstNumbers::fixedTextOfField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withPartner");
    QTest::addColumn<QString>("partnerSuffix");
    QTest::addColumn<QStringList>("fieldWrites");
    QTest::addColumn<QStringList>("partnerWrites");

    QTest::newRow("crowns in a hidden field and its partner")
        << u"637,98"_s << 1 << kSuffixCrownsHidden << true << kSuffixKc
        << QStringList {u"638,0"_s, u"638,00"_s} << QStringList {u"638,00 Kč"_s};
    QTest::newRow("crowns in a shown field")
        << u"637,98"_s << 1 << kSuffixCrowns << false << QString()
        << QStringList {u"638,0"_s, u"638,00 Kč"_s} << QStringList();
    QTest::newRow("litres") << u"8,68"_s << 2 << kSuffixLitres << false << QString()
                            << QStringList {u"8,68"_s, u"8,68 l"_s} << QStringList();
    // An empty suffix does not save the second write, so the same text appears twice.
    QTest::newRow("kilometres shown in the partner")
        << u"420"_s << 2 << QString() << true << kSuffixKm << QStringList {u"420,00"_s, u"420,00"_s}
        << QStringList {u"420,00 km"_s};
}

void TstNumbers::fixedTextOfField()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, suffix);
    QFETCH(bool, withPartner);
    QFETCH(QString, partnerSuffix);
    QFETCH(QStringList, fieldWrites);
    QFETCH(QStringList, partnerWrites);

    RecordingField field(text);
    // The starting text would remain if nothing were written. Rows without a partner pass a null
    // pointer, and the empty list then simply matches.
    RecordingField partner(u"unchanged"_s);
    ::fixedTextOfField(field, decimals, suffix, withPartner ? &partner : nullptr, partnerSuffix);
    QCOMPARE(field.writes, fieldWrites);
    QCOMPARE(partner.writes, partnerWrites);
}

// A crown amount's second decimal is a "0" appended to its fixed text; from
// 10^18 on the fixed text is in exponent form and takes none.
void TstNumbers::crownsOfField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withPartner");
    QTest::addColumn<QStringList>("fieldWrites");
    QTest::addColumn<QStringList>("partnerWrites");

    QTest::newRow("hidden field and partner")
        << u"637,98"_s << true << QStringList {u"638,0"_s, u"638,00"_s}
        << QStringList {u"638,00 Kč"_s};
    // The second decimal is not calculated: 1,519 is rounded to 1,5 and gets a "0", although two
    // real decimals would be 1,52.
    QTest::newRow("shown field") << u"1,519"_s << false << QStringList {u"1,5"_s, u"1,50 Kč"_s}
                                 << QStringList();
    QTest::newRow("just below 10^18")
        << u"999999999999999872"_s << false
        << QStringList {u"999999999999999872,0"_s, u"999999999999999872,00 Kč"_s} << QStringList();
    // The nearest double to this text is 1E18 itself, so the plain-looking input already falls
    // under the exponent form.
    QTest::newRow("rounds to 10^18") << u"999999999999999999"_s << false
                                     << QStringList {u"1E18"_s, u"1E18 Kč"_s} << QStringList();
    // Appending the "0" here would turn 2,604E19 into 2,604E190, a different number, so the hidden
    // field has to keep the fixed text as it is.
    QTest::newRow("hidden field in exponent form")
        << u"2,604E19"_s << true << QStringList {u"2,604E19"_s, u"2,604E19"_s}
        << QStringList {u"2,604E19 Kč"_s};
    QTest::newRow("negative, shown")
        << u"-1E20"_s << false << QStringList {u"-1E20"_s, u"-1E20 Kč"_s} << QStringList();
}

void TstNumbers::crownsOfField()
{
    QFETCH(QString, text);
    QFETCH(bool, withPartner);
    QFETCH(QStringList, fieldWrites);
    QFETCH(QStringList, partnerWrites);

    RecordingField field(text);
    RecordingField partner(u"unchanged"_s);
    ::crownsOfField(field, withPartner ? &partner : nullptr);
    QCOMPARE(field.writes, fieldWrites);
    QCOMPARE(partner.writes, partnerWrites);
    // What a hidden field keeps parses back to the amount of its fixed text.
    if (withPartner)
        QCOMPARE(parseNumber(field.text()), parseNumber(fieldWrites.first()));
}

// These texts split two kinds of failure: some are no numbers at all, and others are numbers in
// the extended format but too large for the double that fixed text is made from.
void TstNumbers::fixedTextOfFieldFaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("report");

    QTest::newRow("1E400") << u"1E400"_s << u"EOverflow"_s << u"Floating point overflow."_s;
    QTest::newRow("-1E400") << u"-1E400"_s << u"EOverflow"_s << u"Floating point overflow."_s;
    // The largest double is about 1,79769313486231571E308, and overflow begins halfway to the next
    // step, near 1,79769313486231581E308. The value ending in 59 is above that point; the one
    // ending in 58 in the next row is below it and rounds down.
    QTest::newRow("just above the largest double")
        << u"1,7976931348623159E308"_s << u"EOverflow"_s << u"Floating point overflow."_s;
    QTest::newRow("rounds down to the largest double")
        << u"1,7976931348623158E308"_s << QString() << QString();
    QTest::newRow("not a number") << u"abc"_s << u"EConvertError"_s
                                  << u"'abc' is not a valid floating point value."_s;
    QTest::newRow("empty") << QString() << u"EConvertError"_s
                           << u"'' is not a valid floating point value."_s;
}

void TstNumbers::fixedTextOfFieldFaults()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, report);

    // Parsing alone must succeed in the overflow rows, which shows that their fault comes from a
    // later step and not from parseNumber.
    QCOMPARE(
        outcomeOf([&] { parseNumber(text); }).kind, kind == u"EConvertError" ? kind : QString());

    RecordingField field(text);
    RecordingField partner(u"unchanged"_s);
    const Outcome outcome
        = outcomeOf([&] { ::fixedTextOfField(field, 1, u"0"_s, &partner, kSuffixKc); });
    QCOMPARE(outcome.kind, kind);
    if (kind.isEmpty()) {
        QCOMPARE(partner.writes.size(), 1);
        return;
    }
    QCOMPARE(failureReportText(outcome.message), report);
    // A fault must leave both fields untouched, so the conversion has to succeed before the first
    // write.
    QCOMPARE(field.writes, QStringList());
    QCOMPARE(partner.writes, QStringList());
}

// Division by zero has two kinds: EZeroDivide for a nonzero dividend and EInvalidOp for zero by
// zero, whatever the sign or spelling of the zeros. Results that are too large are faults, results
// that are too small are not.
void TstNumbers::arithmeticFaults_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("general");

    const QString zeroDivide = u"EZeroDivide"_s;
    const QString invalid = u"EInvalidOp"_s;
    const QString overflow = u"EOverflow"_s;

    QTest::newRow("5 ÷ 0") << u"5 ÷ 0"_s << zeroDivide << QString();
    QTest::newRow("-5 ÷ 0") << u"-5 ÷ 0"_s << zeroDivide << QString();
    // isZeroText accepts just the exact text "0", so a divisor typed as "00" gets past it and div
    // itself has to raise the fault.
    QTest::newRow("5 ÷ 00 (passes the zero test)") << u"5 ÷ 00"_s << zeroDivide << QString();
    QTest::newRow("0 ÷ 0") << u"0 ÷ 0"_s << invalid << QString();
    QTest::newRow("0,0 ÷ ,") << u"0,0 ÷ ,"_s << invalid << QString();
    QTest::newRow("0 ÷ -0") << u"0 ÷ -0"_s << invalid << QString();
    QTest::newRow("product overflows") << u"1E4000 × 1E4000"_s << overflow << QString();
    // Each operand fits the extended format, but the sum 2,2E4932 is above its limit of about
    // 1,19E4932.
    QTest::newRow("sum overflows") << u"1,1E4932 + 1,1E4932"_s << overflow << QString();
    QTest::newRow("difference overflows") << u"-1,1E4932 - 1,1E4932"_s << overflow << QString();
    QTest::newRow("quotient overflows") << u"1E4000 ÷ 1E-4000"_s << overflow << QString();
    QTest::newRow("underflow to zero") << u"1E-4000 × 1E-4000"_s << QString() << u"0"_s;
    QTest::newRow("underflow to a denormal") << u"1E-4900 ÷ 1E100"_s << QString() << u"0"_s;
    QTest::newRow("0 ÷ 5") << u"0 ÷ 5"_s << QString() << u"0"_s;
    QTest::newRow("no overflow at the edge") << u"1,1E4932 - 1E4932"_s << QString() << u"1E4931"_s;
}

void TstNumbers::arithmeticFaults()
{
    QFETCH(QString, expression);
    QFETCH(QString, kind);
    QFETCH(QString, general);

    Number value = 0;
    const Outcome outcome = outcomeOf([&] { value = evaluate(expression); });
    // An operand that failed to parse would appear here as EConvertError, so a matching kind also
    // shows that the fault came from the arithmetic.
    QCOMPARE(outcome.kind, kind);
    if (kind == u"EZeroDivide")
        QCOMPARE(failureReportText(outcome.message), u"Floating point division by zero."_s);
    else if (kind == u"EInvalidOp")
        QCOMPARE(failureReportText(outcome.message), u"Invalid floating point operation."_s);
    else if (kind == u"EOverflow")
        QCOMPARE(failureReportText(outcome.message), u"Floating point overflow."_s);
    else
        QCOMPARE(generalText(value), general);
}

void TstNumbers::nonFiniteOperands()
{
    // No parse or checked operation makes these; they must still never pass
    // silently into a NaN.
    const Number inf = std::numeric_limits<Number>::infinity();
    const Number nan = std::numeric_limits<Number>::quiet_NaN();
    QCOMPARE(outcomeOf([&] { add(inf, -inf); }).kind, u"EInvalidOp"_s);
    QCOMPARE(outcomeOf([&] { mul(Number(0), inf); }).kind, u"EInvalidOp"_s);
    QCOMPARE(outcomeOf([&] { div(inf, inf); }).kind, u"EInvalidOp"_s);
    // A quiet NaN passes through ordinary floating point addition without raising an exception, so
    // add and div have to detect it as an operand.
    QCOMPARE(outcomeOf([&] { add(nan, Number(1)); }).kind, u"EInvalidOp"_s);
    QCOMPARE(outcomeOf([&] { div(Number(1), nan); }).kind, u"EInvalidOp"_s);
    QCOMPARE(generalText(inf), u"INF"_s);
    QCOMPARE(generalText(-inf), u"-INF"_s);
    QCOMPARE(generalText(nan), u"NAN"_s);
    // An infinity that is already there converts as it is; EOverflow is for finite values that do
    // not fit, such as 1E400.
    QCOMPARE(toDouble(-inf), -std::numeric_limits<double>::infinity());
}

// Checks that a fault leaves nothing behind in the floating point environment that could affect
// the next calculation. fegetexcept is a GNU extension that returns the set of unmasked
// exceptions, so 0 means that none would raise a signal.
void TstNumbers::computesNormallyAfterFaults()
{
    loadArithmeticSettings();
    for (const QString &failing : {u"5 ÷ 0"_s, u"0 ÷ 0"_s, u"1E4000 × 1E4000"_s}) {
        QVERIFY(!outcomeOf([&] { evaluate(failing); }).kind.isEmpty());
        QVERIFY(!outcomeOf([] { toDouble(parseNumber(u"1E400"_s)); }).kind.isEmpty());

        // No exception may ever be unmasked, and rounding stays to nearest.
        QCOMPARE(fegetexcept(), 0);
        QCOMPARE(std::fegetround(), FE_TONEAREST);

        // A quotient and a rounding case with known results would both shift if precision or
        // rounding mode had changed.
        QCOMPARE(generalText(evaluate(u"10 ÷ 3"_s)), u"3,33333333333333"_s);
        StringField field(u"2,675"_s);
        ::fixedTextOfField(field, 2, kSuffixLitres);
        QCOMPARE(field.text(), u"2,67 l"_s);
    }
}

void TstNumbers::failureReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("report");

    // An empty message stays empty, so no lone full stop is shown.
    QTest::newRow("empty: no full stop") << QString() << QString();
    QTest::newRow("letter") << u"abc"_s << u"abc."_s;
    QTest::newRow("ends in a full stop") << u"Hotovo."_s << u"Hotovo."_s;
    // The last character's code decides. The rows put the limit between 46, the full stop, and 47,
    // the slash: apostrophe (39), comma, hyphen and full stop get nothing added, while slash and
    // letters do.
    QTest::newRow("ends in a comma (44)") << u"a,"_s << u"a,"_s;
    QTest::newRow("ends in a hyphen (45)") << u"a-"_s << u"a-"_s;
    QTest::newRow("ends in a slash (47)") << u"a/"_s << u"a/."_s;
    QTest::newRow("ends in an apostrophe") << u"'x'"_s << u"'x'"_s;
    QTest::newRow("ends in a Czech letter") << u"soubor č"_s << u"soubor č."_s;
    QTest::newRow("file message") << u"Cannot create file C:\\a.txt"_s
                                  << u"Cannot create file C:\\a.txt."_s;
}

void TstNumbers::failureReport()
{
    QFETCH(QString, message);
    QFETCH(QString, report);

    QCOMPARE(failureReportText(message), report);
    const Fault fault(message);
    // The fault keeps its message without the added full stop, and what() gives the same text as
    // UTF-8, so Czech letters survive the round trip.
    QCOMPARE(fault.message(), message);
    QCOMPARE(QString::fromUtf8(fault.what()), message);
}

// The test compares text and not value: "00", "0,0" and "-0" all parse to zero but are not zero
// texts. Divisions by them are left to the fault raised in div.
void TstNumbers::zeroTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zero");

    QTest::newRow("0") << u"0"_s << true;
    QTest::newRow("00") << u"00"_s << false;
    QTest::newRow("0,0") << u"0,0"_s << false;
    QTest::newRow("0,00") << u"0,00"_s << false;
    QTest::newRow("blank 0") << u" 0"_s << false;
    QTest::newRow("0 blank") << u"0 "_s << false;
    QTest::newRow(",") << u","_s << false;
    QTest::newRow("-0") << u"-0"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TstNumbers::zeroTest()
{
    QFETCH(QString, text);
    QFETCH(bool, zero);

    QCOMPARE(isZeroText(text), zero);
}

void TstNumbers::allowedChars()
{
    // The comma is the one character here that the two sets treat differently.
    for (QChar c : u"0123456789,"_s) {
        QVERIFY(isAllowedChar(c, kAllowedDigitsComma));
        QCOMPARE(isAllowedChar(c, kAllowedDigits), c != u',');
    }
    // Besides signs and letters, this covers the control characters that Enter, Escape and the
    // Ctrl shortcuts for copy, paste, cut and undo send as text. Backspace, code 8, is checked
    // below as the one that must get through.
    for (QChar c : u".-+ Ee\r\x1b\x03\x16\x18\x1a\u0661"_s) {
        QVERIFY(!isAllowedChar(c, kAllowedDigitsComma));
        QVERIFY(!isAllowedChar(c, kAllowedDigits));
    }
    QVERIFY(isAllowedChar(QChar(8), kAllowedDigits));
    QVERIFY(isAllowedChar(QChar(8), kAllowedDigitsComma));
    QVERIFY(!isAllowedChar(QChar(0), kAllowedDigits));
}

void TstNumbers::notices()
{
    RecordingNotices notices;
    // Calling through the base reference checks the way a caller that knows just the interface
    // would use it. Each record starts with "I:" or "E:" for its kind.
    Notices &boxes = notices;
    boxes.information(u"Zadejte spotřebu"_s);
    boxes.error(u"Stejné hodnoty"_s);
    QCOMPARE(notices.records(), (QStringList {u"I:Zadejte spotřebu"_s, u"E:Stejné hodnoty"_s}));
    notices.clear();
    QCOMPARE(notices.records(), QStringList());
}

void TstNumbers::periodSeparator()
{
    setDecimalSeparator(u'.');

    // The separators are not interchangeable: once the period is set, a comma makes the text
    // invalid.
    QCOMPARE(outcomeOf([] { parseNumber(u"7,5"_s); }).message, notANumber(u"7,5"_s));
    QCOMPARE(generalText(parseNumber(u"7.5"_s)), u"7.5"_s);
    QCOMPARE(generalText(parseNumber(u"12"_s)), u"12"_s);
    QCOMPARE(generalText(parseNumber(u"."_s)), u"0"_s);
    QCOMPARE(generalText(div(parseNumber(u"5"_s), parseNumber(u"100000"_s))), u"5E-5"_s);
    QCOMPARE(generalText(parseNumber(u"12345678901234567"_s)), u"1.23456789012346E16"_s);

    // A result written with "." parses again with ".".
    StringField field(generalText(div(parseNumber(u"8"_s), parseNumber(u"100"_s))));
    QCOMPARE(field.text(), u"0.08"_s);
    ::fixedTextOfField(field, 2, kSuffixLitres);
    QCOMPARE(field.text(), u"0.08 l"_s);

    // The separator is read at the moment of the conversion.
    setDecimalSeparator(u',');
    QCOMPARE(generalText(parseNumber(u"7,5"_s)), u"7,5"_s);
    // Formatting follows the new separator just as parsing does.
    QCOMPARE(fixedText(0.5, 1), u"0,5"_s);
}

void TstNumbers::systemSeparator()
{
    // The "#" is a marker that no system is expected to use, so the comparison below fails if
    // reading the system setting changes nothing.
    setDecimalSeparator(u'#');
    readDecimalSeparatorFromSystem();
    const QString point = QLocale::system().decimalPoint();
    // QLocale gives the decimal point as a string. Its first character is taken, and a period
    // stands in if it is empty.
    QCOMPARE(decimalSeparator(), point.isEmpty() ? QChar(u'.') : point.front());
}

namespace {

// Switches LC_NUMERIC to a locale with a decimal comma: an installed one, or
// one compiled from the system's locale sources into a temporary directory.
bool setCommaNumericLocale(const QTemporaryDir &dir)
{
    // setlocale returns null for a locale that is not installed and then changes nothing, so the
    // first name that works stays in force.
    for (const char *name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    if (!dir.isValid())
        return false;
    QProcess localedef;
    localedef.start(
        u"localedef"_s, {u"-i"_s, u"cs_CZ"_s, u"-f"_s, u"UTF-8"_s, dir.filePath(u"cs_CZ.UTF-8"_s)});
    // The wait has no time limit, and a localedef that cannot be started ends in false. The exit
    // code is not consulted; whether the locale is usable is decided by setlocale below.
    if (!localedef.waitForFinished(-1) || localedef.exitStatus() != QProcess::NormalExit)
        return false;
    // LOCPATH tells the GNU C library where to look for compiled locales. It is set just around
    // this call, so later lookups do not search the temporary directory.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const bool set = std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return set;
}

} // namespace

void TstNumbers::immuneToProcessLocale()
{
    // Qt sets the process locale from the environment; one with a decimal comma
    // must not change what the C library writes or reads for us.
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    const QTemporaryDir dir;
    if (!setCommaNumericLocale(dir))
        QSKIP("no locale with a decimal comma can be set");
    char probe[16];
    // Proves that the C library really writes a decimal comma now; otherwise the checks below
    // would pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);

    QString parsed, fixed, comma;
    // The results are collected first and compared after the locale is restored. A failing
    // QCOMPARE returns from the function at once and would leave the comma locale set for whatever
    // runs next; outcomeOf likewise keeps a fault from skipping the restore.
    const Outcome outcome = outcomeOf([&] {
        setDecimalSeparator(u'.');
        parsed = generalText(parseNumber(u"2.675"_s));
        fixed = fixedText(2.675, 2);
        setDecimalSeparator(u',');
        comma = generalText(parseNumber(u"0,125"_s));
    });
    std::setlocale(LC_NUMERIC, previous.constData());

    QCOMPARE(outcome.message, QString());
    QCOMPARE(QByteArray(probe), QByteArray("2,5"));
    QCOMPARE(parsed, u"2.675"_s);
    QCOMPARE(fixed, u"2.67"_s);
    QCOMPARE(comma, u"0,125"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
