#include "printing/record_page.h"

namespace {

const QString kFamily = QStringLiteral("Arial");
constexpr int kLeft = 400;
constexpr int kLineHeight = 270;
// Left edge and width of each column, in twips; a longer text is cut at the column's edge.
constexpr int kColumnX[] = {400, 2100, 4300, 7200, 7900, 8700, 9600};
constexpr int kColumnWidth[] = {1650, 2150, 2850, 650, 750, 850, 1900};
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

Page recordPage(const QString &pupilLabel, const QString &dateText,
                const QList<RecordPageRow> &rows, const QImage &chart)
{
    Page page;
    page.title = QStringLiteral("Registro della classe - %1").arg(pupilLabel);
    page.texts << text(kLeft, 400, QStringLiteral("REGISTRO DELLA CLASSE"), 16, true)
               << text(kLeft, 900,
                       QStringLiteral("Alunno: %1    Data di stampa %2").arg(pupilLabel, dateText),
                       12, false);
    int y = 1500;
    auto addRow = [&](const QStringList &cells, bool bold) {
        for (int c = 0; c < kRecordColumns.size() && c < cells.size(); ++c) {
            PageText t = text(kColumnX[c], y, cells[c], 9, bold);
            t.clip = QRect(kColumnX[c], y, kColumnWidth[c], kLineHeight);
            page.texts << t;
        }
        y += kLineHeight;
    };
    addRow(kRecordColumns, true);
    const int shown = qMin(int(rows.size()), kRecordPageRows);
    for (int i = 0; i < shown; ++i)
        addRow(rows[i], false);
    if (rows.size() > shown)
        page.texts << text(kLeft, y,
                           QStringLiteral("... e altri %1 esercizi più vecchi").arg(rows.size() - shown),
                           9, false);
    y += 2 * kLineHeight;
    if (!chart.isNull() && chart.width() > 0) {
        PageImage image;
        image.x = kLeft;
        image.y = y;
        image.width = kChartWidth;
        image.height = kChartWidth * chart.height() / chart.width();
        image.image = chart;
        page.images << image;
    }
    return page;
}
