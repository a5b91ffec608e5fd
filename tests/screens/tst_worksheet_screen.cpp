/*
 * Drives the worksheet screen FrmStampaSchede inside a TestApp and checks what it shows, prints
 * and saves. The Sheet helper opens the screen and presses its panel buttons by object name.
 * readSheet reads the fake printer's pages back by the fixed places of the header, the objective,
 * the footer and the sixty lines. answerBoxes answers the message panels an action raises: it
 * polls for the active modal widget from inside the box's own event loop and gives each new box to
 * the next handler in order. Saved PDFs are read back through the pdftotext and pdfinfo tools, and
 * fixedPitchLine rebuilds them character by character, so a misplaced word or a wrong pitch
 * changes the compared text.
 */
#include "support_app.h"

#include "input/button_panel.h"
#include "printing/sheet_page.h"
#include "screens/main_screen.h"
#include "screens/message_panel.h"
#include "screens/print_feedback.h"
#include "screens/proportional_layout.h"
#include "screens/worksheet_screen.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// The sixty body lines of a printed sheet, found at their tabled places, and their font sizes.
struct PrintedSheet {
    // Texts found at (1000,1000), (1000,1500) and (1000,15100); each stays empty when nothing
    // stands exactly there.
    QString header, objective, footer;
    // Point sizes of those three texts; 0 when the text is missing.
    double headerSize = 0, objectiveSize = 0, footerSize = 0;
    QStringList lines;          // line n at index n - 1; empty when nothing stands there
    // Point size of each line, parallel to lines: 0 where the line is empty.
    QList<double> sizes;
    // Taken from the objective text only; fontCheck compares every text's family separately.
    QString family;
    // Every text on the page, so any extra text shows up as a count above 63.
    int texts = 0;
};

// Texts are matched by exact coordinates: a text placed one unit away counts as missing, and a
// second text at the same spot is never seen.
PrintedSheet readSheet(const Page &page)
{
    PrintedSheet sheet;
    sheet.texts = int(page.texts.size());
    // Linear scan returning a pointer into page.texts; the first match wins, and the pointer is
    // valid only while page lives.
    auto at = [&](int x, int y) -> const PageText * {
        for (const PageText &t : page.texts) {
            if (t.x == x && t.y == y)
                return &t;
        }
        return nullptr;
    };
    if (const PageText *t = at(1000, 1000)) {
        sheet.header = t->text;
        sheet.headerSize = t->font.pointSize;
    }
    if (const PageText *t = at(1000, 1500)) {
        sheet.objective = t->text;
        sheet.objectiveSize = t->font.pointSize;
        sheet.family = t->font.family;
    }
    if (const PageText *t = at(1000, 15100)) {
        sheet.footer = t->text;
        sheet.footerSize = t->font.pointSize;
    }
    // sheetLinePosition gives the place of line n, for n from 1 to 60.
    for (int n = 1; n <= 60; ++n) {
        const QPoint p = sheetLinePosition(n);
        // An empty line leaves nothing on the paper.
        const PageText *t = at(p.x(), p.y());
        // An empty string and a size of 0 keep index n - 1 aligned with line n, even when lines in
        // between are missing.
        sheet.lines << (t ? t->text : QString());
        sheet.sizes << (t ? t->font.pointSize : 0);
    }
    return sheet;
}

// Answers the messages an action brings up, one handler per message in the order they come.
// Returns the texts of the messages seen.
QStringList answerBoxes(const std::function<void()> &action,
                        QList<std::function<void(MessagePanel *)>> handlers)
{
    // The text of each box in the order the boxes opened, including the boxes closed for lack of a
    // handler.
    QStringList seen;
    // The box already handled: the 10 ms poll keeps seeing the same modal widget until it closes,
    // and this stops it being answered twice.
    QPointer<QWidget> current;
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside the box's modal event loop, which is how a box opened by action() is
    // answered before action() returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<MessagePanel *>(QApplication::activeModalWidget());
        if (!box || box == current)
            return;
        current = box;
        seen << box->text();
        if (handlers.isEmpty()) {
            box->close();   // an unexpected box: closed, and visible in `seen`
            return;
        }
        // takeFirst consumes the handler, so with two handlers the first box gets the first and
        // the second box gets the second.
        handlers.takeFirst()(box);
    });
    poll.start();
    // Runs synchronously; the boxes it opens are answered from the timer above.
    action();
    // Lets what the action left queued run before seen is read; the timer stops when poll is
    // destroyed on return.
    runQueuedCalls();
    return seen;
}

// Presses the message's button with this caption.
std::function<void(MessagePanel *)> pressBox(const QString &caption)
{
    // When no button has the caption, the box is closed anyway so the test cannot hang; the box is
    // still listed in seen.
    return [caption](MessagePanel *box) {
        for (PanelButton *b : box->panel()->buttons()) {
            if (b->caption() == caption) {
                click(b);
                return;
            }
        }
        box->close();
    };
}

// A word as pdftotext -bbox reads it, in points from the paper's top-left corner.
struct PdfWord {
    // Word boxes in points, y growing downward, as pdftotext -bbox writes them.
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of every page, or of page `page` only.
QList<PdfWord> pdfWords(const QString &path, int page = 0)
{
    // "-" makes pdftotext write its HTML to standard output instead of to a file.
    QStringList arguments{QStringLiteral("-bbox"), path, QStringLiteral("-")};
    // "-f" and "-l" with the same number restrict the output to one page; page 0 keeps every page.
    if (page > 0)
        arguments = QStringList{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                QString::number(page)} + arguments;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    // Waits up to 30 seconds; if the tool fails or is missing, the output is empty and the list
    // comes back empty.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Compiled once; the lazy (.*?) stops each match at the first </word>, so two words on one
    // line stay apart.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">(.*?)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The text standing in a fixed-pitch line whose first character is at (left, top) points:
// each word is put back at the character cell its left edge falls on, so a word out of place
// or a font of another pitch gives a different text. Words that do not start on a cell are
// marked with '?'.
QString fixedPitchLine(const QList<PdfWord> &words, double left, double top, double advance,
                       double width)
{
    QList<PdfWord> inLine;
    for (const PdfWord &w : words) {
        // A word belongs to the line when its top is within 3 points of top and its left edge lies
        // from 1 point before left up to left + width.
        if (qAbs(w.yMin - top) <= 3 && w.xMin >= left - 1 && w.xMin <= left + width)
            inLine.append(w);
    }
    // Sorted by left edge so that each word is laid after the words to its left.
    std::sort(inLine.begin(), inLine.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    QString line;
    for (const PdfWord &w : inLine) {
        // E.g. left 60 and advance 6: a word at 84.0 gives cell 4.0 and column 4, while a word at
        // 85.0 gives 4.17 and makes the result "? word".
        const double cell = (w.xMin - left) / advance;
        const int column = qRound(cell);
        if (qAbs(cell - column) > 0.15)
            return QStringLiteral("? ") + w.text;
        // Pads with blanks up to the word's column; left(column) then cuts any earlier text that
        // runs into it, so overlapping words overwrite.
        if (line.size() < column)
            line += QString(column - line.size(), QLatin1Char(' '));
        line = line.left(column) + w.text;
    }
    // No blanks are added after the last word, and a line with no words comes back empty.
    return line;
}

} // namespace

class TestWorksheetScreen : public QObject {
    Q_OBJECT

private:
    // The worksheet screen as the program opens it, in a test app.
    struct Sheet {
        // The window is created with new and never deleted here; it is freed by closing, since the
        // screen sets WA_DeleteOnClose.
        explicit Sheet(TestApp &app) : window(new FrmStampaSchede(app.context))
        {
            window->resize(1280, 760);
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        PanelButton *button(const QString &name) const { return findButton(window, name); }
        QGroupBox *frame(const char *name) const { return window->findChild<QGroupBox *>(name); }
        QLabel *label(const QString &name) const { return window->findChild<QLabel *>(name); }
        // The labels are LblOp(1) to LblOp(60); LblOp(0) and LblOp(61) also exist, hidden.
        QString line(int n) const { return label(QStringLiteral("LblOp(%1)").arg(n))->text(); }
        QStringList shownLines() const
        {
            QStringList lines;
            for (int n = 1; n <= 60; ++n)
                lines << line(n);
            return lines;
        }
        // Asks the button's panel about the button's index, rather than the widget's enabled
        // state.
        bool available(const QString &name) const
        {
            PanelButton *b = button(name);
            return b->panel()->isAvailable(b->index());
        }
        QString focus() const
        {
            // The focused widget's object name, or an empty string when nothing has focus.
            QWidget *w = QApplication::focusWidget();
            return w ? w->objectName() : QString();
        }
        void press(const QString &name) { click(button(name)); }
        // Indices count from 0: objective(0) presses the objective captioned "1.".
        void objective(int i) { press(QStringLiteral("Option1(%1)").arg(i)); }
        void level(int j) { press(QStringLiteral("Option2(%1)").arg(j)); }
        // The key goes to the focused widget, as a user's key would, and queued calls are run so
        // the screen's reaction has happened before the check.
        void type(char c) { QTest::keyClick(QApplication::focusWidget(), c); runQueuedCalls(); }
        // Space moves the scan focus; no queued calls are run afterward, since only the focus is
        // read.
        void space() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }
        void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); runQueuedCalls(); }
        FrmStampaSchede *window;
    };

