// The fluency map on a small book: each cell's letter, colour and accessible name, what a cell
// shows when hovered or chosen, the fluency times and their file, the class's map, the printed
// pages, and the way in from the record screen.

#include "core/access_settings.h"
#include "input/button_panel.h"
#include "printing/fact_map_page.h"
#include "printing/report_page.h"
#include "record/fluency_settings.h"
#include "record_store/sqlite_record_book.h"
#include "screens/fact_map_screen.h"
#include "screens/record_keeper.h"
#include "record_screen/record_screen.h"
#include "support_app.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// Each drill starts this many days after this moment, so a drill made with days 7 is the one whose
// date the detail text gives for 7 x 8's review.
const QDateTime kDay(QDate(2026, 3, 2), QTime(9, 0));

// One problem: right at the first try in `seconds`, or wrong first and right after.
ProblemRecord problem(int position, const QString &shown, const QString &expected, bool right,
                      int seconds)
{
    // Fields not set here keep their defaults, and each problem names the fact through its shown
    // text and expected answer.
    ProblemRecord p;
    p.position = position;
    p.shown = shown;
    p.expected = expected;
    // A wrong first try is kept as a false answer "0" ahead of the right one, so the map reads it
    // as wrong at the first try and the problem still ends right.
    if (!right)
        p.answers << TypedAnswer{QStringLiteral("0"), false};
    p.answers << TypedAnswer{expected, true};
    // The seconds belong to the whole problem, not to each answer, and they are what the fluency
    // times are measured against.
    p.seconds = seconds;
    return p;
}

DrillRecord drill(const QString &pupil, int days, const QList<ProblemRecord> &problems)
{
    // Every drill gets the same fixed mode, objective and level, so only pupil, day and problems
    // differ between them.
    DrillRecord r;
    r.pupilName = pupil;
    r.operationMode = 7;
    r.started = kDay.addDays(days);
    r.ended = r.started.addSecs(120);
    r.objectiveText = QStringLiteral("Calcolo del risultato");
    r.levelNumber = 1;
    r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
    // posed follows the list length, so the count matches the problems given.
    r.posed = int(problems.size());
    r.problems = problems;
    r.finished = false;
    return r;
}

// The members are built in declaration order, and both initializers read app, so app must stay
// declared above book and keeper.
struct MapApp {
    MapApp() : book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName))),
               keeper(app.context, book)
    {
        // The screens opened through the context, such as the map from the record screen, find the
        // record keeper through this pointer.
        app.context.recordKeeper = &keeper;
    }
    // Anna: 3 + 4 sure, 12 - 5 slow (3 s), 7 x 8 to review (wrong at the last of three),
    // 56 : 8 slow (5 s). Bruno: 7 x 8 sure, 3 + 4 to review.
    void fill()
    {
        // Different wordings count toward one fact: "3 + ? = 7" counts toward 3 + 4 and "7 x 8 ?
        // 55" toward 7 x 8, which is how 3 + 4 reaches 3 answers on days 0, 1 and 7.
        QVERIFY(book.addDrill(drill("Anna", 0, {problem(1, "3 + 4 = ?", "7", true, 1),
                                                problem(2, "7 x 8 = ?", "56", true, 2),
                                                problem(3, "? - 5 = 7", "12", true, 3)})));
        QVERIFY(book.addDrill(drill("Anna", 1, {problem(1, "3 + ? = 7", "4", true, 1),
                                                problem(2, "7 x 8 ? 55", ">", true, 2)})));
        QVERIFY(book.addDrill(drill("Anna", 7, {problem(1, "3 + 4 = ?", "7", true, 2),
                                                problem(2, "? x 8 = 56", "7", false, 6),
                                                problem(3, "56 : 8 = ?", "7", true, 5)})));
        QVERIFY(book.addDrill(drill("Bruno", 2, {problem(1, "7 x 8 = ?", "56", true, 1),
                                                 problem(2, "4 + 3 ? 7", "=", true, 1),
                                                 problem(3, "3 + 4 = ?", "7", false, 4)})));
    }

    TestApp app;
    SqliteRecordBook book;
    RecordKeeper keeper;
};

