/*
 * Tests the certificate screen that the report opens after a drill: the grade it works out from
 * the answers, its three-button panel, the page it prints and the picture it draws. Before each
 * check, fillDrill writes a finished drill into ProgramState. The Screen helper then opens the
 * window through openCertificateScreen and waits until it is active, so every check starts from a
 * fully composed certificate. Printed pages are read from app.printer and searched with findText.
 * Drawn output is measured with inkIn, which counts the pixels in a band of rows that differ from
 * the background.
 */
#include "support_app.h"

#include "core/drill_settings.h"
#include "input/button_panel.h"
#include "printing/report_page.h"
#include "screens/certificate_screen.h"
#include "screens/main_screen.h"
#include "screens/report_screen.h"

#include <QAbstractButton>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// A finished drill as the exercise engine leaves it.
void fillDrill(ProgramState &state, int right, int posed, const QString &name = QStringLiteral("Luca"))
{
    // Level 2 of objective 1 is set here; wholeCertificateFits chooses other values over these
    // after the call.
    chooseObjective(state, 1);
    chooseLevel(state, 2);
    state.exerciseIndex = Integer(posed);
    state.rightTotal = Integer(right);
    // wrongCount is derived rather than passed in, so 17 of 20 leaves 3 wrong.
    state.wrongCount = Integer(posed - right);
    // History is filled from index 1 to posed, one entry per exercise; entry 3 reads "3 + 1 = .
    // r. 4".
    for (int k = 1; k <= posed; ++k)
        state.exerciseHistory[std::size_t(k)] = QStringLiteral("%1 + 1 = .  r. %2").arg(k).arg(k + 1);
    // Only slot 1 of the time texts is set; tornaGoesBackToTheReport checks that it still reads "
    // 84" after the certificate closes.
    state.totalTimeTexts[1] = QStringLiteral(" 84");
    state.pupilName = name;
}