    // Line arrays are indexed by line number; only entries 1 to 60 are taken, and index 0 and
    // those above 60 are ignored.
    static QStringList linesOf(const std::array<QString, 91> &lines)
    {
        QStringList result;
        for (int n = 1; n <= 60; ++n)
            result << lines[n];
        return result;
    }

private slots:
    void opensWithTheTitleOfTheDrillsMode_data();
    void opensWithTheTitleOfTheDrillsMode();
    void opensWithNothingButTheObjectivesInUse();
    void stateTable_data();
    void stateTable();
    void objectivesAndLevelsMakeTheirSheet_data();
    void objectivesAndLevelsMakeTheirSheet();
    void onlyTheLastChoiceIsMarked();
    void sheetStandsInThreeColumnsOfTwentyRows();
    void pupilsThenTeachersSheet();
    void teachersPrintRightAfterThePupilsSheet();
    void pupilsPrintRightAfterALevelPrintsEmptyLines();
    void cancellaKeepsThePrintBuffer();
    void newLevelKeepsTheTeachersFrameWithTheNewAnswers();
    void changingTheObjectivesSet();
    void fontCheck_data();
    void fontCheck();
    void accessiblePressIsAnsweredFirst();
    void printerTroubleKeepsTheProgramRunning_data();
    void printerTroubleKeepsTheProgramRunning();
    void noPrinterSavesARealPdf();
    void drillAndMainScreenStayAsTheyWere();
    void openingAgainBringsTheSameScreenForward();
    void keyboardReachesEveryButton();
    void switchReachesEveryButton();
    void operationsMakeTheirSheets_data();
    void operationsMakeTheirSheets();
    void operationChangeStartsTheSheetAgain();
    void operationsAndSaveByKeys();
    void titleAgreesWithTheHeading_data();
    void titleAgreesWithTheHeading();
    void lettersReachEveryButtonInScanOrder_data();
    void lettersReachEveryButtonInScanOrder();
    void copiesMakeANumberedSet();
    void copiesStayBetweenOneAndForty();
    void salvaPdfWritesBothVersions();
    void salvaPdfAsksBeforeReplacing_data();
    void salvaPdfAsksBeforeReplacing();
    void salvaPdfLeavesNothingHalfWritten();
};

void TestWorksheetScreen::opensWithTheTitleOfTheDrillsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    // Mode 1 is the only mode whose title carries ".1".
    QTest::newRow("1") << 1 << "ADDIZIONI.1";
    QTest::newRow("2") << 2 << "SOTTRAZIONI";
    QTest::newRow("3") << 3 << "ADDIZIONI - SOTTRAZIONI";
    QTest::newRow("4") << 4 << "MOLTIPLICAZIONI";
    QTest::newRow("5") << 5 << "DIVISIONI";
    QTest::newRow("6") << 6 << "MOLTIPLICAZIONI - DIVISIONI";
    QTest::newRow("7") << 7 << "ADDIZIONI - SOTTRAZIONI - MOLTIPLICAZIONI - DIVISIONI";
    // Mode 0 gives the title "PROVA".
    QTest::newRow("none") << 0 << "PROVA";
}

void TestWorksheetScreen::opensWithTheTitleOfTheDrillsMode()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    TestApp app;
    // The drill's mode is set before the screen opens, so that the title is read from it.
    app.state.operationMode = Integer(mode);
    Sheet s(app);
    QCOMPARE(s.window->windowTitle(), title);
    // Sheets are divisions whatever the drill does; the drill keeps its mode.
    QCOMPARE(int(app.state.operationMode), mode);
    // 5 is the mode whose titles row reads "DIVISIONI".
    QCOMPARE(int(s.window->worksheet().operationMode), 5);
}

void TestWorksheetScreen::opensWithNothingButTheObjectivesInUse()
{
    TestApp app;
    app.state.operationMode = 1;
    app.state.objectiveText = QStringLiteral("CALCOLO DEL TERMINE");
    // A drill line is filled in so that any change the screen makes to the drill's history breaks
    // the comparison at the end.
    app.state.exerciseHistory[3] = QStringLiteral("a line of the drill");
    // Snapshot of the whole program state; the screen has to leave it as it was.
    const ProgramState before = app.state;
    Sheet s(app);

    QCOMPARE(s.window->objectName(), QStringLiteral("FrmStampaSchede"));
    QVERIFY(s.window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(app.registry.isLoaded(QStringLiteral("FrmStampaSchede")));
    QCOMPARE(s.label("Label1")->text(), QStringLiteral("CALCOLO DEL TERMINE"));
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 1"));
    QCOMPARE(s.frame("Frame2")->title(), QStringLiteral("LIVELLI"));
    QCOMPARE(s.frame("Frame3")->title(), QStringLiteral("ALUNNI"));
    QCOMPARE(s.frame("Frame4")->title(), QStringLiteral("DOCENTI"));
    const QStringList captions = {"1. Calcolo del risultato", "2. Calcolo di un termine",
                                  "3. Calcolo del risultato o di un termine",
                                  "4. Calcolo di un termine", "5. Calcolo del segno:  =  <  >",
                                  "6. Calcolo di un termine o del segno"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(s.button(QStringLiteral("Option1(%1)").arg(i))->caption(), captions[i]);
        // Only the first set's three objectives respond; 3 to 5 belong to set 2.
        QCOMPARE(s.available(QStringLiteral("Option1(%1)").arg(i)), i < 3);
    }
    const QStringList levels = {"da 1   a 30", "da 30  a  60", "da 60  a 99", "da 1 a 99"};
    for (int j = 0; j < 4; ++j)
        QCOMPARE(s.button(QStringLiteral("Option2(%1)").arg(j))->caption(), levels[j]);
    QCOMPARE(s.button("lblCambiaObSchede")->caption(),
             QStringLiteral("Clicca per cambiare gli obiettivi"));
    QCOMPARE(s.button("CmdSchedaAlunni")->caption(), QStringLiteral("VISUALIZZA SCHEDA ALUNNI"));
    QCOMPARE(s.button("CmdStampaAlunni")->caption(), QStringLiteral("STAMPA SCHEDA "));
    QCOMPARE(s.button("CmdSchedaDocenti")->caption(), QStringLiteral("VISUALIZZA SCHEDA DOCENTI"));
    QCOMPARE(s.button("CmdStampaDocenti")->caption(), QStringLiteral("STAMPA SCHEDA"));
    QCOMPARE(s.button("CmdRicomincia")->caption(), QStringLiteral("CANCELLA SCHEDA"));
    QCOMPARE(s.button("Command1")->caption(), QStringLiteral("ESCI"));
    // The print buttons stay hidden until a level is chosen.
    QVERIFY(!s.button("CmdStampaAlunni")->isVisible());
    QVERIFY(!s.button("CmdStampaDocenti")->isVisible());
    QCOMPARE(s.shownLines(), QStringList(60, QString()));
    // Labels 0 and 61 exist around the sixty lines but are never shown.
    QVERIFY(s.label("LblOp(0)") && !s.label("LblOp(0)")->isVisible());
    QVERIFY(s.label("LblOp(61)") && !s.label("LblOp(61)")->isVisible());
    QCOMPARE(s.focus(), QStringLiteral("Option1(0)"));

    const WorksheetState &ws = s.window->worksheet();
    // The buffer is indexed from 1, so line n of the sheet is printBuffer[n].
    QCOMPARE(int(ws.sheetLineCount), 60);
    QCOMPARE(int(ws.printTarget), 0);
    QCOMPARE(int(ws.worksheetObjectivesSet), 1);
    for (int n = 1; n <= 60; ++n)
        QVERIFY(ws.printBuffer[n].isEmpty());
    QVERIFY(app.state == before);
}

void TestWorksheetScreen::stateTable_data()
{
    // Steps: o<i> objective, l<j> level, A/D "VISUALIZZA" pupils'/teachers', C "CANCELLA SCHEDA",
    // K the objectives-set label, F a keyboard focus move onto "VISUALIZZA SCHEDA ALUNNI".
    // Expected: the buttons that can be pressed besides the objectives, "CANCELLA" and "ESCI".
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("usable");

    // Fresh screen: nothing responds but the buttons checked after the table.
    QTest::newRow("opened") << "" << "";
    QTest::newRow("objective chosen") << "o0" << "levels";
    QTest::newRow("level chosen") << "o0 l0" << "levels alunni stampaAlunni";
    QTest::newRow("pupils' sheet shown")
        << "o0 l0 A" << "levels alunni stampaAlunni docenti stampaDocenti";
    QTest::newRow("teachers' sheet shown")
        << "o0 l0 A D" << "levels alunni stampaAlunni docenti stampaDocenti";
    QTest::newRow("objective again") << "o0 l0 A D o1" << "levels";
    QTest::newRow("level again") << "o0 l0 A D l2" << "levels alunni stampaAlunni docenti stampaDocenti";
    // "CANCELLA" hides both print buttons; the step F row shows the pupils' one returning once the
    // focus reaches its "VISUALIZZA".
    QTest::newRow("cancella") << "o0 l0 A C" << "levels alunni docenti";
    QTest::newRow("cancella, then focus") << "o0 l0 A C F" << "levels alunni stampaAlunni docenti";
    // A new set after a pupils' sheet keeps only the teachers' frame usable; the levels wait for
    // an objective of the new set.
    QTest::newRow("set changed after the pupils' sheet")
        << "o0 l0 A K" << "docenti stampaDocenti";
    QTest::newRow("set changed after a level") << "o0 l0 K" << "";
    QTest::newRow("set changed twice") << "o0 K K" << "";
    // In set 2, o4 is the second objective of the set, shown as Option1(4).
    QTest::newRow("set 2, objective 4") << "K o4 l3" << "levels alunni stampaAlunni";
}

void TestWorksheetScreen::stateTable()
{
    QFETCH(QString, steps);
    QFETCH(QString, usable);
    TestApp app;
    Sheet s(app);
    // Steps are separated by blanks; SkipEmptyParts makes the empty "opened" row run no step at
    // all.
    for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
        // Letters not in the table fall through the switch and do nothing.
        switch (step.at(0).toLatin1()) {
        case 'o': s.objective(step.mid(1).toInt()); break;
        case 'l': s.level(step.mid(1).toInt()); break;
        case 'A': s.press("CmdSchedaAlunni"); break;
        case 'D': s.press("CmdSchedaDocenti"); break;
        case 'C': s.press("CmdRicomincia"); break;
        case 'K': s.press("lblCambiaObSchede"); break;
        case 'F': s.button("CmdSchedaAlunni")->setFocus(Qt::TabFocusReason); break;
        }
    }
    QStringList found;
    // "levels" is counted only when both the first and the last level respond.
    if (s.available("Option2(0)") && s.available("Option2(3)"))
        found << "levels";
    const char *commands[][2] = {{"CmdSchedaAlunni", "alunni"},
                                 {"CmdStampaAlunni", "stampaAlunni"},
                                 {"CmdSchedaDocenti", "docenti"},
                                 {"CmdStampaDocenti", "stampaDocenti"}};
    for (const auto &c : commands) {
        if (s.available(c[0]))
            found << c[1];
    }
    QCOMPARE(found.join(' '), usable);
    // Whatever the state, the objectives in front, "CANCELLA SCHEDA", "ESCI" and the
    // objectives-set label respond.
    const int front = s.window->worksheet().worksheetObjectivesSet == 2 ? 3 : 0;
    for (int i = front; i < front + 3; ++i)
        QVERIFY(s.available(QStringLiteral("Option1(%1)").arg(i)));
    QVERIFY(s.available("CmdRicomincia"));
    QVERIFY(s.available("Command1"));
    QVERIFY(s.available("lblCambiaObSchede"));
}

