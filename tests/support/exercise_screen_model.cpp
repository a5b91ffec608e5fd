/*
 * Implements ExerciseView as plain data so tests can read back what the engine asked of the
 * screen. The setters store captions, cell rectangles, line visibility, enabled flags and stack
 * order in maps and lists. Every change that can make a button unusable ends with
 * dropFocusIfUnusable, so the focus never rests on a button that could not take it. canPress joins
 * the button's flag, its panel's flag and whether that panel is in front. canTakeFocus uses
 * canPress or a looser rule, depending on focusNeedsFront. shownProblem sorts the cells of the
 * front problem frame by left edge and reads the problem as displayed.
 */
#include "support/exercise_screen_model.h"

#include <QtMath>

#include <algorithm>
#include <vector>

ExerciseScreenModel::ExerciseScreenModel(double unitsPerTwip, bool focusNeedsFront)
    : unitsPerTwip_(unitsPerTwip), focusNeedsFront_(focusNeedsFront)
{
    // Each twip value is rounded after scaling; width and height are kept at least 1, so with
    // 0.0001 units per twip a 700-twip cell gives qRound(0.07) = 0, raised to 1.
    const auto scaled = [this](int left, int top, int width, int height) {
        return QRect(qRound(left * unitsPerTwip_), qRound(top * unitsPerTwip_),
                     std::max(1, qRound(width * unitsPerTwip_)),
                     std::max(1, qRound(height * unitsPerTwip_)));
    };
    // Every cell shares top 200 and height 1500 twips; the width is 1900 unless given.
    const auto cell = [&](int left, int width = 1900) { return scaled(left, 200, width, 1500); };
    geometry_ = {
        {Control::lblRifer0, cell(400)},
        {Control::lblRifer1, cell(3400)},
        {Control::lblRifer2, cell(6400)},
        {Control::LblSegno, cell(2500, 700)},
        {Control::LblUguale, cell(5500, 700)},
        {Control::LblNumero1, cell(400)},
        {Control::LblNumero2, cell(3400)},
        {Control::lblRisultato1, cell(6400)},
        {Control::lblCorrezione, scaled(6400, 1800, 1900, 600)},
        {Control::lblLinee, scaled(7100, 200, 1000, 1500)},
        {Control::lblNumero4, cell(200)},
        {Control::lblRif2_1, cell(2300, 900)},
        {Control::lblNumero6, cell(3400)},
        {Control::lblRif2_3, cell(5500, 900)},
        {Control::LblNumero8, cell(6600)},
        {Control::lblUguale2, cell(2300, 900)},
        {Control::lblSegno2, cell(5500, 900)},
        {Control::lblCorrezioneS, scaled(5500, 1800, 900, 600)},
        {Control::lblLineeS, scaled(5500, 200, 900, 1500)},
    };
    // Steps through the Control values from LblNumero1 to LblTempoTotale as integers: each gets an
    // empty caption, and try_emplace keeps the designed rectangles while giving the rest an empty
    // QRect, so rect() and left() find them.
    for (int c = int(Control::LblNumero1); c <= int(Control::LblTempoTotale); ++c) {
        captions_[Control(c)] = QString();
        geometry_.try_emplace(Control(c), QRect());
    }
    // The answer cells start out showing "?".
    captions_[Control::lblRisultato1] = QStringLiteral("?");
    captions_[Control::lblSegno2] = QStringLiteral("?");
    for (Line l : {Line::Line1, Line::Line2, Line::Line3, Line::Line4})
        lineVisible_[l] = false;
    // As designed: every frame and button enabled, the panels stacked in load order.
    for (int f = int(Frame::fraNumero); f <= int(Frame::fraAvviso); ++f)
        frameEnabled_[Frame(f)] = true;
    // These keys are the only ones buttonEnabled_ gets, so setButtonEnabled with an index of
    // buttonCount or more throws std::out_of_range from at().
    for (ButtonArray a : kAllArrays)
        for (int i = 0; i < buttonCount(a); ++i)
            buttonEnabled_[{a, i}] = true;
    // The last entry is in front: at the start fraTastierino leads the panels and fraNumero leads
    // the problem frames.
    panelStack_ = {Frame::fraAvviso, Frame::fraIntervento, Frame::fraAiuto,
                   Frame::fraTastierinoRidotto, Frame::fraTastierino};
    problemStack_ = {Frame::fraSegno, Frame::fraNumero};
}

void ExerciseScreenModel::setCaption(Control control, const QString &caption)
{
    captions_[control] = caption;
}

