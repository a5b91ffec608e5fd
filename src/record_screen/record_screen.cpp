/*
 * Builds the record screen: a list of pupils read from the keeper's book, the chosen pupil's
 * drills in a DrillTableModel under a table, and a QChart of those drills laid out by planChart.
 * The constructor builds the controls, checks the book and calls reload(). reload() refills
 * pupils_ and the list, then calls choosePupil(), which loads the model, measures and fits the
 * columns and redraws the chart, so list, table and chart always show the same pupil. current_ is
 * the shared position in pupils_; -1 means none is shown, and export, print and remove then
 * refuse. The buttons lead through press() to navigation, CSV export (a drills file and a facts
 * file, each through QSaveFile), printing, a queued removal and a backup, while the event filter
 * hands letter keys to the buttons and refits the columns after a resize.
 */
#include "record_screen/record_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/scan_ring.h"
#include "printing/record_page.h"
#include "printing/report_page.h"
#include "core/access_settings.h"
#include "record/fluency_settings.h"
#include "record/record_csv.h"
#include "screens/design.h"
#include "screens/fact_map_screen.h"
#include "screens/message_panel.h"
#include "screens/print_feedback.h"
#include "record_screen/record_chart.h"
#include "screens/record_keeper.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QCategoryAxis>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <QSet>

#include <cmath>
#include <numeric>

namespace {

// Listed in the order of FrmRegistro::Button, with Mappa last as in the enum.
const char *const kButtonCaptions[] = {"Indietro", "Avanti",  "Esporta",           "Tutta la classe",
                                       "Stampa",   "Elimina", "Copia di sicurezza", "Chiudi",
                                       "Mappa dei fatti"};

// In pixels: the marker image is drawn at this size, and setMarkerSize() is given the same value.
constexpr int kMarkerSize = 14;

// The marker of an operation's points, drawn once: its shape in the line's colour, white edged so
// it stands out where lines cross.
QImage chartMarker(const ChartLineStyle &style, int size)
{
    const int scale = 4;   // drawn large and scaled down by the chart, for smooth edges
    // For size 14 the image is 56 by 56 pixels, and every later coordinate is in the unscaled
    // units.
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(colours::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Inset one unit on every side, so the white edge of the pen is not cut off at the border of
    // the image.
    const QRectF box(1, 1, size - 2, size - 2);
    const QPointF c = box.center();
    QPainterPath path;
    // Shapes: 0 a circle, 1 a square, 2 a diamond, 3 a triangle pointing up, 4 a triangle pointing
    // down, 6 a cross, and any other value a plus.
    switch (style.marker) {
    case 0: path.addEllipse(box); break;
    // For size 14 the box is 12 units wide, and the square inside it is 10.6.
    case 1: path.addRect(box.adjusted(0.7, 0.7, -0.7, -0.7)); break;
    // A diamond through the midpoints of the four sides, closed back at the top.
    case 2: path.addPolygon(QPolygonF({QPointF(c.x(), box.top()), QPointF(box.right(), c.y()),
                                       QPointF(c.x(), box.bottom()), QPointF(box.left(), c.y()),
                                       QPointF(c.x(), box.top())}));
        break;
    case 3: path.addPolygon(QPolygonF({QPointF(c.x(), box.top()), box.bottomRight(),
                                       box.bottomLeft(), QPointF(c.x(), box.top())}));
        break;
    case 4: path.addPolygon(QPolygonF({box.topLeft(), box.topRight(), QPointF(c.x(), box.bottom()),
                                       box.topLeft()}));
        break;
    default: {
        // A plus or a cross of two thick bars.
        const double w = size / 3.5;
        QPainterPath bars;
        bars.addRect(QRectF(box.left(), c.y() - w / 2, box.width(), w));
        bars.addRect(QRectF(c.x() - w / 2, box.top(), w, box.height()));
        // simplified() merges the two overlapping rectangles into one outline, so the white edge
        // is not drawn across the place where they cross.
        path = bars.simplified();
        // The plus is turned 45 degrees about the box centre to make the cross; values 5 and above
        // 6 stay a plus.
        if (style.marker == 6) {
            QTransform turn;
            turn.translate(c.x(), c.y());
            turn.rotate(45);
            turn.translate(-c.x(), -c.y());
            path = turn.map(path);
        }
        break;
    }
    }
    // The pen width is in unscaled units, so on the 4x image it is about 5 pixels wide.
    p.setPen(QPen(colours::white, 1.2));
    p.setBrush(style.colour);
    p.drawPath(path);
    return image;
}

QString minutesAndSeconds(int seconds)
{
    // 125 gives "2 min 5 s"; 59 gives "59 s"; 60 gives "1 min 0 s".
    return seconds >= 60 ? QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60)
                         : QStringLiteral("%1 s").arg(seconds);
}

QString askForCsvPath(QWidget *parent, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when the platform names no documents folder or the named one does
    // not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Returns an empty string when the dialog is cancelled, and exportCsv() then writes nothing.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Esporta il registro"),
                                        QDir(folder).filePath(suggestedName),
                                        QStringLiteral("CSV (*.csv)"));
}