void TestWorksheetScreen::objectivesAndLevelsMakeTheirSheet_data()
{
    QTest::addColumn<int>("objective");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("levelText");
    QTest::addColumn<QString>("pupilsLine");     // every pupils' line matches
    QTest::addColumn<QString>("answerGroup");    // and every teachers' line ends so

    // The answer right-aligned: one digit has one more blank before the parenthesis.
    const QString number = QStringLiteral("^(    \\(\\d\\)|   \\(\\d\\d\\))$");
    // A sign answer always has a single character inside the parentheses, so it has four leading
    // blanks.
    const QString sign = QStringLiteral("^    \\([=<>]\\)$");
    QTest::newRow("result, 1-30")
        << 0 << 0 << "DIVISIONI.1   -   CALCOLO DEL RISULTATO" << "NUMERO MASSIMO da  1 a 30"
        << "^[ \\d]\\d : [ \\d]\\d =  \\.$" << number;
    QTest::newRow("a term, 30-60")
        << 1 << 1 << "DIVISIONI.1   -   CALCOLO DI UN TERMINE" << "NUMERO MASSIMO da  30 a 60"
        << "^( \\. : [ \\d]\\d = [ \\d]\\d|[ \\d]\\d :  \\. = [ \\d]\\d)$" << number;
    QTest::newRow("result or term, 60-99")
        << 2 << 2 << "DIVISIONI.1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE"
        << "NUMERO MASSIMO da  60 a 99" << "^.{12}$" << number;
    QTest::newRow("number, 1-99")
        << 3 << 3 << "DIVISIONI.2   -   CALCOLO DEL NUMERO" << "NUMERO MASSIMO da  1 a 99"
        << "^[ \\d.]{2} [:=] .*$" << number;
    QTest::newRow("sign, 1-30")
        << 4 << 0 << "DIVISIONI.2   -   CALCOLO DEL SEGNO" << "NUMERO MASSIMO da  1 a 30"
        << "^([ \\d]\\d : [ \\d]\\d \\. [ \\d]\\d|[ \\d]\\d \\. [ \\d]\\d : [ \\d]\\d)$" << sign;
    QTest::newRow("number or sign, 30-60")
        << 5 << 1 << "DIVISIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO"
        << "NUMERO MASSIMO da  30 a 60" << "^.{12}$" << "^(" + number.mid(1) + "|" + sign.mid(1) + ")";
}

void TestWorksheetScreen::objectivesAndLevelsMakeTheirSheet()
{
    QFETCH(int, objective);
    QFETCH(int, level);
    QFETCH(QString, title);
    QFETCH(QString, levelText);
    QFETCH(QString, pupilsLine);
    QFETCH(QString, answerGroup);

    TestApp app;
    Sheet s(app);
    // Objectives 3 to 5 are in set 2, which the label brings forward.
    if (objective >= 3)
        s.press("lblCambiaObSchede");
    s.objective(objective);
    QCOMPARE(s.label("Label1")->text(), title);
    s.level(level);
    // The level text follows the objective after "   -   ".
    QCOMPARE(s.label("Label1")->text(), title + "   -   " + levelText);
    s.press("CmdSchedaAlunni");
    const QStringList pupils = s.shownLines();
    s.press("CmdSchedaDocenti");
    const QStringList teachers = s.shownLines();
    const QRegularExpression pupilsRe(pupilsLine), answerRe(answerGroup);
    for (int n = 0; n < 60; ++n) {
        QVERIFY2(pupilsRe.match(pupils[n]).hasMatch(), qPrintable(pupils[n]));
        // The teachers' line is the pupils' line, seven blanks and the answer.
        QVERIFY2(teachers[n].startsWith(pupils[n] + "       "), qPrintable(teachers[n]));
        // Index 19 is past the 12-character pupils' line and its seven blanks, where the answer
        // group starts.
        QVERIFY2(answerRe.match(teachers[n].mid(19)).hasMatch(), qPrintable(teachers[n]));
    }
}

