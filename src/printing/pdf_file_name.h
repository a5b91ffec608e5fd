#pragma once

#include <QDate>
#include <QString>

// A piece of a file name taken from what a user typed: no slashes, no control or
// direction-changing characters, no leading dots or blanks (a hidden file, or "..").
QString fileNameSafe(const QString &text);

// The name a page is saved under when the printer cannot take it: the page's own name, the
// pupil's name when there is one, and the day (unless the page's name holds it already),
// e.g. "attestato_Anna_2026-12-13.pdf".
QString pdfFileNameFor(const QString &pageName, const QString &pupilName, const QDate &day);

// `name` in `folder`, or, when a file of that name is there already, the first of
// "name (2).pdf", "name (3).pdf", ... that is not: a saved page never replaces another.
QString unusedFilePath(const QString &folder, const QString &name);
