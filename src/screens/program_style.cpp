/*
 * A proxy style that changes two things in its base style. For the menu-bar extension icons, it
 * returns a QIcon whose engine, DeferredIconEngine, asks the base style only when the icon is
 * first painted, measured or turned into a pixmap. For Fusion's group-box frame, it draws the
 * frame itself from the style's PNG resource, read with format detection turned off. If that image
 * cannot be read, it falls back to the base style. Every other request goes straight to
 * QProxyStyle.
 */
#include "screens/program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>
#include <functional>

namespace {

// An icon made only when it is first asked for a picture or a size.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every query goes through icon(), so whichever comes first builds the real icon once and
        // later ones reuse it.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Not null before it is made: asking must not make it.
    bool isNull() override { return made_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override
    {
        // The copy shares the maker; an icon already made is copied over so the copy does not
        // build it again, while one not yet made is built separately by each copy.
        auto *copy = new DeferredIconEngine(make_);
        copy->icon_ = icon_;
        copy->made_ = made_;
        return copy;
    }

private:
    const QIcon &icon()
    {
        if (!made_) {
            icon_ = make_();
            made_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

ProgramStyle::ProgramStyle(QStyle *base) : QProxyStyle(base) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // Fusion draws the group box frame from a PNG it loads letting Qt guess the format, and
    // guessing loads every image plugin. The same frame, from the same PNG read as a PNG.
    if (element == PE_FrameGroupBox && option
        && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        // A function-local static: the PNG is read once, on the first group-box frame drawn with
        // Fusion, and kept for the rest of the run.
        static const QPixmap frameImage = [] {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
                "png");
            reader.setAutoDetectImageFormat(false);
            return QPixmap::fromImage(reader.read());
        }();
        // A resource that cannot be read leaves the pixmap null, and the base style draws the
        // frame instead.
        if (!frameImage.isNull()) {
            constexpr int groupBoxTopMargin = 3;
            int topMargin = groupBoxTopMargin;
            const auto *box = qobject_cast<const QGroupBox *>(widget);
            // Room above the frame for the title or check box: for example, font height 16 and
            // indicator height 13 give 3 + 16 = 19 pixels. A QGroupBox with no title and no check
            // box keeps just 3; a widget that is not a QGroupBox is treated as having a title.
            if (!box || box->isCheckable() || !box->title().isEmpty())
                topMargin += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                  option->fontMetrics.height());
            // The 6-pixel margins keep the PNG's edges unstretched while its middle stretches to
            // fill the rectangle.
            qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0),
                              QMargins(6, 6, 6, 6), frameImage);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The widget may be gone by the time the icon is drawn; the option is not kept either.
    const Qt::LayoutDirection direction = option ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    QStyle *base = baseStyle();
    // The lambda holds the base style pointer, the icon and the direction by value; the base style
    // is asked with a fresh option that carries only the direction and no widget.
    return QIcon(new DeferredIconEngine([base, icon, direction] {
        QStyleOption chosen;
        chosen.direction = direction;
        return base->standardIcon(icon, &chosen, nullptr);
    }));
}

void useProgramStyle()
{
    // QApplication::setStyle takes ownership of the style; with no base given, QProxyStyle draws
    // with the application's default style.
    QApplication::setStyle(new ProgramStyle);
}