// An operation mode by the signs its problems show.
QString operationSigns(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("+");
    case 2: return QStringLiteral("-");
    case 3: return QStringLiteral("+ -");
    case 4: return QStringLiteral("x");
    case 5: return QStringLiteral(":");
    case 6: return QStringLiteral("x :");
    case 7: return QStringLiteral("+ - x :");
    // An unknown mode is shown as its number, so the entry still shows something.
    default: return QString::number(mode);
    }
}

// "1 esercizio", "3 esercizi"; `one` and `many` are the two forms of the rest of the sentence.
QString counted(qsizetype count, const QString &one, const QString &many)
{
    // Only a count of exactly 1 takes `one`; 0 takes `many`, as in "0 esercizi".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// A name as part of a file name: letters and digits kept, the rest made dashes.
QString fileNamePart(const QString &name)
{
    QString part;
    // The length is kept: "Anna Maria" gives "Anna-Maria", and "O'Neil" gives "O-Neil".
    for (QChar c : name)
        part += c.isLetterOrNumber() ? c : QLatin1Char('-');
    return part;
}

} // namespace

// --- The drill table ----------------------------------------------------------------------

void DrillTableModel::setDrills(QList<DrillSummary> drills)
{
    // A full reset, so attached views drop every row they had and read the new count.
    beginResetModel();
    drills_ = std::move(drills);
    endResetModel();
}

QStringList DrillTableModel::rowTexts(const DrillSummary &d)
{
    // A drill left before its end has no grade (older books graded it all the same).
    const QString grade = d.finished ? d.gradeText : QStringLiteral("non finito");
    // The same texts feed the table's cells, the column measuring and the printed page, in
    // kRecordColumns order, so screen and paper agree.
    return {d.started.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
            operationModeName(d.operationMode),
            d.objectiveText.trimmed(),
            QString::number(d.levelNumber),
            QStringLiteral("%1/%2").arg(d.right).arg(d.posed),
            minutesAndSeconds(d.totalSeconds),
            grade.trimmed()};
}

int DrillTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(drills_.size());
}

int DrillTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kRecordColumns.size());
}

QVariant DrillTableModel::data(const QModelIndex &index, int role) const
{
    // Only display text is given; any other role, or a row past the end, gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= drills_.size())
        return {};
    // A column past the end of the row's texts gives an empty string from value().
    return rowTexts(drills_[index.row()]).value(index.column());
}

QVariant DrillTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // A section outside kRecordColumns gives an empty string.
    return kRecordColumns.value(section);
}

// Greedy fitting. Take one-line widths [100, 200, 80], two-line widths [100, 120, 60] and 260
// available: 380 is too wide, column 1 saves the most (80) and becomes 120; 300 is still too wide,
// column 2 saves 20 and becomes 60; at 280 no column can save more, so the loop stops at 280, over
// the available room, with wraps true.
ColumnFit fitColumns(const QList<int> &oneLine, const QList<int> &twoLines, int available)
{
    ColumnFit fit;
    fit.widths = oneLine;
    auto total = [&fit] { return std::accumulate(fit.widths.cbegin(), fit.widths.cend(), 0); };
    while (total() > available) {
        int best = -1, saving = 0;
        // Bounded by both lists, so columns with no two-line width stay at their one-line width.
        for (int c = 0; c < fit.widths.size() && c < twoLines.size(); ++c) {
            const int s = fit.widths[c] - twoLines[c];
            // A strict comparison: ties go to the leftmost column, and a column already narrowed
            // saves 0, so it is never picked again.
            if (s > saving) {
                saving = s;
                best = c;
            }
        }
        // Nothing left to narrow: the widths may still be wider than the room, and the table then
        // scrolls.
        if (best < 0)
            break;
        fit.widths[best] = twoLines[best];
        fit.wraps = true;
    }
    // What is left goes to the last column, so the table ends at its right edge.
    if (!fit.widths.isEmpty() && total() < available)
        fit.widths.last() += available - total();
    return fit;
}

