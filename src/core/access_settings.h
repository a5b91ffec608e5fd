#pragma once

#include "core/program_state.h"

#include <QString>

#include <span>

// How a pupil works the program and what helps them: kept in "<exeBaseName>.ini" beside the
// objectives file, which stays untouched. Times are in milliseconds.
struct AccessSettings {
    // Dwell: the pupil only points, and chooses by resting the pointer on a button.
    enum class InputMethod { MouseKeyboard, TwoSwitches, OneSwitch, Dwell };
    enum class SwitchInput { Space, Enter, AnyKey, MouseClick };
    enum class HighlightSize { Small, Large };

    static constexpr int kIntervalMin = 500, kIntervalMax = 5000, kIntervalStep = 100;
    static constexpr int kIntervalDefault = 1500;
    // The first stop of a screen may stay up to two longest intervals longer.
    static constexpr int kFirstStopExtraMax = 2 * kIntervalMax;
    static constexpr int kRoundsMin = 1, kRoundsMax = 5, kRoundsDefault = 3;
    static constexpr int kAcceptanceMax = 500;
    static constexpr int kPauseAfterChoiceMax = 2000, kPauseAfterChoiceDefault = 500;
    static constexpr int kDwellMin = 500, kDwellMax = 3000, kDwellStep = 100, kDwellDefault = 1200;
    // Pixels at 1280 x 800, scaled with the window's height.
    static constexpr int kToleranceMax = 30, kToleranceDefault = 12;

    InputMethod inputMethod = InputMethod::MouseKeyboard;
    int scanIntervalMs = kIntervalDefault;
    // Extra time on the first stop of a screen, so the pupil can see where the scan begins.
    int firstStopExtraMs = kIntervalDefault;
    int roundsBeforePause = kRoundsDefault;
    SwitchInput switchInput = SwitchInput::Space;
    int acceptanceMs = 0;
    int pauseAfterChoiceMs = kPauseAfterChoiceDefault;
    HighlightSize highlightSize = HighlightSize::Small;
    bool speech = false;
    bool readHighlighted = false;
    // How long the pointer rests on a button to choose it, and how far it may wander meanwhile.
    int dwellMs = kDwellDefault;
    int tolerancePx = kToleranceDefault;

    bool operator==(const AccessSettings &) const = default;
};

// How a numeric setting is shown to the teacher.
enum class AccessUnit { Seconds, Milliseconds, Count, Pixels };

// One setting of AccessSettings: where it sits in the file, what it may hold and how the access
// screen names it. Loading, saving and the screen's "-" and "+" all read these rows.
struct AccessSettingRow {
    enum class Kind { Choice, Number, Flag };
    Kind kind;
    const char *key;       // "group/key" in the file
    const char *caption;   // above the setting on the access screen
    // Choice: the value is an index into `words`, the words written to the file.
    int (*choiceOf)(const AccessSettings &) = nullptr;
    void (*setChoice)(AccessSettings &, int) = nullptr;
    std::span<const char *const> words = {};
    // Number: kept between min and max; the file's value is rounded to a multiple of `grain`,
    // the screen's "-" and "+" move it by `step`.
    int AccessSettings::*number = nullptr;
    int min = 0, max = 0, step = 1, grain = 1;
    int fallback = 0;
    // When the file leaves it out, the number takes the value of this one (read before it)
    // instead of `fallback`.
    int AccessSettings::*follows = nullptr;
    AccessUnit unit = AccessUnit::Count;
    // Flag.
    bool AccessSettings::*flag = nullptr;

    // A number brought into [min, max], as "-" and "+" and the file leave it.
    int clamp(int value) const;
};

// Every setting, in the order they are written to the file.
std::span<const AccessSettingRow> accessSettingRows();
// The row of a numeric setting; nullptr for a member that is none.
const AccessSettingRow *accessNumberRow(int AccessSettings::*member);
// "1,5 s", "150 ms", "12 px", "3": the decimal comma, as Italian pupils and teachers write it.
QString accessValueText(int value, AccessUnit unit);

// "<exeBaseName>.ini".
QString accessSettingsFileName(const ProgramState &state);

// Reads the settings at path. A missing, unreadable or malformed file, or a value that makes
// no sense, gives the default of that value; numbers out of range are brought into range.
AccessSettings loadAccessSettings(const QString &path);
// Writes every setting to path; false when the file could not be written.
bool saveAccessSettings(const QString &path, const AccessSettings &settings);

// The settings file of the program in the class's folder, where the objectives file lives.
QString accessSettingsPath(const ProgramState &state);
