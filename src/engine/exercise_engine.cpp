/*
 * Runs one drill on the exercise screen through ExerciseView: press routes each button to its
 * keypad, help, intervention or end-panel handler. nextProblem clears the cells and advances
 * exerciseIndex, poseProblem draws or takes a pair, and build lays it out, arms a keypad and
 * starts the timer. checkAnswer either finishes the problem or offers help, and three refusals
 * bring the intervention. Counts, texts and history live in the shared ProgramState, while a
 * DrillRecord filled alongside goes to the observers once, through closeRecord. startDrill must
 * come before the first nextProblem.
 */
#include "engine/exercise_engine.h"

#include "core/clock.h"
#include "core/pupil_name.h"
#include "core/pair_generators.h"
#include "core/random.h"
#include "engine/problem_source.h"
#include "engine/grade.h"

#include <algorithm>
#include <cmath>

namespace {

// Added to an elapsed time that came out negative because midnight passed between posing and
// answering.
constexpr double kSecondsPerDay = 86400.0;
// The "(" of "(s." of a finished history line falls in column 45: the dot leader fills the
// line up to this length before the answer and its time are appended.
constexpr int kDotLeaderColumn = 38;
// The cross over the number answer starts this far right of the answer cell.
constexpr int kCrossOffsetTwips = 700;
// The report menu entry is enabled by a measured answer from this problem on.
constexpr int kFirstProblemEnablingReport = 11;

// The caption of an empty answer cell; setCaption reads it as nothing typed.
const QString kUnknown = QStringLiteral("?");

QString num(int n)
{
    return QString::number(n);
}

// A whole number as written with a place for its sign: " 7", " 42", "-3".
QString withSignPlace(int n)
{
    return n < 0 ? num(n) : QLatin1Char(' ') + num(n);
}

bool isNumberProblem(int layoutCode)
{
    // Layout codes 1..6 hide a number in fraNumero; 7..12 ask for a sign in fraSegno.
    return layoutCode >= 1 && layoutCode <= 6;
}

bool isSignProblem(int layoutCode)
{
    return layoutCode >= 7 && layoutCode <= 12;
}

ButtonId numberKey(int index)
{
    return {ButtonArray::Option1, index};
}

ButtonId signKey(int index)
{
    return {ButtonArray::Option5, index};
}

// Sets pad to the blanks that right-align text to three characters; a text of any other
// length leaves the pad as it was.
void alignTo3(const QString &text, QString &pad)
{
    // Measured after trimming. An empty answer (length 0) keeps whatever pad was there before.
    const auto length = text.trimmed().size();
    if (length >= 1 && length <= 3)
        pad = threeCharPad(text);
}

} // namespace

// Observers are told in the order in which addObserver added them.
template <typename Call> void ExerciseEngine::tellObservers(Call call)
{
    // A copy: an observer may add or remove one while it is told.
    const QList<DrillObserver *> observers = observers_;
    for (DrillObserver *observer : observers)
        call(*observer);
}

// Only references are held, so the state, the generator, the clock and the view must outlive the
// engine.
ExerciseEngine::ExerciseEngine(ProgramState &state, Random &random, const Clock &clock,
                               ExerciseView &view)
    : state_(state), random_(random), clock_(clock), view_(view)
{
}

// --- Button presses -------------------------------------------------------------------------

void ExerciseEngine::press(ButtonId button)
{
    // Each handler checks the index itself and ignores one that means nothing to it.
    switch (button.array) {
    case ButtonArray::Option1: keypadPress(button.index); break;
    case ButtonArray::Option5: signKeypadPress(button.index); break;
    case ButtonArray::Option3: helpPress(button.index); break;
    case ButtonArray::Option4: endPanelPress(button.index); break;
    case ButtonArray::optOK: interventionOk(); break;
    }
}

