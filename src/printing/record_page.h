#pragma once

#include "printing/page.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One pupil's page of the teacher's record book: a heading, the drills as a table (newest
// first, as many as fit) and the chart of the share of right answers under it.

// The columns of a row, in the order of kRecordColumns.
using RecordPageRow = QStringList;

inline const QStringList kRecordColumns = {
    QStringLiteral("Data"),    QStringLiteral("Operazione"), QStringLiteral("Obiettivo"),
    QStringLiteral("Livello"), QStringLiteral("Esatte"),     QStringLiteral("Tempo"),
    QStringLiteral("Voto")};

// At most this many rows are printed, fewer when long texts take two lines; a line under the
// table says how many were left out.
inline constexpr int kRecordPageRows = 25;

class TextMetrics;

// The text broken into lines no wider than `width` twips, at blanks; a word wider than that is
// broken where it reaches the edge. An empty text is one empty line.
QStringList wrapToWidth(const TextMetrics &metrics, const PageFont &font, const QString &text,
                        double width);

Page recordPage(const QString &pupilLabel, const QString &dateText,
                const QList<RecordPageRow> &rows, const QImage &chart);
