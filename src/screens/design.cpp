/*
 * Helpers that turn design values into Qt widgets: fonts, backgrounds, labels, frames, markers,
 * shapes and the button bar at the foot of the teacher's screens. Colours go through each widget's
 * palette with automatic background fill, so children keep their own; only sheetColour and
 * textColourSheet produce style sheet text, for the controls whose look only a style sheet sets.
 */
#include "screens/design.h"

#include "input/button_panel.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QMainWindow>
#include <QPainter>

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without automatic fill a plain child widget does not paint its Window colour, and the
    // palette change would not show.
    widget->setAutoFillBackground(true);
}

QString sheetColour(const QColor &color)
{
    // QColor::name gives "#rrggbb" in lower case, without alpha.
    return color.name();
}

QString textColourSheet(const QColor &color)
{
    return QStringLiteral("color: %1").arg(sheetColour(color));
}

QWidget *makeClientArea(QMainWindow *screen, const QColor &background)
{
    auto *client = new QWidget(screen);
    client->setObjectName(QStringLiteral("client"));
    setBackground(client, background);
    // The main window takes ownership of the client widget as its central widget.
    screen->setCentralWidget(client);
    return client;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, const QFont &font,
                  const QColor &foreground, const QColor &background, Qt::Alignment alignment)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, foreground);
    // The disabled colour is set too, so a disabled label keeps its colour instead of being
    // greyed.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, foreground);
    label->setPalette(palette);
    // The default QColor is invalid, so a label made without a background stays see-through.
    if (background.isValid())
        setBackground(label, background);
    return label;
}

ShapeWidget::ShapeWidget(QWidget *parent, const QString &name, Kind kind, const QColor &fill,
                         const QColor &border)
    : QWidget(parent), kind_(kind), fill_(fill), border_(border)
{
    setObjectName(name);
    // Decoration only: clicks go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    // Half a pixel in from every side puts the antialiased 1-pixel pen inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind_ == Kind::Circle) {
        painter.drawEllipse(r);
    } else {
        // Corners are rounded by a sixth of the shorter side: a 60 x 30 shape gets a radius of
        // about 5.
        const qreal radius = qMin(r.width(), r.height()) / 6;
        painter.drawRoundedRect(r, radius, radius);
    }
}

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &title, double points,
                     const QColor &background, const QColor &titleColour)
{
    // The font before the title: a group box measures its title as it gets it, and measuring
    // it in the inherited font would load a font the frame never shows.
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setFont(designFont(QStringLiteral("Arial"), points, true));
    frame->setTitle(title);
    setBackground(frame, background);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, titleColour);
    // The disabled title colour is set as well, so a disabled frame's caption keeps the design
    // colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, titleColour);
    frame->setPalette(palette);
    return frame;
}

QLabel *makeMarker(QWidget *parent, const QString &name, const QColor &colour)
{
    // An empty caption in the default font; only the box and the fill show.
    auto *marker = makeLabel(parent, name, QString(), QFont(), colours::black, colour);
    marker->setFrameShape(QFrame::Box);
    return marker;
}

QLabel *addStatusLine(QWidget *client, QBoxLayout *column)
{
    auto *status = new QLabel(client);
    status->setObjectName(QStringLiteral("lblStato"));
    status->setFont(designFont(QStringLiteral("Arial"), 12, true));
    status->setWordWrap(true);
    column->addWidget(status);
    return status;
}

QHBoxLayout *addButtonBar(QWidget *client, QBoxLayout *column, ButtonPanel *panel,
                          const QStringList &captions, int buttonHeight)
{
    auto *bar = new QFrame(client);
    bar->setObjectName(QStringLiteral("fraPulsanti"));
    auto *barLayout = new QHBoxLayout(bar);
    for (const QString &caption : captions) {
        // Buttons join the panel in the order of `captions`, all parented to the bar.
        PanelButton *b = panel->addButton(caption, bar);
        b->setFont(designFont(QStringLiteral("Arial"), 12, true));
        b->setCaptionColor(colours::darkBlue);
        b->setFaceColor(colours::peach);
        b->setMinimumHeight(buttonHeight);
        barLayout->addWidget(b);
    }
    column->addWidget(bar);
    return barLayout;
}