void ExerciseEngine::keypadPress(int index)
{
    // Example: pressing 1, 2, 3, 4 leaves "123".
    if (index >= 0 && index <= 9) {
        QString typed = state_.typedAnswer + buttonCaption(numberKey(index));
        state_.typedAnswer = typed.left(3);   // a fourth digit is dropped
        // Through setCaption, so Verifica and Cancella come on as soon as the cell stops showing
        // "?".
        setCaption(Control::lblRisultato1, state_.typedAnswer);
        return;
    }
    switch (index) {
    case NumberKey::Cancella:
        // chop on an empty answer does nothing. When the last digit goes, the cell shows "?"
        // again, which turns Verifica and Cancella off.
        state_.typedAnswer.chop(1);
        setCaption(Control::lblRisultato1,
                   state_.typedAnswer.isEmpty() ? kUnknown : state_.typedAnswer);
        break;
    case NumberKey::Verifica: checkAnswer(); break;
    case NumberKey::Avanti: nextProblem(); break;
    // Esco only asks the view to close; the record stays open here.
    case NumberKey::Esco: view_.closeScreen(); break;
    default: break;
    }
}

void ExerciseEngine::signKeypadPress(int index)
{
    switch (index) {
    case SignKey::Uguale:
    case SignKey::Minore:
    case SignKey::Maggiore:
        // A sign press replaces the answer rather than adding to it: a sign answer is a single
        // sign.
        state_.typedAnswer = buttonCaption(signKey(index));
        setCaption(Control::lblSegno2, state_.typedAnswer);
        break;
    case SignKey::Verifica: checkAnswer(); break;
    case SignKey::Avanti: nextProblem(); break;
    case SignKey::Esco: view_.closeScreen(); break;
    default: break;
    }
}

void ExerciseEngine::helpPress(int index)
{
    // NoNo counts the refusal, then either asks the same problem again or, at the third refusal,
    // shows the intervention.
    if (index == HelpKey::No) {
        NoNo();
    } else if (index == HelpKey::Si) {
        // Marked before SiSi, whose recordHelp writes the time into this same record.
        if (ProblemRecord *problem = currentProblemRecord())
            problem->helped = true;
        SiSi();
        // Help finishes the problem, so the last problem may end the drill here.
        checkDrillEnd();
    }
}

void ExerciseEngine::interventionOk()
{
    // The answer is shown just as for "Sì", but the record marks an intervention, not a help.
    if (ProblemRecord *problem = currentProblemRecord())
        problem->intervention = true;
    SiSi();
    checkDrillEnd();
}

void ExerciseEngine::endPanelPress(int index)
{
    if (index == EndKey::Visualizza)
        view_.openReport();
    else if (index == EndKey::Ricomincia)
        restartDrill();
}

// --- Problem builder ------------------------------------------------------------------------

void ExerciseEngine::poseProblem()
{
    // A problem source, when set, supplies the pair, the operation and the layout; otherwise the
    // pair is drawn here from the mode.
    if (source_) {
        // Cleared first, so that a source with nothing left reports no first try for a problem
        // never posed; it is set again only once a problem is built.
        firstTryPending_ = false;
        if (const auto sourced = source_->next(state_)) {
            takePair(sourced->a, sourced->b);
            build(sourced->operation, sourced->layoutCode);
            firstTryPending_ = true;
        }
        return;
    }
    int mode = state_.operationMode;
    // The mixed modes pick one of their operations for each problem.
    if (mode == 3)
        mode = intPart(2 * random_.rnd()) + 1 == 1 ? 1 : 2;
    else if (mode == 6)
        mode = intPart(2 * random_.rnd()) + 1 == 1 ? 4 : 5;
    else if (mode == 7) {
        static constexpr int kModes[4] = {1, 2, 4, 5};
        // Example: rnd() 0.6 gives intPart(2.4) = 2, which picks mode 4, a multiplication.
        mode = kModes[std::clamp(intPart(4 * random_.rnd()), 0, 3)];
    }

    switch (mode) {
    case 1:
        drawAdditionPair(state_, random_);
        VisualizzaAdd();
        break;
    case 2:
        drawSubtractionPair(state_, random_);
        VisualizzaSot();
        break;
    case 4:
        drawProductPair(state_, random_);
        VisualizzaMol();
        break;
    case 5:
        // Division draws the same kind of pair as multiplication; VisualizzaDiv lays it out as a
        // division.
        drawProductPair(state_, random_);
        VisualizzaDiv();
        break;
    default:
        break;   // no such mode: nothing is posed
    }
}

