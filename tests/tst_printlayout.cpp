/*
 * Checks PrintLayout::layOut against hand-worked figures, without a printer or a real font. The
 * data rows give the lines, the page size and the placements expected, and one test function
 * compares the whole list. A placement reads page, x, y, text, with pages counted from 0 and y
 * starting again at 0 on each page.
 */
#include "support/placements.h"
#include "trip/printlayout.h"

#include <QTest>

namespace {

// Every character 10 pixels wide, a surrogate pair counting as one; lines 12
// pixels high. Easy figures for the rules of the layout.
const PrintLayout::Measure kTenPixels {12, [](const QString &text) {
                                           // Counts UTF-16 units except low surrogates, so "a😀"
                                           // has three units but measures 20.
                                           int characters = 0;
                                           for (const QChar c : text)
                                               characters += c.isLowSurrogate() ? 0 : 1;
                                           return 10 * characters;
                                       }};

} // namespace

// The rules of the layout on a made-up font; tst_printpainting lays out and
// prints with the print font on a PDF.
class TstPrintLayout : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<Placements>("expected");

        // "cd" starts at 14 + 12 = 26. It ends at 40, and two empty lines of 12 put "e" at 64.
        // Empty lines yield no placement.
        QTest::newRow("text lines advance by their height and 2, empty lines by the height")
            << QStringList {"ab", "", "cd", "", "", "e"} << QSize(1000, 1000)
            << Placements {{0, 0, 0, "ab"}, {0, 0, 26, "cd"}, {0, 0, 64, "e"}};
        QTest::newRow("a long line is cut after the last character that fits")
            << QStringList {"abcdefghij", "k"} << QSize(35, 1000)
            << Placements {{0, 0, 0, "abc"}, {0, 0, 14, "def"}, {0, 0, 28, "ghi"}, {0, 0, 42, "j"},
                   {0, 0, 56, "k"}};
        QTest::newRow("a line exactly as wide as the page stays whole")
            << QStringList {"abc", "abcd"} << QSize(30, 1000)
            << Placements {{0, 0, 0, "abc"}, {0, 0, 14, "abc"}, {0, 0, 28, "d"}};
        // Layout must take at least one character a line even if it does not fit, or it would
        // never get on.
        QTest::newRow("a page narrower than a character takes one a line")
            << QStringList {"ab"} << QSize(5, 1000) << Placements {{0, 0, 0, "a"}, {0, 0, 14, "b"}};
        QTest::newRow("a character outside the basic plane is never cut") << QStringList {
            "a😀b😀"} << QSize(20, 1000) << Placements {{0, 0, 0, "a😀"}, {0, 0, 14, "b😀"}};
        // 50 high, 12 a line: after a text line the next may start down to 26.
        QTest::newRow("new page when a line starts below the height less twice the line")
            << QStringList {"a", "b", "c", "d"} << QSize(100, 50)
            << Placements {{0, 0, 0, "a"}, {0, 0, 14, "b"}, {1, 0, 0, "c"}, {1, 0, 14, "d"}};
        QTest::newRow("a line may start right at that limit")
            << QStringList {"a", "b", "c", "d"} << QSize(100, 52)
            << Placements {{0, 0, 0, "a"}, {0, 0, 14, "b"}, {0, 0, 28, "c"}, {1, 0, 0, "d"}};
        // "b" may start at 50, the page height itself. The next line would start at 64, so page 1
        // begins with the four empty lines, and "c" follows at 4 * 12 = 48.
        QTest::newRow("after an empty line the limit is the page height")
            << QStringList {"a", "", "", "", "b", "", "", "", "", "c"} << QSize(100, 50)
            << Placements {{0, 0, 0, "a"}, {0, 0, 50, "b"}, {1, 0, 48, "c"}};
        // The limit is 40 - 24 = 16, so the third piece, due at 28, moves on.
        QTest::newRow("the pieces of a wrapped line break pages too")
            << QStringList {"abcdef"} << QSize(20, 40)
            << Placements {{0, 0, 0, "ab"}, {0, 0, 14, "cd"}, {1, 0, 0, "ef"}};
    }

    void rules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QSize, area);
        QFETCH(Placements, expected);
        QCOMPARE(PrintLayout::layOut(lines, kTenPixels, area), expected);
    }
};

QTEST_GUILESS_MAIN(TstPrintLayout)

#include "tst_printlayout.moc"