// Matches the whole string exactly and returns the first such text, or nullptr; the pointer refers
// into page.texts and is only good while that list is unchanged.
const PageText *findText(const Page &page, const QString &text)
{
    for (const PageText &t : page.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// Pixels of a picture row range that are not the certificate's background.
int inkIn(const QImage &image, int fromRow, int toRow)
{
    // Pixels are compared as exact QRgb values, so antialiased edges count as ink.
    const QRgb background = kCertificateBackground.rgb();
    int ink = 0;
    // Both row bounds are clamped to the image, so a band that runs past the bottom counts only
    // real rows; a band with fromRow at or beyond toRow yields 0.
    for (int y = std::max(0, fromRow); y < std::min(image.height(), toRow); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    }
    return ink;
}

} // namespace

// Most slots build their own TestApp, so printer pages, state and the screen registry do not carry
// over between tests; keyboardAndSwitch reuses one app for three screens in turn.
class TestCertificateScreen : public QObject {
    Q_OBJECT

private:
    // The certificate as the report opens it: loaded, shown, composed.
    struct Screen {
        explicit Screen(TestApp &app)
        {
            // The window must be active before any key is typed, because type() sends keys to
            // whichever widget has focus.
            window = qobject_cast<FrmAttestato *>(openCertificateScreen(app.context));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        PanelButton *button(int i) const
        {
            // Buttons are named by panel and index: 0 prints, 1 goes back and 2 ends the session,
            // as gradeAndPrintButton checks from their captions.
            return findButton(window, QStringLiteral("Option5(%1)").arg(i));
        }
        static QString focus()
        {
            QWidget *w = QApplication::focusWidget();
            // Returns an empty string when nothing has focus, so comparisons fail without touching
            // a null pointer.
            return w ? w->objectName() : QString();
        }
        // The int overload takes Qt key codes such as Space and Return; the char overload sends
        // letter shortcuts.
        static void type(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
        static void type(char c) { QTest::keyClick(QApplication::focusWidget(), c); }
        // A QPointer, so tests can wait for it to turn null once the screen closes and is deleted.
        QPointer<FrmAttestato> window;
    };

private slots:
    void gradeAndPrintButton_data();
    void gradeAndPrintButton();
    void tooFewOperationsRefuseAndDisable();
    void nameWrittenOnTheCertificate_data();
    void nameWrittenOnTheCertificate();
    void emptyNameKeepsTheLayout();
    void composedLineByLine();
    void wholeCertificateFits_data();
    void wholeCertificateFits();
    void printedPictureKeepsTheProportions();
    void printsWhatIsShown();
    void reopeningGradesAgain();
    void tornaGoesBackToTheReport();
    void fineSessioneUnloadsEveryScreen();
    void keyboardAndSwitch();
    void printerUnavailableOffersAPdf();
};

// The row names give the score out of ten, right * 10 / posed: 17 of 20 is 8.5 and expects
// DISTINTO; 13 of 20 is 6.5 and expects SUFFICIENTE; 9 of 20 is 4.5 and expects the unclassified
// text with printing disabled.
void TestCertificateScreen::gradeAndPrintButton_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("posed");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<bool>("printable");

    QTest::newRow("10 of 10") << 10 << 10 << "OTTIMO" << true;
    QTest::newRow("9 of 10") << 9 << 10 << "OTTIMO" << true;
    QTest::newRow("19 of 20: 9.5") << 19 << 20 << "OTTIMO" << true;
    QTest::newRow("17 of 20: 8.5") << 17 << 20 << "DISTINTO" << true;
    QTest::newRow("15 of 20") << 15 << 20 << "BUONO" << true;
    QTest::newRow("13 of 20") << 13 << 20 << "SUFFICIENTE" << true;
    QTest::newRow("5 of 10") << 5 << 10 << "SUFFICIENTE (!)" << true;
    QTest::newRow("9 of 20: 4.5") << 9 << 20 << "Non classificato" << false;
    QTest::newRow("0 of 20") << 0 << 20 << "Non classificato" << false;
}

void TestCertificateScreen::gradeAndPrintButton()
{
    QFETCH(int, right);
    QFETCH(int, posed);
    QFETCH(QString, grade);
    QFETCH(bool, printable);

    TestApp app;
    fillDrill(app.state, right, posed);
    Screen s(app);
    QCOMPARE(app.state.gradeText, grade);
    QCOMPARE(s.window->lines().at(19).text, grade);   // drawn whatever the grade
    QCOMPARE(s.button(0)->caption(),
             printable ? QStringLiteral("STAMPA L'ATTESTATO") : QStringLiteral("ATTESTATO NON STAMPABILE"));
    QCOMPARE(s.button(0)->isEnabled(), printable);
    QCOMPARE(s.button(1)->caption(), QStringLiteral("TORNA ALLA FINESTRA PRECEDENTE"));
    QCOMPARE(s.button(2)->caption(), QStringLiteral("FINE SESSIONE"));
    // When the print button is disabled, initial focus goes to the back button instead.
    QCOMPARE(Screen::focus(), printable ? QStringLiteral("Option5(0)") : QStringLiteral("Option5(1)"));

    // runModals returns the texts of the modal messages raised while the action runs; an empty
    // list means the action raised none.
    QCOMPARE(runModals([&] { click(s.button(0)); }), QStringList());
    // A click on the disabled button does nothing, so no page is added.
    QCOMPARE(app.printer.pages.size(), printable ? 1 : 0);
    if (printable) {
        const Page &page = app.printer.pages.first();
        const PageText *word = findText(page, grade);
        QVERIFY(word);
        // The grade word has its own font and red colour, unlike the other lines on the page.
        QCOMPARE(word->font, (PageFont{QStringLiteral("Arial"), 14, true}));
        QCOMPARE(word->colour, QColor(255, 0, 0));
        QVERIFY(findText(page, QStringLiteral("con %1 risposte esatte su %2 richieste").arg(right).arg(posed)));
        QVERIFY(findText(page, QStringLiteral("Data  ") + shortDateText(app.clock.today())));
        QVERIFY(findText(page, QStringLiteral("CALCOLO DEL RISULTATO")));
        QVERIFY(findText(page, QStringLiteral("NUMERO MASSIMO da  30 a 60")));
        // Each use prints one more page.
        QCOMPARE(runModals([&] { Screen::type('s'); }), QStringList());
        QCOMPARE(app.printer.pages.size(), 2);
    }
}

// Five of five grades OTTIMO and the button starts enabled; the rule of at least 10 operations is
// applied only when printing is asked for, and it disables the button without changing its
// caption.
void TestCertificateScreen::tooFewOperationsRefuseAndDisable()
{
    TestApp app;
    fillDrill(app.state, 5, 5);
    Screen s(app);
    QCOMPARE(app.state.gradeText, QStringLiteral("OTTIMO"));
    QVERIFY(s.button(0)->isEnabled());
    QCOMPARE(runModals([&] { click(s.button(0)); }),
             QStringList{QStringLiteral("Esegui almeno 10 operazioni. ")});
    QVERIFY(!s.button(0)->isEnabled());
    QCOMPARE(s.button(0)->caption(), QStringLiteral("STAMPA L'ATTESTATO"));
    // The window's focus, which it has again when it is active again after the message.
    QCOMPARE(s.window->focusWidget(), s.button(1));
    QVERIFY(app.printer.pages.isEmpty());
    // The message took activation away, so the window is activated again before checking where
    // focus lands.
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window));
    QCOMPARE(Screen::focus(), QStringLiteral("Option5(1)"));
    // It stays disabled: neither its letter nor a click does anything more.
    QCOMPARE(runModals([&] {
                 Screen::type('s');
                 click(s.button(0));
             }),
             QStringList());
    QVERIFY(app.printer.pages.isEmpty());
    QVERIFY(s.window->isVisible());
}