// Lays out the pair already in the state with a newly drawn layout, without drawing a new pair.
void ExerciseEngine::showProblem(Operation operation)
{
    switch (operation) {
    case Operation::Addition: VisualizzaAdd(); break;
    case Operation::Subtraction: VisualizzaSot(); break;
    case Operation::Multiplication: VisualizzaMol(); break;
    case Operation::Division: VisualizzaDiv(); break;
    }
}

void ExerciseEngine::VisualizzaAdd() { build(Operation::Addition); }
void ExerciseEngine::VisualizzaSot() { build(Operation::Subtraction); }
void ExerciseEngine::VisualizzaMol() { build(Operation::Multiplication); }
void ExerciseEngine::VisualizzaDiv() { build(Operation::Division); }

void ExerciseEngine::takePair(int a, int b)
{
    // Fills the same fields the pair generators fill, so build treats a sourced pair and a drawn
    // one alike.
    state_.numA = Integer(a);
    state_.numB = Integer(b);
    state_.numSum = Integer(a + b);
    state_.textA = num(a);
    state_.textB = num(b);
    state_.textSum = num(a + b);
}

void ExerciseEngine::build(Operation operation, std::optional<int> layoutCode)
{
    // When no layout is given (a drawn pair), the clock is mixed into the generator and a code is
    // drawn from layoutCodeMin..layoutCodeMax; a sourced problem brings its own code.
    if (!layoutCode) {
        random_.seedFromClock();
        layoutCode = random_.drawBetween(state_.layoutCodeMin, state_.layoutCodeMax);
    }
    const int code = *layoutCode;
    state_.layoutCode = Integer(code);

    if (operation == Operation::Addition) {
        // The sign problems that compare with a neighbour of the sum keep it as the sum.
        const int sum = state_.numA + state_.numB;
        // numSum and its text are replaced only when the layout's shown sum differs from numA +
        // numB; otherwise they keep what the pair set.
        if (shownSum(code, sum) != sum) {
            state_.numSum = Integer(shownSum(code, sum));
            state_.textSum = num(state_.numSum);
        }
    }

    // When no problem is composed, nothing is shown or recorded, yet the labels below are still
    // aligned and the timer is still started.
    const std::optional<Problem> posed = composeProblem(operation, code, state_.numA, state_.numB);
    if (const auto &problem = posed) {
        // The keypad first, then the cells.
        if (isNumberProblem(code)) {
            view_.setFrameEnabled(Frame::fraTastierino, true);
            view_.bringToFront(Frame::fraNumero);
            view_.bringToFront(Frame::fraTastierino);
            armNumberKeypad();
        } else {
            view_.setFrameEnabled(Frame::fraTastierinoRidotto, true);
            view_.bringToFront(Frame::fraSegno);
            view_.bringToFront(Frame::fraTastierinoRidotto);
            armSignKeypad();
        }
        applyProblem(*problem);
        // Kept for checkAnswer, which compares the typed answer with it as text.
        state_.expectedAnswer = problem->expectedAnswer;
        // Only addition sets the pads when the problem is posed; the other operations get them
        // when the first answer is recorded.
        if (operation == Operation::Addition)
            alignTexts();
        // A history line and a problem record exist only for exerciseIndex 1..kHistoryLines. The
        // line starts with the problem's text, and the answers are appended to it.
        if (historyLineInUse()) {
            currentHistoryLine() = problem->historyText;
            ProblemRecord posed;
            posed.position = state_.exerciseIndex;
            posed.shown = problemAsShown(*problem);
            posed.expected = problem->expectedAnswer;
            // Posing again at the same position (showProblem) replaces that problem's record
            // instead of adding a second one.
            if (ProblemRecord *same = currentProblemRecord())
                *same = posed;
            else
                record_.problems.append(posed);
        }
    }

    // The correction labels and the crosses follow the answer cells wherever they went.
    view_.alignLeft(Control::lblCorrezione, Control::lblRisultato1, 0);
    view_.alignLeft(Control::lblCorrezioneS, Control::lblSegno2, 0);
    view_.alignLeft(Control::lblLinee, Control::lblRisultato1, kCrossOffsetTwips);
    view_.alignLeft(Control::lblLineeS, Control::lblSegno2, 0);

    // Read again by measureTime at the right answer or at help, so waiting after a wrong answer
    // counts toward the time.
    state_.problemStartTime = float(clock_.secondsSinceMidnight());
    if (posed)
        tellObservers([&](DrillObserver &o) { o.problemPosed(*posed); });
}