// The map's index of an operation.
int mapOf(Operation op)
{
    // table(t) and countsLabel(t) share this index, and countsAndLegend reads 0 to 3 as addition,
    // subtraction, multiplication and division.
    return int(op);
}

QModelIndex cellIndex(FrmMappaFatti &screen, Operation op, int a, int b)
{
    // Subtraction and division cells are keyed by the pair they undo: 12 - 5 is (7, 5) and 56 : 8
    // is (7, 8).
    return screen.model(mapOf(op))->indexOf(a, b);
}

QString letterOf(FrmMappaFatti &screen, Operation op, int a, int b)
{
    // On a pupil's map this is the state letter, and on the class map it is the count of pupils
    // with the fact sure.
    return cellIndex(screen, op, a, b).data(Qt::DisplayRole).toString();
}

// The cell's name as a screen reader reads it, through the table's accessible interface.
QString accessibleName(FrmMappaFatti &screen, Operation op, int a, int b)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(screen.table(mapOf(op)));
    // The sentinel strings make a missing interface or cell fail the name comparison with a
    // readable value instead of a null dereference.
    if (!table || !table->tableInterface())
        return QStringLiteral("no table interface");
    const QModelIndex index = cellIndex(screen, op, a, b);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(index.row(), index.column());
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("no cell");
}

// The colour painted in a cell's corner, away from its letter.
QColor paintedColour(FrmMappaFatti &screen, Operation op, int a, int b)
{
    QTableView *table = screen.table(mapOf(op));
    // visualRect is in logical pixels, but the grabbed image is in device pixels.
    const QRect r = table->visualRect(cellIndex(screen, op, a, b));
    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The sample is 3 logical pixels in from the top-left corner, scaled by the ratio, so at ratio
    // 2 a cell at (40, 20) is sampled at (86, 46), clear of the letter's glyph.
    return image.pixelColor(QPoint(int((r.left() + 3) * ratio), int((r.top() + 3) * ratio)));
}

void pressBy(const QString &method, ButtonPanel *panel, int index)
{
    PanelButton *button = panel->button(index);
    // Any method other than "mouse" takes the key path.
    if (method == "mouse") {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    } else {
        // SPACE moves through the buttons (two switches, or a keyboard), ENTER chooses.
        for (int i = 0; i < panel->count() && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
    }
}

} // namespace

