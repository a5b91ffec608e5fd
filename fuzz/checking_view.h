#pragma once

#include "support/exercise_screen_model.h"

#include <QString>

#include <functional>

// A stand-in for the exercise screen that behaves as the real one must and checks the engine's
// calls against the view contract. It models what the engine cannot see: panels covered by the
// one in front are hidden, so neither keys, nor SPACE, nor the mouse reach them; a button that
// is disabled, in a disabled panel or hidden loses the focus and cannot take it.
//
// Contract faults found inside a call (a call after closeScreen in the same press, a caption on
// a control that has none, ...) go to `fail`, which does not return.
class CheckingView : public ExerciseScreenModel {
public:
    using Failure = std::function<void(const QString &)>;

    // unitsPerTwip scales the screen model's design.
    CheckingView(double unitsPerTwip, Failure fail);

    // ExerciseView
    void setCaption(Control control, const QString &caption) override;
    void alignLeft(Control control, Control anchor, int offsetTwips) override;
    void setLineVisible(Line line, bool visible) override;
    void setFrameEnabled(Frame frame, bool enabled) override;
    void bringToFront(Frame frame) override;
    void setButtonEnabled(ButtonId button, bool enabled) override;
    void setFocus(ButtonId button) override;
    void setMenuEntryEnabled(MenuEntry entry, bool enabled) override;
    void openReport() override;
    void closeScreen() override;

    bool closed() const { return closes > 0; }

private:
    void callMade(const char *what);

    Failure fail_;
};
