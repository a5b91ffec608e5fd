#pragma once

#include "support/exercise_screen_model.h"

#include <QList>
#include <QStringList>

class ExerciseEngine;

// The exercise screen as a pupil sees it, for the engine's tests: the shared screen model plus
// a record of the focus requests and menu enabling, and readings of what is on show.
class RecordingView : public ExerciseScreenModel {
public:
    void setFocus(ButtonId button) override;
    void setMenuEntryEnabled(MenuEntry entry, bool enabled) override;

    // Captions of the buttons of the front panel that a press gets through to, in index order.
    QStringList pressable() const;
    // Captions of the enabled buttons of a panel, in index order, wherever the panel is.
    QStringList enabledButtons(Frame panel) const;
    QString focusCaption() const;   // "" when no button has the focus
    bool numberCrossShown() const;   // Line3 and Line4
    bool signCrossShown() const;     // Line1 and Line2
    bool anyCrossShown() const;
    // The problem frame in front read left to right, e.g. "12 : 4 = ?" or "15 - 9 ? 7".
    QString problemReading() const;
    // The answer cell and the correction label of the problem frame in front.
    QString answerCell() const;
    QString correction() const;

    QList<ButtonId> focusRequests;       // every setFocus, granted or not
    QList<MenuEntry> menuEntriesEnabled; // every setMenuEntryEnabled(..., true)
};

// Presses buttons as a pupil does: by caption, on the panel in front, and only when the press
// would get through.
class Pupil {
public:
    Pupil(ExerciseEngine &engine, RecordingView &view) : engine_(engine), view_(view) {}

    // Presses the button of the front panel with this caption; false if it cannot be pressed.
    bool press(const QString &caption);
    // Presses each character of the text as a button ("15" presses "1" then "5").
    bool type(const QString &text);
    // Types the answer (digits or a sign) and presses "Verifica".
    bool answer(const QString &text);

private:
    ExerciseEngine &engine_;
    RecordingView &view_;
};
