/*
 * Tests the report screen through a test app, each test building its own TestApp. A test fills the
 * program state with a drill through fillDrill, opens the screen through the Screen helper, then
 * drives it with clicks, keys or the letter board. It checks the labels, the focus, the program
 * state and the pages the test printer records. Printing runs inside runModals, which gathers the
 * texts of the message boxes STAMPA raises and answers them. One test reads a produced PDF back
 * through pdfWords to check positions in points, and the switch tests reach board keys with
 * writeWithSwitches.
 */
#include "support_app.h"

#include "input/button_panel.h"
#include "input/letter_board.h"
#include "printing/report_page.h"
#include "screens/report_screen.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QClipboard>
#include <QTest>
#include <QTimer>

namespace {

// A drill as the exercise engine leaves it: n history lines, `right` of them right, the first
// total time written.
void fillDrill(ProgramState &state, int n, const QString &totalTime = QStringLiteral(" 84"))
{
    // The index is the count of lines written; slot 0 of the history is never touched.
    state.exerciseIndex = Integer(n);
    // All 90 slots are rewritten, so those past n are emptied rather than left from an earlier
    // fill. The padding gives every line the same layout: k = 3 reads " 3 +   4 = .     r.   7
    // ........ (s. 4)".
    for (int k = 1; k <= 90; ++k) {
        state.exerciseHistory[std::size_t(k)] =
            k <= n ? QStringLiteral("%1 +  %2 = .     r. %3  ........ (s. 4)")
                         .arg(k, 2)
                         .arg(k + 1, 2)
                         .arg(2 * k + 1, 3)
                   : QString();
    }
    // Every line counts as right, so the right total equals n.
    state.rightTotal = Integer(n);
    // Only the first total time is set here; times 2 and 3 keep whatever the state already held.
    state.totalTimeTexts[1] = totalTime;
}

// Returns the texts in page order, so one QCOMPARE against an expected list checks the content,
// the order and the count together.
QStringList textsOf(const Page &page)
{
    QStringList out;
    for (const PageText &t : page.texts)
        out << t.text;
    return out;
}

// Returns a pointer into page.texts, which stays valid only while the page is unchanged; null when
// no text matches exactly.
const PageText *findText(const Page &page, const QString &text)
{
    for (const PageText &t : page.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// One word and its box, in the points pdftotext writes; tests compare them with page positions
// converted as 10 + twips / 20.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of a PDF's first page with their boxes in points, as `pdftotext -bbox` reads them.
QList<PdfWord> pdfWords(const QString &path)
{
    // Reads page 1 only (-f 1 -l 1) and writes to standard output ("-") so nothing is left on
    // disk.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), path, QStringLiteral("-")});
    // After thirty seconds, or if the tool fails, the output is whatever was read, often nothing;
    // the caller then sees an empty list and checks for that.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so the pattern is compiled once; it expects the attributes in the order xMin, yMin,
    // xMax, yMax.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Group 5 is the word text, still carrying HTML entities.
        QString text = m.captured(5);
        // The "&amp;" entity is undone last, so a written "&amp;lt;" ends as "&lt;" and not as
        // "<".
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// A key of the letter board written with two switches only: SPACE to its row, ENTER, SPACE to
// the key, ENTER. False when the board did not follow.
bool writeWithSwitches(LetterBoard *board, const QString &caption)
{
    // The rows of captions, in the order SPACE steps through them.
    const QList<QStringList> rows = LetterBoard::layout();
    int row = 0;
    // Takes the first row holding the caption; row stays at rows.size() when no row has it.
    while (row < rows.size() && !rows[row].contains(caption))
        ++row;
    // The SPACE count below starts from row 0, so the board must not be inside a row and must have
    // row 0 in turn. This also checks that the previous call's ENTER left the board back at its
    // start.
    if (row == rows.size() || board->inRow() || board->rowInTurn() != 0)
        return false;
    // Keys go to whatever widget has the focus, as a switch press would.
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    // Each SPACE passes the turn to the next row: a caption in row 2 takes two SPACEs, then ENTER
    // enters the row.
    for (int i = 0; i < row; ++i)
        key(Qt::Key_Space);
    key(Qt::Key_Return);
    // Inside the row, SPACE steps from key to key; the caption's index in its row is the number of
    // steps.
    for (int i = 0; i < rows[row].indexOf(caption); ++i)
        key(Qt::Key_Space);
    // Checked before ENTER, so a board that stepped differently writes nothing.
    if (board->keyInTurn() != caption)
        return false;
    key(Qt::Key_Return);
    return true;
}

} // namespace

// A QtTest class: each private slot is one test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestReportScreen : public QObject {
    Q_OBJECT

private:
    // The report as the exercise screen opens it.
    struct Screen {
        // Opens the screen the way the exercise screen does, through openReportScreen with the
        // app's context, and waits until the window is active.
        explicit Screen(TestApp &app) : app(app)
        {
            window = qobject_cast<FrmStampaEsercizio *>(openReportScreen(app.context));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        // Buttons Option1(0) to Option1(3) carry the captions "E S C I", "SCRIVI IL NOME",
        // "STAMPA" and "ATTESTATO", as loadShowsTheHistory checks.
        PanelButton *button(int i) const
        {
            return findButton(window, QStringLiteral("Option1(%1)").arg(i));
        }
        PanelButton *named(const char *name) const { return findButton(window, name); }
        // The name box "txtNome" sits inside the name panel "fraNome".
        QLineEdit *nameBox() const { return window->findChild<QLineEdit *>("txtNome"); }
        QGroupBox *namePanel() const { return window->findChild<QGroupBox *>("fraNome"); }
        // Labels run from LblOp(1) to LblOp(30).
        QString label(int k) const
        {
            return window->findChild<QLabel *>(QStringLiteral("LblOp(%1)").arg(k))->text();
        }
        // Tests compare the focus by object name; an empty string means no widget has it.
        static QString focus()
        {
            QWidget *w = QApplication::focusWidget();
            return w ? w->objectName() : QString();
        }
        // An enum such as Qt::Key_Return promotes to int and lands here, while a char literal such
        // as 's' takes the overload below.
        static void type(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
        static void type(char c) { QTest::keyClick(QApplication::focusWidget(), c); }
        static void typeText(const QString &text)
        {
            QTest::keyClicks(QApplication::focusWidget(), text);
        }
        // STAMPA with the mouse; the texts of the message boxes that came up.
        QStringList print() const
        {
            return runModals([&] { click(button(2)); });
        }
        // Taken from the app's clock, the same source the printed header's date is compared
        // against.
        QString dateText() const { return shortDateText(app.clock.today()); }

        // A reference, so a Screen must not outlive the TestApp it was built on.
        TestApp &app;
        // A QPointer turns null once the window is deleted, which tests wait for with QTRY_VERIFY
        // after closing it.
        QPointer<FrmStampaEsercizio> window;
    };

private slots:
    void loadShowsTheHistory_data();
    void loadShowsTheHistory();
    void printsFromTheTenthOperation_data();
    void printsFromTheTenthOperation();
    void printedPage_data();
    void printedPage();
    void noCourierNoPage();
    void nameBoxTakesFifteenCharacters();
    void nameAsTypedGoesToThePrintout();
    void pastedNameIsKeptWholeAndClean_data();
    void pastedNameIsKeptWholeAndClean();
    void namePanelEsciKeepsTheName();
    void esciClearsTheTimesAndBringsBackTheExercise();
    void closeBoxKeepsTheTimes();
    void attestatoOpensTheCertificateOverTheReport();
    void keyboardReachesEveryButton();
    void switchReachesEveryButton();
    void printerUnavailableOffersAPdf();
    void refusingThePdfSavesNothing();
    void namePanelFollowsTheInputMethod_data();
    void namePanelFollowsTheInputMethod();
    void twoSwitchesWriteAnAccentedNameAndPrintIt();
    void letterBoardKeepsFifteenCharacters();
};

// Rows run from an empty history to 35 lines, more than the 30 labels can show.
void TestReportScreen::loadShowsTheHistory_data()
{
    QTest::addColumn<int>("operations");
    QTest::newRow("none") << 0;
    QTest::newRow("nine") << 9;
    QTest::newRow("a drill of twenty") << 20;
    QTest::newRow("thirty") << 30;
    QTest::newRow("more than the labels") << 35;
}

void TestReportScreen::loadShowsTheHistory()
{
    QFETCH(int, operations);
    TestApp app;
    fillDrill(app.state, operations);
    Screen s(app);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("STAMPA DEGLI ESERCIZI ESEGUITI"));
    QCOMPARE(s.window->findChild<QLabel *>("Label5")->text(),
             QStringLiteral("E S E R C I Z I   E S E G U I T I "));
    for (int k = 1; k <= 30; ++k) {
        const QString expected = k <= operations ? app.state.exerciseHistory[std::size_t(k)] : QString();
        QCOMPARE(s.label(k), expected);
    }
    QVERIFY(!s.window->findChild<QLabel *>("LblOp(31)"));
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(s.button(i)->isEnabled());
        captions << s.button(i)->caption();
    }
    QCOMPARE(captions, (QStringList{"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"}));
    // The focus starts on "E S C I".
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(0)"));
    QVERIFY(!s.namePanel()->isVisible());
    // The list keeps its three columns at any size: the right one narrow, all in ten rows.
    auto *first = s.window->findChild<QLabel *>("LblOp(1)");
    auto *eleventh = s.window->findChild<QLabel *>("LblOp(11)");
    auto *last = s.window->findChild<QLabel *>("LblOp(30)");
    // LblOp(11) shares a row with LblOp(1), so the labels fill columns of ten: 1–10, 11–20, 21–30.
    QCOMPARE(first->y(), eleventh->y());
    QVERIFY(eleventh->x() > first->x() + first->width() / 2);
    QVERIFY(last->width() < first->width() / 2);
    // The last label ends above the top of the first button, in window coordinates.
    QVERIFY(last->geometry().bottom() < s.button(0)->mapTo(s.window, QPoint(0, 0)).y());
}

// The limit is ten operations: nine are refused with a message, ten print one page.
void TestReportScreen::printsFromTheTenthOperation_data()
{
    QTest::addColumn<int>("operations");
    QTest::addColumn<bool>("printed");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("nine") << 9 << false;
    QTest::newRow("ten") << 10 << true;
    QTest::newRow("twenty") << 20 << true;
}

void TestReportScreen::printsFromTheTenthOperation()
{
    QFETCH(int, operations);
    QFETCH(bool, printed);
    TestApp app;
    fillDrill(app.state, operations);
    Screen s(app);
    const QStringList messages = s.print();
    // The message is compared exactly, trailing space included.
    QCOMPARE(messages, printed ? QStringList() : QStringList{QStringLiteral("Esegui almeno 10 operazioni. ")});
    QCOMPARE(app.printer.pages.size(), printed ? 1 : 0);
    QVERIFY(s.window->isVisible());
}

// "fonts" are the families the test printer reports. Whichever of Courier and Courier New comes
// first in that list is the family expected on the page, Arial being passed over.
void TestReportScreen::printedPage_data()
{
    QTest::addColumn<int>("operations");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("times");   // total-time texts 1 to 3

    QTest::newRow("ten, named") << 10 << "Luca" << QStringList{"Courier", "Courier New"}
                                << "Courier" << QStringList{" 84", "", ""};
    QTest::newRow("twenty: two groups, times 2 and 3 empty")
        << 20 << "Anna Maria" << QStringList{"Courier", "Courier New"} << "Courier"
        << QStringList{"123", "", ""};
    QTest::newRow("thirty") << 30 << "Ugo" << QStringList{"Courier", "Courier New"} << "Courier"
                            << QStringList{" 84", " 90", "100"};
    QTest::newRow("Courier New listed first")
        << 10 << "Luca" << QStringList{"Arial", "Courier New", "Courier"} << "Courier New"
        << QStringList{" 84", "", ""};
    QTest::newRow("empty name: dotted line") << 10 << "" << QStringList{"Courier New"}
                                             << "Courier New" << QStringList{" 84", "", ""};
}

void TestReportScreen::printedPage()
{
    QFETCH(int, operations);
    QFETCH(QString, name);
    QFETCH(QStringList, fonts);
    QFETCH(QString, family);
    QFETCH(QStringList, times);

    TestApp app;
    fillDrill(app.state, operations);
    // All three times are overwritten after fillDrill, so each row fixes its own.
    for (int j = 1; j <= 3; ++j)
        app.state.totalTimeTexts[std::size_t(j)] = times.at(j - 1);
    app.state.pupilName = name;
    app.printer.fonts = fonts;
    Screen s(app);
    QCOMPARE(s.print(), QStringList());
    QCOMPARE(app.printer.pages.size(), 1);
    const Page &page = app.printer.pages.first();

    const QString date = QStringLiteral("    Data di stampa ") + s.dateText();
    QStringList expected;
    // The name is followed by four spaces and the date; an empty name prints the dotted
    // placeholder.
    expected << (name.isEmpty() ? QStringLiteral("Nome '...................") + date
                                : QStringLiteral("Nome ") + name + date);
    for (int k = 1; k <= operations; ++k) {
        if (k % 10 == 1)
            expected << QStringLiteral("Esercizio n.%1").arg(k / 10 + 1);
        expected << app.state.exerciseHistory[std::size_t(k)];
    }
    // The three time lines are always printed; an empty time gives two spaces before "secondi".
    for (int j = 1; j <= 3; ++j)
        expected << QStringLiteral("Eser. n.%1: Tempo tot. %2 secondi").arg(j).arg(times.at(j - 1));
    QCOMPARE(textsOf(page), expected);

    // The header stands at (1000, 1000) in page units, at 16 pt.
    const PageText &header = page.texts.first();
    QCOMPARE(QPoint(header.x, header.y), QPoint(1000, 1000));
    QCOMPARE(header.font.pointSize, 16.0);
    // Body lines start below y 2000 and must go strictly down the page.
    double y = 2000;
    for (qsizetype i = 1; i < page.texts.size(); ++i) {
        const PageText &t = page.texts.at(i);
        QCOMPARE(t.font.family, family);
        QCOMPARE(t.x, 1000);
        QCOMPARE(t.font.pointSize, 12.0);
        QVERIFY(t.font.bold);
        // All lines but the last three are history lines or headings; the last three are the
        // times, fixed at 13000, 13500 and 14000.
        if (i < page.texts.size() - 3) {
            QVERIFY2(t.y > y, qPrintable(t.text));   // one under the other, below 2000
            y = t.y;
        } else {
            QCOMPARE(t.y, 13000 + 500 * int(i - (page.texts.size() - 3)));
        }
    }
    // The header uses the chosen family too.
    QCOMPARE(header.font.family, family);
}

void TestReportScreen::noCourierNoPage()
{
    TestApp app;
    fillDrill(app.state, 20);
    // Neither family is one of the two accepted names, so nothing can be printed.
    app.printer.fonts = {QStringLiteral("Arial"), QStringLiteral("Courier 10 Pitch")};
    Screen s(app);
    QCOMPARE(s.print(), QStringList{"Devi installare il font Courier o il font Courier New"});
    QVERIFY(app.printer.pages.isEmpty());
}

void TestReportScreen::nameBoxTakesFifteenCharacters()
{
    TestApp app;
    fillDrill(app.state, 10);
    Screen s(app);
    click(s.button(1));
    QVERIFY(s.namePanel()->isVisible());
    QCOMPARE(Screen::focus(), QStringLiteral("txtNome"));
    // Centred on the display, inside the window.
    const QRect panel(s.namePanel()->mapToGlobal(QPoint(0, 0)), s.namePanel()->size());
    const QRect display = s.window->screen()->geometry();
    // The panel's centre lies within one pixel of the display's centre.
    QVERIFY(qAbs(panel.center().x() - display.center().x()) <= 1);
    QVERIFY(qAbs(panel.center().y() - display.center().y()) <= 1);
    QVERIFY(s.window->centralWidget()->rect().contains(s.namePanel()->geometry()));

    Screen::typeText(QStringLiteral("ABCDEFGHIJKLMNO"));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    // The sixteenth letter is refused.
    Screen::typeText(QStringLiteral("P"));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    // A longer text put in at once is cut at the fifteenth character.
    s.nameBox()->clear();
    // An 18-character text inserted at once keeps its first 15, "Massimiliano Ro".
    s.nameBox()->insert(QStringLiteral("Massimiliano Rossi"));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("Massimiliano Ro"));
    // "cmdAvanti" copies the box text into pupilName.
    click(s.named("cmdAvanti"));
    QCOMPARE(app.state.pupilName, QStringLiteral("Massimiliano Ro"));
}

void TestReportScreen::nameAsTypedGoesToThePrintout()
{
    TestApp app;
    fillDrill(app.state, 10);
    Screen s(app);
    click(s.button(1));
    // Leading and doubled spaces and mixed case are kept as typed.
    Screen::typeText(QStringLiteral(" sara  BIANCHI"));
    click(s.named("cmdAvanti"));
    QVERIFY(!s.namePanel()->isVisible());
    // After confirming, the focus moves on to "STAMPA".
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(2)"));
    QCOMPARE(app.state.pupilName, QStringLiteral(" sara  BIANCHI"));
    QCOMPARE(s.print(), QStringList());
    // "Nome " plus a name starting with a space gives two spaces in the header.
    QCOMPARE(app.printer.pages.first().texts.first().text,
             QStringLiteral("Nome  sara  BIANCHI    Data di stampa ") + s.dateText());

    // ENTER in the name box confirms too; an emptied box empties the name.
    click(s.button(1));
    QCOMPARE(s.nameBox()->text(), QStringLiteral(" sara  BIANCHI"));
    // Selecting all and erasing leaves an empty box, which ENTER then confirms.
    s.nameBox()->selectAll();
    Screen::type(Qt::Key_Backspace);
    Screen::type(Qt::Key_Return);
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QString());
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(2)"));
}

