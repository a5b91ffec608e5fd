#include "screens/text_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <cmath>

namespace {

// Point sizes go in quarter points: fewer distinct fonts for the font cache while a window is
// dragged to new sizes, and no visible difference.
double quarterPoints(double points)
{
    return std::floor(points * 4) / 4;
}

QFont withPoints(const QFont &font, double points)
{
    QFont f(font);
    f.setPointSizeF(qMax(1.0, quarterPoints(points)));
    return f;
}

} // namespace

CaptionBox captionBoxOf(const QWidget *control)
{
    CaptionBox box;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const Qt::TextFormat format = label->textFormat();
        box.text = label->text();
        if (format == Qt::RichText || format == Qt::MarkdownText
            || (format == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return box;
        const int m = label->margin();
        box.area = label->contentsRect().adjusted(m, m, -m, -m);
        box.flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        // The program's panel buttons draw their caption wrapped and centred, 4 pixels in from
        // the sides and 3 from the top and bottom of the face.
        box.area = button->rect().adjusted(4, 3, -4, -3);
        box.flags = Qt::AlignCenter | Qt::TextWordWrap;
        box.text = button->text();
    } else if (const auto *frame = qobject_cast<const QGroupBox *>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // The title may take the frame's width less the frame's own borders.
        const QRect frameRect = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxFrame, frame);
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        box.area = QRect(frameRect.left() + 4, 0, qMax(0, frameRect.width() - 8),
                         qMax(title.height(), frame->height()));
        box.flags = Qt::AlignLeft | Qt::AlignTop;
        box.text = frame->title();
    } else {
        return box;
    }
    box.valid = !box.text.isEmpty();
    return box;
}

QString captionOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return QString();
}

QSize captionNeed(const CaptionBox &box, const QFont &font)
{
    if (!box.valid)
        return QSize(0, 0);
    // Wrapped at the box's width, a caption is too wide only where a single word does not fit.
    return QFontMetrics(font).boundingRect(box.area, box.flags, box.text).size();
}

bool captionFits(const CaptionBox &box, const QFont &font)
{
    const QSize need = captionNeed(box, font);
    return need.width() <= box.area.width() && need.height() <= box.area.height();
}

QFont fittedFont(const CaptionBox &box, const QFont &scaled, double smallest)
{
    if (captionFits(box, scaled))
        return scaled;
    const double full = scaled.pointSizeF();
    if (full <= 0)
        return scaled;
    double fits = quarterPoints(full * smallest);
    if (!captionFits(box, withPoints(scaled, fits)))
        return withPoints(scaled, fits);
    double tooLarge = full;
    // A single line grows in step with its font: the first guess is usually right or one
    // quarter point off. Wrapped captions do not shrink evenly; halving finds their size.
    if (!(box.flags & Qt::TextWordWrap)) {
        const QRect need = QFontMetrics(scaled).boundingRect(box.area, box.flags, box.text);
        if (need.width() > 0 && need.height() > 0) {
            const double guess = quarterPoints(
                full * qMin(double(box.area.width()) / need.width(),
                            double(box.area.height()) / need.height()));
            if (guess > fits && guess < tooLarge)
                (captionFits(box, withPoints(scaled, guess)) ? fits : tooLarge) = guess;
        }
    }
    while (tooLarge - fits > 0.25) {
        const double middle = quarterPoints((fits + tooLarge) / 2);
        if (middle <= fits)
            break;
        (captionFits(box, withPoints(scaled, middle)) ? fits : tooLarge) = middle;
    }
    return withPoints(scaled, fits);
}