void TestWorksheetScreen::onlyTheLastChoiceIsMarked()
{
    TestApp app;
    Sheet s(app);
    // The colours of a chosen caption, of an unchosen one, and of an unchosen mark label's
    // background.
    const QColor red(255, 0, 0), darkBlue(0, 0, 192), lightYellow(255, 255, 192);
    s.objective(1);
    s.objective(2);
    s.level(3);
    s.level(0);
    // Label9(i) is the mark beside objective i; only the last objective pressed, here 2, is red.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(s.button(QStringLiteral("Option1(%1)").arg(i))->captionColor(),
                 i == 2 ? red : darkBlue);
        QCOMPARE(s.label(QStringLiteral("Label9(%1)").arg(i))->palette().color(QPalette::Window),
                 i == 2 ? red : lightYellow);
    }
    // Likewise for the levels: level 3 was pressed first, then level 0, and only level 0 stays
    // marked.
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(s.button(QStringLiteral("Option2(%1)").arg(j))->captionColor(),
                 j == 0 ? red : darkBlue);
        QCOMPARE(s.label(QStringLiteral("Label10(%1)").arg(j))->palette().color(QPalette::Window),
                 j == 0 ? red : lightYellow);
    }
    // Another objective clears only the objectives' marks.
    s.objective(0);
    QCOMPARE(s.button("Option1(2)")->captionColor(), darkBlue);
    QCOMPARE(s.button("Option1(0)")->captionColor(), red);
    QCOMPARE(s.button("Option2(0)")->captionColor(), red);
    // The objectives-set label clears both.
    s.press("lblCambiaObSchede");
    QCOMPARE(s.button("Option1(0)")->captionColor(), darkBlue);
    QCOMPARE(s.button("Option2(0)")->captionColor(), darkBlue);
    QCOMPARE(s.label("Label10(0)")->palette().color(QPalette::Window), lightYellow);
    // Background and title colours.
    QCOMPARE(s.window->centralWidget()->palette().color(QPalette::Window), QColor(255, 224, 192));
    QCOMPARE(s.label("Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(s.button("lblCambiaObSchede")->captionColor(), red);
}

void TestWorksheetScreen::sheetStandsInThreeColumnsOfTwentyRows()
{
    TestApp app;
    Sheet s(app);
    s.objective(2);
    s.level(1);
    s.press("CmdSchedaDocenti");   // not usable yet: nothing shown
    QCOMPARE(s.shownLines(), QStringList(60, QString()));
    s.press("CmdSchedaAlunni");
    s.press("CmdSchedaDocenti");

    auto rect = [&](int n) { return s.label(QStringLiteral("LblOp(%1)").arg(n))->geometry(); };
    // 9.75 points at the design size, grown with the screen.
    const double points = 9.75 * s.window->findChild<ProportionalLayout *>()->fontScale();
    // The test window at 1280 by 760 has to make the layout scale fonts up.
    QVERIFY(points > 9.75);
    for (int n = 1; n <= 60; ++n) {
        QLabel *l = s.label(QStringLiteral("LblOp(%1)").arg(n));
        QCOMPARE(l->font().family(), QStringLiteral("Courier New"));
        QVERIFY(l->font().bold());
        // The font may be rounded down by less than a quarter point, but never above the scaled
        // size.
        QVERIFY2(l->font().pointSizeF() <= points && l->font().pointSizeF() > points - 0.25,
                 qPrintable(QString::number(l->font().pointSizeF())));
        // QFontInfo reports the font actually matched, so a substitute without fixed pitch fails
        // here.
        QVERIFY(QFontInfo(l->font()).fixedPitch());
        // The whole teachers' line fits its label.
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        QVERIFY(l->isVisible());
        const int block = (n - 1) / 10, row = (n - 1) % 10;
        // Same column as the block's first line, one row further down.
        QCOMPARE(rect(n).left(), rect(block % 3 * 10 + 1).left());
        if (row > 0)
            QVERIFY(rect(n).top() >= rect(n - 1).bottom());
        // Blocks side by side in three columns; the lower half under the upper one.
        if (block % 3 > 0) {
            QCOMPARE(rect(n).top(), rect(n - 10).top());
            QVERIFY(rect(n).left() >= rect(n - 10).right());
        }
        if (block >= 3)
            QVERIFY(rect(n).top() > rect((block - 3) * 10 + 10).bottom());
    }
    // No line overlaps the frames below.
    QVERIFY(rect(60).bottom() < s.frame("Frame1")->geometry().top());
}

void TestWorksheetScreen::pupilsThenTeachersSheet()
{
    TestApp app;
    Sheet s(app);
    s.objective(2);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const WorksheetState &ws = s.window->worksheet();
    const QStringList pupils = s.shownLines();
    // The screen shows exactly the generated lines, and the print buffer holds the same text.
    QCOMPARE(pupils, linesOf(ws.sheetLines));
    for (int n = 1; n <= 60; ++n)
        QCOMPARE(ws.printBuffer[n], pupils[n - 1]);
    // A direct click, the same as press, on the button named in full.
    click(s.button("CmdStampaAlunni"));
    s.press("CmdSchedaDocenti");
    const QStringList teachers = s.shownLines();
    QCOMPARE(teachers, linesOf(ws.sheetAnswerLines));
    for (int n = 1; n <= 60; ++n) {
        QVERIFY(teachers[n - 1].startsWith(pupils[n - 1]));
        QCOMPARE(ws.printBuffer[n], teachers[n - 1]);
    }
    click(s.button("CmdStampaDocenti"));

    // One page per print: the pupils' sheet, then the teachers' sheet.
    QCOMPARE(app.printer.pages.size(), 2);
    const PrintedSheet first = readSheet(app.printer.pages[0]);
    const PrintedSheet second = readSheet(app.printer.pages[1]);
    QCOMPARE(first.lines, pupils);
    // The pupils' lines are printed at 12 points and the teachers' at 10.
    QCOMPARE(first.sizes, QList<double>(60, 12.0));
    QCOMPARE(second.lines, teachers);
    QCOMPARE(second.sizes, QList<double>(60, 10.0));
    for (const PrintedSheet &p : {first, second}) {
        // 63 texts are the sixty lines plus the header, the objective and the footer.
        QCOMPARE(p.texts, 63);
        QCOMPARE(p.header, QStringLiteral("Cognome e nome: "));
        QCOMPARE(p.headerSize, 14.0);
        QCOMPARE(p.objective,
                 QStringLiteral("DIVISIONI.1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE"));
        QCOMPARE(p.objectiveSize, 12.0);
        // The paper uses Courier, while the screen uses Courier New.
        QCOMPARE(p.family, QStringLiteral("Courier"));
        // The footer repeats the objective only: the level is on screen, never on paper.
        QCOMPARE(p.footer, p.objective);
        QCOMPARE(p.footerSize, 8.0);
    }
    for (const PageText &t : app.printer.pages[1].texts)
        QVERIFY(!t.text.contains(QStringLiteral("NUMERO MASSIMO")));
    QVERIFY(s.label("Label1")->text().endsWith(QStringLiteral("NUMERO MASSIMO da  1 a 30")));
    // After the teachers' print the print target is 2.
    QCOMPARE(int(ws.printTarget), 2);
}

void TestWorksheetScreen::teachersPrintRightAfterThePupilsSheet()
{
    TestApp app;
    Sheet s(app);
    s.objective(0);
    s.level(2);
    s.press("CmdSchedaAlunni");
    const QStringList pupils = s.shownLines();
    // The teachers' print button shows as soon as the pupils' sheet is shown, before the teachers'
    // one.
    QVERIFY(s.button("CmdStampaDocenti")->isVisible());
    click(s.button("CmdStampaDocenti"));
    QCOMPARE(app.printer.pages.size(), 1);
    const PrintedSheet printed = readSheet(app.printer.pages[0]);
    QCOMPARE(printed.lines, pupils);
    // The teachers' button prints the buffer, here the pupils' lines, at the teachers' size of 10
    // points.
    QCOMPARE(printed.sizes, QList<double>(60, 10.0));
    QCOMPARE(int(s.window->worksheet().printTarget), 2);
}

void TestWorksheetScreen::pupilsPrintRightAfterALevelPrintsEmptyLines()
{
    TestApp app;
    Sheet s(app);
    s.objective(1);
    s.level(0);
    // The pupils' print button already shows after the level, while the buffer is still empty.
    QVERIFY(s.button("CmdStampaAlunni")->isVisible());
    click(s.button("CmdStampaAlunni"));
    QCOMPARE(app.printer.pages.size(), 1);
    const PrintedSheet printed = readSheet(app.printer.pages[0]);
    QCOMPARE(printed.lines, QStringList(60, QString()));
    // Only the header, the objective and the footer reach the paper.
    QCOMPARE(printed.texts, 3);
    QCOMPARE(printed.header, QStringLiteral("Cognome e nome: "));
    QCOMPARE(printed.objective, QStringLiteral("DIVISIONI.1   -   CALCOLO DI UN TERMINE"));
    QCOMPARE(printed.footer, printed.objective);
    // After the pupils' print the print target is 1.
    QCOMPARE(int(s.window->worksheet().printTarget), 1);
}

void TestWorksheetScreen::cancellaKeepsThePrintBuffer()
{
    TestApp app;
    Sheet s(app);
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    s.press("CmdSchedaDocenti");
    const QStringList teachers = s.shownLines();
    s.press("CmdRicomincia");
    QCOMPARE(s.shownLines(), QStringList(60, QString()));
    QVERIFY(!s.button("CmdStampaAlunni")->isVisible());
    QVERIFY(!s.button("CmdStampaDocenti")->isVisible());
    // Each print button comes back when the focus reaches its own "VISUALIZZA" button, and
    // prints the sheet last shown, which the screen no longer shows.
    s.button("CmdSchedaDocenti")->setFocus(Qt::TabFocusReason);
    QVERIFY(s.button("CmdStampaDocenti")->isVisible());
    QVERIFY(!s.button("CmdStampaAlunni")->isVisible());
    // The first page uses the teachers' size of 10 points; the pupils' button then prints the same
    // teachers' lines at 12, so the size follows the button and the lines follow the buffer.
    click(s.button("CmdStampaDocenti"));
    s.button("CmdSchedaAlunni")->setFocus(Qt::BacktabFocusReason);
    QVERIFY(s.button("CmdStampaAlunni")->isVisible());
    click(s.button("CmdStampaAlunni"));
    QCOMPARE(app.printer.pages.size(), 2);
    QCOMPARE(readSheet(app.printer.pages[0]).lines, teachers);
    QCOMPARE(readSheet(app.printer.pages[0]).sizes.first(), 10.0);
    QCOMPARE(readSheet(app.printer.pages[1]).lines, teachers);
    QCOMPARE(readSheet(app.printer.pages[1]).sizes.first(), 12.0);
    QCOMPARE(s.shownLines(), QStringList(60, QString()));
}

void TestWorksheetScreen::newLevelKeepsTheTeachersFrameWithTheNewAnswers()
{
    TestApp app;
    Sheet s(app);
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const QStringList shownBefore = s.shownLines();
    // A new level after the pupils' sheet generates new lines, leaves the shown ones on screen and
    // keeps the teachers' frame usable.
    s.level(1);
    QVERIFY(s.frame("Frame4")->isEnabled());
    QVERIFY(s.available("CmdSchedaDocenti"));
    // The level's own sheet, generated but not shown.
    const QStringList generated = linesOf(s.window->worksheet().sheetLines);
    QCOMPARE(s.shownLines(), shownBefore);
    QVERIFY(generated != shownBefore);
    s.press("CmdSchedaDocenti");
    const QStringList teachers = s.shownLines();
    for (int n = 0; n < 60; ++n) {
        QVERIFY2(teachers[n].startsWith(generated[n] + "       "), qPrintable(teachers[n]));
        // Level 2's dividends are from 30 upwards, or level-1 numbers.
        const int dividend = teachers[n].left(2).trimmed().toInt();
        const int divisor = teachers[n].mid(5, 2).trimmed().toInt();
        const int quotient = teachers[n].section('(', 1).section(')', 0, 0).toInt();
        QCOMPARE(dividend, divisor * quotient);
    }
}

void TestWorksheetScreen::changingTheObjectivesSet()
{
    TestApp app;
    Sheet s(app);
    const ProgramState before = app.state;
    s.objective(1);
    s.level(1);
    s.press("CmdSchedaAlunni");
    // The set is changed after a pupils' sheet: the levels and the pupils' frame wait, the
    // teachers' frame stays.
    s.press("lblCambiaObSchede");
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 2"));
    QCOMPARE(int(s.window->worksheet().worksheetObjectivesSet), 2);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.button(QStringLiteral("Option1(%1)").arg(i))->isVisible(), i >= 3);
    QVERIFY(!s.frame("Frame2")->isEnabled());
    QVERIFY(!s.frame("Frame3")->isEnabled());
    QVERIFY(s.frame("Frame4")->isEnabled());
    // The worksheet's objective stays until another is chosen.
    QCOMPARE(s.label("Label1")->text(),
             QStringLiteral("DIVISIONI.1   -   CALCOLO DI UN TERMINE   -   NUMERO MASSIMO da  30 a 60"));
    s.objective(4);
    QCOMPARE(s.label("Label1")->text(), QStringLiteral("DIVISIONI.2   -   CALCOLO DEL SEGNO"));
    s.press("lblCambiaObSchede");
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 1"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.button(QStringLiteral("Option1(%1)").arg(i))->isVisible(), i < 3);
    // The set change belongs to the screen: the program state is unchanged and no objectives file
    // is written.
    QVERIFY(app.state == before);
    QVERIFY(!app.objectivesFileExists());
}

void TestWorksheetScreen::fontCheck_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("family");   // empty: the message and nothing printed

    // With both families installed, Courier is chosen.
    QTest::newRow("both") << QStringList{"Arial", "Courier", "Courier New"} << "Courier";
    QTest::newRow("Courier New only") << QStringList{"Arial", "Courier New"} << "Courier New";
    // Names are matched exactly: "courier" and "Courier New Bold" count as neither.
    QTest::newRow("neither") << QStringList{"Arial", "courier", "Courier New Bold"} << "";
    QTest::newRow("no fonts") << QStringList{} << "";
}

void TestWorksheetScreen::fontCheck()
{
    QFETCH(QStringList, fonts);
    QFETCH(QString, family);
    TestApp app;
    app.printer.fonts = fonts;
    Sheet s(app);
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const QStringList shown = s.shownLines();
    // A single "OK" handler: if no box opens, it is simply not used.
    const QStringList boxes = answerBoxes([&] { click(s.button("CmdStampaAlunni")); },
                                          {pressBox(QStringLiteral("OK"))});
    if (family.isEmpty()) {
        QCOMPARE(boxes, QStringList{QStringLiteral("Devi installare il font Courier o il font Courier New")});
        QVERIFY(app.printer.pages.isEmpty());
    } else {
        QCOMPARE(boxes, QStringList());
        QCOMPARE(app.printer.pages.size(), 1);
        QCOMPARE(readSheet(app.printer.pages[0]).family, family);
        // Every text on the page uses the chosen family, not only the objective.
        for (const PageText &t : app.printer.pages[0].texts)
            QCOMPARE(t.font.family, family);
    }
    // The screen is as it was.
    QCOMPARE(s.shownLines(), shown);
    QVERIFY(s.window->isVisible());
    QVERIFY(s.available("CmdStampaAlunni"));
}