void TestReportScreen::pastedNameIsKeptWholeAndClean_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("full");   // fifteen characters: a further letter is refused
    // One character given by its UTF-8 bytes, repeated in the rows below.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("eight emoji") << grin.repeated(8) << grin.repeated(8) << false;
    // Twenty are cut to fifteen whole characters, which leaves the box full.
    QTest::newRow("twenty emoji") << grin.repeated(20) << grin.repeated(15) << true;
    // The direction mark is dropped and the letters kept.
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202EAnna") << QStringLiteral("Anna") << false;
    // Tab, line feed and escape are removed with no space put in their place.
    QTest::newRow("tab, line feed, escape")
        << QStringLiteral("Anna\tMaria\n\x1B") << QStringLiteral("AnnaMaria") << false;
    QTest::newRow("Arabic letters") << QStringLiteral("ليلى") << QStringLiteral("ليلى") << false;
}

// A name pasted into the box (CTRL+V) is what the printed header shows: whole characters only,
// and no control or direction mark to mirror or break the line.
void TestReportScreen::pastedNameIsKeptWholeAndClean()
{
    QFETCH(QString, pasted);
    QFETCH(QString, name);
    QFETCH(bool, full);
    TestApp app;
    fillDrill(app.state, 10);
    Screen s(app);
    click(s.button(1));
    QCOMPARE(Screen::focus(), QStringLiteral("txtNome"));
    // Reading the clipboard back ensures a failure below comes from the paste, not from the
    // clipboard.
    QGuiApplication::clipboard()->setText(pasted);
    QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
    // Sent straight to the name box as CTRL+V.
    QTest::keyClick(s.nameBox(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.nameBox()->text(), name);
    // Typing goes on after the paste, up to the limit.
    Screen::typeText(QStringLiteral("x"));
    // A full box refuses the "x"; any other box takes it.
    QCOMPARE(s.nameBox()->text(), full ? name : name + QStringLiteral("x"));
    if (!full)
        Screen::type(Qt::Key_Backspace);
    Screen::type(Qt::Key_Return);
    QCOMPARE(app.state.pupilName, name);
    QCOMPARE(s.print(), QStringList());
    QCOMPARE(app.printer.pages.first().texts.first().text,
             QStringLiteral("Nome ") + name + QStringLiteral("    Data di stampa ") + s.dateText());
}

void TestReportScreen::namePanelEsciKeepsTheName()
{
    TestApp app;
    fillDrill(app.state, 10);
    app.state.pupilName = QStringLiteral("Giulia");
    Screen s(app);
    click(s.button(1));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("Giulia"));
    Screen::typeText(QStringLiteral("XYZ"));
    // "Command8" closes the panel and drops what was typed, keeping the stored name.
    click(s.named("Command8"));
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Giulia"));
    // After leaving, the focus returns to "SCRIVI IL NOME", while confirming moves it to "STAMPA".
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    QVERIFY(s.window->isVisible());

    // Escape in the name box does the same, and the box shows the kept name next time.
    click(s.button(1));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("Giulia"));
    Screen::typeText(QStringLiteral("Q"));
    // Escape leaves the panel just as "Command8" does.
    Screen::type(Qt::Key_Escape);
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Giulia"));
    click(s.button(1));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("Giulia"));
}

