/*
 * Lays out the certificate once as a list of lines (text, font, colour, or spacer). The same list
 * is drawn on the screen picture by CertificateComposer, one line per drawNext() call, and laid
 * out on a printed Page in twips. Both use centredLineX, so paper and screen centre alike.
 * twipsOfPicture turns the picture's size into twips so the printed frame matches it.
 * printCertificate refuses when enoughOperationsToPrint says no.
 */
#include "printing/certificate.h"

#include "printing/report_page.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <limits>

QList<CertificateLine> certificateLines(const ProgramState &state, const QString &dateText)
{
    using colours::black;
    using colours::red;
    const QString arial = QStringLiteral("Arial");

    QList<CertificateLine> lines;
    PageFont font{QStringLiteral("MS Sans Serif"), 8.25, true};
    QColor colour = black;
    // A spacer takes the font of the text before it, so its height follows that text. The first
    // three use MS Sans Serif 8.25 bold.
    const auto spacing = [&](int count) {
        for (int i = 0; i < count; ++i)
            lines.append({QString(), font, colour, true});
    };
    const auto text = [&](const QString &t, double size, const QColor &c, bool bold) {
        font = PageFont{arial, size, bold};
        colour = c;
        lines.append({t, font, colour, false});
    };

    spacing(3);
    text(QStringLiteral("ATTESTATO DI MERITO"), 20, red, true);
    text(QStringLiteral("rilasciato a"), 12, black, false);
    spacing(1);
    text(state.pupilName, 20, red, true);
    spacing(2);
    text(QStringLiteral("per aver eseguito"), 12, black, false);
    spacing(1);
    // An empty line of 12-point bold Arial: nothing is drawn, but it takes that line's height.
    text(QString(), 12, black, true);
    spacing(1);
    text(state.objectiveText, 12, black, true);
    spacing(1);
    text(state.levelText, 12, black, true);
    spacing(1);
    text(QStringLiteral("con la valutazione di"), 12, black, false);
    spacing(1);
    text(state.gradeText, 14, red, true);
    spacing(1);
    // Example: rightTotal 8 and exerciseIndex 10 give "con 8 risposte esatte su 10 richieste".
    text(QStringLiteral("con %1 risposte esatte su %2 richieste")
             .arg(state.rightTotal)
             .arg(state.exerciseIndex),
         12, black, false);
    spacing(2);
    text(QStringLiteral("Data  ") + dateText, 12, black, false);
    return lines;
}

double centredLineX(const CertificateLine &line, double width, const TextMetrics &metrics)
{
    // Example: width 400 and text width 120 give x = 140. A line wider than `width` gets a
    // negative x and is cut at the edges.
    return width / 2 - metrics.textWidth(line.font, line.text) / 2;
}

CertificateComposer::CertificateComposer(QImage &picture, QList<CertificateLine> lines)
    : picture_(picture), lines_(std::move(lines))
{
    // The ground is filled before any line is drawn.
    picture_.fill(kCertificateBackground);
}

bool CertificateComposer::drawNext()
{
    if (atEnd())
        return false;
    const CertificateLine &line = lines_.at(next_++);
    const DeviceTextMetrics metrics(&picture_);
    // Spacers and empty texts draw nothing but still move y down by their line height.
    if (!line.spacing && !line.text.isEmpty()) {
        QPainter painter(&picture_);
        const QFont font = DeviceTextMetrics::deviceFont(line.font);
        painter.setFont(font);
        painter.setPen(line.colour);
        const double x =
            centredLineX(line, picture_.deviceIndependentSize().width(), metrics);
        // The baseline is y_ plus the ascent, so y_ is the top of the line.
        painter.drawText(QPointF(x, y_ + QFontMetricsF(font, &picture_).ascent()), line.text);
    }
    y_ += metrics.lineHeight(line.font);
    return true;
}

void CertificateComposer::drawAll()
{
    while (drawNext()) {
    }
}

QSizeF twipsOfPicture(const QSize &pixels, double dpiX, double dpiY)
{
    // Zero or negative resolutions give an empty size.
    if (dpiX <= 0 || dpiY <= 0)
        return {};
    // 1440 twips make an inch: 960 pixels at 96 dpi give 14400 twips.
    return QSizeF(pixels.width() * 1440.0 / dpiX, pixels.height() * 1440.0 / dpiY);
}

QSizeF twipsOfPicture(const QImage &picture)
{
    // Pixels per metre as QImage keeps them; a picture without them counts as 96 dpi.
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96.0;
    const QSizeF logical = picture.deviceIndependentSize();
    return QSizeF(logical.width() * 1440.0 / dpiX, logical.height() * 1440.0 / dpiY);
}

Page certificatePage(const ProgramState &state, const QString &dateText,
                     const QSizeF &pictureTwips, const TextMetrics &metrics)
{
    // The picture sits 1000 twips from the left and 100 from the top; the ground rect has its
    // size.
    constexpr int left = 1000;
    constexpr int top = 100;
    Page page;
    page.title = QStringLiteral("Attestato di merito");
    const QRect picture(left, top, int(std::lround(pictureTwips.width())),
                        int(std::lround(pictureTwips.height())));
    page.rects.append({picture.x(), picture.y(), picture.width(), picture.height(),
                       kCertificateBackground});

    // The paper shows what the picture on screen shows: lines that do not fit in the picture
    // are cut off at its edges there, and here too.
    PageCursor cursor(page, metrics);
    cursor.setClip(picture);
    cursor.setCurrentY(top);
    for (const CertificateLine &line : certificateLines(state, dateText)) {
        cursor.setFont(line.font);
        cursor.setColour(line.colour);
        // Spacers keep the current X; printing an empty string still advances one line.
        if (!line.spacing)
            cursor.setCurrentX(left + centredLineX(line, pictureTwips.width(), metrics));
        cursor.printLine(line.spacing ? QString() : line.text);
    }
    return page;
}

PrintOutcome printCertificate(PrinterPort &printer, const ProgramState &state, QDate today,
                              const QSizeF &pictureTwips)
{
    // Nothing reaches the printer when there are too few operations.
    if (!enoughOperationsToPrint(state))
        return PrintOutcome::tooFewOperations();
    return printer.print(certificatePage(state, shortDateText(today), pictureTwips));
}
