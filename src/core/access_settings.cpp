/*
 * Reads and writes the access settings in an INI file through one table of rows, each tying a key
 * and a caption to an AccessSettings member held as a choice among words, a bounded number or a
 * flag. Loading starts from default-constructed settings and walks the rows in table order,
 * keeping the current value for any key that is missing or unreadable. Saving clears its own
 * groups and writes every row back, then syncs. The same table also serves lookups by member, and
 * accessValueText turns a number into text with its unit.
 */
#include "core/access_settings.h"

#include "core/class_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {
using S = AccessSettings;
using Row = AccessSettingRow;

// The words written to the file for each choice, in the order of the enum.
constexpr const char *kInputMethods[] = {"mouse-tastiera", "due-sensori", "un-sensore",
                                         "puntamento"};
constexpr const char *kSwitchInputs[] = {"spazio", "invio", "qualsiasi-tasto", "clic"};
constexpr const char *kHighlightSizes[] = {"piccolo", "grande"};

// The member is a template argument, so both lambdas reach it without any capture; the enum
// travels as an int that indexes words, so words must list one word per enum value, in enum order.
template <typename E, E S::*member>
Row choice(const char *key, const char *caption, std::span<const char *const> words)
{
    Row row{Row::Kind::Choice, key, caption};
    row.choiceOf = [](const S &s) { return int(s.*member); };
    row.setChoice = [](S &s, int i) { s.*member = E(i); };
    row.words = words;
    return row;
}

// grain is the multiple a value read from the file is rounded to; fallback is taken when the key
// is missing or holds no number, unless follows names a member whose value is taken instead.
Row number(const char *key, const char *caption, int S::*member, int min, int max, int step,
           int grain, int fallback, AccessUnit unit, int S::*follows = nullptr)
{
    Row row{Row::Kind::Number, key, caption};
    row.number = member;
    row.min = min;
    row.max = max;
    row.step = step;
    row.grain = grain;
    row.fallback = fallback;
    row.follows = follows;
    row.unit = unit;
    return row;
}

Row flag(const char *key, const char *caption, bool S::*member)
{
    Row row{Row::Kind::Flag, key, caption};
    row.flag = member;
    return row;
}

// Built once on first call and never changed afterwards, so the row pointers accessNumberRow
// returns and the span accessSettingRows gives stay valid for the whole run.
const std::vector<Row> &rows()
{
    using U = AccessUnit;
    static const std::vector<Row> table = {
        choice<S::InputMethod, &S::inputMethod>("ingresso/metodo", "Metodo di accesso",
                                                kInputMethods),
        choice<S::SwitchInput, &S::switchInput>("ingresso/sensore", "Il sensore è",
                                                kSwitchInputs),
        number("scansione/intervallo_ms", "Intervallo di scansione", &S::scanIntervalMs,
               S::kIntervalMin, S::kIntervalMax, S::kIntervalStep, S::kIntervalStep,
               S::kIntervalDefault, U::Seconds),
        // Left out, the first stop stays one interval more, whatever the interval is.
        number("scansione/prima_fermata_extra_ms", "Tempo in più sulla prima fermata",
               &S::firstStopExtraMs, 0, S::kFirstStopExtraMax, 500, S::kIntervalStep,
               S::kIntervalDefault, U::Seconds, &S::scanIntervalMs),
        number("scansione/giri_prima_della_pausa", "Giri senza scelta prima della pausa",
               &S::roundsBeforePause, S::kRoundsMin, S::kRoundsMax, 1, 1, S::kRoundsDefault,
               U::Count),
        number("tremore/accettazione_ms", "Tempo di accettazione del sensore", &S::acceptanceMs, 0,
               S::kAcceptanceMax, 50, 1, 0, U::Milliseconds),
        number("tremore/pausa_dopo_scelta_ms", "Pausa dopo una scelta", &S::pauseAfterChoiceMs, 0,
               S::kPauseAfterChoiceMax, 100, 1, S::kPauseAfterChoiceDefault, U::Milliseconds),
        number("puntamento/sosta_ms", "Tempo di sosta", &S::dwellMs, S::kDwellMin, S::kDwellMax,
               S::kDwellStep, S::kDwellStep, S::kDwellDefault, U::Seconds),
        number("puntamento/tolleranza_px", "Tolleranza", &S::tolerancePx, 0, S::kToleranceMax, 1,
               1, S::kToleranceDefault, U::Pixels),
        choice<S::HighlightSize, &S::highlightSize>("evidenziazione/dimensione",
                                                    "Cornice del tasto evidenziato",
                                                    kHighlightSizes),
        flag("voce/attiva", "Voce", &S::speech),
        flag("voce/leggi_tasto_evidenziato", "Leggi il tasto evidenziato", &S::readHighlighted),
    };
    return table;
}

