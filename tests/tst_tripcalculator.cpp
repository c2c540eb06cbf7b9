/*
 * Checks the trip calculator without any window: a fixture holds its fields as plain strings, logs
 * each write and turns a fault into a returned message. Tests set the inputs, press once or more,
 * then compare results, notices and the order of writes. A press reads back amounts that an
 * earlier press left in the result fields, so expected texts depend on how many presses came
 * before. Each test therefore builds its own fixture, and shares only the decimal separator set at
 * the start.
 */
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"
#include "numbers/textfield.h"
#include "support/recordingnotices.h"
#include "support/sampletrip.h"
#include "trip/tripcalculator.h"

#include <QMap>
#include <QTest>

#include <deque>

namespace {

// A field that notes every write, so the order of a press can be checked.
class LoggedField : public StringField
{
public:
    // The starting text goes straight to the base class, so it is not logged. The log is borrowed
    // and must stay at the same address while the field is written to.
    LoggedField(const QString &name, const QString &text, QStringList *log)
        : StringField(text)
        , m_name(name)
        , m_log(log)
    {
    }

    void setText(const QString &text) override
    {
        // Logged even when the text stays the same: a field formatted in two steps gives two
        // entries, such as L03=8,68 and then L03=8,68 l.
        m_log->append(m_name + QLatin1Char('=') + text);
        StringField::setText(text);
    }

private:
    QString m_name;
    QStringList *m_log;
};

using namespace SampleTrip;

// The trip panel's fields as plain strings, at their starting texts.
class Trip
{
public:
    // The fields must exist before the calculator is made, because the TripFields list
    // dereferences what f() finds for each name.
    Trip()
    {
        for (qsizetype i = 0; i < kInputs.size(); ++i)
            add(kInputs[i], kStartInputs[i]);
        for (qsizetype i = 0; i < kResults.size(); ++i)
            add(kResults[i], kStartResults[i]);
        // In the order of the members: Edit1..Edit9, L00..L12, LCC.
        calculator
            = std::make_unique<TripCalculator>(TripFields {*f("Edit1"), *f("Edit2"), *f("Edit3"),
                *f("Edit4"), *f("Edit5"), *f("Edit6"), *f("Edit7"), *f("Edit8"), *f("Edit9"),
                *f("L00"), *f("L01"), *f("L02"), *f("L03"), *f("L04"), *f("L05"), *f("L06"),
                *f("L07"), *f("L08"), *f("L09"), *f("L10"), *f("L11"), *f("L12"), *f("LCC")});
    }

    // A name that was never added gives a null pointer, so callers may use only names from kInputs
    // and kResults.
    TextField *f(const QString &name) { return m_byName.value(name); }

    // Expects one text for each name in kInputs, in that order; a shorter list would be read past
    // its end.
    void setInputs(const QStringList &texts)
    {
        for (qsizetype i = 0; i < kInputs.size(); ++i)
            f(kInputs[i])->setText(texts[i]);
        // Filling in the inputs is logged as well. Clearing here makes the log start with the
        // first write of the next press.
        log.clear();
    }

    QStringList texts(const QStringList &names)
    {
        QStringList out;
        for (const QString &name : names)
            out << f(name)->text();
        return out;
    }
    QStringList results() { return texts(kResults); }

    // One press; returns the message of the fault that ended it, if any.
    QString press()
    {
        // Only a Fault becomes a message; another exception would pass through to the test. An
        // empty string means that the press ran to its end, which is also the case when it only
        // gave a notice.
        try {
            calculator->press(notices);
        } catch (const Fault &fault) {
            return fault.message();
        }
        return QString();
    }

    // Checks for faults only, not for notices. A failing QCOMPARE leaves this helper, not the test
    // that called it.
    void pressTimes(int n)
    {
        for (int i = 0; i < n; ++i)
            QCOMPARE(press(), QString());
    }

    QStringList log;
    RecordingNotices notices;
    std::unique_ptr<TripCalculator> calculator;

private:
    // Registers a field under its name. The map does not own it; the deque does.
    void add(const QString &name, const QString &text)
    {
        m_fields.emplace_back(name, text, &log);
        m_byName.insert(name, &m_fields.back());
    }

    // A deque, because adding at its end leaves the addresses of earlier elements valid. A vector
    // could move them and break the pointers in m_byName.
    std::deque<LoggedField> m_fields;
    QMap<QString, TextField *> m_byName;
};

// Builds an expected list from a known one by replacing the texts of the named fields. The list
// and names must run in the same order, and each key must occur in names, since indexOf gives -1
// for one that does not. The list is a copy, so the shared constants stay as they are.
QStringList withTexts(
    QStringList list, const QMap<QString, QString> &changes, const QStringList &names)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        list[names.indexOf(it.key())] = it.value();
    return list;
}

} // namespace

