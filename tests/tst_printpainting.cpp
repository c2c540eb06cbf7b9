/*
 * Prints reports into PDF files and reads them back with pdftotext to see that the paper shows
 * what the layout promised. Each test lays out the lines with the print font's measure and the
 * writer's area, then hands the same lines, not the placements, to PrintPainting::print. Agreement
 * between the PDF and the placements therefore shows that printing arrives at the same layout. The
 * writer lives in an inner block, so it is gone before the file is read.
 */
#include "app/application.h"
#include "panels/printpainting.h"
#include "support/placements.h"
#include "support/widgettestmain.h"
#include "trip/printlayout.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Pdf
{
    Pdf(const QString &fileName, const QPageSize &size, const QMarginsF &margins)
        : writer(fileName)
    {
        // Widths, heights and placements all count in dots of this resolution; the conversion to
        // points in reportOnA4 relies on the same 300.
        writer.setResolution(300);
        writer.setPageSize(size);
        writer.setPageMargins(margins, QPageLayout::Millimeter);
    }

    PrintLayout::Measure measure()
    {
        // Built for the writer, so the figures are in its dots and not the screen's. The shared
        // pointer keeps the metrics alive in the returned function and its copies after this
        // method ends.
        auto metrics = std::make_shared<QFontMetrics>(PrintPainting::font(&writer), &writer);
        return {metrics->height(),
            [metrics](const QString &text) { return metrics->horizontalAdvance(text); }};
    }

    QSize area() const { return {writer.width(), writer.height()}; }

    QPdfWriter writer;
};