int twoLineWidth(const QFontMetricsF &metrics, const QString &text)
{
    // The unbroken text is the widest candidate, and it is also the answer for text with no blank.
    qreal best = metrics.horizontalAdvance(text);
    // Each blank is tried as the break, and the width needed is the wider of the two halves. For
    // "non finito" the result is the width of "finito".
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        best = qMin(best, qMax(metrics.horizontalAdvance(text.left(i)),
                               metrics.horizontalAdvance(text.mid(i + 1))));
    }
    // Rounded up, so a column set to this width is never a fraction narrower than its text.
    return int(std::ceil(best));
}

// --- The screen -----------------------------------------------------------------------------

FrmRegistro::FrmRegistro(AppContext &context, RecordKeeper &keeper, QWidget *parent)
    : QMainWindow(parent), ctx_(context), keeper_(keeper)
{
    setObjectName(QStringLiteral("FrmRegistro"));
    // The window is deleted when it closes, so every open needs a new screen or the registered
    // one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("REGISTRO DELLA CLASSE"));
    // openRecordScreen() finds the screen in this registry by the object name set above, so those
    // two strings must match.
    ctx_.registry.add(this);
    // The controls must exist before reload(), which fills the list, the model and the chart.
    buildControls();
    // Every page of the book is read before the teacher trusts what it shows.
    keeper_.book().check();
    reload();
}

