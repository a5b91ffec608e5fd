/*
 * Shared helpers for the printing tests: they turn page texts into comparable strings and read a
 * printed PDF back through the command-line tools pdftotext, pdfinfo and pdffonts. Each tool runs
 * as a child process through run, which returns its standard output only when the tool finished
 * within a minute with exit code zero. Callers turn a failure into no value, 0 or an empty list.
 * readPdfWords parses the bounding-box HTML into PdfWord values, which wordsOnLine and joined then
 * gather into one line of text.
 */
#include "support_printing.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

QString describe(const PageText &t)
{
    // The fields are x and y, family, size, then " b" only when bold, then the text; e.g. a bold
    // 20 pt Arial text at 1720,719 reads "1720,719 Arial 20 b | ATTESTATO DI MERITO".
    return QStringLiteral("%1,%2 %3 %4%5 | %6")
        .arg(t.x)
        .arg(t.y)
        .arg(t.font.family)
        .arg(t.font.pointSize)
        .arg(t.font.bold ? QStringLiteral(" b") : QString())
        .arg(t.text);
}

QStringList describe(const Page &page)
{
    QStringList lines;
    for (const PageText &t : page.texts)
        lines.append(describe(t));
    return lines;
}

namespace {
// &amp; is replaced last, so an escaped entity such as &amp;lt; comes out as the literal &lt; and
// not as <.
QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// A timeout after 60000 ms, a crash or a non-zero exit code all give no value. When the caller
// passed an error string, it receives the program's name, its standard error and Qt's error text.
std::optional<QString> run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError())
                + p.errorString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

bool pdftotextAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

std::optional<QList<PdfWord>> readPdfWords(const QString &pdfPath, QString *error, int page)
{
    // -f and -l limit the conversion to the one page, and "-" sends the HTML to standard output,
    // where run captures it.
    const QString number = QString::number(page);
    const auto html = run(QStringLiteral("pdftotext"),
                          {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                           QStringLiteral("-l"), number, pdfPath, QStringLiteral("-")},
                          error);
    if (!html)
        return std::nullopt;
    // Each word element carries its box as four numbers, which may be negative or fractional, then
    // its escaped text. The lazy .*? stops at the first </word>, so neighbouring words on one line
    // stay apart.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">(.*?)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(*html); it.hasNext();) {
        const auto m = it.next();
        words.append({unescape(m.captured(5)), m.captured(1).toDouble(),
                      m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

int pdfPageCount(const QString &pdfPath)
{
    const auto out = run(QStringLiteral("pdfinfo"), {pdfPath}, nullptr);
    if (!out)
        return 0;
    // MultilineOption lets ^ match at the start of the "Pages:" line wherever it stands in
    // pdfinfo's report, not only on the first line.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const auto m = pages.match(*out);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList pdfFontNames(const QString &pdfPath)
{
    const auto out = run(QStringLiteral("pdffonts"), {pdfPath}, nullptr);
    QStringList names;
    if (!out)
        return names;
    const QStringList lines = out->split(QLatin1Char('\n'));
    // Two heading lines, then one font a line, its name first.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // SectionSkipEmpty ignores leading and repeated blanks, so the first non-blank field is
        // the name; blank lines, such as a trailing one, give an empty name and are skipped.
        const QString name = lines.at(i).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<PdfWord> wordsOnLine(const QList<PdfWord> &words, double top, double tolerance)
{
    QList<PdfWord> line;
    for (const PdfWord &w : words) {
        // Only the tops are compared, so words of different heights still belong to one line when
        // their tops lie within the tolerance.
        if (std::abs(w.yMin - top) <= tolerance)
            line.append(w);
    }
    // Sorting by xMin puts the words in reading order, whatever order pdftotext wrote them in.
    std::sort(line.begin(), line.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    return line;
}

QString joined(const QList<PdfWord> &words)
{
    QStringList texts;
    for (const PdfWord &w : words)
        texts.append(w.text);
    return texts.join(QLatin1Char(' '));
}

QString singleBlanks(const QString &text)
{
    return text.simplified();
}
