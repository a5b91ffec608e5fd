#pragma once

#include <QDir>
#include <QString>

// Where a class's files live: the objectives file ("<exeBaseName>.dat"), the access settings
// ("<exeBaseName>.ini") and the record book ("<exeBaseName>-registro.sqlite").
//
// A program started in a folder it can write keeps them there, so a copy of the program per
// class, each in its own folder, keeps its own. Started from the menu entry (which asks for the
// user's folder) or from a folder it cannot write, it keeps them in the user's data folder
// (~/.local/share/operazioni/), made on first use.

// The folder of the class's files for the whole run, decided once at start; until then (and
// after setting an empty path) the current folder, as in tests.
void setClassFilesFolder(const QString &folder);
QDir classFilesFolder();

struct ClassFilesChoice {
    QString folder;    // absolute path of the folder to use
    QString problem;   // empty, or the one Italian message to show: nothing will be kept
};

// Decides the folder at start. `userFolderAsked`: the command line asked for the user's data
// folder. `userDataFolder`: that folder (QStandardPaths::AppDataLocation), made here when it
// is chosen and missing. When it cannot be made either, `problem` says that the drills will not
// be kept, and `folder` is that folder (nothing can be written there), or the current folder
// when no user folder is known.
ClassFilesChoice chooseClassFilesFolder(const QString &currentFolder, bool userFolderAsked,
                                        const QString &userDataFolder);

// What is wrong with a class name given on the command line, in Italian; empty when it can
// name the class's files (letters and digits, "-" and "_" after the first, at most kMaxClassNameLength).
QString classNameProblem(const QString &name);
constexpr int kMaxClassNameLength = 40;
