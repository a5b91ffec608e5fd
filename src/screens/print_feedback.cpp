#include "screens/print_feedback.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {

QString askForPdfPath(QWidget *parent, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salva come PDF"),
                                        QDir(folder).filePath(suggestedName),
                                        QStringLiteral("PDF (*.pdf)"));
}

} // namespace

PrintOutcome printWithFeedback(QWidget *parent, AppContext &context,
                               const std::function<PrintOutcome(PrinterPort &)> &job,
                               const QString &suggestedPdfName)
{
    PrintOutcome outcome = job(context.printer);
    if (outcome.ok())
        return outcome;
    const QString title = context.state.exeBaseName;
    if (!outcome.printerUnavailable()) {
        QMessageBox::information(parent, title, outcome.message);
        return outcome;
    }
    QMessageBox offer(QMessageBox::Question, title,
                      outcome.message + QStringLiteral("\n\n")
                          + QString::fromUtf8(kOfferPdfQuestion),
                      QMessageBox::NoButton, parent);
    offer.setObjectName(QStringLiteral("offerPdf"));
    QPushButton *yes = offer.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    offer.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    offer.setDefaultButton(yes);
    offer.exec();
    if (offer.clickedButton() != yes)
        return outcome;
    QString path = context.choosePdfPath ? context.choosePdfPath(parent, suggestedPdfName)
                                         : askForPdfPath(parent, suggestedPdfName);
    if (path.isEmpty())
        return outcome;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    SystemPrinterPort pdf(PrintTarget::pdfFile(path));
    const PrintOutcome saved = job(pdf);
    QMessageBox::information(parent, title,
                             saved.ok() ? QStringLiteral("Pagina salvata nel file %1.")
                                              .arg(QDir::toNativeSeparators(path))
                                        : saved.message);
    return saved;
}

PrintOutcome saveAsPdfWithFeedback(QWidget *parent, AppContext &context,
                                   const std::function<PrintOutcome(PrinterPort &)> &job,
                                   const QString &suggestedPdfName)
{
    // Nothing chosen, nothing written, nothing to say.
    PrintOutcome gaveUp;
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
    if (QFileInfo::exists(path)) {
        QMessageBox replace(QMessageBox::Question, title,
                            QString::fromUtf8(kReplaceFileQuestion).arg(shown),
                            QMessageBox::NoButton, parent);
        replace.setObjectName(QStringLiteral("replacePdf"));
        QPushButton *yes = replace.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
        QPushButton *no = replace.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        replace.setDefaultButton(no);
        replace.exec();
        if (replace.clickedButton() != yes)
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
    QMessageBox::information(parent, title, message);
    return saved;
}
