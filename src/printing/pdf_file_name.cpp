/*
 * Builds file names for pages saved as PDF. fileNameSafe cleans a typed piece, pdfFileNameFor
 * joins the cleaned page name, pupil name and date with underscores, and unusedFilePath numbers a
 * name until no file at that path exists.
 */
#include "printing/pdf_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Control characters, and the marks that turn the direction of the text round (they would
// show the name mirrored); joiners, which some letters and emoji need, stay.
bool isDroppedFromFileNames(QChar c)
{
    if (c.category() == QChar::Other_Control)
        return true;
    switch (c.direction()) {
    case QChar::DirLRE: case QChar::DirLRO: case QChar::DirRLE: case QChar::DirRLO:
    case QChar::DirPDF: case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        break;
    }
    // Matched by value: these three directional marks have none of the embedding or isolate
    // direction classes tested above.
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}
} // namespace

QString fileNameSafe(const QString &text)
{
    QString safe;
    for (const QChar c : text) {
        if (isDroppedFromFileNames(c))
            continue;
        // Slashes become hyphens rather than being dropped, so "3/A" stays readable as "3-A".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            safe += QLatin1Char('-');
        else
            safe += c;
    }
    qsizetype start = 0;
    // Leading dots and blanks are stripped, so "..anna" becomes "anna".
    while (start < safe.size()
           && (safe.at(start) == QLatin1Char('.') || safe.at(start).isSpace()))
        ++start;
    return safe.mid(start).trimmed();
}

QString pdfFileNameFor(const QString &pageName, const QString &pupilName, const QDate &day)
{
    QString base = pageName;
    // Removes an existing .pdf ending so the suffix added at the end is not doubled.
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    QStringList parts{fileNameSafe(base)};
    const QString pupil = fileNameSafe(pupilName);
    if (!pupil.isEmpty())
        parts << pupil;
    const QString date = day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // The date is left out when the page name already contains it.
    if (!date.isEmpty() && !base.contains(date))
        parts << date;
    // Drops empty parts, so a blank pupil name leaves no stray underscore.
    parts.removeAll(QString());
    if (parts.isEmpty())
        parts << QStringLiteral("pagina");
    return parts.join(QLatin1Char('_')) + QStringLiteral(".pdf");
}

QString unusedFilePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Numbering starts at 2: "report.pdf" becomes "report (2).pdf". completeBaseName keeps any
    // inner dots of the name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return path;
}
