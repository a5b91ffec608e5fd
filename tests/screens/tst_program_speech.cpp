#include "support_app.h"

#include "input/letter_board.h"
#include "screens/highlight_reader.h"
#include "screens/program_speech.h"
#include "voice/tts_speaker.h"
#include "support/fake_speaker.h"
#include "support/fake_voice.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The program's voice around the engine. An engine name Qt has no plugin for stands for a
// machine without speech: it settles at once, unavailable, and no daemon is involved.
namespace {

// The real engine, asked for an engine Qt has no plugin for (the voice part's loading has its
// own tests, in tests/parts).
std::unique_ptr<Voice> noEngine()
{
    return std::make_unique<TtsSpeaker>(QStringLiteral("nessun-motore"), 5000, nullptr);
}

} // namespace

class TestProgramSpeech : public QObject {
    Q_OBJECT

private slots:
    // Speech off at start: the engine is not started (the speech daemon stays asleep, the
    // first window does not share the machine with it) until the settings turn speech on.
    // Whoever else follows the settings is told too, whether it came before the voice or after.
    void engineStartsWhenSpeechIsTurnedOn_data()
    {
        QTest::addColumn<bool>("followerFirst");
        QTest::newRow("scanning follows before the voice") << true;
        QTest::newRow("scanning follows after the voice") << false;
    }
    void engineStartsWhenSpeechIsTurnedOn()
    {
        QFETCH(bool, followerFirst);
        TestApp app;
        QStringList calls;
        QObject scanning;
        const auto follow = [&] {
            QObject::connect(&app.context.accessChanges, &AccessChanges::changed, &scanning,
                             [&] { calls << QStringLiteral("scanning"); });
        };
        if (followerFirst)
            follow();
        {
            ProgramSpeech speech(app.context, noEngine);
            if (!followerFirst)
                follow();
            QCOMPARE(app.context.speaker, static_cast<Speaker *>(&speech));
            QVERIFY(!speech.engine());

            emit app.context.accessChanges.changed();
            QVERIFY(!speech.engine());
            QCOMPARE(calls, QStringList{QStringLiteral("scanning")});

            app.context.access.speech = true;
            emit app.context.accessChanges.changed();
            QCOMPARE(calls.size(), 2);
            QVERIFY(speech.engine());
            QTRY_VERIFY(speech.engine()->settled());
            QVERIFY(!speech.available());
            speech.say(QStringLiteral("uno"));   // nothing to speak with: silent, no crash
        }
        // Gone with the speech: nothing points at it any more.
        QCOMPARE(app.context.speaker, nullptr);
        emit app.context.accessChanges.changed();
        QCOMPARE(calls.size(), 3);
    }

    // Speech on in the settings read at start: the engine starts at once. Asking whether
    // speech is available (the settings screen does) starts it too.
    void engineStartsWhenWanted_data()
    {
        QTest::addColumn<bool>("speechOn");
        QTest::newRow("speech on at start") << true;
        QTest::newRow("availability asked") << false;
    }
    void engineStartsWhenWanted()
    {
        QFETCH(bool, speechOn);
        TestApp app;
        app.context.access.speech = speechOn;
        ProgramSpeech speech(app.context, noEngine);
        QSignalSpy settled(&speech, &ProgramSpeech::engineSettled);
        if (speechOn)
            QVERIFY(speech.engine());
        QVERIFY(!speech.available());
        QVERIFY(speech.engine());
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(speech.engine()->problem().contains(QStringLiteral("nessun-motore")));
        QVERIFY(!speech.available());
    }

