/*
 * Turns record-book summaries and fact meetings into CSV bytes for a spreadsheet set to Italian.
 * csvField quotes risky text and rightSharePercent formats shares with a decimal comma; drillsCsv
 * and factsCsv each build a header row and one CRLF-ended row per drill or met fact, fields joined
 * by ';', and then prefix the UTF-8 byte order mark. factsCsvPath derives the facts file's name
 * from the drills file's name.
 */
#include "record/record_csv.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString kSeparator = QStringLiteral(";");
const QString kLineEnd = QStringLiteral("\r\n");
} // namespace

QString csvField(const QString &text)
{
    // Text without ';', '"', CR or LF goes out unchanged; otherwise it is wrapped in quotes with
    // each inner quote doubled, so a"b;c becomes "a""b;c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString rightSharePercent(int right, int posed)
{
    // Zero or negative posed gives an empty cell instead of a division by zero.
    if (posed <= 0)
        return QString();
    // E.g. 17 right of 20 posed gives 85.0 with one decimal, then the point becomes a comma: 85,0.
    return QString::number(100.0 * right / posed, 'f', 1).replace(QLatin1Char('.'),
                                                                 QLatin1Char(','));
}

QByteArray drillsCsv(const QList<DrillSummary> &drills)
{
    QString text;
    text += QStringList{QStringLiteral("Alunno"), QStringLiteral("Data"), QStringLiteral("Ora"),
                        QStringLiteral("Operazione"), QStringLiteral("Obiettivo"),
                        // What each count counts: operations answered right, wrong answers
                        // typed (several on one operation), operations posed.
                        QStringLiteral("Livello"), QStringLiteral("Operazioni esatte"),
                        QStringLiteral("Risposte errate"), QStringLiteral("Operazioni poste"),
                        QStringLiteral("% operazioni esatte"), QStringLiteral("Tempo (s)"),
                        QStringLiteral("Voto"), QStringLiteral("Giudizio"),
                        QStringLiteral("Completato")}
                .join(kSeparator)
            + kLineEnd;
    for (const DrillSummary &d : drills) {
        QStringList fields;
        // Dates and counts are written unquoted because they cannot hold ';', quotes or line
        // breaks; free text goes through csvField.
        fields << csvField(d.pupilName) << d.started.date().toString(QStringLiteral("dd/MM/yyyy"))
               << d.started.time().toString(QStringLiteral("HH:mm"))
               << csvField(operationModeName(d.operationMode)) << csvField(d.objectiveText.trimmed())
               << csvField(d.levelText.trimmed()) << QString::number(d.right)
               << QString::number(d.wrong) << QString::number(d.posed)
               << rightSharePercent(d.right, d.posed) << QString::number(d.totalSeconds)
               // A drill left before its end has no grade (older books graded it all the same).
               << (d.gradeNumber && d.finished ? QString::number(*d.gradeNumber) : QString())
               << csvField(d.finished ? d.gradeText : QString())
               << (d.finished ? QStringLiteral("sì") : QStringLiteral("no"));
        text += fields.join(kSeparator) + kLineEnd;
    }
    // These three bytes are the UTF-8 byte order mark, which tells the spreadsheet how to read
    // accented letters such as the one in "sì".
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

QString operationWord(Operation operation)
{
    switch (operation) {
    case Operation::Addition: return QStringLiteral("addizione");
    case Operation::Subtraction: return QStringLiteral("sottrazione");
    case Operation::Multiplication: return QStringLiteral("moltiplicazione");
    case Operation::Division: return QStringLiteral("divisione");
    }
    return {};
}

} // namespace

QByteArray factsCsv(const QList<PupilFactMeetings> &pupils, const FluencyTimes &fluency)
{
    QString text = QStringList{QStringLiteral("Alunno"), QStringLiteral("Operazione"),
                               QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Stato"),
                               QStringLiteral("Incontri"), QStringLiteral("Ultima data")}
                       .join(kSeparator)
                   + kLineEnd;
    for (const PupilFactMeetings &pupil : pupils) {
        // Sorted as a copy, by operation, then a, then b, so the caller's list keeps its order.
        QList<FactMeetings> facts = pupil.facts;
        std::sort(facts.begin(), facts.end(), [](const FactMeetings &l, const FactMeetings &r) {
            return std::tuple(int(l.fact.operation), l.fact.a, l.fact.b)
                   < std::tuple(int(r.fact.operation), r.fact.a, r.fact.b);
        });
        for (const FactMeetings &f : facts) {
            // Facts with no meetings are skipped, so factStatus never sees an empty list.
            if (f.meetings.isEmpty())
                continue;
            const FactStatus status = factStatus(f.meetings, f.fact.operation, fluency);
            text += QStringList{csvField(pupil.pupil), operationWord(f.fact.operation),
                                QString::number(f.fact.a), QString::number(f.fact.b),
                                factStateName(status.state), QString::number(status.meetings),
                                status.lastMeeting.date().toString(QStringLiteral("dd/MM/yyyy"))}
                        .join(kSeparator)
                    + kLineEnd;
        }
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString factsCsvPath(const QString &drillsCsvPath)
{
    QString base = drillsCsvPath;
    // Only a final ".csv", in any case, is dropped: "dati.CSV" and "dati" both give
    // "dati-fatti.csv".
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-fatti.csv");
}
