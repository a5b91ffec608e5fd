// phrase problem CELL CELL CELL CELL CELL | phrase key CAPTION: the words the program says for
// the problem the exercise screen shows (its five cells read left to right, the answer cell as
// "?": "12 + 14 = ?", "15 - 9 ? 7"), or for the caption of a stop the scan reaches, for the
// speech scenario (tests/e2e/scenario_speech.sh), which has the same words said alone to learn
// how long they last. The words are the program's own (speech/phrases).
#include "speech/phrases.h"

#include <QStringList>

#include <cstdio>

namespace {

// The problem the five cells show, as the exercise screen poses it: a "?" in a number's cell is
// a number problem, in a sign's cell a sign problem.
Problem problemOf(const QStringList &cells, int answerAt)
{
    Problem p;
    if (answerAt % 2 == 0) {
        p.layoutCode = 1;
        p.hiddenSlot = answerAt / 2;
        QStringList shown;
        for (int i = 0; i < 5; i += 2) {
            if (i != answerAt)
                shown << cells[i];
        }
        p.number1Text = shown.value(0);
        p.number2Text = shown.value(1);
        p.sign1 = cells[1];
        p.sign2 = cells[3];
    } else {
        p.layoutCode = 7;
        p.leftText = cells[0];
        p.middleText = cells[2];
        p.rightText = cells[4];
        p.operatorLeft = answerAt == 3;
        p.operationSign = p.operatorLeft ? cells[1] : cells[3];
    }
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    const QString what = args.value(0);
    const QStringList cells = args.mid(1);
    if (what == QLatin1String("key") && cells.size() == 1) {
        std::printf("%s\n", qPrintable(keyPhrase(cells[0])));
        return 0;
    }
    if (what == QLatin1String("problem") && cells.size() == 5 && cells.count(QStringLiteral("?")) == 1) {
        std::printf("%s\n", qPrintable(problemPhrase(problemOf(cells, cells.indexOf(QStringLiteral("?"))))));
        return 0;
    }
    std::fputs("usage: phrase problem CELL CELL CELL CELL CELL | phrase key CAPTION\n", stderr);
    return 2;
}