void TestReportScreen::esciClearsTheTimesAndBringsBackTheExercise()
{
    TestApp app;
    fillDrill(app.state, 20, QStringLiteral("123"));
    // Time 2 is set too, so the clearing is seen on more than one slot.
    app.state.totalTimeTexts[2] = QStringLiteral(" 50");
    // A widget registered as "FrmOperativo": hidden while the report is open, shown again by "E S
    // C I".
    auto *exercise = new QWidget;
    exercise->setObjectName(QStringLiteral("FrmOperativo"));
    exercise->setAttribute(Qt::WA_DeleteOnClose);
    app.registry.add(exercise);
    auto *s = new Screen(app);
    QVERIFY(!exercise->isVisible());
    click(s->button(0));
    // Waits until the report window is deleted.
    QTRY_VERIFY(s->window.isNull());
    delete s;
    for (int j = 1; j <= 3; ++j)
        QCOMPARE(app.state.totalTimeTexts[std::size_t(j)], QString());
    QVERIFY(exercise->isVisible());
    // The history stays for the next report.
    QVERIFY(!app.state.exerciseHistory[20].isEmpty());

    // Opened again with no answer timed in between, it prints empty times.
    Screen again(app);
    QCOMPARE(again.label(20), app.state.exerciseHistory[20]);
    // With the times emptied, the page still prints three time lines, each with an empty time.
    QCOMPARE(again.print(), QStringList());
    const Page &page = app.printer.pages.first();
    for (int j = 1; j <= 3; ++j)
        QVERIFY(findText(page, QStringLiteral("Eser. n.%1: Tempo tot.  secondi").arg(j)));
}

