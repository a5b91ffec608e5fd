#pragma once

#include "palette/colours.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

// Small pieces the screens' design tables are built from: fonts given as in the designs
// (family, points, bold), labels with fixed colours, and the decorative shapes.

QFont designFont(const QString &family, double points, bool bold);

// A label with the design's caption, font and colours. A null background leaves it see-through.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, const QFont &font,
                  const QColor &foreground, const QColor &background = QColor(),
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Sets a widget's own background colour (no style sheet, so children keep theirs).
void setBackground(QWidget *widget, const QColor &color);

// One of the palette's colours as a style sheet writes it ("#c00000"), for the few controls
// whose look only a style sheet sets.
QString sheetColour(const QColor &color);

// A style sheet that gives a widget's text one of the palette's colours and changes nothing else.
QString textColourSheet(const QColor &color);

// The client area of a large screen: its central widget, named "client", in the design's
// background. The screen puts its ProportionalLayout on it.
class QMainWindow;
QWidget *makeClientArea(QMainWindow *screen, const QColor &background);

// The foot of the teacher's screens (the record screen, the fact map), added to `column`: the
// status line (bold Arial 12, wrapped), then a bar "fraPulsanti" of the panel's buttons, one a
// caption, in bold Arial 12, dark blue on peach, at least `buttonHeight` pixels tall. The bar's
// layout is returned, for a button placed out of order.
class ButtonPanel;
class QBoxLayout;
class QHBoxLayout;
QLabel *addStatusLine(QWidget *client, QBoxLayout *column);
QHBoxLayout *addButtonBar(QWidget *client, QBoxLayout *column, ButtonPanel *panel,
                          const QStringList &captions, int buttonHeight);

// A frame with a caption, as the designs draw their groups of buttons: the caption in bold
// Arial of the given size and colour (also while the frame is disabled), on `background`.
class QGroupBox;
QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &title, double points,
                     const QColor &background, const QColor &titleColour);

// A marker strip beside a choice button: a boxed, empty label in `colour`.
QLabel *makeMarker(QWidget *parent, const QString &name, const QColor &colour);

// A filled shape of the design: a rounded rectangle or a circle, drawn inside its rectangle.
class ShapeWidget : public QWidget {
public:
    enum class Kind { RoundedRectangle, Circle };
    ShapeWidget(QWidget *parent, const QString &name, Kind kind, const QColor &fill,
                const QColor &border = colours::black);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
    QColor fill_;
    QColor border_;
};
