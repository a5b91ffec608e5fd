#include "support_recording_view.h"

#include "engine/exercise_engine.h"

#include <algorithm>

namespace {
const Frame kPanels[] = {Frame::fraTastierino, Frame::fraTastierinoRidotto, Frame::fraAiuto,
                         Frame::fraIntervento, Frame::fraAvviso};
const ButtonArray kArrays[] = {ButtonArray::Option1, ButtonArray::Option5, ButtonArray::Option3,
                               ButtonArray::Option4, ButtonArray::optOK};

ButtonArray arrayOf(Frame panel)
{
    for (ButtonArray a : kArrays)
        if (panelOf(a) == panel)
            return a;
    return ButtonArray::Option1;
}

QString readLeftToRight(const std::map<Control, QString> &captions,
                        const std::map<Control, QRect> &geometry,
                        std::initializer_list<Control> cells)
{
    std::vector<Control> order(cells);
    std::stable_sort(order.begin(), order.end(), [&](Control a, Control b) {
        return geometry.at(a).left() < geometry.at(b).left();
    });
    QStringList parts;
    for (Control c : order)
        parts << captions.at(c);
    return parts.join(QLatin1Char(' '));
}
} // namespace

RecordingView::RecordingView()
{
    const auto cell = [](int left, int width = 1900) { return QRect(left, 200, width, 1500); };
    geometry_ = {
        {Control::lblRifer0, cell(400)},
        {Control::lblRifer1, cell(3400)},
        {Control::lblRifer2, cell(6400)},
        {Control::LblSegno, cell(2500, 700)},
        {Control::LblUguale, cell(5500, 700)},
        {Control::LblNumero1, cell(400)},
        {Control::LblNumero2, cell(3400)},
        {Control::lblRisultato1, cell(6400)},
        {Control::lblCorrezione, QRect(6400, 1800, 1900, 600)},
        {Control::lblLinee, QRect(7100, 200, 1000, 1500)},
        {Control::lblNumero4, cell(200)},
        {Control::lblRif2_1, cell(2300, 900)},
        {Control::lblNumero6, cell(3400)},
        {Control::lblRif2_3, cell(5500, 900)},
        {Control::LblNumero8, cell(6600)},
        {Control::lblUguale2, cell(2300, 900)},
        {Control::lblSegno2, cell(5500, 900)},
        {Control::lblCorrezioneS, QRect(5500, 1800, 900, 600)},
        {Control::lblLineeS, QRect(5500, 200, 900, 1500)},
    };
    for (int c = int(Control::LblNumero1); c <= int(Control::LblTempoTotale); ++c) {
        captions_[Control(c)] = QString();
        geometry_.try_emplace(Control(c), QRect());
    }
    captions_[Control::lblRisultato1] = QStringLiteral("?");
    captions_[Control::lblSegno2] = QStringLiteral("?");

    for (Line l : {Line::Line1, Line::Line2, Line::Line3, Line::Line4})
        lineVisible_[l] = false;
    for (int f = int(Frame::fraNumero); f <= int(Frame::fraAvviso); ++f)
        frameEnabled_[Frame(f)] = true;
    for (ButtonArray a : kArrays)
        for (int i = 0; i < buttonCount(a); ++i)
            buttonEnabled_[{a, i}] = true;
    panelStack_ = {Frame::fraAvviso, Frame::fraIntervento, Frame::fraAiuto,
                   Frame::fraTastierinoRidotto, Frame::fraTastierino};
    problemStack_ = {Frame::fraSegno, Frame::fraNumero};
}

void RecordingView::setCaption(Control control, const QString &caption)
{
    captions_[control] = caption;
}

void RecordingView::alignLeft(Control control, Control anchor, int offsetTwips)
{
    geometry_.at(control).moveLeft(geometry_.at(anchor).left() + offsetTwips);
}

int RecordingView::left(Control control) const
{
    return geometry_.at(control).left();
}

