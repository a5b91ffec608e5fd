#pragma once

#include "input/panel_rules.h"
#include "input/scan_ring.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class ButtonPanel;

// One button of a panel: a large momentary push button that acts the moment it goes down.
//
// It has no lasting selected state: it is drawn unpressed again whenever it gains or loses the
// focus, is released, is disabled or hidden. Its face and caption colours are plain properties
// that the screen sets from its design; a panel that shows the focus repaints the face when the
// focus arrives and leaves. The caption is also the accessible name, so screen readers and
// switch-access tools find the button by what it says.
class PanelButton : public QPushButton {
    Q_OBJECT

public:
    PanelButton(ButtonPanel *panel, int index, const QString &caption, QWidget *parent);

    ButtonPanel *panel() const { return panel_; }
    int index() const { return index_; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    QColor faceColor() const { return face_; }
    void setFaceColor(const QColor &color);
    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor &color);

    // Presses the button as a mouse-down on it would: the panel's action runs once, if the
    // button is enabled. Keys and the accessibility "Press" action come through here too.
    void press();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showReleased();

    QPointer<ButtonPanel> panel_;
    int index_;
    QColor face_;
    QColor captionColor_;
};

// A panel: an indexed array of buttons, the way a screen's design lists them (`Option1(0)` to
// `Option1(13)`), with the rules every panel shares.
//
// - `pressed(index)` is emitted exactly once per press, when the button goes down (any mouse
//   button), and only for an enabled button inside enabled frames. Release and focus moves never
//   emit it.
// - A key equal to the first character of an available button's caption presses it (letters
//   without regard to case); when several available buttons share it, the key moves the focus
//   through them and ENTER confirms. SPACE moves the focus to the next available button in the
//   focus order (or along the panel's scan ring), ENTER presses the focused button.
// - With `PanelKeyMode::ConfirmOnly` only ENTER and the mouse press; every other key is discarded.
//
// The buttons can live in any widget of the window (usually the panel's frame); a panel is
// disabled as a whole by disabling that frame, and a button that must not take part (covered by
// another panel on the same spot) is hidden.
class ButtonPanel : public QObject {
    Q_OBJECT

public:
    // `arrayName` names the panel and its buttons: button i is named "arrayName(i)".
    explicit ButtonPanel(const QString &arrayName, QObject *parent = nullptr);
    ~ButtonPanel() override;

    // Adds the button with the next index, as a child of `parent`, with the rest colour for face.
    PanelButton *addButton(const QString &caption, QWidget *parent);

    int count() const { return int(buttons_.size()); }
    PanelButton *button(int index) const;
    QList<PanelButton *> buttons() const;
    QString arrayName() const { return objectName(); }

    // The order SPACE follows (and Tab, inside the panel). Indices left out follow in index order.
    void setFocusOrder(const QList<int> &order);
    QList<int> focusOrder() const { return focusOrder_; }

    // Panels that show the focus paint the focused button in the focus colour and turn it back to
    // the rest colour when the focus leaves.
    void setShowsFocus(bool shows);
    void setFocusColors(const QColor &focus, const QColor &rest);
    QColor focusColor() const { return focusColor_; }
    QColor restColor() const { return restColor_; }

    // A row of choices shows which one holds: the chosen button's caption, and the marker beside
    // it if the screen gave the panel markers, in red; every other caption in dark blue and every
    // other marker in light yellow. Marker i stands beside button i; -1 chooses none.
    void setMarkers(const QList<QWidget *> &markers);
    void setChosen(int index);
    int chosen() const { return chosen_; }

    // Whether the mouse release also paints the button, which keeps the focus after the click, in
    // the focus colour.
    void setReleaseRepaints(bool repaints) { releaseRepaints_ = repaints; }
    bool releaseRepaints() const { return releaseRepaints_; }

    // Whether a letter typed on this panel's buttons looks for its button in the whole scan ring
    // (see ScanRing) instead of this panel first: every available button of the ring whose
    // caption starts with it is reached, in scan order. Digits and signs stay with the panel.
    void setLettersReachRing(bool reach) { lettersReachRing_ = reach; }
    bool lettersReachRing() const { return lettersReachRing_; }

    void setKeyMode(PanelKeyMode mode) { keyMode_ = mode; }
    PanelKeyMode keyMode() const { return keyMode_; }

    // Can take the focus and be pressed: enabled, in enabled frames, and not hidden.
    bool isAvailable(int index) const;
    bool hasAvailableButton() const;

    // Gives the focus to a button, as the screen does when the panel comes into use.
    void focusButton(int index, Qt::FocusReason reason = Qt::OtherFocusReason);

    // The ring this panel scans in, if a screen joined it to one (see ScanRing).
    ScanRing *scanRing() const { return ring_; }

    // The panel's buttons in focus order, as scan stops.
    QList<PanelButton *> buttonsInFocusOrder() const;

    // Handles a key pressed on one of the panel's buttons; false when the key is not the panel's.
    // With `act` false it only tells whether the key is the panel's.
    bool handleKey(PanelButton *focused, int key, Qt::KeyboardModifiers modifiers,
                   const QString &text, bool autoRepeat, bool act = true);

signals:
    void pressed(int index);

private:
    friend class ScanRing;
    friend class PanelButton;
    void applyTabOrder(const QList<PanelButton *> &chain);
    bool handleLetterInRing(PanelButton *focused, QChar typed, bool autoRepeat, bool act);
    void buttonGainedFocus(PanelButton *button);
    void buttonLostFocus(PanelButton *button);

    QList<QPointer<PanelButton>> buttons_;
    QList<int> focusOrder_;
    QList<QPointer<QWidget>> markers_;
    int chosen_ = -1;
    bool showsFocus_ = false;
    bool releaseRepaints_ = false;
    bool lettersReachRing_ = false;
    PanelKeyMode keyMode_ = PanelKeyMode::AllKeys;
    QColor focusColor_;
    QColor restColor_;
    QPointer<ScanRing> ring_;
};
