// Key press to repaint on the exercise screen, timed with QBENCHMARK.
//
// The screen is opened as "Avanti" opens it (openExerciseScreen), with a number problem on
// show and the focus on the keypad. One measured step is a digit typed on the keyboard, through
// the panel and the exercise engine, until the answer cell (lblRisultato1) has been painted
// anew and the picture flushed to the window system. The key event is made inside the process
// (QTest), so the X server's own input path is not part of the figure.
//
// Run it on a real display (bench/run.sh does, in Xvfb) or with QT_QPA_PLATFORM=offscreen.
// A benchmark, not a test: it fails only when a press never leads to a repaint.

#include "support_app.h"

#include "core/drill_settings.h"
#include "engine/exercise_controls.h"
#include "screens/exercise_screen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>

namespace {

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs the event loop until the widget has been painted since `before`: the repaint manager
// paints and flushes in one go, so when processEvents returns after the paint, the flush is
// done too.
bool waitForPaint(const PaintCount &paints, int before)
{
    const QDeadlineTimer deadline(5000);
    while (paints.count == before) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Where a key typed by the pupil goes: the focused button, else the screen itself.
QWidget *keyTarget(QWidget *screen)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == screen ? focused : screen;
}

} // namespace

class BenchExerciseKeypress : public QObject {
    Q_OBJECT

private slots:
    void digitToRepaint_data();
    void digitToRepaint();
};

void BenchExerciseKeypress::digitToRepaint_data()
{
    QTest::addColumn<bool>("withCancella");
    // One digit per step; between steps the typed answer is emptied in the state, so every
    // press writes one new digit (a fourth digit would be dropped and nothing repainted).
    QTest::newRow("cifra") << false;
    // A digit, then "Cancella" by its key: two presses and two repaints per step, as a pupil
    // correcting a slip.
    QTest::newRow("cifra e Cancella") << true;
}

void BenchExerciseKeypress::digitToRepaint()
{
    QFETCH(bool, withCancella);

    TestApp app(QStringLiteral("OPERAZIONI"));
    chooseObjective(app.state, 1);   // CALCOLO DEL RISULTATO: number problems only
    chooseLevel(app.state, 1);
    app.state.operationMode = 1;
    auto *screen = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QTRY_VERIFY(screen->problemPosed());
    QLabel *cell = screen->label(Control::lblRisultato1);
    QVERIFY(cell && cell->isVisible());
    QCOMPARE(cell->text(), QStringLiteral("?"));
    // Let the first paints settle, so the loop measures presses and not the opening.
    QTest::qWait(200);

    PaintCount paints(cell);
    int step = 0;
    QBENCHMARK {
        const char digit = char('1' + step++ % 9);
        if (!withCancella)
            app.state.typedAnswer.clear();
        int before = paints.count;
        QTest::keyClick(keyTarget(screen), digit);
        QVERIFY2(waitForPaint(paints, before), "a digit never repainted the answer cell");
        if (withCancella) {
            before = paints.count;
            QTest::keyClick(keyTarget(screen), 'c');
            QVERIFY2(waitForPaint(paints, before), "Cancella never repainted the answer cell");
        }
    }
    // What the last step left in the cell: the digit it typed, or "?" after Cancella.
    const QString last = QString(QChar('1' + (step - 1) % 9));
    QCOMPARE(cell->text(), withCancella ? QStringLiteral("?") : last);
    screen->close();
}

QTEST_MAIN(BenchExerciseKeypress)
#include "bench_exercise_keypress.moc"
