#pragma once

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

// A filled shape of the design: a rounded rectangle or a circle, drawn inside its rectangle.
class ShapeWidget : public QWidget {
public:
    enum class Kind { RoundedRectangle, Circle };
    ShapeWidget(QWidget *parent, const QString &name, Kind kind, const QColor &fill,
                const QColor &border = QColor(Qt::black));

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
    QColor fill_;
    QColor border_;
};
