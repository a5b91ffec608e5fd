/*
 * Turns a pupil's drill summaries into a chart plan without widgets. planChart keeps drills with
 * something posed and a valid start, sorts them by start, collects the distinct drill days and
 * picks the grouping from their counts; it then fills one line per operation mode with points
 * whose x counts days from plan.firstDay and whose y is the percentage of right answers, and asks
 * labelsFor for the axis dates. chartLineStyle maps a mode to a colour, a dash pattern and a
 * marker index, repeating every seven modes.
 */
#include "record_screen/record_chart.h"

#include "palette/colours.h"

#include <algorithm>
#include <map>

namespace {

struct Sum {
    qint64 right = 0;
    qint64 posed = 0;
};

double share(qint64 right, qint64 posed)
{
    // Only called with posed above zero: planChart drops drills with nothing posed, so every sum
    // has a positive posed.
    return 100.0 * double(right) / double(posed);
}

QDate mondayOf(QDate day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days to its
    // Monday.
    return day.addDays(1 - day.dayOfWeek());
}

// The dates under the chart: at most kChartLabels, never two closer than the span allows, the
// newest always among them (what a teacher looks at first). `days` are the day numbers (from the
// first day) that may carry a label, oldest first.
QList<ChartLabel> labelsFor(const QList<qint64> &days, QDate firstDay, double span, double offset,
                            const QString &format)
{
    QList<ChartLabel> labels;
    // Walking from the newest day backwards keeps the newest always, then skips any day closer
    // than span/kChartLabels to the last one kept; e.g. a span of 50 gives a gap of 5, so of days
    // 49, 46 and 44 only 49 and 44 are labelled.
    const double gap = span / kChartLabels;
    double previous = 1e18;
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        if (!labels.isEmpty() && previous - double(*it) < gap)
            continue;
        // Prepending keeps the labels left to right; offset puts each label in the middle of its
        // day (0.5) or week (3.5).
        labels.prepend({double(*it) + offset, firstDay.addDays(*it).toString(format)});
        previous = double(*it);
    }
    return labels;
}

} // namespace