// Matching ignores surrounding blanks and case, so " Due-Sensori " gives index 1; unknown text or
// a missing key gives fallback.
int readChoice(const QSettings &ini, const Row &row, int fallback)
{
    const QString text = ini.value(QLatin1String(row.key)).toString().trimmed().toLower();
    for (size_t i = 0; i < row.words.size(); ++i)
        if (text == QLatin1String(row.words[i]))
            return int(i);
    return fallback;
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

// The value is clamped to the row's range first and only then rounded to a multiple of grain: with
// a maximum of 5000 and a grain of 500, 1740 is 3.48 grains, rounded to 3, giving 1500, and 9000
// clamps to 5000 and stays 5000.
int readMs(const QSettings &ini, const Row &row, int fallback)
{
    const std::optional<double> value = readNumber(ini, QLatin1String(row.key));
    if (!value)
        return fallback;
    const double clamped = std::clamp(*value, double(row.min), double(row.max));
    return int(std::lround(clamped / row.grain)) * row.grain;
}

// Accepts the words QSettings writes for a bool and also 1 and 0; any other text, a missing key
// included, keeps fallback.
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

int AccessSettingRow::clamp(int value) const
{
    return std::clamp(value, min, max);
}

std::span<const AccessSettingRow> accessSettingRows()
{
    return rows();
}

// Linear search of the table by member pointer; returns nullptr when no number row holds that
// member.
const AccessSettingRow *accessNumberRow(int AccessSettings::*member)
{
    for (const Row &row : rows())
        if (row.kind == Row::Kind::Number && row.number == member)
            return &row;
    return nullptr;
}

// Seconds are shown from milliseconds with one decimal and a comma: 1500 gives "1,5 s". Count has
// no unit and falls through to the plain number.
QString accessValueText(int value, AccessUnit unit)
{
    switch (unit) {
    case AccessUnit::Seconds:
        return QString::number(value / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
               + QStringLiteral(" s");
    case AccessUnit::Milliseconds:
        return QStringLiteral("%1 ms").arg(value);
    case AccessUnit::Pixels:
        return QStringLiteral("%1 px").arg(value);
    case AccessUnit::Count:
        break;
    }
    return QString::number(value);
}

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
    for (const Row &row : rows()) {
        const QString key = QLatin1String(row.key);
        switch (row.kind) {
        case Row::Kind::Choice:
            // The fallback is the member's current value, which here is still the default of a
            // fresh AccessSettings.
            row.setChoice(s, readChoice(ini, row, row.choiceOf(s)));
            break;
        case Row::Kind::Number:
            // Rows are read in table order, so when follows is set its member has already been
            // read from this same file; the first-stop extra therefore falls back to the interval
            // just read, not to the default interval.
            s.*row.number = readMs(ini, row, row.follows ? s.*row.follows : row.fallback);
            break;
        case Row::Kind::Flag:
            s.*row.flag = readFlag(ini, key, s.*row.flag);
            break;
        }
    }
    return s;
}

bool saveAccessSettings(const QString &path, const AccessSettings &s)
{
    QSettings ini(path, QSettings::IniFormat);
    // Its own groups are written anew; the file's other groups (the teacher's fluency times)
    // stay as they are.
    for (const char *group : {"ingresso", "scansione", "tremore", "evidenziazione", "voce"})
        ini.remove(QLatin1String(group));
    for (const Row &row : rows()) {
        const QString key = QLatin1String(row.key);
        switch (row.kind) {
        case Row::Kind::Choice:
            // The stored choice indexes words directly, so it must lie within the row's word list.
            ini.setValue(key, QString::fromLatin1(row.words[size_t(row.choiceOf(s))]));
            break;
        case Row::Kind::Number:
            // Numbers are written exactly as held, with no clamping or rounding; both of those
            // happen only when the file is loaded.
            ini.setValue(key, s.*row.number);
            break;
        case Row::Kind::Flag:
            ini.setValue(key, s.*row.flag);
            break;
        }
    }
    // QSettings writes on sync; only then does its status tell whether the file was written.
    ini.sync();
    return ini.status() == QSettings::NoError;
}
