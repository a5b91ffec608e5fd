#pragma once

#include "printing/page.h"
#include "printing/print_outcome.h"

#include <QPageLayout>
#include <QStringList>

class QPainter;

// Where a page goes: the system's default printer, or a PDF file.
struct PrintTarget {
    enum class Kind { DefaultPrinter, PdfFile };
    Kind kind = Kind::DefaultPrinter;
    QString pdfPath;

    static PrintTarget defaultPrinter() { return {}; }
    static PrintTarget pdfFile(const QString &path) { return {Kind::PdfFile, path}; }
};

// Paper of a PDF file: A4 upright with a 10 pt margin on each side, so a page item at
// (x, y) twips stands at (10 + x / 20, 10 + y / 20) points from the paper's corner.
QPageLayout pdfPageLayout();

// Draws the page with a painter whose device has 1440 dots per inch and whose origin is the
// printable area's corner.
void renderPage(QPainter &painter, const Page &page);

// Prints one page and tells what became of it; never ends the program, never reports a page
// as printed that was not handed over. On the default printer the page is prepared as PDF
// with the printer's paper and margins and handed to the print service, which must take it.
PrintOutcome printPage(const Page &page, const PrintTarget &target);
// Several pages as one print job (or one PDF file), in their order, named after the first
// page's title. One page prints exactly as printPage prints it; no pages print nothing.
PrintOutcome printPages(const QList<Page> &pages, const PrintTarget &target);

// The printer font check. Of "Courier" and "Courier New", those that the font configuration
// resolves to an installed fixed-pitch font, in that order.
QStringList installedCourierFamilies();
// True when the family resolves to an installed fixed-pitch font.
bool resolvesToFixedPitch(const QString &family);
// The first name in the list that is exactly "Courier" or "Courier New"; empty when none is.
QString chooseCourierFamily(const QStringList &fontNames);

// The printer as the print routines see it: its font names, and printing one page.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual QStringList fontNames() const = 0;
    virtual PrintOutcome print(const Page &page) = 0;
    // The pages as one job: one file, or one job in the printer's queue.
    virtual PrintOutcome printAll(const QList<Page> &pages) = 0;
    // Whether printing waits for a print server, which may not answer: then the screens hand the
    // pages over away from the window, with a time limit.
    virtual bool waitsForAServer() const { return false; }
};

// The real one: the system's fonts and the default printer or a PDF file.
class SystemPrinterPort final : public PrinterPort {
public:
    explicit SystemPrinterPort(PrintTarget target = PrintTarget::defaultPrinter())
        : target_(std::move(target)) {}

    const PrintTarget &target() const { return target_; }

    QStringList fontNames() const override { return installedCourierFamilies(); }
    PrintOutcome print(const Page &page) override { return printPage(page, target_); }
    PrintOutcome printAll(const QList<Page> &pages) override { return printPages(pages, target_); }
    bool waitsForAServer() const override { return target_.kind == PrintTarget::Kind::DefaultPrinter; }

private:
    PrintTarget target_;
};
