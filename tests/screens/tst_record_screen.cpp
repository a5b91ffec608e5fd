// The teacher's record screen on a small fixture book, and the hooks that fill the book from
// the exercise and report screens.

#include "core/drill_settings.h"
#include "input/button_panel.h"
#include "printing/report_page.h"
#include "record_store/sqlite_record_book.h"
#include "record/record_csv.h"
#include "screens/exercise_screen.h"
#include "record_screen/record_chart.h"
#include "screens/print_feedback.h"
#include "screens/record_keeper.h"
#include "record_screen/record_screen.h"
#include "screens/report_screen.h"
#include "screens/text_fit.h"
#include "support_app.h"

#include <QChartView>
#include "support_exercise_pupil.h"

#include <QCategoryAxis>
#include <QChart>
#include <QHeaderView>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

DrillRecord drillOf(const QString &pupil, int mode, QDateTime started, int right, int posed,
                    const QString &grade, int gradeNumber)
{
    DrillRecord r;
    r.pupilName = pupil;
    r.operationMode = mode;
    r.started = started;
    r.ended = started.addSecs(300);
    r.objectiveText = QStringLiteral("Calcolo del risultato");
    r.levelNumber = 1;
    r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
    r.posed = posed;
    r.right = right;
    r.wrong = posed - right;
    r.totalSeconds = 300;
    r.gradeNumber = gradeNumber;
    r.gradeText = grade;
    r.finished = posed == 20;
    ProblemRecord p;
    p.position = 1;
    p.shown = QStringLiteral("3 + 4 = ?");
    p.expected = QStringLiteral("7");
    p.answers = {{QStringLiteral("7"), true}};
    p.seconds = 4;
    r.problems = {p};
    return r;
}

DrillSummary summaryOf(QDateTime started, int mode, int right, int posed = 20)
{
    DrillSummary d;
    d.started = started;
    d.operationMode = mode;
    d.right = right;
    d.posed = posed;
    d.finished = posed == 20;
    return d;
}

// `count` drills of all seven operation modes, two a school day (Monday to Friday) from
// Monday 14 September 2026, newest first as the book gives them.
QList<DrillSummary> schoolDrills(int count)
{
    QList<DrillSummary> drills;
    QDate day(2026, 9, 14);
    for (int i = 0; i < count; ++i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        const QDateTime at(day, QTime(i % 2 ? 11 : 9, 15));
        drills.prepend(summaryOf(at, i % 7 + 1, 8 + (i * 7) % 13));
        if (i % 2)
            day = day.addDays(1);
    }
    return drills;
}

const QString kGigi = QStringLiteral("Dell'òrto; \"gigi\"");

// The test app with a record book in its folder and a keeper that notes its messages.
struct BookApp {
    BookApp() : book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName))),
                keeper(app.context, book)
    {
        keeper.showMessage = [this](const QString &m) { messages << m; };
        app.context.recordKeeper = &keeper;
        app.context.chooseCsvPath = [this](QWidget *, const QString &suggested) {
            suggestedCsv = suggested;
            return csvPath;
        };
    }
    // Anna: two additions and a division; Gigi: one subtraction; one drill without a name.
    void fill()
    {
        const QDate day(2026, 3, 2);
        QVERIFY(book.addDrill(drillOf("Anna", 1, QDateTime(day, QTime(9, 0)), 14, 20, "BUONO", 7)));
        QVERIFY(book.addDrill(drillOf("Anna", 5, QDateTime(day.addDays(1), QTime(9, 0)), 10, 20,
                                      "SUFFICIENTE (!)", 5)));
        QVERIFY(book.addDrill(drillOf("Anna", 1, QDateTime(day.addDays(7), QTime(9, 30)), 19, 20,
                                      "OTTIMO", 9)));
        QVERIFY(book.addDrill(drillOf(kGigi, 2, QDateTime(day, QTime(10, 0)), 16, 20,
                                      "DISTINTO", 8)));
        QVERIFY(book.addDrill(drillOf("", 4, QDateTime(day, QTime(11, 0)), 2, 3, "Non classificato",
                                      6)));
    }

    TestApp app;
    SqliteRecordBook book;
    RecordKeeper keeper;
    QStringList messages;
    QString csvPath;
    QString suggestedCsv;
};

