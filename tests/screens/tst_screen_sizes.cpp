// Every large screen, and the record screen with its table, at the sizes schools' displays have,
// in the states a pupil or a teacher sees: no caption or table cell may be cut by its control,
// and no two controls that the design keeps apart may run into each other.

#include "support_app.h"
#include "support_exercise_pupil.h"

#include "core/drill_settings.h"
#include "record_store/sqlite_record_book.h"
#include "input/button_panel.h"
#include "screens/access_screen.h"
#include "screens/certificate_screen.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"
#include "screens/fact_map_screen.h"
#include "screens/record_keeper.h"
#include "record_screen/record_screen.h"
#include "screens/proportional_layout.h"
#include "screens/report_screen.h"
#include "screens/review_screen.h"
#include "screens/worksheet_screen.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTableView>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace {

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
}

// The cells of a table whose text, wrapped as the table wraps it, needs more room than the cell
// (the item's margins left out), and the columns that lie beyond the table's right edge.
QStringList cutCells(const QTableView *table)
{
    QStringList faults;
    const QAbstractItemModel *model = table->model();
    const QHeaderView *header = table->horizontalHeader();
    if (header->length() > table->viewport()->width()) {
        faults << QStringLiteral("%1: columns %2 pixels wide in %3")
                      .arg(describe(table))
                      .arg(header->length())
                      .arg(table->viewport()->width());
    }
    const QFontMetrics headerMetrics(header->font());
    const int headerMargin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        if (headerMetrics.horizontalAdvance(title) + 2 * headerMargin > header->sectionSize(c))
            faults << QStringLiteral("%1: heading \"%2\" cut").arg(describe(table), title);
    }
    const QFontMetrics metrics(table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | (table->wordWrap() ? Qt::TextWordWrap : 0);
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            const QRect room = table->visualRect(index).adjusted(margin, 0, -margin - 1, -1);
            const QRect need = metrics.boundingRect(room, flags, text);
            if (need.width() > room.width() || need.height() > room.height()) {
                faults << QStringLiteral("%1: cell %2,%3 \"%4\" needs %5x%6, has %7x%8")
                              .arg(describe(table))
                              .arg(r)
                              .arg(c)
                              .arg(text)
                              .arg(need.width())
                              .arg(need.height())
                              .arg(room.width())
                              .arg(room.height());
            }
        }
    }
    return faults;
}

// Captions drawn wider or taller than the room their control gives them, measured in the font
// each control has now; wrapped captions by the lines they wrap into.
QStringList cutCaptions(const QWidget *window)
{
    QStringList faults;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        QString text;
        QRect room;
        int flags = 0;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
                continue;
            text = label->text();
            const int m = label->margin();
            room = label->contentsRect().adjusted(m, m, -m, -m);
            flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        } else if (const auto *button = qobject_cast<const PanelButton *>(w)) {
            // Panel buttons draw their caption wrapped, 4 pixels from the sides, 3 from the top
            // and bottom of the face.
            text = button->caption();
            room = button->rect().adjusted(4, 3, -4, -3);
            flags = Qt::AlignCenter | Qt::TextWordWrap;
        } else if (const auto *table = qobject_cast<const QTableView *>(w)) {
            faults << cutCells(table);
            continue;
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(w)) {
            text = frame->title();
            room = frame->rect().adjusted(4, 0, -4, 0);
            flags = Qt::AlignLeft | Qt::AlignTop;
        } else {
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        const QFontMetrics metrics(w->font());
        const QRect need = metrics.boundingRect(room, flags, text);
        if (need.width() > room.width() || need.height() > room.height()) {
            faults << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                          .arg(describe(w), text)
                          .arg(need.width())
                          .arg(need.height())
                          .arg(room.width())
                          .arg(room.height());
        }
    }
    return faults;
}

// Pairs of shown controls of one parent that overlap on screen though their design rectangles
// do not. A panel the screen brings up in front of the others (`inFront`) covers them on
// purpose. Edges placed by a screen's own arithmetic may round into a neighbour by a pixel.
QStringList overlappingControls(const QWidget *window, const QStringList &inFront = {})
{
    QStringList faults;
    for (const ProportionalLayout *layout : window->findChildren<ProportionalLayout *>()) {
        QList<QWidget *> controls;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *w = layout->itemAt(i)->widget();
            if (w && w->isVisible() && !layout->designRect(w).isEmpty())
                controls << w;
        }
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                const QWidget *a = controls.at(i);
                const QWidget *b = controls.at(j);
                if (a->parentWidget() != b->parentWidget() || inFront.contains(a->objectName())
                    || inFront.contains(b->objectName()))
                    continue;
                if (layout->designRect(a).intersects(layout->designRect(b)))
                    continue;
                const QRect common = a->geometry() & b->geometry();
                if (common.width() > 1 && common.height() > 1) {
                    faults << QStringLiteral("%1 at %2,%3 %4x%5 overlaps %6 at %7,%8 %9x%10")
                                  .arg(describe(a))
                                  .arg(a->x()).arg(a->y()).arg(a->width()).arg(a->height())
                                  .arg(describe(b))
                                  .arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height());
                }
            }
        }
    }
    return faults;
}

