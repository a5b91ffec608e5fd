#pragma once

#include "engine/exercise_view.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>

#include <map>
#include <optional>

class ExerciseEngine;

// A stand-in for the exercise screen that keeps what a pupil would see: captions, which
// frame is in front on each stack, enabled frames and buttons, the focus, the crosses, the
// positions of the cells. Focus behaves as a toolkit's would: a disabled button, or one in a
// disabled panel, does not take it, and loses it when it is disabled.
//
// Geometry is a made-up design in twips: slot markers of fraNumero at 400, 3400 and 6400, signs at 2500 and 5500; in
// fraSegno the numbers at 200, 3400 and 6600 and the markers between them at 2300 and 5500.
class RecordingView : public ExerciseView {
public:
    RecordingView();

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

    // What is on screen
    QString caption(Control control) const;
    Frame frontPanel() const;
    Frame frontProblemFrame() const;
    bool isFrameEnabled(Frame frame) const;
    bool isButtonEnabled(ButtonId button) const;
    // A press gets through: the button and its panel are enabled and the panel is in front.
    bool canPress(ButtonId button) const;
    // Captions of the buttons of the front panel that a press gets through to, in index order.
    QStringList pressable() const;
    // Captions of the enabled buttons of a panel, in index order, wherever the panel is.
    QStringList enabledButtons(Frame panel) const;
    std::optional<ButtonId> focus() const { return focus_; }
    QString focusCaption() const;   // "" when no button has the focus
    // A control's left edge in design twips, after the alignments asked for.
    int left(Control control) const;
    bool lineVisible(Line line) const;
    bool numberCrossShown() const;   // Line3 and Line4
    bool signCrossShown() const;     // Line1 and Line2
    bool anyCrossShown() const;
    // The problem frame in front read left to right, e.g. "12 : 4 = ?" or "15 - 9 ? 7".
    QString problemReading() const;
    // The answer cell and the correction label of the problem frame in front.
    QString answerCell() const;
    QString correction() const;

    // Call records
    QList<ButtonId> focusRequests;       // every setFocus, granted or not
    QList<MenuEntry> menuEntriesEnabled; // every setMenuEntryEnabled(..., true)
    int reportsOpened = 0;
    int closes = 0;

private:
    static bool isPanel(Frame frame);
    void dropFocusIfUnusable();

    std::map<Control, QString> captions_;
    std::map<Control, QRect> geometry_;
    std::map<Line, bool> lineVisible_;
    std::map<Frame, bool> frameEnabled_;
    std::map<ButtonId, bool> buttonEnabled_;
    QList<Frame> panelStack_;     // last is in front
    QList<Frame> problemStack_;   // last is in front
    std::optional<ButtonId> focus_;
};

// Presses buttons as a pupil does: by caption, on the panel in front, and only when the press
// would get through.
class Pupil {
public:
    Pupil(ExerciseEngine &engine, RecordingView &view) : engine_(engine), view_(view) {}

    // Presses the button of the front panel with this caption; false if it cannot be pressed.
    bool press(const QString &caption);
    // Presses each character of the text as a button ("15" presses "1" then "5").
    bool type(const QString &text);
    // Types the answer (digits or a sign) and presses "Verifica".
    bool answer(const QString &text);

private:
    ExerciseEngine &engine_;
    RecordingView &view_;
};
