// Fuzzes the exercise engine through its view contract. The input is read as a drill: the
// pupil's choices, then a sequence of events as the exercise screen would deliver them — keys
// (a character, SPACE, ENTER, held keys) decided by the panels' own key rules, mouse presses on
// any button, answers worked out from what the screen shows, the clock moving on or jumping
// (back across midnight too), size changes, the window closed and opened again. After every
// event the drill must be in a state a pupil can make sense of; see checkInvariants().

#include "checking_view.h"

#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "engine/exercise_engine.h"
#include "input/panel_rules.h"
#include "support/problem_solver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Seconds in a day: clock moves wrap at this value, and answer times and line times must stay
// below it.
constexpr double kDay = 86400.0;
// Caps the events drawn from one input; the loop also stops as soon as the provider has no bytes
// left.
constexpr int kMaxEvents = 3000;

// One drill being fuzzed: the program-wide state, clock and random numbers live for the whole
// run; the screen (view and engine) is opened again after each close.
struct Session {
    ProgramState state;
    FixedClock clock;
    Random random;
    // View and engine are replaced together on every reopen, while state, clock and random live
    // for the whole run.
    std::unique_ptr<CheckingView> view;
    std::unique_ptr<ExerciseEngine> engine;
    // Drawn once per input from kScales and given to every view that openScreen builds.
    double unitsPerTwip = 1.0;
    // One entry per event and per press; fail prints the last forty, and FUZZ_ENGINE_TRACE prints
    // them all.
    QStringList log;

    // Random is built on the session's own FixedClock and on the seed drawn from the input.
    explicit Session(std::uint64_t seed) : random(clock, seed) {}

    // Prints the drill's state, the panels in front, the history and the recent events, then
    // aborts, which the fuzzer records as a crash for this input.
    [[noreturn]] void fail(const QString &what) const
    {
        std::fprintf(stderr, "\nexercise engine: %s\n", qPrintable(what));
        std::fprintf(stderr, "  mode %d, layout code %d, problem %d, expected \"%s\", typed \"%s\"\n",
                     int(state.operationMode), int(state.layoutCode), int(state.exerciseIndex),
                     qPrintable(state.expectedAnswer), qPrintable(state.typedAnswer));
        if (view)
            std::fprintf(stderr, "  front panel %s, problem frame %s\n",
                         qPrintable(frameName(view->frontPanel())),
                         qPrintable(frameName(view->frontProblemFrame())));
        // Only the lines the drill has reached, and never more than kHistoryLines of them.
        for (int k = 1; k <= state.exerciseIndex && k <= ExerciseEngine::kHistoryLines; ++k)
            std::fprintf(stderr, "  line %2d: \"%s\"\n", k,
                         qPrintable(state.exerciseHistory[std::size_t(k)]));
        // from is 0 while the log is short: with 25 events all 25 print, and with 100 only the
        // last 40 (60..99) print.
        const qsizetype from = std::max<qsizetype>(0, log.size() - 40);
        std::fprintf(stderr, "  last events (%lld in all):\n", static_cast<long long>(log.size()));
        for (qsizetype i = from; i < log.size(); ++i)
            std::fprintf(stderr, "    %s\n", qPrintable(log[i]));
        std::abort();
    }

};

// Checks a condition; the message is only put together when it fails.
#define REQUIRE(session, condition, message)                                                  \
    do {                                                                                       \
        if (!(condition))                                                                      \
            (session).fail(message);                                                           \
    } while (false)

// --- The problem on the screen -----------------------------------------------------------

// The answers that make the problem shown true, worked out from the screen alone (its frame in
// front is the one for the layout code: checked before).
QStringList solve(const Session &s, bool signProblem)
{
    const ExerciseScreenModel::ShownProblem shown = s.view->shownProblem();
    // A non-empty overlap names controls drawn on the same spot; a problem shown that way cannot
    // be read.
    if (!shown.overlap.isEmpty())
        s.fail(shown.overlap + QStringLiteral(" stand on the same spot"));
    // solveProblem works from the cells and the answer position alone, not from the engine's
    // expected answer.
    const ProblemAnswers solved = solveProblem(signProblem, shown.cells, shown.answerAt);
    if (!solved.fault.isEmpty())
        s.fail(solved.fault);
    return solved.answers;
}