// Brings a screen to a window size, and lets it lay out and paint there.
void showAt(QWidget *window, QSize size)
{
    window->showNormal();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

// With OPERAZIONI_SCREENSHOTS set to a folder, and run on a real X server the size of the rows
// wanted, each screen as the server shows it is kept there as "<state>-<width>.png" (the pictures
// in docs/screenshots come from such a run).
void keepPicture(QWidget *window, const QString &state)
{
    const QString folder = qEnvironmentVariable("OPERAZIONI_SCREENSHOTS");
    if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")
        || window->size() != window->screen()->size())
        return;
    QTest::qWait(300);
    window->raise();
    window->activateWindow();
    QTest::qWait(300);
    const QPixmap picture = window->screen()->grabWindow(0);
    QString name = state;
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(window->width()));
}

// A finished drill in the state, for the report and the certificate.
void finishedDrill(TestApp &app)
{
    chooseObjective(app.state, 3);
    chooseLevel(app.state, 4);
    app.state.exerciseIndex = 20;
    app.state.rightTotal = 17;
    app.state.rightCount = 17;
    app.state.wrongCount = 3;
    for (int k = 1; k <= 20; ++k) {
        app.state.exerciseHistory[std::size_t(k)] =
            QStringLiteral("%1 x 7 = .   r. %2  * %3  (%4)").arg(k + 80).arg((k + 80) * 7).arg(k).arg(k % 9);
    }
    app.state.pupilName = QStringLiteral("Massimiliana");
}

// Opens a screen in one of its states; the screen, or null after a failed step.
using Opener = std::function<QWidget *(TestApp &)>;

FrmOperativo *exerciseScreen(TestApp &app, int objective)
{
    chooseObjective(app.state, objective);
    chooseLevel(app.state, 4);
    app.state.operationMode = 7;
    auto *s = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    if (s && !QTest::qWaitForWindowExposed(s))
        return nullptr;
    return s;
}

QWidget *exerciseSolving(TestApp &app, int objective, int problems, bool wrongLast)
{
    FrmOperativo *s = exerciseScreen(app, objective);
    if (!s)
        return nullptr;
    ExerciseHands hands(s, ExerciseHands::Method::Mouse);
    const ExerciseEyes eyes(s);
    for (int k = 1; k <= problems; ++k) {
        const QString answer = solveReading(eyes.problemReading());
        const bool wrong = wrongLast && k == problems;
        if (answer.isEmpty() || !hands.type(wrong ? wrongAnswerFor(answer) : answer)
            || !hands.press(QStringLiteral("Verifica"))) {
            qWarning() << "problem" << k << eyes.problemReading() << hands.error;
            return nullptr;
        }
        if (k < problems && !hands.press(QStringLiteral("Avanti")))
            return nullptr;
    }
    return s;
}

} // namespace

class TestScreenSizes : public QObject {
    Q_OBJECT

private slots:
    void checkerFindsCutCaptionsAndOverlaps();
    void noCaptionCutNoControlsRunTogether_data();
    void noCaptionCutNoControlsRunTogether();
};

// The check itself: a caption too long for its label and two controls pushed together are found,
// the same screen set right passes.
void TestScreenSizes::checkerFindsCutCaptionsAndOverlaps()
{
    QWidget window;
    auto *layout = new ProportionalLayout(&window, QSizeF(6000, 3000));
    auto *label = new QLabel(QStringLiteral("Obiettivo n.3: CALCOLO CASUALE"), &window);
    label->setObjectName(QStringLiteral("summary"));
    label->setFont(QFont(QStringLiteral("Arial"), 18));
    layout->addControl(label, QRectF(0, 0, 6000, 600));
    auto *button = new QLabel(QStringLiteral("OK"), &window);
    button->setObjectName(QStringLiteral("ok"));
    layout->addControl(button, QRectF(0, 1500, 1500, 600));
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(cutCaptions(&window), QStringList());
    QCOMPARE(overlappingControls(&window), QStringList());

    // A screen of its own moves the label onto the button and gives it a longer caption and a
    // font too large for it, behind the layout's back.
    label->removeEventFilter(layout);
    label->setText(label->text() + QStringLiteral(" DEL RISULTATO O DEL TERMINE"));
    label->setFont(QFont(QStringLiteral("Arial"), 28));
    label->setGeometry(0, 90, 400, 40);
    const QStringList cut = cutCaptions(&window);
    QCOMPARE(cut.size(), 1);
    QVERIFY2(cut.first().startsWith(QStringLiteral("summary")), qPrintable(cut.first()));
    const QStringList overlaps = overlappingControls(&window);
    QCOMPARE(overlaps.size(), 1);
    QVERIFY2(overlaps.first().contains(QStringLiteral("ok")), qPrintable(overlaps.first()));
}

