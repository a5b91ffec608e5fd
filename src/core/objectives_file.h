#pragma once

#include "core/program_state.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The objectives file: "<exeBaseName>.dat" in the class's folder (core/class_files.h), one line
// holding the operation mode and the objectives set, e.g. " 5  1 \r\n".

QString objectivesFileName(const ProgramState &state);

// What a file's bytes hold. A missing or unreadable first number leaves mode empty; a missing
// or unreadable second number leaves set empty.
struct ObjectivesFileContents {
    std::optional<Integer> mode;
    std::optional<Integer> set;
};
ObjectivesFileContents parseObjectivesFile(const QByteArray &bytes);
QByteArray formatObjectivesFile(Integer mode, Integer set);

// Reads the file into operationMode and objectivesSet. Whatever goes wrong, objectivesSet
// becomes 1 and nothing is reported; a mode outside 1..7 is not taken.
void leggiLivelli(ProgramState &state);
// Writes operationMode and objectivesSet; the old file stays whole if writing fails.
// Returns whether the file was written (callers show nothing either way).
bool saveObjectivesFile(const ProgramState &state);
