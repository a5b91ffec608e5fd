#include "printing/record_page.h"

#include "printing/page_cursor.h"

namespace {

const QString kFamily = QStringLiteral("Arial");
constexpr double kCellPoints = 9;
constexpr int kLeft = 400;
constexpr int kLineHeight = 270;
// Left edge and width of each column, in twips: together they span the printable width of A4
// (11 500 twips). A text longer than its column goes on to further lines of the same row.
constexpr int kColumnX[] = {400, 2100, 4300, 7200, 7900, 8700, 9600};
constexpr int kColumnWidth[] = {1650, 2150, 2850, 650, 750, 850, 1900};
// The printable height of A4 portrait with the printer port's margins of 10 points.
constexpr int kPrintableHeight = 16400;
constexpr int kChartWidth = 10800;

PageText text(int x, int y, const QString &s, double size, bool bold)
{
    PageText t;
    t.x = x;
    t.y = y;
    t.text = s;
    t.font = PageFont{kFamily, size, bold};
    return t;
}

} // namespace

QStringList wrapToWidth(const TextMetrics &metrics, const PageFont &font, const QString &text,
                        double width)
{
    QStringList lines;
    QString line;
    auto fits = [&](const QString &s) { return metrics.textWidth(font, s) <= width; };
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the column is broken where it reaches the edge.
        for (QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

Page recordPage(const QString &pupilLabel, const QString &dateText,
                const QList<RecordPageRow> &rows, const QImage &chart)
{
    const FontTextMetrics metrics;
    Page page;
    page.title = QStringLiteral("Registro della classe - %1").arg(pupilLabel);
    page.texts << text(kLeft, 400, QStringLiteral("REGISTRO DELLA CLASSE"), 16, true)
               << text(kLeft, 900,
                       QStringLiteral("Alunno: %1    Data di stampa %2").arg(pupilLabel, dateText),
                       12, false);
    const int chartHeight =
        chart.isNull() || chart.width() <= 0 ? 0 : kChartWidth * chart.height() / chart.width();
    // The rows end where the note of the rows left out and the chart still fit under them.
    const int rowsEnd = kPrintableHeight - chartHeight - 3 * kLineHeight;
    int y = 1500;
    // The lines each cell of a row takes, or none when the row does not fit above `end`.
    auto layoutRow = [&](const QStringList &cells, bool bold, int end) {
        const PageFont font{kFamily, kCellPoints, bold};
        QList<QStringList> lines;
        qsizetype height = 1;
        for (int c = 0; c < kRecordColumns.size() && c < cells.size(); ++c) {
            lines << wrapToWidth(metrics, font, cells[c], kColumnWidth[c]);
            height = qMax(height, lines.last().size());
        }
        if (y + height * kLineHeight > end)
            return false;
        for (int c = 0; c < lines.size(); ++c) {
            for (int l = 0; l < lines[c].size(); ++l)
                page.texts << text(kColumnX[c], y + l * kLineHeight, lines[c][l], kCellPoints, bold);
        }
        y += int(height) * kLineHeight;
        return true;
    };
    layoutRow(kRecordColumns, true, kPrintableHeight);
    int shown = 0;
    while (shown < qMin(int(rows.size()), kRecordPageRows) && layoutRow(rows[shown], false, rowsEnd))
        ++shown;
    if (rows.size() > shown)
        page.texts << text(kLeft, y,
                           QStringLiteral("... e altri %1 esercizi più vecchi").arg(rows.size() - shown),
                           kCellPoints, false);
    y += 2 * kLineHeight;
    if (chartHeight > 0) {
        PageImage image;
        image.x = kLeft;
        image.y = y;
        image.width = kChartWidth;
        image.height = chartHeight;
        image.image = chart;
        page.images << image;
    }
    return page;
}
