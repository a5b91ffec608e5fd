#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWindow>

#include <optional>
#include <vector>

// A control's place as fractions of the screen's design client size, captured once when the
// screen loads. In this field order, single precision.
struct ControlRatio {
    float widthRatio = 0;   // width / design client width
    float heightRatio = 0;  // height / design client height
    float topRatio = 0;     // top / design client height
    float leftRatio = 0;    // left / design client width

    friend bool operator==(const ControlRatio &, const ControlRatio &) = default;
};

// Stretches a whole screen with its window: every control keeps its position and size as a fixed
// fraction of the client area, so the screen looks the same, only larger or smaller.
//
// Install it on the screen's client widget (a QMainWindow's central widget, say) and register
// each control with its design rectangle in twips, relative to its parent: the client itself or a
// frame inside it. A control inside a frame is scaled by the same factors as the frame, so it
// keeps its place inside it.
//
// The fonts of labels, buttons, frames and text boxes grow and shrink with the screen too: a
// control's font at registration (or as the screen last set it) is its font at the design size,
// scaled by the smaller of the two stretch factors, so a caption that fits the design fits the
// stretched screen. A caption that is still too wide or tall for its control (a longer text
// than the design's, a squeezed window) is drawn in a smaller font, down to 60% of the scaled
// size, rather than being cut. Captions are measured again whenever they are about to be
// painted with a new text or size, so a screen may change them at any time. A window shown
// maximized or full screen is laid out at its first size before the window manager enlarges it:
// until the window is first exposed, its fonts wait (each control still gets its own before it
// is painted), so captions are measured once, at the size that is shown.
//
// The fractions come from the design rectangles, never from the previous size, so no sequence of
// resizes (minimise and restore included) drifts: the same client size always gives the same
// pixels. Controls move only when the client's size changes or applyLayout() is called; a screen
// that moves a control by itself between resizes (stacking its panels, say) keeps that place
// until the next size change.
class ProportionalLayout : public QLayout {
    Q_OBJECT

public:
    // Docked controls take only their width from the table; the edge decides the rest (full
    // client height, at the left or the right edge).
    enum class Dock { None, Left, Right };

    ProportionalLayout(QWidget *client, const QSizeF &designClientTwips);
    ~ProportionalLayout() override;

    QSizeF designSize() const { return designSize_; }

    // Registers a control with its design rectangle in twips, relative to its parent widget. A
    // control that is not inside the client yet becomes the client's child.
    void addControl(QWidget *control, const QRectF &designTwips, Dock dock = Dock::None);
    // Registers something without a place of its own (a line placed by its end points, a timer,
    // a menu entry): its table entry stays zero and it is never moved.
    void addUnscaled(QObject *object);
    // Changes a control's design rectangle; it counts from the next captureLayout().
    void setDesignRect(QWidget *control, const QRectF &designTwips);

    // Fills layoutRatios from the design rectangles: one entry per registered object, in the
    // order registered. Called by the screen at its fixed point of loading; the first layout
    // calls it if the screen has not. Controls registered later are captured as they come.
    void captureLayout();
    bool isCaptured() const { return captured_; }
    const QList<ControlRatio> &layoutRatios() const { return ratios_; }
    // The object's index in layoutRatios, or -1.
    int tableIndexOf(const QObject *object) const;

    // Moves every control for the client's current size, now.
    void applyLayout();

    // Gives a docked control a new width in pixels, keeping it on its edge.
    void setDockedWidth(QWidget *control, int pixels);

    // A registered control's design rectangle in twips, relative to its parent; empty if the
    // control is not registered or has no place of its own.
    QRectF designRect(const QWidget *control) const;
    // What the fonts are multiplied by at the present size (1 at the design size).
    double fontScale() const { return fontScale_; }
    // The smallest share of its scaled size that a caption's font is shrunk to.
    static constexpr double smallestCaptionShare = 0.6;

    // QLayout
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // After every layout, with the client size in pixels: screens that re-place things of their
    // own after a resize (stacking panels) do it here.
    void layoutApplied(const QSize &clientSize);

private:
    class Entry;
    Entry *entryFor(const QObject *object) const;
    QRectF designRectOf(const Entry &entry) const;
    ControlRatio ratioOf(const Entry &entry) const;
    void place(const QRect &area);
    QRect placeOf(const Entry &entry, const ControlRatio &ratio, const QRect &area) const;
    void scaleFont(Entry &entry);
    bool sizeStillToCome();
    void fitWaitingFonts();

    QSizeF designSize_;
    std::vector<Entry *> entries_;
    QList<ControlRatio> ratios_;
    bool captured_ = false;
    bool placed_ = false;
    QRect placedArea_;
    double fontScale_ = 1.0;
    bool applyingFont_ = false;
    // Fonts held back while a window being maximized is laid out before it is exposed: the
    // window it waits for.
    bool fontsWaiting_ = false;
    QPointer<QWindow> exposeWatch_;
};
