/*
 * Reads and writes the two fluency times as keys of one INI group: each value read is checked
 * against 1..10 and replaced by the caller's default when missing or out of range, and saving sets
 * only those two keys through QSettings.
 */
#include "record/fluency_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kAdditionKey = QStringLiteral("fluidita/secondi_addizioni_sottrazioni");
const QString kMultiplicationKey = QStringLiteral("fluidita/secondi_moltiplicazioni_divisioni");

int readSeconds(const QSettings &ini, const QString &key, int fallback)
{
    bool ok = false;
    // The value is trimmed first, so " 4 " reads as 4; text such as "abc", an empty value or a
    // missing key leave ok false, and 0 or 11 fail the range, so each of these gives the fallback.
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= kFluencySecondsMin && value <= kFluencySecondsMax ? value : fallback;
}

} // namespace

FluencyTimes loadFluencyTimes(const QString &path)
{
    // The default-constructed times are both the answer for an unusable file and the fallbacks
    // passed to readSeconds below.
    FluencyTimes times;
    // A folder or a pipe of that name is no settings file.
    if (!QFileInfo(path).isFile())
        return times;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return times;
    times.additionSubtraction = readSeconds(ini, kAdditionKey, times.additionSubtraction);
    times.multiplicationDivision =
        readSeconds(ini, kMultiplicationKey, times.multiplicationDivision);
    return times;
}

bool saveFluencyTimes(const QString &path, const FluencyTimes &times)
{
    if (QFileInfo(path).isDir())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(kAdditionKey, times.additionSubtraction);
    ini.setValue(kMultiplicationKey, times.multiplicationDivision);
    // sync writes the file now, so the status checked next reports a failed write before
    // returning.
    ini.sync();
    return ini.status() == QSettings::NoError;
}
