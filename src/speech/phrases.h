#pragma once

#include "engine/problem.h"

#include <QString>
#include <QStringList>

// What the program says aloud, in Italian words: plain text for a speech engine.

// 0..9999 in words, written as one word as Italian writes numbers ("ventitré", "duemilaotto").
// Empty for a number outside that range.
QString numberInWords(int n);

// A posed problem as a pupil would read it: the hidden number is "quanto", the place of the
// missing sign is "...":
//   "dodici più quattordici uguale quanto?"
//   "trentasei diviso quattro ... nove: uguale, minore o maggiore?"
QString problemPhrase(const Problem &problem);

// The verdict on an answer, the help offer, the intervention and the end of the drill.
QString verdictPhrase(bool right);
QString helpOfferPhrase();
QString interventionPhrase();
QString drillEndPhrase();

// A button's caption as it is read aloud when the scan reaches it: a number in words ("7" is
// "sette"), a comparison sign by its name ("<" is "minore"), any other caption as it stands.
QString keyPhrase(const QString &caption);
// A row of keys as the scan reads it before a key is chosen: "da A a G"; two keys "Cancella e
// Fine"; one key as keyPhrase.
QString rowPhrase(const QStringList &captions);