void FrmRegistro::buildControls()
{
    QWidget *client = makeClientArea(this, colours::lightYellow);
    auto *outer = new QVBoxLayout(client);

    auto *heading = new QLabel(QStringLiteral("REGISTRO DELLA CLASSE"), client);
    heading->setObjectName(QStringLiteral("lblTitolo"));
    heading->setFont(designFont(QStringLiteral("Arial"), 18, true));
    heading->setStyleSheet(textColourSheet(colours::darkRed));
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);

    auto *middle = new QHBoxLayout;
    pupilList_ = new QListWidget(client);
    pupilList_->setObjectName(QStringLiteral("lstAlunni"));
    pupilList_->setFont(designFont(QStringLiteral("Arial"), 12, true));
    // Two lines per pupil, whatever the number of operations: a line too long for the list is
    // cut with "...", and the whole of it is in the entry's tooltip.
    pupilList_->setWordWrap(false);
    pupilList_->setTextElideMode(Qt::ElideRight);
    // Selecting a row by mouse or keys calls choosePupil(). When the code sets the row itself, the
    // signal is blocked, and row == current_ skips a reload of the pupil already shown.
    connect(pupilList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != current_)
            choosePupil(row);
    });
    // Watched by eventFilter(), so letter keys reach the buttons instead of the list's own search.
    pupilList_->installEventFilter(this);
    middle->addWidget(pupilList_, 1);

    auto *right = new QVBoxLayout;
    // The model is owned by the screen, not by the table.
    model_ = new DrillTableModel(this);
    table_ = new QTableView(client);
    table_->setObjectName(QStringLiteral("tblEsercizi"));
    table_->setModel(model_);
    table_->setFont(designFont(QStringLiteral("Arial"), 11, false));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Long objectives and grades wrap onto a second line rather than being cut.
    table_->setWordWrap(true);
    table_->setTextElideMode(Qt::ElideNone);
    table_->installEventFilter(this);
    // The columns are fitted again whenever the room changes (a window resized, a scroll bar).
    table_->viewport()->installEventFilter(this);
    right->addWidget(table_, 2);

    // Made with no parent; the chart view below takes ownership of it.
    chart_ = new QChart;
    chart_->setTitle(QStringLiteral("Risposte esatte (%) nel tempo"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart_->legend()->setFont(designFont(QStringLiteral("Arial"), 10, false));
    chart_->setTitleFont(designFont(QStringLiteral("Arial"), 11, true));
    // No rounded frame and narrow margins: the room goes to the plot and its labels.
    chart_->setBackgroundRoundness(0);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setMargins(QMargins(6, 4, 6, 4));
    chartView_ = new QChartView(chart_, client);
    chartView_->setObjectName(QStringLiteral("graficoEsatte"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(220);
    // Kept out of the focus chain, so keyboard focus moves only among the list, the table and the
    // buttons.
    chartView_->setFocusPolicy(Qt::NoFocus);
    // The chart takes the larger share: on a small display its dates and titles need the room.
    right->addWidget(chartView_, 3);
    middle->addLayout(right, 3);
    outer->addLayout(middle, 1);

    status_ = addStatusLine(client, outer);
    buttons_ = new ButtonPanel(QStringLiteral("cmdRegistro"), this);
    QStringList captions;
    for (const char *caption : kButtonCaptions)
        captions << QString::fromUtf8(caption);
    QHBoxLayout *barLayout = addButtonBar(client, outer, buttons_, captions, 64);
    // "Mappa dei fatti" stands before "Chiudi", on the screen and in the scan.
    barLayout->insertWidget(Chiudi, buttons_->button(Mappa));
    buttons_->setFocusOrder({Indietro, Avanti, Esporta, Classe, Stampa, Elimina, Copia, Mappa, Chiudi});
    buttons_->setShowsFocus(true);
    connect(buttons_, &ButtonPanel::pressed, this, &FrmRegistro::press);
    new ScanRing({buttons_}, this);
    // Avanti has the focus when the screen opens.
    buttons_->focusButton(Avanti);
}

QString FrmRegistro::pupilLabel(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("senza nome") : name;
}

// For "Luca" with 3 drills and a last grade "Bravo" in mode 1: "Luca (3 esercizi)\n(+) Bravo".
// With no grades the entry is its first line alone.
QString FrmRegistro::pupilEntry(const PupilSummary &pupil)
{
    QStringList grades;
    for (const LastGrade &g : pupil.lastGrades)
        grades << QStringLiteral("(%1) %2").arg(operationSigns(g.operationMode), g.gradeText);
    QString entry = QStringLiteral("%1 (%2)").arg(
        pupilLabel(pupil.name),
        counted(pupil.drills, QStringLiteral("esercizio"), QStringLiteral("esercizi")));
    if (!grades.isEmpty())
        entry += QLatin1Char('\n') + grades.join(QStringLiteral("  "));
    return entry;
}

QString FrmRegistro::pupilDetails(const PupilSummary &pupil)
{
    // The tooltip repeats the entry's first line, then gives one line for each operation, named in
    // full.
    QStringList lines{pupilEntry(pupil).section(QLatin1Char('\n'), 0, 0)};
    for (const LastGrade &g : pupil.lastGrades)
        lines << QStringLiteral("%1: %2").arg(operationModeName(g.operationMode), g.gradeText);
    return lines.join(QLatin1Char('\n'));
}

void FrmRegistro::reload(int pupilRow)
{
    pupils_ = keeper_.book().pupils();
    // Read straight after pupils(), so it reports that read.
    const QString error = keeper_.book().lastError();
    // No pupil is shown until choosePupil() runs; with an empty book it stays -1, and export,
    // print and remove refuse.
    current_ = -1;
    {
        // Clearing and refilling would otherwise fire currentRowChanged and choose a pupil while
        // the list is half built.
        const QSignalBlocker block(pupilList_);
        pupilList_->clear();
        for (const PupilSummary &p : pupils_) {
            auto *item = new QListWidgetItem(pupilEntry(p), pupilList_);
            item->setToolTip(pupilDetails(p));
        }
    }
    // A book found damaged was set aside and a new one started: said on the screen too.
    const QString told = keeper_.tellOutcome();
    if (!told.isEmpty()) {
        setStatus(told, true);
    } else if (!error.isEmpty()) {
        setStatus(error, true);
    } else {
        setStatus(pupils_.isEmpty() ? QStringLiteral("Nel registro non c'è ancora nessun esercizio.")
                                    : QString(),
                  false);
    }
    // An empty book still clears the table, resets the columns to their header widths and empties
    // the chart.
    if (pupils_.isEmpty()) {
        model_->setDrills({});
        measureColumns();
        fillChart();
        return;
    }
    // Clamped: with 3 pupils, row 5 shows the third and row -1 shows the first. After a removal,
    // the pupil now at that row, or the last one, is shown.
    choosePupil(qBound(0, pupilRow, int(pupils_.size()) - 1));
}

void FrmRegistro::choosePupil(int row)
{
    // An out-of-range row is ignored, and the previous pupil stays on show.
    if (row < 0 || row >= pupils_.size())
        return;
    // Set before the list moves, and the list's signal is blocked, so the lambda in
    // buildControls() does not run a second time.
    current_ = row;
    {
        const QSignalBlocker block(pupilList_);
        pupilList_->setCurrentRow(row);
    }
    // Drills are looked up by the name kept in the book, "" for drills without a name.
    model_->setDrills(keeper_.book().drillsOf(pupils_[row].name));
    measureColumns();
    fillChart();
}

QString FrmRegistro::currentPupilName() const
{
    return current_ >= 0 && current_ < pupils_.size() ? pupils_[current_].name : QString();
}

const QList<DrillSummary> &FrmRegistro::visibleDrills() const
{
    return model_->drills();
}

void FrmRegistro::fillChart()
{
    // removeAllSeries() also deletes the series, so only the axes need freeing by hand.
    chart_->removeAllSeries();
    // The chart gives up a removed axis: it is ours to delete.
    for (QAbstractAxis *axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    // Planned from the model's drills, so the chart always matches the table.
    const ChartPlan plan = planChart(model_->drills());
    chart_->setTitle(plan.lines.isEmpty() ? QStringLiteral("Risposte esatte (%)") : plan.title);
    // With nothing to plot, the chart keeps only its title and no axes.
    if (plan.lines.isEmpty())
        return;
    // Dates as days: a label stands under the middle of its day (or its week).
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(plan.xMin, plan.xMax);
    for (const ChartLabel &label : plan.labels)
        x->append(label.text, label.x);
    x->setTitleText(plan.grouping == ChartGrouping::Week ? QStringLiteral("Settimana dal lunedì")
                                                         : QStringLiteral("Giorno"));
    x->setGridLineVisible(false);
    // A little room above 100 and below 0, so no marker is cut by the edge of the chart.
    auto *y = new QCategoryAxis;
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setRange(-6, 106);
    // Labels at 0, 25, 50, 75 and 100 only; the range beyond them stays unlabelled.
    for (int v = 0; v <= 100; v += 25)
        y->append(QString::number(v), v);
    y->setTitleText(QStringLiteral("% esatte"));
    const QFont labels = designFont(QStringLiteral("Arial"), 10, false);
    const QFont titles = designFont(QStringLiteral("Arial"), 10, true);
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(x), static_cast<QAbstractAxis *>(y)}) {
        axis->setLabelsFont(labels);
        axis->setTitleFont(titles);
    }
    // The axes are added to the chart before any series, because attachAxis() needs them already
    // in the chart.
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    for (const ChartLine &planned : plan.lines) {
        auto *line = new QLineSeries;
        line->setName(planned.name);
        const ChartLineStyle style = chartLineStyle(planned.operationMode);
        QPen pen(style.colour, 2.5);
        pen.setCapStyle(Qt::FlatCap);
        if (!style.dashes.isEmpty())
            pen.setDashPattern(style.dashes);
        // Points are set before the series is added, so the chart lays them out against the new
        // axes at once.
        line->replace(planned.points);
        // The chart's theme dresses a series as it is added: the operation's own look after it.
        chart_->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        line->setPen(pen);
        line->setLightMarker(chartMarker(style, kMarkerSize));
        // The image is 4 times this size, so the chart scales it down.
        line->setMarkerSize(kMarkerSize);
    }
}

void FrmRegistro::measureColumns()
{
    const QFontMetricsF metrics(table_->font());
    const QFontMetrics headerMetrics(table_->horizontalHeader()->font());
    // The text's room in a cell: the item's margins on both sides, the grid line, and a pixel
    // for the rounding of the text's own layout.
    const int cellMargin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 3;
    // With a header margin of 3 this gives 10 pixels.
    const int headerMargin = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table_) + 4;
    const int columns = int(kRecordColumns.size());
    // Each text is measured once however many drills show it.
    QList<QSet<QString>> texts(columns);
    for (const DrillSummary &d : model_->drills()) {
        const QStringList row = DrillTableModel::rowTexts(d);
        // Bounded by both counts, in case a row has fewer texts than there are columns.
        for (int c = 0; c < columns && c < row.size(); ++c)
            texts[c].insert(row[c]);
    }
    oneLineWidths_.clear();
    twoLineWidths_.clear();
    for (int c = 0; c < columns; ++c) {
        const int header = headerMetrics.horizontalAdvance(kRecordColumns[c]) + headerMargin;
        int one = 0, two = 0;
        for (const QString &t : std::as_const(texts[c])) {
            one = qMax(one, int(std::ceil(metrics.horizontalAdvance(t))));
            two = qMax(two, twoLineWidth(metrics, t));
        }
        // Neither width is ever narrower than the header text, which itself never wraps.
        oneLineWidths_ << qMax(header, one + cellMargin);
        twoLineWidths_ << qMax(header, two + cellMargin);
    }
    fitTableColumns();
}

void FrmRegistro::fitTableColumns()
{
    // Empty until measureColumns() has run, for example on a resize during construction.
    if (oneLineWidths_.isEmpty())
        return;
    // The viewport's width leaves out the vertical scroll bar, so the table ends just before it.
    const ColumnFit fit = fitColumns(oneLineWidths_, twoLineWidths_, table_->viewport()->width());
    for (int c = 0; c < fit.widths.size(); ++c)
        table_->setColumnWidth(c, fit.widths[c]);
    const int line = QFontMetrics(table_->font()).lineSpacing();
    // With line spacing 17, rows are 44 pixels tall when any column wraps, and 28 otherwise.
    table_->verticalHeader()->setDefaultSectionSize(fit.wraps ? 2 * line + 10 : qMax(28, line + 10));
}

void FrmRegistro::setStatus(const QString &text, bool problem)
{
    status_->setText(text);
    // Problems in dark red, other messages in navy.
    status_->setStyleSheet(textColourSheet(problem ? colours::darkRed : colours::navy));
}

void FrmRegistro::press(int index)
{
    switch (index) {
    case Indietro:
        // Nothing happens at the first pupil, or when none is shown.
        if (current_ > 0)
            choosePupil(current_ - 1);
        break;
    case Avanti:
        // Nothing happens at the last pupil; with an empty book, 0 < 0 fails.
        if (current_ + 1 < pupils_.size())
            choosePupil(current_ + 1);
        break;
    case Esporta: exportCsv(false); break;
    case Classe: exportCsv(true); break;
    case Stampa: printPupilPage(); break;
    // The confirmation opens once the press has returned, so a press through the
    // accessibility interface is answered at once.
    case Elimina: QMetaObject::invokeMethod(this, &FrmRegistro::removePupil, Qt::QueuedConnection); break;
    case Copia: backUpBook(); break;
    case Chiudi: close(); break;
    // Passes an empty name when no pupil is shown, the same as for drills without a name.
    case Mappa: openFactMapScreen(ctx_, currentPupilName()); break;
    default: break;
    }
}

bool FrmRegistro::exportCsv(bool wholeClass)
{
    // A single pupil's export needs a pupil on show; the class export does not.
    if (!wholeClass && current_ < 0) {
        setStatus(QStringLiteral("Nessun alunno scelto: non c'è niente da esportare."), true);
        return false;
    }
    // The class's drills are read from the book; a pupil's drills come from the table, which
    // already holds them.
    const QList<DrillSummary> drills = wholeClass ? keeper_.book().allDrills() : visibleDrills();
    // lastError() is checked after allDrills(), so a failed read is not written out as an empty
    // file.
    if (wholeClass && !keeper_.book().lastError().isEmpty()) {
        setStatus(keeper_.book().lastError(), true);
        return false;
    }
    // For example "registro-classe-<today as yyyy-MM-dd>.csv", or the pupil's label with its
    // non-alphanumerics made dashes.
    const QString suggested =
        QStringLiteral("registro-%1-%2.csv")
            .arg(wholeClass ? QStringLiteral("classe") : fileNamePart(pupilLabel(currentPupilName())),
                 ctx_.clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    // When the context supplies chooseCsvPath, it replaces the file dialog.
    QString path = ctx_.chooseCsvPath ? ctx_.chooseCsvPath(this, suggested)
                                      : askForCsvPath(this, suggested);
    if (path.isEmpty())
        return false;
    // "dati" becomes "dati.csv"; "DATI.CSV" is kept as it is.
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QLatin1String(".csv");
    const QByteArray bytes = drillsCsv(drills);
    QSaveFile file(path);
    // Written whole or not at all: a full disk leaves any older export as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setStatus(QStringLiteral("Non riesco a scrivere il file %1: %2.")
                      .arg(QDir::toNativeSeparators(path), file.errorString()),
                  true);
        return false;
    }
    // Kept, so a failure on the facts file still reports the drills that were written.
    const QString drillsDone =
        QStringLiteral("%1 nel file %2.")
            .arg(drills.size() == 1 ? QStringLiteral("Esportato 1 esercizio")
                                    : QStringLiteral("Esportati %1 esercizi").arg(drills.size()),
                 QDir::toNativeSeparators(path));
    // The number facts each pupil has met, in a file of their own beside the drills.
    const QList<PupilFactMeetings> facts =
        wholeClass ? keeper_.book().factMeetingsOfClass()
                   : QList<PupilFactMeetings>{{currentPupilName(),
                                               keeper_.book().factMeetingsOf(currentPupilName())}};
    // Derived from the chosen path, so the facts file lands beside the drills file.
    const QString factsPath = factsCsvPath(path);
    const QByteArray factBytes =
        factsCsv(facts, loadFluencyTimes(accessSettingsPath(ctx_.state)));
    QSaveFile factsFile(factsPath);
    if (!factsFile.open(QIODevice::WriteOnly) || factsFile.write(factBytes) != factBytes.size()
        || !factsFile.commit()) {
        // Returning false here means only the facts file is missing; the drills file stays
        // written.
        setStatus(QStringLiteral("%1 Non riesco a scrivere il file %2: %3.")
                      .arg(drillsDone, QDir::toNativeSeparators(factsPath), factsFile.errorString()),
                  true);
        return false;
    }
    setStatus(QStringLiteral("%1 I fatti sono nel file %2.")
                  .arg(drillsDone, QDir::toNativeSeparators(factsPath)),
              false);
    return true;
}

