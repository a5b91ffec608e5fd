#include "screens/proportional_layout.h"

#include "screens/text_fit.h"
#include "screens/twips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace {

// The controls whose font follows the screen's size.
bool carriesText(const QObject *object)
{
    return qobject_cast<const QLabel *>(object) || qobject_cast<const QAbstractButton *>(object)
           || qobject_cast<const QGroupBox *>(object) || qobject_cast<const QLineEdit *>(object);
}

QFont scaledFont(const QFont &design, double scale)
{
    QFont font(design);
    if (design.pointSizeF() > 0)
        font.setPointSizeF(qMax(1.0, std::floor(design.pointSizeF() * scale * 4) / 4));
    else if (design.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(design.pixelSize() * scale)));
    return font;
}

} // namespace

class ProportionalLayout::Entry : public QLayoutItem {
public:
    QPointer<QObject> object;
    std::optional<QRectF> design;  // none: the widget's own geometry when captured
    Dock dock = Dock::None;
    bool scaled = true;
    QLayoutItem *adopted = nullptr;  // a non-widget item handed to addItem; owned, never moved

    // Font following: the font at the design size, the one last given, and the caption and size
    // it was fitted to (fitted is false when it must be fitted before the next paint).
    bool followsFont = false;
    std::optional<QFont> designFont;
    std::optional<QFont> appliedFont;
    QFont shownFont;  // the control's font as it came out of the last font given
    bool fitted = false;
    QString fittedText;
    QSize fittedSize;
    // The room the caption took in its full scaled font, when that font fitted.
    std::optional<QFont> roomyFont;
    QSize need;

    ~Entry() override { delete adopted; }

    QWidget *widget() const override { return qobject_cast<QWidget *>(object.data()); }
    QSize sizeHint() const override
    {
        const QWidget *w = widget();
        return w ? w->sizeHint() : QSize();
    }
    QSize minimumSize() const override { return QSize(0, 0); }
    QSize maximumSize() const override { return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return !scaled || !widget(); }
    void setGeometry(const QRect &rect) override
    {
        if (QWidget *w = widget())
            w->setGeometry(rect);
    }
    QRect geometry() const override
    {
        const QWidget *w = widget();
        return w ? w->geometry() : QRect();
    }
};

ProportionalLayout::ProportionalLayout(QWidget *client, const QSizeF &designClientTwips)
    : QLayout(client), designSize_(designClientTwips)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ProportionalLayout::~ProportionalLayout()
{
    if (exposeWatch_)
        exposeWatch_->removeEventFilter(this);
    for (Entry *entry : entries_)
        delete entry;
}

void ProportionalLayout::addControl(QWidget *control, const QRectF &designTwips, Dock dock)
{
    if (!control)
        return;
    if (Entry *entry = entryFor(control)) {
        entry->design = designTwips;
        entry->dock = dock;
        entry->scaled = true;
        return;
    }
    QWidget *client = parentWidget();
    if (client && !client->isAncestorOf(control))
        addChildWidget(control);

    auto *entry = new Entry;
    entry->object = control;
    entry->design = designTwips;
    entry->dock = dock;
    if (carriesText(control)) {
        entry->followsFont = true;
        control->installEventFilter(this);
    }
    entries_.push_back(entry);
    ratios_.append(captured_ ? ratioOf(*entry) : ControlRatio{});
    if (placed_) {
        control->setGeometry(placeOf(*entry, ratios_.last(), placedArea_));
        scaleFont(*entry);
    }
}

void ProportionalLayout::addUnscaled(QObject *object)
{
    if (!object || entryFor(object))
        return;
    auto *entry = new Entry;
    entry->object = object;
    entry->scaled = false;
    entries_.push_back(entry);
    ratios_.append(ControlRatio{});
}

void ProportionalLayout::setDesignRect(QWidget *control, const QRectF &designTwips)
{
    if (Entry *entry = entryFor(control))
        entry->design = designTwips;
}

void ProportionalLayout::captureLayout()
{
    ratios_.clear();
    ratios_.reserve(qsizetype(entries_.size()));
    for (const Entry *entry : entries_)
        ratios_.append(ratioOf(*entry));
    captured_ = true;
}

int ProportionalLayout::tableIndexOf(const QObject *object) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (object && entries_[i]->object == object)
            return int(i);
    }
    return -1;
}

void ProportionalLayout::applyLayout()
{
    // Let Qt work out the client area (it leaves out a menu bar set on the layout), and place
    // the controls even if the size has not changed.
    placed_ = false;
    invalidate();
    if (!activate() && !placed_)
        place(geometry().isValid() || !parentWidget() ? geometry() : parentWidget()->contentsRect());
}

