#pragma once

#include "printing/printer_port.h"

// A printer for tests: keeps every page it is given and answers with the outcome and the
// font list a test sets.
class RecordingPrinterPort final : public PrinterPort {
public:
    QStringList fonts = {QStringLiteral("Courier"), QStringLiteral("Courier New")};
    PrintOutcome nextOutcome = PrintOutcome::printed();
    QList<Page> pages;          // pages handed over, refused ones included
    QList<qsizetype> jobs;      // the number of pages of each job, in order

    QStringList fontNames() const override { return fonts; }
    PrintOutcome print(const Page &page) override
    {
        pages.append(page);
        jobs.append(1);
        return nextOutcome;
    }
    PrintOutcome printAll(const QList<Page> &all) override
    {
        pages.append(all);
        jobs.append(all.size());
        return nextOutcome;
    }
};
