/*
 * DesignBuilder turns a table of rows into a screen's widgets. build takes the rows in order: it
 * finds each row's parent by name among controls already made, creates the widget in make, then
 * either registers it with the layout or places it once in pixels, and records it under its
 * objectName. Button panels are created on their first button and kept by panel name. A lookup of
 * a name with no control or panel, or of the wrong type, stops the program through qFatal.
 */
#include "screens/design_table.h"

#include "input/button_panel.h"
#include "screens/design.h"
#include "screens/twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

DesignBuilder::DesignBuilder(QWidget *client, ProportionalLayout *layout, QObject *panelOwner)
    : client_(client), layout_(layout), panelOwner_(panelOwner)
{
}

void DesignBuilder::wrongKind(const QString &name)
{
    // qFatal ends the program, so control, panel and checked return only a control that exists.
    qFatal("design table: no control \"%s\" of the kind asked for", qPrintable(name));
}

QWidget *DesignBuilder::control(const QString &name) const
{
    // QHash::value gives nullptr for a name not in the table.
    QWidget *w = controls_.value(name);
    if (!w)
        wrongKind(name);
    return w;
}

ButtonPanel *DesignBuilder::panel(const QString &name) const
{
    ButtonPanel *p = panels_.value(name);
    if (!p)
        wrongKind(name);
    return p;
}

QWidget *DesignBuilder::make(const DesignRow &row, QWidget *parent)
{
    const QString &name = row.name;
    const QString &caption = row.caption;
    // With points 0 the font stays the default QFont; a typewriter row still gets its fixed-pitch
    // hint.
    QFont font;
    if (row.font.points > 0)
        font = designFont(QString::fromUtf8(row.font.family), row.font.points, row.font.bold);
    if (row.font.typewriter) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    switch (row.kind) {
    case DesignKind::Label: {
        // An alignment of 0 in a label row means left and top.
        const Qt::Alignment alignment =
            row.alignment ? row.alignment : Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel *label = makeLabel(parent, name, caption, font, row.foreground, row.background,
                                  alignment);
        if (row.flags & NoWrap)
            label->setWordWrap(false);
        return label;
    }
    case DesignKind::Frame: {
        // Without a font the frame keeps the widget's own, and its title colour.
        QGroupBox *frame = nullptr;
        // With no font size the frame stays a plain group box: its own font and title colour, only
        // the background set.
        if (row.font.points > 0) {
            frame = makeFrame(parent, name, caption, row.font.points, row.background,
                              row.foreground);
        } else {
            frame = new QGroupBox(caption, parent);
            frame->setObjectName(name);
            setBackground(frame, row.background);
        }
        if (row.flags & Flat)
            frame->setFlat(true);
        return frame;
    }
    case DesignKind::Button: {
        // The reference stores a new panel in panels_ under its name, so later rows naming the
        // same panel add to it in row order.
        ButtonPanel *&panel = panels_[row.panel];
        if (!panel)
            panel = new ButtonPanel(row.panel, panelOwner_);
        PanelButton *button = panel->addButton(caption, parent);
        // A nameless button keeps the name its panel gave it, which is also the key it is recorded
        // under below.
        if (!name.isEmpty())
            button->setObjectName(name);
        if (row.font.points > 0)
            button->setFont(font);
        if (row.foreground.isValid())
            button->setCaptionColor(row.foreground);
        if (row.background.isValid())
            button->setFaceColor(row.background);
        return button;
    }
    case DesignKind::Marker:
        return makeMarker(parent, name, row.background);
    case DesignKind::RoundedShape:
        return new ShapeWidget(parent, name, ShapeWidget::Kind::RoundedRectangle, row.background);
    case DesignKind::Circle:
        return new ShapeWidget(parent, name, ShapeWidget::Kind::Circle, row.background);
    case DesignKind::Area: {
        auto *area = new QWidget(parent);
        area->setObjectName(name);
        setBackground(area, row.background);
        return area;
    }
    case DesignKind::Box: {
        auto *box = new QFrame(parent);
        box->setObjectName(name);
        box->setFrameShape(QFrame::Box);
        setBackground(box, row.background);
        return box;
    }
    case DesignKind::TextBox: {
        auto *box = new QLineEdit(parent);
        box->setObjectName(name);
        box->setFont(font);
        box->setAlignment(row.alignment);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, row.foreground);
        palette.setColor(QPalette::Base, row.background);
        box->setPalette(palette);
        return box;
    }
    }
    // Reached only for a kind value outside the enumeration.
    return nullptr;
}

void DesignBuilder::build(std::span<const DesignRow> rows)
{
    for (const DesignRow &row : rows) {
        // A parent must be an earlier row: controls_ is filled as rows are made, so a later or
        // unknown name stops the program.
        QWidget *parent = row.parent.isEmpty() ? client_ : control(row.parent);
        QWidget *w = make(row, parent);
        // The rectangle is relative to the parent, in twips; without a layout it is converted to
        // pixels at the client's scale once.
        if (layout_)
            layout_->addControl(w, row.twips, row.dock);
        else
            w->setGeometry(TwipsScale::of(client_).toPixels(row.twips));
        if (row.flags & Hidden)
            w->hide();
        if (row.flags & ClickThrough)
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // QHash::insert replaces any earlier control of the same name, so the last such row is the
        // one control() returns.
        controls_.insert(w->objectName(), w);
    }
}
