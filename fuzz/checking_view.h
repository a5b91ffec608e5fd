#pragma once

#include "engine/exercise_view.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// A stand-in for the exercise screen that behaves as the real one must and checks the engine's
// calls against the view contract. It models what the engine cannot see: panels covered by the
// one in front are hidden, so neither keys, nor SPACE, nor the mouse reach them; a button that
// is disabled, in a disabled panel or hidden loses the focus and cannot take it.
//
// Contract faults found inside a call (a call after closeScreen in the same press, a caption on
// a control that has none, ...) go to `fail`, which does not return.
class CheckingView : public ExerciseView {
public:
    using Failure = std::function<void(const QString &)>;

    // unitsPerTwip scales the design (a made-up one in twips: the slot markers of fraNumero at
    // 400, 3400 and 6400; in fraSegno the numbers at 200, 3400, 6600, the markers at 2300, 5500).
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

    // What the pupil sees and can reach.
    QString caption(Control control) const { return captions_.at(control); }
    QRect rect(Control control) const { return geometry_.at(control); }
    Frame frontPanel() const { return panelStack_.last(); }
    Frame frontProblemFrame() const { return problemStack_.last(); }
    bool isFrameEnabled(Frame frame) const { return frameEnabled_.at(frame); }
    bool isButtonEnabled(ButtonId button) const { return buttonEnabled_.at(button); }
    // Enabled, in an enabled panel, and that panel in front (so not hidden).
    bool isAvailable(ButtonId button) const;
    // Indices of the available buttons of an array.
    QList<int> available(ButtonArray array) const;
    bool lineVisible(Line line) const { return lineVisible_.at(line); }
    std::optional<ButtonId> focus() const { return focus_; }
    // The focus as the toolkit moves it by itself (a click, its own focus chain).
    void takeFocus(ButtonId button);

    bool closed() const { return closed_; }
    int reportsOpened() const { return reportsOpened_; }

private:
    void dropFocusIfUnusable();
    void callMade(const char *what);

    double unitsPerTwip_;
    Failure fail_;
    std::map<Control, QString> captions_;
    std::map<Control, QRect> geometry_;
    std::map<Line, bool> lineVisible_;
    std::map<Frame, bool> frameEnabled_;
    std::map<ButtonId, bool> buttonEnabled_;
    QList<Frame> panelStack_;     // last is in front
    QList<Frame> problemStack_;   // last is in front
    std::optional<ButtonId> focus_;
    bool closed_ = false;
    int reportsOpened_ = 0;
};

// The button arrays and the panel each lives on.
inline constexpr ButtonArray kAllArrays[] = {ButtonArray::Option1, ButtonArray::Option5,
                                             ButtonArray::Option3, ButtonArray::Option4,
                                             ButtonArray::optOK};
inline constexpr Frame kAllPanels[] = {Frame::fraTastierino, Frame::fraTastierinoRidotto,
                                       Frame::fraAiuto, Frame::fraIntervento, Frame::fraAvviso};
ButtonArray arrayOfPanel(Frame panel);
bool isPanel(Frame frame);