    // The drill's phrases are heard whole: a caption waits behind the phrase being said until the
    // engine tells that the phrase is over (the fake voice finishes when the test says), only
    // the latest caption waits, and a caption that a phrase cuts short is said again after it.
    // Each row is a script: "P text" a phrase, "C text" a caption, "F" the voice finishes what
    // it was given last, "S" speech stopped, "R" the engine, still starting, turns out ready.
    void captionsWaitForThePhrase_data()
    {
        QTest::addColumn<bool>("startsLate");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("heard");
        const QString problem = QStringLiteral("P tre più quattro uguale quanto?");
        QTest::newRow("caption during the problem waits for its end")
            << false << QStringList{problem, "C zero"} << QStringList{"tre più quattro uguale quanto?"};
        QTest::newRow("then it is said")
            << false << QStringList{problem, "C zero", "F"}
            << QStringList{"tre più quattro uguale quanto?", "zero"};
        QTest::newRow("only the latest caption waits")
            << false << QStringList{problem, "C zero", "C uno", "C due", "F"}
            << QStringList{"tre più quattro uguale quanto?", "due"};
        QTest::newRow("a caption cut short is said again after the phrase")
            << false << QStringList{"C zero", problem, "F"}
            << QStringList{"zero", "tre più quattro uguale quanto?", "zero"};
        QTest::newRow("a caption cuts a caption")
            << false << QStringList{"C zero", "C uno", "F", "C due"} << QStringList{"zero", "uno", "due"};
        QTest::newRow("a phrase cuts a phrase; the caption waits for the last")
            << false << QStringList{"P Errato.", "C Sì", "P Ti aiuto?", "F"}
            << QStringList{"Errato.", "Ti aiuto?", "Sì"};
        QTest::newRow("nothing waits after the phrase's end")
            << false << QStringList{problem, "F", "C zero"}
            << QStringList{"tre più quattro uguale quanto?", "zero"};
        QTest::newRow("stopped: the waiting caption goes too")
            << false << QStringList{problem, "C zero", "S", "F"}
            << QStringList{"tre più quattro uguale quanto?"};
        QTest::newRow("engine starting: the phrase first, the caption after it")
            << true << QStringList{problem, "C zero", "R"} << QStringList{"tre più quattro uguale quanto?"};
        QTest::newRow("engine starting: and after the phrase's end, the caption")
            << true << QStringList{problem, "C zero", "R", "F"}
            << QStringList{"tre più quattro uguale quanto?", "zero"};
        QTest::newRow("engine starting: a caption alone is said once ready")
            << true << QStringList{"C zero", "C uno", "R"} << QStringList{"uno"};
    }
    void captionsWaitForThePhrase()
    {
        QFETCH(bool, startsLate);
        QFETCH(QStringList, script);
        QFETCH(QStringList, heard);
        TestApp app;
        app.context.access.speech = true;
        FakeVoice *voice = nullptr;
        ProgramSpeech speech(app.context, [&] {
            auto made = std::make_unique<FakeVoice>();
            made->isSettled = !startsLate;
            voice = made.get();
            return made;
        });
        QVERIFY(voice);
        for (const QString &step : script) {
            const QString text = step.mid(2);
            switch (step.at(0).toLatin1()) {
            case 'P': speech.say(text); break;
            case 'C': speech.sayCaption(text); break;
            case 'F': voice->finish(); break;
            case 'S': speech.stop(); break;
            case 'R': voice->settle(); break;
            default: QFAIL(qPrintable(step));
            }
        }
        QCOMPARE(voice->said, heard);
    }

    // The letter board scans rows, then the keys of the chosen row, with the focus staying on a
    // row's first key: each row is read by its ends, then each key, and nothing twice.
    void letterBoardIsReadRowThenKey()
    {
        TestApp app;
        FakeSpeaker speaker;
        app.context.speaker = &speaker;
        app.context.access.speech = true;
        app.context.access.readHighlighted = true;
        app.context.access.inputMethod = AccessSettings::InputMethod::TwoSwitches;
        HighlightReader reader(app.context);
        QWidget window;
        window.resize(800, 500);
        auto *board = new LetterBoard(&window);
        board->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(speaker.said, QStringList{"da A a G"});

        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(board->name(), QStringLiteral("I"));
        QCOMPARE(speaker.said, (QStringList{"da A a G", "da H a N", "H", "I", "da A a G"}));
    }
};

QTEST_MAIN(TestProgramSpeech)
#include "tst_program_speech.moc"
