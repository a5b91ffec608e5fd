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

namespace {

// The search by halving, from the smallest share up, for sizes off the quarter-point grid (or a
// share that leaves no room to search) where the walk in fittedFont could end elsewhere.
QFont halvedFont(const CaptionBox &box, const QFont &scaled, double full, double smallest)
{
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

} // namespace

QFont fittedFont(const CaptionBox &box, const QFont &scaled, double smallest)
{
    const double full = scaled.pointSizeF();
    const QSize need = captionNeed(box, scaled);
    if (need.width() <= box.area.width() && need.height() <= box.area.height())
        return scaled;
    if (full <= 0)
        return scaled;
    const double least = quarterPoints(full * smallest);
    if (least < 1 || least >= full || quarterPoints(full) != full)
        return halvedFont(box, scaled, full, smallest);

    // The answer is the largest quarter point below the scaled size at which the caption fits
    // (the smallest share when none does). Every pixel size measured is a font Qt has to load,
    // and loading one costs more than all the measuring, so the search starts where the caption
    // should just fit, going by its room and its need in the scaled font, and walks from there
    // a quarter point at a time, with longer strides only when the guess was far out. Sizes
    // come in whole pixels: a guess one pixel too large costs no more than a right one (the
    // walk down reaches the answer next), one too small costs a pixel size more, so the guess
    // takes the need a pixel smaller than measured. The walk and the halving search it replaced
    // come to the same size wherever a caption that fits at one size fits at every smaller one,
    // as text laid out in a smaller font does.
    double guess = full;
    if (need.width() > 1 && need.height() > 1)
        guess = full * qMin(double(box.area.width()) / (need.width() - 1),
                            double(box.area.height()) / (need.height() - 1));
    guess = qBound(least, quarterPoints(guess), full - 0.25);
    const auto fitsAt = [&](double points) {
        return captionFits(box, withPoints(scaled, points));
    };
    // fits: a size known to fit (or the smallest share); tooLarge: one known not to.
    double fits = least;
    double tooLarge = full;
    const bool up = fitsAt(guess);
    (up ? fits : tooLarge) = guess;
    double stride = 0.25;
    for (int step = 1;; ++step) {
        const double next = up ? fits + stride : tooLarge - stride;
        if (up ? next >= tooLarge : next <= fits)
            break;
        (fitsAt(next) ? fits : tooLarge) = next;
        if ((up && tooLarge == next) || (!up && fits == next))
            break;
        if (step >= 3)
            stride *= 2;
    }
    if (!up && fits == least && tooLarge > least && !fitsAt(least))
        return withPoints(scaled, least);
    while (tooLarge - fits > 0.25) {
        const double middle = quarterPoints((fits + tooLarge) / 2);
        (fitsAt(middle) ? fits : tooLarge) = middle;
    }
    return withPoints(scaled, fits);
}
