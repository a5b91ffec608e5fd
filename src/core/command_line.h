#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's command line, read before any window is opened, so that --help and --version
// answer at a console without a desktop. Started with no arguments the program behaves as it
// always has. The texts of --help are those of the manual page too (src/make_manpage.cpp).

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // --classe NOME: the class's files are named NOME.dat, NOME.ini, NOME-registro.sqlite
    // instead of after the program; empty when not given.
    QString className;
    // --cartella-utente: keep the class's files in the user's data folder, even when the
    // current folder can be written (the menu entry starts the program so).
    bool userFolder = false;
    // Refuse: what is wrong, in Italian, for the standard error.
    QString problem;
};

// `arguments` as argv holds them, the program's own path first.
CommandLine readCommandLine(const QStringList &arguments);

// One option as --help and the manual page show it.
struct OptionText {
    QStringList names;      // without dashes: "h", "help"
    QString valueName;      // empty for a switch
    QString description;    // one paragraph, Italian
};
const QList<OptionText> &commandLineOptions();

QString programVersion();   // "1.0.3"
// What the program is, one paragraph each: the opening of --help and of the manual page.
QStringList programDescription();
// Where the class's files are, one paragraph each.
QStringList filesDescription();
// Where the teachers' guide is installed.
QString guidePath();

QString helpText(const QString &programName);
QString versionText(const QString &programName);
// The manual page in roff (man(7)), Italian, from the same texts as --help.
QString manualPage(const QString &programName, const QString &date);