void TestScreenSizes::noCaptionCutNoControlsRunTogether_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("state");

    const QList<QSize> sizes = {{1024, 600}, {1024, 768}, {1280, 800}, {1920, 1080}, {3840, 2160}};
    const QStringList states = {"main", "main chosen", "exercise number",
                                "exercise sign", "exercise help", "exercise end",
                                "report", "report name", "report board", "certificate",
                                "worksheet", "worksheet set", "access", "record", "fact map",
                                "review pupils", "review name", "review operation",
                                "review objective"};
    for (const QSize &size : sizes) {
        for (const QString &state : states) {
            // The fluency map's tables, two of eleven rows one above the other, need a display
            // at least 768 pixels tall.
            if (state == QLatin1String("fact map") && size.height() < 768)
                continue;
            QTest::addRow("%s at %dx%d", qPrintable(state), size.width(), size.height())
                << size << state;
        }
    }
}

void TestScreenSizes::noCaptionCutNoControlsRunTogether()
{
    QFETCH(QSize, size);
    QFETCH(QString, state);

    TestApp app;
    std::unique_ptr<SqliteRecordBook> book;
    std::unique_ptr<RecordKeeper> keeper;
    QPointer<QWidget> window;
    if (state.startsWith(QLatin1String("main"))) {
        auto *main = new FrmInizio(app.context);
        window = main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // The curtain opens before anything can be chosen.
        auto *schede = main->findChild<QAction *>(QStringLiteral("mnuSchede"));
        QTRY_VERIFY_WITH_TIMEOUT(schede->isEnabled(), 20000);
        if (state == QLatin1String("main chosen")) {
            // The longest objective and level captions in the summary.
            click(findButton(main, QStringLiteral("Option1(2)")));
            click(findButton(main, QStringLiteral("Option2(3)")));
            QVERIFY(main->findChild<QLabel *>(QStringLiteral("Label1"))->text().contains(
                QStringLiteral("DEL TERMINE")));
        }
    } else if (state == QLatin1String("exercise number")) {
        window = exerciseScreen(app, 1);
    } else if (state == QLatin1String("exercise sign")) {
        window = exerciseScreen(app, 5);
    } else if (state == QLatin1String("exercise help")) {
        window = exerciseSolving(app, 6, 2, true);
    } else if (state == QLatin1String("exercise end")) {
        window = exerciseSolving(app, 6, 20, false);
    } else if (state.startsWith(QLatin1String("report"))) {
        finishedDrill(app);
        if (state == QLatin1String("report board"))
            app.context.access.inputMethod = AccessSettings::InputMethod::TwoSwitches;
        window = openReportScreen(app.context);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (state != QLatin1String("report"))
            click(findButton(window, QStringLiteral("Option1(1)")));
    } else if (state == QLatin1String("certificate")) {
        finishedDrill(app);
        window = openCertificateScreen(app.context);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    } else if (state == QLatin1String("access")) {
        window = new FrmAccesso(app.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A dialog opens centred; at the display's full size it starts at its corner.
        window->move(0, 0);
    } else if (state == QLatin1String("record") || state == QLatin1String("fact map")) {
        // The longest texts the drill table shows: the longest operation, objective and grade.
        book = std::make_unique<SqliteRecordBook>(app.folder.filePath(QStringLiteral("registro.sqlite")));
        keeper = std::make_unique<RecordKeeper>(app.context, *book);
        app.context.recordKeeper = keeper.get();
        for (int i = 0; i < 3; ++i) {
            DrillRecord r;
            r.pupilName = QStringLiteral("Massimiliana");
            r.started = QDateTime(QDate(2026, 12, 14), QTime(9 + i, 0));
            r.ended = r.started.addSecs(5999);
            r.operationMode = 6;
            r.objectiveText = QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE");
            r.levelNumber = 4;
            r.levelText = QStringLiteral("NUMERO MASSIMO da 60 a 99");
            r.posed = i == 0 ? 3 : 20;
            r.right = i == 0 ? 2 : 12;
            r.totalSeconds = 5999;
            r.gradeNumber = 6;
            r.gradeText = QStringLiteral("SUFFICIENTE");
            r.finished = i != 0;
            QVERIFY(book->addDrill(r));
        }
        if (state == QLatin1String("fact map")) {
            window = openFactMapScreen(app.context, QStringLiteral("Massimiliana"));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
        } else {
            window = openRecordScreen(app.context);
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->findChild<QTableView *>(QStringLiteral("tblEsercizi"))->model()->rowCount(), 3);
        }
    } else if (state.startsWith(QLatin1String("review"))) {
        // A full page of long names, the newest the longest (15 characters) and widest.
        book = std::make_unique<SqliteRecordBook>(app.folder.filePath(QStringLiteral("registro.sqlite")));
        keeper = std::make_unique<RecordKeeper>(app.context, *book);
        app.context.recordKeeper = keeper.get();
        for (int i = 0; i < FrmRipasso::kPupilsPerPage + 1; ++i) {
            DrillRecord r;
            r.pupilName = i == FrmRipasso::kPupilsPerPage ? QStringLiteral("Wilma Mariangel")
                                                           : QStringLiteral("Massimiliana %1").arg(i);
            r.started = QDateTime(QDate(2026, 12, 14), QTime(9, i));
            r.operationMode = 4;
            r.problems = {{1, "7 x 8 = ?", "56", {{"56", true}}, false, false, 2}};
            r.posed = 1;
            QVERIFY(book->addDrill(r));
        }
        auto *review = new FrmRipasso(app.context);
        window = review;
        review->show();
        QVERIFY(QTest::qWaitForWindowExposed(review));
        if (state == QLatin1String("review name")) {
            review->newName();
        } else if (state != QLatin1String("review pupils")) {
            review->choosePupilButton(0);
            QCOMPARE(review->pupil(), QStringLiteral("Wilma Mariangel"));
            if (state == QLatin1String("review objective"))
                review->chooseOperationButton(2);
        }
    } else if (state.startsWith(QLatin1String("worksheet"))) {
        auto *sheet = new FrmStampaSchede(app.context);
        window = sheet;
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        if (state == QLatin1String("worksheet set")) {
            // The band's longest texts: the longest operation and forty different sheets.
            click(findButton(sheet, QStringLiteral("OptionOperazione(2)")));
            for (int k = 1; k < 40; ++k)
                click(findButton(sheet, QStringLiteral("CmdPiuCopie")));
            QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("LblCopie"))->text(),
                     QStringLiteral("Copie diverse: 40"));
        }
        click(findButton(sheet, QStringLiteral("Option1(2)")));
        click(findButton(sheet, QStringLiteral("Option2(3)")));
        click(findButton(sheet, QStringLiteral("CmdSchedaAlunni")));
        QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("LblOp(60)"))->text().isEmpty());
    }
    QVERIFY2(window, "the screen did not reach its state");

    showAt(window, size);
    if (state == QLatin1String("exercise help")) {
        QCOMPARE(ExerciseEyes(qobject_cast<FrmOperativo *>(window.data())).frontPanel(),
                 QStringLiteral("fraAiuto"));
    } else if (state == QLatin1String("exercise end")) {
        QCOMPARE(ExerciseEyes(qobject_cast<FrmOperativo *>(window.data())).frontPanel(),
                 QStringLiteral("fraAvviso"));
    } else if (state == QLatin1String("exercise sign")) {
        QVERIFY(!ExerciseEyes(qobject_cast<FrmOperativo *>(window.data())).numberProblem());
    } else if (state == QLatin1String("report name") || state == QLatin1String("report board")) {
        QVERIFY(window->findChild<QGroupBox *>(QStringLiteral("fraNome"))->isVisible());
        QCOMPARE(window->findChild<QWidget *>(QStringLiteral("LetterBoard"))->isVisible(),
                 state == QLatin1String("report board"));
    }

    keepPicture(window, state);

    if (state == QLatin1String("record")) {
        // The chart's own texts are drawn by the chart, which shortens a date or an axis title
        // to "..." and drops labels of the percentages when the plot leaves them no room: the
        // plot must hold its five labels (0 to 100) with half a line between each two.
        auto *view = window->findChild<QChartView *>(QStringLiteral("graficoEsatte"));
        QVERIFY(view);
        const QFontMetrics labels(view->chart()->axes(Qt::Vertical).value(0)->labelsFont());
        QVERIFY2(view->chart()->plotArea().height() >= 5 * 1.5 * labels.height(),
                 qPrintable(QStringLiteral("plot %1 pixels tall").arg(view->chart()->plotArea().height())));
    }

    const QStringList cut = cutCaptions(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The name panel stands in front of the report while the name is typed.
    const QStringList overlaps = overlappingControls(window, {QStringLiteral("fraNome")});
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));

    window->close();
    for (QWidget *w : app.registry.loadedScreens())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestScreenSizes)
#include "tst_screen_sizes.moc"