void FrmRegistro::printPupilPage()
{
    // Without a pupil on show there is no page to print.
    if (current_ < 0) {
        setStatus(QStringLiteral("Nessun alunno scelto: non c'è niente da stampare."), true);
        return;
    }
    QList<RecordPageRow> rows;
    // The same row texts as the table and the CSV.
    for (const DrillSummary &d : visibleDrills())
        rows << DrillTableModel::rowTexts(d);
    // The chart as it is drawn on the screen, at a size fit for paper. It is drawn from the
    // screen's own view: handing the chart to another view would take it off the screen.
    QImage chart(1000, 500, QImage::Format_ARGB32_Premultiplied);
    chart.fill(colours::white);
    {
        QPainter painter(&chart);
        painter.setRenderHint(QPainter::Antialiasing);
        chartView_->render(&painter, QRectF(chart.rect()));
    }
    const Page page = recordPage(pupilLabel(currentPupilName()),
                                 shortDateText(ctx_.clock.today()), rows, chart);
    // The page is captured by value, so the deferred print does not depend on this call's locals.
    printWithFeedbackLater(
        this, ctx_, [page](PrinterPort &printer) { return printer.print(page); },
        QStringLiteral("registro-%1.pdf").arg(fileNamePart(pupilLabel(currentPupilName()))));
}