void TestReportScreen::closeBoxKeepsTheTimes()
{
    TestApp app;
    fillDrill(app.state, 20, QStringLiteral("123"));
    auto *s = new Screen(app);
    // Closing through the window itself, unlike "E S C I", keeps the times.
    QVERIFY(s->window->close());
    QTRY_VERIFY(s->window.isNull());
    delete s;
    QCOMPARE(app.state.totalTimeTexts[1], QStringLiteral("123"));
}

void TestReportScreen::attestatoOpensTheCertificateOverTheReport()
{
    TestApp app;
    fillDrill(app.state, 20);
    Screen s(app);
    // "ATTESTATO" opens "FrmAttestato", recorded in app.opened, and leaves the report open.
    click(s.button(3));
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmAttestato")});
    QVERIFY(s.window && s.window->isVisible());

    // The exercise screen asking again brings this report forward with the list as it is now.
    app.state.exerciseHistory[3] = QStringLiteral("changed");
    // Asking again returns the window already open and reloads its labels from the current
    // history.
    QCOMPARE(openReportScreen(app.context), s.window.data());
    QCOMPARE(s.label(3), QStringLiteral("changed"));
    // Only one screen is registered.
    QCOMPARE(app.registry.loadedScreens().size(), 1);
}

void TestReportScreen::keyboardReachesEveryButton()
{
    TestApp app;
    fillDrill(app.state, 10);
    Screen s(app);
    // "S" is shared: it moves the focus between the two buttons and presses neither.
    Screen::type('s');
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    // The focused button takes the darker face color, the other keeps the lighter one.
    QCOMPARE(s.button(1)->faceColor(), QColor(255, 192, 128));
    QCOMPARE(s.button(0)->faceColor(), QColor(255, 224, 192));
    QVERIFY(!s.namePanel()->isVisible());
    // Upper case acts like lower case and moves on to "STAMPA".
    Screen::type('S');
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(2)"));
    QVERIFY(app.printer.pages.isEmpty());
    // ENTER confirms "STAMPA".
    QCOMPARE(runModals([] { Screen::type(Qt::Key_Return); }), QStringList());
    QCOMPARE(app.printer.pages.size(), 1);

    // "a" belongs only to "ATTESTATO" and presses it at once.
    Screen::type('a');
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmAttestato")});

    // "SCRIVI IL NOME" by its letter and ENTER, the name typed and confirmed by ENTER.
    Screen::type('s');
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    Screen::type(Qt::Key_Return);
    QCOMPARE(Screen::focus(), QStringLiteral("txtNome"));
    Screen::typeText(QStringLiteral("Sara"));
    Screen::type(Qt::Key_Return);
    QCOMPARE(app.state.pupilName, QStringLiteral("Sara"));

    // The name panel's buttons by their letters: Tab leads from the box to "AVANTI".
    Screen::type('s');
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    Screen::type(Qt::Key_Return);
    Screen::typeText(QStringLiteral("ra"));
    Screen::type(Qt::Key_Tab);
    QCOMPARE(Screen::focus(), QStringLiteral("cmdAvanti"));
    // In the panel, "e" presses the exit, dropping the typed "ra"; the name stays as before.
    Screen::type('e');
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Sara"));
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    Screen::type(Qt::Key_Return);
    Screen::typeText(QStringLiteral("ra"));
    Screen::type(Qt::Key_Tab);
    // "a" presses "AVANTI", confirming "Sara" plus "ra".
    Screen::type('a');
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Sarara"));

    // With the panel closed, "e" presses "E S C I", which closes the window.
    Screen::type('e');
    QTRY_VERIFY(s.window.isNull());
}