void ProportionalLayout::setDockedWidth(QWidget *control, int pixels)
{
    const Entry *entry = entryFor(control);
    if (!entry || !entry->widget())
        return;
    pixels = qMax(0, pixels);
    const QRect area = placed_ ? placedArea_ : parentWidget()->contentsRect();
    switch (entry->dock) {
    case Dock::Left:
        control->setGeometry(area.left(), area.top(), pixels, area.height());
        break;
    case Dock::Right:
        control->setGeometry(area.left() + area.width() - pixels, area.top(), pixels, area.height());
        break;
    case Dock::None:
        control->resize(pixels, control->height());
        break;
    }
}

QRectF ProportionalLayout::designRect(const QWidget *control) const
{
    const Entry *entry = entryFor(control);
    return entry && entry->scaled ? designRectOf(*entry) : QRectF();
}

void ProportionalLayout::scaleFont(Entry &entry)
{
    QWidget *w = entry.widget();
    if (!entry.followsFont || !w)
        return;
    if (!entry.designFont)
        entry.designFont = w->font();
    // A hidden control is fitted when it is first painted: its caption may change before then.
    entry.fitted = false;
    if (!w->isVisibleTo(parentWidget()))
        return;
    const QFont scaled = scaledFont(*entry.designFont, fontScale_);
    const CaptionBox box = captionBoxOf(w);
    QFont font = scaled;
    if (box.valid) {
        // Measuring is the costly part of a resize: a caption that fitted this font in a box
        // no larger than the present one still fits (a wrapped one wraps the same way).
        const bool known = entry.roomyFont && *entry.roomyFont == scaled
                           && entry.fittedText == box.text;
        if (!known || entry.need.width() > box.area.width()
            || entry.need.height() > box.area.height()) {
            entry.need = captionNeed(box, scaled);
            if (entry.need.width() <= box.area.width() && entry.need.height() <= box.area.height()) {
                entry.roomyFont = scaled;
            } else {
                entry.roomyFont.reset();
                font = fittedFont(box, scaled, smallestCaptionShare);
            }
        }
    }
    if (!entry.appliedFont || *entry.appliedFont != font) {
        applyingFont_ = true;
        w->setFont(font);
        applyingFont_ = false;
        entry.appliedFont = font;
        entry.shownFont = w->font();
    }
    entry.fitted = true;
    entry.fittedText = box.text;
    entry.fittedSize = w->size();
}

bool ProportionalLayout::sizeStillToCome()
{
    // Every font a caption is measured in is one Qt loads, and a window shown maximized is laid
    // out first at its restored size, which nobody sees. Its fonts are fitted once it is exposed
    // at the size the window manager gave it. "Not hidden": shown, or being shown (a layout on
    // the window itself runs before the window counts as visible).
    const QWidget *top = parentWidget() ? parentWidget()->window() : nullptr;
    if (!top || top->isHidden()
        || !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    QWindow *handle = top->windowHandle();
    if (!handle || handle->isExposed())
        return false;
    if (exposeWatch_ != handle) {
        if (exposeWatch_)
            exposeWatch_->removeEventFilter(this);
        exposeWatch_ = handle;
        handle->installEventFilter(this);
    }
    return true;
}

void ProportionalLayout::fitWaitingFonts()
{
    if (!fontsWaiting_)
        return;
    fontsWaiting_ = false;
    if (!placed_ || placedArea_.isEmpty())
        return;
    for (Entry *entry : entries_) {
        if (entry->scaled && entry->followsFont && !entry->fitted)
            scaleFont(*entry);
    }
}

bool ProportionalLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == exposeWatch_ && event->type() == QEvent::Expose) {
        // Before the window's first paint.
        if (exposeWatch_->isExposed())
            fitWaitingFonts();
        return QLayout::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Paint && event->type() != QEvent::FontChange)
        return QLayout::eventFilter(watched, event);
    Entry *entry = entryFor(watched);
    QWidget *w = entry ? entry->widget() : nullptr;
    if (!w || !entry->followsFont || applyingFont_)
        return QLayout::eventFilter(watched, event);

    if (event->type() == QEvent::FontChange) {
        // A parent's new font reaches its children too; only a font the screen gave this
        // control itself is a new design font.
        if (!entry->appliedFont || w->font() != entry->shownFont) {
            entry->designFont = w->font();
            entry->appliedFont.reset();
            entry->fitted = false;
        }
    } else if (placed_ && !placedArea_.isEmpty()) {
        // Before it is painted: a new caption or size (the screen's own moves) is fitted again.
        if (!entry->fitted || entry->fittedSize != w->size()
            || entry->fittedText != captionOf(w))
            scaleFont(*entry);
    }
    return QLayout::eventFilter(watched, event);
}