void ExerciseEngine::applyProblem(const Problem &problem)
{
    if (!problem.isSignProblem()) {
        setCaption(Control::LblNumero1, problem.number1Text);
        setCaption(Control::LblNumero2, problem.number2Text);
        setCaption(Control::LblSegno, problem.sign1);
        setCaption(Control::LblUguale, problem.sign2);
        static constexpr Control slotMarks[3] = {Control::lblRifer0, Control::lblRifer1,
                                             Control::lblRifer2};
        // Clamped, so a slot out of range still picks one of the three markers.
        const int hidden = std::clamp<int>(problem.hiddenSlot, 0, 2);
        // The two shown numbers take the other slots, LblNumero1 on the left.
        const int first = hidden == 0 ? 1 : 0;
        const int second = hidden == 2 ? 1 : 2;
        view_.alignLeft(Control::lblRisultato1, slotMarks[hidden], 0);
        view_.alignLeft(Control::LblNumero1, slotMarks[first], 0);
        view_.alignLeft(Control::LblNumero2, slotMarks[second], 0);
    } else {
        setCaption(Control::lblNumero4, problem.leftText);
        setCaption(Control::lblNumero6, problem.middleText);
        setCaption(Control::LblNumero8, problem.rightText);
        setCaption(Control::lblUguale2, problem.operationSign);
        const Control between1 = Control::lblRif2_1, between3 = Control::lblRif2_3;
        // The operation sign and the answer cell take the two gaps between the numbers, on
        // opposite sides as operatorLeft says.
        view_.alignLeft(Control::lblUguale2, problem.operatorLeft ? between1 : between3, 0);
        view_.alignLeft(Control::lblSegno2, problem.operatorLeft ? between3 : between1, 0);
    }
}

// --- Panels, keypads and crosses ------------------------------------------------------------

void ExerciseEngine::disableAllPanels()
{
    // Callers then enable and raise the one panel that is needed.
    for (Frame panel : {Frame::fraAiuto, Frame::fraTastierino, Frame::fraAvviso,
                        Frame::fraIntervento, Frame::fraTastierinoRidotto})
        view_.setFrameEnabled(panel, false);
}

void ExerciseEngine::showPanel(Frame panel)
{
    view_.setFrameEnabled(panel, true);
    view_.bringToFront(panel);
}

void ExerciseEngine::hideCrosses()
{
    for (Line line : {Line::Line1, Line::Line2, Line::Line3, Line::Line4})
        view_.setLineVisible(line, false);
}

void ExerciseEngine::setButtonsEnabled(ButtonArray array, int first, int last, bool enabled)
{
    for (int i = first; i <= last; ++i)
        view_.setButtonEnabled({array, i}, enabled);
}

void ExerciseEngine::armNumberKeypad()
{
    // Digits on and Cancella through Esco off; Verifica and Cancella come back through setCaption
    // once a digit is typed.
    setButtonsEnabled(ButtonArray::Option1, 0, 9, true);
    view_.setFocus(numberKey(0));
    setButtonsEnabled(ButtonArray::Option1, NumberKey::Cancella, NumberKey::Esco, false);
}

void ExerciseEngine::armSignKeypad()
{
    view_.setFrameEnabled(Frame::fraTastierinoRidotto, true);
    setButtonsEnabled(ButtonArray::Option5, SignKey::Uguale, SignKey::Maggiore, true);
    // Verifica, Avanti and Esco stay off until a sign is chosen, and then setCaption turns on only
    // Verifica.
    setButtonsEnabled(ButtonArray::Option5, SignKey::Verifica, SignKey::Esco, false);
    view_.setFocus(signKey(SignKey::Uguale));
}