void TestReportScreen::switchReachesEveryButton()
{
    TestApp app;
    fillDrill(app.state, 10);
    Screen s(app);
    auto space = [] { Screen::type(Qt::Key_Space); };
    auto enter = [] { Screen::type(Qt::Key_Return); };

    // Each SPACE moves the focus one step round the four buttons, starting after "Option1(0)".
    QStringList stops;
    for (int i = 0; i < 5; ++i) {
        space();
        stops << Screen::focus();
    }
    QCOMPARE(stops, (QStringList{"Option1(1)", "Option1(2)", "Option1(3)", "Option1(0)",
                                 "Option1(1)"}));
    enter();   // "SCRIVI IL NOME"
    QCOMPARE(Screen::focus(), QStringLiteral("txtNome"));
    // In the name box SPACE is part of the name; ENTER confirms it.
    Screen::typeText(QStringLiteral("Ada"));
    // SPACE inside the name box is written into the name.
    space();
    Screen::typeText(QStringLiteral("Bo"));
    enter();
    QCOMPARE(app.state.pupilName, QStringLiteral("Ada Bo"));
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(2)"));
    QCOMPARE(runModals(enter), QStringList());   // "STAMPA"
    QCOMPARE(app.printer.pages.size(), 1);
    // From "STAMPA", one SPACE reaches "ATTESTATO".
    space();
    enter();   // "ATTESTATO"
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmAttestato")});

    // The name panel's two buttons are stops of the ring while the panel is open.
    space();
    space();
    enter();
    Screen::type(Qt::Key_Tab);
    QCOMPARE(Screen::focus(), QStringLiteral("cmdAvanti"));
    space();
    QCOMPARE(Screen::focus(), QStringLiteral("Command8"));
    space();
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(0)"));
    // From "Option1(0)", four SPACEs pass buttons 1, 2 and 3 and come back to "cmdAvanti"; the
    // name box is not a stop.
    space();
    space();
    space();
    space();
    QCOMPARE(Screen::focus(), QStringLiteral("cmdAvanti"));
    // ENTER on "AVANTI" confirms the unchanged name.
    enter();
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Ada Bo"));

    // Once the panel is closed its buttons are out of the ring again.
    QStringList after;
    for (int i = 0; i < 4; ++i) {
        space();
        after << Screen::focus();
    }
    QCOMPARE(after, (QStringList{"Option1(3)", "Option1(0)", "Option1(1)", "Option1(2)"}));
    // From "Option1(2)", two SPACEs reach "E S C I".
    space();
    space();
    enter();   // "E S C I"
    QTRY_VERIFY(s.window.isNull());
}

