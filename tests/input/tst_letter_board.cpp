#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/letter_board.h"

#include "support_fake_scan_timer.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>

namespace {
// Where a key sits on the board: row and place in the row.
QPoint placeOf(const QString &caption)
{
    const QList<QStringList> rows = LetterBoard::layout();
    for (int r = 0; r < rows.size(); ++r)
        if (const qsizetype c = rows[r].indexOf(caption); c >= 0)
            return QPoint(int(c), r);
    return QPoint(-1, -1);
}

PanelButton *key(LetterBoard &board, const QString &caption)
{
    for (PanelButton *b : board.findChildren<PanelButton *>())
        if (b->caption() == caption)
            return b;
    return nullptr;
}

struct Board {
    LetterBoard board;
    bool show()
    {
        board.show();
        board.activateWindow();
        return QTest::qWaitForWindowActive(&board);
    }
    void keyToFocus(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
    }
};
} // namespace

class TestLetterBoard : public QObject {
    Q_OBJECT

private slots:
    void holdsEveryKeyOfAName()
    {
        LetterBoard board;
        QStringList wanted;
        for (char c = 'A'; c <= 'Z'; ++c)
            wanted << QString(QLatin1Char(c));
        wanted << "À" << "È" << "É" << "Ì" << "Ò" << "Ù" << "'" << "Spazio" << "Cancella" << "Fine";
        for (const QString &caption : wanted)
            QVERIFY2(key(board, caption), qPrintable(caption));
        QCOMPARE(board.findChildren<PanelButton *>().size(), wanted.size());
    }

    // Two switches: SPACE walks the rows, ENTER opens the row in turn, SPACE walks its keys,
    // ENTER writes the key and goes back to the first row.
    void twoSwitchesWriteAName()
    {
        Board b;
        QVERIFY(b.show());
        QSignalSpy finished(&b.board, &LetterBoard::finished);
        const QStringList keys = {"N", "I", "C", "O", "L", "Ò", "Spazio", "D", "'", "È",
                                  "Cancella", "Fine"};
        for (const QString &caption : keys) {
            const QPoint at = placeOf(caption);
            QVERIFY(!b.board.inRow());
            QCOMPARE(b.board.rowInTurn(), 0);
            for (int i = 0; i < at.y(); ++i)
                b.keyToFocus(Qt::Key_Space);
            QVERIFY(!b.board.findChild<QWidget *>(QStringLiteral("Cornice"))->isVisible());
            b.keyToFocus(Qt::Key_Return);
            QVERIFY(b.board.inRow());
            for (int i = 0; i < at.x(); ++i)
                b.keyToFocus(Qt::Key_Space);
            QCOMPARE(b.board.keyInTurn(), caption);
            // The focus follows the turn, for the focus ring and for screen readers, and the
            // thick frame stands around the key.
            PanelButton *inTurn = key(b.board, caption);
            QCOMPARE(QApplication::focusWidget(), inTurn);
            auto *frame = b.board.findChild<QWidget *>(QStringLiteral("Cornice"));
            QVERIFY(frame && frame->isVisible());
            const QRect around = frame->geometry();
            QVERIFY(around.contains(QRect(inTurn->mapTo(&b.board, QPoint(0, 0)), inTurn->size())));
            QVERIFY(around.width() < inTurn->width() + 20);
            b.keyToFocus(Qt::Key_Return);
        }
        QCOMPARE(b.board.name(), QStringLiteral("NICOLÒ D'"));
        QCOMPARE(finished.size(), 1);
    }

    void spaceGoesRoundTheRowsAndTheKeys()
    {
        Board b;
        QVERIFY(b.show());
        for (int i = 0; i < LetterBoard::layout().size(); ++i)
            b.keyToFocus(Qt::Key_Space);
        QCOMPARE(b.board.rowInTurn(), 0);
        b.keyToFocus(Qt::Key_Space);
        b.keyToFocus(Qt::Key_Return);   // row H..N
        for (int i = 0; i < 8; ++i)     // seven keys, and round to the second
            b.keyToFocus(Qt::Key_Space);
        QCOMPARE(b.board.keyInTurn(), QStringLiteral("I"));
    }

