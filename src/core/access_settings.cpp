#include "core/access_settings.h"

#include "core/class_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
using S = AccessSettings;

// The words written to the file for each choice, in the order of the enum.
const QStringList kInputMethods = {QStringLiteral("mouse-tastiera"), QStringLiteral("due-sensori"),
                                   QStringLiteral("un-sensore"), QStringLiteral("puntamento")};
const QStringList kSwitchInputs = {QStringLiteral("spazio"), QStringLiteral("invio"),
                                   QStringLiteral("qualsiasi-tasto"), QStringLiteral("clic")};
const QStringList kHighlightSizes = {QStringLiteral("piccolo"), QStringLiteral("grande")};

template <typename E>
E readChoice(const QSettings &ini, const QString &key, const QStringList &words, E fallback)
{
    const qsizetype i = words.indexOf(ini.value(key).toString().trimmed().toLower());
    return i < 0 ? fallback : E(i);
}

// A whole number in the file, or nothing when the text is no number. A fraction counts as the
// nearest whole number.
std::optional<double> readNumber(const QSettings &ini, const QString &key)
{
    if (!ini.contains(key))
        return std::nullopt;
    bool ok = false;
    const double value = ini.value(key).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int readMs(const QSettings &ini, const QString &key, int lo, int hi, int fallback, int step = 1)
{
    const std::optional<double> value = readNumber(ini, key);
    if (!value)
        return fallback;
    const double clamped = std::clamp(*value, double(lo), double(hi));
    return int(std::lround(clamped / step)) * step;
}

bool readFlag(const QSettings &ini, const QString &key, bool fallback)
{
    const QString text = ini.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}
} // namespace

QString accessSettingsFileName(const ProgramState &state)
{
    return state.exeBaseName + QStringLiteral(".ini");
}

QString accessSettingsPath(const ProgramState &state)
{
    return classFilesFolder().filePath(accessSettingsFileName(state));
}

AccessSettings loadAccessSettings(const QString &path)
{
    AccessSettings s;
    // A folder or a pipe of that name is no settings file (and a pipe would block the read).
    if (!QFileInfo(path).isFile())
        return s;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return s;
    s.inputMethod = readChoice(ini, QStringLiteral("ingresso/metodo"), kInputMethods, s.inputMethod);
    s.switchInput = readChoice(ini, QStringLiteral("ingresso/sensore"), kSwitchInputs, s.switchInput);
    s.scanIntervalMs = readMs(ini, QStringLiteral("scansione/intervallo_ms"), S::kIntervalMin,
                              S::kIntervalMax, S::kIntervalDefault, S::kIntervalStep);
    // Left out, the first stop stays one interval more, whatever the interval is.
    s.firstStopExtraMs = readMs(ini, QStringLiteral("scansione/prima_fermata_extra_ms"), 0,
                                S::kFirstStopExtraMax, s.scanIntervalMs, S::kIntervalStep);
    s.roundsBeforePause = readMs(ini, QStringLiteral("scansione/giri_prima_della_pausa"),
                                 S::kRoundsMin, S::kRoundsMax, S::kRoundsDefault);
    s.acceptanceMs = readMs(ini, QStringLiteral("tremore/accettazione_ms"), 0, S::kAcceptanceMax, 0);
    s.pauseAfterChoiceMs = readMs(ini, QStringLiteral("tremore/pausa_dopo_scelta_ms"), 0,
                                  S::kPauseAfterChoiceMax, S::kPauseAfterChoiceDefault);
    s.dwellMs = readMs(ini, QStringLiteral("puntamento/sosta_ms"), S::kDwellMin, S::kDwellMax,
                       S::kDwellDefault, S::kDwellStep);
    s.tolerancePx = readMs(ini, QStringLiteral("puntamento/tolleranza_px"), 0, S::kToleranceMax,
                           S::kToleranceDefault);
    s.highlightSize = readChoice(ini, QStringLiteral("evidenziazione/dimensione"), kHighlightSizes,
                                 s.highlightSize);
    s.speech = readFlag(ini, QStringLiteral("voce/attiva"), s.speech);
    s.readHighlighted = readFlag(ini, QStringLiteral("voce/leggi_tasto_evidenziato"),
                                 s.readHighlighted);
    return s;
}

bool saveAccessSettings(const QString &path, const AccessSettings &s)
{
    QSettings ini(path, QSettings::IniFormat);
    // Its own groups are written anew; the file's other groups (the teacher's fluency times)
    // stay as they are.
    for (const char *group : {"ingresso", "scansione", "tremore", "evidenziazione", "voce"})
        ini.remove(QLatin1String(group));
    ini.setValue(QStringLiteral("ingresso/metodo"), kInputMethods[int(s.inputMethod)]);
    ini.setValue(QStringLiteral("ingresso/sensore"), kSwitchInputs[int(s.switchInput)]);
    ini.setValue(QStringLiteral("scansione/intervallo_ms"), s.scanIntervalMs);
    ini.setValue(QStringLiteral("scansione/prima_fermata_extra_ms"), s.firstStopExtraMs);
    ini.setValue(QStringLiteral("scansione/giri_prima_della_pausa"), s.roundsBeforePause);
    ini.setValue(QStringLiteral("tremore/accettazione_ms"), s.acceptanceMs);
    ini.setValue(QStringLiteral("tremore/pausa_dopo_scelta_ms"), s.pauseAfterChoiceMs);
    ini.setValue(QStringLiteral("puntamento/sosta_ms"), s.dwellMs);
    ini.setValue(QStringLiteral("puntamento/tolleranza_px"), s.tolerancePx);
    ini.setValue(QStringLiteral("evidenziazione/dimensione"), kHighlightSizes[int(s.highlightSize)]);
    ini.setValue(QStringLiteral("voce/attiva"), s.speech);
    ini.setValue(QStringLiteral("voce/leggi_tasto_evidenziato"), s.readHighlighted);
    // QSettings writes on sync; only then does its status tell whether the file was written.
    ini.sync();
    return ini.status() == QSettings::NoError;
}