void TestReportScreen::printerUnavailableOffersAPdf()
{
    // The test reads the produced PDF with pdftotext and cannot run without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed");
    TestApp app;
    fillDrill(app.state, 20);
    app.state.pupilName = QStringLiteral("Marco");
    // The next print reports no printer, which leads to the PDF offer.
    app.printer.nextOutcome = PrintOutcome::noPrinter();
    const QString path = app.folder.filePath(QStringLiteral("elenco.pdf"));
    QString suggested;
    // The hook records the suggested file name and returns a path in the test folder instead of
    // asking.
    app.context.choosePdfPath = [&](QWidget *, const QString &name) {
        suggested = name;
        return path;
    };
    Screen s(app);
    const QStringList messages =
        runModals([&] { click(s.button(2)); }, {answer(QStringLiteral("Scegli...")), answer(QStringLiteral("OK"))});
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).startsWith(QStringLiteral("Nessuna stampante disponibile")),
             qPrintable(messages.at(0)));
    QVERIFY2(messages.at(1).contains(QStringLiteral("elenco.pdf")), qPrintable(messages.at(1)));
    // The suggested name joins a fixed prefix, the pupil's name and a date.
    QCOMPARE(suggested, QStringLiteral("esercizi_eseguiti_Marco_2026-05-04.pdf"));
    QCOMPARE(app.printer.pages.size(), 1);   // the printer was tried first

    // In the file: the texts where the page puts them, (10 + twips / 20) points from the corner.
    const QList<PdfWord> words = pdfWords(path);
    QVERIFY(!words.isEmpty());
    // A word matches by its exact text and a top within 16 points of the given height.
    auto find = [&](const QString &text, double nearY) -> const PdfWord * {
        for (const PdfWord &w : words) {
            if (w.text == text && qAbs(w.yMin - nearY) < 16)
                return &w;
        }
        return nullptr;
    };
    const PdfWord *nome = find(QStringLiteral("Nome"), 60);
    QVERIFY(nome);
    QVERIFY(qAbs(nome->xMin - 60) < 1.5);
    QVERIFY(find(QStringLiteral("Marco"), 60));
    // The last space-separated part of the date text must stand on the header line.
    QVERIFY(find(s.dateText().section(QLatin1Char(' '), -1), 60));
    // Fixed pitch: "Esercizio" at 12 pt takes nine advances of 0.6 em.
    const PdfWord *group = find(QStringLiteral("Esercizio"), 115);
    QVERIFY(group);
    QVERIFY(qAbs(group->xMin - 60) < 1.5);
    // Nine advances of 7.2 points make 64.8, allowed to differ by less than one point.
    QVERIFY2(qAbs((group->xMax - group->xMin) - 9 * 7.2) < 1.0,
             qPrintable(QString::number(group->xMax - group->xMin)));
    int groups = 0;
    // Twenty operations give two group headings, read as the words "n.1" and "n.2".
    for (const PdfWord &w : words)
        groups += w.text == QLatin1String("n.1") || w.text == QLatin1String("n.2");
    QVERIFY(groups >= 2);
    for (int j = 0; j < 3; ++j) {
        // The time lines at 13000, 13500 and 14000 twips fall at 660, 685 and 710 points.
        const PdfWord *time = find(QStringLiteral("Eser."), 10 + (13000 + 500 * j) / 20.0);
        QVERIFY(time);
        QVERIFY(qAbs(time->yMin - (10 + (13000 + 500 * j) / 20.0)) < 4);
    }
    // All twenty history lines, each from the same left edge.
    const int column = int(app.state.exerciseHistory[1].indexOf(QStringLiteral("(s.")));
    int lines = 0;
    for (const PdfWord &w : words) {
        if (w.text == QLatin1String("(s.")) {
            ++lines;
            QVERIFY(qAbs(w.xMin - (60 + column * 7.2)) < 1.5);
        }
    }
    QCOMPARE(lines, 20);
}