void ExerciseEngine::finishNumberKeypad()
{
    // 0 through Verifica covers the digits, Cancella and Verifica, so once a problem is finished
    // only Avanti and Esco stay usable.
    setButtonsEnabled(ButtonArray::Option1, 0, NumberKey::Verifica, false);
    setButtonsEnabled(ButtonArray::Option1, NumberKey::Avanti, NumberKey::Esco, true);
}

void ExerciseEngine::finishSignKeypad()
{
    setButtonsEnabled(ButtonArray::Option5, SignKey::Uguale, SignKey::Verifica, false);
    setButtonsEnabled(ButtonArray::Option5, SignKey::Avanti, SignKey::Esco, true);
    view_.setFocus(signKey(SignKey::Avanti));
}

void ExerciseEngine::showFinishedKeypad()
{
    // A code in neither range leaves the keypads as they are.
    if (isNumberProblem(state_.layoutCode)) {
        view_.setFrameEnabled(Frame::fraTastierino, true);
        view_.bringToFront(Frame::fraNumero);
        view_.bringToFront(Frame::fraTastierino);
        finishNumberKeypad();
    } else if (isSignProblem(state_.layoutCode)) {
        view_.setFrameEnabled(Frame::fraTastierinoRidotto, true);
        view_.bringToFront(Frame::fraSegno);
        view_.bringToFront(Frame::fraTastierinoRidotto);
        finishSignKeypad();
    }
}

// Every caption goes through here, so that a change of an answer cell turns "Verifica" (and
// "Cancella") on or off whoever made it.
void ExerciseEngine::setCaption(Control control, const QString &caption)
{
    view_.setCaption(control, caption);
    if (control == Control::lblRisultato1) {
        // Any caption other than "?" enables Verifica and Cancella.
        const bool typed = caption != kUnknown;
        view_.setButtonEnabled(numberKey(NumberKey::Verifica), typed);
        view_.setButtonEnabled(numberKey(NumberKey::Cancella), typed);
    } else if (control == Control::lblSegno2 && caption != kUnknown) {
        view_.setButtonEnabled(signKey(SignKey::Verifica), true);
    }
}

// --- Answer checking ------------------------------------------------------------------------

void ExerciseEngine::checkAnswer()
{
    // A textual comparison: "07" is not "7".
    const bool right = state_.typedAnswer.trimmed() == state_.expectedAnswer.trimmed();
    // The source hears only the first verdict on a problem, not the tries that follow a refusal of
    // help.
    if (source_ && firstTryPending_) {
        firstTryPending_ = false;
        source_->firstTry(right);
    }
    // Every try is kept in the problem's record, trimmed, together with its verdict.
    if (ProblemRecord *problem = currentProblemRecord())
        problem->answers.append({state_.typedAnswer.trimmed(), right});
    if (right) {
        setCaption(Control::LblEsito, QStringLiteral("Esatto"));
        // Recorded before the panels change, so the time is taken at the press of Verifica.
        recordRightAnswer();
        disableAllPanels();
        showFinishedKeypad();
        tellObservers([](DrillObserver &o) { o.answerJudged(true); });
        // A right answer may be the last one of the drill.
        checkDrillEnd();
    } else {
        setCaption(Control::LblEsito, QStringLiteral("Errato"));
        for (Line line : {Line::Line3, Line::Line4, Line::Line1, Line::Line2})
            view_.setLineVisible(line, true);
        // A wrong answer adds "*" to the history but does not stop the timer.
        recordWrongAnswer();
        disableAllPanels();
        showPanel(Frame::fraAiuto);
        view_.setFocus({ButtonArray::Option3, HelpKey::No});
        tellObservers([](DrillObserver &o) {
            // Both calls reach each observer in one pass, the verdict first.
            o.answerJudged(false);
            o.helpOffered();
        });
    }
}

