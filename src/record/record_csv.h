#pragma once

#include "record/record_book.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The drills as a CSV file that a spreadsheet set to Italian opens directly: UTF-8 with a byte
// order mark, fields separated by ';', decimal comma, a header row, CRLF line ends, and fields
// quoted as RFC 4180 says when they hold ';', '"' or a line break.
QByteArray drillsCsv(const QList<DrillSummary> &drills);

// One field, quoted when it must be.
QString csvField(const QString &text);

// The share of right answers of the posed ones in percent with one decimal and a comma
// ("85,0"); empty when nothing was posed.
QString rightSharePercent(int right, int posed);
