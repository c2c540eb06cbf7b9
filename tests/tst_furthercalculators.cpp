/*
 * Runs the four calculators on plain text fields instead of widgets. A Panel makes the fields by
 * control name, binds the calculators to them and turns each press into a list of reports. The
 * tests then compare those reports, the texts left in the fields and the logged order of changes.
 * The decimal separator is shared by the whole run: it is set to a comma at the start, and the one
 * test that changes it sets it back.
 */
#include "further/fillupcalculator.h"
#include "further/odometercalculator.h"
#include "further/rangecalculator.h"
#include "further/tankconsumptioncalculator.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"
#include "support/recordingnotices.h"

#include <QTest>

#include <map>

namespace {

// The start texts of every control the four calculators read or write.
const std::map<QString, QString> kStartTexts = {
    {"Edit10", "0"},
    {"Edit11", "0"},
    {"Label31", "0"},
    {"Label13", "0,00 km"},
    {"Edit12", "0"},
    {"Edit13", "0"},
    {"Edit14", "0"},
    {"Label32", "0"},
    {"Label17", "0,00 l"},
    {"Edit15", "0"},
    {"Edit16", "0"},
    {"Edit18", "0"},
    {"Label37", "0"},
    {"Label38", "0"},
    {"Label24", "0 km"},
    {"Label26", "0 l"},
    {"Label28", "0,00 l"},
    {"Edit19", "0"},
    {"Edit17", "0"},
    {"Label36", "0"},
};

// The fields of each calculator, in the order its clear button writes them.
const std::map<QString, QStringList> kFieldsOf = {
    {"range", {"Edit10", "Edit11", "Label31", "Label13"}},
    {"tank", {"Edit12", "Edit13", "Edit14", "Label17", "Label32"}},
    {"fillup",
        {"Edit15", "Edit16", "Edit18", "Label24", "Label26", "Label28", "Label37", "Label38"}},
    {"odometer", {"Edit19", "Edit17", "Label36"}},
};

// A control's text that notes every change of it, so the order of the steps
// can be seen. Writes of the text a field already holds are no change.
class LoggedField : public TextField
{
public:
    LoggedField(const QString &name, const QString &text, QStringList *log)
        : m_name(name)
        , m_text(text)
        , m_log(log)
    {
    }
    QString text() const override { return m_text; }
    void setText(const QString &text) override
    {
        // Has to compare before the assignment below. A field at "0" given "6,2" logs one entry;
        // given "6,2" again it logs none.
        if (text != m_text)
            m_log->append(m_name + "<-" + text);
        m_text = text;
    }

private:
    QString m_name;
    QString m_text;
    // Not owned: it points to the log of the Panel that holds the field.
    QStringList *m_log;
};

// The panel without widgets: every field at its start text.
class Panel
{
public:
    // The fields go in the order each constructor takes them, which is not the order of clearing:
    // tank is given Label32 before Label17, but its clear writes Label17 first.
    Panel()
        : range({f("Edit10"), f("Edit11"), f("Label31"), f("Label13")})
        , tank({f("Edit12"), f("Edit13"), f("Edit14"), f("Label32"), f("Label17")})
        , fillUp({f("Edit15"), f("Edit16"), f("Edit18"), f("Label37"), f("Label38"), f("Label24"),
              f("Label26"), f("Label28")})
        , odometer({f("Edit19"), f("Edit17"), f("Label36")})
    {
    }

    // Gives the same field for the same name each time. The calculators can hold on to the
    // reference because a std::map does not move its elements when others are added. A name
    // without a start text makes at() throw.
    LoggedField &f(const QString &name)
    {
        auto it = m_fields.find(name);
        if (it == m_fields.end())
            it = m_fields.try_emplace(name, name, kStartTexts.at(name), &log).first;
        return it->second;
    }