void ExerciseEngine::NoNo()
{
    setCaption(Control::LblEsito, QString());
    // Counts the refusals of help on this problem; nextProblem sets the count back to 0.
    state_.wrongTries = Integer(state_.wrongTries + 1);
    if (state_.wrongTries >= 3) {
        // Three refusals: the program steps in; the crossed answer stays on view.
        disableAllPanels();
        showPanel(Frame::fraIntervento);
        view_.setFocus({ButtonArray::optOK, 0});
        state_.wrongTries = 0;
        tellObservers([](DrillObserver &o) { o.interventionShown(); });
        return;
    }
    // Fewer than three refusals: the crossed answer is cleared and the same problem is asked
    // again, with the timer still running from when it was posed.
    hideCrosses();
    setCaption(Control::lblRisultato1, kUnknown);
    setCaption(Control::lblSegno2, kUnknown);
    state_.typedAnswer.clear();
    disableAllPanels();
    if (isNumberProblem(state_.layoutCode)) {
        showPanel(Frame::fraTastierino);
        view_.setFocus(numberKey(0));
        armNumberKeypad();
    } else {
        showPanel(Frame::fraTastierinoRidotto);
        view_.setFocus(signKey(SignKey::Uguale));
        armSignKeypad();
    }
}

void ExerciseEngine::SiSi()
{
    // Help stops the timer. The history line gets the expected answer marked "°" and the seconds
    // taken.
    recordHelp();
    // Both correction labels are set, whichever frame the problem uses.
    setCaption(Control::lblCorrezione, state_.expectedAnswer);
    setCaption(Control::lblCorrezioneS, state_.expectedAnswer);
    setCaption(Control::LblEsito, QString());
    disableAllPanels();
    if (isNumberProblem(state_.layoutCode)) {
        showPanel(Frame::fraTastierino);
        finishNumberKeypad();
    } else {
        showPanel(Frame::fraTastierinoRidotto);
        view_.setFocus(signKey(SignKey::Uguale));
        finishSignKeypad();
    }
}

// --- Progress, statistics and timing --------------------------------------------------------

void ExerciseEngine::alignTexts()
{
    alignTo3(state_.expectedAnswer, state_.padExpected);
    alignTo3(state_.typedAnswer, state_.padTyped);
}

void ExerciseEngine::measureTime()
{
    state_.problemEndTime = float(clock_.secondsSinceMidnight());
    // Example: posed at 86390 and answered at 5 after midnight gives -86385 + 86400 = 15 seconds.
    double elapsed = double(state_.problemEndTime) - double(state_.problemStartTime);
    // The clock is the time of day: an answer given after midnight ends "before" it began.
    if (elapsed < 0)
        elapsed += kSecondsPerDay;
    // Whole seconds, rounded down: 14.9 seconds counts as 14.
    state_.partialTime = int(std::floor(elapsed));
    state_.partialTimeText = withSignPlace(state_.partialTime);

    state_.totalTime += state_.partialTime;
    if (ProblemRecord *problem = currentProblemRecord())
        problem->seconds = state_.partialTime;
    // seriesNumber picks which total text is written, clamped into the array; startDrill sets it
    // to 1.
    const auto series = std::size_t(std::clamp<int>(state_.seriesNumber, 0,
                                                    int(state_.totalTimeTexts.size()) - 1));
    state_.totalTimeTexts[series] = withSignPlace(state_.totalTime);

    // The labels are narrow: they show at most "99" and "999"; the stored texts are exact.
    setCaption(Control::LblTempoParziale,
               state_.partialTime >= 99 ? QStringLiteral("99") : state_.partialTimeText);
    setCaption(Control::LblTempoTotale,
               state_.totalTime >= 999 ? QStringLiteral("999") : state_.totalTimeTexts[series]);

    // A one-digit time gets a blank, so "(s. 7)" lines up with "(s.12)".
    state_.padPartialTime = state_.partialTime < 10 ? QStringLiteral(" ") : QString();
    const int lineLength = historyLineInUse() ? int(currentHistoryLine().size()) : 0;
    // Example: a history line of 30 characters gets 8 dots; one of 38 characters or more gets
    // none.
    state_.dotLeader = QString(std::max(0, kDotLeaderColumn - lineLength), QLatin1Char('.'));

    if (state_.exerciseIndex >= kFirstProblemEnablingReport)
        view_.setMenuEntryEnabled(MenuEntry::mnuVisualizza, true);
}