void RecordingView::setLineVisible(Line line, bool visible)
{
    lineVisible_[line] = visible;
}

void RecordingView::setFrameEnabled(Frame frame, bool enabled)
{
    frameEnabled_[frame] = enabled;
    dropFocusIfUnusable();
}

void RecordingView::bringToFront(Frame frame)
{
    QList<Frame> &stack = isPanel(frame) ? panelStack_ : problemStack_;
    stack.removeAll(frame);
    stack.append(frame);
}

void RecordingView::setButtonEnabled(ButtonId button, bool enabled)
{
    buttonEnabled_.at(button) = enabled;
    dropFocusIfUnusable();
}

void RecordingView::setFocus(ButtonId button)
{
    focusRequests.append(button);
    if (isButtonEnabled(button) && isFrameEnabled(panelOf(button.array)))
        focus_ = button;
}

void RecordingView::setMenuEntryEnabled(MenuEntry entry, bool enabled)
{
    if (enabled)
        menuEntriesEnabled.append(entry);
}

void RecordingView::openReport()
{
    ++reportsOpened;
}

void RecordingView::closeScreen()
{
    ++closes;
}

QString RecordingView::caption(Control control) const
{
    return captions_.at(control);
}

Frame RecordingView::frontPanel() const
{
    return panelStack_.last();
}

Frame RecordingView::frontProblemFrame() const
{
    return problemStack_.last();
}

bool RecordingView::isFrameEnabled(Frame frame) const
{
    return frameEnabled_.at(frame);
}

bool RecordingView::isButtonEnabled(ButtonId button) const
{
    return buttonEnabled_.at(button);
}

bool RecordingView::canPress(ButtonId button) const
{
    const Frame panel = panelOf(button.array);
    return isButtonEnabled(button) && isFrameEnabled(panel) && frontPanel() == panel;
}

QStringList RecordingView::pressable() const
{
    const ButtonArray array = arrayOf(frontPanel());
    QStringList result;
    for (int i = 0; i < buttonCount(array); ++i)
        if (canPress({array, i}))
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

bool RecordingView::lineVisible(Line line) const
{
    return lineVisible_.at(line);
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
    return std::any_of(lineVisible_.begin(), lineVisible_.end(),
                       [](const auto &entry) { return entry.second; });
}

QString RecordingView::problemReading() const
{
    if (frontProblemFrame() == Frame::fraNumero)
        return readLeftToRight(captions_, geometry_,
                               {Control::LblNumero1, Control::LblSegno, Control::LblNumero2,
                                Control::LblUguale, Control::lblRisultato1});
    return readLeftToRight(captions_, geometry_,
                           {Control::lblNumero4, Control::lblUguale2, Control::lblNumero6,
                            Control::lblSegno2, Control::LblNumero8});
}

QString RecordingView::answerCell() const
{
    return caption(frontProblemFrame() == Frame::fraNumero ? Control::lblRisultato1
                                                           : Control::lblSegno2);
}

QString RecordingView::correction() const
{
    return caption(frontProblemFrame() == Frame::fraNumero ? Control::lblCorrezione
                                                           : Control::lblCorrezioneS);
}

bool RecordingView::isPanel(Frame frame)
{
    return std::find(std::begin(kPanels), std::end(kPanels), frame) != std::end(kPanels);
}

void RecordingView::dropFocusIfUnusable()
{
    if (focus_ && !(isButtonEnabled(*focus_) && isFrameEnabled(panelOf(focus_->array))))
        focus_.reset();
}

bool Pupil::press(const QString &caption)
{
    const ButtonArray array = arrayOf(view_.frontPanel());
    for (int i = 0; i < buttonCount(array); ++i) {
        const ButtonId button{array, i};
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
    for (QChar c : text)
        if (!press(QString(c)))
            return false;
    return true;
}

bool Pupil::answer(const QString &text)
{
    return type(text) && press(QStringLiteral("Verifica"));
}
