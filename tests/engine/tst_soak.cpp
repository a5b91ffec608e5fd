// Ten thousand drills through the engine, as a long school day would never have them: random
// choices, random right and wrong answers, every kind of help, the clock running round midnight,
// the screen closed and opened again now and then. The drill's books must stay right to the
// last drill, and the memory the process holds must not grow once it is warmed up.

#include "support_drill.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

// Resident memory of this process in bytes, from /proc/self/statm (second field, in pages).
qint64 residentBytes()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    long size = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? qint64(resident) * sysconf(_SC_PAGESIZE) : -1;
}

QString wrongAnswer(const QString &expected, QRandomGenerator &rng)
{
    if (expected == "=" || expected == "<" || expected == ">") {
        QStringList others{"=", "<", ">"};
        others.removeAll(expected);
        return others[rng.bounded(int(others.size()))];
    }
    QString wrong;
    do
        wrong = QString::number(rng.bounded(1000));
    while (wrong == expected);
    return wrong;
}

// The program-wide state, clock and random numbers live for the whole run; the exercise screen
// (view, engine) is opened again from time to time, as "Esco" and "Avanti" would.
struct Soak {
    ProgramState state;
    FixedClock clock{30000.0};
    Random random{clock, 7};
    std::unique_ptr<RecordingView> view;
    std::unique_ptr<ExerciseEngine> engine;
    std::unique_ptr<Pupil> pupil;
    QRandomGenerator rng{20260504};

    void openScreen()
    {
        pupil.reset();
        engine.reset();
        view = std::make_unique<RecordingView>();
        engine = std::make_unique<ExerciseEngine>(state, random, clock, *view);
        pupil = std::make_unique<Pupil>(*engine, *view);
        engine->startDrill();
        engine->nextProblem();
    }

    void passTime()
    {
        const double now = clock.secondsSinceMidnight() + 1 + rng.bounded(60.0);
        clock.set(now >= 86400.0 ? now - 86400.0 : now);
    }
};

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    // The memory probe sees memory that is taken and used, so the bound below can fail.
    void residentMemoryProbeSeesGrowth()
    {
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        std::vector<char> block(32 << 20);
        for (std::size_t i = 0; i < block.size(); i += 4096)
            block[i] = char(i);
        const qint64 after = residentBytes();
        QVERIFY2(after - before >= (24 << 20), qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        QVERIFY(block[4096] == char(4096));
    }

    void tenThousandDrills()
    {
        constexpr int kDrills = 10000;
        constexpr int kWarmUp = 500;
        constexpr qint64 kGrowthBound = 2 << 20;   // bytes

        Soak s;
        s.state.exeBaseName = "OPERAZIONI";
        qint64 warm = 0;
        for (int drill = 1; drill <= kDrills; ++drill) {
            chooseObjective(s.state, 1 + s.rng.bounded(6));
            chooseLevel(s.state, 1 + s.rng.bounded(4));
            s.state.operationMode = Integer(1 + s.rng.bounded(7));
            // Every tenth drill on a newly opened screen, the others after "Ricomincia".
            if (drill == 1 || drill % 10 == 0)
                s.openScreen();
            else
                QVERIFY(s.pupil->press("Ricomincia"));

            int right = 0, wrong = 0, helped = 0, seconds = 0;
            for (int k = 1; k <= ExerciseEngine::kDrillLength; ++k) {
                const QString expected = s.state.expectedAnswer;
                QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("drill %1 problem %2").arg(drill).arg(k)));
                const double posed = s.clock.secondsSinceMidnight();
                s.passTime();
                switch (s.rng.bounded(4)) {
                case 0:   // right at once
                    QVERIFY(s.pupil->answer(expected));
                    ++right;
                    break;
                case 1: {   // wrong once or twice, "No", then right
                    const int tries = 1 + s.rng.bounded(2);
                    for (int t = 0; t < tries; ++t) {
                        QVERIFY(s.pupil->answer(wrongAnswer(expected, s.rng)));
                        QVERIFY(s.pupil->press("No"));
                    }
                    QVERIFY(s.pupil->answer(expected));
                    wrong += tries;
                    ++right;
                    break;
                }
                case 2:   // wrong, then "Sì"
                    QVERIFY(s.pupil->answer(wrongAnswer(expected, s.rng)));
                    QVERIFY(s.pupil->press("Sì"));
                    ++wrong;
                    ++helped;
                    break;
                case 3:   // three refusals, the intervention
                    for (int t = 0; t < 3; ++t) {
                        QVERIFY(s.pupil->answer(wrongAnswer(expected, s.rng)));
                        QVERIFY(s.pupil->press("No"));
                    }
                    QVERIFY(s.pupil->press("OK"));
                    wrong += 3;
                    ++helped;
                    break;
                }
                // The engine keeps the times of day in single precision.
                double elapsed = double(float(s.clock.secondsSinceMidnight())) - double(float(posed));
                if (elapsed < 0)
                    elapsed += 86400.0;
                seconds += int(std::floor(elapsed));
                if (k < ExerciseEngine::kDrillLength)
                    QVERIFY(s.pupil->press("Avanti"));
            }

            // The books of the drill, and the end panel with nothing else to press.
            QCOMPARE(int(s.state.rightCount), right);
            QCOMPARE(int(s.state.rightTotal), right);
            QCOMPARE(int(s.state.wrongCount), wrong);
            QCOMPARE(right + helped, ExerciseEngine::kDrillLength);
            QCOMPARE(s.state.totalTime, seconds);
            QCOMPARE(s.view->frontPanel(), Frame::fraAvviso);
            QCOMPARE(s.view->pressable(), QStringList({"VISUALIZZA", "Ricomincia"}));
            // The recording view keeps a list of focus requests; the screen keeps none.
            s.view->focusRequests.clear();
            s.view->menuEntriesEnabled.clear();

            if (drill == kWarmUp)
                warm = residentBytes();
        }
        const qint64 end = residentBytes();
        const qint64 growth = end - warm;
        qInfo("%d drills; resident memory after %d: %lld KiB, at the end: %lld KiB (%+lld KiB)",
              kDrills, kWarmUp, warm >> 10, end >> 10, growth >> 10);
#ifdef SOAK_UNDER_ASAN
        // AddressSanitizer holds freed memory back in its quarantine, so the resident size
        // grows by design; there LeakSanitizer at exit is the check.
        QSKIP("resident memory is not comparable under AddressSanitizer");
#endif
        QVERIFY2(growth <= kGrowthBound,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(growth >> 10)));
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
