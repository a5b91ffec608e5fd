/*
 * Runs a print job with feedback for the user. When the printer waits for a server, the job first
 * prints into a collector that only records pages, and the recorded jobs are replayed on another
 * thread. A short wait passes silently; a longer one shows a cancellable panel, checked every 50
 * ms until the thread finishes or the limit passes. Failures are shown in a message, and when the
 * printer is unavailable the same job can be saved as a PDF: in the documents folder, at a chosen
 * path, or not at all. The "Later" variants queue the call on the parent's event loop.
 */
#include "screens/print_feedback.h"

#include "printing/pdf_file_name.h"
#include "printing/print_handover.h"
#include "screens/message_panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A printer hands its answer back within this without the user noticing; only a slower one
// brings up the "Stampa in corso..." panel.
constexpr std::chrono::milliseconds kUnnoticedWait{200};

// Keeps the jobs a print routine composes, so they can go to the real printer from another
// thread; the routine's font check still asks the real printer.
class PageCollector final : public PrinterPort {
public:
    // oneJob records which call produced the pages, so the replay makes the same call.
    struct Job {
        QList<Page> pages;
        bool oneJob = false;   // printAll: the pages as one job
    };

    explicit PageCollector(const PrinterPort &printer) : printer_(printer) {}
    QStringList fontNames() const override { return printer_.fontNames(); }
    PrintOutcome print(const Page &page) override
    {
        // Each single page becomes its own job. Recording always reports success; the real result
        // comes from the replay.
        jobs.append({{page}, false});
        return PrintOutcome::printed();
    }
    PrintOutcome printAll(const QList<Page> &pages) override
    {
        jobs.append({pages, true});
        return PrintOutcome::printed();
    }
    QList<Job> jobs;

private:
    const PrinterPort &printer_;
};

PrintOutcome handOver(QWidget *parent, AppContext &context,
                      const QList<PageCollector::Job> &jobs)
{
    // The thread gets copies of the pages; the printer port lives as long as the program.
    PrintHandover handover([&printer = context.printer, jobs] {
        // Jobs are replayed in order; the first failure stops the rest and is returned.
        for (const PageCollector::Job &job : jobs) {
            const PrintOutcome outcome =
                job.oneJob ? printer.printAll(job.pages) : printer.print(job.pages.first());
            if (!outcome.ok())
                return outcome;
        }
        return PrintOutcome::printed();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const std::chrono::milliseconds limit = context.printAnswerLimit;
    // The silent wait is min(200 ms, limit): with a 100 ms limit it lasts only 100 ms.
    if (handover.waitFor(std::min(kUnnoticedWait, limit)))
        return handover.outcome();

    // Cancelled is the default, covering "Annulla", Escape and the close button, since the poll
    // sets only the other two values.
    enum class End { Finished, NoAnswer, Cancelled } end = End::Cancelled;
    MessagePanel waiting(parent, QStringLiteral("msgStampaInCorso"), context.state.exeBaseName,
                         QString::fromUtf8(kPrintingMessage),
                         {{QStringLiteral("Annulla"), QStringLiteral("cmdAnnulla")}});
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
        if (handover.finished())
            end = End::Finished;
        else if (elapsed.elapsed() >= limit.count())
            end = End::NoAnswer;
        else
            return;
        // Closing the panel from the poll lets exec return with the end already recorded.
        waiting.done(QDialog::Accepted);
    });
    poll.start();
    waiting.exec();
    poll.stop();
    switch (end) {
    case End::Finished:
        return handover.outcome();
    case End::NoAnswer:
        // Both a missing answer and a cancel give up the handover and return without its outcome.
        handover.abandon();
        return PrintOutcome::noAnswer();
    case End::Cancelled:
        break;
    }
    handover.abandon();
    return PrintOutcome::cancelled();
}

QString askForPdfPath(QWidget *parent, const QString &suggestedName)
{
    // Falls back from the OPERAZIONI folder to the documents location, then to the home folder.
    QString folder = documentsPdfFolder();
    if (!QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salva come PDF"),
                                        QDir(folder).filePath(suggestedName),
                                        QStringLiteral("PDF (*.pdf)"));
}

} // namespace

QString documentsPdfFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // Example: a documents location of D gives D/OPERAZIONI; with no documents location the home
    // folder is used.
    return QDir(documents).filePath(QStringLiteral("OPERAZIONI"));
}