void ExerciseEngine::recordRightAnswer()
{
    // rightCount feeds the label and rightTotal the record; startDrill sets both to 0.
    state_.rightCount = Integer(state_.rightCount + 1);
    setCaption(Control::lblRisEsatte, num(state_.rightCount));
    state_.rightTotal = Integer(state_.rightTotal + 1);
    // Padding and timing come first, because the text below uses padTyped, dotLeader and the time
    // texts.
    alignTexts();
    measureTime();
    // After the problem text and any wrong tries, the line gains padTyped, the answer, two blanks,
    // the dots and, for 5 seconds, " (s. 5)".
    appendToHistory(state_.padTyped + state_.typedAnswer + QStringLiteral("  ") + state_.dotLeader
                    + QStringLiteral(" (s.") + state_.padPartialTime
                    + state_.partialTimeText.trimmed() + QLatin1Char(')'));
}

void ExerciseEngine::recordWrongAnswer()
{
    state_.wrongCount = Integer(state_.wrongCount + 1);
    setCaption(Control::lblRisErrate, num(state_.wrongCount));
    alignTexts();
    // Wrong tries stay on the same line, each followed by "* ", ahead of the final right or shown
    // answer.
    appendToHistory(state_.padTyped + state_.typedAnswer + QStringLiteral("* "));
}

void ExerciseEngine::recordHelp()
{
    measureTime();
    // "°" and two blanks here, against two blanks plus one before "(s." for a right answer, so
    // both kinds of line reach the same length.
    appendToHistory(state_.padExpected + state_.expectedAnswer + QStringLiteral("°  ")
                    + state_.dotLeader + QStringLiteral("(s.") + state_.padPartialTime
                    + state_.partialTimeText.trimmed() + QLatin1Char(')'));
}

void ExerciseEngine::nextProblem()
{
    if (state_.exerciseIndex < 0 || state_.exerciseIndex >= kHistoryLines) {
        // The history is full: rather than pose a problem it could not record, the drill ends.
        disableAllPanels();
        showPanel(Frame::fraAvviso);
        // Closed as finished, so the record is graded.
        closeRecord(true);
        tellObservers([](DrillObserver &o) { o.drillEnded(); });
        return;
    }
    setCaption(Control::lblCorrezione, QString());
    setCaption(Control::lblCorrezioneS, QString());
    setCaption(Control::lblRisultato1, kUnknown);
    setCaption(Control::lblSegno2, kUnknown);
    setCaption(Control::LblEsito, QString());
    setCaption(Control::LblTempoParziale, QString());

    state_.typedAnswer.clear();
    state_.expectedAnswer.clear();

    // The label shows the count before it is raised, so the first problem shows 0.
    setCaption(Control::LblOperazione, num(state_.operationNumber));
    state_.operationNumber = Integer(state_.operationNumber + 1);
    // exerciseIndex 1 is the first problem; it picks the history line and the problem record that
    // build fills.
    state_.exerciseIndex = Integer(state_.exerciseIndex + 1);

    hideCrosses();
    state_.wrongTries = 0;

    poseProblem();
}

void ExerciseEngine::checkDrillEnd()
{
    if (state_.exerciseIndex >= kDrillLength) {
        disableAllPanels();
        showPanel(Frame::fraAvviso);
        closeRecord(true);
        tellObservers([](DrillObserver &o) { o.drillEnded(); });
    }
}

void ExerciseEngine::startDrill()
{
    // Every line goes, not only the twenty of a drill: a drill stretched by the screen's
    // size changes must not leave lines behind for the next one.
    for (int i = 1; i <= kHistoryLines; ++i)
        state_.exerciseHistory[std::size_t(i)].clear();

    state_.rightTotal = 0;
    state_.exerciseIndex = 0;
    state_.operationNumber = 0;
    state_.rightCount = 0;
    state_.wrongCount = 0;
    state_.totalTime = 0;

    for (Control label : {Control::LblTempoParziale, Control::LblTempoTotale,
                          Control::LblOperazione, Control::lblRisEsatte, Control::lblRisErrate})
        setCaption(label, QString());

    // Series 1: this drill's total time is written into totalTimeTexts[1].
    state_.seriesNumber = 1;
    state_.totalTimeTexts[1].clear();

    // A drill still open (none should be: "Ricomincia" comes after the end) is kept first.
    closeRecord(false);
    // A new record, so the problems, counts and grade of the last drill are gone.
    record_ = DrillRecord();
    record_.started = now();
    record_.operationMode = state_.operationMode;
    record_.objectiveText = state_.objectiveText;
    record_.levelNumber = state_.levelNumber;
    record_.levelText = state_.levelText;
    recordOpen_ = true;
    // No problem is posed yet, so there is no first try to report.
    firstTryPending_ = false;
    if (source_)
        source_->drillStarted();
    tellObservers([](DrillObserver &o) { o.drillStarted(); });
}