// moveLeft keeps the width; with anchor left 400, offset 100 twips and 1.0 units per twip, the
// control's left becomes 500.
void ExerciseScreenModel::alignLeft(Control control, Control anchor, int offsetTwips)
{
    geometry_.at(control).moveLeft(geometry_.at(anchor).left()
                                   + qRound(offsetTwips * unitsPerTwip_));
}

void ExerciseScreenModel::setLineVisible(Line line, bool visible)
{
    lineVisible_[line] = visible;
}

void ExerciseScreenModel::setFrameEnabled(Frame frame, bool enabled)
{
    frameEnabled_[frame] = enabled;
    dropFocusIfUnusable();
}

void ExerciseScreenModel::bringToFront(Frame frame)
{
    // removeAll before append leaves the frame once, at the front; a frame not yet in the stack is
    // simply added.
    QList<Frame> &stack = isPanel(frame) ? panelStack_ : problemStack_;
    stack.removeAll(frame);
    stack.append(frame);
    dropFocusIfUnusable();
}

void ExerciseScreenModel::setButtonEnabled(ButtonId button, bool enabled)
{
    buttonEnabled_.at(button) = enabled;
    dropFocusIfUnusable();
}

void ExerciseScreenModel::setFocus(ButtonId button)
{
    // A button that cannot take the focus stays without it; the engine ignores that.
    if (canTakeFocus(button))
        focus_ = button;
}

// Menu entries are not recorded.
void ExerciseScreenModel::setMenuEntryEnabled(MenuEntry, bool) {}

void ExerciseScreenModel::openReport()
{
    ++reportsOpened;
}

void ExerciseScreenModel::closeScreen()
{
    ++closes;
}

bool ExerciseScreenModel::canPress(ButtonId button) const
{
    const Frame panel = panelOf(button.array);
    return isButtonEnabled(button) && isFrameEnabled(panel) && frontPanel() == panel;
}

QList<int> ExerciseScreenModel::pressableIndices(ButtonArray array) const
{
    QList<int> result;
    for (int i = 0; i < buttonCount(array); ++i)
        if (canPress({array, i}))
            result << i;
    return result;
}

// Unlike setFocus, this always asks canPress, whatever focusNeedsFront says.
void ExerciseScreenModel::takeFocus(ButtonId button)
{
    if (canPress(button))
        focus_ = button;
}

bool ExerciseScreenModel::canTakeFocus(ButtonId button) const
{
    if (focusNeedsFront_)
        return canPress(button);
    return isButtonEnabled(button) && isFrameEnabled(panelOf(button.array));
}

void ExerciseScreenModel::dropFocusIfUnusable()
{
    if (focus_ && !canTakeFocus(*focus_))
        focus_.reset();
}

bool ExerciseScreenModel::isPanel(Frame frame)
{
    return std::find(std::begin(kAllPanels), std::end(kAllPanels), frame) != std::end(kAllPanels);
}

// Returns the first array whose panel matches; a frame with no array gives Option1.
ButtonArray ExerciseScreenModel::arrayOf(Frame panel)
{
    for (ButtonArray a : kAllArrays)
        if (panelOf(a) == panel)
            return a;
    return ButtonArray::Option1;
}

ExerciseScreenModel::ShownProblem ExerciseScreenModel::shownProblem() const
{
    const bool number = frontProblemFrame() == Frame::fraNumero;
    std::vector<Control> order = number
        ? std::vector<Control>{Control::LblNumero1, Control::LblSegno, Control::LblNumero2,
                               Control::LblUguale, Control::lblRisultato1}
        : std::vector<Control>{Control::lblNumero4, Control::lblUguale2, Control::lblNumero6,
                               Control::lblSegno2, Control::LblNumero8};
    const Control answer = number ? Control::lblRisultato1 : Control::lblSegno2;
    // stable_sort keeps the listed order for cells with equal left edges, so the pair named in
    // overlap comes out in that order.
    std::stable_sort(order.begin(), order.end(),
                     [this](Control a, Control b) { return left(a) < left(b); });
    ShownProblem shown;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // After sorting, cells on one spot lie next to each other, so comparing neighbours finds
        // them; only the first such pair is kept.
        if (i > 0 && left(order[i]) == left(order[i - 1]) && shown.overlap.isEmpty())
            shown.overlap = controlName(order[i - 1]) + QStringLiteral(" and ")
                            + controlName(order[i]);
        shown.cells << caption(order[i]);
        // The answer's index counts positions after sorting, as the pupil sees the cells.
        if (order[i] == answer)
            shown.answerAt = int(i);
    }
    return shown;
}
