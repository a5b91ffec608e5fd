#pragma once

#include "engine/exercise_controls.h"

#include <QPoint>
#include <QRect>
#include <QString>

// What the exercise engine asks of the exercise screen. The screen (FrmOperativo) implements
// it with its widgets; the engine's tests implement it with a recorder. Every call is a plain
// command carried out at once; the engine decides what is shown, the screen only how.
//
// Geometry is in the screen's own units and, for the cells, relative to the problem frame
// that holds them (fraNumero or fraSegno); lines are in the same frame as their cross frame.
class ExerciseView {
public:
    virtual ~ExerciseView() = default;

    // Sets a label's caption ("" blanks it). The engine also applies the rules that follow a
    // change of the answer cells, so the screen must not enable or disable buttons itself.
    virtual void setCaption(Control control, const QString &caption) = 0;

    // Current rectangle of a control, after any scaling of the layout.
    virtual QRect geometry(Control control) const = 0;
    // Moves a control horizontally; its top, width and height stay.
    virtual void setLeft(Control control, int left) = 0;
    // A horizontal distance of the design, given in twips, in the screen's units. The cross
    // over the number answer sits 700 twips right of the answer cell's left edge.
    virtual int twipsToUnits(int twips) const = 0;

    // End points of a strike-out line, and whether it is seen.
    virtual void setLineEnds(Line line, QPoint from, QPoint to) = 0;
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