void ExerciseEngine::leaveDrill()
{
    closeRecord(false);
}

void ExerciseEngine::restartDrill()
{
    // The history and counts are cleared before the first problem is posed.
    startDrill();
    nextProblem();
}

// --- History --------------------------------------------------------------------------------

bool ExerciseEngine::historyLineInUse() const
{
    return state_.exerciseIndex >= 1 && state_.exerciseIndex <= kHistoryLines;
}

QString &ExerciseEngine::currentHistoryLine()
{
    // Callers check historyLineInUse first.
    return state_.exerciseHistory[std::size_t(state_.exerciseIndex)];
}

ProblemRecord *ExerciseEngine::currentProblemRecord()
{
    // The record of the problem on show is the last one, and only when its position is the current
    // exerciseIndex; there is none between drills or before build records the problem.
    if (!recordOpen_ || record_.problems.isEmpty()
        || record_.problems.last().position != state_.exerciseIndex)
        return nullptr;
    return &record_.problems.last();
}

QDateTime ExerciseEngine::now() const
{
    // The clock gives the date and the seconds since midnight, and the two are joined here; the %
    // keeps a value of a whole day or more inside that day.
    const auto ms = qint64(clock_.secondsSinceMidnight() * 1000.0);
    return QDateTime(clock_.today(), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
}

void ExerciseEngine::closeRecord(bool finished)
{
    // A second close, such as leaveDrill after the end panel, does nothing. A drill with no
    // problems is closed without being handed on.
    if (!recordOpen_)
        return;
    recordOpen_ = false;
    if (record_.problems.isEmpty())
        return;
    record_.ended = now();
    record_.finished = finished;
    // exerciseIndex counts the problems posed, the one on show included.
    record_.posed = state_.exerciseIndex;
    record_.right = state_.rightTotal;
    record_.wrong = state_.wrongCount;
    record_.totalSeconds = state_.totalTime;
    record_.pupilName = normalisePupilName(state_.pupilName);
    // Only a drill that reached its end is graded, as only such a drill has a certificate.
    record_.gradeNumber.reset();
    record_.gradeText.clear();
    if (finished) {
        // gradeNumber may give no grade; gradeTextFor is still asked for the text in that case.
        const auto grade = gradeNumber(Integer(record_.right), Integer(record_.posed));
        if (grade)
            record_.gradeNumber = int(*grade);
        record_.gradeText = gradeTextFor(grade);
    }
    // Counted from the problem flags rather than kept as running counts, so a problem posed again
    // at the same position counts once.
    record_.helps = record_.interventions = 0;
    for (const ProblemRecord &problem : record_.problems) {
        record_.helps += problem.helped ? 1 : 0;
        record_.interventions += problem.intervention ? 1 : 0;
    }
    // Handed on only after every field above is set.
    tellObservers([this](DrillObserver &o) { o.drillClosed(record_); });
}

void ExerciseEngine::addObserver(DrillObserver *observer)
{
    // A null pointer or an observer already added is ignored.
    if (observer && !observers_.contains(observer))
        observers_.append(observer);
}

void ExerciseEngine::removeObserver(DrillObserver *observer)
{
    // May be called while observers are being told, as tellObservers works on a copy.
    observers_.removeAll(observer);
}


void ExerciseEngine::appendToHistory(const QString &text)
{
    // Outside 1..kHistoryLines the text is dropped.
    if (historyLineInUse())
        currentHistoryLine() += text;
}
