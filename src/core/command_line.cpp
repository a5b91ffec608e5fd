/*
 * Reads the program's arguments into a CommandLine and builds the texts of --help, --version and
 * the manual page. One list of options feeds the parser, the help text and the manual page alike,
 * and the description and file paragraphs are shared by help and manual page. Parsing refuses
 * unknown options, stray words and a repeated or unusable class name, and gives its reasons in
 * Italian with a pointer to --help. Help text is wrapped to 79 columns, while the manual page
 * passes every text through a roff escaper so that dashes, backslashes and accented letters come
 * out as written.
 */
#include "core/command_line.h"

#include "core/class_files.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifndef OPERAZIONI_VERSION
#error "OPERAZIONI_VERSION is set by src/core/CMakeLists.txt from the project's version"
#endif
#ifndef OPERAZIONI_DOC_DIR
#error "OPERAZIONI_DOC_DIR is set by src/core/CMakeLists.txt from the install folders"
#endif

namespace {
const QString kClassOption = QStringLiteral("classe");
const QString kUserFolderOption = QStringLiteral("cartella-utente");

// A one-letter name takes one dash, a longer one two: "h" gives "-h", "classe" gives "--classe".
// The parser's unknown names come without dashes, so the refusal message rebuilds them here too.
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// All names joined by commas, then the value's name: "-h, --help", or "--classe NOME".
QString optionSynopsis(const OptionText &o)
{
    QStringList names;
    for (const QString &n : o.names)
        names << dashed(n);
    QString text = names.join(QStringLiteral(", "));
    if (!o.valueName.isEmpty())
        text += QLatin1Char(' ') + o.valueName;
    return text;
}

// Breaks text into lines of at most `width` characters, each after `indent` blanks.
QString wrapped(const QString &text, int indent, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word goes onto the line only while indent, line, one blank and word fit in width: with
        // indent 6 and a 70-character line, a 3-character word needs 80 columns and starts a new
        // line. A word longer than the width still goes on, alone, because an empty line never
        // breaks.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    const QString pad(indent, QLatin1Char(' '));
    // The pad goes before the first line and after each line break, so every line is indented;
    // empty text gives the pad alone.
    return pad + lines.join(QLatin1Char('\n') + pad);
}

// roff text: a backslash and a dash written out, anything beyond ASCII as its code point, and
// no line starting with a control character.
QString roff(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            out += QStringLiteral("\\-");
        else if (c.unicode() > 127)
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += c;
    }
    // A line opening with "." or "'" would be read as a roff request; the zero-width "\&" in front
    // keeps it as text.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}
} // namespace

const QList<OptionText> &commandLineOptions()
{
    // Built once, on first use, and returned by reference: the parser, the help text and the
    // manual page all read this list, so an option added here shows up in all three.
    static const QList<OptionText> options = {
        {{kClassOption}, QStringLiteral("NOME"),
         QStringLiteral("Usa gli obiettivi, le impostazioni e il registro della classe NOME "
                        "(NOME.dat, NOME.ini e NOME-registro.sqlite), come farebbe una copia del "
                        "programma chiamata NOME. Il nome può avere solo lettere, cifre, «-» e "
                        "«_», per esempio 3A.")},
        {{kUserFolderOption}, {},
         QStringLiteral("Tiene i file della classe nella cartella dei dati dell'utente anche "
                        "quando la cartella corrente si può scrivere. La voce del menu avvia il "
                        "programma così.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, {},
         QStringLiteral("Mostra questo aiuto ed esce.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {},
         QStringLiteral("Mostra la versione del programma ed esce.")},
    };
    return options;
}

QString programVersion()
{
    return QStringLiteral(OPERAZIONI_VERSION);
}

QStringList programDescription()
{
    return {
        QStringLiteral("Esercizi di calcolo in riga per la scuola primaria: addizioni, "
                       "sottrazioni, moltiplicazioni e divisioni con i numeri interi, un "
                       "problema alla volta a caratteri grandi."),
        QStringLiteral("Ogni scelta è un grande pulsante che si usa con il mouse, con la "
                       "tastiera, con due sensori (SPAZIO sposta, INVIO sceglie) o con un "
                       "sensore solo a scansione automatica. Il programma può leggere i "
                       "problemi ad alta voce, tiene il registro della classe e stampa "
                       "l'elenco degli esercizi svolti, l'attestato di merito e le schede di "
                       "esercizi."),
    };
}

QStringList filesDescription()
{
    return {
        QStringLiteral("Avviato in una cartella in cui può scrivere, il programma tiene lì gli "
                       "obiettivi (OPERAZIONI.dat), le impostazioni di accesso (OPERAZIONI.ini) e "
                       "il registro della classe (OPERAZIONI-registro.sqlite), chiamati come il "
                       "programma o come la classe data con --classe."),
        QStringLiteral("Avviato dal menu, o da una cartella in cui non può scrivere, li tiene "
                       "nella cartella dei dati dell'utente, ~/.local/share/operazioni/ (o "
                       "$XDG_DATA_HOME/operazioni/)."),
        QStringLiteral("Il registro si copia a programma chiuso; a programma aperto va copiato "
                       "anche il file OPERAZIONI-registro.sqlite-wal che gli sta accanto."),
    };
}

QString guidePath()
{
    return QStringLiteral(OPERAZIONI_DOC_DIR "/guida-insegnanti.md");
}

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // A single dash before a word is read as a long option, so "-classe 3A" means "--classe 3A"
    // and not the letters c, l, a, s, s, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionText &o : commandLineOptions()) {
        QCommandLineOption option(o.names, o.description);
        option.setValueName(o.valueName);
        parser.addOption(option);
    }
    CommandLine line;
    const QString again = QStringLiteral("\nL'elenco delle opzioni: OPERAZIONI --help");
    if (!parser.parse(arguments)) {
        // Qt's own reasons are in English: say it again in Italian.
        line.action = CommandLine::Action::Refuse;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            line.problem = QStringLiteral("Opzione sconosciuta: %1").arg(dashed(unknown.first()));
        else
            line.problem = QStringLiteral("Manca il nome della classe dopo --classe.");
        line.problem += again;
        return line;
    }
    // Help is checked before version, and both before the checks that follow, so "-h -v" gives
    // help and "--help --classe ../x" still answers with help rather than a refusal.
    if (parser.isSet(QStringLiteral("help"))) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // Any word that is not an option is refused, the first one named.
    if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.problem = QStringLiteral("Il programma non apre file: «%1» non è un'opzione.")
                           .arg(parser.positionalArguments().first())
                     + again;
        return line;
    }
    line.userFolder = parser.isSet(kUserFolderOption);
    if (parser.isSet(kClassOption)) {
        const QStringList values = parser.values(kClassOption);
        line.className = values.last();
        // Giving --classe twice is refused even when both names are equal; a single name goes
        // through classNameProblem.
        QString problem = values.size() > 1
                              ? QStringLiteral("Si può dare una sola classe con --classe.")
                              : classNameProblem(line.className);
        if (!problem.isEmpty()) {
            line.action = CommandLine::Action::Refuse;
            line.problem = problem;
            // The refused name is cleared, so a caller that ignores the action still cannot name
            // files after it.
            line.className.clear();
        }
    }
    return line;
}

