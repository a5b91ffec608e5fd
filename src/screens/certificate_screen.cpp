/*
 * Grades the drill, turns the program state into certificate lines and composes them into an image
 * that the picture widget shows, one line at a time, then prints from a copy of the state taken at
 * load. The constructor normalises the pupil name, grades, copies the state and date, builds the
 * lines and sets the picture's proportions from their size in twips. drawCertificate then creates
 * a CertificateComposer over the picture's image and draws the lines in order, letting window
 * events run before each text line. When the layout changes the picture's size, prepareImage
 * recreates the image and replays the lines already drawn, so drawing carries on at the same line.
 * Closing brings the visible report forward, except while every screen is being unloaded.
 */
#include "screens/certificate_screen.h"

#include "input/button_panel.h"
#include "printing/report_page.h"
#include "input/colors.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/print_feedback.h"
#include "screens/proportional_layout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

// The client area's design size in twips; the layout scales every rectangle given below, the
// picture's and the frame's, from this size.
constexpr double designWidth = 11940;
constexpr double designHeight = 8820;

// Blank certificate around the lines: on both sides, and under the date.
constexpr double sideMarginTwips = 240;
constexpr double bottomMarginTwips = 240;

// QImage keeps its resolution in dots per metre, so each dpi tried is divided by this.
constexpr double metresPerInch = 0.0254;

struct Extent {
    double width = 0;
    double height = 0;
};

// Height adds up every line, spacing lines too; width is the widest line that is not spacing,
// since only those lines' text is measured.
Extent extentOf(const QList<CertificateLine> &lines, const TextMetrics &metrics)
{
    Extent extent;
    for (const CertificateLine &line : lines) {
        extent.height += metrics.lineHeight(line.font);
        if (!line.spacing)
            extent.width = std::max(extent.width, metrics.textWidth(line.font, line.text));
    }
    return extent;
}

} // namespace

QSizeF certificatePictureTwips(const QList<CertificateLine> &lines, const TextMetrics &metrics)
{
    const QSizeF design = kCertificatePictureTwips;
    const Extent extent = extentOf(lines, metrics);
    const double scale = std::max({1.0, (extent.width + 2 * sideMarginTwips) / design.width(),
                                   (extent.height + bottomMarginTwips) / design.height()});
    return design * scale;
}

CertificatePicture::CertificatePicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Attestato di merito"));
}

void CertificatePicture::setAspect(const QSizeF &size)
{
    // A size with no area is ignored, so aspect_ never has zero height, which pictureRect divides
    // by.
    if (size.width() > 0 && size.height() > 0)
        aspect_ = size;
    update();
}