void FrmRegistro::removePupil()
{
    // With no pupil on show, the queued press does nothing.
    if (current_ < 0)
        return;
    const QString name = currentPupilName();
    // "No" has the focus: an ENTER pressed by habit removes nothing.
    const int answer = MessagePanel::ask(
        this, QStringLiteral("confermaElimina"), ctx_.state.exeBaseName,
        QStringLiteral("Vuoi togliere dal registro tutti gli esercizi di %1?\n"
                       "Non si potranno più recuperare.")
            .arg(pupilLabel(name)),
        {{QStringLiteral("Sì"), QStringLiteral("cmdSi")},
         {QStringLiteral("No"), QStringLiteral("cmdNo")}},
        1);
    // Only the first choice, "Sì", goes on to remove.
    if (answer != 0)
        return;
    const auto removed = keeper_.book().removePupil(name);
    // Saved before reload(), which resets current_ to -1.
    const int row = current_;
    // An empty result means the book refused, and its error is shown; the list stays as it was.
    if (!removed) {
        setStatus(keeper_.book().lastError(), true);
        return;
    }
    // Shows the pupil who now holds the removed one's row, or the last pupil if that row is gone.
    reload(row);
    // Set after reload(), which writes its own status and would otherwise overwrite this one.
    setStatus(QStringLiteral("%1 di %2.")
                  .arg(*removed == 1 ? QStringLiteral("Tolto dal registro 1 esercizio")
                                     : QStringLiteral("Tolti dal registro %1 esercizi").arg(*removed),
                       pupilLabel(name)),
              false);
}