void TestReportScreen::refusingThePdfSavesNothing()
{
    TestApp app;
    fillDrill(app.state, 10);
    // The stopped queue's name must appear in the message.
    app.printer.nextOutcome = PrintOutcome::queueStopped(QStringLiteral("Aula"));
    bool asked = false;
    app.context.choosePdfPath = [&](QWidget *, const QString &) {
        asked = true;
        return QString();
    };
    Screen s(app);
    // Answering "No" to the offer ends printing: no path is asked for and the window stays open.
    const QStringList messages = runModals([&] { click(s.button(2)); }, {answer(QStringLiteral("No"))});
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("Aula")));
    QVERIFY(!asked);
    QVERIFY(s.window->isVisible());
}

void TestReportScreen::namePanelFollowsTheInputMethod_data()
{
    // Every method except mouse and keyboard shows the letter board.
    QTest::addColumn<AccessSettings::InputMethod>("method");
    QTest::addColumn<bool>("board");
    QTest::newRow("mouse and keyboard") << AccessSettings::InputMethod::MouseKeyboard << false;
    QTest::newRow("two switches") << AccessSettings::InputMethod::TwoSwitches << true;
    QTest::newRow("one switch") << AccessSettings::InputMethod::OneSwitch << true;
    QTest::newRow("pointing") << AccessSettings::InputMethod::Dwell << true;
}

// With a switch the name panel shows the letter board, large, with the focus on its keys and
// the box showing the name; with the mouse and keyboard the panel is the typing box as ever.
// A teacher changing the method between two names gets the other panel at its own size.
void TestReportScreen::namePanelFollowsTheInputMethod()
{
    QFETCH(AccessSettings::InputMethod, method);
    QFETCH(bool, board);
    TestApp app;
    fillDrill(app.state, 10);
    app.state.pupilName = QStringLiteral("Ada");
    app.context.access.inputMethod = method;
    Screen s(app);
    // The board exists in every mode and is only shown when a switch or pointing is in use.
    LetterBoard *letters = s.window->letterBoard();
    QVERIFY(letters);

    auto check = [&](bool withBoard) {
        click(s.button(1));
        QVERIFY(s.namePanel()->isVisible());
        QCOMPARE(letters->isVisible(), withBoard);
        // With the board the box is read-only, so only the board writes the name.
        QCOMPARE(s.nameBox()->isReadOnly(), withBoard);
        QCOMPARE(s.nameBox()->text(), app.state.pupilName);
        for (const char *typingOnly : {"cmdAvanti", "Command8"})
            QCOMPARE(s.named(typingOnly)->isVisible(), !withBoard);
        QCOMPARE(s.window->findChild<QLabel *>("Label4")->isVisible(), !withBoard);
        const QRect client = s.window->centralWidget()->rect();
        QVERIFY(client.contains(s.namePanel()->geometry()));
        if (withBoard) {
            QVERIFY(letters->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(letters->name(), app.state.pupilName);
            QVERIFY(s.namePanel()->rect().contains(letters->geometry()));
            // The board's panel takes more than 80% of the client width, while the typing panel
            // stays under 70%.
            QVERIFY(s.namePanel()->width() > client.width() * 8 / 10);
            // The name so far stands above the keys.
            QVERIFY(s.nameBox()->geometry().bottom() < letters->geometry().top());
            // Pointing chooses keys directly: no row is in turn.
            QCOMPARE(letters->direct(), method == AccessSettings::InputMethod::Dwell);
        } else {
            QCOMPARE(Screen::focus(), QStringLiteral("txtNome"));
            QVERIFY(s.namePanel()->width() < client.width() * 7 / 10);
        }
    };
    check(board);
    // A failed check inside the lambda returns only from the lambda, so the test stops here.
    if (QTest::currentTestFailed())
        return;
    // Ended as each panel ends: "Fine" on the board, ENTER in the box.
    if (board) {
        // The board's "Fine" key is found by its caption among the board's buttons.
        for (PanelButton *b : letters->findChildren<PanelButton *>()) {
            if (b->caption() == QLatin1String("Fine"))
                click(b);
        }
    } else {
        Screen::type(Qt::Key_Return);
    }
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("Ada"));

    // The method is switched to the other kind, and the same window must now show the other panel.
    app.context.access.inputMethod = board ? AccessSettings::InputMethod::MouseKeyboard
                                           : AccessSettings::InputMethod::TwoSwitches;
    check(!board);
}

