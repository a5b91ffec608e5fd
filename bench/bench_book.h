/*
 * Builds in memory a fixed list of finished drills for the benchmarks to write into a record book;
 * the same pupil count always gives the same list.
 */
#pragma once

#include "engine/drill_record.h"

#include <QList>

// A book of 10,000 drills of `pupils` pupils in turn, one every half hour from 15 September
// 2025, each of 20 additions answered, for the record book's benchmarks.
inline constexpr int kBenchDrills = 10000;
inline QList<DrillRecord> generatedBook(int pupils)
{
    QList<DrillRecord> drills;
    const QDateTime first(QDate(2025, 9, 15), QTime(8, 30));
    for (int i = 0; i < kBenchDrills; ++i) {
        DrillRecord r;
        // Pupils take turns by drill index, so pupils must be above zero; with 25 pupils, drill 26
        // belongs to "Alunno 02".
        r.pupilName = QStringLiteral("Alunno %1").arg(i % pupils + 1, 2, 10, QLatin1Char('0'));
        r.started = first.addSecs(qint64(i) * 1800);
        r.ended = r.started.addSecs(400);
        r.operationMode = i % 7 + 1;
        r.objectiveText = QStringLiteral("Calcolo del risultato");
        r.levelNumber = i % 4 + 1;
        r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
        r.posed = 20;
        // Right answers run from 10 to 20, so right plus wrong always equals the 20 posed, and the
        // grade runs from 5 to 10.
        r.right = 10 + i % 11;
        r.wrong = 20 - r.right;
        r.totalSeconds = 400;
        r.gradeNumber = r.right / 2;
        r.gradeText = QStringLiteral("BUONO");
        r.finished = true;
        for (int k = 1; k <= 20; ++k) {
            ProblemRecord p;
            p.position = k;
            // Drill 31, problem 3 shows "3 + 1 = ?" and expects "4", answered right at the first
            // try.
            p.shown = QStringLiteral("%1 + %2 = ?").arg(k).arg(i % 30);
            p.expected = QString::number(k + i % 30);
            p.answers = {{p.expected, true}};
            p.seconds = 20;
            r.problems.append(p);
        }
        drills.append(r);
    }
    return drills;
}