bool FrmRegistro::backUpBook()
{
    // Beside the PDF files the program saves, where the teacher already looks for its files.
    const QString folder = documentsPdfFolder();
    // For a book "registro.sqlite" this gives "registro-copia-<yyyy-MM-dd-HHmmss>.sqlite", with
    // the date and time taken from the context's clock.
    const QString name = QStringLiteral("%1-copia-%2.sqlite")
                             .arg(QFileInfo(keeper_.book().path()).completeBaseName(),
                                  QDateTime(ctx_.clock.today(),
                                            QTime(0, 0).addSecs(
                                                int(ctx_.clock.secondsSinceMidnight())))
                                      .toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    const QString target = QDir(folder).filePath(name);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        setStatus(QStringLiteral("Non riesco a fare la copia di sicurezza del registro: non "
                                 "riesco a creare la cartella %1.")
                      .arg(QDir::toNativeSeparators(folder)),
                  true);
        return false;
    }
    if (!keeper_.book().backUpTo(target)) {
        setStatus(keeper_.book().lastError(), true);
        return false;
    }
    setStatus(QStringLiteral("Copia di sicurezza del registro salvata nel file %1.")
                  .arg(QDir::toNativeSeparators(target)),
              false);
    return true;
}

bool FrmRegistro::panelKey(QKeyEvent *event)
{
    // Only keys whose text starts with a letter are offered to the buttons; arrows, digits and
    // Enter go on to the focused widget.
    return !event->text().isEmpty() && event->text().at(0).isLetter()
           && routeUnclaimedKey({buttons_}, *event);
}

