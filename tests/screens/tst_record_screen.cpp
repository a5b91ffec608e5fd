// The teacher's record screen on a small fixture book, and the hooks that fill the book from
// the exercise and report screens.

#include "core/drill_settings.h"
#include "input/button_panel.h"
#include "printing/report_page.h"
#include "record/record_book.h"
#include "record/record_csv.h"
#include "screens/exercise_screen.h"
#include "screens/print_feedback.h"
#include "screens/record_keeper.h"
#include "screens/record_screen.h"
#include "screens/report_screen.h"
#include "screens/text_fit.h"
#include "support_app.h"

#include <QChartView>
#include "support_exercise_pupil.h"

#include <QChart>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

DrillRecord drillOf(const QString &pupil, int mode, QDateTime started, int right, int posed,
                    const QString &grade, int gradeNumber)
{
    DrillRecord r;
    r.pupilName = pupil;
    r.operationMode = mode;
    r.started = started;
    r.ended = started.addSecs(300);
    r.objectiveText = QStringLiteral("Calcolo del risultato");
    r.levelNumber = 1;
    r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
    r.posed = posed;
    r.right = right;
    r.wrong = posed - right;
    r.totalSeconds = 300;
    r.gradeNumber = gradeNumber;
    r.gradeText = grade;
    r.finished = posed == 20;
    ProblemRecord p;
    p.position = 1;
    p.shown = QStringLiteral("3 + 4 = ?");
    p.expected = QStringLiteral("7");
    p.answers = {{QStringLiteral("7"), true}};
    p.seconds = 4;
    r.problems = {p};
    return r;
}

const QString kGigi = QStringLiteral("Dell'òrto; \"gigi\"");

// The test app with a record book in its folder and a keeper that notes its messages.
struct BookApp {
    BookApp() : book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName))),
                keeper(app.context, book)
    {
        keeper.showMessage = [this](const QString &m) { messages << m; };
        app.context.recordKeeper = &keeper;
        app.context.chooseCsvPath = [this](QWidget *, const QString &suggested) {
            suggestedCsv = suggested;
            return csvPath;
        };
    }
    // Anna: two additions and a division; Gigi: one subtraction; one drill without a name.
    void fill()
    {
        const QDate day(2026, 3, 2);
        QVERIFY(book.addDrill(drillOf("Anna", 1, QDateTime(day, QTime(9, 0)), 14, 20, "BUONO", 7)));
        QVERIFY(book.addDrill(drillOf("Anna", 5, QDateTime(day.addDays(1), QTime(9, 0)), 10, 20,
                                      "SUFFICIENTE (!)", 5)));
        QVERIFY(book.addDrill(drillOf("Anna", 1, QDateTime(day.addDays(7), QTime(9, 30)), 19, 20,
                                      "OTTIMO", 9)));
        QVERIFY(book.addDrill(drillOf(kGigi, 2, QDateTime(day, QTime(10, 0)), 16, 20,
                                      "DISTINTO", 8)));
        QVERIFY(book.addDrill(drillOf("", 4, QDateTime(day, QTime(11, 0)), 2, 3, "Non classificato",
                                      6)));
    }

    TestApp app;
    RecordBook book;
    RecordKeeper keeper;
    QStringList messages;
    QString csvPath;
    QString suggestedCsv;
};

QStringList listTexts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList tableRow(QTableView *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        cells << table->model()->index(row, c).data().toString();
    return cells;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plays the drill on the screen by mouse, right answers only, up to `problems` problems.
bool playOnScreen(TestApp &app, FrmOperativo *s, int problems)
{
    ExerciseHands hands(s, ExerciseHands::Method::Mouse);
    const ExerciseEyes eyes(s);
    for (int k = 1; k <= problems; ++k) {
        if (k > 1 && !hands.press(QStringLiteral("Avanti")))
            return false;
        app.clock.advance(2);
        if (!hands.type(solveReading(eyes.problemReading()))
            || !hands.press(QStringLiteral("Verifica")))
            return false;
    }
    return true;
}

FrmOperativo *openDrill(TestApp &app)
{
    chooseObjective(app.state, 1);
    chooseLevel(app.state, 1);
    app.state.operationMode = 1;
    auto *s = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    if (!s || !QTest::qWaitForWindowExposed(s) || !QTest::qWaitFor([s] { return s->problemPosed(); }))
        return nullptr;
    return s;
}

} // namespace

