/*
 * Turns a list of pages into a PDF file or a job in the default CUPS printer's queue. Both paths
 * draw through writePdf, which paints each page with renderPage onto a QPdfWriter. The file path
 * uses the fixed A4 layout and writes the finished buffer in one go. The printer path takes the
 * printer's own layout, writes a temporary PDF and hands its name to CupsClient. That path may run
 * on a PrintHandover thread, so it checks for abandonment after the server takes the job. The font
 * helpers answer the Courier check through QFontInfo.
 */
#include "printing/printer_port.h"

#include "core/whole_file_write.h"
#include "printing/cups_client.h"
#include "printing/page_cursor.h"
#include "printing/print_handover.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

QPageLayout pdfPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

void renderPage(QPainter &painter, const Page &page)
{
    // The save and restore keep the fonts, pens and clips set for each text from leaking into the
    // caller's painter.
    painter.save();
    for (const PageRect &r : page.rects)
        painter.fillRect(QRectF(r.x, r.y, r.width, r.height), r.fill);
    for (const PageImage &i : page.images)
        painter.drawImage(QRectF(i.x, i.y, i.width, i.height), i.image);
    for (const PageText &t : page.texts) {
        const QFont font = pageQFont(t.font);
        painter.setFont(font);
        painter.setPen(t.colour);
        // A page item's y is the top of its line; the painter wants the baseline.
        const QFontMetricsF metrics(font, painter.device());
        // Each text sets clipping explicitly, either on or off, so one text's clip never carries
        // over to the next.
        if (t.clip.isNull())
            painter.setClipping(false);
        else
            painter.setClipRect(t.clip);
        painter.drawText(QPointF(t.x, t.y + metrics.ascent()), t.text);
    }
    painter.restore();
}

namespace {

// Writes the pages as a PDF into an open device, one PDF page each.
bool writePdf(QIODevice *device, const QList<Page> &pages, const QPageLayout &layout)
{
    QPdfWriter writer(device);
    // At 1440 dots per inch one device unit is one twip, the unit the page items are given in.
    writer.setResolution(1440);
    writer.setPageLayout(layout);
    // pages must not be empty; printPages returns before reaching this point when it is.
    writer.setTitle(pages.first().title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // A new page is started only between pages, so N pages give N PDF pages. A failure stops
        // the loop.
        if (i > 0 && !writer.newPage())
            return false;
        renderPage(painter, pages[i]);
    }
    // end() is the last step that can fail, so its result is what the function reports.
    return painter.end();
}

PrintOutcome printToPdfFile(const QList<Page> &pages, const QString &path)
{
    // Made in memory (a few pages of text), then written whole or not at all: an existing file
    // survives a failed save, a full disk included.
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly) || !writePdf(&pdf, pages, pdfPageLayout()))
        return PrintOutcome::fileError(path);
    QString error;
    if (!writeWholeFile(path, pdf.data(), WhenFolderLocked::Fail, &error))
        return PrintOutcome::fileError(path, error);
    return PrintOutcome::printed();
}

// The paper and margins the printer's own settings give, or the PDF file's when Qt does not
// know the printer.
QPageLayout printerPageLayout(const QString &printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // A printer Qt does not know gives a null info.
    if (info.isNull())
        return pdfPageLayout();
    QPrinter printer(info, QPrinter::HighResolution);
    const QPageLayout layout = printer.pageLayout();
    return layout.isValid() ? layout : pdfPageLayout();
}

PrintOutcome printToDefaultPrinter(const QList<Page> &pages)
{
    CupsClient &cups = CupsClient::instance();
    // The checks run from the library, to the default destination, to the queue state, to
    // acceptance. Each refusal returns before any file is written.
    if (!cups.available())
        return PrintOutcome::noPrinter(QStringLiteral("libcups non disponibile"));
    const auto dest = cups.defaultDestination();
    if (!dest)
        return PrintOutcome::noPrinter(cups.lastErrorString());
    if (dest->state == CupsClient::Destination::State::Stopped)
        return PrintOutcome::queueStopped(dest->name, dest->stateReasons);
    if (!dest->acceptingJobs)
        return PrintOutcome::jobRefused(dest->name, dest->stateReasons);

    const QPageLayout layout = printerPageLayout(dest->name);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/operazioni-XXXXXX.pdf"));
    if (!file.open())
        return PrintOutcome::printerError(file.errorString());
    // The flush puts every byte into the file before CUPS reads it by name.
    if (!writePdf(&file, pages, layout) || !file.flush())
        return PrintOutcome::printerError(file.errorString());

    // An empty title falls back to the application's name.
    const QString title = pages.first().title.isEmpty() ? QCoreApplication::applicationName()
                                                       : pages.first().title;
    QString error;
    // The media option names the page size the PDF was drawn on, so the job's paper matches the
    // layout. A job number of 0 means the job was refused.
    const int job = cups.printFile(dest->name, file.fileName(), title,
                                   {{"media", layout.pageSize().key().toUtf8()}}, &error);
    if (job == 0)
        return PrintOutcome::jobRefused(dest->name, error);
    // The server answered too late: the user has been told the page was not printed, so it
    // must not come out now.
    if (PrintHandover::abandonedOnThisThread()) {
        cups.cancelJob(dest->name, job);
        return PrintOutcome::cancelled();
    }
    return PrintOutcome::printed();
}

} // namespace

PrintOutcome printPage(const Page &page, const PrintTarget &target)
{
    return printPages({page}, target);
}

PrintOutcome printPages(const QList<Page> &pages, const PrintTarget &target)
{
    // An empty list reports printed without touching anything, which also keeps pages.first() from
    // being reached.
    if (pages.isEmpty())
        return PrintOutcome::printed();
    if (target.kind == PrintTarget::Kind::PdfFile)
        return printToPdfFile(pages, target.pdfPath);
    return printToDefaultPrinter(pages);
}

bool resolvesToFixedPitch(const QString &family)
{
    // QFontInfo describes the font actually matched, so a family that resolves to a proportional
    // substitute fails the check.
    const QFontInfo info{QFont(family)};
    return info.fixedPitch();
}

QStringList installedCourierFamilies()
{
    QStringList found;
    for (const QString &family : {QStringLiteral("Courier"), QStringLiteral("Courier New")}) {
        if (resolvesToFixedPitch(family))
            found.append(family);
    }
    return found;
}

QString chooseCourierFamily(const QStringList &fontNames)
{
    // The first exact, case-sensitive match in list order wins. For example, {"Courier New",
    // "Courier"} gives "Courier New".
    for (const QString &name : fontNames) {
        if (name == QLatin1String("Courier") || name == QLatin1String("Courier New"))
            return name;
    }
    return {};
}