void TestWorksheetScreen::printerTroubleKeepsTheProgramRunning_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no printer") << int(PrintStatus::NoPrinter)
                                << PrintOutcome::noPrinter().message;
    QTest::newRow("error while printing") << int(PrintStatus::PrinterError)
                                          << PrintOutcome::printerError().message;
    QTest::newRow("queue stopped") << int(PrintStatus::QueueStopped)
                                   << PrintOutcome::queueStopped("PDF").message;
    QTest::newRow("job refused") << int(PrintStatus::JobRefused)
                                 << PrintOutcome::jobRefused("PDF").message;
}

void TestWorksheetScreen::printerTroubleKeepsTheProgramRunning()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    TestApp app;
    // The main screen is opened too, so that the registry should list two loaded screens after the
    // failure.
    QPointer<FrmInizio> main = new FrmInizio(app.context);
    main->show();
    // The row's status number is turned back into the outcome the fake printer gives on its next
    // print.
    switch (PrintStatus(status)) {
    case PrintStatus::NoPrinter: app.printer.nextOutcome = PrintOutcome::noPrinter(); break;
    case PrintStatus::PrinterError: app.printer.nextOutcome = PrintOutcome::printerError(); break;
    case PrintStatus::QueueStopped: app.printer.nextOutcome = PrintOutcome::queueStopped("PDF"); break;
    default: app.printer.nextOutcome = PrintOutcome::jobRefused("PDF"); break;
    }
    bool asked = false;
    // Records whether the file chooser was asked; declining the PDF must not ask it.
    app.context.choosePdfPath = [&](QWidget *, const QString &) {
        asked = true;
        return QString();
    };
    Sheet s(app);
    QPointer<FrmStampaSchede> window = s.window;
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const QStringList shown = s.shownLines();
    // The teacher declines the PDF file.
    const QStringList boxes = answerBoxes([&] { click(s.button("CmdStampaAlunni")); },
                                          {pressBox(QStringLiteral("No"))});
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(message), qPrintable(boxes[0]));
    // The offer of a PDF file is appended to the printer's message.
    QVERIFY(boxes[0].contains(QString::fromUtf8(kOfferPdfQuestion)));
    QVERIFY(!asked);
    // The fake printer holds the page even though the print failed, so the later print makes the
    // count 2.
    QCOMPARE(app.printer.pages.size(), 1);
    // Everything is still there and still works: the printer is back, the page goes.
    QVERIFY(window && window->isVisible());
    QVERIFY(main && app.registry.loadedScreens().size() == 2);
    QCOMPARE(s.shownLines(), shown);
    app.printer.nextOutcome = PrintOutcome::printed();
    // No handlers: any box that opens is closed and listed, and the comparison with an empty list
    // fails.
    QCOMPARE(answerBoxes([&] { click(s.button("CmdStampaDocenti")); }, {}), QStringList());
    QCOMPARE(app.printer.pages.size(), 2);
    QCOMPARE(readSheet(app.printer.pages[1]).lines, shown);
}

void TestWorksheetScreen::noPrinterSavesARealPdf()
{
    // The check needs pdftotext to read the file back.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    TestApp app;
    // No printer: the message offers a PDF, "Scegli..." picks the file, and "OK" closes the
    // confirmation.
    app.printer.nextOutcome = PrintOutcome::noPrinter();
    const QString path = app.folder.filePath(QStringLiteral("scheda docenti.pdf"));
    QString suggested;
    app.context.choosePdfPath = [&](QWidget *, const QString &name) {
        suggested = name;
        return path;
    };
    Sheet s(app);
    s.press("lblCambiaObSchede");
    s.objective(5);
    s.level(3);
    s.press("CmdSchedaAlunni");
    s.press("CmdSchedaDocenti");
    const QStringList teachers = s.shownLines();
    const QStringList boxes =
        answerBoxes([&] { click(s.button("CmdStampaDocenti")); },
                    {pressBox(QStringLiteral("Scegli...")), pressBox(QStringLiteral("OK"))});
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(suggested, QStringLiteral("scheda-docenti_2026-05-04.pdf"));
    QVERIFY2(boxes[1].contains(QStringLiteral("scheda docenti.pdf")), qPrintable(boxes[1]));
    QVERIFY(QFile::exists(path));

    // Read back: every line where the page puts it, character by character in a 0.6 em pitch.
    const QList<PdfWord> words = pdfWords(path);
    QVERIFY(!words.isEmpty());
    // Twips to points plus 10: 1000 twips give 60 points.
    auto left = [](int twips) { return 10 + twips / 20.0; };
    for (int n = 1; n <= 60; ++n) {
        const QPoint at = sheetLinePosition(n);
        // An advance of 6 points is 0.6 em of the teachers' 10-point lines; a blank line is
        // expected to give an empty text.
        QCOMPARE(fixedPitchLine(words, left(at.x()), left(at.y()), 6.0, 240),
                 teachers[n - 1].trimmed().isEmpty() ? QString() : teachers[n - 1]);
    }
    // The pitches are 0.6 of the header's 14 points, the objective's 12 and the footer's 8: 8.4,
    // 7.2 and 4.8.
    QCOMPARE(fixedPitchLine(words, left(1000), left(1000), 8.4, 400), QStringLiteral("Cognome e nome:"));
    const QString objective =
        QStringLiteral("DIVISIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO");
    QCOMPARE(fixedPitchLine(words, left(1000), left(1500), 7.2, 500), objective);
    QCOMPARE(fixedPitchLine(words, left(1000), left(15100), 4.8, 500), objective);
    // Nothing else on the page.
    int counted = 0;
    for (const PdfWord &w : words)
        counted += w.text.isEmpty() ? 0 : 1;
    // "Cognome e nome:", the objective twice, the lines.
    int expected = 3 + 2 * int(objective.split(' ', Qt::SkipEmptyParts).size());
    for (const QString &line : teachers)
        expected += int(line.split(' ', Qt::SkipEmptyParts).size());
    // Any word beyond those counted makes the totals differ.
    QCOMPARE(counted, expected);
}

void TestWorksheetScreen::drillAndMainScreenStayAsTheyWere()
{
    TestApp app;
    app.writeObjectivesFile(" 1  2 \r\n");   // additions, second objectives set
    // The main screen's menu opens the worksheet screen through this hook.
    app.context.openWorksheetScreen = openWorksheetScreen;
    QPointer<FrmInizio> main = new FrmInizio(app.context);
    main->resize(1280, 760);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The drill's objective and level are chosen on the main screen before the worksheets are
    // opened.
    click(findButton(main, QStringLiteral("Option1(4)")));
    click(findButton(main, QStringLiteral("Option2(1)")));
    // A finished drill's lines, waiting for its report.
    for (int n = 1; n <= 20; ++n)
        app.state.exerciseHistory[n] = QStringLiteral("drill line %1").arg(n);
    app.state.exerciseIndex = 20;
    app.state.dotLeader = QStringLiteral("...");
    const ProgramState before = app.state;
    const QString label1 = main->findChild<QLabel *>(QStringLiteral("Label1"))->text();
    const QString label3 = main->findChild<QLabel *>(QStringLiteral("Label3"))->text();

    auto *menu = main->findChild<QAction *>(QStringLiteral("mnuSchede"));
    // The menu may take a while to become usable, so it is waited for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isEnabled(), 20000);
    menu->trigger();
    QPointer<QWidget> opened = app.registry.find(QStringLiteral("FrmStampaSchede"));
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QVERIFY(opened->windowState() & Qt::WindowMaximized);
    // The title comes from the drill's mode, additions, set by the objectives file.
    QCOMPARE(opened->windowTitle(), QStringLiteral("ADDIZIONI.1"));
    QVERIFY(QTest::qWaitForWindowActive(opened));
    // The drill's objective is the first title.
    QCOMPARE(opened->findChild<QLabel *>(QStringLiteral("Label1"))->text(), app.state.objectiveText);

    // A whole session of worksheets, through every button.
    auto press = [&](const char *name) { click(findButton(opened, QString::fromLatin1(name))); };
    press("Option1(1)");
    press("Option2(2)");
    press("CmdSchedaAlunni");
    press("CmdStampaAlunni");
    press("CmdSchedaDocenti");
    press("CmdStampaDocenti");
    press("lblCambiaObSchede");
    press("Option1(5)");
    press("Option2(3)");
    press("CmdSchedaAlunni");
    press("CmdRicomincia");
    press("lblCambiaObSchede");
    // Two pages: the pupils' print and the teachers' print; the second sheet was cancelled before
    // it was printed.
    QCOMPARE(app.printer.pages.size(), 2);
    QVERIFY(app.state == before);

    // "ESCI" closes the screen, which frees itself, and the main screen comes back as the active
    // window.
    press("Command1");
    QTRY_VERIFY(opened.isNull());
    QVERIFY(main && main->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), main.data());
    QCOMPARE(main->findChild<QLabel *>(QStringLiteral("Label1"))->text(), label1);
    QCOMPARE(main->findChild<QLabel *>(QStringLiteral("Label3"))->text(), label3);
    QCOMPARE(main->findChild<QLabel *>(QStringLiteral("lblNomeOperazione"))->text(),
             QStringLiteral("PROVA.2"));
    QVERIFY(main->findChild<QGroupBox *>(QStringLiteral("Frame3"))->isEnabled());
    QVERIFY(app.state == before);

    // The main screen saves the drill's own mode and set, not the worksheet's; closing it
    // unloads a worksheet screen still open.
    menu->trigger();
    QPointer<QWidget> again = app.registry.find(QStringLiteral("FrmStampaSchede"));
    QVERIFY(again);
    QVERIFY(main->close());
    // On closing, the main screen writes back the bytes the drill started with.
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 1  2 \r\n"));
    // Closing the main screen also closes the worksheet screen still open.
    QTRY_VERIFY(again.isNull());
    QTRY_VERIFY(main.isNull());
}