void FrmRegistro::keyPressEvent(QKeyEvent *event)
{
    // Any key no child claimed is offered to the buttons before the window's default handling.
    if (routeUnclaimedKey({buttons_}, *event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool FrmRegistro::eventFilter(QObject *watched, QEvent *event)
{
    // The refit is queued, so it runs after the resize has finished and the viewport's width is
    // final.
    if (watched == table_->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &FrmRegistro::fitTableColumns, Qt::QueuedConnection);
    // The list and the table would take letters for their own search: the buttons' initials
    // win, wherever the focus is on the screen.
    if (event->type() == QEvent::KeyPress && panelKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

QWidget *openRecordScreen(AppContext &context)
{
    // With no keeper, no screen opens and the caller gets null.
    if (!context.recordKeeper)
        return nullptr;
    // The registered screen is found by its object name, set in the constructor.
    if (auto *open = qobject_cast<FrmRegistro *>(context.registry.find(QStringLiteral("FrmRegistro")))) {
        // The book is checked again before reading, as the constructor does.
        context.recordKeeper->book().check();
        // Keeps the pupil on show; -1 clamps to the first pupil.
        open->reload(open->currentPupil());
        open->showMaximized();
        open->raise();
        open->activateWindow();
        return open;
    }
    // A new screen checks the book and reads it in its constructor.
    auto *screen = new FrmRegistro(context, *context.recordKeeper);
    screen->showMaximized();
    return screen;
}
