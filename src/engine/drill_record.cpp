/*
 * Turns the engine's problems and modes into the texts a drill record keeps: a one-line picture of
 * the problem with "?" where the answer goes, and a name for each operation mode that the teacher
 * can read.
 */
#include "engine/drill_record.h"

#include <QStringList>

QString problemAsShown(const Problem &problem)
{
    const QString unknown = QStringLiteral("?");
    QStringList parts;
    if (!problem.isSignProblem()) {
        // The two shown numbers fill the cells around the hidden one, left to right.
        QStringList cells;
        QStringList numbers{problem.number1Text.trimmed(), problem.number2Text.trimmed()};
        // Example: numbers 12 and 19 with hiddenSlot 0 give the cells ?, 12, 19, and the two signs
        // go between them.
        for (int slot = 0; slot < 3; ++slot)
            cells << (slot == problem.hiddenSlot ? unknown : numbers.takeFirst());
        parts << cells[0] << problem.sign1.trimmed() << cells[1] << problem.sign2.trimmed()
              << cells[2];
    } else if (problem.operatorLeft) {
        parts << problem.leftText.trimmed() << problem.operationSign << problem.middleText.trimmed()
              << unknown << problem.rightText.trimmed();
    } else {
        parts << problem.leftText.trimmed() << unknown << problem.middleText.trimmed()
              << problem.operationSign << problem.rightText.trimmed();
    }
    return parts.join(QLatin1Char(' '));
}

QString operationModeName(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("addizioni");
    case 2: return QStringLiteral("sottrazioni");
    case 3: return QStringLiteral("addizioni e sottrazioni");
    case 4: return QStringLiteral("moltiplicazioni");
    case 5: return QStringLiteral("divisioni");
    case 6: return QStringLiteral("moltiplicazioni e divisioni");
    case 7: return QStringLiteral("tutte le operazioni");
    // Any other number still gets a name carrying it rather than an empty string.
    default: return QStringLiteral("operazione %1").arg(mode);
    }
}