void TestWorksheetScreen::openingAgainBringsTheSameScreenForward()
{
    TestApp app;
    QWidget *first = openWorksheetScreen(app.context);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(first->windowState() & Qt::WindowMaximized);
    auto *screen = qobject_cast<FrmStampaSchede *>(first);
    QVERIFY(screen);
    // The screen's slots are called directly, without clicks.
    screen->chooseObjectiveButton(0);
    screen->chooseLevelButton(0);
    screen->visualizzaSchedaAlunni();
    const QStringList lines = linesOf(screen->worksheet().sheetLines);
    first->showMinimized();
    QWidget *second = openWorksheetScreen(app.context);
    // The same window comes back restored, with the sheet it had, instead of a second screen.
    QCOMPARE(second, first);
    QVERIFY(!(second->windowState() & Qt::WindowMinimized));
    QCOMPARE(app.registry.loadedScreens().size(), 1);
    QCOMPARE(linesOf(screen->worksheet().sheetLines), lines);
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("LblOp(60)"))->text(), lines[59]);
    // Once closed, it opens afresh.
    QPointer<QWidget> gone = first;
    first->close();
    QTRY_VERIFY(gone.isNull());
    QWidget *third = openWorksheetScreen(app.context);
    QVERIFY(third);
    QCOMPARE(findButton(third, QStringLiteral("CmdStampaAlunni"))->isVisible(), false);
    QCOMPARE(third->findChild<QLabel *>(QStringLiteral("LblOp(1)"))->text(), QString());
}

void TestWorksheetScreen::keyboardReachesEveryButton()
{
    TestApp app;
    Sheet s(app);
    QPointer<FrmStampaSchede> window = s.window;
    QCOMPARE(s.focus(), QStringLiteral("Option1(0)"));
    // Objectives 4 to 6 are behind: their digits do nothing yet.
    s.type('5');
    QCOMPARE(s.label("Label1")->text(), QString());
    // "C" is the initial of both "CANCELLA SCHEDA" and "Clicca per ...": it moves between them,
    // ENTER picks.
    s.type('c');
    QCOMPARE(s.focus(), QStringLiteral("CmdRicomincia"));
    s.type('C');
    QCOMPARE(s.focus(), QStringLiteral("lblCambiaObSchede"));
    // ENTER presses the focused button, here the set label.
    s.enter();
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 2"));
    s.type('5');
    QCOMPARE(s.label("Label1")->text(), QStringLiteral("DIVISIONI.2   -   CALCOLO DEL SEGNO"));
    // Choosing an objective moves the focus to the first level.
    QCOMPARE(s.focus(), QStringLiteral("Option2(0)"));
    // The levels all begin with "d": "d" moves between them, and their ordinal numbers choose.
    s.type('d');
    QCOMPARE(s.focus(), QStringLiteral("Option2(1)"));
    // "d" only moves the focus; worksheetLevel stays 0 until a level is chosen, and level j + 1 is
    // stored for Option2(j).
    QCOMPARE(int(s.window->worksheet().worksheetLevel), 0);
    s.type('3');
    QCOMPARE(int(s.window->worksheet().worksheetLevel), 3);
    // Choosing a level moves the focus to the pupils' "VISUALIZZA" and shows the pupils' print
    // button.
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaAlunni"));
    QVERIFY(s.button("CmdStampaAlunni")->isVisible());
    // Only the pupils' "VISUALIZZA" is usable: "v" presses it.
    s.type('v');
    QVERIFY(!s.line(1).isEmpty());
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaDocenti"));
    const QStringList pupils = s.shownLines();
    // With both "VISUALIZZA" usable, "v" moves between them and presses neither.
    s.type('v');
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaAlunni"));
    s.type('v');
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaDocenti"));
    QCOMPARE(s.shownLines(), pupils);
    s.enter();
    QVERIFY(s.line(1).startsWith(pupils[0] + "       "));
    // Two "STAMPA SCHEDA": "s" goes to the pupils' one, again to the teachers' one.
    s.type('s');
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaAlunni"));
    s.type('s');
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaDocenti"));
    QVERIFY(app.printer.pages.isEmpty());
    s.enter();
    QCOMPARE(app.printer.pages.size(), 1);
    // The teachers' print button prints at 10 points.
    QCOMPARE(readSheet(app.printer.pages[0]).sizes.first(), 10.0);
    // A digit reaches the objectives wherever the focus is.
    s.type('6');
    QCOMPARE(s.label("Label1")->text(),
             QStringLiteral("DIVISIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO"));
    // "e" stands for "ESCI", which closes and frees the screen.
    s.type('e');
    QTRY_VERIFY(window.isNull());
}

void TestWorksheetScreen::switchReachesEveryButton()
{
    TestApp app;
    Sheet s(app);
    QPointer<FrmStampaSchede> window = s.window;
    QStringList stops;
    // Space moves through the usable buttons in scan order, skipping levels and sheet buttons that
    // cannot be pressed yet.
    for (int i = 0; i < 12; ++i) {
        s.space();
        stops << s.focus();
    }
    // "SALVA PDF" waits for a sheet.
    QCOMPARE(stops, (QStringList{"Option1(1)", "Option1(2)", "CmdRicomincia", "Command1",
                                 "lblCambiaObSchede", "OptionOperazione(0)", "OptionOperazione(1)",
                                 "OptionOperazione(2)", "OptionOperazione(3)", "CmdMenoCopie",
                                 "CmdPiuCopie", "Option1(0)"}));
    s.space();
    s.enter();   // objective 2
    QCOMPARE(s.label("Label1")->text(), QStringLiteral("DIVISIONI.1   -   CALCOLO DI UN TERMINE"));
    QCOMPARE(s.focus(), QStringLiteral("Option2(0)"));
    s.space();
    s.enter();   // level 2
    QCOMPARE(int(s.window->worksheet().worksheetLevel), 2);
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaAlunni"));
    s.enter();   // the pupils' sheet
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaDocenti"));
    const QStringList pupils = s.shownLines();
    QVERIFY(!pupils[0].isEmpty());

    // After "CANCELLA SCHEDA" the scan shows each print button as it passes its "VISUALIZZA".
    s.space();
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaDocenti"));
    s.space();
    QCOMPARE(s.focus(), QStringLiteral("CmdRicomincia"));
    s.enter();
    QVERIFY(!s.button("CmdStampaAlunni")->isVisible());
    QVERIFY(!s.button("CmdStampaDocenti")->isVisible());
    stops.clear();
    // After "CANCELLA SCHEDA" the scan passes every usable button, "SALVA PDF" included, showing
    // each print button as it passes its "VISUALIZZA".
    for (int i = 0; i < 19; ++i) {
        s.space();
        stops << s.focus();
    }
    QCOMPARE(stops, (QStringList{"Command1", "lblCambiaObSchede", "CmdSalvaPdf",
                                 "OptionOperazione(0)", "OptionOperazione(1)",
                                 "OptionOperazione(2)", "OptionOperazione(3)", "CmdMenoCopie",
                                 "CmdPiuCopie", "Option1(0)", "Option1(1)",
                                 "Option1(2)", "Option2(0)", "Option2(1)", "Option2(2)",
                                 "Option2(3)", "CmdSchedaAlunni", "CmdStampaAlunni",
                                 "CmdSchedaDocenti"}));
    s.space();
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaDocenti"));
    s.enter();
    QCOMPARE(app.printer.pages.size(), 1);
    QCOMPARE(readSheet(app.printer.pages[0]).lines, pupils);
    // Round to "ESCI".
    s.space();
    s.space();
    QCOMPARE(s.focus(), QStringLiteral("Command1"));
    s.enter();
    QTRY_VERIFY(window.isNull());
}

namespace {
// The caption colour of the chosen operation.
const QColor kChosen(255, 0, 0);

// The number a page of a set carries next to the pupil's name; empty on a sheet alone.
QString sheetNumberOf(const Page &page)
{
    for (const PageText &t : page.texts) {
        if (t.x == 8000 && t.y == 1000)
            return t.text;
    }
    return {};
}

// Reads the "Pages:" line of pdfinfo; 0 when the tool fails or prints no such line.
int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const auto m = pages.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The sixty lines of one page of a PDF, read back character by character at their places.
QStringList pdfSheetLines(const QString &path, int page, double pointSize)
{
    const QList<PdfWord> words = pdfWords(path, page);
    QStringList lines;
    for (int n = 1; n <= 60; ++n) {
        const QPoint at = sheetLinePosition(n);
        // The same twips-to-points conversion as the sheet's lines, with an advance of 0.6 of the
        // point size.
        lines << fixedPitchLine(words, 10 + at.x() / 20.0, 10 + at.y() / 20.0, 0.6 * pointSize, 240);
    }
    return lines;
}
} // namespace

void TestWorksheetScreen::operationsMakeTheirSheets_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sign");
    QTest::newRow("Addizioni") << 0 << "ADDIZIONI" << "ADDIZIONI" << "+";
    QTest::newRow("Sottrazioni") << 1 << "SOTTRAZIONI" << "SOTTRAZIONI" << "-";
    QTest::newRow("Moltiplicazioni") << 2 << "MOLTIPLICAZIONI" << "MOLTIPLICAZIONI" << "x";
    QTest::newRow("Divisioni, after another") << 3 << "DIVISIONI" << "DIVISIONI" << ":";
}