    // Runs one press; boxes are returned as "I:"/"E:" and a fault that ends
    // the press as "F:" with its message.
    QStringList press(const QString &what)
    {
        RecordingNotices notices;
        QString fault;
        // The compute of fillUp also takes a callback, which here runs fillUpStep on the same
        // calculator at once. The clears take no notices, so they can report only by a fault.
        try {
            if (what == "range")
                range.compute(notices);
            else if (what == "tank")
                tank.compute(notices);
            else if (what == "fillup")
                fillUp.compute(notices, [this] { fillUp.fillUpStep(); });
            else if (what == "odometer")
                odometer.compute(notices);
            else if (what == "clear range")
                range.clear();
            else if (what == "clear tank")
                tank.clear();
            else if (what == "clear fillup")
                fillUp.clear();
            else if (what == "clear odometer")
                odometer.clear();
            else
                qFatal("unknown press %s", qPrintable(what));
        } catch (const Fault &failure) {
            fault = "F:" + failure.message();
        }
        QStringList reports = notices.records();
        // A caught fault is never null, as it starts with "F:". It goes after the boxes, since it
        // ended the press: the fill-up start state gives its "E:" box first and then the fault.
        if (!fault.isNull())
            reports << fault;
        return reports;
    }

    // "Edit10=6,2" sets a field; anything else is a press that must go through
    // without a box or a fault.
    void apply(const QStringList &steps)
    {
        // Steps run in the given order, so a list can compute a result and then change an input. A
        // failed check leaves only this function; the caller has to ask whether the test has
        // failed.
        for (const QString &step : steps) {
            // Splits at the first equals sign. "Edit11=" sets an empty text, while "range" has no
            // sign, gives -1 and is run as a press.
            const qsizetype eq = step.indexOf('=');
            if (eq > 0)
                f(step.left(eq)).setText(step.mid(eq + 1));
            else
                QVERIFY2(press(step).isEmpty(), qPrintable(step));
        }
    }

private:
    // Before the calculators: the fields are made on first use, while the
    // calculators are being constructed.
    std::map<QString, LoggedField> m_fields;

public:
    // Stands before the calculators because members are constructed in order of declaration: the
    // fields made for them are given the address of this list, which should exist by then.
    QStringList log;
    RangeCalculator range;
    TankConsumptionCalculator tank;
    FillUpCalculator fillUp;
    OdometerCalculator odometer;
};

} // namespace

class TstFurtherCalculators : public QObject
{
    Q_OBJECT

private slots:
    // The rows write their numbers with a comma, and both reading and formatting depend on this
    // setting.
    void initTestCase() { setDecimalSeparator(QChar(',')); }

