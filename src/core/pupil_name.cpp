#include "core/pupil_name.h"

#include <QChar>
#include <QList>
#include <QTextBoundaryFinder>

namespace {
// Where each character (grapheme cluster) starts, and the end of the text.
QList<qsizetype> characterBounds(const QString &text)
{
    QList<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
        bounds.append(b);
    return bounds;
}
} // namespace

bool isStrippedFromName(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    return c == 0x061C                        // Arabic letter mark
           || c == 0x200E || c == 0x200F      // left-to-right and right-to-left marks
           || (c >= 0x202A && c <= 0x202E)    // embeddings, pop, overrides
           || (c >= 0x2066 && c <= 0x2069);   // isolates
}

EditedName fitPupilName(const QString &text, int cursor, int maxLength)
{
    EditedName result;
    const int before = qBound(0, cursor, int(text.size()));
    cursor = before;
    result.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                   && text.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : char32_t(text.at(i).unicode());
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        if (!isStrippedFromName(c))
            result.text.append(text.mid(i, units));
        else if (i < before)
            cursor -= int(units);
        i += units;
    }
    result.cursor = cursor;

    const QList<qsizetype> bounds = characterBounds(result.text);
    const qsizetype count = bounds.size() - 1;
    if (count <= maxLength)
        return result;

    // Drop the excess characters that end at or before the cursor, the latest first; what is
    // still too long loses its end.
    qsizetype excess = count - maxLength;
    qsizetype at = 0;
    while (at + 1 < bounds.size() && bounds[at + 1] <= result.cursor)
        ++at;
    // at = the number of whole characters before the cursor.
    const qsizetype dropBefore = qMin(excess, at);
    const qsizetype from = bounds[at - dropBefore];
    const qsizetype to = bounds[at];
    result.text.remove(from, to - from);
    result.cursor = int(from);
    excess -= dropBefore;
    if (excess > 0) {
        const qsizetype keepEnd = characterBounds(result.text).at(maxLength);
        result.text.truncate(keepEnd);
        result.cursor = qMin(result.cursor, int(keepEnd));
    }
    return result;
}

QString normalisePupilName(const QString &name)
{
    if (name.isEmpty())
        return name;
    // A character outside the basic plane takes two code units; keep them together.
    const qsizetype first =
        name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(first).toUpper() + name.mid(first).toLower();
}
