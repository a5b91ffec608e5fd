#pragma once

#include "record/record_book.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

// What the record screen's chart shows of a pupil's drills, worked out without any widget: which
// points, where, and which dates label the axis. The x axis counts days from the start of the
// chart's first day, so a date is always a whole day on the axis and the drills of one day stand
// side by side inside it, never on the edges of the chart.

// How many drills one point stands for.
enum class ChartGrouping {
    Drill,   // a point for each drill
    Day,     // the mean of each day, once there are too many drills to tell apart
    Week,    // the mean of each week (Monday to Sunday), the last weeks only
};

struct ChartLine {
    int operationMode = 0;
    QString name;
    QList<QPointF> points;   // oldest first; x in days from firstDay, y the share of right answers
};

struct ChartLabel {
    double x = 0;
    QString text;
};

struct ChartPlan {
    ChartGrouping grouping = ChartGrouping::Drill;
    QString title;
    QDate firstDay;           // x = 0 at the start of this day
    double xMin = 0, xMax = 1;
    QList<ChartLine> lines;   // one per operation mode, by mode
    QList<ChartLabel> labels; // dates on the x axis, left to right
};

// Up to this many drills each have a point; beyond, each day's mean while the days are at most
// kChartDays; beyond that, the mean of each of the last kChartWeeks weeks.
inline constexpr int kChartDrills = 40;
inline constexpr int kChartDays = 40;
// Thirteen weeks, about a school term: seven lines of 26 weekly points each were a tangle.
inline constexpr int kChartWeeks = 13;
// At most this many dates under the chart.
inline constexpr int kChartLabels = 10;

// The plan for the drills of one pupil, in any order. Drills in which nothing was posed are left
// out; no drill gives an empty plan.
ChartPlan planChart(const QList<DrillSummary> &drills);

// How one operation's line is drawn: a colour, a dash pattern and a marker shape of its own, so
// the seven operation modes stay apart in colour, in print and for a teacher who does not tell
// colours apart.
struct ChartLineStyle {
    QColor colour;
    QVector<qreal> dashes;    // lengths in line widths, drawn and left out in turn; empty: solid
    int marker = 0;           // 0 circle, 1 square, 2 diamond, 3 triangle up, 4 triangle down,
                              // 5 plus, 6 cross
};
ChartLineStyle chartLineStyle(int operationMode);