class TestRecordScreen : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    // The documents folder of a home of its own, where the copy of the book goes.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral(".config")).toUtf8());
        QVERIFY(QDir(home_.path()).mkpath(QStringLiteral(".config")));
        QFile dirs(home_.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
    }

    // On a small screen, the list a quarter of its width, each pupil takes two lines at most,
    // however many operations they did; the eight buttons' captions fit.
    void pupilsInTwoLines()
    {
        BookApp b;
        b.fill();
        for (int mode = 1; mode <= 7; ++mode)
            QVERIFY(b.book.addDrill(drillOf("Zeno Abbondanzieri", mode,
                                            QDateTime(QDate(2026, 3, 2), QTime(12, mode)), 12, 20,
                                            "SUFFICIENTE (!)", 5)));
        FrmRegistro screen(b.app.context, b.keeper);
        screen.resize(1024, 768);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QListWidget *list = screen.pupilList();
        const int line = list->fontMetrics().lineSpacing();
        QCOMPARE(list->count(), 4);
        for (int i = 0; i < list->count(); ++i) {
            const int height = list->visualItemRect(list->item(i)).height();
            QVERIFY2(height <= 2 * line + line / 2,
                     qPrintable(QStringLiteral("%1: %2 pixels, a line is %3")
                                    .arg(list->item(i)->text()).arg(height).arg(line)));
        }
        // What does not fit is in the entry's tooltip, each operation in full.
        QCOMPARE(list->item(3)->toolTip().count(QLatin1Char('\n')), 7);
        QVERIFY(list->item(3)->toolTip().contains("tutte le operazioni: SUFFICIENTE (!)"));
        // And every button's caption, "Copia di sicurezza" the longest, fits its face.
        for (int i = 0; i < screen.buttons()->count(); ++i) {
            const CaptionBox box = captionBoxOf(screen.buttons()->button(i));
            QVERIFY(box.valid);
            QVERIFY2(captionFits(box, screen.buttons()->button(i)->font()), qPrintable(box.text));
        }
    }

    // The pupils with their counts and last grades, the chosen pupil's drills newest first,
    // and one chart line per operation with the share of right answers in date order.
    void pupilsDrillsAndChart()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        // The drill without a name was left before its end: no last grade.
        QCOMPARE(listTexts(screen.pupilList()),
                 QStringList({"senza nome (1 esercizio)",
                              "Anna (3 esercizi)\n(+) OTTIMO  (:) SUFFICIENTE (!)",
                              kGigi + " (1 esercizio)\n(-) DISTINTO"}));
        QCOMPARE(screen.pupilList()->item(1)->toolTip(),
                 QStringLiteral("Anna (3 esercizi)\naddizioni: OTTIMO\ndivisioni: SUFFICIENTE (!)"));
        QCOMPARE(screen.currentPupil(), 0);
        screen.choosePupil(1);
        QCOMPARE(screen.pupilList()->currentRow(), 1);
        QTableView *table = screen.drillTable();
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(tableRow(table, 0),
                 QStringList({"09/03/2026 09:30", "addizioni", "Calcolo del risultato", "1",
                              "19/20", "5 min 0 s", "OTTIMO"}));
        QCOMPARE(tableRow(table, 1).at(1), QStringLiteral("divisioni"));
        QCOMPARE(tableRow(table, 2).at(0), QStringLiteral("02/03/2026 09:00"));

        const QList<QAbstractSeries *> series = screen.chart()->series();
        QCOMPARE(series.size(), 2);
        auto *additions = qobject_cast<QLineSeries *>(series[0]);
        auto *divisions = qobject_cast<QLineSeries *>(series[1]);
        QVERIFY(additions && divisions);
        QCOMPARE(additions->name(), QStringLiteral("addizioni"));
        QCOMPARE(additions->count(), 2);
        QCOMPARE(additions->at(0).y(), 70.0);
        QCOMPARE(additions->at(1).y(), 95.0);
        QVERIFY(additions->at(0).x() < additions->at(1).x());
        QCOMPARE(divisions->name(), QStringLiteral("divisioni"));
        QCOMPARE(divisions->at(0).y(), 50.0);

        // The unfinished drill without a name says so in the table, without a grade.
        screen.choosePupil(0);
        QCOMPARE(tableRow(table, 0).at(6), QStringLiteral("non finito"));
    }

    // "Avanti" and "Indietro" move between pupils by mouse, by their letter and by the switch
    // (SPACE to the button, ENTER to press).
    void movingBetweenPupils_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keys") << "keys";
        QTest::newRow("switch") << "switch";
    }
    void movingBetweenPupils()
    {
        QFETCH(QString, method);
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        ButtonPanel *panel = screen.buttons();
        // The letters reach the buttons from the pupils list too, which would otherwise take
        // them for its own search.
        if (method == "keys") {
            screen.pupilList()->setFocus();
            QCOMPARE(QApplication::focusWidget(), screen.pupilList());
        }
        auto pressButton = [&](int index) {
            PanelButton *button = panel->button(index);
            if (method == "mouse") {
                QTest::mousePress(button, Qt::LeftButton);
                QTest::mouseRelease(button, Qt::LeftButton);
            } else if (method == "keys") {
                QTest::keyClick(QApplication::focusWidget(),
                                button->caption().at(0).toLower().toLatin1());
            } else {
                for (int i = 0; i < panel->count() && QApplication::focusWidget() != button; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QCOMPARE(QApplication::focusWidget(), button);
                QTest::keyClick(button, Qt::Key_Return);
            }
        };
        pressButton(FrmRegistro::Avanti);
        QCOMPARE(screen.currentPupil(), 1);
        pressButton(FrmRegistro::Avanti);
        QCOMPARE(screen.currentPupil(), 2);
        pressButton(FrmRegistro::Avanti);   // the last pupil stays
        QCOMPARE(screen.currentPupil(), 2);
        pressButton(FrmRegistro::Indietro);
        QCOMPARE(screen.currentPupil(), 1);
        QCOMPARE(screen.visibleDrills().size(), 3);
    }

    // The pupil's drills and the whole class as CSV, byte for byte, through the chooser.
    void exportsCsv()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.choosePupil(2);
        b.csvPath = b.app.folder.filePath("gigi");
        screen.press(FrmRegistro::Esporta);
        QCOMPARE(b.suggestedCsv, QStringLiteral("registro-Dell-òrto---gigi--2026-05-04.csv"));
        const QByteArray header = "\xEF\xBB\xBF"
                                  "Alunno;Data;Ora;Operazione;Obiettivo;Livello;Operazioni esatte;"
                                  "Risposte errate;Operazioni poste;% operazioni esatte;Tempo (s);"
                                  "Voto;Giudizio;Completato\r\n";
        const QByteArray gigi = "\"Dell'\xC3\xB2rto; \"\"gigi\"\"\";02/03/2026;10:00;sottrazioni;"
                                "Calcolo del risultato;NUMERO MASSIMO da  1 a 30;16;4;20;80,0;300;"
                                "8;DISTINTO;s\xC3\xAC\r\n";
        QCOMPARE(readFile(b.app.folder.filePath("gigi.csv")), header + gigi);
        QCOMPARE(screen.statusLabel()->text(),
                 "Esportato 1 esercizio nel file " + b.app.folder.filePath("gigi.csv") + ".");

        b.csvPath = b.app.folder.filePath("classe.csv");
        screen.press(FrmRegistro::Classe);
        QCOMPARE(b.suggestedCsv, QStringLiteral("registro-classe-2026-05-04.csv"));
        const QByteArray all = readFile(b.csvPath);
        QVERIFY(all.startsWith(header));
        const QList<QByteArray> lines = all.mid(header.size()).split('\n');
        QCOMPARE(lines.size(), 6);   // five drills and the empty piece after the last CRLF
        QCOMPARE(screen.statusLabel()->text(),
                 "Esportati 5 esercizi nel file " + b.csvPath + ".");
        QVERIFY(lines[0].startsWith("Anna;09/03/2026;09:30;addizioni;"));
        QVERIFY(lines.contains(gigi.chopped(1)));
        QVERIFY(lines[1].startsWith("Anna;03/03/2026;09:00;divisioni;"));
        QVERIFY(lines[2].startsWith(";02/03/2026;11:00;moltiplicazioni;"));
        QVERIFY(lines[2].endsWith(";3;66,7;300;;;no\r"));
        QCOMPARE(lines[3], gigi.chopped(1));

        // Giving up in the chooser writes nothing; a folder that cannot take the file says so.
        b.csvPath.clear();
        QVERIFY(!screen.exportCsv(true));
        b.csvPath = b.app.folder.filePath("manca/classe.csv");
        QVERIFY(!screen.exportCsv(true));
        QVERIFY(screen.statusLabel()->text().startsWith("Non riesco a scrivere il file"));
    }

    // "Stampa" prints the pupil's page: heading, the table newest first, and the chart.
    void printsThePupilsPage()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.resize(1000, 700);
        screen.choosePupil(1);
        screen.press(FrmRegistro::Stampa);
        runQueuedCalls();
        QCOMPARE(b.app.printer.pages.size(), 1);
        const Page &page = b.app.printer.pages.first();
        QStringList texts;
        for (const PageText &t : page.texts)
            texts << t.text;
        QVERIFY(texts.contains("REGISTRO DELLA CLASSE"));
        QVERIFY(texts.contains("Alunno: Anna    Data di stampa "
                               + shortDateText(QDate(2026, 5, 4))));
        const qsizetype newest = texts.indexOf("09/03/2026 09:30");
        const qsizetype oldest = texts.indexOf("02/03/2026 09:00");
        QVERIFY(newest > 0 && oldest > newest);
        QCOMPARE(page.images.size(), 1);
        QVERIFY(page.images.first().image.width() >= 1000);
        // Printing leaves the chart on the screen.
        QCOMPARE(screen.findChild<QChartView *>("graficoEsatte")->chart()->scene(),
                 screen.findChild<QChartView *>("graficoEsatte")->scene());
        QVERIFY(!screen.findChild<QChartView *>("graficoEsatte")->chart()->series().isEmpty());
    }

    // "Elimina" asks first; "No" keeps everything, "Sì" removes that pupil only.
    void removesAPupilAfterConfirmation()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        screen.choosePupil(1);
        // The question comes once the press has returned (an assistive tool waits for it).
        bool inPress = false, askedInsidePress = false;
        QStringList asked = runModals(
            [&] {
                inPress = true;
                screen.press(FrmRegistro::Elimina);
                inPress = false;
            },
            {[&](QWidget *modal) {
                askedInsidePress = inPress;
                answer("No")(modal);
            }});
        QVERIFY(!askedInsidePress);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains("tutti gli esercizi di Anna"));
        QCOMPARE(b.book.drillsOf("Anna").size(), 3);

        asked = runModals([&] { screen.press(FrmRegistro::Elimina); }, {answer("Sì")});
        QCOMPARE(asked.size(), 1);
        QVERIFY(b.book.drillsOf("Anna").isEmpty());
        QCOMPARE(b.book.allDrills().size(), 2);
        QCOMPARE(screen.pupilList()->count(), 2);
        QCOMPARE(screen.currentPupilName(), kGigi);
        QCOMPARE(screen.statusLabel()->text(), QStringLiteral("Tolti dal registro 3 esercizi di Anna."));

        asked = runModals([&] { screen.press(FrmRegistro::Elimina); }, {answer("Sì")});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(screen.statusLabel()->text(), "Tolto dal registro 1 esercizio di " + kGigi + ".");
    }

    // A played drill lands in the book with the grade and the name as the certificate gives
    // them; the name typed on the report afterwards goes to that drill; a drill left halfway is
    // kept unfinished.
    void drillsFromTheExerciseScreen()
    {
        BookApp b;
        b.app.state.pupilName = QStringLiteral("ugo");
        FrmOperativo *s = openDrill(b.app);
        QVERIFY(s);
        QVERIFY(playOnScreen(b.app, s, 20));
        QList<DrillSummary> drills = b.book.allDrills();
        QCOMPARE(drills.size(), 1);
        QCOMPARE(drills[0].pupilName, QStringLiteral("Ugo"));
        QCOMPARE(drills[0].right, int(b.app.state.rightTotal));
        QCOMPARE(drills[0].posed, 20);
        QCOMPARE(drills[0].gradeText, QStringLiteral("OTTIMO"));
        QVERIFY(drills[0].finished);
        QCOMPARE(b.keeper.lastDrill(), std::optional<qint64>(drills[0].id));

        auto *report = qobject_cast<FrmStampaEsercizio *>(openReportScreen(b.app.context));
        QVERIFY(report);
        report->findChild<QLineEdit *>("txtNome")->setText(QStringLiteral("MARTINA"));
        report->cmdAvantiClick();
        QCOMPARE(b.book.drill(drills[0].id)->pupilName, QStringLiteral("Martina"));
        report->close();

        // "Ricomincia": a new drill, left after three problems.
        QVERIFY(ExerciseHands(s, ExerciseHands::Method::Mouse).press("Ricomincia"));
        QCOMPARE(b.keeper.lastDrill(), std::nullopt);
        QVERIFY(playOnScreen(b.app, s, 3));
        s->close();
        drills = b.book.allDrills();
        QCOMPARE(drills.size(), 2);
        QVERIFY(!drills[0].finished);
        QCOMPARE(drills[0].posed, 3);
        // Left before its end: no grade, and the last grade stays that of the finished drill.
        QCOMPARE(drills[0].gradeNumber, std::nullopt);
        QCOMPARE(drills[0].gradeText, QString());
        QCOMPARE(drills[1].pupilName, QStringLiteral("Martina"));
        QVERIFY(b.messages.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Copia di sicurezza" writes the whole book into the documents folder, with the date and
    // the time in its name, and says where; by its letter ("c" reaches it first, then
    // "Chiudi") and ENTER, as by mouse.
    void backUpCopy()
    {
        BookApp b;
        b.fill();
        FrmRegistro screen(b.app.context, b.keeper);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const QString folder = documentsPdfFolder();
        QDir(folder).removeRecursively();
        QTest::keyClick(QApplication::focusWidget(), 'c');
        QCOMPARE(QApplication::focusWidget(), screen.buttons()->button(FrmRegistro::Copia));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString copy = folder + QStringLiteral("/%1-registro-copia-2026-05-04-100000.sqlite")
                                          .arg(b.app.state.exeBaseName);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(screen.statusLabel()->text(),
                 "Copia di sicurezza del registro salvata nel file " + copy + ".");
        RecordBook copied(copy);
        QCOMPARE(copied.allDrills().size(), 5);
        QCOMPARE(copied.drillsOf("Anna").size(), 3);
        QVERIFY(screen.isVisible());

        // A file in the way of the folder: said on the screen, nothing written.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!screen.backUpBook());
        QVERIFY2(screen.statusLabel()->text().startsWith("Non riesco a fare la copia di sicurezza"),
                 qPrintable(screen.statusLabel()->text()));
        QFile::remove(folder);
    }

    // A book damaged past its first page, opened for the record screen: set aside, a new
    // book started, the message shown once and on the screen.
    void damagedBookOnTheScreen()
    {
        BookApp b;
        b.fill();
        b.book.close();
        QFile file(b.book.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 4096 && file.seek(4096));
        QByteArray noise(int(file.size() - 4096), '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        file.write(noise);
        file.close();

        FrmRegistro screen(b.app.context, b.keeper);
        QCOMPARE(b.messages.size(), 1);
        QVERIFY2(b.messages.first().contains("era rovinato"), qPrintable(b.messages.first()));
        QCOMPARE(screen.statusLabel()->text(), b.messages.first());
        QCOMPARE(screen.pupilList()->count(), 0);
        const QStringList aside = QDir(b.app.folder.path())
                                      .entryList({QStringLiteral("*-rovinato-*.sqlite")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(b.messages.first().contains(aside.first()));
        QVERIFY(b.book.addDrill(drillOf("Anna", 1, QDateTime(QDate(2026, 5, 4), QTime(9, 0)), 20,
                                        20, "OTTIMO", 10)));
        screen.reload();
        QCOMPARE(screen.pupilList()->count(), 1);
    }

    // A book that cannot be written: one message for the whole run, and the drill goes on to
    // its end panel and to the next drill as if there were no book.
    void unwritableBookDoesNotStopTheDrill()
    {
        BookApp b;
        QVERIFY(QDir().mkpath(b.book.path()));
        FrmOperativo *s = openDrill(b.app);
        QVERIFY(s);
        QVERIFY(playOnScreen(b.app, s, 20));
        QCOMPARE(ExerciseEyes(s).frontPanel(), QStringLiteral("fraAvviso"));
        QCOMPARE(b.messages.size(), 1);
        QVERIFY(b.messages.first().contains("cartella"));
        QVERIFY(ExerciseHands(s, ExerciseHands::Method::Mouse).press("Ricomincia"));
        QVERIFY(playOnScreen(b.app, s, 20));
        QCOMPARE(int(b.app.state.exerciseIndex), 20);
        QCOMPARE(b.messages.size(), 1);
        s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestRecordScreen)
#include "tst_record_screen.moc"