// Each test builds its own MapApp, so no book, keeper or settings carry over between tests.
class TestFactMapScreen : public QObject {
    Q_OBJECT

private slots:
    // Anna's map: each fact's letter, colour and name; the counts and the legend.
    void pupilMap_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("name");
        // The state is carried as an int and cast back to FactState to get its colour.
        QTest::addColumn<int>("state");
        QTest::newRow("3 + 4 sure") << int(Operation::Addition) << 3 << 4 << "S" << "3 + 4: sicuro"
                                    << int(FactState::Sure);
        QTest::newRow("4 + 3 never") << int(Operation::Addition) << 4 << 3 << "-"
                                     << "4 + 3: mai visto" << int(FactState::NeverSeen);
        // 12 - 5 is looked up at (7, 5), as in cellIndex.
        QTest::newRow("12 - 5 slow") << int(Operation::Subtraction) << 7 << 5 << "L"
                                     << "12 - 5: lento" << int(FactState::Slow);
        QTest::newRow("7 x 8 to review") << int(Operation::Multiplication) << 7 << 8 << "R"
                                         << "7 x 8: da ripassare" << int(FactState::Review);
        QTest::newRow("56 : 8 slow") << int(Operation::Division) << 7 << 8 << "L"
                                     << "56 : 8: lento" << int(FactState::Slow);
    }
    void pupilMap()
    {
        QFETCH(int, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, letter);
        QFETCH(QString, name);
        QFETCH(int, state);
        MapApp m;
        m.fill();
        // The screen opens on the pupil named here.
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const Operation op = Operation(operation);
        QCOMPARE(screen.whoLabel()->text(), QStringLiteral("Alunno: Anna"));
        QCOMPARE(letterOf(screen, op, a, b), letter);
        QCOMPARE(accessibleName(screen, op, a, b), name);
        // The model role and the painted pixel are both checked, so a delegate that ignored
        // BackgroundRole would fail here even with a correct model.
        QCOMPARE(cellIndex(screen, op, a, b).data(Qt::BackgroundRole).value<QColor>(),
                 factStateColour(FactState(state)));
        QCOMPARE(paintedColour(screen, op, a, b), factStateColour(FactState(state)));
    }

    void countsAndLegend()
    {
        MapApp m;
        m.fill();
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        // Addition and subtraction have 121 cells and multiplication and division 100, so one met
        // fact leaves 120 or 99 never seen, and a count of 1 takes the singular "sicuro" or
        // "lento".
        QCOMPARE(screen.countsLabel(0)->text(), "1 sicuro, 0 lenti, 0 da ripassare, 120 mai visti");
        QCOMPARE(screen.countsLabel(1)->text(), "0 sicuri, 1 lento, 0 da ripassare, 120 mai visti");
        QCOMPARE(screen.countsLabel(2)->text(), "0 sicuri, 0 lenti, 1 da ripassare, 99 mai visti");
        QCOMPARE(screen.countsLabel(3)->text(), "0 sicuri, 1 lento, 0 da ripassare, 99 mai visti");
        QStringList legend;
        for (QLabel *l : screen.legendLabels())
            legend << l->text().trimmed();
        QCOMPARE(legend, (QStringList{"S = sicuro", "L = lento", "R = da ripassare", "- = mai visto"}));
        // The four colours differ, so the map reads by colour as well as by letter.
        QSet<QRgb> colours;
        // The set keeps only distinct RGB values, so a size of 4 proves no two states share a
        // colour.
        for (FactState s : {FactState::NeverSeen, FactState::Sure, FactState::Slow, FactState::Review})
            colours.insert(factStateColour(s).rgb());
        QCOMPARE(colours.size(), 4);
    }

    // Choosing a cell with the keys, or hovering it, shows its last answers and since when it
    // is in its state.
    void chosenOrHoveredCellShowsItsAnswers()
    {
        MapApp m;
        m.fill();
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTableView *times = screen.table(mapOf(Operation::Multiplication));
        times->setFocus();
        // Starting at 7 x 7, Right moves to 7 x 8, so columns follow the second term.
        times->setCurrentIndex(cellIndex(screen, Operation::Multiplication, 7, 7));
        QTest::keyClick(times, Qt::Key_Right);
        QCOMPARE(times->currentIndex(), cellIndex(screen, Operation::Multiplication, 7, 8));
        // The answers run newest first, and the state dates from day 7, the wrong try that made 7
        // x 8 to review.
        QCOMPARE(screen.detailsLabel()->text(),
                 "7 x 8: da ripassare dal 09/03/2026 (3 volte). Ultime risposte: "
                 "09/03/2026, sbagliata al primo tentativo, 6 s; "
                 "03/03/2026, esatta al primo tentativo, 2 s; "
                 "02/03/2026, esatta al primo tentativo, 2 s");

        QTableView *sums = screen.table(mapOf(Operation::Addition));
        const QModelIndex sum = cellIndex(screen, Operation::Addition, 3, 4);
        // Moving to cell (0, 0) first makes reaching 3 + 4 a real change of hovered cell, and QTRY
        // waits because the details follow hover events.
        QTest::mouseMove(sums->viewport(), sums->visualRect(cellIndex(screen, Operation::Addition, 0, 0)).center());
        QTest::mouseMove(sums->viewport(), sums->visualRect(sum).center());
        QTRY_VERIFY2(screen.detailsLabel()->text().startsWith("3 + 4: sicuro dal 02/03/2026 (3 volte)"),
                     qPrintable(screen.detailsLabel()->text()));
        // The tooltip says the same, a line each.
        QCOMPARE(sum.data(Qt::ToolTipRole).toString(),
                 "3 + 4: sicuro dal 02/03/2026 (3 volte)\nUltime risposte:\n"
                 "09/03/2026, esatta al primo tentativo, 2 s\n"
                 "03/03/2026, esatta al primo tentativo, 1 s\n"
                 "02/03/2026, esatta al primo tentativo, 1 s");
        // A fact never seen has no answers, so its tooltip is only its name.
        QCOMPARE(cellIndex(screen, Operation::Addition, 4, 3).data(Qt::ToolTipRole).toString(),
                 "4 + 3: mai visto");
    }

    // The fluency times: a press raises one by a second (10 goes round to 1), the states follow
    // at once, and the times are kept in the program's .ini for the next run.
    void fluencyTimes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keys or switches") << "keys";
    }
    void fluencyTimes()
    {
        QFETCH(QString, method);
        MapApp m;
        m.fill();
        // The screen is on the heap because it is closed below and must not also be destroyed at
        // the end of scope.
        auto *screen = new FrmMappaFatti(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        ButtonPanel *panel = screen->buttons();
        // 12 - 5 took 3 s and is slow at a 3 s limit but sure at 4, so a time equal to the limit
        // counts as slow.
        QCOMPARE(panel->button(FrmMappaFatti::TempoAddizioni)->caption(), "Tempo + e - (3 s)");
        QCOMPARE(panel->button(FrmMappaFatti::TempoMoltiplicazioni)->caption(), "Tempo x e : (4 s)");
        QCOMPARE(letterOf(*screen, Operation::Subtraction, 7, 5), "L");
        screen->showDetails(mapOf(Operation::Subtraction), cellIndex(*screen, Operation::Subtraction, 7, 5));
        QVERIFY(screen->detailsLabel()->text().startsWith("12 - 5: lento dal 02/03/2026"));

        // The detail text is checked right after the press, with no waiting, so the shown cell
        // must update at once.
        pressBy(method, panel, FrmMappaFatti::TempoAddizioni);
        // The cell on show follows.
        QVERIFY2(screen->detailsLabel()->text().startsWith("12 - 5: sicuro dal 02/03/2026"),
                 qPrintable(screen->detailsLabel()->text()));
        QCOMPARE(panel->button(FrmMappaFatti::TempoAddizioni)->caption(), "Tempo + e - (4 s)");
        QCOMPARE(letterOf(*screen, Operation::Subtraction, 7, 5), "S");
        QCOMPARE(accessibleName(*screen, Operation::Subtraction, 7, 5), "12 - 5: sicuro");
        QCOMPARE(screen->countsLabel(1)->text(), "1 sicuro, 0 lenti, 0 da ripassare, 120 mai visti");
        // 56 : 8 took 5 s: slow at the 4 s limit, still slow at 5, sure only at 6, which is why
        // the button is pressed twice.
        QCOMPARE(letterOf(*screen, Operation::Division, 7, 8), "L");
        pressBy(method, panel, FrmMappaFatti::TempoMoltiplicazioni);
        pressBy(method, panel, FrmMappaFatti::TempoMoltiplicazioni);
        QCOMPARE(panel->button(FrmMappaFatti::TempoMoltiplicazioni)->caption(), "Tempo x e : (6 s)");
        QCOMPARE(letterOf(*screen, Operation::Division, 7, 8), "S");
        // The times are read back from the settings file itself, not from the screen, to prove
        // they were written.
        QCOMPARE(loadFluencyTimes(accessSettingsPath(m.app.state)), (FluencyTimes{4, 6}));
        screen->close();
        // Pending deferred deletions run here, so whatever closing the screen scheduled is done
        // before the next screen reads the same settings.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next run opens with them.
        FrmMappaFatti again(m.app.context, m.keeper, QStringLiteral("Anna"));
        QCOMPARE(again.fluency(), (FluencyTimes{4, 6}));
        QCOMPARE(letterOf(again, Operation::Subtraction, 7, 5), "S");
        // Ten seconds is the longest; the next press starts again from one.
        for (int s = 4; s < kFluencySecondsMax; ++s)
            again.press(FrmMappaFatti::TempoAddizioni);
        QCOMPARE(again.fluency().additionSubtraction, 10);
        again.press(FrmMappaFatti::TempoAddizioni);
        QCOMPARE(again.fluency().additionSubtraction, 1);
        // At a 1 s limit, 3 + 4, whose latest answer took 2 s, turns slow.
        QCOMPARE(letterOf(again, Operation::Addition, 3, 4), "L");
    }

    // Between pupils, and the class: each cell says how many pupils have the fact sure, and is
    // coloured by the state most of them are in.
    void pupilsAndClass()
    {
        MapApp m;
        m.fill();
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        ButtonPanel *panel = screen.buttons();
        screen.showDetails(mapOf(Operation::Multiplication), cellIndex(screen, Operation::Multiplication, 7, 8));
        QVERIFY(screen.detailsLabel()->text().startsWith("7 x 8: da ripassare"));
        // Avanti moves on to the next pupil, and the detail text stays on the same cell, now with
        // that pupil's answers.
        pressBy("keys", panel, FrmMappaFatti::Avanti);
        QCOMPARE(screen.whoLabel()->text(), QStringLiteral("Alunno: Bruno"));
        // The cell on show is now Bruno's.
        QCOMPARE(screen.detailsLabel()->text(),
                 "7 x 8: sicuro dal 04/03/2026 (1 volta). Ultime risposte: "
                 "04/03/2026, esatta al primo tentativo, 1 s");
        QCOMPARE(letterOf(screen, Operation::Multiplication, 7, 8), "S");
        // Bruno got 3 + 4 wrong at the first try, so it is to review, while 4 + 3 is sure from "4
        // + 3 ? 7".
        QCOMPARE(letterOf(screen, Operation::Addition, 3, 4), "R");
        QCOMPARE(letterOf(screen, Operation::Addition, 4, 3), "S");
        pressBy("mouse", panel, FrmMappaFatti::Classe);
        QVERIFY(screen.showsClass());
        QCOMPARE(panel->button(FrmMappaFatti::Classe)->caption(), "Un alunno");
        // In the class view Avanti is not available.
        QVERIFY(!panel->isAvailable(FrmMappaFatti::Avanti));
        QCOMPARE(letterOf(screen, Operation::Multiplication, 7, 8), "1");
        QCOMPARE(letterOf(screen, Operation::Addition, 3, 4), "1");
        // 9 + 9 was never met by anyone, so its count is 0.
        QCOMPARE(letterOf(screen, Operation::Addition, 9, 9), "0");
        QCOMPARE(accessibleName(screen, Operation::Multiplication, 7, 8), "7 x 8: 1 alunno su 2 sicuri");
        // One sure and one to review: the weaker colour.
        QCOMPARE(cellIndex(screen, Operation::Multiplication, 7, 8).data(Qt::BackgroundRole).value<QColor>(),
                 factStateColour(FactState::Review));
        // Anna is slow on 12 - 5 and Bruno never saw it, yet the cell is slow, so pupils who never
        // met a fact do not pull its colour down.
        QCOMPARE(cellIndex(screen, Operation::Subtraction, 7, 5).data(Qt::BackgroundRole).value<QColor>(),
                 factStateColour(FactState::Slow));
        // For the class, 3 + 4 (Anna sure, Bruno to review) counts as to review and 4 + 3 (Bruno
        // sure) as sure, leaving 119 of 121 never seen.
        QCOMPARE(screen.countsLabel(0)->text(), "1 sicuro, 0 lenti, 1 da ripassare, 119 mai visti");
        pressBy("keys", panel, FrmMappaFatti::Classe);
        QVERIFY(!screen.showsClass());
        // Leaving the class view returns to the pupil shown before, not to the first one.
        QCOMPARE(screen.whoLabel()->text(), QStringLiteral("Alunno: Bruno"));
    }

    // "Stampa": the pupil's four maps on one page, or the class's page, to the printer.
    void printsTheMaps()
    {
        MapApp m;
        m.fill();
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen.press(FrmMappaFatti::Stampa);
        // The print runs from a queued call, so the page only reaches the test printer once the
        // queued calls have run.
        runQueuedCalls();
        QCOMPARE(m.app.printer.pages.size(), 1);
        QStringList texts;
        for (const PageText &t : m.app.printer.pages.first().texts)
            texts << t.text;
        QVERIFY(texts.contains("MAPPA DEI FATTI"));
        QVERIFY(texts.contains("Alunno: Anna    Data di stampa " + shortDateText(QDate(2026, 5, 4))));
        // Anna's four met facts give one R, two L and one S.
        QCOMPARE(texts.count("R"), 1);
        QCOMPARE(texts.count("L"), 2);
        QCOMPARE(texts.count("S"), 1);
        // 442 cells less the 4 facts Anna met leaves 438 dashes.
        QCOMPARE(texts.count("-"), 121 + 121 + 100 + 100 - 4);

        screen.showClass(true);
        screen.press(FrmMappaFatti::Stampa);
        runQueuedCalls();
        // Pages add up on the test printer, so the class page is the last one.
        QCOMPARE(m.app.printer.pages.size(), 2);
        texts.clear();
        for (const PageText &t : m.app.printer.pages.last().texts)
            texts << t.text;
        QVERIFY(texts.contains("MAPPA DEI FATTI DELLA CLASSE"));
        QVERIFY(texts.contains("Alunni: 2    Data di stampa " + shortDateText(QDate(2026, 5, 4))));
        // 3 + 4, 4 + 3 and 7 x 8; and the term 1 along the top and the side of each map.
        QCOMPARE(texts.count("1"), 3 + 4 * 2);
    }

    // At the two display sizes the four tables, the legend, the counts and every button are
    // whole: each cell inside its table and tall enough for its letter, each caption inside its
    // button. With OPERAZIONI_SCREENSHOTS naming a folder the screen is kept there as
    // fact-map-<width>.png.
    void fitsTheDisplay_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void fitsTheDisplay()
    {
        QFETCH(QSize, size);
        MapApp m;
        // A pupil who has met a third of each table, in all three states.
        QList<ProblemRecord> problems;
        // n numbers the problems 1 to 160: 10 values of a, times b in {1, 4, 7, 10}, times four
        // operations.
        int n = 0;
        for (int a = 1; a <= 10; ++a) {
            for (int b = 1; b <= 10; b += 3) {
                // kind 0 is right in 1 s (sure), kind 1 is right in 5 s (slow against 3 or 4 s
                // limits), and kind 2 is wrong first (to review), so a = 1, b = 1 gives kind 2.
                const int kind = (a + b) % 3;
                const bool right = kind != 2;
                const int seconds = kind == 0 ? 1 : 5;
                problems << problem(++n, QStringLiteral("%1 + %2 = ?").arg(a).arg(b), QString::number(a + b), right, seconds)
                         << problem(++n, QStringLiteral("%1 - %2 = ?").arg(a + b).arg(b), QString::number(a), right, seconds)
                         << problem(++n, QStringLiteral("%1 x %2 = ?").arg(a).arg(b), QString::number(a * b), right, seconds)
                         << problem(++n, QStringLiteral("%1 : %2 = ?").arg(a * b).arg(b), QString::number(a), right, seconds);
            }
        }
        QVERIFY(m.book.addDrill(drill("Anna", 0, problems)));
        FrmMappaFatti screen(m.app.context, m.keeper, QStringLiteral("Anna"));
        screen.resize(size);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The resize may reach the window later than show, so this waits for it before the layout
        // is measured.
        QTRY_COMPARE(screen.size(), size);
        // Pending events are run so the tables settle into the new size before cells are measured.
        QCoreApplication::processEvents();
        for (int t = 0; t < 4; ++t) {
            QTableView *table = screen.table(t);
            // Each cell must lie inside the viewport, so a map that needs scrolling or clips a row
            // fails.
            const QRect inside = table->viewport()->rect();
            const int line = QFontMetrics(table->font()).height();
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                for (int c = 0; c < table->model()->columnCount(); ++c) {
                    const QRect cell = table->visualRect(table->model()->index(r, c));
                    QVERIFY2(inside.contains(cell), qPrintable(QStringLiteral("table %1 cell %2,%3").arg(t).arg(r).arg(c)));
                    QVERIFY2(cell.height() >= line, qPrintable(QStringLiteral("table %1 row %2").arg(t).arg(r)));
                }
            }
            QLabel *counts = screen.countsLabel(t);
            // A label narrower than its text's advance would be cut off.
            QVERIFY2(counts->width() >= counts->fontMetrics().horizontalAdvance(counts->text()),
                     qPrintable(counts->text()));
        }
        for (PanelButton *b : screen.buttons()->buttons())
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->caption()), qPrintable(b->caption()));
        for (QLabel *l : screen.legendLabels())
            QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->text()));
        // The multiplication map must show some sure facts, since kind 0 answers exist there.
        QVERIFY(!screen.countsLabel(2)->text().startsWith("0 sicuri"));
        const QString folder = qEnvironmentVariable("OPERAZIONI_SCREENSHOTS");
        // Without the variable no image is written.
        if (!folder.isEmpty())
            screen.grab().save(QStringLiteral("%1/fact-map-%2.png").arg(folder).arg(size.width()));
    }

    // "Mappa dei fatti" on the record screen stands before "Chiudi" and opens the map on the
    // pupil on show.
    void openedFromTheRecordScreen()
    {
        MapApp m;
        m.fill();
        FrmRegistro record(m.app.context, m.keeper);
        record.show();
        QVERIFY(QTest::qWaitForWindowActive(&record));
        // A pupil is chosen so the record screen has a name on show to hand over.
        record.choosePupil(1);
        ButtonPanel *panel = record.buttons();
        QCOMPARE(panel->button(FrmRegistro::Mappa)->caption(), "Mappa dei fatti");
        // Mappa must lie to the right of Copia and to the left of Chiudi.
        QVERIFY(panel->button(FrmRegistro::Mappa)->x() < panel->button(FrmRegistro::Chiudi)->x());
        QVERIFY(panel->button(FrmRegistro::Mappa)->x() > panel->button(FrmRegistro::Copia)->x());
        panel->focusButton(FrmRegistro::Copia);
        // One SPACE from Copia has to land on Mappa, so it comes next in the scan order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), panel->button(FrmRegistro::Mappa));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The map opened from the record screen is found by its class name in the app's registry.
        auto *map = qobject_cast<FrmMappaFatti *>(m.app.registry.find("FrmMappaFatti"));
        QVERIFY(map);
        QCOMPARE(map->currentPupilName(), record.currentPupilName());
        // A non-empty name keeps the comparison above from passing on two empty names.
        QVERIFY(!record.currentPupilName().isEmpty());
        map->close();
        // Deferred deletions are run so the closed map is cleaned up before MapApp is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The test class is declared in this source file, so moc output is included here to supply its
// Q_OBJECT code.
QTEST_MAIN(TestFactMapScreen)
#include "tst_fact_map_screen.moc"