// The name is written with a capital first letter and the rest in lower case, including an
// accented capital at the start; an empty name stays empty.
void TestCertificateScreen::nameWrittenOnTheCertificate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("all capitals") << "MARIA" << "Maria";
    QTest::newRow("two words") << "MARIA ROSA" << "Maria rosa";
    QTest::newRow("accented capital") << QString::fromUtf8("ÀNGELA") << QString::fromUtf8("Àngela");
    QTest::newRow("lower case") << "luca" << "Luca";
    QTest::newRow("empty") << "" << "";
}

void TestCertificateScreen::nameWrittenOnTheCertificate()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    TestApp app;
    fillDrill(app.state, 10, 10, typed);
    Screen s(app);
    // The screen rewrites pupilName in the shared state, and that rewritten name is what the state
    // holds afterwards.
    QCOMPARE(app.state.pupilName, written);
    // Index 6 of lines() is the name line, the same one emptyNameKeepsTheLayout measures.
    QCOMPARE(s.window->lines().at(6).text, written);
    QCOMPARE(runModals([&] { click(s.button(0)); }), QStringList());
    const Page &page = app.printer.pages.first();
    if (written.isEmpty()) {
        // An empty string was passed explicitly, so fillDrill's default "Luca" was never stored
        // and must not be printed.
        QVERIFY(!findText(page, typed.isEmpty() ? QStringLiteral("Luca") : typed));
        QCOMPARE(page.texts.size(), 9);   // every line but the name
    } else {
        const PageText *name = findText(page, written);
        QVERIFY(name);
        QCOMPARE(name->font, (PageFont{QStringLiteral("Arial"), 20, true}));
    }
}

// Two apps with the same drill, one named and one not: the pictures must match in size and line
// tops, so an empty name line still takes its height.
void TestCertificateScreen::emptyNameKeepsTheLayout()
{
    TestApp named;
    fillDrill(named.state, 10, 10, QStringLiteral("Lucia"));
    Screen withName(named);
    TestApp unnamed;
    fillDrill(unnamed.state, 10, 10, QString());
    Screen without(unnamed);

    const QImage a = withName.window->picture()->image();
    const QImage b = without.window->picture()->image();
    QCOMPARE(a.size(), b.size());
    QCOMPARE(withName.window->lineTops(), without.window->lineTops());
    const QList<double> tops = without.window->lineTops();
    // lineTops are in device-independent units and are scaled to image rows; at ratio 2, a top of
    // 100.4 gives row 200, and the bottom is rounded up so the band covers the whole line.
    const double dpr = a.devicePixelRatio();
    const int nameTop = int(tops.at(6) * dpr);
    const int nameBottom = int(std::ceil(tops.at(7) * dpr));
    QCOMPARE(inkIn(b, nameTop, nameBottom), 0);
    QVERIFY(inkIn(a, nameTop, nameBottom) > 0);
    // Every other line stands where it stands with a name, pixel for pixel.
    for (int y = 0; y < a.height(); ++y) {
        // The row above the band and the band's end row are skipped, allowing for the truncated
        // top and the rounded-up bottom.
        if (y >= nameTop - 1 && y <= nameBottom)
            continue;
        // Compares the raw bytes of each row, so any difference fails and the failure names the
        // row.
        QVERIFY2(std::equal(a.constScanLine(y), a.constScanLine(y) + a.bytesPerLine(), b.constScanLine(y)),
                 qPrintable(QStringLiteral("row %1").arg(y)));
    }
}

