/*
 * Implements the test view's recordings and readings on top of the shared screen model, and the
 * Pupil that drives the engine by caption. Pupil looks a caption up among the front panel's
 * buttons, asks the view whether the press would get through, and only then hands the button to
 * the engine; type and answer are built on press and stop at the first refusal.
 */
#include "support_recording_view.h"

#include "engine/exercise_engine.h"

#include <algorithm>
#include <vector>

void RecordingView::setFocus(ButtonId button)
{
    // Recorded before forwarding, so a request the model does not grant still shows up in
    // focusRequests.
    focusRequests.append(button);
    ExerciseScreenModel::setFocus(button);
}

void RecordingView::setMenuEntryEnabled(MenuEntry entry, bool enabled)
{
    // Only enabling is kept; a disabling call leaves no trace, and nothing is passed on to the
    // screen model.
    if (enabled)
        menuEntriesEnabled.append(entry);
}

QStringList RecordingView::pressable() const
{
    const ButtonArray array = arrayOf(frontPanel());
    QStringList result;
    // pressableIndices decides which buttons count; the captions keep its order.
    for (int i : pressableIndices(array))
        result << buttonCaption({array, i});
    return result;
}

QStringList RecordingView::enabledButtons(Frame panel) const
{
    const ButtonArray array = arrayOf(panel);
    QStringList result;
    for (int i = 0; i < buttonCount(array); ++i)
        if (isButtonEnabled({array, i}))
            result << buttonCaption({array, i});
    return result;
}

QString RecordingView::focusCaption() const
{
    return focus_ ? buttonCaption(*focus_) : QString();
}

bool RecordingView::numberCrossShown() const
{
    return lineVisible(Line::Line3) && lineVisible(Line::Line4);
}

bool RecordingView::signCrossShown() const
{
    return lineVisible(Line::Line1) && lineVisible(Line::Line2);
}

bool RecordingView::anyCrossShown() const
{
    // Any visible line counts, so this is true even when only one line of a cross is on show.
    return std::any_of(lineVisible_.begin(), lineVisible_.end(),
                       [](const auto &entry) { return entry.second; });
}

QString RecordingView::problemReading() const
{
    return shownProblem().cells.join(QLatin1Char(' '));
}

QString RecordingView::answerCell() const
{
    // The number frame reads lblRisultato1; any other frame in front reads the sign cell
    // lblSegno2.
    return caption(frontProblemFrame() == Frame::fraNumero ? Control::lblRisultato1
                                                           : Control::lblSegno2);
}

QString RecordingView::correction() const
{
    return caption(frontProblemFrame() == Frame::fraNumero ? Control::lblCorrezione
                                                           : Control::lblCorrezioneS);
}

bool Pupil::press(const QString &caption)
{
    const ButtonArray array = ExerciseScreenModel::arrayOf(view_.frontPanel());
    for (int i = 0; i < buttonCount(array); ++i) {
        const ButtonId button{array, i};
        // The first button with a matching caption decides: if it cannot be pressed, the search
        // ends with false instead of trying a later button with the same caption.
        if (buttonCaption(button) == caption) {
            if (!view_.canPress(button))
                return false;
            engine_.press(button);
            return true;
        }
    }
    return false;
}

bool Pupil::type(const QString &text)
{
    // Characters before the failing one stay pressed.
    for (QChar c : text)
        if (!press(QString(c)))
            return false;
    return true;
}

bool Pupil::answer(const QString &text)
{
    // "Verifica" is pressed only if every character was typed.
    return type(text) && press(QStringLiteral("Verifica"));
}
