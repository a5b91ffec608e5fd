/*
 * Data-driven Qt tests for the Italian phrases the speech code builds: numbers in words,
 * arithmetic problems read as laid out, key captions and letter-board rows. Each test slot has a
 * _data slot that declares named columns and adds rows. QTest runs the slot once per row, fetches
 * the columns by name and compares the function's result with the expected string. The problems
 * test first builds a Problem with composeProblem and checks that one exists before asking for its
 * phrase.
 */
#include "speech/phrases.h"

#include <QTest>

class TestPhrases : public QObject {
    Q_OBJECT

private slots:
    void numbers_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("words");
        // The rows cover the elisions: the tens lose their vowel before uno and otto (ventuno,
        // ventotto, centottanta), cento keeps it (centouno, centootto), and a final tre takes the
        // accent (ventitré, milletré); -1 and 10000 must both give the empty string.
        const QList<std::pair<int, const char *>> rows = {
            {0, "zero"}, {1, "uno"}, {3, "tre"}, {10, "dieci"}, {11, "undici"},
            {17, "diciassette"}, {19, "diciannove"}, {20, "venti"}, {21, "ventuno"},
            {23, "ventitré"}, {28, "ventotto"}, {36, "trentasei"}, {41, "quarantuno"},
            {58, "cinquantotto"}, {73, "settantatré"}, {99, "novantanove"}, {100, "cento"},
            {101, "centouno"}, {103, "centotré"}, {108, "centootto"}, {111, "centoundici"},
            {180, "centottanta"}, {200, "duecento"}, {381, "trecentottantuno"},
            {999, "novecentonovantanove"}, {1000, "mille"}, {1001, "milleuno"},
            {1003, "milletré"}, {1023, "milleventitré"}, {2000, "duemila"},
            {2008, "duemilaotto"}, {2100, "duemilacento"}, {7777, "settemilasettecentosettantasette"},
            {9999, "novemilanovecentonovantanove"}, {-1, ""}, {10000, ""}};
        // Each row is named by its number, so a failure is reported as, say, "23"; fromUtf8 is
        // needed because literals such as "tré" are UTF-8 bytes.
        for (const auto &[n, words] : rows)
            QTest::addRow("%d", n) << n << QString::fromUtf8(words);
    }
    void numbers()
    {
        QFETCH(int, n);
        QFETCH(QString, words);
        QCOMPARE(numberInWords(n), words);
    }

    // Each layout places the hidden number or the missing sign elsewhere; the phrase follows
    // the problem as it is shown, left to right.
    void problems_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("phrase");
        // The operations go in as int because the column is declared int; problems() casts them
        // back to Operation.
        const auto add = int(Operation::Addition), sub = int(Operation::Subtraction),
                   mul = int(Operation::Multiplication), div = int(Operation::Division);
        // 12 + 14 = 26, so the rows that hide an operand speak ventisei as the result.
        QTest::newRow("sum, result hidden") << add << 1 << 12 << 14
                                            << QStringLiteral("dodici più quattordici uguale quanto?");
        QTest::newRow("sum, first hidden") << add << 2 << 12 << 14
                                           << QStringLiteral("quanto più quattordici uguale ventisei?");
        QTest::newRow("sum, middle hidden") << add << 3 << 12 << 14
                                            << QStringLiteral("dodici più quanto uguale ventisei?");
        QTest::newRow("sum, equals first") << add << 4 << 12 << 14
                                           << QStringLiteral("quanto uguale dodici più quattordici?");
        // 30 - 7 = 23: the result comes first and the subtrahend is hidden.
        QTest::newRow("difference, equals first, right hidden")
            << sub << 6 << 30 << 7 << QStringLiteral("ventitré uguale trenta meno quanto?");
        QTest::newRow("product, middle hidden") << mul << 4 << 6 << 8
                                                << QStringLiteral("quarantotto uguale quanto per otto?");
        // The division rows speak a×b as the dividend: 9 and 4 give trentasei diviso quattro, with
        // the quotient 9 hidden.
        QTest::newRow("quotient, result hidden") << div << 1 << 9 << 4
                                                 << QStringLiteral("trentasei diviso quattro uguale quanto?");
        QTest::newRow("sign, operation on the left")
            << div << 7 << 4 << 9
            << QStringLiteral("trentasei diviso quattro ... nove: uguale, minore o maggiore?");
        QTest::newRow("sign, operation on the right")
            << add << 10 << 12 << 14
            << QStringLiteral("ventisei ... dodici più quattordici: uguale, minore o maggiore?");
        // 500 + 523 = 1023, yet the phrase compares the sum with milleventidue (1022), so here the
        // left side is larger by one.
        QTest::newRow("sign, shifted sum") << add << 8 << 500 << 523
                                           << QStringLiteral("cinquecento più cinquecentoventitré ... "
                                                             "milleventidue: uguale, minore o maggiore?");
    }
    void problems()
    {
        QFETCH(int, operation);
        QFETCH(int, layout);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, phrase);
        const std::optional<Problem> problem = composeProblem(Operation(operation), layout, a, b);
        // QVERIFY ends the row when composeProblem gives no problem, before the optional is
        // dereferenced.
        QVERIFY(problem);
        QCOMPARE(problemPhrase(*problem), phrase);
    }

    // What the scan reads on reaching a button: keypad digits as numbers, the comparison
    // signs by name, words as they stand.
    void keys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("phrase");
        // The spaces around " 5 " and the line break in "Ti\naiuto?" are not spoken, and "12345",
        // which lies beyond the numbers spelled in words above, is read as it stands.
        const QList<std::pair<const char *, const char *>> rows = {
            {"0", "zero"}, {"7", "sette"}, {"23", "ventitré"}, {"=", "uguale"},
            {"<", "minore"}, {">", "maggiore"}, {"Cancella", "Cancella"}, {"Sì", "Sì"},
            {"VISUALIZZA", "VISUALIZZA"}, {"A", "A"}, {"Ti\naiuto?", "Ti aiuto?"},
            {" 5 ", "cinque"}, {"12345", "12345"}, {"'", "apostrofo"}};
        for (const auto &[caption, phrase] : rows)
            QTest::newRow(caption) << QString::fromUtf8(caption)
                                   << QString::fromUtf8(phrase);
    }
    void keys()
    {
        QFETCH(QString, caption);
        QFETCH(QString, phrase);
        QCOMPARE(keyPhrase(caption), phrase);
    }

    // A row of the letter board before a key is chosen: its first and last key.
    void rows_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("phrase");
        // Three or more keys read as "da first a last", two are joined by "e", a single key reads
        // as its key phrase ("7" gives sette), and no keys give an empty phrase.
        QTest::newRow("letters") << QStringList{"A", "B", "C", "D", "E", "F", "G"} << "da A a G";
        QTest::newRow("apostrophe and space")
            << QStringList{"V", "W", "X", "Y", "Z", "'", "Spazio"} << "da V a Spazio";
        QTest::newRow("two keys") << QStringList{"Cancella", "Fine"} << "Cancella e Fine";
        QTest::newRow("one key") << QStringList{"7"} << "sette";
        QTest::newRow("none") << QStringList{} << "";
    }
    void rows()
    {
        QFETCH(QStringList, captions);
        QFETCH(QString, phrase);
        QCOMPARE(rowPhrase(captions), phrase);
    }
};

QTEST_GUILESS_MAIN(TestPhrases)
#include "tst_phrases.moc"
