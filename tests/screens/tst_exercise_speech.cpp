#include "support_app.h"
#include "support_exercise_pupil.h"

#include "core/drill_settings.h"
#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/dwell_input.h"
#include "input/ring_scanning.h"
#include "input/scan_ring.h"
#include "input/support_fake_scan_timer.h"
#include "screens/exercise_screen.h"
#include "screens/highlight_reader.h"
#include "screens/program_speech.h"
#include "speech/phrases.h"
#include "support/fake_speaker.h"
#include "support/fake_voice.h"

#include <QApplication>
#include <QTest>

#include <memory>

using Method = ExerciseHands::Method;

namespace {

// What a pupil should hear for the problem on screen, worked out from the cells as they are
// shown ("36 : 4 ? 9"), not from the engine's problem: a phrase of another problem, or of the
// cells in another order, does not match.
QString phraseFor(const QString &reading, bool numberProblem)
{
    const QHash<QString, QString> signs = {{"+", "più"}, {"-", "meno"}, {"x", "per"},
                                           {":", "diviso"}, {"=", "uguale"}};
    QStringList words;
    for (const QString &cell : reading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int n = cell.toInt(&isNumber);
        if (isNumber)
            words << numberInWords(n);
        else if (cell == QLatin1String("?"))
            words << (numberProblem ? QStringLiteral("quanto") : QStringLiteral("..."));
        else
            words << signs.value(cell, cell);
    }
    return words.join(QLatin1Char(' '))
        + (numberProblem ? QStringLiteral("?") : QStringLiteral(": uguale, minore o maggiore?"));
}

// A drill's objective, level and operation; the speaker listens, and speech is on or off.
void prepare(TestApp &app, int objective, int level, int mode, FakeSpeaker *speaker, bool speechOn)
{
    chooseObjective(app.state, objective);
    chooseLevel(app.state, level);
    app.state.operationMode = Integer(mode);
    app.context.speaker = speaker;
    app.context.access.speech = speechOn;
}

struct Drill {
    explicit Drill(TestApp &app)
    {
        screen = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    ~Drill()
    {
        if (screen)
            screen->close();
    }
    FrmOperativo *screen = nullptr;
};

// The order of a few problems, with each way a problem can go, as the screen shows it: what it
// reads, the verdicts, the panels and the focus, step by step.
QStringList playFewProblems(TestApp &app, FrmOperativo *s)
{
    const ExerciseEyes eyes(s);
    ExerciseHands hands(s, Method::Mouse);
    QStringList seen;
    auto press = [&](const QString &caption) {
        if (!hands.press(caption))
            seen << QStringLiteral("cannot press: ") + hands.error;
    };
    auto type = [&](const QString &answer) {
        if (!hands.type(answer))
            seen << QStringLiteral("cannot type: ") + hands.error;
    };
    auto look = [&] {
        seen << eyes.problemReading() + " | " + eyes.text(Control::LblEsito) + " | "
                    + eyes.frontPanel() + " | " + eyes.focusCaption();
    };
    app.state.exerciseIndex = 18;
    for (int k = 0; k < 3; ++k) {
        look();
        const QString answer = solveReading(eyes.problemReading());
        if (k == 1) {
            type(wrongAnswerFor(answer));
            press(QStringLiteral("Verifica"));
            look();
            press(QStringLiteral("Sì"));
        } else {
            type(answer);
            press(QStringLiteral("Verifica"));
        }
        look();
        if (k < 2)
            press(QStringLiteral("Avanti"));
    }
    return seen;
}

} // namespace

class TestExerciseSpeech : public QObject {
    Q_OBJECT

private slots:
    // Five problems of a drill heard from the start: each problem as it is posed, then what
    // each answer brings, said once the press is over; a wrong answer and the help offer are
    // one phrase, so the offer does not cut the verdict short, and so are the last verdict and
    // the end. "No", "Sì" and "OK" say nothing of their own.
    void drillIsSpokenInOrder_data()
    {
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("mode");
        for (const auto &[objective, kind] : {std::pair{4, "number"}, std::pair{5, "sign"}}) {
            for (const auto &[mode, operation] :
                 {std::pair{1, "addition"}, std::pair{2, "subtraction"},
                  std::pair{4, "multiplication"}, std::pair{5, "division"}})
                QTest::addRow("%s, %s", kind, operation) << objective << mode;
        }
    }
    void drillIsSpokenInOrder()
    {
        QFETCH(int, objective);
        QFETCH(int, mode);
        TestApp app;
        FakeSpeaker speaker;
        prepare(app, objective, 4, mode, &speaker, true);

        Drill drill(app);
        FrmOperativo *s = drill.screen;
        const ExerciseEyes eyes(s);
        ExerciseHands hands(s, Method::Mouse);
        QStringList heard;
        auto posed = [&] { return phraseFor(eyes.problemReading(), eyes.numberProblem()); };
        // A press, then what it should have added to what was said.
        auto step = [&](const QString &press, const std::function<QStringList()> &then) {
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(hands.press(press), qPrintable(hands.error));
            heard << then();
            QTRY_COMPARE(speaker.said, heard);
        };
        auto nothing = [] { return QStringList(); };
        auto saying = [](const QString &phrase) {
            return [phrase] { return QStringList{phrase}; };
        };
        auto nextProblem = [&] { step(QStringLiteral("Avanti"), [&] { return QStringList{posed()}; }); };
        auto answer = [&](bool right, const QString &then) {
            const QString solution = solveReading(eyes.problemReading());
            QVERIFY2(hands.type(right ? solution : wrongAnswerFor(solution)), qPrintable(hands.error));
            step(QStringLiteral("Verifica"), saying(then));
        };
        const QString wrongThenOffer = QStringLiteral("Errato. Ti aiuto?");

        // Problem 1 as the screen opens; then on to problem 16, so the drill ends after 20.
        heard << posed();
        QTRY_COMPARE(speaker.said, heard);
        app.state.exerciseIndex = 15;
        answer(true, QStringLiteral("Esatto!"));
        nextProblem();
        // 16: wrong, "No", right.
        answer(false, wrongThenOffer);
        step(QStringLiteral("No"), nothing);
        answer(true, QStringLiteral("Esatto!"));
        nextProblem();
        // 17: wrong, "Sì".
        answer(false, wrongThenOffer);
        step(QStringLiteral("Sì"), nothing);
        nextProblem();
        // 18: three refusals, the program steps in.
        for (int t = 1; t <= 3; ++t) {
            answer(false, wrongThenOffer);
            step(QStringLiteral("No"), t == 3 ? std::function<QStringList()>(saying(QStringLiteral("Ora intervengo io.")))
                                              : nothing);
        }
        step(QStringLiteral("OK"), nothing);
        // 19 and 20: right; the last verdict comes with the end.
        nextProblem();
        answer(true, QStringLiteral("Esatto!"));
        nextProblem();
        answer(true, QStringLiteral("Esatto! Esercitazione terminata."));
        QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));
        // "Ricomincia": problem 1 of the new drill.
        step(QStringLiteral("Ricomincia"), [&] { return QStringList{posed()}; });
    }

    // Speech must change nothing of the drill: with speech off, or speech on and no engine to
    // speak with, the pupil sees just what a program without a speaker shows, and nothing is
    // said.
    void drillIsTheSameWithoutSpeech_data()
    {
        QTest::addColumn<bool>("speechOn");
        QTest::addColumn<bool>("engine");
        QTest::newRow("speech off") << false << true;
        QTest::newRow("speech on, no engine") << true << false;
    }
    void drillIsTheSameWithoutSpeech()
    {
        QFETCH(bool, speechOn);
        QFETCH(bool, engine);
        QStringList silent;
        {
            TestApp app;
            prepare(app, 6, 4, 7, nullptr, false);
            Drill drill(app);
            silent = playFewProblems(app, drill.screen);
        }
        QVERIFY2(silent.last().contains(QStringLiteral("fraAvviso")), qPrintable(silent.join('\n')));
        TestApp app;
        FakeSpeaker speaker;
        speaker.isAvailable = engine;
        prepare(app, 6, 4, 7, &speaker, speechOn);
        Drill drill(app);
        QCOMPARE(playFewProblems(app, drill.screen), silent);
        QTest::qWait(20);
        QCOMPARE(speaker.said, QStringList());
    }

    // "leggi il tasto evidenziato": each stop SPACE reaches is read, digits in words and
    // the comparison signs by name; only with a switch method and speech on.
    void spaceReadsTheKeyItReaches_data()
    {
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("speechOn");
        QTest::addColumn<bool>("readKeys");
        QTest::addColumn<QStringList>("read");
        const int two = int(AccessSettings::InputMethod::TwoSwitches),
                  one = int(AccessSettings::InputMethod::OneSwitch),
                  mouse = int(AccessSettings::InputMethod::MouseKeyboard);
        QTest::newRow("number keypad, two switches")
            << 4 << two << true << true << QStringList{"uno", "due", "tre"};
        QTest::newRow("sign keypad, two switches")
            << 5 << two << true << true << QStringList{"maggiore", "minore", "uguale"};
        QTest::newRow("one switch") << 4 << one << true << true << QStringList{"uno", "due", "tre"};
        QTest::newRow("mouse and keyboard") << 4 << mouse << true << true << QStringList{};
        // Pointing reads the button under the pointer, not the focus.
        QTest::newRow("pointing") << 4 << int(AccessSettings::InputMethod::Dwell) << true << true
                                  << QStringList{};
        QTest::newRow("setting off") << 4 << two << true << false << QStringList{};
        QTest::newRow("speech off") << 4 << two << false << true << QStringList{};
    }
    void spaceReadsTheKeyItReaches()
    {
        QFETCH(int, objective);
        QFETCH(int, method);
        QFETCH(bool, speechOn);
        QFETCH(bool, readKeys);
        QFETCH(QStringList, read);
        TestApp app;
        FakeSpeaker speaker;
        prepare(app, objective, 1, 1, &speaker, speechOn);
        app.context.access.readHighlighted = readKeys;
        app.context.access.inputMethod = AccessSettings::InputMethod(method);
        HighlightReader reader(app.context);
        Drill drill(app);
        const ExerciseEyes eyes(drill.screen);
        QTest::qWait(20);   // the problem is said

        speaker.said.clear();
        QStringList focus;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            focus << eyes.focusCaption();
        }
        QCOMPARE(focus, objective == 4 ? (QStringList{"1", "2", "3"})
                                       : (QStringList{">", "<", "="}));
        QTest::qWait(20);
        QCOMPARE(speaker.said, read);
    }

    // With "leggi il tasto evidenziato" the problem and the verdict are heard whole: the keys
    // the pupil reaches meanwhile are not read over them. The engine (a fake that finishes when
    // told) is still saying the problem while SPACE moves twice: nothing more is said until the
    // problem is over, then the key the highlight is on. The same after a wrong answer.
    void captionsWaitForTheProblemAndTheVerdict()
    {
        TestApp app;
        prepare(app, 4, 1, 1, nullptr, true);
        app.context.access.readHighlighted = true;
        app.context.access.inputMethod = AccessSettings::InputMethod::TwoSwitches;
        FakeVoice *voice = nullptr;
        ProgramSpeech speech(app.context, [&] {
            auto made = std::make_unique<FakeVoice>();
            voice = made.get();
            return made;
        });
        QVERIFY(voice);
        Drill drill(app);
        const ExerciseEyes eyes(drill.screen);
        const QString problem = phraseFor(eyes.problemReading(), true);
        QTRY_VERIFY(!voice->said.isEmpty());
        QCOMPARE(voice->said, QStringList{problem});

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(eyes.focusCaption(), QStringLiteral("2"));
        QCoreApplication::processEvents();
        QCOMPARE(voice->said, QStringList{problem});
        voice->finish();
        QCOMPARE(voice->said, (QStringList{problem, "due"}));

        ExerciseHands hands(drill.screen, Method::Mouse);
        QVERIFY2(hands.type(wrongAnswerFor(solveReading(eyes.problemReading()))), qPrintable(hands.error));
        QVERIFY2(hands.press(QStringLiteral("Verifica")), qPrintable(hands.error));
        const QString verdict = QStringLiteral("Errato. Ti aiuto?");
        QTRY_VERIFY(voice->said.contains(verdict));
        const QString focus = eyes.focusCaption();
        QVERIFY(!focus.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(voice->said.last(), verdict);
        voice->finish();
        QCOMPARE(voice->said.last(), keyPhrase(focus));
    }

    // The automatic scan moves the highlight by itself: each stop it reaches is read too.
    void automaticScanReadsEachStop()
    {
        TestApp app;
        FakeSpeaker speaker;
        prepare(app, 4, 1, 1, &speaker, true);
        app.context.access.readHighlighted = true;
        app.context.access.inputMethod = AccessSettings::InputMethod::OneSwitch;
        HighlightReader reader(app.context);
        Drill drill(app);
        const ExerciseEyes eyes(drill.screen);
        QTest::qWait(20);
        // The keypad scanned on its own, as the one-switch scan walks it.
        ScanRing ring(QList<ButtonPanel *>{drill.screen->panel(ButtonArray::Option1)});
        FakeScanTimer timer;
        AutoScanner scanner(timer, ScanTiming{1000, 500, 3});
        scanRingWith(scanner, ring);
        scanner.start();
        QCOMPARE(eyes.focusCaption(), QStringLiteral("0"));
        speaker.said.clear();
        timer.advance(1500);
        timer.advance(1000);
        QCOMPARE(eyes.focusCaption(), QStringLiteral("2"));
        QCOMPARE(speaker.said, (QStringList{"uno", "due"}));
    }

    // Pointing: the key under the pointer is read when its countdown starts, once, also when
    // the countdown starts over after a wander on the same key; only with the setting on.
    void pointerReadsTheKeyItRestsOn_data()
    {
        QTest::addColumn<bool>("readKeys");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("setting on") << true << QStringList{"uno", "due"};
        QTest::newRow("setting off") << false << QStringList{};
    }
    void pointerReadsTheKeyItRestsOn()
    {
        QFETCH(bool, readKeys);
        QFETCH(QStringList, read);
        TestApp app;
        FakeSpeaker speaker;
        prepare(app, 4, 1, 1, &speaker, true);
        app.context.access.readHighlighted = readKeys;
        app.context.access.inputMethod = AccessSettings::InputMethod::Dwell;
        HighlightReader reader(app.context);
        FakeScanTimer timer;
        DwellInput dwell(&timer);
        dwell.setSettings(app.context.access);
        connect(&dwell, &DwellInput::countdownStarted, &reader, &HighlightReader::countdownStarted);
        Drill drill(app);
        QTest::qWait(20);
        speaker.said.clear();
        ButtonPanel *keypad = drill.screen->panel(ButtonArray::Option1);
        PanelButton *one = keypad->button(1);
        PanelButton *two = keypad->button(2);
        QCOMPARE(one->caption(), QStringLiteral("1"));
        const QPoint centre = one->mapToGlobal(one->rect().center());
        dwell.pointerAt(centre);
        QCOMPARE(dwell.counting(), one);
        timer.advance(300);
        dwell.pointerAt(centre + QPoint(0, one->height() / 3));   // wandered: begun again
        QCOMPARE(dwell.counting(), one);
        dwell.pointerAt(two->mapToGlobal(two->rect().center()));
        QCOMPARE(dwell.counting(), two);
        QTest::qWait(20);
        QCOMPARE(speaker.said, read);
    }
};

QTEST_MAIN(TestExerciseSpeech)
#include "tst_exercise_speech.moc"
