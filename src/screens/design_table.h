#pragma once

#include "screens/proportional_layout.h"

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QString>

#include <span>

class ButtonPanel;
class QWidget;

// A screen's controls as a table: one row per control, in the order they are made (later rows
// lie in front of earlier ones) and registered with the screen's ProportionalLayout.

enum class DesignKind {
    Label,          // a QLabel: caption, font, foreground, optional background, alignment
    Frame,          // a QGroupBox on background; with a font, the caption as its title in the
                    // font's size, bold Arial, in foreground
    Button,         // a PanelButton of `panel`: caption, font, foreground (caption), background (face)
    Marker,         // a boxed, empty label in background (the strip beside a choice button)
    RoundedShape,   // a rounded rectangle filled with background
    Circle,         // a circle filled with background
    Area,           // a plain widget filled with background (the curtain)
    Box,            // a QFrame drawn as a box, filled with background
    TextBox,        // a QLineEdit: font, foreground (text), background (base), alignment
};

// A font as the designs give it; points 0 keeps the widget's own font. A typewriter font keeps
// its columns even where the family is missing.
struct DesignFont {
    double points = 0;
    bool bold = true;
    const char *family = "Arial";
    bool typewriter = false;
};

enum DesignFlag : unsigned {
    NoWrap = 1,    // a label on one line
    Flat = 2,      // a frame without its border
    Hidden = 4,    // made hidden (covered by another set on the same spot)
    ClickThrough = 8,   // clicks go to whatever lies under it
};

struct DesignRow {
    DesignKind kind;
    // The design name, the widget's objectName. Empty for a button of a panel of several, which
    // the panel names "panel(index)".
    QString name;
    QString caption;
    QRectF twips;            // relative to the parent
    DesignFont font = {};
    QColor foreground = {};
    QColor background = {};
    QString parent = {};     // the design name of a row above; empty: the client
    QString panel = {};      // buttons: the panel's name
    Qt::Alignment alignment = {};   // labels and text boxes; none: left and top
    ProportionalLayout::Dock dock = ProportionalLayout::Dock::None;
    unsigned flags = 0;
};

// Makes a table's controls. On a scaled screen each control is registered with the layout at
// its rectangle; on a fixed dialog (no layout) it is placed at its rectangle in pixels once.
// Panels are made on their first button, owned by `panelOwner`. Names that the table does not
// hold are programming errors and stop the program.
class DesignBuilder {
public:
    DesignBuilder(QWidget *client, ProportionalLayout *layout, QObject *panelOwner);

    void build(std::span<const DesignRow> rows);

    QWidget *control(const QString &name) const;
    template <class T>
    T *control(const QString &name) const
    {
        return checked<T>(qobject_cast<T *>(control(name)), name);
    }
    ButtonPanel *panel(const QString &name) const;

private:
    template <class T>
    static T *checked(T *control, const QString &name)
    {
        if (!control)
            wrongKind(name);
        return control;
    }
    [[noreturn]] static void wrongKind(const QString &name);
    QWidget *make(const DesignRow &row, QWidget *parent);

    QWidget *client_;
    ProportionalLayout *layout_;
    QObject *panelOwner_;
    QHash<QString, QWidget *> controls_;
    QHash<QString, ButtonPanel *> panels_;
};