QStringList listTexts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList tableRow(QTableView *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        cells << table->model()->index(row, c).data().toString();
    return cells;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plays the drill on the screen by mouse, right answers only, up to `problems` problems.
bool playOnScreen(TestApp &app, FrmOperativo *s, int problems)
{
    ExerciseHands hands(s, ExerciseHands::Method::Mouse);
    const ExerciseEyes eyes(s);
    for (int k = 1; k <= problems; ++k) {
        if (k > 1 && !hands.press(QStringLiteral("Avanti")))
            return false;
        app.clock.advance(2);
        if (!hands.type(solveReading(eyes.problemReading()))
            || !hands.press(QStringLiteral("Verifica")))
            return false;
    }
    return true;
}

FrmOperativo *openDrill(TestApp &app)
{
    chooseObjective(app.state, 1);
    chooseLevel(app.state, 1);
    app.state.operationMode = 1;
    auto *s = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    if (!s || !QTest::qWaitForWindowExposed(s) || !QTest::qWaitFor([s] { return s->problemPosed(); }))
        return nullptr;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(QList<DrillSummary>)

class TestRecordScreen : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    // The documents folder of a home of its own, where the copy of the book goes.
    void initTestCase()
    {
        QVERIFY(useItalianHome(home_));
    }

    // On a small screen, the list a quarter of its width, each pupil takes two lines at most,
    // however many operations they did; the eight buttons' captions fit.
    void pupilsInTwoLines()
    {
        BookApp b;
        b.fill();
        for (int mode = 1; mode <= 7; ++mode)
            QVERIFY(b.book.addDrill(drillOf("Zeno Abbondanzieri", mode,
                                            QDateTime(QDate(2026, 3, 2), QTime(12, mode)), 12, 20,
                                            "SUFFICIENTE (!)", 5)));
        FrmRegistro screen(b.app.context, b.keeper);
        screen.resize(1024, 768);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QListWidget *list = screen.pupilList();
        const int line = list->fontMetrics().lineSpacing();
        QCOMPARE(list->count(), 4);
        for (int i = 0; i < list->count(); ++i) {
            const int height = list->visualItemRect(list->item(i)).height();
            QVERIFY2(height <= 2 * line + line / 2,
                     qPrintable(QStringLiteral("%1: %2 pixels, a line is %3")
                                    .arg(list->item(i)->text()).arg(height).arg(line)));
        }
        // What does not fit is in the entry's tooltip, each operation in full.
        QCOMPARE(list->item(3)->toolTip().count(QLatin1Char('\n')), 7);
        QVERIFY(list->item(3)->toolTip().contains("tutte le operazioni: SUFFICIENTE (!)"));
        // And every button's caption, "Copia di sicurezza" the longest, fits its face.
        for (int i = 0; i < screen.buttons()->count(); ++i) {
            const CaptionBox box = captionBoxOf(screen.buttons()->button(i));
            QVERIFY(box.valid);
            QVERIFY2(captionFits(box, screen.buttons()->button(i)->font()), qPrintable(box.text));
        }
    }

    // The pupils with their counts and last grades, the chosen pupil's drills newest first,
    // and one chart line per operation with the share of right answers in date order.
    void pupilsDrillsAndChart()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        // The drill without a name was left before its end: no last grade.
        QCOMPARE(listTexts(screen.pupilList()),
                 QStringList({"senza nome (1 esercizio)",
                              "Anna (3 esercizi)\n(+) OTTIMO  (:) SUFFICIENTE (!)",
                              kGigi + " (1 esercizio)\n(-) DISTINTO"}));
        QCOMPARE(screen.pupilList()->item(1)->toolTip(),
                 QStringLiteral("Anna (3 esercizi)\naddizioni: OTTIMO\ndivisioni: SUFFICIENTE (!)"));
        QCOMPARE(screen.currentPupil(), 0);
        screen.choosePupil(1);
        QCOMPARE(screen.pupilList()->currentRow(), 1);
        QTableView *table = screen.drillTable();
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(tableRow(table, 0),
                 QStringList({"09/03/2026 09:30", "addizioni", "Calcolo del risultato", "1",
                              "19/20", "5 min 0 s", "OTTIMO"}));
        QCOMPARE(tableRow(table, 1).at(1), QStringLiteral("divisioni"));
        QCOMPARE(tableRow(table, 2).at(0), QStringLiteral("02/03/2026 09:00"));

        const QList<QAbstractSeries *> series = screen.chart()->series();
        QCOMPARE(series.size(), 2);
        auto *additions = qobject_cast<QLineSeries *>(series[0]);
        auto *divisions = qobject_cast<QLineSeries *>(series[1]);
        QVERIFY(additions && divisions);
        QCOMPARE(additions->name(), QStringLiteral("addizioni"));
        QCOMPARE(additions->count(), 2);
        QCOMPARE(additions->at(0).y(), 70.0);
        QCOMPARE(additions->at(1).y(), 95.0);
        QVERIFY(additions->at(0).x() < additions->at(1).x());
        QCOMPARE(divisions->name(), QStringLiteral("divisioni"));
        QCOMPARE(divisions->at(0).y(), 50.0);

        // The unfinished drill without a name says so in the table, without a grade.
        screen.choosePupil(0);
        QCOMPARE(tableRow(table, 0).at(6), QStringLiteral("non finito"));
    }

    // What the chart shows: one point a drill while they are few, then the mean of each day,
    // then of each of the last weeks; dates as days, never two labels alike, every point inside
    // the chart (not on its edges).
    void chartPlan_data()
    {
        QTest::addColumn<QList<DrillSummary>>("drills");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("someLabels");   // the first and the last
        QTest::addColumn<QString>("title");

        const QDate sunday(2026, 12, 13);
        QTest::newRow("one drill")
            << QList<DrillSummary>{summaryOf(QDateTime(sunday, QTime(10, 0)), 1, 15)}
            << int(ChartGrouping::Drill) << 1 << 1 << QStringList{"13/12", "13/12"}
            << "Risposte esatte (%) di ogni esercizio";
        QTest::newRow("two drills, one day")
            << QList<DrillSummary>{summaryOf(QDateTime(sunday, QTime(11, 0)), 1, 20),
                                   summaryOf(QDateTime(sunday, QTime(9, 0)), 1, 10)}
            << int(ChartGrouping::Drill) << 1 << 2 << QStringList{"13/12", "13/12"}
            << "Risposte esatte (%) di ogni esercizio";
        QTest::newRow("two drills, two days, nothing posed in a third")
            << QList<DrillSummary>{summaryOf(QDateTime(sunday.addDays(1), QTime(9, 0)), 2, 20),
                                   summaryOf(QDateTime(sunday.addDays(1), QTime(8, 0)), 2, 0, 0),
                                   summaryOf(QDateTime(sunday, QTime(9, 0)), 1, 10)}
            << int(ChartGrouping::Drill) << 2 << 2 << QStringList{"13/12", "14/12"}
            << "Risposte esatte (%) di ogni esercizio";
        QTest::newRow("over new year")
            << QList<DrillSummary>{summaryOf(QDateTime(QDate(2027, 1, 2), QTime(9, 0)), 1, 20),
                                   summaryOf(QDateTime(QDate(2026, 12, 30), QTime(9, 0)), 1, 10)}
            << int(ChartGrouping::Drill) << 1 << 2 << QStringList{"30/12/26", "02/01/27"}
            << "Risposte esatte (%) di ogni esercizio";
        QTest::newRow("20 drills, seven operations")
            << schoolDrills(20) << int(ChartGrouping::Drill) << 7 << 20
            << QStringList{"14/09", "25/09"} << "Risposte esatte (%) di ogni esercizio";
        // 41 drills on 21 days: each operation's mean of each day it was done.
        QTest::newRow("41 drills, means of days")
            << schoolDrills(41) << int(ChartGrouping::Day) << 7 << 41
            << QStringList{"15/09", "12/10"} << "Risposte esatte (%): media di ogni giorno";
        // 400 drills on 200 school days (40 weeks, to Friday 18 June 2027): the 13 weeks from
        // Monday 22 March 2027, seven means each; the newest week is labelled, every second.
        QTest::newRow("400 drills, the last weeks")
            << schoolDrills(400) << int(ChartGrouping::Week) << 7 << 7 * 13
            << QStringList{"22/03", "14/06"}
            << "Risposte esatte (%): media di ogni settimana, ultime 13 settimane";
    }
    void chartPlan()
    {
        QFETCH(QList<DrillSummary>, drills);
        QFETCH(int, grouping);
        QFETCH(int, lines);
        QFETCH(int, points);
        QFETCH(QStringList, someLabels);
        QFETCH(QString, title);

        const ChartPlan plan = planChart(drills);
        QCOMPARE(int(plan.grouping), grouping);
        QCOMPARE(plan.title, title);
        QCOMPARE(plan.lines.size(), lines);
        int total = 0;
        QSet<int> modes;
        for (const ChartLine &line : plan.lines) {
            QCOMPARE(line.name, operationModeName(line.operationMode));
            QVERIFY(!modes.contains(line.operationMode));
            modes.insert(line.operationMode);
            total += int(line.points.size());
            for (qsizetype i = 0; i < line.points.size(); ++i) {
                const QPointF p = line.points[i];
                QVERIFY2(p.x() > plan.xMin && p.x() < plan.xMax,
                         qPrintable(QStringLiteral("x %1 outside (%2, %3)").arg(p.x()).arg(plan.xMin).arg(plan.xMax)));
                QVERIFY(p.y() >= 0 && p.y() <= 100);
                QVERIFY(i == 0 || p.x() > line.points[i - 1].x());
            }
        }
        // Per drill, the points of all lines together are as many as the drills and stand apart.
        QCOMPARE(total, points);
        QVERIFY(!plan.labels.isEmpty() && plan.labels.size() <= kChartLabels);
        QCOMPARE(plan.labels.first().text, someLabels.first());
        QCOMPARE(plan.labels.last().text, someLabels.last());
        QSet<QString> texts;
        for (qsizetype i = 0; i < plan.labels.size(); ++i) {
            const ChartLabel &label = plan.labels[i];
            QVERIFY2(!texts.contains(label.text), qPrintable(label.text));
            texts.insert(label.text);
            QVERIFY(label.x > plan.xMin && label.x < plan.xMax);
            QVERIFY(i == 0 || label.x > plan.labels[i - 1].x);
        }
    }

    // The share of right answers each point stands for: a drill's own, a day's or a week's
    // mean over the problems posed, at the place of its day.
    void chartPlanValues()
    {
        const QDate monday(2026, 12, 7);
        const ChartPlan few = planChart({summaryOf(QDateTime(monday.addDays(1), QTime(9, 0)), 4, 20),
                                         summaryOf(QDateTime(monday, QTime(11, 0)), 4, 5, 10),
                                         summaryOf(QDateTime(monday, QTime(9, 0)), 4, 15)});
        QCOMPARE(few.firstDay, monday);
        QCOMPARE(few.xMax, 2.0);
        QCOMPARE(few.lines.size(), 1);
        QCOMPARE(few.lines[0].points, (QList<QPointF>{{1.0 / 3, 75}, {2.0 / 3, 50}, {1.5, 100}}));
        QCOMPARE(few.labels.first().x, 0.5);

        QList<DrillSummary> many;
        for (int i = 0; i < kChartDrills; ++i)
            many << summaryOf(QDateTime(monday.addDays(i % 2), QTime(8, i)), 1, 10);
        many << summaryOf(QDateTime(monday.addDays(1), QTime(12, 0)), 1, 20, 20)
             << summaryOf(QDateTime(monday.addDays(1), QTime(13, 0)), 2, 3, 4);
        const ChartPlan days = planChart(many);
        QCOMPARE(days.grouping, ChartGrouping::Day);
        QCOMPARE(days.lines[0].points, (QList<QPointF>{{0.5, 50}, {1.5, 100.0 * 220 / 420}}));
        QCOMPARE(days.lines[1].points, (QList<QPointF>{{1.5, 75}}));

        QList<DrillSummary> weeks;
        for (int i = 0; i <= kChartDays; ++i)
            weeks << summaryOf(QDateTime(monday.addDays(i), QTime(9, 0)), 1, i % 2 ? 20 : 10);
        const ChartPlan weekly = planChart(weeks);
        QCOMPARE(weekly.grouping, ChartGrouping::Week);
        QCOMPARE(weekly.firstDay, monday);
        QCOMPARE(weekly.lines[0].points.first(), QPointF(3.5, 100.0 * (4 * 10 + 3 * 20) / 140));
        QCOMPARE(weekly.title, QStringLiteral("Risposte esatte (%): media di ogni settimana"));
        QVERIFY(planChart({}).lines.isEmpty());
    }

    // The seven operation modes each have a colour, a dash pattern and a marker of their own.
    void chartLineStylesDiffer()
    {
        for (int a = 1; a <= 7; ++a) {
            for (int b = a + 1; b <= 7; ++b) {
                const ChartLineStyle x = chartLineStyle(a), y = chartLineStyle(b);
                const double distance = std::hypot(x.colour.red() - y.colour.red(),
                                                   x.colour.green() - y.colour.green(),
                                                   x.colour.blue() - y.colour.blue());
                QVERIFY2(distance > 60, qPrintable(QStringLiteral("modes %1 and %2").arg(a).arg(b)));
                QVERIFY(x.dashes != y.dashes);
                QVERIFY(x.marker != y.marker);
            }
        }
    }

    // The chart on the screen with 1, 2, 20 and 400 drills: what the plan says, each line in
    // its colour and pattern with its markers, every date label a day, and each line's colour
    // to be seen in the chart as drawn. With OPERAZIONI_SCREENSHOTS naming a folder the screen
    // is kept there as record-<drills>.png.
    void chartOnTheScreen_data()
    {
        QTest::addColumn<int>("count");
        for (int n : {1, 2, 20, 400})
            QTest::addRow("%d drills", n) << n;
    }
    void chartOnTheScreen()
    {
        QFETCH(int, count);
        BookApp b;
        QList<DrillSummary> drills = schoolDrills(count);
        if (count <= 2) {
            // A first day's drills, one after the other.
            for (DrillSummary &d : drills)
                d.started.setDate(QDate(2026, 12, 14));
        }
        for (const DrillSummary &d : drills) {
            DrillRecord r = drillOf("Anna", d.operationMode, d.started, d.right, d.posed,
                                    "BUONO", 7);
            QVERIFY(b.book.addDrill(r));
        }
        FrmRegistro screen(b.app.context, b.keeper);
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const ChartPlan plan = planChart(b.book.drillsOf("Anna"));
        QChart *chart = screen.chart();
        QCOMPARE(chart->title(), plan.title);
        const QList<QAbstractSeries *> series = chart->series();
        QCOMPARE(series.size(), plan.lines.size());
        for (qsizetype i = 0; i < series.size(); ++i) {
            auto *line = qobject_cast<QLineSeries *>(series[i]);
            QVERIFY(line);
            const ChartLineStyle style = chartLineStyle(plan.lines[i].operationMode);
            QCOMPARE(line->name(), plan.lines[i].name);
            QCOMPARE(line->points(), plan.lines[i].points);
            QCOMPARE(line->pen().color(), style.colour);
            QCOMPARE(line->pen().style(), style.dashes.isEmpty() ? Qt::SolidLine : Qt::CustomDashLine);
            // A marker of the operation's own shape on every point, large enough to be seen.
            QVERIFY(!line->lightMarker().isNull());
            QVERIFY(line->markerSize() >= 9);
        }
        auto *x = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        QStringList labels;
        for (const ChartLabel &l : plan.labels)
            labels << l.text;
        QCOMPARE(x->categoriesLabels(), labels);
        QCOMPARE(x->min(), plan.xMin);
        QCOMPARE(x->max(), plan.xMax);

        QChartView *view = screen.findChild<QChartView *>("graficoEsatte");
        const QImage drawn = view->grab().toImage();
        const QString folder = qEnvironmentVariable("OPERAZIONI_SCREENSHOTS");
        if (!folder.isEmpty())
            screen.grab().save(QStringLiteral("%1/record-%2.png").arg(folder).arg(count));
        for (const ChartLine &planned : plan.lines) {
            const QColor want = chartLineStyle(planned.operationMode).colour;
            int seen = 0;
            for (int py = 0; py < drawn.height(); ++py) {
                for (int px = 0; px < drawn.width(); ++px)
                    seen += drawn.pixelColor(px, py) == want;
            }
            QVERIFY2(seen >= 20, qPrintable(planned.name));
        }
    }

    // The drill table's columns: on one line while they fit, the spare room to the last; when
    // they do not, the column that saves most goes to two lines first; too narrow even so, every
    // column on two lines (the table then scrolls).
    void fittingColumns_data()
    {
        QTest::addColumn<QList<int>>("oneLine");
        QTest::addColumn<QList<int>>("twoLines");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("wraps");
        const QList<int> one{120, 170, 390, 50, 200}, two{80, 100, 210, 50, 110};
        QTest::newRow("room to spare") << one << two << 1000 << QList<int>{120, 170, 390, 50, 270} << false;
        QTest::newRow("exactly") << one << two << 930 << one << false;
        QTest::newRow("the objective wraps") << one << two << 900 << QList<int>{120, 170, 210, 50, 350} << true;
        QTest::newRow("objective and grade wrap")
            << one << two << 660 << QList<int>{120, 170, 210, 50, 110} << true;
        QTest::newRow("all wrap") << one << two << 550 << QList<int>{80, 100, 210, 50, 110} << true;
        QTest::newRow("too narrow") << one << two << 300 << two << true;
    }
    void fittingColumns()
    {
        QFETCH(QList<int>, oneLine);
        QFETCH(QList<int>, twoLines);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        QFETCH(bool, wraps);
        const ColumnFit fit = fitColumns(oneLine, twoLines, available);
        QCOMPARE(fit.widths, widths);
        QCOMPARE(fit.wraps, wraps);
    }

    // "Avanti" and "Indietro" move between pupils by mouse, by their letter and by the switch
    // (SPACE to the button, ENTER to press).
    void movingBetweenPupils_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keys") << "keys";
        QTest::newRow("switch") << "switch";
    }
    void movingBetweenPupils()
    {
        QFETCH(QString, method);
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        ButtonPanel *panel = screen.buttons();
        // The letters reach the buttons from the pupils list too, which would otherwise take
        // them for its own search.
        if (method == "keys") {
            screen.pupilList()->setFocus();
            QCOMPARE(QApplication::focusWidget(), screen.pupilList());
        }
        auto pressButton = [&](int index) {
            PanelButton *button = panel->button(index);
            if (method == "mouse") {
                QTest::mousePress(button, Qt::LeftButton);
                QTest::mouseRelease(button, Qt::LeftButton);
            } else if (method == "keys") {
                QTest::keyClick(QApplication::focusWidget(),
                                button->caption().at(0).toLower().toLatin1());
            } else {
                for (int i = 0; i < panel->count() && QApplication::focusWidget() != button; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QCOMPARE(QApplication::focusWidget(), button);
                QTest::keyClick(button, Qt::Key_Return);
            }
        };
        pressButton(FrmRegistro::Avanti);
        QCOMPARE(screen.currentPupil(), 1);
        pressButton(FrmRegistro::Avanti);
        QCOMPARE(screen.currentPupil(), 2);
        pressButton(FrmRegistro::Avanti);   // the last pupil stays
        QCOMPARE(screen.currentPupil(), 2);
        pressButton(FrmRegistro::Indietro);
        QCOMPARE(screen.currentPupil(), 1);
        QCOMPARE(screen.visibleDrills().size(), 3);
    }

    // The pupil's drills and the whole class as CSV, byte for byte, through the chooser.
    void exportsCsv()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.choosePupil(2);
        b.csvPath = b.app.folder.filePath("gigi");
        screen.press(FrmRegistro::Esporta);
        QCOMPARE(b.suggestedCsv, QStringLiteral("registro-Dell-òrto---gigi--2026-05-04.csv"));
        const QByteArray header = "\xEF\xBB\xBF"
                                  "Alunno;Data;Ora;Operazione;Obiettivo;Livello;Operazioni esatte;"
                                  "Risposte errate;Operazioni poste;% operazioni esatte;Tempo (s);"
                                  "Voto;Giudizio;Completato\r\n";
        const QByteArray gigi = "\"Dell'\xC3\xB2rto; \"\"gigi\"\"\";02/03/2026;10:00;sottrazioni;"
                                "Calcolo del risultato;NUMERO MASSIMO da  1 a 30;16;4;20;80,0;300;"
                                "8;DISTINTO;s\xC3\xAC\r\n";
        QCOMPARE(readFile(b.app.folder.filePath("gigi.csv")), header + gigi);
        // Beside it the facts file: the one fact met, 3 + 4, slow at 4 s.
        const QByteArray factsHeader = "\xEF\xBB\xBF" "Alunno;Operazione;a;b;Stato;Incontri;Ultima data\r\n";
        const QByteArray gigiFacts = "\"Dell'\xC3\xB2rto; \"\"gigi\"\"\";addizione;3;4;lento;1;02/03/2026\r\n";
        QCOMPARE(readFile(b.app.folder.filePath("gigi-fatti.csv")), factsHeader + gigiFacts);
        QCOMPARE(screen.statusLabel()->text(),
                 "Esportato 1 esercizio nel file " + b.app.folder.filePath("gigi.csv")
                     + ". I fatti sono nel file " + b.app.folder.filePath("gigi-fatti.csv") + ".");

        b.csvPath = b.app.folder.filePath("classe.csv");
        screen.press(FrmRegistro::Classe);
        QCOMPARE(b.suggestedCsv, QStringLiteral("registro-classe-2026-05-04.csv"));
        const QByteArray all = readFile(b.csvPath);
        QVERIFY(all.startsWith(header));
        const QList<QByteArray> lines = all.mid(header.size()).split('\n');
        QCOMPARE(lines.size(), 6);   // five drills and the empty piece after the last CRLF
        QCOMPARE(screen.statusLabel()->text(),
                 "Esportati 5 esercizi nel file " + b.csvPath + ". I fatti sono nel file "
                     + b.app.folder.filePath("classe-fatti.csv") + ".");
        QCOMPARE(readFile(b.app.folder.filePath("classe-fatti.csv")),
                 factsHeader + ";addizione;3;4;lento;1;02/03/2026\r\n"
                     "Anna;addizione;3;4;lento;3;09/03/2026\r\n" + gigiFacts);
        QVERIFY(lines[0].startsWith("Anna;09/03/2026;09:30;addizioni;"));
        QVERIFY(lines.contains(gigi.chopped(1)));
        QVERIFY(lines[1].startsWith("Anna;03/03/2026;09:00;divisioni;"));
        QVERIFY(lines[2].startsWith(";02/03/2026;11:00;moltiplicazioni;"));
        QVERIFY(lines[2].endsWith(";3;66,7;300;;;no\r"));
        QCOMPARE(lines[3], gigi.chopped(1));

        // Giving up in the chooser writes nothing; a folder that cannot take the file says so.
        b.csvPath.clear();
        QVERIFY(!screen.exportCsv(true));
        b.csvPath = b.app.folder.filePath("manca/classe.csv");
        QVERIFY(!screen.exportCsv(true));
        QVERIFY(screen.statusLabel()->text().startsWith("Non riesco a scrivere il file"));
    }

    // "Stampa" prints the pupil's page: heading, the table newest first, and the chart.
    void printsThePupilsPage()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.resize(1000, 700);
        screen.choosePupil(1);
        screen.press(FrmRegistro::Stampa);
        runQueuedCalls();
        QCOMPARE(b.app.printer.pages.size(), 1);
        const Page &page = b.app.printer.pages.first();
        QStringList texts;
        for (const PageText &t : page.texts)
            texts << t.text;
        QVERIFY(texts.contains("REGISTRO DELLA CLASSE"));
        QVERIFY(texts.contains("Alunno: Anna    Data di stampa "
                               + shortDateText(QDate(2026, 5, 4))));
        const qsizetype newest = texts.indexOf("09/03/2026 09:30");
        const qsizetype oldest = texts.indexOf("02/03/2026 09:00");
        QVERIFY(newest > 0 && oldest > newest);
        QCOMPARE(page.images.size(), 1);
        QVERIFY(page.images.first().image.width() >= 1000);
        // Printing leaves the chart on the screen.
        QCOMPARE(screen.findChild<QChartView *>("graficoEsatte")->chart()->scene(),
                 screen.findChild<QChartView *>("graficoEsatte")->scene());
        QVERIFY(!screen.findChild<QChartView *>("graficoEsatte")->chart()->series().isEmpty());
    }

    // "Elimina" asks first; "No" keeps everything, "Sì" removes that pupil only.
    void removesAPupilAfterConfirmation()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        screen.choosePupil(1);
        // The question comes once the press has returned (an assistive tool waits for it).
        bool inPress = false, askedInsidePress = false;
        QStringList asked = runModals(
            [&] {
                inPress = true;
                screen.press(FrmRegistro::Elimina);
                inPress = false;
            },
            {[&](QWidget *modal) {
                askedInsidePress = inPress;
                answer("No")(modal);
            }});
        QVERIFY(!askedInsidePress);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains("tutti gli esercizi di Anna"));
        QCOMPARE(b.book.drillsOf("Anna").size(), 3);

        asked = runModals([&] { screen.press(FrmRegistro::Elimina); }, {answer("Sì")});
        QCOMPARE(asked.size(), 1);
        QVERIFY(b.book.drillsOf("Anna").isEmpty());
        QCOMPARE(b.book.allDrills().size(), 2);
        QCOMPARE(screen.pupilList()->count(), 2);
        QCOMPARE(screen.currentPupilName(), kGigi);
        QCOMPARE(screen.statusLabel()->text(), QStringLiteral("Tolti dal registro 3 esercizi di Anna."));

        asked = runModals([&] { screen.press(FrmRegistro::Elimina); }, {answer("Sì")});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(screen.statusLabel()->text(), "Tolto dal registro 1 esercizio di " + kGigi + ".");
    }

    // A played drill lands in the book with the grade and the name as the certificate gives
    // them; the name typed on the report afterwards goes to that drill; a drill left halfway is
    // kept unfinished.
    void drillsFromTheExerciseScreen()
    {
        BookApp b;
        b.app.state.pupilName = QStringLiteral("ugo");
        FrmOperativo *s = openDrill(b.app);
        QVERIFY(s);
        QVERIFY(playOnScreen(b.app, s, 20));
        QList<DrillSummary> drills = b.book.allDrills();
        QCOMPARE(drills.size(), 1);
        QCOMPARE(drills[0].pupilName, QStringLiteral("Ugo"));
        QCOMPARE(drills[0].right, int(b.app.state.rightTotal));
        QCOMPARE(drills[0].posed, 20);
        QCOMPARE(drills[0].gradeText, QStringLiteral("OTTIMO"));
        QVERIFY(drills[0].finished);
        QCOMPARE(b.keeper.lastDrill(), std::optional<qint64>(drills[0].id));

        auto *report = qobject_cast<FrmStampaEsercizio *>(openReportScreen(b.app.context));
        QVERIFY(report);
        report->findChild<QLineEdit *>("txtNome")->setText(QStringLiteral("MARTINA"));
        report->cmdAvantiClick();
        QCOMPARE(b.book.drill(drills[0].id)->pupilName, QStringLiteral("Martina"));
        report->close();

        // "Ricomincia": a new drill, left after three problems.
        QVERIFY(ExerciseHands(s, ExerciseHands::Method::Mouse).press("Ricomincia"));
        QCOMPARE(b.keeper.lastDrill(), std::nullopt);
        QVERIFY(playOnScreen(b.app, s, 3));
        s->close();
        drills = b.book.allDrills();
        QCOMPARE(drills.size(), 2);
        QVERIFY(!drills[0].finished);
        QCOMPARE(drills[0].posed, 3);
        // Left before its end: no grade, and the last grade stays that of the finished drill.
        QCOMPARE(drills[0].gradeNumber, std::nullopt);
        QCOMPARE(drills[0].gradeText, QString());
        QCOMPARE(drills[1].pupilName, QStringLiteral("Martina"));
        QVERIFY(b.messages.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Copia di sicurezza" writes the whole book into the documents folder, with the date and
    // the time in its name, and says where; by its letter ("c" reaches it first, then
    // "Chiudi") and ENTER, as by mouse.
    void backUpCopy()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const QString folder = documentsPdfFolder();
        QDir(folder).removeRecursively();
        QTest::keyClick(QApplication::focusWidget(), 'c');
        QCOMPARE(QApplication::focusWidget(), screen.buttons()->button(FrmRegistro::Copia));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString copy = folder + QStringLiteral("/%1-registro-copia-2026-05-04-100000.sqlite")
                                          .arg(b.app.state.exeBaseName);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(screen.statusLabel()->text(),
                 "Copia di sicurezza del registro salvata nel file " + copy + ".");
        SqliteRecordBook copied(copy);
        QCOMPARE(copied.allDrills().size(), 5);
        QCOMPARE(copied.drillsOf("Anna").size(), 3);
        QVERIFY(screen.isVisible());

        // A file in the way of the folder: said on the screen, nothing written.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!screen.backUpBook());
        QVERIFY2(screen.statusLabel()->text().startsWith("Non riesco a fare la copia di sicurezza"),
                 qPrintable(screen.statusLabel()->text()));
        QFile::remove(folder);
    }

    // A book damaged past its first page, opened for the record screen: set aside, a new
    // book started, the message shown once and on the screen.
    void damagedBookOnTheScreen()
    {
        BookApp b;
        b.fill();
        b.book.close();
        QFile file(b.book.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 4096 && file.seek(4096));
        QByteArray noise(int(file.size() - 4096), '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        file.write(noise);
        file.close();

        FrmRegistro screen(b.app.context, b.keeper);
        QCOMPARE(b.messages.size(), 1);
        QVERIFY2(b.messages.first().contains("era rovinato"), qPrintable(b.messages.first()));
        QCOMPARE(screen.statusLabel()->text(), b.messages.first());
        QCOMPARE(screen.pupilList()->count(), 0);
        const QStringList aside = QDir(b.app.folder.path())
                                      .entryList({QStringLiteral("*-rovinato-*.sqlite")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(b.messages.first().contains(aside.first()));
        QVERIFY(b.book.addDrill(drillOf("Anna", 1, QDateTime(QDate(2026, 5, 4), QTime(9, 0)), 20,
                                        20, "OTTIMO", 10)));
        screen.reload();
        QCOMPARE(screen.pupilList()->count(), 1);
    }

    // A book that cannot be written: one message for the whole run, and the drill goes on to
    // its end panel and to the next drill as if there were no book.
    void unwritableBookDoesNotStopTheDrill()
    {
        BookApp b;
        QVERIFY(QDir().mkpath(b.book.path()));
        FrmOperativo *s = openDrill(b.app);
        QVERIFY(s);
        QVERIFY(playOnScreen(b.app, s, 20));
        QCOMPARE(ExerciseEyes(s).frontPanel(), QStringLiteral("fraAvviso"));
        QCOMPARE(b.messages.size(), 1);
        QVERIFY(b.messages.first().contains("cartella"));
        QVERIFY(ExerciseHands(s, ExerciseHands::Method::Mouse).press("Ricomincia"));
        QVERIFY(playOnScreen(b.app, s, 20));
        QCOMPARE(int(b.app.state.exerciseIndex), 20);
        QCOMPARE(b.messages.size(), 1);
        s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestRecordScreen)
#include "tst_record_screen.moc"
