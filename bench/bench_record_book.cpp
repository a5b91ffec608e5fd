// The teacher's record screen with a book of 10,000 drills, timed with QBENCHMARK: opening the
// screen (the pupils, the first pupil's drills, the table and the chart, shown and painted),
// and exporting the whole class as CSV. Two books: a class of 25 pupils with 400 drills each,
// and one pupil holding all 10,000 (the largest table and chart the screen can meet).
//
// A benchmark, not a test: it fails only when the book cannot be made or read.

#include "support_app.h"

#include "record/record_book.h"
#include "screens/record_keeper.h"
#include "screens/record_screen.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace {

constexpr int kDrills = 10000;

QList<DrillRecord> generatedBook(int pupils)
{
    QList<DrillRecord> drills;
    const QDateTime first(QDate(2025, 9, 15), QTime(8, 30));
    for (int i = 0; i < kDrills; ++i) {
        DrillRecord r;
        r.pupilName = QStringLiteral("Alunno %1").arg(i % pupils + 1, 2, 10, QLatin1Char('0'));
        r.started = first.addSecs(qint64(i) * 1800);
        r.ended = r.started.addSecs(400);
        r.operationMode = i % 7 + 1;
        r.objectiveText = QStringLiteral("Calcolo del risultato");
        r.levelNumber = i % 4 + 1;
        r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
        r.posed = 20;
        r.right = 10 + i % 11;
        r.wrong = 20 - r.right;
        r.totalSeconds = 400;
        r.gradeNumber = r.right / 2;
        r.gradeText = QStringLiteral("BUONO");
        r.finished = true;
        for (int k = 1; k <= 20; ++k) {
            ProblemRecord p;
            p.position = k;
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

} // namespace

class BenchRecordBook : public QObject {
    Q_OBJECT

private:
    struct Book {
        explicit Book(int pupils)
            : book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName))),
              keeper(app.context, book)
        {
            ok = book.addDrills(generatedBook(pupils)).has_value();
            app.context.recordKeeper = &keeper;
            app.context.chooseCsvPath = [this](QWidget *, const QString &) {
                return app.folder.filePath(QStringLiteral("classe.csv"));
            };
        }
        TestApp app;
        RecordBook book;
        RecordKeeper keeper;
        bool ok = false;
    };

private slots:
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
