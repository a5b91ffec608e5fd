#pragma once

#include "printing/page.h"
#include "printing/page_cursor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Round numbers instead of a font's: a line is 25 twips per point high and every character
// 12 twips per point wide (0.6 em, as in Courier), so expected positions can be worked out
// by hand.
class FixedMetrics final : public TextMetrics {
public:
    double lineHeight(const PageFont &font) const override { return font.pointSize * 25; }
    double textWidth(const PageFont &font, const QString &text) const override
    {
        return font.pointSize * 12 * text.size();
    }
};

// One text of a page as "x,y family size[ b] | text", for comparing pages line by line.
QString describe(const PageText &text);
QStringList describe(const Page &page);

// A word as `pdftotext -bbox` reads it, in points from the paper's top-left corner.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of one page (the first unless told); no value when pdftotext cannot be run or
// fails.
std::optional<QList<PdfWord>> readPdfWords(const QString &pdfPath, QString *error = nullptr,
                                           int page = 1);
// The number of pages `pdfinfo` reports; 0 when it cannot tell.
int pdfPageCount(const QString &pdfPath);
// The font names `pdffonts` lists.
QStringList pdfFontNames(const QString &pdfPath);

// The words whose top stands within `tolerance` points of `top`, left to right.
QList<PdfWord> wordsOnLine(const QList<PdfWord> &words, double top, double tolerance = 2.0);
// Their texts joined by single blanks.
QString joined(const QList<PdfWord> &words);
// A text with every run of blanks made one blank and no blanks at the ends.
QString singleBlanks(const QString &text);

bool pdftotextAvailable();