bool isSignProblem(const Session &s)
{
    // Layout codes 7..12, out of the 1..12 that checkInvariants allows, ask for a sign; codes 1..6
    // ask for a number.
    return s.state.layoutCode >= 7;
}

// --- The invariants -------------------------------------------------------------------------

struct Books {
    int finished = 0, helped = 0, stars = 0, seconds = 0;
    bool currentFinished = false, currentHelped = false;
};

// Reads the drill's books from the history lines alone.
Books readHistory(const Session &s)
{
    const ProgramState &st = s.state;
    Books b;
    // History lines are 1-based, and slot 0 must stay empty.
    REQUIRE(s, st.exerciseHistory[0].isEmpty(), QStringLiteral("history line 0 is used"));
    for (int k = 1; k <= ExerciseEngine::kHistoryLines; ++k) {
        const QString &line = st.exerciseHistory[std::size_t(k)];
        // Every line past the current problem must be empty, so a reopened drill cannot keep old
        // lines.
        if (k > st.exerciseIndex) {
            REQUIRE(s, line.isEmpty(), QStringLiteral("line %1 is beyond the drill but holds \"%2\"")
                                          .arg(k).arg(line));
            continue;
        }
        REQUIRE(s, !line.isEmpty(), QStringLiteral("line %1 of the drill is empty").arg(k));
        // Each '*' is one wrong answer, so the stars over all lines must equal wrongCount.
        b.stars += int(line.count(QLatin1Char('*')));
        // A finished line carries its time as "(s. N)" at the end; a line without it is still
        // open.
        const qsizetype at = line.indexOf(QStringLiteral("(s."));
        if (at < 0)
            continue;
        REQUIRE(s, line.count(QStringLiteral("(s.")) == 1 && line.endsWith(QLatin1Char(')')),
                  QStringLiteral("line %1 is finished more than once: \"%2\"").arg(k).arg(line));
        // at is 0-based, so 44 means column 45.
        REQUIRE(s, at >= 44, QStringLiteral("line %1: the time starts before column 45: \"%2\"")
                                .arg(k).arg(line));
        bool ok = false;
        // Skips "(s." and drops the closing ')'. For example, with "(s. 12)" at 50 in a line of 57
        // characters, mid(53, 3) gives " 12", which trims to 12.
        const int secs = line.mid(at + 3, line.size() - at - 4).trimmed().toInt(&ok);
        REQUIRE(s, ok && secs >= 0 && secs < kDay,
                  QStringLiteral("line %1: the time is not a time of a day: \"%2\"").arg(k).arg(line));
        // A '°' marks a problem finished with help.
        const bool helped = line.contains(QStringLiteral("°"));
        ++b.finished;
        b.helped += helped;
        b.seconds += secs;
        // Only the current line decides which panel may be in front, further down.
        if (k == st.exerciseIndex) {
            b.currentFinished = true;
            b.currentHelped = helped;
        }
    }
    return b;
}