PrintOutcome printWithFeedback(QWidget *parent, AppContext &context,
                               const std::function<PrintOutcome(PrinterPort &)> &job,
                               const QString &suggestedPdfName)
{
    PrintOutcome outcome;
    // Any other printer is driven directly, on this thread.
    if (context.printer.waitsForAServer()) {
        PageCollector collector(context.printer);
        outcome = job(collector);
        // The handover runs only when the routine succeeded and recorded at least one job.
        if (outcome.ok() && !collector.jobs.isEmpty())
            outcome = handOver(parent, context, collector.jobs);
    } else {
        outcome = job(context.printer);
    }
    // Success and cancellation return without any message.
    if (outcome.ok() || outcome.status == PrintStatus::Cancelled)
        return outcome;

    const QString title = context.state.exeBaseName;
    // Any failure other than an unavailable printer is only reported.
    if (!outcome.printerUnavailable()) {
        showMessage(parent, title, outcome.message);
        return outcome;
    }
    const int answer = MessagePanel::ask(
        parent, QStringLiteral("offerPdf"), title,
        outcome.message + QStringLiteral("\n\n") + QString::fromUtf8(kOfferPdfQuestion),
        {{QStringLiteral("Sì"), QStringLiteral("cmdSi")},
         {QStringLiteral("No"), QStringLiteral("cmdNo")},
         {QStringLiteral("Scegli..."), QStringLiteral("cmdScegli")}});
    // The PDF name is built from the suggestion, the pupil's name and today's date.
    const QString fileName =
        pdfFileNameFor(suggestedPdfName, context.state.pupilName, context.clock.today());
    QString path;
    // "Sì" (0) saves to an unused name in the documents folder, and "Scegli..." (2) asks for a
    // path. "No" (1) or a closed panel (-1) leaves the path empty and returns the printer's
    // outcome.
    if (answer == 0) {
        const QString folder = documentsPdfFolder();
        QDir().mkpath(folder);   // a failure shows as the file's own error below
        path = unusedFilePath(folder, fileName);
    } else if (answer == 2) {
        path = context.choosePdfPath ? context.choosePdfPath(parent, fileName)
                                     : askForPdfPath(parent, fileName);
        // ".pdf" is added case-insensitively: "scheda" becomes "scheda.pdf", while "a.PDF" is left
        // as it is.
        if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QLatin1String(".pdf");
    }
    if (path.isEmpty())
        return outcome;
    SystemPrinterPort pdf(PrintTarget::pdfFile(path));
    // The same job is run again into a PDF file port, and its outcome replaces the printer's.
    const PrintOutcome saved = job(pdf);
    showMessage(parent, title,
                saved.ok() ? QStringLiteral("Pagina salvata nel file %1.")
                                 .arg(QDir::toNativeSeparators(path))
                           : saved.message);
    return saved;
}

void printWithFeedbackLater(QWidget *parent, AppContext &context,
                            std::function<PrintOutcome(PrinterPort &)> job,
                            const QString &suggestedPdfName,
                            std::function<void(const PrintOutcome &)> then)
{
    // Queued on the parent, the print runs after the current event has returned; if the parent is
    // destroyed first, the call is dropped.
    QMetaObject::invokeMethod(
        parent,
        [parent, &context, job = std::move(job), suggestedPdfName, then = std::move(then)] {
            const PrintOutcome outcome = printWithFeedback(parent, context, job, suggestedPdfName);
            if (then)
                then(outcome);
        },
        Qt::QueuedConnection);
}

PrintOutcome saveAsPdfWithFeedback(QWidget *parent, AppContext &context,
                                   const std::function<PrintOutcome(PrinterPort &)> &job,
                                   const QString &suggestedPdfName)
{
    // Nothing chosen, nothing written, nothing to say.
    PrintOutcome gaveUp;
    // Every path where the user chooses no file returns this FileError outcome without writing or
    // showing anything.
    gaveUp.status = PrintStatus::FileError;
    QString path;
    if (context.choosePdfPath) {
        path = context.choosePdfPath(parent, suggestedPdfName);
    } else {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        // The question about an existing file is asked below, once ".pdf" is on the name.
        path = QFileDialog::getSaveFileName(parent, QStringLiteral("Salva PDF"),
                                            QDir(folder).filePath(suggestedPdfName),
                                            QStringLiteral("PDF (*.pdf)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    if (path.isEmpty())
        return gaveUp;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    const QString title = context.state.exeBaseName;
    const QString shown = QDir::toNativeSeparators(path);
    // An existing file is replaced only after "Sì"; focused index 1 puts the focus on "No".
    if (QFileInfo::exists(path)) {
        // "No" first: replacing a file takes a deliberate choice.
        const int answer = MessagePanel::ask(
            parent, QStringLiteral("replacePdf"), title,
            QString::fromUtf8(kReplaceFileQuestion).arg(shown),
            {{QStringLiteral("Sì"), QStringLiteral("cmdSi")},
             {QStringLiteral("No"), QStringLiteral("cmdNo")}},
            1);
        // Anything but "Sì", including a closed panel (-1), gives up.
        if (answer != 0)
            return gaveUp;
    }
    SystemPrinterPort pdf(PrintTarget::pdfFile(path));
    const PrintOutcome saved = job(pdf);
    QString message;
    if (saved.ok()) {
        message = QString::fromUtf8(kPdfSavedMessage).arg(shown);
    } else if (saved.status == PrintStatus::FileError) {
        message = saved.message + QStringLiteral("\n\n")
            + QString::fromUtf8(kFolderNotWritableHint)
                  .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    } else {
        message = saved.message;
    }
    showMessage(parent, title, message);
    return saved;
}

void saveAsPdfWithFeedbackLater(QWidget *parent, AppContext &context,
                                std::function<PrintOutcome(PrinterPort &)> job,
                                const QString &suggestedPdfName)
{
    QMetaObject::invokeMethod(
        parent,
        [parent, &context, job = std::move(job), suggestedPdfName] {
            saveAsPdfWithFeedback(parent, context, job, suggestedPdfName);
        },
        Qt::QueuedConnection);
}
