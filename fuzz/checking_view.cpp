/*
 * Every view call the engine makes passes through here on its way to ExerciseScreenModel. Each
 * override first runs callMade, which reports any call made after the screen was closed. Where a
 * rule applies, the override then checks its arguments: no caption on a marker label, no control
 * aligned with itself, and a button index within its own array. It then forwards the call, so the
 * model's panels, focus and captions keep following the engine. Faults go to the Failure given at
 * construction. setMenuEntryEnabled is only checked for a call after closing and is not forwarded.
 */
#include "checking_view.h"

namespace {
// Controls that are never seen: the engine reads or moves them but never captions them.
bool isMarker(Control c)
{
    // The seven labels listed here are the only ones treated as markers; every other control may
    // take a caption.
    switch (c) {
    case Control::lblRifer0:
    case Control::lblRifer1:
    case Control::lblRifer2:
    case Control::lblRif2_1:
    case Control::lblRif2_3:
    case Control::lblLinee:
    case Control::lblLineeS:
        return true;
    default:
        return false;
    }
}
} // namespace

CheckingView::CheckingView(double unitsPerTwip, Failure fail)
    : ExerciseScreenModel(unitsPerTwip, true), fail_(std::move(fail))
{
}

void CheckingView::callMade(const char *what)
{
    // "Esco" closes the screen: the engine must do nothing more to it in that press.
    if (closed())
        fail_(QStringLiteral("%1 after closeScreen").arg(QLatin1String(what)));
}

void CheckingView::setCaption(Control control, const QString &caption)
{
    callMade("setCaption");
    if (isMarker(control))
        fail_(QStringLiteral("caption \"%1\" on the unseen %2").arg(caption, controlName(control)));
    ExerciseScreenModel::setCaption(control, caption);
}

void CheckingView::alignLeft(Control control, Control anchor, int offsetTwips)
{
    callMade("alignLeft");
    if (control == anchor)
        fail_(QStringLiteral("%1 aligned with itself").arg(controlName(control)));
    ExerciseScreenModel::alignLeft(control, anchor, offsetTwips);
}

void CheckingView::setLineVisible(Line line, bool visible)
{
    callMade("setLineVisible");
    ExerciseScreenModel::setLineVisible(line, visible);
}

void CheckingView::setFrameEnabled(Frame frame, bool enabled)
{
    callMade("setFrameEnabled");
    ExerciseScreenModel::setFrameEnabled(frame, enabled);
}

void CheckingView::bringToFront(Frame frame)
{
    callMade("bringToFront");
    ExerciseScreenModel::bringToFront(frame);
}

void CheckingView::setButtonEnabled(ButtonId button, bool enabled)
{
    callMade("setButtonEnabled");
    // The index must lie in 0..buttonCount-1 of the button's own array; fail_ does not return, so
    // the forward below is reached only by valid buttons.
    if (button.index < 0 || button.index >= buttonCount(button.array))
        fail_(QStringLiteral("no such button %1").arg(buttonName(button)));
    ExerciseScreenModel::setButtonEnabled(button, enabled);
}

void CheckingView::setFocus(ButtonId button)
{
    callMade("setFocus");
    if (button.index < 0 || button.index >= buttonCount(button.array))
        fail_(QStringLiteral("focus on no such button %1").arg(buttonName(button)));
    ExerciseScreenModel::setFocus(button);
}

void CheckingView::setMenuEntryEnabled(MenuEntry, bool)
{
    callMade("setMenuEntryEnabled");
}

void CheckingView::openReport()
{
    callMade("openReport");
    ExerciseScreenModel::openReport();
}

void CheckingView::closeScreen()
{
    callMade("closeScreen");
    ExerciseScreenModel::closeScreen();
}