void ProportionalLayout::addItem(QLayoutItem *item)
{
    if (!item)
        return;
    auto *entry = new Entry;
    if (QWidget *w = item->widget()) {
        // QLayout::addWidget: the widget's present geometry is its design place.
        entry->object = w;
        delete item;
    } else {
        entry->scaled = false;
        entry->adopted = item;
    }
    entries_.push_back(entry);
    ratios_.append(captured_ ? ratioOf(*entry) : ControlRatio{});
}

QLayoutItem *ProportionalLayout::itemAt(int index) const
{
    return index >= 0 && size_t(index) < entries_.size() ? entries_[size_t(index)] : nullptr;
}

QLayoutItem *ProportionalLayout::takeAt(int index)
{
    if (index < 0 || size_t(index) >= entries_.size())
        return nullptr;
    Entry *entry = entries_[size_t(index)];
    entries_.erase(entries_.begin() + index);
    if (index < ratios_.size())
        ratios_.removeAt(index);
    return entry;
}

int ProportionalLayout::count() const
{
    return int(entries_.size());
}

QSize ProportionalLayout::sizeHint() const
{
    return TwipsScale::of(parentWidget()).toPixels(designSize_);
}

QSize ProportionalLayout::minimumSize() const
{
    return QSize(0, 0);
}

Qt::Orientations ProportionalLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void ProportionalLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Qt lays out again whenever a child is shown or hidden; only a new size moves controls.
    if (placed_ && rect == placedArea_)
        return;
    place(rect);
}

ProportionalLayout::Entry *ProportionalLayout::entryFor(const QObject *object) const
{
    const int index = tableIndexOf(object);
    return index < 0 ? nullptr : entries_[size_t(index)];
}

QRectF ProportionalLayout::designRectOf(const Entry &entry) const
{
    if (entry.design)
        return *entry.design;
    const QWidget *w = entry.widget();
    if (!w)
        return QRectF();
    QRect g = w->geometry();
    if (parentWidget() && w->parentWidget() == parentWidget())
        g.translate(-parentWidget()->contentsRect().topLeft());
    return TwipsScale::of(parentWidget()).toTwips(QRectF(g));
}

ControlRatio ProportionalLayout::ratioOf(const Entry &entry) const
{
    if (!entry.scaled || !entry.widget() || designSize_.width() <= 0 || designSize_.height() <= 0)
        return ControlRatio{};
    const QRectF r = designRectOf(entry);
    const double w = designSize_.width();
    const double h = designSize_.height();
    return ControlRatio{float(r.width() / w), float(r.height() / h), float(r.top() / h),
                        float(r.left() / w)};
}

void ProportionalLayout::place(const QRect &area)
{
    if (!captured_)
        captureLayout();
    placed_ = true;
    placedArea_ = area;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry *entry = entries_[i];
        QWidget *w = entry->widget();
        if (!entry->scaled || !w)
            continue;
        w->setGeometry(placeOf(*entry, ratios_.at(qsizetype(i)), area));
    }
    // Fonts: minimised (nothing to see) they keep their last size.
    const TwipsScale scale = TwipsScale::of(parentWidget());
    const double designWidth = scale.toPixelsX(designSize_.width());
    const double designHeight = scale.toPixelsY(designSize_.height());
    if (!area.isEmpty() && designWidth > 0 && designHeight > 0) {
        fontScale_ = qMin(area.width() / designWidth, area.height() / designHeight);
        fontsWaiting_ = sizeStillToCome();
        for (Entry *entry : entries_) {
            if (!entry->scaled)
                continue;
            if (!fontsWaiting_) {
                scaleFont(*entry);
            } else if (entry->followsFont && entry->widget()) {
                // Fitted when the window is exposed, or before the control's first paint.
                if (!entry->designFont)
                    entry->designFont = entry->widget()->font();
                entry->fitted = false;
            }
        }
    }
    emit layoutApplied(area.size());
}

QRect ProportionalLayout::placeOf(const Entry &entry, const ControlRatio &ratio,
                                  const QRect &area) const
{
    const double w = area.width();
    const double h = area.height();
    QRectF exact;
    switch (entry.dock) {
    case Dock::None:
        exact = QRectF(w * ratio.leftRatio, h * ratio.topRatio, w * ratio.widthRatio,
                       h * ratio.heightRatio);
        break;
    case Dock::Left:
        exact = QRectF(0, 0, w * ratio.widthRatio, h);
        break;
    case Dock::Right:
        exact = QRectF(w - w * ratio.widthRatio, 0, w * ratio.widthRatio, h);
        break;
    }
    QRect pixels = snapToPixels(exact);
    // Controls inside frames are placed relative to their frame, the others to the client area.
    const QWidget *control = entry.widget();
    if (control && control->parentWidget() == parentWidget())
        pixels.translate(area.topLeft());
    return pixels;
}