// Checks that the certificate becomes visible first and then gains its lines one by one while
// events are processed, instead of appearing only when complete.
void TestCertificateScreen::composedLineByLine()
{
    TestApp app;
    fillDrill(app.state, 17, 20);
    // While the certificate is drawn, a timer looks at it whenever events are processed.
    struct Look {
        int lines;
        int ink;
        bool visible;
    };
    QList<Look> looks;
    QPointer<FrmAttestato> screen;
    QTimer watcher;
    // A zero-interval timer fires each time the event loop runs, so it can sample the picture
    // while openCertificateScreen has not yet returned.
    watcher.setInterval(0);
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!screen) {
            // The window is looked up in the registry because its pointer is not returned until
            // composing ends; each loaded screen is cast in turn and the last one decides.
            for (QWidget *w : app.registry.loadedScreens())
                screen = qobject_cast<FrmAttestato *>(w);
        }
        // Samples taken before the picture has an image are dropped.
        if (screen && screen->picture() && !screen->picture()->image().isNull()) {
            const QImage &image = screen->picture()->image();
            looks.append({screen->linesDrawn(), inkIn(image, 0, image.height()), screen->isVisible()});
        }
    });
    watcher.start();
    auto *window = qobject_cast<FrmAttestato *>(openCertificateScreen(app.context));
    watcher.stop();
    QVERIFY(window);
    const int total = int(window->lines().size());
    QCOMPARE(window->linesDrawn(), total);

    // Seen in between: the screen already up, and more lines and more ink each time.
    QList<int> seenLines;
    int lastInk = -1;
    for (const Look &look : looks) {
        QVERIFY(look.visible);
        // Finished samples and samples repeating the previous count are skipped, so seenLines
        // holds each partial count once.
        if (look.lines >= total || (!seenLines.isEmpty() && look.lines == seenLines.last()))
            continue;
        seenLines << look.lines;
        // Ink may stay level between samples, since a spacing line adds none, but it must never
        // fall.
        QVERIFY2(look.ink >= lastInk, qPrintable(QString::number(look.lines)));
        lastInk = look.ink;
    }
    // One look before each text line: 13 of them, three spacing lines first.
    QVERIFY2(seenLines.size() >= 10, qPrintable(QString::number(seenLines.size())));
    QCOMPARE(seenLines.first(), 3);
    QVERIFY(std::is_sorted(seenLines.begin(), seenLines.end()));
    const QImage &image = window->picture()->image();
    // The finished picture must hold more ink than the last partial sample, so the remaining lines
    // really add to it.
    QVERIFY(inkIn(image, 0, image.height()) > lastInk);
}

void TestCertificateScreen::wholeCertificateFits_data()
{
    QTest::addColumn<int>("objective");
    QTest::addColumn<QSize>("window");
    // Three objectives crossed with three window sizes, down to 1024 by 600, give nine rows.
    for (int objective : {1, 3, 6}) {
        for (QSize size : {QSize(1280, 800), QSize(1920, 1080), QSize(1024, 600)}) {
            QTest::addRow("objective %d, %dx%d", objective, size.width(), size.height())
                << objective << size;
        }
    }
}