void checkInvariants(const Session &s)
{
    const ProgramState &st = s.state;
    const CheckingView &v = *s.view;
    const auto label = [&](Control c) { return v.caption(c); };

    // Counters and times.
    REQUIRE(s, st.rightCount >= 0 && st.wrongCount >= 0 && st.rightTotal >= 0
                  && st.operationNumber >= 0 && st.totalTime >= 0,
              QStringLiteral("a counter went negative: right %1, wrong %2, total %3, time %4")
                  .arg(st.rightCount).arg(st.wrongCount).arg(st.rightTotal).arg(st.totalTime));
    REQUIRE(s, st.partialTime >= 0 && st.partialTime < kDay,
              QStringLiteral("answer time %1 s").arg(st.partialTime));
    REQUIRE(s, st.exerciseIndex >= 1 && st.exerciseIndex <= ExerciseEngine::kHistoryLines,
              QStringLiteral("history index %1 outside 1..90").arg(st.exerciseIndex));
    REQUIRE(s, st.operationNumber == st.exerciseIndex,
              QStringLiteral("operation number %1 on problem %2").arg(st.operationNumber)
                  .arg(st.exerciseIndex));
    // After two wrong tries the problem moves on to help, so three or more cannot occur.
    REQUIRE(s, st.wrongTries >= 0 && st.wrongTries <= 2,
              QStringLiteral("wrong tries %1").arg(st.wrongTries));

    const Books b = readHistory(s);
    REQUIRE(s, st.rightTotal <= b.finished,
              QStringLiteral("right answers %1 but %2 finished problems").arg(st.rightTotal)
                  .arg(b.finished));
    // A helped problem counts as finished but not as right: 5 finished with 2 helped must give
    // rightCount 3.
    REQUIRE(s, st.rightTotal == st.rightCount && st.rightCount == b.finished - b.helped,
              QStringLiteral("right %1 / total %2, but the history has %3 finished, %4 helped")
                  .arg(st.rightCount).arg(st.rightTotal).arg(b.finished).arg(b.helped));
    REQUIRE(s, st.wrongCount == b.stars, QStringLiteral("wrong answers %1, but %2 marked wrong")
                                            .arg(st.wrongCount).arg(b.stars));
    REQUIRE(s, st.totalTime == b.seconds, QStringLiteral("total time %1, but the lines add up to %2")
                                             .arg(st.totalTime).arg(b.seconds));

    // The statistics shown.
    REQUIRE(s, label(Control::LblOperazione) == QString::number(st.exerciseIndex - 1),
              QStringLiteral("LblOperazione shows \"%1\" on problem %2")
                  .arg(label(Control::LblOperazione)).arg(st.exerciseIndex));
    // A zero count shows as an empty caption, not as "0".
    REQUIRE(s, label(Control::lblRisEsatte) == (st.rightCount ? QString::number(st.rightCount) : QString()),
              QStringLiteral("lblRisEsatte shows \"%1\"").arg(label(Control::lblRisEsatte)));
    REQUIRE(s, label(Control::lblRisErrate) == (st.wrongCount ? QString::number(st.wrongCount) : QString()),
              QStringLiteral("lblRisErrate shows \"%1\"").arg(label(Control::lblRisErrate)));
    // Empty before any problem is finished; "999" from 999 s upwards; otherwise a leading space
    // and the number, so 75 s shows " 75".
    const QString totalShown = b.finished == 0 ? QString()
                               : st.totalTime >= 999 ? QStringLiteral("999")
                                                     : QLatin1Char(' ') + QString::number(st.totalTime);
    REQUIRE(s, label(Control::LblTempoTotale) == totalShown,
              QStringLiteral("LblTempoTotale shows \"%1\" for %2 s")
                  .arg(label(Control::LblTempoTotale)).arg(st.totalTime));

    // The problem: its frame in front, and answerable from what the screen shows.
    const bool sign = isSignProblem(s);
    REQUIRE(s, st.layoutCode >= 1 && st.layoutCode <= 12,
              QStringLiteral("layout code %1").arg(st.layoutCode));
    // The frame in front must match the layout code, so solve below reads the right cells.
    REQUIRE(s, v.frontProblemFrame() == (sign ? Frame::fraSegno : Frame::fraNumero),
              QStringLiteral("%1 in front for layout code %2").arg(frameName(v.frontProblemFrame()))
                  .arg(st.layoutCode));
    const QStringList answers = solve(s, sign);
    // The screen must allow exactly one answer, and it must equal the engine's answer without
    // padding.
    REQUIRE(s, answers.size() == 1 && answers[0] == st.expectedAnswer.trimmed(),
              QStringLiteral("the screen's problem has the answers [%1], the engine expects \"%2\"")
                  .arg(answers.join(',')).arg(st.expectedAnswer));
    if (sign)
        REQUIRE(s, st.typedAnswer.isEmpty() || st.typedAnswer == "=" || st.typedAnswer == "<"
                      || st.typedAnswer == ">",
                  QStringLiteral("sign answer \"%1\"").arg(st.typedAnswer));
    else
        REQUIRE(s, st.typedAnswer.size() <= 3
                      && std::all_of(st.typedAnswer.begin(), st.typedAnswer.end(),
                                     [](QChar c) { return c.isDigit(); }),
                  QStringLiteral("number answer \"%1\"").arg(st.typedAnswer));

    // Exactly one panel in use: the one in front, enabled, with a button to press.
    const Frame front = v.frontPanel();
    // arrayOf gives the button array of the front panel; pressableIndices lists the buttons that
    // can be reached, in index order.
    const ButtonArray array = ExerciseScreenModel::arrayOf(front);
    const QList<int> pressable = v.pressableIndices(array);
    REQUIRE(s, v.isFrameEnabled(front) && !pressable.isEmpty(),
              QStringLiteral("%1 is in front but nothing on it can be pressed").arg(frameName(front)));

    const Control answerCell = sign ? Control::lblSegno2 : Control::lblRisultato1;
    const Control correction = sign ? Control::lblCorrezioneS : Control::lblCorrezione;
    const Frame keypad = sign ? Frame::fraTastierinoRidotto : Frame::fraTastierino;
    const int verifica = sign ? SignKey::Verifica : NumberKey::Verifica;
    const int avanti = sign ? SignKey::Avanti : NumberKey::Avanti;
    const int esco = sign ? SignKey::Esco : NumberKey::Esco;
    // All four lines make the cross; none means no cross; a mix fits neither and fails both
    // checks.
    const bool crosses = v.lineVisible(Line::Line1) && v.lineVisible(Line::Line2)
                         && v.lineVisible(Line::Line3) && v.lineVisible(Line::Line4);
    const bool noCross = !v.lineVisible(Line::Line1) && !v.lineVisible(Line::Line2)
                         && !v.lineVisible(Line::Line3) && !v.lineVisible(Line::Line4);

    // The end panel: after the twentieth problem is finished (or with the history full), and
    // then nothing else on the screen can be pressed.
    const bool drillOver = st.exerciseIndex >= ExerciseEngine::kDrillLength && b.currentFinished;
    // The end panel must appear once the last problem is finished.
    if (drillOver)
        REQUIRE(s, front == Frame::fraAvviso,
                  QStringLiteral("problem %1 is finished but %2 is in front").arg(st.exerciseIndex)
                      .arg(frameName(front)));
    if (front == Frame::fraAvviso) {
        // It may also stand on an unfinished problem, but only when the history is full.
        REQUIRE(s, drillOver || st.exerciseIndex == ExerciseEngine::kHistoryLines,
                  QStringLiteral("the end panel on problem %1, finished: %2").arg(st.exerciseIndex)
                      .arg(b.currentFinished));
        // Behind the end panel every other panel must be disabled.
        for (Frame other : kAllPanels)
            REQUIRE(s, other == front || !v.isFrameEnabled(other),
                      QStringLiteral("%1 is enabled behind the end panel").arg(frameName(other)));
        // The lists are compared in order, so the two buttons must come in index order.
        REQUIRE(s, pressable == QList<int>({EndKey::Visualizza, EndKey::Ricomincia}),
                  QStringLiteral("the end panel does not offer both its buttons"));
        return;
    }

    // A finished problem allows no entry: the keypad keeps only the moves onward and out.
    if (b.currentFinished) {
        // Finished: the keypad offers only "Avanti" and "Esco".
        REQUIRE(s, front == keypad, QStringLiteral("a finished problem with %1 in front").arg(frameName(front)));
        REQUIRE(s, pressable == QList<int>({avanti, esco}),
                  QStringLiteral("a finished problem's keypad offers more than Avanti and Esco"));
        REQUIRE(s, label(Control::LblEsito) == (b.currentHelped ? QString() : QStringLiteral("Esatto")),
                  QStringLiteral("finished, verdict \"%1\"").arg(label(Control::LblEsito)));
        REQUIRE(s, b.currentHelped ? crosses : noCross, QStringLiteral("finished, crosses wrong"));
        // The correct answer is shown only on a helped problem.
        REQUIRE(s, label(correction) == (b.currentHelped ? st.expectedAnswer : QString()),
                  QStringLiteral("finished, correction \"%1\"").arg(label(correction)));
        return;
    }

    // Open: entry on the keypad, the help offer, or the intervention.
    REQUIRE(s, label(correction).isEmpty(), QStringLiteral("the correct answer shows on an open problem"));
    if (front == keypad) {
        // With "7" typed on a number problem, the expected list is the ten digits, then Cancella,
        // then Verifica; with nothing typed it is the digits alone.
        const QList<int> entry = sign ? QList<int>{SignKey::Uguale, SignKey::Minore, SignKey::Maggiore}
                                      : QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QList<int> expected = entry;
        if (!st.typedAnswer.isEmpty()) {
            if (!sign)
                expected << NumberKey::Cancella;
            expected << verifica;
        }
        REQUIRE(s, pressable == expected,
                  QStringLiteral("entry state of %1 with \"%2\" typed offers the wrong buttons")
                      .arg(frameName(keypad), st.typedAnswer));
        // An empty answer cell shows "?".
        REQUIRE(s, label(answerCell) == (st.typedAnswer.isEmpty() ? QStringLiteral("?") : st.typedAnswer),
                  QStringLiteral("the answer cell shows \"%1\" for \"%2\"").arg(label(answerCell))
                      .arg(st.typedAnswer));
        REQUIRE(s, label(Control::LblEsito).isEmpty(), QStringLiteral("a verdict during entry"));
        REQUIRE(s, noCross, QStringLiteral("a cross during entry"));
    } else if (front == Frame::fraAiuto) {
        REQUIRE(s, pressable == QList<int>({HelpKey::No, HelpKey::Si}), QStringLiteral("help offer incomplete"));
        REQUIRE(s, label(Control::LblEsito) == QStringLiteral("Errato"), QStringLiteral("help without \"Errato\""));
        REQUIRE(s, crosses, QStringLiteral("help offered without the cross"));
        // Help follows a wrong answer, so the current line must end in "* ".
        REQUIRE(s, st.exerciseHistory[std::size_t(st.exerciseIndex)].endsWith(QStringLiteral("* ")),
                  QStringLiteral("help offered, the line does not end in a wrong answer"));
    } else if (front == Frame::fraIntervento) {
        REQUIRE(s, crosses, QStringLiteral("intervention without the cross"));
        REQUIRE(s, label(Control::LblEsito).isEmpty(), QStringLiteral("intervention with a verdict"));
    } else {
        // Any other panel in front of an open problem is a fault.
        s.fail(QStringLiteral("an open problem with %1 in front").arg(frameName(front)));
    }
}