// What poppler's pdftotext (from poppler-utils) reads from one page of a PDF.
QString poppler(const QString &fileName, int page, const QString &mode)
{
    QProcess tool;
    // The same number as first and last page limits the output to that page, counted from 1. The
    // final "-" sends the text to standard output.
    tool.start("pdftotext",
        {"-f", QString::number(page), "-l", QString::number(page), mode, fileName, "-"});
    // Waits without a time limit. A tool that cannot be started also ends up here, and qFatal then
    // aborts the whole run instead of failing one test.
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        qFatal("pdftotext could not read %s", qPrintable(fileName));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfText(const QString &fileName, int page)
{
    return poppler(fileName, page, "-layout");
}

// The top-left corners, in points, of the text lines poppler finds on page 1.
QList<QPointF> pdfLineCorners(const QString &fileName)
{
    static const QRegularExpression line(
        QStringLiteral("<line xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
    QList<QPointF> corners;
    // The corners come in the order poppler lists the lines, which reportOnA4 matches by index
    // with the placements.
    for (const QRegularExpressionMatch &m : line.globalMatch(poppler(fileName, 1, "-bbox-layout")))
        corners << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return corners;
}

// The non-empty lines of the text, blanks at their ends removed.
QStringList textLines(const QString &text)
{
    // Trimming also removes the form feed that pdftotext puts at the end of a page, which would
    // otherwise count as a line.
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Counts the page objects; the lookahead leaves out the "/Type /Pages" node that groups them.
    // Latin-1 turns every byte into one character, so binary data in the file does no harm to the
    // search.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

QStringList reportLines()
{
    QStringList lines {
        "Tisk výpočtů z programu Jezdomat (jezdomat.example.com)", QString(59, u'='), ""};
    // Makes 21 lines in all, of which 2, 9, 11 and 19 are empty, so 17 are left to be placed. The
    // single and paired gaps matter to the y positions, and the Czech letters to the text read
    // back.
    for (int i = 3; i < 21; ++i) {
        const bool empty = i == 9 || i == 11 || i == 19;
        lines << (empty ? QString() : QStringLiteral("Řádek %1 zprávy, Kč.").arg(i));
    }
    return lines;
}

} // namespace

class TstPrintPainting : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests, so each needs a file name of its own.
    QTemporaryDir dir;

private slots:
    // The report on A4 with margins: one page, every line at the left edge of
    // the printable area, in the print font of 8 points.
    void reportOnA4()
    {
        const QString file = dir.filePath("a4.pdf");
        const QStringList lines = reportLines();
        Placements placements;
        {
            Pdf pdf(file, QPageSize(QPageSize::A4), QMarginsF(20, 15, 20, 15));
            const PrintLayout::Measure measure = pdf.measure();
            const QFont font = PrintPainting::font(&pdf.writer);
            QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(font.pointSize(), 8);
            // 8 points at 300 dots per inch are 33 pixels; a line is a bit more.
            QVERIFY2(measure.height >= 33 && measure.height <= 50,
                qPrintable(QString::number(measure.height)));

            placements = PrintLayout::layOut(lines, measure, pdf.area());
            QCOMPARE(pdf.area(), pdf.writer.pageLayout().paintRectPixels(300).size());
            QCOMPARE(placements.size(), 17);
            // Works out each y anew from the rule for advancing: with a height of 35, the first
            // two lines start at 0 and 37, the empty third takes 74 to 109, and the fourth starts
            // at 109. Page 0 and the whole line in every placement also rule out a break or a
            // wrap.
            int y = 0;
            int index = 0;
            for (const QString &line : lines) {
                if (line.isEmpty()) {
                    y += measure.height;
                    continue;
                }
                QCOMPARE(placements.at(index), (Placement {0, 0, y, line}));
                y += measure.height + 2;
                ++index;
            }
            QVERIFY(PrintPainting::print(pdf.writer, lines));
        }
        QCOMPARE(pdfPageCount(file), 1);
        const QString text = pdfText(file, 1);
        QStringList printed;
        for (const QString &line : lines)
            if (!line.isEmpty())
                printed << line;
        QCOMPARE(textLines(text), printed);

        // Drawn where laid out: the printable area starts 20 mm from the left
        // and 15 mm from the top; poppler measures the font's box, which
        // starts a little right of and below the origin of the line.
        const QList<QPointF> corners = pdfLineCorners(file);
        // Must come before the loop, which uses one index for both lists.
        QCOMPARE(corners.size(), placements.size());
        const double pointsPerPixel = 72.0 / 300;
        for (int i = 0; i < corners.size(); ++i) {
            // 20 mm are about 56.7 points. In the next line, 15 mm are about 42.5 points, and a y
            // of 37 pixels adds 37 * 0.24 = 8.88.
            const double left = 20 / 25.4 * 72;
            const double top = 15 / 25.4 * 72 + placements.at(i).y * pointsPerPixel;
            QVERIFY2(corners.at(i).x() >= left - 0.5 && corners.at(i).x() <= left + 1,
                qPrintable(QString::number(corners.at(i).x())));
            // The leeway of 1.5 points is far less than the step between lines, at least 35 pixels
            // or 8.4 points, so a line drawn one place off is still caught.
            QVERIFY2(corners.at(i).y() >= top - 0.5 && corners.at(i).y() <= top + 1,
                qPrintable(QString::number(corners.at(i).y())));
        }
    }

    // A long pasted text runs on below in pieces as wide as the page allows.
    void longPastedLineWraps()
    {
        const QString file = dir.filePath("long.pdf");
        QString longLine;
        for (int i = 0; longLine.size() < 600; ++i)
            longLine += QStringLiteral("Spotřeba %1 ").arg(i);
        Placements placements;
        {
            Pdf pdf(file, QPageSize(QPageSize::A5), QMarginsF(10, 10, 10, 10));
            const PrintLayout::Measure measure = pdf.measure();
            placements = PrintLayout::layOut({"Před", longLine, "Po"}, measure, pdf.area());
            QVERIFY(placements.size() > 4);
            QString joined;
            // Skips "Před" and "Po", which stand around the pieces of the long line.
            for (int i = 1; i < placements.size() - 1; ++i) {
                const Placement &piece = placements.at(i);
                QCOMPARE(piece.x, 0);
                // Holds only while everything is on one page, since a page break would set y back
                // to 0.
                QCOMPARE(piece.y, i * (measure.height + 2));
                QVERIFY(measure.width(piece.text) <= pdf.area().width());
                // The next piece's first character must not have fitted here, which shows that the
                // cut came as late as possible.
                if (i + 1 < placements.size() - 1) // all but the last piece are full
                    QVERIFY(measure.width(piece.text + placements.at(i + 1).text.front())
                        > pdf.area().width());
                joined += piece.text;
            }
            // No character may be lost or doubled at a cut, blanks included.
            QCOMPARE(joined, longLine);
            QCOMPARE(placements.last().text, QStringLiteral("Po"));
            QVERIFY(PrintPainting::print(pdf.writer, {"Před", longLine, "Po"}));
        }
        // textLines strips blanks that a cut may leave at the ends of a piece, so the pieces are
        // only counted here and their text is checked above.
        const QStringList printed = textLines(pdfText(file, 1));
        QCOMPARE(printed.size(), placements.size());
        QCOMPARE(printed.first(), QStringLiteral("Před"));
        QCOMPARE(printed.last(), QStringLiteral("Po"));
    }

    // On a page that holds only a few lines the report goes on over more
    // pages of the same document, each holding the lines laid out for it.
    void pageBreakOnSmallPage()
    {
        const QString file = dir.filePath("small.pdf");
        const QStringList lines = reportLines();
        Placements placements;
        PrintLayout::Measure measure;
        QSize area;
        {
            // Leaves 20 mm of height, about 236 pixels. With a line height of 35 the limit after a
            // text line is 236 - 70 = 166, room for five text lines in a row, at 0 to 148.
            Pdf pdf(file, QPageSize(QSizeF(120, 30), QPageSize::Millimeter), QMarginsF(5, 5, 5, 5));
            measure = pdf.measure();
            area = pdf.area();
            placements = PrintLayout::layOut(lines, measure, area);
            QVERIFY(PrintPainting::print(pdf.writer, lines));
        }
        const int pages = placements.last().page + 1;
        QVERIFY(pages >= 3);
        QCOMPARE(pdfPageCount(file), pages);
        for (int i = 1; i < placements.size(); ++i) {
            const Placement &before = placements.at(i - 1);
            const Placement &placement = placements.at(i);
            if (placement.page != before.page) {
                // No page may be skipped, or the document would hold an empty one.
                QCOMPARE(placement.page, before.page + 1);
            } else {
                QVERIFY(placement.y > before.y);
                // The page height is the wider of the two limits, the one after an empty line, so
                // it holds for every placement.
                QVERIFY(placement.y <= area.height());
            }
        }
        for (int page = 1; page <= pages; ++page) {
            const QStringList onPage = textLines(pdfText(file, page));
            QStringList expected;
            // Placements count pages from 0 and pdftotext from 1.
            for (const Placement &p : placements)
                if (p.page == page - 1)
                    expected << p.text;
            QCOMPARE(onPage, expected);
        }
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstPrintPainting)

#include "tst_printpainting.moc"