class TstTripCalculator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test. The inputs and expected texts are all written with
    // a comma, such as 0,062.
    void initTestCase() { setDecimalSeparator(QChar(',')); }

    void sampleTrip_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("press 1") << 1 << kAfterPress1;
        QTest::newRow("press 2") << 2 << kAfterPress2;
        QTest::newRow("press 3") << 3 << kAfterPress3;
        // Three presses reach a steady state. The first puts the further costs, 360, in L10; the
        // second adds them to the fuel, 637,98 + 360 = 997,98; the third divides that total into
        // the shares. A fourth finds the same old values and repeats the result.
        QTest::newRow("press 4 changes nothing") << 4 << kAfterPress3;
    }

    void sampleTrip()
    {
        QFETCH(int, presses);
        QFETCH(QStringList, expected);
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(presses);
        QCOMPARE(trip.results(), expected);
        QCOMPARE(trip.texts(kInputs), kExample);
        QVERIFY(trip.notices.records().isEmpty());
    }

    // The general texts of the compute phase, then each field's fixed text
    // and suffix, partners right after their hidden field.
    void firstPressWritesInOrder()
    {
        Trip trip;
        trip.setInputs(kExample);
        QCOMPARE(trip.press(), QString());
        // L04 and L05 are 0 although L00 has just been written: the shares use the total as it
        // stood before the press. Crown amounts are written twice, first rounded to one decimal
        // and then with a 0 added, so 637,98 becomes 638,0 and then 638,00.
        const QStringList expected {"L00=637,98", "L01=0,062", "L02=1,519", "L03=8,68", "L04=0",
            "L05=0", "L06=420", "L07=26,04", "L08=264", "L09=637,98", "L10=360", "L00=638,0",
            "L00=638,00", "LCC=638,00 Kč", "L02=1,5", "L02=1,50 Kč", "L01=0,06", "L01=0,06 l",
            "L03=8,68", "L03=8,68 l", "L04=0,0", "L04=0,00 Kč", "L05=0,0", "L05=0,00 Kč",
            "L06=420,00", "L06=420,00 km", "L07=26,04", "L07=26,04 l", "L08=264,0", "L08=264,00",
            "L11=264,00 Kč", "L09=638,0", "L09=638,00 Kč", "L10=360,0", "L10=360,00",
            "L12=360,00 Kč"};
        QCOMPARE(trip.log, expected);
    }

    void pressOnStartingTexts()
    {
        Trip trip;
        QCOMPARE(trip.press(), QString());
        QCOMPARE(trip.notices.records(), QStringList {"I:" + kNeedConsumption});
        // Even a refused press goes on to the formatting. Only these three texts change, because
        // the other starting texts already look like a formatted zero.
        QCOMPARE(trip.results(),
            withTexts(
                kStartResults, {{"L00", "0,00"}, {"L08", "0,00"}, {"L10", "0,00"}}, kResults));
    }

    // With the sample values the comparison is 360 - 264 = 96. The shares come from the kept
    // total: 998 / 4 = 249,5, and 249,5 / 3 = 83,17, shown as 83,20.
    void refusedPressKeepsPreviousTotal()
    {
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(2);
        trip.f("Edit1")->setText("0");
        trip.log.clear();
        QCOMPARE(trip.press(), QString());
        QCOMPARE(trip.notices.records(), QStringList {"I:" + kNeedConsumption});
        // No fuel now: the comparison is the old further costs minus the old
        // comparison total, the shares still divide the old total.
        QCOMPARE(trip.results(),
            withTexts(kAfterPress2,
                {{"L01", "0,00 l"}, {"L02", "0,00 Kč"}, {"L03", "0,00 l"}, {"L04", "249,50 Kč"},
                    {"L05", "83,20 Kč"}, {"L07", "0,00 l"}, {"L09", "96,00 Kč"}},
                kResults));
        QCOMPARE(trip.log.first(), QStringLiteral("L01=0"));
        QVERIFY(!trip.log.contains("L00=997,98"));
    }

    void firstFailingCheckSpeaks_data()
    {
        QTest::addColumn<QStringList>("zeroFields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fault");
        // The only row without a fault: the numbers of trips and travellers are still not zero, so
        // both divisions work.
        QTest::newRow("Edit1") << QStringList {"Edit1"} << kNeedConsumption << QString();
        QTest::newRow("Edit3 before Edit4") << QStringList {"Edit3", "Edit4"} << kNeedKilometres
                                            << "Invalid floating point operation";
        // The notice does not end the press. The old total is 0, so L04 is 0 / 4 = 0, and L05 then
        // divides 0 by 0 trips, which is reported as an invalid operation.
        QTest::newRow("Edit4") << QStringList {"Edit4"} << kNeedTrips
                               << "Invalid floating point operation";
        QTest::newRow("Edit5") << QStringList {"Edit5"} << kNeedTravellers
                               << "Invalid floating point operation";
        QTest::newRow("all five") << QStringList {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}
                                  << kNeedConsumption << "Invalid floating point operation";
    }

    void firstFailingCheckSpeaks()
    {
        QFETCH(QStringList, zeroFields);
        QFETCH(QString, message);
        QFETCH(QString, fault);
        Trip trip;
        trip.setInputs(kExample);
        for (const QString &name : zeroFields)
            trip.f(name)->setText("0");
        QCOMPARE(trip.press(), fault);
        QCOMPARE(trip.notices.records(), QStringList {"I:" + message});
        // Without a fault the formatting turns the starting 0 into 0,00. A fault ends the press
        // before that, and L00 keeps its bare 0.
        QCOMPARE(trip.f("L00")->text(), fault.isEmpty() ? QString("0,00") : QString("0"));
    }

    // Edit2 and Edit5 both "0": only Edit2 speaks, then the share divides by
    // zero after L01 to L03 were written as general texts.
    void refusedPressThenDivisionFault()
    {
        Trip trip;
        trip.setInputs(kExample);
        trip.f("Edit2")->setText("0");
        trip.f("Edit5")->setText("0");
        trip.log.clear();
        QCOMPARE(trip.press(), QStringLiteral("Invalid floating point operation"));
        QCOMPARE(trip.notices.records(), QStringList {"I:" + kNeedFuelPrice});
        QCOMPARE(trip.log, (QStringList {"L01=0,062", "L02=0", "L03=8,68"}));
        QCOMPARE(trip.results(),
            withTexts(kStartResults, {{"L01", "0,062"}, {"L02", "0"}, {"L03", "8,68"}}, kResults));
    }

    // Texts that pass the zero test but have the value zero.
    void zeroValueDivisors_data()
    {
        QTest::addColumn<int>("pressesBefore");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("expected");

        const QStringList partial {"0,062", "1,519", "8,68"};
        // No earlier press means an old total of 0, so the share is 0 / 0: an invalid operation,
        // not a division by zero.
        QTest::newRow("00 travellers, no old total")
            << 0 << "Edit5"
            << "00"
            << "Invalid floating point operation"
            << withTexts(kStartResults,
                   {{"L00", "637,98"}, {"L01", "0,062"}, {"L02", "1,519"}, {"L03", "8,68"}},
                   kResults);
        // Here the old total is 638, and dividing it by zero gives the other message. The new
        // total, 637,98 + 360 = 997,98, was already written and stays as a general text.
        QTest::newRow("comma travellers after a press")
            << 1 << "Edit5"
            << ","
            << "Floating point division by zero"
            << withTexts(kAfterPress1,
                   {{"L00", "997,98"}, {"L01", "0,062"}, {"L02", "1,519"}, {"L03", "8,68"}},
                   kResults);
        // Zero trips make the fuel cost 0, so the total is only the old further costs, 360. The
        // share per traveller, 638 / 4 = 159,5, is still written; dividing that by the trips then
        // fails.
        QTest::newRow("0,0 trips after a press")
            << 1 << "Edit4"
            << "0,0"
            << "Floating point division by zero"
            << withTexts(kAfterPress1,
                   {{"L00", "360"}, {"L01", "0,062"}, {"L02", "1,519"}, {"L03", "8,68"},
                       {"L04", "159,5"}},
                   kResults);
    }

    void zeroValueDivisors()
    {
        QFETCH(int, pressesBefore);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, fault);
        QFETCH(QStringList, expected);
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(pressesBefore);
        trip.f(field)->setText(text);
        QCOMPARE(trip.press(), fault);
        QVERIFY(trip.notices.records().isEmpty());
        QCOMPARE(trip.results(), expected);

        // The next good press parses the general texts left behind.
        trip.f(field)->setText(kExample[kInputs.indexOf(field)]);
        QCOMPARE(trip.press(), QString());
        QCOMPARE(trip.results().mid(0, 3), kAfterPress1.mid(0, 3));
    }

    void conversionFaultWritesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("two commas") << "Edit3"
                                    << "1,2,3";
        QTest::newRow("empty") << "Edit8"
                               << "";
        QTest::newRow("pasted letters") << "Edit6"
                                        << "abc";
        QTest::newRow("blank inside") << "Edit9"
                                      << "1 2";
    }

    void conversionFaultWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(1);
        // A zero in a checked field must not speak: parsing comes first.
        trip.f("Edit1")->setText("0");
        trip.f(field)->setText(text);
        // The two changes above were logged too; without this the check for an empty log would
        // fail.
        trip.log.clear();
        QCOMPARE(
            trip.press(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        QVERIFY(trip.notices.records().isEmpty());
        QVERIFY(trip.log.isEmpty());
        QCOMPARE(trip.results(), kAfterPress1);
    }

    // The further costs total shows at once, reaches the total and the
    // comparison one press later and the shares two presses later.
    void furtherCostsPropagate()
    {
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(3);
        trip.f("Edit8")->setText("150");
        const QStringList watched {"L12", "L00", "LCC", "L09", "L04", "L05"};
        // One row for each press after the change from 360 to 450. The total first still adds the
        // old 360, then gives 637,98 + 450 = 1087,98, shown as 1088,00. The comparison follows it:
        // 1088 - 264 = 824. The shares come one press later, 1088 / 4 = 272 and 272 / 3 = 90,67,
        // shown as 90,70. The last row shows that nothing moves after that.
        const QList<QStringList> expected {
            {"450,00 Kč", "998,00", "998,00 Kč", "734,00 Kč", "249,50 Kč", "83,20 Kč"},
            {"450,00 Kč", "1088,00", "1088,00 Kč", "824,00 Kč", "249,50 Kč", "83,20 Kč"},
            {"450,00 Kč", "1088,00", "1088,00 Kč", "824,00 Kč", "272,00 Kč", "90,70 Kč"},
            {"450,00 Kč", "1088,00", "1088,00 Kč", "824,00 Kč", "272,00 Kč", "90,70 Kč"},
        };
        for (const QStringList &after : expected) {
            QCOMPARE(trip.press(), QString());
            QCOMPARE(trip.texts(watched), after);
        }
    }

    void clearWritesStartingTexts()
    {
        Trip trip;
        trip.setInputs(kExample);
        trip.pressTimes(3);
        trip.log.clear();
        trip.calculator->clear();
        QVERIFY(trip.notices.records().isEmpty());
        QCOMPARE(trip.results(), kStartResults);
        QCOMPARE(trip.texts(kInputs), kStartInputs);
        QStringList order;
        // Keeps only the field name before the equals sign. The texts themselves were compared
        // above, so this checks just the order: results first, then inputs.
        for (const QString &write : trip.log)
            order << write.section('=', 0, 0);
        QCOMPARE(order,
            (QStringList {"L00", "L01", "L02", "L03", "L04", "L05", "L06", "L07", "L08", "L09",
                "L10", "L11", "L12", "LCC", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                "Edit7", "Edit8", "Edit9"}));

        // The three-press count starts again from old values of zero.
        trip.setInputs(kExample);
        trip.pressTimes(1);
        QCOMPARE(trip.results(), kAfterPress1);
    }

    // Crown amounts round to one decimal from the general text, a half away
    // from zero; litres and kilometres keep two.
    void roundingOfShownAmounts()
    {
        Trip trip;
        trip.setInputs({"7,5", "1,25", "1", "1", "1", "0,05", "1", "0,25", "1"});
        trip.pressTimes(3);
        // 7,5 / 100 x 1,25 = 0,09375
        QCOMPARE(trip.f("L02")->text(), QStringLiteral("0,10 Kč"));
        // 0,075 as a double lies just below the half.
        QCOMPARE(trip.f("L01")->text(), QStringLiteral("0,07 l"));
        QCOMPARE(trip.f("L11")->text(), QStringLiteral("0,10 Kč"));
        // 0,25 is exact as a double, so this is a true half and shows the rounding away from zero:
        // 0,3, then the added 0.
        QCOMPARE(trip.f("L12")->text(), QStringLiteral("0,30 Kč"));
        QCOMPARE(trip.f("L08")->text(), QStringLiteral("0,10"));
    }

    void largeAmountsWithoutSeparators()
    {
        Trip trip;
        trip.setInputs({"9999", "99999", "9999", "9999", "1", "0", "1", "0", "1"});
        trip.pressTimes(1);
        QCOMPARE(trip.f("L06")->text(), QStringLiteral("99980001,00 km"));
        // 9999 x 9999 km at 99,99 l per km and 99999 per litre is 999690032998700,01. All the
        // digits before the comma must appear, with no exponent and no grouping.
        QCOMPARE(trip.f("LCC")->text(), QStringLiteral("999690032998700,00 Kč"));
    }
};

// The fields are strings, not widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstTripCalculator)

#include "tst_tripcalculator.moc"