// --- Driving the screen ---------------------------------------------------------------------

void openScreen(Session &s, FuzzedDataProvider &p)
{
    // The main screen's choices, as its panels allow them.
    chooseObjective(s.state, p.ConsumeIntegralInRange(1, 6));
    // Ranges as the main screen's panels allow them: objectives 1..6, levels 1..4, modes 1..7.
    chooseLevel(s.state, p.ConsumeIntegralInRange(1, 4));
    s.state.operationMode = Integer(p.ConsumeIntegralInRange(1, 7));
    s.log << QStringLiteral("open: mode %1, codes %2..%3, range %4..%5")
                 .arg(s.state.operationMode).arg(s.state.layoutCodeMin).arg(s.state.layoutCodeMax)
                 .arg(s.state.rangeMin).arg(s.state.rangeMax);

    // The engine goes first because it was built on the old view, which the next line replaces.
    s.engine.reset();
    // The view's failures go to the session's fail, which aborts.
    s.view = std::make_unique<CheckingView>(s.unitsPerTwip, [&s](const QString &w) { s.fail(w); });
    s.engine = std::make_unique<ExerciseEngine>(s.state, s.random, s.clock, *s.view);
    // ProgramState outlives each screen, so startDrill must clear the drill and every history line
    // on each reopen.
    s.engine->startDrill();
    REQUIRE(s, s.state.exerciseIndex == 0 && s.state.rightTotal == 0 && s.state.wrongCount == 0
                  && s.state.totalTime == 0,
              QStringLiteral("an opened screen starts with a used drill"));
    for (int k = 0; k <= ExerciseEngine::kHistoryLines; ++k)
        REQUIRE(s, s.state.exerciseHistory[std::size_t(k)].isEmpty(),
                  QStringLiteral("an opened screen keeps line %1").arg(k));
    // checkInvariants, run right after, requires a problem index of at least 1, so the first
    // layout is part of opening.
    s.engine->nextProblem();   // the first layout
}

