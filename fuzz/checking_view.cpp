#include "checking_view.h"

#include <QtMath>

#include <algorithm>

namespace {
// Controls that are never seen: the engine reads or moves them but never captions them.
bool isMarker(Control c)
{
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

ButtonArray arrayOfPanel(Frame panel)
{
    for (ButtonArray a : kAllArrays)
        if (panelOf(a) == panel)
            return a;
    return ButtonArray::Option1;
}

bool isPanel(Frame frame)
{
    return std::find(std::begin(kAllPanels), std::end(kAllPanels), frame) != std::end(kAllPanels);
}

CheckingView::CheckingView(double unitsPerTwip, Failure fail)
    : unitsPerTwip_(unitsPerTwip), fail_(std::move(fail))
{
    const auto scaled = [this](int left, int top, int width, int height) {
        return QRect(qRound(left * unitsPerTwip_), qRound(top * unitsPerTwip_),
                     std::max(1, qRound(width * unitsPerTwip_)),
                     std::max(1, qRound(height * unitsPerTwip_)));
    };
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
    for (int c = int(Control::LblNumero1); c <= int(Control::LblTempoTotale); ++c) {
        captions_[Control(c)] = QString();
        geometry_.try_emplace(Control(c), QRect());
    }
    captions_[Control::lblRisultato1] = QStringLiteral("?");
    captions_[Control::lblSegno2] = QStringLiteral("?");
    for (Line l : {Line::Line1, Line::Line2, Line::Line3, Line::Line4})
        lineVisible_[l] = false;
    // As designed: every frame and button enabled, the panels stacked in load order.
    for (int f = int(Frame::fraNumero); f <= int(Frame::fraAvviso); ++f)
        frameEnabled_[Frame(f)] = true;
    for (ButtonArray a : kAllArrays)
        for (int i = 0; i < buttonCount(a); ++i)
            buttonEnabled_[{a, i}] = true;
    panelStack_ = {Frame::fraAvviso, Frame::fraIntervento, Frame::fraAiuto,
                   Frame::fraTastierinoRidotto, Frame::fraTastierino};
    problemStack_ = {Frame::fraSegno, Frame::fraNumero};
}

void CheckingView::callMade(const char *what)
{
    // "Esco" closes the screen: the engine must do nothing more to it in that press.
    if (closed_)
        fail_(QStringLiteral("%1 after closeScreen").arg(QLatin1String(what)));
}

void CheckingView::setCaption(Control control, const QString &caption)
{
    callMade("setCaption");
    if (isMarker(control))
        fail_(QStringLiteral("caption \"%1\" on the unseen %2").arg(caption, controlName(control)));
    captions_[control] = caption;
}

void CheckingView::alignLeft(Control control, Control anchor, int offsetTwips)
{
    callMade("alignLeft");
    if (control == anchor)
        fail_(QStringLiteral("%1 aligned with itself").arg(controlName(control)));
    geometry_.at(control).moveLeft(geometry_.at(anchor).left()
                                   + qRound(offsetTwips * unitsPerTwip_));
}

void CheckingView::setLineVisible(Line line, bool visible)
{
    callMade("setLineVisible");
    lineVisible_[line] = visible;
}

void CheckingView::setFrameEnabled(Frame frame, bool enabled)
{
    callMade("setFrameEnabled");
    frameEnabled_[frame] = enabled;
    dropFocusIfUnusable();
}

void CheckingView::bringToFront(Frame frame)
{
    callMade("bringToFront");
    QList<Frame> &stack = isPanel(frame) ? panelStack_ : problemStack_;
    stack.removeAll(frame);
    stack.append(frame);
    dropFocusIfUnusable();
}

void CheckingView::setButtonEnabled(ButtonId button, bool enabled)
{
    callMade("setButtonEnabled");
    if (button.index < 0 || button.index >= buttonCount(button.array))
        fail_(QStringLiteral("no such button %1").arg(buttonName(button)));
    buttonEnabled_.at(button) = enabled;
    dropFocusIfUnusable();
}

void CheckingView::setFocus(ButtonId button)
{
    callMade("setFocus");
    if (button.index < 0 || button.index >= buttonCount(button.array))
        fail_(QStringLiteral("focus on no such button %1").arg(buttonName(button)));
    // A button that cannot take the focus stays without it; the engine ignores that.
    if (isAvailable(button))
        focus_ = button;
}

void CheckingView::setMenuEntryEnabled(MenuEntry, bool)
{
    callMade("setMenuEntryEnabled");
}

void CheckingView::openReport()
{
    callMade("openReport");
    ++reportsOpened_;
}

void CheckingView::closeScreen()
{
    callMade("closeScreen");
    closed_ = true;
}

bool CheckingView::isAvailable(ButtonId button) const
{
    const Frame panel = panelOf(button.array);
    return isButtonEnabled(button) && isFrameEnabled(panel) && frontPanel() == panel;
}

QList<int> CheckingView::available(ButtonArray array) const
{
    QList<int> result;
    for (int i = 0; i < buttonCount(array); ++i)
        if (isAvailable({array, i}))
            result << i;
    return result;
}

void CheckingView::takeFocus(ButtonId button)
{
    if (isAvailable(button))
        focus_ = button;
}

void CheckingView::dropFocusIfUnusable()
{
    if (focus_ && !isAvailable(*focus_))
        focus_.reset();
}
