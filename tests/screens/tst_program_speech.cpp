#include "support_app.h"

#include "input/letter_board.h"
#include "screens/highlight_reader.h"
#include "screens/program_speech.h"
#include "support/fake_speaker.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The program's voice around the engine. An engine name Qt has no plugin for stands for a
// machine without speech: it settles at once, unavailable, and no daemon is involved.
class TestProgramSpeech : public QObject {
    Q_OBJECT

private slots:
    // Speech off at start: the engine is not started (the speech daemon stays asleep, the
    // first window does not share the machine with it) until the settings turn speech on;
    // whoever followed the settings before keeps being told, first.
    void engineStartsWhenSpeechIsTurnedOn()
    {
        TestApp app;
        QStringList calls;
        app.context.accessChanged = [&] { calls << QStringLiteral("scanning"); };
        {
            ProgramSpeech speech(app.context, QStringLiteral("nessun-motore"), 5000);
            QCOMPARE(app.context.speaker, static_cast<Speaker *>(&speech));
            QVERIFY(!speech.engine());

            app.context.accessChanged();
            QVERIFY(!speech.engine());
            QCOMPARE(calls, QStringList{QStringLiteral("scanning")});

            app.context.access.speech = true;
            app.context.accessChanged();
            QCOMPARE(calls.size(), 2);
            QVERIFY(speech.engine());
            QTRY_VERIFY(speech.engine()->settled());
            QVERIFY(!speech.available());
            speech.say(QStringLiteral("uno"));   // nothing to speak with: silent, no crash
        }
        // Gone with the speech: nothing points at it any more.
        QCOMPARE(app.context.speaker, nullptr);
        app.context.accessChanged();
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
        ProgramSpeech speech(app.context, QStringLiteral("nessun-motore"), 5000);
        QSignalSpy settled(&speech, &ProgramSpeech::engineSettled);
        if (speechOn)
            QVERIFY(speech.engine());
        QVERIFY(!speech.available());
        QVERIFY(speech.engine());
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(speech.engine()->problem().contains(QStringLiteral("nessun-motore")));
        QVERIFY(!speech.available());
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
