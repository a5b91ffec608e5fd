// The pupil's name rule: characters counted as a person sees them, never cut in half, and no
// controls or direction marks kept.

#include "core/pupil_name.h"

#include <QTest>

namespace {
const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");     // one emoji, two UTF-16 units
// Man, woman and girl joined by zero-width joiners: one character of eight units.
const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
                                         "\xE2\x80\x8D\xF0\x9F\x91\xA7");
const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9");  // two regional letters
const QString eAcute = QStringLiteral("e\u0301");   // e and a combining accent

// Repeats s n times, to build names made of many copies of one emoji or letter.
QString times(const QString &s, int n) { return s.repeated(n); }
} // namespace

// Each row gives text as an edit left it, with the cursor counted in UTF-16 units, and the text
// and cursor fitPupilName should hand back.
class TestPupilName : public QObject {
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCursor");

        // Fifteen letters is the longest name kept, since a sixteenth is refused.
        const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
        QTest::newRow("short name unchanged") << "Anna" << 4 << "Anna" << 4;
        QTest::newRow("sixteenth letter typed at the end is refused")
            << fifteen + "P" << 16 << fifteen << 15;
        // X is typed as the fourth letter with the cursor after it, so X is dropped and the cursor
        // falls back to 3.
        QTest::newRow("letter typed in the middle of a full name is refused")
            << "ABCXDEFGHIJKLMNO" << 4 << fifteen << 3;
        QTest::newRow("long paste cut at the fifteenth letter")
            << "Massimiliano Rossi" << 18 << "Massimiliano Ro" << 15;
        // With 16 characters and the cursor at 12, the one extra character is cut from just before
        // the cursor, the blank at 11, and the text after the cursor stays.
        QTest::newRow("paste before a name loses the paste's end")
            << "Maria Carla Anna" << 12 << "Maria CarlaAnna" << 11;
        // Each emoji is two units, so eight of them put the cursor at 16.
        QTest::newRow("eight emoji are eight characters")
            << times(grin, 8) << 16 << times(grin, 8) << 16;
        QTest::newRow("twenty emoji cut between two of them")
            << times(grin, 20) << 40 << times(grin, 15) << 30;
        // Fourteen letters plus the emoji make fifteen, so the joined family (8 units) after them
        // is dropped whole and the cursor goes from 24 to 16.
        QTest::newRow("joined emoji is one character, dropped whole")
            << times("a", 14) + grin + family << 14 + 2 + 8 << times("a", 14) + grin << 16;
        QTest::newRow("joined emoji kept when it fits")
            << times("a", 14) + family << 22 << times("a", 14) + family << 22;
        // Each flag takes four units, so fifteen flags end at 60.
        QTest::newRow("flag is one character")
            << times(flag, 16) << 64 << times(flag, 15) << 60;
        QTest::newRow("accented letters with combining marks")
            << times(eAcute, 16) << 32 << times(eAcute, 15) << 30;
        QTest::newRow("right-to-left override before the name")
            << "\u202EAnna" << 5 << "Anna" << 4;
        // The cursor at 2 stands after two stripped marks, so it moves back to 0.
        QTest::newRow("cursor moves back over the stripped characters")
            << "\u202E\u202DAnna" << 2 << "Anna" << 0;
        // Cursor 17 is the end of the text; removing the five controls leaves twelve units, and
        // the cursor moves to 12.
        QTest::newRow("tab, line feed, carriage return, escape, delete")
            << "An\tna\nMa\rria\x1B[0m\x7F" << 17 << "AnnaMaria[0m" << 12;
        QTest::newRow("C1 controls and line separators")
            << QString::fromUtf8("Anna\xC2\x85\xC2\x9B\xE2\x80\xA8\xE2\x80\xA9") << 8 << "Anna" << 4;
        QTest::newRow("marks, embeddings, isolates")
            << "\u200EA\u200Fn\u202An\u202Ba\u202C\u2066L\u2067u\u2068c\u2069a\u061C" << 18
            << "AnnaLuca" << 8;
        QTest::newRow("stripped characters do not count towards the limit")
            << "\u202E" + fifteen + "\u202C" << 17 << fifteen << 15;
        QTest::newRow("Arabic name stays") << "ليلى" << 4 << "ليلى" << 4;
        QTest::newRow("Hebrew name stays") << "דנה" << 3 << "דנה" << 3;
        // The zero-width non-joiner is kept, unlike the direction marks above, and counts among
        // the eight units.
        QTest::newRow("zero-width non-joiner inside a Persian word stays")
            << "می\u200Cخواهم" << 8 << "می\u200Cخواهم" << 8;
        QTest::newRow("empty") << "" << 0 << "" << 0;
    }
    void fit()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        QFETCH(int, expectedCursor);
        // fitPupilName returns the fitted text together with the cursor's place in that text.
        const EditedName fitted = fitPupilName(text, cursor);
        QCOMPARE(fitted.text, expected);
        QCOMPARE(fitted.cursor, expectedCursor);
        // Fitting again changes nothing.
        const EditedName again = fitPupilName(fitted.text, fitted.cursor);
        QCOMPARE(again.text, fitted.text);
        QCOMPARE(again.cursor, fitted.cursor);
    }
};

QTEST_GUILESS_MAIN(TestPupilName)
#include "tst_pupil_name.moc"
