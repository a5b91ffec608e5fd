/*
 * Book file name, e.g. "classe3a" gives "classe3a-registro.sqlite".
 */
#include "record/record_book.h"

QString RecordBook::fileNameFor(const QString &exeBaseName)
{
    return exeBaseName + QStringLiteral("-registro.sqlite");
}