void TestCertificateScreen::wholeCertificateFits()
{
    QFETCH(int, objective);
    QFETCH(QSize, window);
    TestApp app;
    // Twenty of twenty and fifteen wide capitals make a long name line; objective and level are
    // then set over fillDrill's choices.
    fillDrill(app.state, 20, 20, QStringLiteral("MMMMMMMMMMMMMMM"));
    chooseObjective(app.state, objective);
    chooseLevel(app.state, 4);
    Screen s(app);
    s.window->showNormal();
    s.window->resize(window);
    // The first wait lets the resize reach the central widget; the second lets the picture be
    // redrawn at its new rectangle.
    QTRY_COMPARE(s.window->centralWidget()->size(), window);
    CertificatePicture *picture = s.window->picture();
    QTRY_COMPARE(picture->image().deviceIndependentSize().toSize(), picture->pictureRect().size());

    // The picture stays in its box, clear of the buttons.
    const QRect shown = picture->pictureRect().translated(picture->mapTo(s.window, QPoint(0, 0)));
    // The picture's bottom must lie above the top of the print button.
    QVERIFY(shown.bottom() < s.button(0)->mapTo(s.window, QPoint(0, 0)).y());
    // The picture must also keep more than half the window's height, so shrinking it to almost
    // nothing does not pass.
    QVERIFY(shown.height() > window.height() / 2);

    // Every line within the picture, from the top line to the bottom of the date.
    const QImage &image = picture->image();
    const DeviceTextMetrics metrics(&image);
    const QList<double> tops = s.window->lineTops();
    const QList<CertificateLine> &lines = s.window->lines();
    QCOMPARE(tops.size(), lines.size());
    // Bottom is the last line's top plus its line height, in the same device-independent units as
    // lineTops.
    const double bottom = tops.last() + metrics.lineHeight(lines.last().font);
    QVERIFY2(bottom <= image.deviceIndependentSize().height(),
             qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(image.deviceIndependentSize().height())));
    for (const CertificateLine &line : lines) {
        // A negative centred x means the line is wider than the picture.
        const double x = centredLineX(line, image.deviceIndependentSize().width(), metrics);
        QVERIFY2(x >= 0, qPrintable(line.text));
    }
    // The last line is really drawn: there is ink at the date's height.
    const double dpr = image.devicePixelRatio();
    // The band is scaled to image rows by the device pixel ratio, as in emptyNameKeepsTheLayout.
    QVERIFY(inkIn(image, int(tops.last() * dpr), int(bottom * dpr)) > 0);
}

void TestCertificateScreen::printedPictureKeepsTheProportions()
{
    for (int objective : {1, 3}) {
        TestApp app;
        fillDrill(app.state, 18, 20, QStringLiteral("Wolfgang Amadeu"));
        chooseObjective(app.state, objective);
        Screen s(app);
        QCOMPARE(runModals([&] { click(s.button(0)); }), QStringList());
        const Page &page = app.printer.pages.first();
        // The printed picture is a single filled rectangle at (1000, 100).
        QCOMPARE(page.rects.size(), 1);
        const PageRect &rect = page.rects.first();
        QCOMPARE(QPoint(rect.x, rect.y), QPoint(1000, 100));
        QCOMPARE(rect.fill, QColor(192, 255, 255));
        // As on screen, and as designed: 3750 by 5205, larger where the lines need room.
        const QRect shown = s.window->picture()->pictureRect();
        const double ratio = double(rect.width) / rect.height;
        QVERIFY(qAbs(ratio - double(shown.width()) / shown.height()) < 0.01);
        // The ratio must match both the on-screen rectangle and 3750 / 5205, about 0.72, within
        // 0.01.
        QVERIFY(qAbs(ratio - 3750.0 / 5205.0) < 0.01);
        QVERIFY(rect.width >= 3750 && rect.height >= 5205);
        // Nothing is cut: every text lies inside the picture.
        const FontTextMetrics metrics;
        // Each text is measured in its own font and must lie inside the rectangle on both axes.
        for (const PageText &t : page.texts) {
            QVERIFY2(t.x >= rect.x && t.x + metrics.textWidth(t.font, t.text) <= rect.x + rect.width,
                     qPrintable(t.text));
            QVERIFY2(t.y >= rect.y && t.y + metrics.lineHeight(t.font) <= rect.y + rect.height,
                     qPrintable(t.text));
        }
    }
}

void TestCertificateScreen::printsWhatIsShown()
{
    TestApp app;
    fillDrill(app.state, 18, 20, QStringLiteral("PIETRO"));
    Screen s(app);
    // The report underneath changes the name and the day turns: the certificate prints as shown.
    app.state.pupilName = QStringLiteral("ALTRO");
    // The date is read before the clock moves one day on; the page must carry this date and the
    // name as first written, "Pietro".
    const QString shownDate = shortDateText(app.clock.today());
    app.clock.setDate(app.clock.today().addDays(1));
    QCOMPARE(runModals([&] { click(s.button(0)); }), QStringList());
    const Page &page = app.printer.pages.first();
    QVERIFY(findText(page, QStringLiteral("Pietro")));
    QVERIFY(!findText(page, QStringLiteral("ALTRO")));
    QVERIFY(findText(page, QStringLiteral("Data  ") + shownDate));
}

