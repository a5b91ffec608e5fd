// The teacher's record screen with a book of 10,000 drills, timed with QBENCHMARK: opening the
// screen (the pupils, the first pupil's drills, the table and the chart, shown and painted),
// and exporting the whole class as CSV. Two books: a class of 25 pupils with 400 drills each,
// and one pupil holding all 10,000 (the largest table and chart the screen can meet).
//
// The fluency map on a third book: 10,000 drills of a class of 30, every problem a number fact
// of the four tables (the most the map can meet): one pupil's map and the class's, each read
// from the book and put on the screen's four tables.
//
// A benchmark, not a test: it fails only when the book cannot be made or read.

#include "support_app.h"

#include "bench_book.h"
#include "core/clock.h"
#include "record_store/sqlite_record_book.h"
#include "screens/fact_map_screen.h"
#include "screens/record_keeper.h"
#include "record_screen/record_screen.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace {

constexpr int kDrills = kBenchDrills;

// Every problem a fact: the four operations in turn, the terms running through the tables,
// one first try in six wrong and the seconds from 1 to 6.
QList<DrillRecord> factBook(int pupils)
{
    QList<DrillRecord> drills = generatedBook(pupils);
    for (int i = 0; i < drills.size(); ++i) {
        for (int k = 0; k < drills[i].problems.size(); ++k) {
            ProblemRecord &p = drills[i].problems[k];
            const int a = (i * 7 + k) % 10 + 1, b = (i * 3 + k * 5) % 10 + 1;
            switch ((i + k) % 4) {
            case 0: p.shown = QStringLiteral("%1 + %2 = ?").arg(a).arg(b); p.expected = QString::number(a + b); break;
            case 1: p.shown = QStringLiteral("%1 - %2 = ?").arg(a + b).arg(b); p.expected = QString::number(a); break;
            case 2: p.shown = QStringLiteral("%1 x %2 = ?").arg(a).arg(b); p.expected = QString::number(a * b); break;
            default: p.shown = QStringLiteral("%1 : %2 = ?").arg(a * b).arg(b); p.expected = QString::number(a); break;
            }
            const bool right = (i + k) % 6 != 0;
            p.answers = right ? QList<TypedAnswer>{{p.expected, true}}
                              : QList<TypedAnswer>{{QStringLiteral("0"), false}, {p.expected, true}};
            p.seconds = (i + 2 * k) % 6 + 1;
        }
    }
    return drills;
}

} // namespace

class BenchRecordBook : public QObject {
    Q_OBJECT

private:
    struct Book {
        explicit Book(int pupils) : Book(pupils, generatedBook(pupils)) {}
        Book(int, const QList<DrillRecord> &drills)
            : book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName))),
              keeper(app.context, book)
        {
            ok = book.addDrills(drills).has_value();
            app.context.recordKeeper = &keeper;
            app.context.chooseCsvPath = [this](QWidget *, const QString &) {
                return app.folder.filePath(QStringLiteral("classe.csv"));
            };
        }
        TestApp app;
        SqliteRecordBook book;
        RecordKeeper keeper;
        bool ok = false;
    };

private slots:
    // The program reads its time zone once (readTimeZoneOnce in runProgram): so does this.
    void initTestCase() { readTimeZoneOnce(); }

    void openScreen_data()
    {
        QTest::addColumn<int>("pupils");
        QTest::newRow("25 alunni da 400 esercizi") << 25;
        QTest::newRow("1 alunno con 10000 esercizi") << 1;
    }
    void openScreen()
    {
        QFETCH(int, pupils);
        Book b(pupils);
        QVERIFY(b.ok);
        QBENCHMARK {
            auto *screen = qobject_cast<FrmRegistro *>(openRecordScreen(b.app.context));
            QVERIFY(screen);
            QVERIFY(QTest::qWaitForWindowExposed(screen));
            QCoreApplication::processEvents();
            QCOMPARE(screen->visibleDrills().size(), kDrills / pupils);
            screen->close();
            delete screen;
        }
    }

    // The map of one pupil (333 drills, 6,660 meetings) and of the class of 30 (all 200,000).
    void factMap_data()
    {
        QTest::addColumn<bool>("wholeClass");
        QTest::newRow("1 alunno di 30") << false;
        QTest::newRow("classe di 30") << true;
    }
    void factMap()
    {
        QFETCH(bool, wholeClass);
        Book b(30, factBook(30));
        QVERIFY(b.ok);
        FrmMappaFatti screen(b.app.context, b.keeper, QStringLiteral("Alunno 01"));
        int step = 0;
        QBENCHMARK {
            if (wholeClass) {
                // Read from the book and put on the tables each time, as when first chosen.
                screen.showClass(true);
            } else {
                screen.choosePupil(++step % 30);
            }
        }
        QCOMPARE(screen.model(0)->rowCount(), 11);
    }

    void exportClass()
    {
        Book b(25);
        QVERIFY(b.ok);
        FrmRegistro screen(b.app.context, b.keeper);
        QBENCHMARK {
            QVERIFY(screen.exportCsv(true));
        }
        QFile csv(b.app.folder.filePath(QStringLiteral("classe.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), kDrills + 1);
    }
};

QTEST_MAIN(BenchRecordBook)
#include "bench_record_book.moc"