QRect CertificatePicture::pictureRect() const
{
    // max(1, …) keeps a zero-height widget from dividing by zero. If the box is wider than the
    // picture, height decides and width shrinks; otherwise the reverse. A box of 800 x 600 with
    // 3750 x 5205 gives w = floor(600 × 0.7205) = 432, left at (800 − 432) / 2 = 184.
    const double boxRatio = double(width()) / std::max(1, height());
    const double ratio = aspect_.width() / aspect_.height();
    int w = width();
    int h = height();
    if (boxRatio > ratio)
        w = int(std::floor(h * ratio));
    else
        h = int(std::floor(w / ratio));
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void CertificatePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = pictureRect();
    // Before prepareImage has made an image, the rectangle shows the certificate's plain
    // background.
    if (image_.isNull())
        painter.fillRect(r, kCertificateBackground);
    else
        painter.drawImage(r, image_);
    painter.setPen(QPen(colours::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel on the right and bottom so the border lies inside the
    // picture.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

FrmAttestato::FrmAttestato(AppContext &context, QWidget *parent)
    : QMainWindow(parent), ctx_(context)
{
    setObjectName(QStringLiteral("FrmAttestato"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ATTESTATO DI MERITO"));
    ctx_.registry.add(this);
    buildControls();

    // Loading, in this order; the certificate itself is drawn by drawCertificate().
    layout_->captureLayout();
    // The name is normalised in the shared state, so grading, the copy below and later screens all
    // see the normalised form.
    ctx_.state.pupilName = normalisePupilName(ctx_.state.pupilName);
    grade_ = computeGrade(ctx_.state);
    PanelButton *print = choicePanel_->button(0);
    // An unprintable grade disables the print button; focus then goes to button 1 at the end of
    // the constructor.
    if (!grade_.printable) {
        print->setCaption(QStringLiteral("ATTESTATO NON STAMPABILE"));
        print->setEnabled(false);
    }

    shown_ = ctx_.state;
    loadDate_ = ctx_.clock.today();
    lines_ = certificateLines(shown_, shortDateText(loadDate_));
    // Measured with the default text metrics, before any image exists.
    twips_ = certificatePictureTwips(lines_);
    picture_->setAspect(twips_);
    choicePanel_->focusButton(print->isEnabled() ? 0 : 1);
}

FrmAttestato::~FrmAttestato() = default;

void FrmAttestato::buildControls()
{
    using namespace colours;
    using K = DesignKind;
    // Each choice sits 675 twips below the previous and is 630 high, leaving 45 twips between; all
    // join panel Option5 inside Frame4, so their indices 0, 1, 2 follow this order and match
    // option5Pressed.
    const auto choice = [](int i, const char *caption) {
        return DesignRow{K::Button, "", caption, QRectF(90, 45 + i * 675, 5004, 630), {12},
                         darkBlue, {}, "Frame4", "Option5"};
    };
    const DesignRow rows[] = {
        {K::Frame, "Frame4", "", QRectF(2760, 5955, 5184, 2070), {}, {}, lightPink},
        choice(0, "STAMPA L'ATTESTATO"),
        choice(1, "TORNA ALLA FINESTRA PRECEDENTE"),
        choice(2, "FINE SESSIONE"),
    };

    client_ = makeClientArea(this, lightPink);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));

    // The certificate draws itself (Picture1), above the choices.
    picture_ = new CertificatePicture(client_);
    layout_->addControl(picture_, QRectF(3825, 525, 3750, 5205));
    DesignBuilder design(client_, layout_, this);
    design.build(rows);
    choicePanel_ = design.panel(QStringLiteral("Option5"));
    connect(choicePanel_, &ButtonPanel::pressed, this, &FrmAttestato::option5Pressed);

    // The picture is composed for the size it is shown at; a new size composes it again.
    connect(layout_, &ProportionalLayout::layoutApplied, this, [this] {
        // Nothing is composed before drawCertificate creates a composer; a layout pass that leaves
        // the size as it was keeps the current drawing instead of recomposing.
        if (composer_ && picture_->pictureRect().size() != picture_->image().deviceIndependentSize().toSize())
            prepareImage();
    });
}

void FrmAttestato::prepareImage()
{
    QSize logical = picture_->pictureRect().size();
    // Not laid out yet: the picture's own size on a usual screen, until the first layout.
    if (logical.width() < 8 || logical.height() < 8)
        logical = QSizeF(twips_ * 96.0 / 1440.0).toSize();
    // The image is made in device pixels, at least its logical size, so text stays sharp on
    // high-density screens.
    const double pixelRatio = std::max(1.0, picture_->devicePixelRatioF());

    QImage &image = picture_->image();
    image = QImage(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // Fonts follow the picture's whole dots per inch: the largest at which every line fits.
    int dpi = std::max(1, int(std::floor(logical.height() * 1440.0 / twips_.height())));
    for (; dpi > 1; --dpi) {
        image.setDotsPerMeterX(int(std::lround(dpi / metresPerInch)));
        image.setDotsPerMeterY(int(std::lround(dpi / metresPerInch)));
        const Extent extent = extentOf(lines_, DeviceTextMetrics(&image));
        const double side = sideMarginTwips * dpi / 1440.0;
        if (extent.height <= logical.height() && extent.width + 2 * side <= logical.width())
            break;
    }

    // A new composer starts at the top of the new image; replaying drawn_ lines rebuilds tops_ in
    // the new pixels while drawn_ stays as it was.
    composer_ = std::make_unique<CertificateComposer>(image, lines_);
    tops_.clear();
    for (int i = 0; i < drawn_; ++i) {
        tops_.append(composer_->currentY());
        composer_->drawNext();
    }
    picture_->update();
}

void FrmAttestato::drawLine()
{
    tops_.append(composer_->currentY());
    composer_->drawNext();
    ++drawn_;
    picture_->update();
    emit lineDrawn(drawn_);
}

void FrmAttestato::drawCertificate()
{
    // drawn_ is reset first so prepareImage replays nothing.
    drawn_ = 0;
    prepareImage();
    // The screen deletes itself on close, and the events processed below can close it; the guarded
    // pointer then becomes null.
    const QPointer<FrmAttestato> self(this);
    while (composer_ && !composer_->atEnd()) {
        // Spacing lines are drawn without a pause; only text lines give the pupil a visible step.
        if (!composer_->nextLine().spacing) {
            if (!isVisible())
                showMaximized();
            QCoreApplication::processEvents();
            // A button pressed meanwhile may have closed the screen.
            if (!self || closing_)
                return;
        }
        drawLine();
    }
}

void FrmAttestato::option5Pressed(int index)
{
    // The index is the button's place in the Option5 panel, as the choice rows set it.
    switch (index) {
    case 0:
        printTheCertificate();
        break;
    case 1:
        close();
        break;
    case 2:
        // Closes every loaded screen, this one included.
        ctx_.registry.unloadAllScreens();
        break;
    default:
        break;
    }
}

void FrmAttestato::printTheCertificate()
{
    const QSizeF printed = twipsOfPicture(picture_->image());
    printWithFeedbackLater(
        this, ctx_,
        [this, printed](PrinterPort &printer) {
            // Prints the copy and date taken at load, at the size of the picture as composed.
            return printCertificate(printer, shown_, loadDate_, printed);
        },
        QStringLiteral("attestato.pdf"), [this](const PrintOutcome &outcome) {
            // On this outcome the print button is disabled and focus moves to button 1.
            if (outcome.status == PrintStatus::TooFewOperations) {
                choicePanel_->button(0)->setEnabled(false);
                choicePanel_->focusButton(1);
            }
        });
}

void FrmAttestato::closeEvent(QCloseEvent *event)
{
    // Set before anything else so a drawCertificate loop waiting in processEvents stops at its
    // next check.
    closing_ = true;
    event->accept();
    // While every screen is being unloaded, nothing is brought forward.
    if (ctx_.registry.unloading())
        return;
    // Back to the report underneath.
    for (QWidget *w : ctx_.registry.loadedScreens()) {
        if (w != this && w->objectName() == QLatin1String("FrmStampaEsercizio") && w->isVisible()) {
            w->raise();
            w->activateWindow();
        }
    }
}

QWidget *openCertificateScreen(AppContext &context)
{
    for (QWidget *w : context.registry.loadedScreens()) {
        // Only a visible certificate screen is reused; a hidden one leads to a new screen.
        if (auto *loaded = qobject_cast<FrmAttestato *>(w); loaded && loaded->isVisible()) {
            loaded->raise();
            loaded->activateWindow();
            return loaded;
        }
    }
    auto *screen = new FrmAttestato(context);
    // Shown before drawing so each line appears as it is composed.
    screen->showMaximized();
    screen->drawCertificate();
    return screen;
}
