#pragma once

#include "engine/exercise_controls.h"
#include "support/problem_solver.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class FrmOperativo;
class PanelButton;
class QFrame;
class QWidget;

// What a pupil sees on the exercise screen, read from the widgets that are actually shown.
class ExerciseEyes {
public:
    explicit ExerciseEyes(FrmOperativo *screen) : screen_(screen) {}

    QString text(Control control) const;
    // The problem frame in front read left to right, as the cells lie: "12 : 4 = ?",
    // "15 - 9 ? 7". Empty when no problem frame is shown or two cells overlap.
    QString problemReading() const;
    bool numberProblem() const;   // fraNumero is the frame shown
    QString answerCell() const;   // lblRisultato1 or lblSegno2, whichever is shown
    QString correction() const;   // the correction label under it
    // Both strike-out lines over the answer shown, and none of the other frame's.
    bool crossShown() const;
    bool anyLineShown() const;
    // The panel frame shown in the stack ("fraTastierino", ...); empty if none or several.
    QString frontPanel() const;
    // Captions of the buttons of the front panel that can be pressed, in index order.
    QStringList usableButtons() const;
    // Caption of the button holding the focus; empty when no button has it.
    QString focusCaption() const;

private:
    FrmOperativo *screen_;
};

// The answer to what problemReading() shows: solveReading() and wrongAnswerFor() of
// support/problem_solver.h.

// Presses buttons of the panel in front with one input method only, as a pupil would.
class ExerciseHands {
public:
    enum class Method { Mouse, Keys, Switch };

    ExerciseHands(FrmOperativo *screen, Method method) : screen_(screen), method_(method) {}

    // Presses the button with this caption; false (with `error` set) when that is impossible.
    bool press(const QString &caption);
    // Presses one button per character: digits or a sign.
    bool type(const QString &answer);

    QString error;

private:
    bool mouse(PanelButton *button);
    bool keys(const QString &caption);
    bool scan(const QString &caption);
    QWidget *keyTarget() const;

    FrmOperativo *screen_;
    Method method_;
};

// A mouse click at a point of the window, delivered as the window system would: to whatever
// widget lies there.
void clickAt(QWidget *window, QPoint windowPos);