// Two switches only, from the report's buttons to the printout: SPACE and ENTER reach
// "SCRIVI IL NOME", write a name with accented letters and an apostrophe on the board, take back
// a letter with "Cancella", end with "Fine" and print.
void TestReportScreen::twoSwitchesWriteAnAccentedNameAndPrintIt()
{
    TestApp app;
    fillDrill(app.state, 10);
    app.context.access.inputMethod = AccessSettings::InputMethod::TwoSwitches;
    Screen s(app);
    LetterBoard *letters = s.window->letterBoard();
    // SPACE reaches "SCRIVI IL NOME" and ENTER opens the board.
    Screen::type(Qt::Key_Space);
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(1)"));
    Screen::type(Qt::Key_Return);
    QVERIFY(letters->isVisible());

    // "X" is written and then taken back with "Cancella".
    const QStringList keys = {"N", "I", "C", "O", "L", "Ò", "Spazio", "D", "'", "A",
                              "M", "È", "X", "Cancella"};
    for (const QString &k : keys)
        QVERIFY2(writeWithSwitches(letters, k), qPrintable(k));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("NICOLÒ D'AMÈ"));
    QCOMPARE(app.state.pupilName, QString());   // not yet: only "Fine" gives the name
    QVERIFY(writeWithSwitches(letters, QStringLiteral("Fine")));
    QVERIFY(!s.namePanel()->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("NICOLÒ D'AMÈ"));
    // As with the box, confirming moves the focus to "STAMPA".
    QCOMPARE(Screen::focus(), QStringLiteral("Option1(2)"));

    QCOMPARE(runModals([] { Screen::type(Qt::Key_Return); }), QStringList());   // "STAMPA"
    QCOMPARE(app.printer.pages.size(), 1);
    QCOMPARE(app.printer.pages.first().texts.first().text,
             QStringLiteral("Nome NICOLÒ D'AMÈ    Data di stampa ") + s.dateText());
}

// The board keeps the box's rule: fifteen characters, a further letter is refused, and
// "Cancella" makes room again.
void TestReportScreen::letterBoardKeepsFifteenCharacters()
{
    TestApp app;
    fillDrill(app.state, 10);
    app.context.access.inputMethod = AccessSettings::InputMethod::OneSwitch;
    // Fourteen characters, one short of the limit.
    app.state.pupilName = QStringLiteral("ABCDEFGHIJKLMN");   // fourteen
    Screen s(app);
    click(s.button(1));
    LetterBoard *letters = s.window->letterBoard();
    QVERIFY(letters->isVisible());
    auto key = [&](const QString &caption) {
        for (PanelButton *b : letters->findChildren<PanelButton *>())
            if (b->caption() == caption)
                return b;
        return static_cast<PanelButton *>(nullptr);
    };
    // "Ù" makes fifteen.
    click(key(QStringLiteral("Ù")));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("ABCDEFGHIJKLMNÙ"));
    // With the name full, "Z" and "Spazio" are refused.
    click(key(QStringLiteral("Z")));
    click(key(QStringLiteral("Spazio")));
    QCOMPARE(letters->name(), QStringLiteral("ABCDEFGHIJKLMNÙ"));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("ABCDEFGHIJKLMNÙ"));
    // Two "Cancella" remove "Ù" and "N", leaving thirteen, and "É" makes fourteen.
    click(key(QStringLiteral("Cancella")));
    click(key(QStringLiteral("Cancella")));
    click(key(QStringLiteral("É")));
    QCOMPARE(s.nameBox()->text(), QStringLiteral("ABCDEFGHIJKLMÉ"));
    click(key(QStringLiteral("Fine")));
    QCOMPARE(app.state.pupilName, QStringLiteral("ABCDEFGHIJKLMÉ"));
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportScreen)
#include "tst_report_screen.moc"
