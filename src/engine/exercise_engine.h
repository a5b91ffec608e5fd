#pragma once

#include "core/program_state.h"
#include "engine/drill_observer.h"
#include "engine/drill_record.h"
#include "engine/exercise_controls.h"
#include "engine/exercise_view.h"
#include "engine/problem.h"

#include <QList>

class Clock;
class ProblemSource;
class Random;

// The exercise engine: poses the problems of a drill, takes and judges the answers, keeps the
// counters, times and history, tells the exercise screen what to show through ExerciseView
// and its observers what happened (DrillObserver). All its data are the program-wide variables
// of ProgramState, so the report and the certificate read the drill as it stands.
//
// The screen calls startDrill() when it opens, nextProblem() when it first takes its size,
// press() for every button press its panels let through and leaveDrill() when it closes.
class ExerciseEngine {
public:
    // A drill has this many problems; the history holds this many lines.
    static constexpr int kDrillLength = 20;
    static constexpr int kHistoryLines = 90;

    ExerciseEngine(ProgramState &state, Random &random, const Clock &clock, ExerciseView &view);

    // The exercise screen opens: an empty drill, no problem posed yet.
    void startDrill();
    // Poses the next problem. With the history full it poses nothing and shows the end panel.
    void nextProblem();
    // One press of an enabled button of the panel in use.
    void press(ButtonId button);
    // Builds and shows one problem of this operation from the pair already in the state (the
    // pair nextProblem would otherwise draw), with a layout code drawn from the state's range.
    void showProblem(Operation operation);

    // --- Where the problems come from -----------------------------------------------------
    // A source the engine asks for each problem's operation, pair and layout code, and tells
    // each first try; none (the normal drill): the pair generators and the objective's range.
    // Set before startDrill(); the source must outlive the engine.
    void setProblemSource(ProblemSource *source) { source_ = source; }

    // --- Keeping the drill ----------------------------------------------------------------
    // Whoever follows the drill (the record keeper, the narrator) is told what happens, in the
    // order added; none by default. An observer is removed before it is destroyed.
    void addObserver(DrillObserver *observer);
    void removeObserver(DrillObserver *observer);
    // The screen is closing with the drill not over: it is handed on as unfinished. Nothing
    // happens when the drill was already handed on.
    void leaveDrill();
    const DrillRecord &drillRecord() const { return record_; }

private:
    // --- Button presses -------------------------------------------------------------------
    // Number keypad Option1(0..13): digits, "Cancella", "Verifica", "Avanti", "Esco".
    void keypadPress(int index);
    // Sign keypad Option5(0..5): "=", "<", ">", "Verifica", "Avanti", "Esco".
    void signKeypadPress(int index);
    // Help offer Option3: 0 "No", 1 "Sì".
    void helpPress(int index);
    // Intervention optOK "OK" (a click or ENTER).
    void interventionOk();
    // End panel Option4: 0 "VISUALIZZA", 1 "Ricomincia".
    void endPanelPress(int index);

    // --- Problem builder ------------------------------------------------------------------
    // Picks the operation from operationMode, draws its pair and builds the problem; any mode
    // outside 1..7 poses nothing.
    void poseProblem();
    // Build and show one problem of their operation from the pair in the state.
    void VisualizzaAdd();
    void VisualizzaSot();
    void VisualizzaMol();
    void VisualizzaDiv();

    // --- Answer entry and checking --------------------------------------------------------
    void checkAnswer();
    // "No" to the help offer: try again, or the intervention after the third refusal.
    void NoNo();
    // "Sì" or the intervention's "OK": the correct answer is shown and the problem is done.
    void SiSi();

    void disableAllPanels();
    void showPanel(Frame panel);
    void hideCrosses();
    void armNumberKeypad();
    void armSignKeypad();
    void finishNumberKeypad();
    void finishSignKeypad();
    void showFinishedKeypad();

    // --- Progress, statistics and timing --------------------------------------------------
    // Sets the pads (padExpected, padTyped) that right-align expectedAnswer and typedAnswer in
    // the history.
    void alignTexts();
    void measureTime();
    void recordRightAnswer();
    void recordWrongAnswer();
    void recordHelp();
    void checkDrillEnd();
    // "Ricomincia": empties the drill and poses problem 1.
    void restartDrill();

    // Builds the problem from the pair in the state, with this layout code or, without one,
    // a code drawn from the state's range.
    void build(Operation operation, std::optional<int> layoutCode = std::nullopt);
    // Puts a source's pair in the state as the pair generators would have.
    void takePair(int a, int b);
    void applyProblem(const Problem &problem);
    void setCaption(Control control, const QString &caption);
    void setButtonsEnabled(ButtonArray array, int first, int last, bool enabled);
    void appendToHistory(const QString &text);
    bool historyLineInUse() const;
    QString &currentHistoryLine();
    ProblemRecord *currentProblemRecord();
    QDateTime now() const;
    void closeRecord(bool finished);

    ProgramState &state_;
    Random &random_;
    const Clock &clock_;
    ExerciseView &view_;
    ProblemSource *source_ = nullptr;
    bool firstTryPending_ = false;   // the source's problem on show has had no answer yet
    template <typename Call> void tellObservers(Call call);

    QList<DrillObserver *> observers_;
    DrillRecord record_;
    bool recordOpen_ = false;   // a drill begun and not handed on yet
};
