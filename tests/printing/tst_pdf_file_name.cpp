// The names pages are saved under when the printer cannot take them: safe whatever the pupil's
// name holds, and never the name of a file that is already there.

#include "printing/pdf_file_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPdfFileName : public QObject {
    Q_OBJECT

private slots:
    // The expected names show the pupil and the date joined to the page name with underscores,
    // just before .pdf. When the pupil is empty or blank, only the date is added.
    void nameOfThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "attestato.pdf" << "Anna" << "attestato_Anna_2026-12-13.pdf";
        QTest::newRow("no pupil") << "scheda-alunni.pdf" << "" << "scheda-alunni_2026-12-13.pdf";
        QTest::newRow("blank pupil") << "attestato.pdf" << "   " << "attestato_2026-12-13.pdf";
        QTest::newRow("accents and blanks kept") << "attestato.pdf" << QString::fromUtf8("Niccolò De Luca")
                                                 << QString::fromUtf8("attestato_Niccolò De Luca_2026-12-13.pdf");
        // The leading dots are dropped and each slash becomes '-', which turns "../../etc/x" into
        // "-..-etc-x".
        QTest::newRow("slashes") << "attestato.pdf" << "../../etc/x" << "attestato_-..-etc-x_2026-12-13.pdf";
        QTest::newRow("backslash") << "attestato.pdf" << "A\\B" << "attestato_A-B_2026-12-13.pdf";
        QTest::newRow("leading dots") << "attestato.pdf" << "..Anna" << "attestato_Anna_2026-12-13.pdf";
        // A name made only of dots ends up empty and is treated like no pupil.
        QTest::newRow("only dots") << "attestato.pdf" << ".." << "attestato_2026-12-13.pdf";
        // Control characters are removed outright, not replaced, so "An\tna" becomes "Anna".
        QTest::newRow("controls") << "attestato.pdf" << QString::fromUtf8("An\tna\n\x1b")
                                  << "attestato_Anna_2026-12-13.pdf";
        QTest::newRow("direction override") << "attestato.pdf" << QString::fromUtf8("\u202EAnna")
                                            << "attestato_Anna_2026-12-13.pdf";
        QTest::newRow("right-to-left letters kept") << "attestato.pdf" << QString::fromUtf8("سارة")
                                                    << QString::fromUtf8("attestato_سارة_2026-12-13.pdf");
        // When the page's name already ends in the date, only the pupil is appended and the date
        // is not repeated.
        QTest::newRow("date already in the page's name") << "addizione-fino-a-10-2026-12-13.pdf" << "Anna"
                                                         << "addizione-fino-a-10-2026-12-13_Anna.pdf";
        QTest::newRow("left-to-right mark") << "attestato.pdf" << QString::fromUtf8("\u200EAnna")
                                            << "attestato_Anna_2026-12-13.pdf";
        // The joiner inside the emoji sequence is kept, even though the direction marks in the
        // rows above are removed.
        QTest::newRow("emoji kept whole") << "attestato.pdf" << QString::fromUtf8("Anna 👩‍👧")
                                          << QString::fromUtf8("attestato_Anna 👩‍👧_2026-12-13.pdf");
    }
    void nameOfThePage()
    {
        QFETCH(QString, page);
        QFETCH(QString, pupil);
        QFETCH(QString, expected);
        // The date is passed explicitly, so the expected names do not depend on the day the test
        // runs.
        QCOMPARE(pdfFileNameFor(page, pupil, QDate(2026, 12, 13)), expected);
    }

    void existingFilesAreNotReplaced()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("attestato_Anna_2026-12-13.pdf");
        QCOMPARE(unusedFilePath(dir.path(), name), dir.filePath(name));
        // Empty files are enough to make a name count as taken. With the plain name and "(2)" both
        // taken, the next free path is "(3)".
        for (const QString &taken : {name, QStringLiteral("attestato_Anna_2026-12-13 (2).pdf")}) {
            QFile f(dir.filePath(taken));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(unusedFilePath(dir.path(), name),
                 dir.filePath(QStringLiteral("attestato_Anna_2026-12-13 (3).pdf")));
    }
};

// Only strings and files are exercised here, so no GUI application is created.
QTEST_GUILESS_MAIN(TestPdfFileName)
#include "tst_pdf_file_name.moc"
