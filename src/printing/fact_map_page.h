#pragma once

#include "engine/fact_map.h"
#include "printing/page.h"

#include <QColor>
#include <QString>

// The fluency map on paper: a pupil's four maps on one page, or the class's page where each
// cell says how many pupils have the fact "sicuro". Each cell is filled with its state's
// colour and holds its letter (or the number of pupils), so the page reads in black and white.

// The colour of a state on the screen and on paper, from the program's palette.
QColor factStateColour(FactState state);

// The legend in words: "S = sicuro", "L = lento", "R = da ripassare", "- = mai visto".
QString factLegendText();

// The colours in words, for the class's cells that hold numbers.
QString factColourLegendText();

// "12 sicuri, 3 lenti, 2 da ripassare, 104 mai visti": a map's facts counted by state.
QString stateCountsText(const StateCounts &counts);

// The operation's title over its map: "Addizioni (a + b)", "Sottrazioni (a + b - b)", ...
QString factMapTitle(Operation operation);

// `fluencyText`: the fluency times as the page states them.
Page pupilFactMapPage(const QString &pupilLabel, const QString &dateText,
                      const QString &fluencyText, const QList<PupilFactMap> &maps);
Page classFactMapPage(const QString &dateText, const QString &fluencyText,
                      const QList<ClassFactMap> &maps);

// "Tempo per + e -: 3 s; per x e :: 4 s".
QString fluencyTimesText(const FluencyTimes &times);