void press(Session &s, FuzzedDataProvider &p, ButtonId button)
{
    // Every route to press, whether a key rule, the mouse or an answer, must only reach a button
    // that can be pressed.
    REQUIRE(s, s.view->canPress(button),
              QStringLiteral("the panels let %1 through, which cannot be pressed").arg(buttonName(button)));
    s.log << QStringLiteral("  press %1 \"%2\"").arg(buttonName(button), buttonCaption(button));
    s.engine->press(button);
    // Only a button captioned "Esco" may close the screen; it is reopened at once so that later
    // events have a live view.
    if (s.view->closed()) {
        REQUIRE(s, buttonCaption(button) == QStringLiteral("Esco"),
                  QStringLiteral("%1 closed the screen").arg(buttonName(button)));
        openScreen(s, p);
    }
}

// A key as the panel holding the focus decides it (panel_rules); without a focus the keys go
// nowhere.
void key(Session &s, FuzzedDataProvider &p, PanelKeyRole role, QChar typed, bool autoRepeat)
{
    const auto focus = s.view->focus();
    // Without a focused button, keys reach no panel and nothing happens.
    if (!focus)
        return;
    const ButtonArray array = focus->array;
    QList<PanelButtonState> buttons;
    QList<int> order;
    QList<bool> stops;
    // stops marks the buttons that SPACE may scan to: those that can be pressed now.
    for (int i = 0; i < buttonCount(array); ++i) {
        buttons << PanelButtonState{buttonCaption({array, i}), s.view->canPress({array, i})};
        order << i;
        stops << buttons.last().available;
    }
    // The optOK panel takes only confirmation keys; every other panel takes all keys.
    const PanelKeyMode mode = array == ButtonArray::optOK ? PanelKeyMode::ConfirmOnly
                                                          : PanelKeyMode::AllKeys;
    const PanelKeyDecision d = decidePanelKey(role, typed, autoRepeat, mode, buttons, order,
                                              focus->index);
    switch (d.action) {
    case PanelKeyDecision::Press: press(s, p, {array, d.button}); break;
    case PanelKeyDecision::PressFocused: press(s, p, *focus); break;
    case PanelKeyDecision::Focus: s.view->takeFocus({array, d.button}); break;
    case PanelKeyDecision::ScanNext: {
        // A result of -1 means there is no stop to move to, so the focus stays where it is.
        const int next = nextScanStop(stops, focus->index);
        if (next >= 0)
            s.view->takeFocus({array, next});
        break;
    }
    case PanelKeyDecision::Pass:
    case PanelKeyDecision::Discard:
        break;
    }
}

