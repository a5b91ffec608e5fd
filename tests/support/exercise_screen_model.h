#pragma once

#include "engine/exercise_view.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The exercise screen as plain data, for the engine's tests and its fuzz target: captions,
// which frame is in front on each stack, enabled frames and buttons, the focus, the crosses and
// the cells' places. Focus behaves as a toolkit's would: a button that is disabled, or in a
// disabled panel, neither takes it nor keeps it; with `focusNeedsFront` a button of a panel
// covered by another one does not either (the real screen hides covered panels).
//
// The cells' places are a made-up design in twips, scaled by unitsPerTwip: slot markers of
// fraNumero at 400, 3400 and 6400, signs at 2500 and 5500; in fraSegno the numbers at 200, 3400
// and 6600 and the markers between them at 2300 and 5500.
// The panels of the panel stack, and the button array that lives on each.
inline constexpr Frame kAllPanels[] = {Frame::fraTastierino, Frame::fraTastierinoRidotto,
                                       Frame::fraAiuto, Frame::fraIntervento, Frame::fraAvviso};
inline constexpr ButtonArray kAllArrays[] = {ButtonArray::Option1, ButtonArray::Option5,
                                             ButtonArray::Option3, ButtonArray::Option4,
                                             ButtonArray::optOK};

class ExerciseScreenModel : public ExerciseView {
public:
    explicit ExerciseScreenModel(double unitsPerTwip = 1.0, bool focusNeedsFront = false);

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

    QString caption(Control control) const { return captions_.at(control); }
    QRect rect(Control control) const { return geometry_.at(control); }
    int left(Control control) const { return geometry_.at(control).left(); }
    Frame frontPanel() const { return panelStack_.last(); }
    Frame frontProblemFrame() const { return problemStack_.last(); }
    bool isFrameEnabled(Frame frame) const { return frameEnabled_.at(frame); }
    bool isButtonEnabled(ButtonId button) const { return buttonEnabled_.at(button); }
    // Enabled, in an enabled panel, and that panel in front: a press gets through.
    bool canPress(ButtonId button) const;
    // Indices of the buttons of an array a press gets through to.
    QList<int> pressableIndices(ButtonArray array) const;
    // The focus as the toolkit moves it by itself (a click, its own focus chain): only onto a
    // button a press gets through to.
    void takeFocus(ButtonId button);
    bool lineVisible(Line line) const { return lineVisible_.at(line); }
    std::optional<ButtonId> focus() const { return focus_; }

    // The problem frame in front read left to right, as its cells lie: their captions, where
    // the answer cell (lblRisultato1 or lblSegno2) stands among them, and the first two cells
    // found on one spot (empty when none are), where a pupil could read neither.
    struct ShownProblem {
        QStringList cells;
        int answerAt = -1;
        QString overlap;
    };
    ShownProblem shownProblem() const;

    int reportsOpened = 0;   // "VISUALIZZA" and the menu entry
    int closes = 0;          // "Esco"

    static bool isPanel(Frame frame);
    // The button array that lives on a panel.
    static ButtonArray arrayOf(Frame panel);

protected:
    bool canTakeFocus(ButtonId button) const;
    void dropFocusIfUnusable();

    double unitsPerTwip_;
    bool focusNeedsFront_;
    std::map<Control, QString> captions_;
    std::map<Control, QRect> geometry_;
    std::map<Line, bool> lineVisible_;
    std::map<Frame, bool> frameEnabled_;
    std::map<ButtonId, bool> buttonEnabled_;
    QList<Frame> panelStack_;     // last is in front
    QList<Frame> problemStack_;   // last is in front
    std::optional<ButtonId> focus_;
};