QString helpText(const QString &programName)
{
    QString text = QStringLiteral("Uso: %1 [opzioni]\n\n").arg(programName);
    for (const QString &p : programDescription())
        text += wrapped(p, 0, 79) + QStringLiteral("\n\n");
    text += QStringLiteral("Opzioni:\n");
    for (const OptionText &o : commandLineOptions())
        text += QStringLiteral("  ") + optionSynopsis(o) + QLatin1Char('\n')
              + wrapped(o.description, 6, 79) + QLatin1Char('\n');
    text += QStringLiteral("\nDove stanno i file:\n");
    for (const QString &p : filesDescription())
        text += wrapped(p, 2, 79) + QLatin1Char('\n');
    text += QStringLiteral("\nLa guida per gli insegnanti:\n  %1\n").arg(guidePath());
    return text;
}

QString versionText(const QString &programName)
{
    return QStringLiteral("%1 %2\n").arg(programName, programVersion());
}

QString manualPage(const QString &programName, const QString &date)
{
    QString page;
    // The .TH fields are title, section 1, the given date, the program's name with its version,
    // and the collection it belongs to.
    page += QStringLiteral(".TH %1 1 \"%2\" \"%1 %3\" \"Programmi per la scuola\"\n")
                .arg(programName, date, programVersion());
    page += QStringLiteral(".SH NOME\n%1 \\- esercizi di aritmetica per la scuola primaria\n")
                .arg(programName);
    page += QStringLiteral(".SH SINTASSI\n.B %1\n.RI [ opzioni ]\n").arg(programName);
    page += QStringLiteral(".SH DESCRIZIONE\n");
    bool first = true;
    for (const QString &p : programDescription()) {
        // No .PP before the first paragraph, since .SH already starts one.
        page += (first ? QString() : QStringLiteral(".PP\n")) + roff(p) + QLatin1Char('\n');
        first = false;
    }
    page += QStringLiteral(".SH OPZIONI\n");
    for (const OptionText &o : commandLineOptions()) {
        QStringList names;
        for (const QString &n : o.names)
            names << QStringLiteral("\\fB") + roff(dashed(n)) + QStringLiteral("\\fR");
        QString synopsis = names.join(QStringLiteral(", "));
        if (!o.valueName.isEmpty())
            synopsis += QStringLiteral(" \\fI") + roff(o.valueName) + QStringLiteral("\\fR");
        // .TP makes a tagged paragraph: the line after it, the bold names and italic value name,
        // is the tag; the escaped description is the indented body.
        page += QStringLiteral(".TP\n") + synopsis + QLatin1Char('\n') + roff(o.description)
              + QLatin1Char('\n');
    }
    page += QStringLiteral(".SH FILE\n");
    first = true;
    for (const QString &p : filesDescription()) {
        page += (first ? QString() : QStringLiteral(".PP\n")) + roff(p) + QLatin1Char('\n');
        first = false;
    }
    // \(lq and \(rq are roff's opening and closing double quotes.
    page += QStringLiteral(".SH VEDERE ANCHE\nLa guida per gli insegnanti, %1, che il programma "
                           "apre anche dal menu \\(lqGuida\\(rq o con F1.\n")
                .arg(roff(guidePath()));
    return page;
}
