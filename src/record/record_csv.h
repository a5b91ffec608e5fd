#pragma once

#include "record/record_book.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The drills as a CSV file that a spreadsheet set to Italian opens directly: UTF-8 with a byte
// order mark, fields separated by ';', decimal comma, a header row, CRLF line ends, and fields
// quoted as RFC 4180 says when they hold ';', '"' or a line break.
QByteArray drillsCsv(const QList<DrillSummary> &drills);

// The number facts each pupil has met, in the same form: one row per pupil and fact, pupils in
// the order given, facts by operation (addizione, sottrazione, moltiplicazione, divisione) and
// cell; a and b are the cell of the map (for - and : the result and the number taken away or
// divided by), the state as the map names it, the meetings counted and the date of the last.
// Facts never met are left out.
QByteArray factsCsv(const QList<PupilFactMeetings> &pupils, const FluencyTimes &fluency);

// The facts file written beside a CSV export: "registro-classe.csv" -> "registro-classe-fatti.csv".
QString factsCsvPath(const QString &drillsCsvPath);

// One field, quoted when it must be.
QString csvField(const QString &text);

// The share of right answers of the posed ones in percent with one decimal and a comma
// ("85,0"); empty when nothing was posed.
QString rightSharePercent(int right, int posed);