    // One press after the setup steps; every field of the calculator that the
    // row does not name must have kept the text it had before the press.
    void press_data()
    {
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("reports");
        // Holds whole entries such as "Label31=0,00", only for fields whose text the press changes
        // or which the row wants to state outright.
        QTest::addColumn<QStringList>("expected");

        // The placeholder takes the rejected text as typed, so an empty field shows as two quotes
        // with nothing between.
        const QString convert = "F:'%1' is not a valid floating point value";
        const QString zeroDivide = "F:Floating point division by zero";
        const QString invalidOp = "F:Invalid floating point operation";
        const QStringList rangeExample {"Edit10=6,2", "Edit11=45"};
        const QStringList fillUpExample {"Edit15=12500", "Edit16=13150", "Edit18=42,5"};

        // The box does not end the press: the result labels are still rewritten, so Label31 goes
        // from "0" to "0,00".
        QTest::newRow("range: start state")
            << "range" << QStringList {} << QStringList {"I:Musíte zadat spotřebu paliva!"}
            << QStringList {"Label31=0,00", "Label13=0,00 km"};
        // 45 litres at 6,2 per 100 km: 45 / 6,2 * 100 = 725,806..., shown as 725,81.
        QTest::newRow("range: example") << "range" << rangeExample << QStringList {}
                                        << QStringList {"Label31=725,81", "Label13=725,81 km"};
        // A refused input leaves the earlier result standing instead of resetting it to zero.
        QTest::newRow("range: litres 0 after a result")
            << "range" << rangeExample + QStringList {"range", "Edit11=0"}
            << QStringList {"I:Musíte zadat počet litrů paliva!"}
            << QStringList {"Label31=725,81", "Label13=725,81 km"};
        QTest::newRow("range: no digit grouping")
            << "range" << QStringList {"Edit10=0,01", "Edit11=9999"} << QStringList {}
            << QStringList {"Label31=99990000,00", "Label13=99990000,00 km"};
        // The consumption is still "0" here, yet no box appears: the empty litres fail to convert
        // first, and the labels stay as they were.
        QTest::newRow("range: empty litres beat the zero test")
            << "range" << QStringList {"Edit11="} << QStringList {convert.arg("")}
            << QStringList {};
        QTest::newRow("range: two commas") << "range" << QStringList {"Edit10=1,2,3", "Edit11=45"}
                                           << QStringList {convert.arg("1,2,3")} << QStringList {};
        // The zero test goes by the text "0", so "0,0" passes it and the division of 45 by zero
        // raises the fault. The earlier result survives.
        QTest::newRow("range: consumption 0,0 after a result")
            << "range" << rangeExample + QStringList {"range", "Edit10=0,0"}
            << QStringList {zeroDivide} << QStringList {};
        // Both texts read as zero without being "0", so this is zero over zero, which is reported
        // as an invalid operation and not as a division by zero.
        QTest::newRow("range: comma by 00") << "range" << QStringList {"Edit10=,", "Edit11=00"}
                                            << QStringList {invalidOp} << QStringList {};

        QTest::newRow("tank: start state")
            << "tank" << QStringList {} << QStringList {"I:Musíte zadat kapacitu nádrže!"}
            << QStringList {"Label32=0,00", "Label17=0,00 l"};
        // Fuel used over distance: (50 - 7) / 610 * 100 = 7,049..., shown as 7,05.
        QTest::newRow("tank: example")
            << "tank" << QStringList {"Edit12=50", "Edit13=7", "Edit14=610"} << QStringList {}
            << QStringList {"Label32=7,05", "Label17=7,05 l"};
        // Nothing refuses a negative amount used: (40 - 45) / 100 * 100 = -5.
        QTest::newRow("tank: reserve above capacity")
            << "tank" << QStringList {"Edit12=40", "Edit13=45", "Edit14=100"} << QStringList {}
            << QStringList {"Label32=-5,00", "Label17=-5,00 l"};
        QTest::newRow("tank: reserve 0 refused")
            << "tank" << QStringList {"Edit12=50", "Edit13=0", "Edit14=610"}
            << QStringList {"I:Musíte zadat počet litrů rezervy!"}
            << QStringList {"Label32=0,00", "Label17=0,00 l"};
        // The same value as in the row above, but not the same text, so it is taken as a real
        // reserve of nothing: 50 / 610 * 100 = 8,196..., shown as 8,20.
        QTest::newRow("tank: reserve 0,0 accepted")
            << "tank" << QStringList {"Edit12=50", "Edit13=0,0", "Edit14=610"} << QStringList {}
            << QStringList {"Label32=8,20", "Label17=8,20 l"};
        QTest::newRow("tank: kilometres 0 after a result")
            << "tank" << QStringList {"Edit12=50", "Edit13=7", "Edit14=610", "tank", "Edit14=0"}
            << QStringList {"I:Musíte zadat počet najetých kilometrů!"}
            << QStringList {"Label32=7,05", "Label17=7,05 l"};
        QTest::newRow("tank: kilometres 00")
            << "tank" << QStringList {"Edit12=50", "Edit13=7", "Edit14=00"}
            << QStringList {zeroDivide} << QStringList {};
        // Capacity equal to reserve leaves 0 on top and the comma reads as 0 below, hence the
        // invalid operation; the row before has 43 on top and gets the division fault.
        QTest::newRow("tank: nothing used over ,")
            << "tank" << QStringList {"Edit12=50", "Edit13=50", "Edit14=,"}
            << QStringList {invalidOp} << QStringList {};

        // The distance is 13150 - 12500 = 650 and the rate 42,5 / 650 * 100 = 6,538..., shown as
        // 6,54.
        QTest::newRow("fillup: example")
            << "fillup" << fillUpExample << QStringList {}
            << QStringList {"Label37=42,5", "Label38=650", "Label28=6,54 l", "Label24=650 km",
                   "Label26=42,5 l"};
        // The box about equal readings does not stop the press; it goes on to divide zero litres
        // by zero kilometres.
        QTest::newRow("fillup: start state")
            << "fillup" << QStringList {}
            << QStringList {"E:Stav kilometrů je stejný - To nejde!", invalidOp} << QStringList {};
        // Equality is judged by text, so "1250" and "1250,0" raise no box. Litres and distance are
        // already written when 40 / 0 faults, so Label37 and Label38 keep their new texts.
        QTest::newRow("fillup: equal values, different texts")
            << "fillup" << QStringList {"Edit15=1250", "Edit16=1250,0", "Edit18=40"}
            << QStringList {zeroDivide} << QStringList {"Label37=40", "Label38=0"};
        QTest::newRow("fillup: litres 0")
            << "fillup" << QStringList {"Edit15=12500", "Edit16=13150", "Edit18=0"}
            << QStringList {"I:Musíte zadat natankováno B!"}
            << QStringList {"Label38=650", "Label24=650 km"};
        // Label37 is not overwritten by the refused 0, and the rate is worked out from it: 42,5
        // litres over the new distance 13500 - 12500 = 1000 gives 4,25.
        QTest::newRow("fillup: refused press reuses earlier litres")
            << "fillup" << fillUpExample + QStringList {"fillup", "Edit16=13500", "Edit18=0"}
            << QStringList {"I:Musíte zadat natankováno B!"}
            << QStringList {"Label37=42,5", "Label38=1000", "Label28=4,25 l", "Label24=1000 km",
                   "Label26=42,5 l"};
        QTest::newRow("fillup: readings in the wrong order")
            << "fillup" << QStringList {"Edit15=13150", "Edit16=12500", "Edit18=42,5"}
            << QStringList {}
            << QStringList {"Label37=42,5", "Label38=-650", "Label28=-6,54 l", "Label24=-650 km",
                   "Label26=42,5 l"};
        // The distance is written although reading A is refused, but the 5 litres are not: Label37
        // stays "0", and so the rate and Label26 stay at zero.
        QTest::newRow("fillup: reading A 0")
            << "fillup" << QStringList {"Edit15=0", "Edit16=100", "Edit18=5"}
            << QStringList {"I:Musíte zadat stav km A!"}
            << QStringList {"Label38=100", "Label24=100 km"};
        // Nothing over a negative distance is zero, and never written "-0".
        QTest::newRow("fillup: reading B 0")
            << "fillup" << QStringList {"Edit15=100", "Edit16=0", "Edit18=5"}
            << QStringList {"I:Musíte zadat stav km B!"}
            << QStringList {"Label38=-100", "Label24=-100 km"};
        // Both readings are "0" here, which would otherwise raise the box about equal readings;
        // the conversion of the litres comes first.
        QTest::newRow("fillup: empty litres beat the equality test")
            << "fillup" << QStringList {"Edit18="} << QStringList {convert.arg("")}
            << QStringList {};

        QTest::newRow("odometer: example")
            << "odometer" << QStringList {"Edit19=12500", "Edit17=12731"} << QStringList {}
            << QStringList {"Label36=231"};
        QTest::newRow("odometer: swapped")
            << "odometer" << QStringList {"Edit19=12731", "Edit17=12500"} << QStringList {}
            << QStringList {"Label36=-231"};
        // The setup has already put 231 into Label36. The texts to compare with are taken after
        // the setup, so an empty list means that 231 stays.
        QTest::newRow("odometer: before 0 keeps the result")
            << "odometer" << QStringList {"Edit19=12500", "Edit17=12731", "odometer", "Edit19=0"}
            << QStringList {"I:Musíte zadat stav tachometru před jízdou!"} << QStringList {};
        QTest::newRow("odometer: after 0")
            << "odometer" << QStringList {"Edit19=12500"}
            << QStringList {"I:Musíte zadat stav tachometru po jízdě!"} << QStringList {};
        QTest::newRow("odometer: empty after beats the zero test")
            << "odometer" << QStringList {"Edit17="} << QStringList {convert.arg("")}
            << QStringList {};
    }

