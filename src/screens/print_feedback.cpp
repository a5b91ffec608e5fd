#include "screens/print_feedback.h"

#include <QDir>
#include <QFileDialog>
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
