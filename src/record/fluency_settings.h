#pragma once

#include "engine/facts.h"

#include <QString>

// The teacher's fluency times, kept in the program's "<exeBaseName>.ini" (accessSettingsPath)
// in a group of their own, "fluidita":
//
//   [fluidita]
//   secondi_addizioni_sottrazioni=3
//   secondi_moltiplicazioni_divisioni=4
//
// The other groups of the file are left as they are.

inline constexpr int kFluencySecondsMin = 1;
inline constexpr int kFluencySecondsMax = 10;

// The times at path; a missing file, a missing key or a value outside 1..10 gives the default
// for that time.
FluencyTimes loadFluencyTimes(const QString &path);
// Writes the two times; false when the file could not be written.
bool saveFluencyTimes(const QString &path, const FluencyTimes &times);