    // One switch: the highlight moves by itself, the switch chooses the row, then the key.
    void oneSwitchWritesAccentedName()
    {
        Board b;
        QVERIFY(b.show());
        FakeScanTimer timer;
        AutoScanner scanner(timer, {500, 0, 2});
        b.board.scanWith(&scanner);
        for (const QString &caption : {QStringLiteral("Z"), QStringLiteral("Ù"), QStringLiteral("'"),
                                       QStringLiteral("É")}) {
            const QPoint at = placeOf(caption);
            timer.advance(qint64(at.y()) * 500);
            QCOMPARE(b.board.rowInTurn(), at.y());
            QVERIFY(scanner.press());
            timer.advance(qint64(at.x()) * 500);
            QCOMPARE(b.board.keyInTurn(), caption);
            QVERIFY(scanner.press());
        }
        QCOMPARE(b.board.name(), QStringLiteral("ZÙ'É"));
        b.board.scanWith(nullptr);
    }

    // The board tells the scanner when the frame of its row or key in turn is painted: each
    // stop's time starts there, so a board painted late still shows each stop a full interval.
    void oneSwitchStopTimedFromItsPaint()
    {
        FakeScanTimer timer;
        AutoScanner scanner(timer, {500, 0, 3});
        Board b;   // goes first, giving the scanner back
        QVERIFY(b.show());
        const auto paint = [&timer](int lateMs) {
            timer.now += lateMs;   // the paint comes this late
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        b.board.scanWith(&scanner);
        paint(300);
        timer.advance(499);
        QCOMPARE(b.board.rowInTurn(), 0);
        timer.advance(1);
        QCOMPARE(b.board.rowInTurn(), 1);
        paint(0);
        QVERIFY(scanner.press());   // row H..N, from its first key
        QVERIFY(b.board.inRow());
        paint(200);
        timer.advance(499);
        QCOMPARE(b.board.keyInTurn(), QStringLiteral("H"));
        timer.advance(1);
        QCOMPARE(b.board.keyInTurn(), QStringLiteral("I"));
        b.board.scanWith(nullptr);
    }

    // A row chosen by mistake is left after the rounds without a press: the press that wakes
    // the scan starts on the rows again and writes nothing.
    void oneSwitchLeavesARowChosenByMistake()
    {
        Board b;
        QVERIFY(b.show());
        FakeScanTimer timer;
        AutoScanner scanner(timer, {500, 0, 2});
        b.board.scanWith(&scanner);
        QVERIFY(scanner.press());   // row A..G
        QVERIFY(b.board.inRow());
        timer.advance(60000);
        QVERIFY(scanner.paused());
        QVERIFY(!b.board.inRow());
        QVERIFY(!scanner.press());
        QCOMPARE(b.board.rowInTurn(), 0);
        QVERIFY(!b.board.inRow());
        QCOMPARE(b.board.name(), QString());
        b.board.scanWith(nullptr);
    }

    void mouseWritesAtMostFifteenCharacters()
    {
        Board b;
        QVERIFY(b.show());
        for (int i = 0; i < 20; ++i)
            QTest::mousePress(key(b.board, QStringLiteral("À")), Qt::LeftButton);
        QCOMPARE(b.board.name(), QString(15, QChar(0xC0)));
        QTest::mousePress(key(b.board, QStringLiteral("Cancella")), Qt::LeftButton);
        QCOMPARE(b.board.name().size(), 14);
        b.board.setName(QString());
        QTest::mousePress(key(b.board, QStringLiteral("Cancella")), Qt::LeftButton);
        QCOMPARE(b.board.name(), QString());
    }
};

QTEST_MAIN(TestLetterBoard)
#include "tst_letter_board.moc"
