#pragma once

#include "engine/exercise_controls.h"
#include "engine/problem.h"

#include <QString>

// What the exercise engine asks of the exercise screen. The screen (FrmOperativo) implements
// it with its widgets; the engine's tests implement it with a recorder. Every call is a plain
// command carried out at once; the engine decides what is shown, the screen only how.
//
// The engine never deals in pixels: it says which control a cell lines up with, and the
// screen turns that into positions at whatever size it has.
class ExerciseView {
public:
    virtual ~ExerciseView() = default;

    // Sets a label's caption ("" blanks it). The engine also applies the rules that follow a
    // change of the answer cells, so the screen must not enable or disable buttons itself.
    virtual void setCaption(Control control, const QString &caption) = 0;

    // Stands a control with its left edge on the left edge of another of the same problem
    // frame, offsetTwips of the design further right; its top, width and height stay. The
    // screen keeps the last alignment of each control and applies it again whenever it lays
    // itself out, so the problem on show keeps its shape at any size. The strike-out lines
    // follow the cross frames (lblLinee, lblLineeS) they are drawn over.
    virtual void alignLeft(Control control, Control anchor, int offsetTwips) = 0;

    // Whether a strike-out line is seen.
    virtual void setLineVisible(Line line, bool visible) = 0;

    // Enables or disables a frame as a whole: a disabled panel's buttons can neither take the
    // focus nor be pressed.
    virtual void setFrameEnabled(Frame frame, bool enabled) = 0;
    // Raises a frame over the others stacked on its spot (problem frames over problem frames,
    // panels over panels): the one in front is the one seen.
    virtual void bringToFront(Frame frame) = 0;

    virtual void setButtonEnabled(ButtonId button, bool enabled) = 0;
    // Gives the focus to a button. A button that cannot take it (disabled, or in a disabled
    // panel) simply stays without it: the engine ignores the failure.
    virtual void setFocus(ButtonId button) = 0;

    virtual void setMenuEntryEnabled(MenuEntry entry, bool enabled) = 0;

    // "VISUALIZZA": opens the report screen without waiting; the exercise screen stays open.
    virtual void openReport() = 0;
    // "Esco": closes the exercise screen. This is the last thing the engine does in that
    // press, so the screen may close (and destroy the engine) once the call returns.
    virtual void closeScreen() = 0;
};