void TestCertificateScreen::reopeningGradesAgain()
{
    TestApp app;
    fillDrill(app.state, 9, 20);
    // Made with new, so the helper can be deleted after its window has gone and its QPointer is
    // null.
    auto *first = new Screen(app);
    QCOMPARE(app.state.gradeText, QStringLiteral("Non classificato"));
    click(first->button(1));
    QTRY_VERIFY(first->window.isNull());
    delete first;

    // Raising the right answers to 19 of 20 must change the grade, so the second screen grades
    // again rather than keeping the first result.
    app.state.rightTotal = 19;
    Screen second(app);
    QCOMPARE(app.state.gradeText, QStringLiteral("OTTIMO"));
    QVERIFY(second.button(0)->isEnabled());
    QCOMPARE(second.button(0)->caption(), QStringLiteral("STAMPA L'ATTESTATO"));
    // Asked again while it is open, the same screen comes forward.
    QCOMPARE(openCertificateScreen(app.context), second.window.data());
    // Only one certificate is registered after the second request.
    QCOMPARE(app.registry.loadedScreens().size(), 1);
}

void TestCertificateScreen::tornaGoesBackToTheReport()
{
    TestApp app;
    fillDrill(app.state, 17, 20);
    // The report opens the certificate through the context, so the opener under test is installed
    // there.
    app.context.openCertificateScreen = openCertificateScreen;
    QPointer<QWidget> report = openReportScreen(app.context);
    QVERIFY(QTest::qWaitForWindowActive(report));
    // "ATTESTATO" on the report opens the certificate over it.
    click(findButton(report, QStringLiteral("Option1(3)")));
    auto *certificate = qobject_cast<FrmAttestato *>(app.registry.find(QStringLiteral("FrmAttestato")));
    QVERIFY(certificate);
    QPointer<FrmAttestato> guard(certificate);
    QVERIFY(certificate->isVisible());
    // Composing has finished by the time the click returns.
    QCOMPARE(certificate->linesDrawn(), int(certificate->lines().size()));
    click(findButton(certificate, QStringLiteral("Option5(1)")));
    QTRY_VERIFY(guard.isNull());
    QVERIFY(report && report->isVisible());
    // Closing the certificate leaves the time texts set by fillDrill untouched.
    QCOMPARE(app.state.totalTimeTexts[1], QStringLiteral(" 84"));
    // Afterwards the report is the only registered screen.
    QCOMPARE(app.registry.loadedScreens(), QList<QWidget *>{report.data()});
}

void TestCertificateScreen::fineSessioneUnloadsEveryScreen()
{
    TestApp app;
    app.context.openCertificateScreen = openCertificateScreen;
    QPointer<FrmInizio> main = new FrmInizio(app.context);
    main->show();
    fillDrill(app.state, 17, 20);
    // objectivesSet is part of what the main screen writes to the objectives file when it closes.
    app.state.objectivesSet = 2;
    // A plain widget registered under the exercise screen's name, with WA_DeleteOnClose, checks
    // that the session end closes and deletes every registered screen, not only those of known
    // classes.
    auto *exercise = new QWidget;
    exercise->setObjectName(QStringLiteral("FrmOperativo"));
    exercise->setAttribute(Qt::WA_DeleteOnClose);
    app.registry.add(exercise);
    QPointer<QWidget> exerciseGuard(exercise);
    QPointer<QWidget> report = openReportScreen(app.context);
    QVERIFY(QTest::qWaitForWindowActive(report));
    QPointer<QWidget> certificate = openCertificateScreen(app.context);
    QVERIFY(QTest::qWaitForWindowActive(certificate));
    // The file is absent beforehand, so its content afterwards comes from this session end.
    QVERIFY(!app.objectivesFileExists());

    Screen::type('f');   // "FINE SESSIONE"
    // Each window is waited on in turn, since they close through the event loop.
    QTRY_VERIFY(certificate.isNull());
    QTRY_VERIFY(report.isNull());
    QTRY_VERIFY(main.isNull());
    QTRY_VERIFY(exerciseGuard.isNull());
    QVERIFY(app.registry.loadedScreens().isEmpty());
    // The main screen saved the objectives file on its way out.
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  2 \r\n"));
}