ChartPlan planChart(const QList<DrillSummary> &all)
{
    ChartPlan plan;
    QList<const DrillSummary *> drills;
    for (const DrillSummary &d : all) {
        if (d.posed > 0 && d.started.isValid())
            drills.append(&d);
    }
    if (drills.isEmpty())
        return plan;
    // stable_sort keeps the book's order for drills started at the same moment.
    std::stable_sort(drills.begin(), drills.end(), [](const DrillSummary *a, const DrillSummary *b) {
        return a->started < b->started;
    });
    const QDate newest = drills.last()->started.date();
    QList<qint64> days;   // the days with a drill, oldest first
    for (const DrillSummary *d : drills) {
        const qint64 day = d->started.date().toJulianDay();
        if (days.isEmpty() || days.last() != day)
            days.append(day);
    }

    if (drills.size() <= kChartDrills)
        plan.grouping = ChartGrouping::Drill;
    else if (days.size() <= kChartDays)
        plan.grouping = ChartGrouping::Day;
    else
        plan.grouping = ChartGrouping::Week;

    std::map<int, ChartLine> lines;
    auto lineOf = [&](int mode) -> ChartLine & {
        ChartLine &line = lines[mode];
        line.operationMode = mode;
        line.name = operationModeName(mode);
        return line;
    };
    // The year is shown on the dates only when the drills cross a new year.
    const bool spansYears = drills.first()->started.date().year() != newest.year();
    const QString dayFormat = spansYears ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM");

    if (plan.grouping != ChartGrouping::Week) {
        plan.firstDay = drills.first()->started.date();
        const qint64 first = plan.firstDay.toJulianDay();
        plan.xMin = 0;
        // xMax counts the days from the first to the newest inclusive: drills on the 3rd and the
        // 5th give 3.
        plan.xMax = double(newest.toJulianDay() - first + 1);
        if (plan.grouping == ChartGrouping::Drill) {
            plan.title = QStringLiteral("Risposte esatte (%) di ogni esercizio");
            // The drills of one day spread evenly across it, in the order they were done.
            for (qsizetype i = 0; i < drills.size();) {
                qsizetype end = i;
                while (end < drills.size() && drills[end]->started.date() == drills[i]->started.date())
                    ++end;
                const qint64 day = drills[i]->started.date().toJulianDay() - first;
                for (qsizetype k = i; k < end; ++k) {
                    const DrillSummary *d = drills[k];
                    // In a day with n drills the k-th, counting from 1, sits at day + k/(n+1): two
                    // drills land at 0.33 and 0.67, never on the day's edges.
                    lineOf(d->operationMode)
                        .points.append(QPointF(double(day) + double(k - i + 1) / double(end - i + 1),
                                               share(d->right, d->posed)));
                }
                i = end;
            }
        } else {
            plan.title = QStringLiteral("Risposte esatte (%): media di ogni giorno");
            std::map<int, std::map<qint64, Sum>> sums;
            for (const DrillSummary *d : drills) {
                // Rights and posed are summed before dividing, so a busier drill weighs more: 9 of
                // 10 and 1 of 2 give 10 of 12, about 83.3, not 70.
                Sum &s = sums[d->operationMode][d->started.date().toJulianDay() - first];
                s.right += d->right;
                s.posed += d->posed;
            }
            for (const auto &[mode, byDay] : sums) {
                for (const auto &[day, s] : byDay)
                    lineOf(mode).points.append(QPointF(double(day) + 0.5, share(s.right, s.posed)));
            }
        }
        QList<qint64> labelled;
        for (qint64 d : days)
            labelled.append(d - first);
        plan.labels = labelsFor(labelled, plan.firstDay, plan.xMax, 0.5, dayFormat);
    } else {
        // The last weeks up to the newest drill's; a week is a band of seven days, its mean in
        // the middle and its Monday's date under it.
        const QDate lastMonday = mondayOf(newest);
        const QDate oldestMonday = mondayOf(drills.first()->started.date());
        // Mondays are whole weeks apart, so e.g. 21 days between the oldest and the last Monday
        // give 21/7 + 1 = 4 weeks, capped at kChartWeeks.
        const qint64 weeks =
            qMin<qint64>(kChartWeeks, (lastMonday.toJulianDay() - oldestMonday.toJulianDay()) / 7 + 1);
        // firstDay is the Monday weeks-1 weeks before the last, so the chart ends with the newest
        // drill's week.
        plan.firstDay = lastMonday.addDays(-7 * (weeks - 1));
        const qint64 first = plan.firstDay.toJulianDay();
        plan.xMin = 0;
        plan.xMax = double(7 * weeks);
        plan.title = oldestMonday < plan.firstDay
                         ? QStringLiteral("Risposte esatte (%): media di ogni settimana, ultime %1 settimane")
                               .arg(weeks)
                         : QStringLiteral("Risposte esatte (%): media di ogni settimana");
        std::map<int, std::map<qint64, Sum>> sums;
        for (const DrillSummary *d : drills) {
            const qint64 day = d->started.date().toJulianDay() - first;
            // Drills before the shown weeks fall at negative days and are left out.
            if (day < 0)
                continue;
            Sum &s = sums[d->operationMode][day / 7];
            s.right += d->right;
            s.posed += d->posed;
        }
        QList<qint64> labelled;
        // Gathers in order each week that has a point in any mode, so each such week's Monday can
        // carry a label.
        std::map<qint64, bool> weekHasDrills;
        for (const auto &[mode, byWeek] : sums) {
            for (const auto &[week, s] : byWeek) {
                lineOf(mode).points.append(QPointF(double(7 * week) + 3.5, share(s.right, s.posed)));
                weekHasDrills[week] = true;
            }
        }
        for (const auto &[week, has] : weekHasDrills)
            labelled.append(7 * week);
        const QString weekFormat =
            plan.firstDay.year() != newest.year() ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM");
        plan.labels = labelsFor(labelled, plan.firstDay, plan.xMax, 3.5, weekFormat);
    }
    for (auto &[mode, line] : lines)
        plan.lines.append(std::move(line));
    return plan;
}

ChartLineStyle chartLineStyle(int operationMode)
{
    static const QVector<qreal> dashes[] = {
        {},                       // solid
        {4, 2},                   // dashes
        {1, 2},                   // dots
        {4, 2, 1, 2},             // dash dot
        {4, 2, 1, 2, 1, 2},       // dash dot dot
        {8, 3},                   // long dashes
        {8, 2, 2, 2},             // long dash, short dash
    };
    // The double modulo keeps i in 0..6 for any mode, zero and negatives included: mode 1 gives 0,
    // mode 8 gives 0 again, mode 0 gives 6.
    const int i = ((operationMode - 1) % 7 + 7) % 7;
    return {colours::chartLines[std::size_t(i)], dashes[i], i};
}