// Types an answer with the mouse as far as the keypad lets it, then "Verifica".
void answer(Session &s, FuzzedDataProvider &p, const QString &text)
{
    const bool sign = isSignProblem(s);
    // Option5 is the sign keypad and Option1 the number keypad.
    const ButtonArray array = sign ? ButtonArray::Option5 : ButtonArray::Option1;
    for (QChar c : text) {
        for (int i = 0; i < buttonCount(array); ++i) {
            const ButtonId b{array, i};
            // A character whose button is missing or cannot be pressed is skipped, so the answer
            // may go in shorter than given.
            if (buttonCaption(b) == QString(c) && s.view->canPress(b)) {
                press(s, p, b);
                break;
            }
        }
    }
    const ButtonId verifica{array, sign ? SignKey::Verifica : NumberKey::Verifica};
    // Verifica goes only if the keypad offers it, which after an empty entry it does not.
    if (s.view->canPress(verifica))
        press(s, p, verifica);
}

// Characters a pupil might type, including keys with no button, so the key rules' rejections are
// exercised too.
const char kKeys[] = "0123456789=<>cCvVaAeEnNsSoOrR xq?+-";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider p(data, size);
    Session s(p.ConsumeIntegral<std::uint64_t>());
    // Hundredths of a second, 0 to 86399.99 s, so the start is always a time of day below kDay.
    s.clock.set(p.ConsumeIntegralInRange(0, 8639999) / 100.0);
    // Scales for the view's units per twip; 1.0 appears twice, so it is drawn twice as often.
    static constexpr double kScales[] = {1.0, 1.0 / 15, 0.5, 2.0};
    s.unitsPerTwip = kScales[p.ConsumeIntegralInRange(0, 3)];
    s.state.exeBaseName = QStringLiteral("OPERAZIONI");
    openScreen(s, p);
    // The freshly opened screen is checked before any event.
    checkInvariants(s);

    for (int events = 0; events < kMaxEvents && p.remaining_bytes() > 0; ++events) {
        // Twelve event kinds; 0 and 1 both give a character key, so that comes twice as often as
        // the others.
        switch (p.ConsumeIntegralInRange(0, 11)) {
        case 0:
        case 1: {   // a character key, sometimes held down
            // The upper bound sizeof kKeys - 2 leaves out the terminating NUL.
            const QChar c = QLatin1Char(kKeys[p.ConsumeIntegralInRange<std::size_t>(0, sizeof kKeys - 2)]);
            const bool held = p.ConsumeBool();
            s.log << QStringLiteral("key '%1'%2").arg(c).arg(held ? " held" : "");
            key(s, p, PanelKeyRole::Character, c, held);
            break;
        }
        case 2:
            s.log << QStringLiteral("SPACE");
            key(s, p, PanelKeyRole::Scan, QLatin1Char(' '), p.ConsumeBool());
            break;
        case 3:
            s.log << QStringLiteral("ENTER");
            key(s, p, PanelKeyRole::Confirm, QChar(), false);
            break;
        case 4: {   // the mouse goes down on any button; only a reachable one acts
            // Any of the five arrays and any index within it; a button on a covered or disabled
            // panel is only logged.
            const ButtonArray array = kAllArrays[p.ConsumeIntegralInRange(0, 4)];
            const ButtonId b{array, p.ConsumeIntegralInRange(0, buttonCount(array) - 1)};
            s.log << QStringLiteral("mouse on %1").arg(buttonName(b));
            if (s.view->canPress(b)) {
                // A click focuses the button before it acts, as the toolkit does.
                s.view->takeFocus(b);
                press(s, p, b);
            }
            break;
        }
        case 5: {   // the pupil works the answer out from the screen
            // The pupil's answer comes from the screen, not from the engine's expected answer.
            const QString right = solve(s, isSignProblem(s)).value(0);
            s.log << QStringLiteral("answer %1 (right)").arg(right);
            answer(s, p, right);
            break;
        }
        case 6: {   // a wrong answer: another sign, or a number next to the right one
            const QString right = solve(s, isSignProblem(s)).value(0);
            QString wrong;
            if (isSignProblem(s))
                wrong = right == "=" ? QStringLiteral("<") : QStringLiteral("=");
            else
                wrong = QString::number((right.toInt() + p.ConsumeIntegralInRange(1, 998)) % 1000);
            s.log << QStringLiteral("answer %1 (wrong)").arg(wrong);
            answer(s, p, wrong);
            break;
        }
        case 7: {   // time passes, past midnight too
            // Wraps past midnight: 86300 s plus 200 s gives 100 s.
            const double now = std::fmod(s.clock.secondsSinceMidnight()
                                             + p.ConsumeIntegralInRange(0, 30000) / 100.0, kDay);
            s.clock.set(now);
            s.log << QStringLiteral("clock %1").arg(now, 0, 'f', 2);
            break;
        }
        case 8: {   // the clock is set to any time, back as well as forward
            s.clock.set(p.ConsumeIntegralInRange(0, 8639999) / 100.0);
            s.log << QStringLiteral("clock jumps to %1").arg(s.clock.secondsSinceMidnight(), 0, 'f', 2);
            break;
        }
        case 9:
            s.log << QStringLiteral("size change");
            // A size change reruns nextProblem, the same call openScreen uses for the first
            // layout.
            s.engine->nextProblem();
            break;
        case 10:
            s.log << QStringLiteral("window closed and opened again");
            // The state carries over, and startDrill must start a clean drill on it.
            openScreen(s, p);
            break;
        case 11: {   // the toolkit moves the focus by itself (its focus chain, a click aside)
            // The toolkit can only move the focus among the front panel's pressable buttons.
            const QList<int> avail = s.view->pressableIndices(ExerciseScreenModel::arrayOf(s.view->frontPanel()));
            if (!avail.isEmpty()) {
                const int i = avail[p.ConsumeIntegralInRange<qsizetype>(0, avail.size() - 1)];
                s.view->takeFocus({ExerciseScreenModel::arrayOf(s.view->frontPanel()), i});
                s.log << QStringLiteral("focus to %1").arg(i);
            }
            break;
        }
        }
        // Every event, even one that did nothing, must leave a state a pupil can make sense of.
        checkInvariants(s);
    }

    // FUZZ_ENGINE_TRACE=1 shows what an input did (to check a seed, or a corpus unit).
    if (std::getenv("FUZZ_ENGINE_TRACE")) {
        // The whole log, unlike fail, which prints only the last forty events.
        for (const QString &line : s.log)
            std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fprintf(stderr, "=> problem %d, %s in front, right %d, wrong %d, time %d s\n",
                     int(s.state.exerciseIndex), qPrintable(frameName(s.view->frontPanel())),
                     int(s.state.rightCount), int(s.state.wrongCount), s.state.totalTime);
    }
    return 0;
}