// Each operation button: its mark, the window title, the objective's name on screen and on
// paper, and sixty lines of that operation; the pupil's drill stays as it was.
void TestWorksheetScreen::operationsMakeTheirSheets()
{
    QFETCH(int, button);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, sign);
    TestApp app;
    // The drill's mode 2 gives the first title, "SOTTRAZIONI".
    app.state.operationMode = 2;
    Sheet s(app);
    const ProgramState drill = app.state;
    QCOMPARE(s.window->windowTitle(), QStringLiteral("SOTTRAZIONI"));
    // Division when the screen opens.
    QCOMPARE(s.button("OptionOperazione(3)")->captionColor(), kChosen);
    // Divisions are marked when the screen opens, so another operation is pressed first to make
    // the press of button 3 a change.
    if (button == 3)
        s.press("OptionOperazione(0)");
    s.press(QStringLiteral("OptionOperazione(%1)").arg(button));
    QCOMPARE(s.window->windowTitle(), title);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.button(QStringLiteral("OptionOperazione(%1)").arg(k))->captionColor() == kChosen,
                 k == button);

    s.objective(2);
    const QString objective = name + ".1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE";
    QCOMPARE(s.label("Label1")->text(), objective);
    QCOMPARE(s.window->windowTitle(), title);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const QStringList lines = s.shownLines();
    // Both forms give five items: "12 + 4 =  ." and " . + 4 = 16".
    for (const QString &line : lines) {
        const QStringList items = line.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(items.size() == 5 && items.contains(sign) && items.contains("."), qPrintable(line));
    }
    click(s.button("CmdStampaAlunni"));
    QCOMPARE(app.printer.pages.size(), 1);
    const PrintedSheet printed = readSheet(app.printer.pages[0]);
    QCOMPARE(printed.objective, objective);
    QCOMPARE(printed.footer, objective);
    QCOMPARE(printed.lines, lines);
    // A single copy prints no sheet number.
    QCOMPARE(sheetNumberOf(app.printer.pages[0]), QString());
    QVERIFY(app.state == drill);
}

// Another operation after a sheet: the objective is renamed, the level is chosen again, and
// nothing of the old sheet can be printed or saved under the new name.
void TestWorksheetScreen::operationChangeStartsTheSheetAgain()
{
    TestApp app;
    Sheet s(app);
    // Before any objective: only the mark and the title change.
    s.press("OptionOperazione(2)");
    QCOMPARE(s.label("Label1")->text(), QString());
    QVERIFY(!s.frame("Frame2")->isEnabled());
    QCOMPARE(s.focus(), QStringLiteral("Option1(0)"));
    s.press("OptionOperazione(3)");

    s.objective(0);
    s.level(1);
    QVERIFY(s.available("CmdSalvaPdf"));
    s.press("CmdSchedaAlunni");
    // A division sheet is on screen before the operation changes.
    QVERIFY(s.line(1).contains(" : "));
    s.press("OptionOperazione(0)");
    QCOMPARE(s.label("Label1")->text(), QStringLiteral("ADDIZIONI.1   -   CALCOLO DEL RISULTATO"));
    QCOMPARE(s.shownLines(), QStringList(60, QString()));
    QVERIFY(s.frame("Frame2")->isEnabled());
    QVERIFY(!s.frame("Frame3")->isEnabled());
    QVERIFY(!s.frame("Frame4")->isEnabled());
    QVERIFY(!s.button("CmdStampaAlunni")->isVisible());
    QVERIFY(!s.button("CmdStampaDocenti")->isVisible());
    // The old sheet can no longer be saved under the new operation's name.
    QVERIFY(!s.available("CmdSalvaPdf"));
    QVERIFY(s.label("Label10(1)")->palette().color(QPalette::Window) != kChosen);
    QCOMPARE(s.focus(), QStringLiteral("Option2(0)"));
    for (int n = 1; n <= 60; ++n)
        QVERIFY(s.window->worksheet().printBuffer[n].isEmpty());

    s.level(1);
    click(s.button("CmdStampaAlunni"));   // right after the level: header, footer, no lines
    QCOMPARE(readSheet(app.printer.pages.last()).lines, QStringList(60, QString()));
    s.press("CmdSchedaAlunni");
    for (const QString &line : s.shownLines())
        QVERIFY2(line.contains(" + ") && !line.contains(" : "), qPrintable(line));
}

// The operations by their initials wherever the focus is, as long as no other button in use
// shares it; "SALVA PDF" shares its "S" with the two print buttons.
void TestWorksheetScreen::operationsAndSaveByKeys()
{
    TestApp app;
    QString asked;
    app.context.choosePdfPath = [&](QWidget *, const QString &name) {
        asked = name;
        return QString();
    };
    Sheet s(app);
    // The operation codes: 1 additions, 2 subtractions, 4 multiplications, 5 divisions.
    const auto operation = [&] { return int(s.window->worksheet().sheetOperation); };
    s.type('a');
    QCOMPARE(operation(), 1);
    s.type('m');
    QCOMPARE(operation(), 4);
    s.type('s');
    QCOMPARE(operation(), 2);
    s.type('d');   // the levels, which begin with "d" too, are not in use yet
    QCOMPARE(operation(), 5);
    s.type('a');
    s.type('1');
    // "1" takes the first objective and moves the focus to the levels, where "4" takes the fourth
    // level; the focus then moves on to the pupils' "VISUALIZZA".
    s.type('4');
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaAlunni"));
    s.type('v');
    s.type('s');
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaAlunni"));
    s.type('s');
    QCOMPARE(s.focus(), QStringLiteral("CmdStampaDocenti"));
    s.type('s');
    QCOMPARE(s.focus(), QStringLiteral("CmdSalvaPdf"));
    s.enter();
    // The chooser returns an empty path, so nothing is saved and nothing is printed.
    QCOMPARE(asked, QStringLiteral("addizioni-calcolo-del-risultato-2026-05-04.pdf"));
    QVERIFY(app.printer.pages.isEmpty());
}

void TestWorksheetScreen::titleAgreesWithTheHeading_data()
{
    QTest::addColumn<int>("drillMode");
    QTest::addColumn<int>("operationButton");   // -1: the division the screen opens with
    QTest::addColumn<int>("objective");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::newRow("addizioni, obiettivo 4")
        << 5 << 0 << 3 << "ADDIZIONI" << "ADDIZIONI.2   -   CALCOLO DEL NUMERO";
    QTest::newRow("addizioni, obiettivo 6") << 5 << 0 << 5 << "ADDIZIONI"
                                            << "ADDIZIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO";
    QTest::newRow("addizioni, obiettivo 1")
        << 5 << 0 << 0 << "ADDIZIONI" << "ADDIZIONI.1   -   CALCOLO DEL RISULTATO";
    QTest::newRow("sottrazioni, obiettivo 5")
        << 5 << 1 << 4 << "SOTTRAZIONI" << "SOTTRAZIONI.2   -   CALCOLO DEL SEGNO";
    // The drill's additions give the first title; the sheet the teacher then makes is of
    // divisions, and the title says so.
    QTest::newRow("drill di addizioni, divisioni, obiettivo 5")
        << 1 << -1 << 4 << "DIVISIONI" << "DIVISIONI.2   -   CALCOLO DEL SEGNO";
}

// Once an operation or an objective is chosen, the window's title names the operation of the
// sheet, and the heading names the same operation with the objectives set.
void TestWorksheetScreen::titleAgreesWithTheHeading()
{
    QFETCH(int, drillMode);
    QFETCH(int, operationButton);
    QFETCH(int, objective);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    TestApp app;
    app.state.operationMode = Integer(drillMode);
    Sheet s(app);
    if (operationButton >= 0)
        s.press(QStringLiteral("OptionOperazione(%1)").arg(operationButton));
    if (objective >= 3)
        s.press("lblCambiaObSchede");
    s.objective(objective);
    s.level(1);
    QCOMPARE(s.label("Label1")->text(), heading + "   -   NUMERO MASSIMO da  30 a 60");
    QCOMPARE(s.window->windowTitle(), title);
    // The heading has to begin with the title followed by a dot.
    QVERIFY(heading.startsWith(s.window->windowTitle() + "."));
}

void TestWorksheetScreen::lettersReachEveryButtonInScanOrder_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QStringList>("reached");
    QTest::addColumn<int>("operation");
    // After a level and a pupils' sheet, the focus on the teachers' "VISUALIZZA": both print
    // buttons and "SALVA PDF" in the commands, then "Sottrazioni" among the operations.
    QTest::newRow("s") << 's'
                       << QStringList{"CmdStampaAlunni", "CmdStampaDocenti", "CmdSalvaPdf",
                                      "OptionOperazione(1)", "CmdStampaAlunni", "CmdStampaDocenti",
                                      "CmdSalvaPdf", "OptionOperazione(1)"}
                       << 2;
    // The four levels, then "Divisioni".
    QTest::newRow("d") << 'd'
                       << QStringList{"Option2(0)", "Option2(1)", "Option2(2)", "Option2(3)",
                                      "OptionOperazione(3)", "Option2(0)", "Option2(1)",
                                      "Option2(2)", "Option2(3)", "OptionOperazione(3)"}
                       << 5;
}

// A letter reaches every usable button whose caption starts with it, whichever row of buttons
// it is in, in the order the scan goes; it only moves the focus, and ENTER chooses.
void TestWorksheetScreen::lettersReachEveryButtonInScanOrder()
{
    QFETCH(char, letter);
    QFETCH(QStringList, reached);
    QFETCH(int, operation);
    TestApp app;
    Sheet s(app);
    // Additions are chosen first so that the letter's last stop, on an operation, is a real
    // change.
    s.press("OptionOperazione(0)");
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    QCOMPARE(s.focus(), QStringLiteral("CmdSchedaDocenti"));
    const QStringList lines = s.shownLines();
    QStringList seen;
    for (int k = 0; k < reached.size(); ++k) {
        s.type(letter);
        seen << s.focus();
    }
    QCOMPARE(seen, reached);
    // Nothing was pressed on the way: the same sheet, nothing printed, still additions.
    QCOMPARE(s.shownLines(), lines);
    QVERIFY(app.printer.pages.isEmpty());
    QCOMPARE(int(s.window->worksheet().sheetOperation), 1);
    // ENTER on the last stop chooses it: "s" ends on subtractions (2), "d" on divisions (5).
    s.enter();
    QCOMPARE(int(s.window->worksheet().sheetOperation), operation);
}

