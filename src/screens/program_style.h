#pragma once

#include <QProxyStyle>

// The platform's own style, with one difference: the icon of a menu bar's overflow button (the
// arrow shown when the menus do not fit) is read only when that button is first drawn. Every
// QMenuBar asks for it as it is made, and reading it makes Qt load every image-format plugin
// (GIF, ICO, JPEG and libjpeg) before the first window appears, for a button that a maximized
// screen never shows. Fusion's group box frame is a PNG read the same way; this style draws the
// same frame from the same PNG, read as a PNG.
class ProgramStyle final : public QProxyStyle {
public:
    // base: the style to draw with; the platform's own when none is given.
    explicit ProgramStyle(QStyle *base = nullptr);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Makes ProgramStyle the application's style; call once the QApplication exists.
void useProgramStyle();