    void press()
    {
        QFETCH(QString, calculator);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, reports);
        QFETCH(QStringList, expected);

        Panel panel;
        panel.apply(setup);
        // The check inside apply() returns only from apply(), so a broken setup has to be noticed
        // here before the press is judged.
        if (QTest::currentTestFailed())
            return;
        QStringList before;
        for (const QString &name : kFieldsOf.at(calculator))
            before << name + "=" + panel.f(name).text();

        QCOMPARE(panel.press(calculator), reports);

        QStringList wanted = before;
        for (const QString &entry : expected) {
            // Keeps the equals sign in the prefix, "Label31=" for instance, so that a name cannot
            // match a longer one that begins with it.
            const QString prefix = entry.left(entry.indexOf('=') + 1);
            const auto at = std::find_if(wanted.begin(), wanted.end(),
                [&](const QString &w) { return w.startsWith(prefix); });
            // Stops a row that names a field outside its calculator, which would otherwise never
            // be compared.
            QVERIFY2(at != wanted.end(), qPrintable(entry));
            *at = entry;
        }
        QStringList actual;
        for (const QString &name : kFieldsOf.at(calculator))
            actual << name + "=" + panel.f(name).text();
        QCOMPARE(actual, wanted);
    }

    // Results are written as general text first, then as fixed text, then
    // with their unit, in this order.
    void stepOrder_data()
    {
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("changes");

        // The general text has 15 significant digits, as in 725,806451612903; the later steps
        // round it to two decimals and add the unit.
        QTest::newRow("range") << "range" << QStringList {"Edit10=6,2", "Edit11=45"}
                               << QStringList {"Label31<-725,806451612903", "Label31<-725,81",
                                      "Label13<-725,81 km"};
        QTest::newRow("tank") << "tank" << QStringList {"Edit12=50", "Edit13=7", "Edit14=610"}
                              << QStringList {"Label32<-7,04918032786885", "Label32<-7,05",
                                     "Label17<-7,05 l"};
        // Litres and distance are written first because the rate is computed from them; their
        // copies with units follow once the rate is finished.
        QTest::newRow("fillup") << "fillup"
                                << QStringList {"Edit15=12500", "Edit16=13150", "Edit18=42,5"}
                                << QStringList {"Label37<-42,5", "Label38<-650",
                                       "Label28<-6,53846153846154", "Label28<-6,54",
                                       "Label28<-6,54 l", "Label24<-650 km", "Label26<-42,5 l"};
        QTest::newRow("odometer") << "odometer" << QStringList {"Edit19=12500", "Edit17=12731"}
                                  << QStringList {"Label36<-231"};
    }

    void stepOrder()
    {
        QFETCH(QString, calculator);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, changes);

        Panel panel;
        panel.apply(setup);
        // The setup's own writes, such as "Edit10<-6,2", are in the log too and must not count as
        // steps of the press.
        panel.log.clear();
        QCOMPARE(panel.press(calculator), QStringList {});
        QCOMPARE(panel.log, changes);
    }

    // A clear button writes the start texts of its own calculator, in its
    // order, and touches no other calculator.
    void clearRestoresStartTexts_data()
    {
        QTest::addColumn<QString>("calculator");
        QTest::newRow("range") << "range";
        QTest::newRow("tank") << "tank";
        QTest::newRow("fillup") << "fillup";
        QTest::newRow("odometer") << "odometer";
    }

    void clearRestoresStartTexts()
    {
        QFETCH(QString, calculator);

        Panel panel;
        // A field already at its start text would log nothing when cleared. The marks differ from
        // the start texts, so each write shows in the log, and a field left alone can be
        // recognised by its mark.
        for (const auto &[name, start] : kStartTexts)
            panel.f(name).setText("x" + name);
        panel.log.clear();

        QCOMPARE(panel.press("clear " + calculator), QStringList {});

        QStringList changes;
        // The order in kFieldsOf is part of what is tested: the logs are compared entry by entry.
        for (const QString &name : kFieldsOf.at(calculator))
            changes << name + "<-" + kStartTexts.at(name);
        QCOMPARE(panel.log, changes);
        for (const auto &[name, start] : kStartTexts)
            if (!kFieldsOf.at(calculator).contains(name))
                QCOMPARE(panel.f(name).text(), "x" + name);
    }

    // Computed texts follow the separator; the texts of a clear keep their comma.
    void otherSeparator()
    {
        setDecimalSeparator(QChar('.'));
        Panel panel;
        panel.apply({"Edit10=8", "Edit11=45"});
        // 45 / 8 * 100 = 562,5, written with a point and two decimals.
        QCOMPARE(panel.press("range"), QStringList {});
        QCOMPARE(panel.f("Label13").text(), QStringLiteral("562.50 km"));
        // With the point as separator a comma no longer converts, and the fault quotes the text as
        // typed.
        panel.apply({"Edit10=7,5"});
        QCOMPARE(panel.press("range"), QStringList {"F:'7,5' is not a valid floating point value"});
        panel.apply({"clear range"});
        QCOMPARE(panel.f("Label13").text(), QStringLiteral("0,00 km"));
        // The setting outlives the Panel, so the comma from initTestCase() is put back.
        setDecimalSeparator(QChar(','));
    }
};

QTEST_GUILESS_MAIN(TstFurtherCalculators)

#include "tst_furthercalculators.moc"