void TestCertificateScreen::keyboardAndSwitch()
{
    TestApp app;
    fillDrill(app.state, 17, 20);
    // Focus starts on the back button; each Space moves to the next button and wraps after the
    // third, so four presses visit 1, 2, 0, 1.
    auto *s = new Screen(app);
    // No focus colour on this panel: the faces stay peach.
    const QColor peach(255, 224, 192);
    QStringList stops;
    for (int i = 0; i < 4; ++i) {
        Screen::type(Qt::Key_Space);
        stops << Screen::focus();
        for (int b = 0; b < 3; ++b)
            QCOMPARE(s->button(b)->faceColor(), peach);
    }
    QCOMPARE(stops, (QStringList{"Option5(1)", "Option5(2)", "Option5(0)", "Option5(1)"}));
    QVERIFY(app.printer.pages.isEmpty());
    // Two more Spaces go from 1 to 2 and then to 0, so Return presses the print button.
    Screen::type(Qt::Key_Space);
    Screen::type(Qt::Key_Space);
    QCOMPARE(runModals([] { Screen::type(Qt::Key_Return); }), QStringList());   // "STAMPA L'ATTESTATO"
    QCOMPARE(app.printer.pages.size(), 1);
    // The letter "t" closes the screen as the back button does.
    Screen::type('t');
    QTRY_VERIFY(s->window.isNull());
    delete s;

    // Not printable: scanning passes over the disabled button; ENTER on "TORNA" goes back.
    fillDrill(app.state, 3, 20);
    s = new Screen(app);
    QCOMPARE(Screen::focus(), QStringLiteral("Option5(1)"));
    Screen::type(Qt::Key_Space);
    QCOMPARE(Screen::focus(), QStringLiteral("Option5(2)"));
    Screen::type(Qt::Key_Space);
    QCOMPARE(Screen::focus(), QStringLiteral("Option5(1)"));
    // "s" does nothing here: the page count stays at the one printed earlier.
    Screen::type('s');
    QCOMPARE(app.printer.pages.size(), 1);
    Screen::type(Qt::Key_Return);
    QTRY_VERIFY(s->window.isNull());
    delete s;

    // "F" ends the session.
    fillDrill(app.state, 17, 20);
    s = new Screen(app);
    Screen::type('f');
    QTRY_VERIFY(s->window.isNull());
    delete s;
    // Ending the session leaves no screen registered.
    QVERIFY(app.registry.loadedScreens().isEmpty());
}

void TestCertificateScreen::printerUnavailableOffersAPdf()
{
    // The PDF's text is read back with pdftotext, so the test is skipped when it is not on the
    // path.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed");
    TestApp app;
    fillDrill(app.state, 19, 20, QStringLiteral("GIOVANNI"));
    // The next print job is refused, naming the printer "Aula", which must show in the first
    // message.
    app.printer.nextOutcome = PrintOutcome::jobRefused(QStringLiteral("Aula"));
    const QString path = app.folder.filePath(QStringLiteral("attestato"));
    // The path chooser is replaced to return a fixed path without an extension; the file is
    // expected at that path plus ".pdf".
    app.context.choosePdfPath = [&](QWidget *, const QString &) { return path; };
    Screen s(app);
    const QStringList messages = runModals([&] { click(s.button(0)); },
                                           {answer(QStringLiteral("Scegli...")), answer(QStringLiteral("OK"))});
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).contains(QStringLiteral("Aula")));
    // After the PDF fallback the print button stays enabled.
    QVERIFY(s.button(0)->isEnabled());

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path + QStringLiteral(".pdf"),
                                          QStringLiteral("-")});
    // Waits up to 30 seconds for pdftotext to finish.
    QVERIFY(p.waitForFinished(30000));
    // simplified() collapses the layout spacing, so "Data " with one space matches the page's
    // two-space label.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const QString &expected :
         {QStringLiteral("ATTESTATO DI MERITO"), QStringLiteral("rilasciato a"),
          QStringLiteral("Giovanni"), QStringLiteral("CALCOLO DEL RISULTATO"), QStringLiteral("OTTIMO"),
          QStringLiteral("con 19 risposte esatte su 20 richieste"),
          QStringLiteral("Data ") + shortDateText(app.clock.today())})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
}

QTEST_MAIN(TestCertificateScreen)
#include "tst_certificate_screen.moc"
