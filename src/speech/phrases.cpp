/*
 * Turns a posed problem, the drill's fixed messages and key captions into Italian text for a
 * speech engine. numberInWords builds a number from belowThousand and belowHundred, which look up
 * the two word tables and apply the Italian elisions and the accent on a final "tré". spoken()
 * reads a shown cell through numberInWords and falls back to the text itself, while signWord names
 * each sign. problemPhrase joins these into one question, and keyPhrase and rowPhrase reuse them
 * for the captions the scan reads.
 */
#include "speech/phrases.h"

#include <QStringList>

#include <array>

namespace {
// Indexed by value 0..19. kTens is indexed by the tens digit, and its first two entries are never
// read because anything below 20 is answered from this table.
const std::array<const char *, 20> kUnits = {
    "zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove",
    "dieci", "undici", "dodici", "tredici", "quattordici", "quindici", "sedici",
    "diciassette", "diciotto", "diciannove"};
const std::array<const char *, 10> kTens = {"", "", "venti", "trenta", "quaranta", "cinquanta",
                                            "sessanta", "settanta", "ottanta", "novanta"};

// 1..99; "tre" at the end of a longer number takes its accent (ventitré).
QString belowHundred(int n)
{
    // Example 38: the tens word is "trenta", unit 8 chops it to "trent", giving "trentotto". For
    // 23 the accented ending gives "ventitré".
    if (n < 20)
        return QString::fromLatin1(kUnits[n]);
    QString tens = QString::fromLatin1(kTens[n / 10]);
    const int unit = n % 10;
    if (unit == 0)
        return tens;
    // The tens lose their last vowel before a vowel: ventuno, trentotto.
    if (unit == 1 || unit == 8)
        tens.chop(1);
    return tens + (unit == 3 ? QStringLiteral("tré") : QString::fromLatin1(kUnits[unit]));
}

QString belowThousand(int n)
{
    const int hundreds = n / 100, rest = n % 100;
    QString words;
    // A single hundred is "cento", not "unocento"; 200 is "duecento".
    if (hundreds > 0)
        words = (hundreds == 1 ? QString() : QString::fromLatin1(kUnits[hundreds]))
                + QStringLiteral("cento");
    if (rest == 0)
        return words;
    // A bare 3 after the hundreds takes its accent here, because belowHundred(3) gives the plain
    // "tre": 103 is "centotré".
    if (hundreds > 0 && rest == 3)
        return words + QStringLiteral("tré");
    // "cento" drops its vowel before "ottanta": centottanta, trecentottantuno.
    if (hundreds > 0 && rest / 10 == 8)
        words.chop(1);
    return words + belowHundred(rest);
}

// A number as the problem shows it; a text that is no number in range is read as it stands.
QString spoken(const QString &shown)
{
    bool ok = false;
    // Trims before parsing, so " 7" is spoken as "sette". A negative number or one above 9999 gets
    // empty words from numberInWords and is read as its trimmed text.
    const int n = shown.trimmed().toInt(&ok);
    const QString words = ok ? numberInWords(n) : QString();
    return words.isEmpty() ? shown.trimmed() : words;
}

// Comparison and operation signs each map to one word; any other text comes back unchanged.
QString signWord(const QString &sign)
{
    if (sign == QLatin1String("<"))
        return QStringLiteral("minore");
    if (sign == QLatin1String(">"))
        return QStringLiteral("maggiore");
    if (sign == QLatin1String("+"))
        return QStringLiteral("più");
    if (sign == QLatin1String("-"))
        return QStringLiteral("meno");
    if (sign == QLatin1String("x"))
        return QStringLiteral("per");
    if (sign == QLatin1String(":"))
        return QStringLiteral("diviso");
    if (sign == QLatin1String("="))
        return QStringLiteral("uguale");
    return sign;
}
} // namespace

QString numberInWords(int n)
{
    // The empty result outside 0..9999 is what lets spoken() fall back to the digits.
    if (n < 0 || n > 9999)
        return {};
    if (n == 0)
        return QStringLiteral("zero");
    if (n < 1000)
        return belowThousand(n);
    const int thousands = n / 1000, rest = n % 1000;
    // One thousand is "mille", otherwise the unit plus "mila". The rest is joined on directly:
    // 2008 gives "duemilaotto", and 1003 gives "milletré" through the accented case.
    QString words = thousands == 1 ? QStringLiteral("mille")
                                   : QString::fromLatin1(kUnits[thousands]) + QStringLiteral("mila");
    if (rest > 0)
        words += rest == 3 ? QStringLiteral("tré") : belowThousand(rest);
    return words;
}

QString problemPhrase(const Problem &p)
{
    if (p.isSignProblem()) {
        const QString op = signWord(p.operationSign);
        const QString left = spoken(p.leftText), middle = spoken(p.middleText),
                      right = spoken(p.rightText);
        // operatorLeft puts the operation between the left and middle numbers, otherwise between
        // the middle and right; the dots stand for the missing comparison sign.
        const QString sides = p.operatorLeft
            ? QStringLiteral("%1 %2 %3 ... %4").arg(left, op, middle, right)
            : QStringLiteral("%1 ... %2 %3 %4").arg(left, middle, op, right);
        return sides + QStringLiteral(": uguale, minore o maggiore?");
    }
    // The three cells left to right; the two shown numbers fill the cells around the hidden one.
    QStringList cells;
    const QStringList shown = {spoken(p.number1Text), spoken(p.number2Text)};
    // Example with hiddenSlot 2 and numbers 12 and 14: the cells are "dodici", "quattordici",
    // "quanto". The hidden slot does not advance next, so the shown numbers fill the other cells
    // in order.
    for (int slot = 0, next = 0; slot < 3; ++slot)
        cells << (slot == p.hiddenSlot ? QStringLiteral("quanto") : shown.value(next++));
    return QStringLiteral("%1 %2 %3 %4 %5?")
        .arg(cells[0], signWord(p.sign1), cells[1], signWord(p.sign2), cells[2]);
}

QString verdictPhrase(bool right)
{
    return right ? QStringLiteral("Esatto!") : QStringLiteral("Errato.");
}

QString helpOfferPhrase()
{
    return QStringLiteral("Ti aiuto?");
}

QString interventionPhrase()
{
    return QStringLiteral("Ora intervengo io.");
}

QString drillEndPhrase()
{
    return QStringLiteral("Esercitazione terminata.");
}

QString keyPhrase(const QString &caption)
{
    // A caption on two lines is one phrase.
    const QString text = caption.simplified();
    // Only isNumber is kept from the parse; it chooses between reading in words and naming a sign.
    // The apostrophe is named here because signWord would return it unchanged.
    bool isNumber = false;
    text.toInt(&isNumber);
    if (text == QLatin1String("'"))
        return QStringLiteral("apostrofo");
    return isNumber ? spoken(text) : signWord(text);
}

QString rowPhrase(const QStringList &captions)
{
    // An empty list gives keyPhrase of an empty caption through value(0). Three or more keys are
    // read by their first and last only: captions A..G give "da A a G".
    if (captions.size() <= 1)
        return keyPhrase(captions.value(0));
    const QString first = keyPhrase(captions.first()), last = keyPhrase(captions.last());
    return captions.size() == 2 ? QStringLiteral("%1 e %2").arg(first, last)
                                : QStringLiteral("da %1 a %2").arg(first, last);
}
