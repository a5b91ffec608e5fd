/*
 * Gets the teachers' guide from the program's resources and shows it, either as an HTML page in an
 * outside viewer or in a window of the program. openTeachersGuide tries three steps in order: make
 * the folder, write the page, hand it to the viewer. If any step fails, it falls back to
 * showInProgram, which renders the same Markdown directly.
 */
#include "screens/teachers_guide.h"

#include "core/command_line.h"
#include "core/whole_file_write.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

QString teachersGuideMarkdown()
{
    QFile file(QStringLiteral(":/guida/guida-insegnanti.md"));
    // A missing resource gives an empty guide rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString teachersGuideHtml(const QString &imageFolder)
{
    QTextDocument document;
    document.setMarkdown(teachersGuideMarkdown());
    document.setMetaInformation(QTextDocument::DocumentTitle,
                                QStringLiteral("Guida per gli insegnanti"));
    // Converting through QTextDocument gives one self-contained page that any browser can show.
    QString html = document.toHtml();
    // The pictures' links are relative to the guide's own folder.
    const QString base = QStringLiteral("<base href=\"%1\" />")
                             .arg(QUrl::fromLocalFile(QDir(imageFolder).absolutePath()
                                                      + QLatin1Char('/'))
                                      .toString(QUrl::FullyEncoded));
    const qsizetype head = html.indexOf(QLatin1String("<head>"));
    // "<head>" is 6 characters long, so the base tag goes right after it. A page with no head tag
    // is returned without a base.
    if (head >= 0)
        html.insert(head + 6, base);
    return html;
}

namespace {
QDialog *showInProgram(QWidget *parent, const QString &imageFolder)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("frmGuida"));
    // The window is freed when it closes, so callers must not keep the returned pointer past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Guida per gli insegnanti"));
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("txtGuida"));
    text->setOpenExternalLinks(true);
    // Relative picture links in the Markdown are looked up here, as the base tag does for the HTML
    // page.
    text->setSearchPaths({imageFolder});
    QFont font = text->font();
    font.setPointSize(14);
    text->setFont(font);
    text->setMarkdown(teachersGuideMarkdown());
    layout->addWidget(text);
    auto *close = new QPushButton(QStringLiteral("Chiudi"), dialog);
    close->setObjectName(QStringLiteral("cmdChiudi"));
    close->setFont(font);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    layout->addWidget(close);
    dialog->resize(900, 700);
    dialog->show();
    return dialog;
}
} // namespace

QDialog *openTeachersGuide(QWidget *parent, const QString &folder, const QString &imageFolder,
                           const std::function<bool(const QUrl &)> &openExternal)
{
    const QString page = QDir(folder).filePath(QStringLiteral("guida-insegnanti.html"));
    if (QDir().mkpath(folder)
        && writeWholeFile(page, teachersGuideHtml(imageFolder).toUtf8(),
                          WhenFolderLocked::Fail)
        && openExternal && openExternal(QUrl::fromLocalFile(page)))
        return nullptr;
    return showInProgram(parent, imageFolder);
}

QDialog *openTeachersGuide(QWidget *parent)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                        + QStringLiteral("/operazioni");
    // The pictures come from the folder holding the file that guidePath() names.
    return openTeachersGuide(parent, cache, QFileInfo(guidePath()).path(),
                             [](const QUrl &url) { return QDesktopServices::openUrl(url); });
}