// "Copie diverse" 3: one job of six pages, the pupils' sheets numbered 1 to 3 (the first the
// one on screen), then their teachers' sheets with the same numbers and answers. Both print
// buttons put out the same set; a new count makes a new set.
void TestWorksheetScreen::copiesMakeANumberedSet()
{
    TestApp app;
    Sheet s(app);
    QCOMPARE(s.label("LblCopie")->text(), QStringLiteral("Copie diverse: 1"));
    s.press("OptionOperazione(0)");
    s.objective(0);
    s.level(0);
    // Two presses take the count from 1 to 3.
    s.press("CmdPiuCopie");
    s.press("CmdPiuCopie");
    QCOMPARE(s.label("LblCopie")->text(), QStringLiteral("Copie diverse: 3"));
    QCOMPARE(s.window->copies(), 3);
    s.press("CmdSchedaAlunni");
    const QStringList shown = s.shownLines();
    const QStringList answers = linesOf(s.window->worksheet().sheetAnswerLines);

    click(s.button("CmdStampaAlunni"));
    // One job per print, holding the page count: 6 is three pupils' pages followed by three
    // teachers' pages.
    QCOMPARE(app.printer.jobs, (QList<qsizetype>{6}));
    const QString objective = QStringLiteral("ADDIZIONI.1   -   CALCOLO DEL RISULTATO");
    QList<PrintedSheet> sheets;
    for (int i = 0; i < 6; ++i) {
        const PrintedSheet sheet = readSheet(app.printer.pages[i]);
        // Pages i and i + 3 carry the same number, i % 3 + 1.
        QCOMPARE(sheetNumberOf(app.printer.pages[i]), QStringLiteral("Scheda %1 di 3").arg(i % 3 + 1));
        QCOMPARE(sheet.header, QStringLiteral("Cognome e nome: "));
        QCOMPARE(sheet.objective, objective);
        // The first three pages are the pupils' at 12 points, the last three the teachers' at 10.
        QCOMPARE(sheet.sizes.first(), i < 3 ? 12.0 : 10.0);
        sheets << sheet;
    }
    QCOMPARE(sheets[0].lines, shown);
    QCOMPARE(sheets[3].lines, answers);
    for (int k = 0; k < 3; ++k) {
        for (int n = 0; n < 60; ++n) {
            QVERIFY(!sheets[k].lines[n].isEmpty());
            const QString &teachers = sheets[k + 3].lines[n];
            QVERIFY2(teachers.startsWith(sheets[k].lines[n] + "       ") && teachers.endsWith(')'),
                     qPrintable(teachers));
        }
    }
    QVERIFY(sheets[0].lines != sheets[1].lines);
    QVERIFY(sheets[1].lines != sheets[2].lines);
    QVERIFY(sheets[0].lines != sheets[2].lines);

    // The screen's own sheet is untouched: its teachers' view still answers it.
    s.press("CmdSchedaDocenti");
    QCOMPARE(s.shownLines(), answers);
    click(s.button("CmdStampaDocenti"));
    // The teachers' button prints the same six pages again, as a second job.
    QCOMPARE(app.printer.jobs, (QList<qsizetype>{6, 6}));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(readSheet(app.printer.pages[6 + i]).lines, sheets[i].lines);

    s.press("CmdMenoCopie");
    click(s.button("CmdStampaDocenti"));
    // One copy fewer gives 2 copies and 4 pages, pages 12 to 15; page 13 is the second pupils'
    // sheet.
    QCOMPARE(app.printer.jobs.last(), qsizetype(4));
    QCOMPARE(sheetNumberOf(app.printer.pages[13]), QStringLiteral("Scheda 2 di 2"));
    QCOMPARE(readSheet(app.printer.pages[12]).lines, shown);
}

// By keys: "-" at 1 and "+" at 40 change nothing.
void TestWorksheetScreen::copiesStayBetweenOneAndForty()
{
    TestApp app;
    Sheet s(app);
    s.type('-');
    QCOMPARE(s.window->copies(), 1);
    // 45 presses from 1 stop at 40.
    for (int i = 0; i < 45; ++i)
        s.type('+');
    QCOMPARE(s.window->copies(), 40);
    QCOMPARE(s.label("LblCopie")->text(), QStringLiteral("Copie diverse: 40"));
    s.type('-');
    QCOMPARE(s.window->copies(), 39);
}

// One sheet saved: the pupils' page and the teachers' page in one file, named by default
// after the operation, the objective and the date; nothing goes to the printer.
void TestWorksheetScreen::salvaPdfWritesBothVersions()
{
    // The check needs both tools to read the file back.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo are not installed");
    TestApp app;
    // Chosen without an extension; ".pdf" is added to the name.
    const QString chosen = app.folder.filePath(QStringLiteral("schede 3A"));
    QString suggested;
    app.context.choosePdfPath = [&](QWidget *, const QString &name) {
        suggested = name;
        return chosen;
    };
    Sheet s(app);
    QVERIFY(!s.available("CmdSalvaPdf"));
    s.press("lblCambiaObSchede");
    s.objective(3);
    s.level(2);
    s.press("CmdSchedaAlunni");
    const QStringList pupils = s.shownLines();
    const QStringList answers = linesOf(s.window->worksheet().sheetAnswerLines);
    const QStringList boxes =
        answerBoxes([&] { click(s.button("CmdSalvaPdf")); }, {pressBox(QStringLiteral("OK"))});
    const QString path = chosen + ".pdf";
    QCOMPARE(suggested, QStringLiteral("divisioni-calcolo-del-numero-2026-05-04.pdf"));
    QCOMPARE(boxes, QStringList{"Schede salvate nel file " + QDir::toNativeSeparators(path) + "."});
    QVERIFY(app.printer.pages.isEmpty());
    QCOMPARE(pdfPages(path), 2);
    // Page 1 is read at the pupils' 12 points, page 2 at the teachers' 10 points.
    QCOMPARE(pdfSheetLines(path, 1, 12), pupils);
    QCOMPARE(pdfSheetLines(path, 2, 10), answers);
    for (int page = 1; page <= 2; ++page) {
        for (const PdfWord &w : pdfWords(path, page))
            QVERIFY2(w.text != QLatin1String("Scheda"), "a sheet alone carries no number");
    }
}

void TestWorksheetScreen::salvaPdfAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Sì") << "Sì" << true;
    QTest::newRow("No") << "No" << false;
}

void TestWorksheetScreen::salvaPdfAsksBeforeReplacing()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    TestApp app;
    const QString path = app.folder.filePath(QStringLiteral("schede.pdf"));
    {
        // The scope closes the file before the screen opens it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    app.context.choosePdfPath = [&](QWidget *, const QString &) { return path; };
    Sheet s(app);
    s.objective(0);
    s.level(0);
    QList<std::function<void(MessagePanel *)>> handlers{pressBox(answer)};
    if (replaced)
        handlers << pressBox(QStringLiteral("OK"));
    const QStringList boxes = answerBoxes([&] { click(s.button("CmdSalvaPdf")); }, handlers);
    QCOMPARE(boxes.first(), "Il file " + QDir::toNativeSeparators(path) + " esiste già. Vuoi sostituirlo?");
    QCOMPARE(boxes.size(), replaced ? 2 : 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A replaced file starts with the PDF signature; a kept one holds its old bytes.
    QCOMPARE(bytes.startsWith("%PDF"), replaced);
    if (!replaced)
        QCOMPARE(bytes, QByteArray("the old file"));
}

// A folder that cannot be written: a message that says so and where, and no file, whole or in
// part, left anywhere; a dialog given up writes nothing and says nothing.
void TestWorksheetScreen::salvaPdfLeavesNothingHalfWritten()
{
    TestApp app;
    // The folder does not exist and has to be left uncreated.
    const QString folder = app.folder.filePath(QStringLiteral("non-esiste"));
    QString path = folder + QStringLiteral("/schede.pdf");
    app.context.choosePdfPath = [&](QWidget *, const QString &) { return path; };
    Sheet s(app);
    s.objective(0);
    s.level(0);
    // Hidden entries are listed too, so any leftover file, including a hidden one, would change
    // the list.
    const QStringList before = QDir(app.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList boxes =
        answerBoxes([&] { click(s.button("CmdSalvaPdf")); }, {pressBox(QStringLiteral("OK"))});
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("Non è stato possibile salvare il file")), qPrintable(boxes[0]));
    QVERIFY2(boxes[0].contains("Controlla di poter scrivere nella cartella " + QDir::toNativeSeparators(folder)),
             qPrintable(boxes[0]));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(app.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    // An empty path is what a cancelled dialog returns.
    path.clear();
    QCOMPARE(answerBoxes([&] { click(s.button("CmdSalvaPdf")); }, {}), QStringList());
    QCOMPARE(QDir(app.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestWorksheetScreen::accessiblePressIsAnsweredFirst()
{
    // A screen reader's "Press" on the print buttons and on "SALVA PDF" gets its answer before
    // the message opens.
    TestApp app;
    // With no fonts, both print buttons end in the font message.
    app.printer.fonts.clear();
    app.context.choosePdfPath = [&](QWidget *, const QString &) {
        return app.folder.filePath(QStringLiteral("schede.pdf"));
    };
    Sheet s(app);
    s.objective(0);
    s.level(0);
    s.press("CmdSchedaAlunni");
    const QString message = QStringLiteral("after: Devi installare il font Courier o il font Courier New");
    // A single message, marked "after:" as it opened after the press had its answer.
    QCOMPARE(messagesOfAccessiblePress(s.button("CmdStampaAlunni")), QStringList{message});
    QCOMPARE(messagesOfAccessiblePress(s.button("CmdStampaDocenti")), QStringList{message});
    QVERIFY(s.button("CmdSalvaPdf")->isEnabled());
    // The PDF file is written with the system's own fonts.
    QCOMPARE(messagesOfAccessiblePress(s.button("CmdSalvaPdf")),
             QStringList{QStringLiteral("after: Schede salvate nel file %1.")
                             .arg(app.folder.filePath(QStringLiteral("schede.pdf")))});
    // Neither the font failure nor the saved file reaches the printer.
    QVERIFY(app.printer.pages.isEmpty());
}

QTEST_MAIN(TestWorksheetScreen)
#include "tst_worksheet_screen.moc"
