// Ten thousand drills through the engine, as a long school day would never have them: random
// choices, random right and wrong answers, every kind of help, the clock running round midnight,
// the screen closed and opened again now and then. The drill's books must stay right to the
// last drill, and the memory the process holds must not grow once it is warmed up.

#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "engine/exercise_engine.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

#include "support/process_memory.h"

namespace {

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

// A bare exercise screen: which panel is in front, what is enabled, the captions. Arrays
// rather than maps, so that ten thousand drills run in seconds even in the sanitizer build.
class BareView final : public ExerciseView {
public:
    // As designed: every frame and button enabled.
    BareView()
    {
        frameEnabled_.fill(true);
        for (auto &array : buttonEnabled_)
            array.fill(true);
    }

    void setCaption(Control control, const QString &caption) override { captions_[idx(control)] = caption; }
    void alignLeft(Control, Control, int) override {}
    void setLineVisible(Line, bool) override {}
    void setFrameEnabled(Frame frame, bool enabled) override { frameEnabled_[idx(frame)] = enabled; }
    void bringToFront(Frame frame) override
    {
        if (frame != Frame::fraNumero && frame != Frame::fraSegno)
            front_ = frame;
    }
    void setButtonEnabled(ButtonId b, bool enabled) override { buttonEnabled_[idx(b.array)][b.index] = enabled; }
    void setFocus(ButtonId) override {}
    void setMenuEntryEnabled(MenuEntry, bool) override {}
    void openReport() override {}
    void closeScreen() override {}

    Frame frontPanel() const { return front_; }
    bool isFrameEnabled(Frame frame) const { return frameEnabled_[idx(frame)]; }
    bool canPress(ButtonId b) const
    {
        const Frame panel = panelOf(b.array);
        return panel == front_ && frameEnabled_[idx(panel)] && buttonEnabled_[idx(b.array)][b.index];
    }

private:
    template <typename E>
    static std::size_t idx(E e) { return std::size_t(e); }

    std::array<QString, std::size_t(Control::LblTempoTotale) + 1> captions_;
    std::array<bool, std::size_t(Frame::fraAvviso) + 1> frameEnabled_{};
    std::array<std::array<bool, NumberKey::Count>, 5> buttonEnabled_{};
    Frame front_ = Frame::fraTastierino;
};

// The program-wide state, clock and random numbers live for the whole run; the exercise screen
// (view, engine) is opened again from time to time, as "Esco" and "Avanti" would.
struct Soak {
    ProgramState state;
    FixedClock clock{30000.0};
    Random random{clock, 7};
    std::unique_ptr<BareView> view;
    std::unique_ptr<ExerciseEngine> engine;
    QRandomGenerator rng{20260504};

    void openScreen()
    {
        engine.reset();
        view = std::make_unique<BareView>();
        engine = std::make_unique<ExerciseEngine>(state, random, clock, *view);
        engine->startDrill();
        engine->nextProblem();
    }

    bool signProblem() const { return state.layoutCode >= 7; }

    // Presses a button if the pupil can reach it.
    bool press(ButtonId b)
    {
        if (!view->canPress(b))
            return false;
        engine->press(b);
        return true;
    }
    bool press(ButtonArray array, int index) { return press(ButtonId{array, index}); }
    bool avanti()
    {
        return signProblem() ? press(ButtonArray::Option5, SignKey::Avanti)
                             : press(ButtonArray::Option1, NumberKey::Avanti);
    }
    // Types the answer on the keypad in front and presses "Verifica".
    bool answer(const QString &text)
    {
        const bool sign = signProblem();
        for (QChar c : text) {
            const int index = sign ? int(QStringLiteral("=<>").indexOf(c)) : c.digitValue();
            if (index < 0 || !press(sign ? ButtonArray::Option5 : ButtonArray::Option1, index))
                return false;
        }
        return sign ? press(ButtonArray::Option5, SignKey::Verifica)
                    : press(ButtonArray::Option1, NumberKey::Verifica);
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
        // One write per page, since memory that is only reserved is not resident; through a
        // volatile pointer, so the compiler cannot drop writes that nothing reads back.
        volatile char *bytes = block.data();
        for (std::size_t i = 0; i < block.size(); i += 4096)
            bytes[i] = char(i);
        const qint64 after = residentBytes();
        QVERIFY2(after - before >= (24 << 20), qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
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
                QVERIFY(s.press(ButtonArray::Option4, EndKey::Ricomincia));

            int right = 0, wrong = 0, helped = 0, seconds = 0;
            for (int k = 1; k <= ExerciseEngine::kDrillLength; ++k) {
                const QString expected = s.state.expectedAnswer;
                QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("drill %1 problem %2").arg(drill).arg(k)));
                const double posed = s.clock.secondsSinceMidnight();
                s.passTime();
                switch (s.rng.bounded(4)) {
                case 0:   // right at once
                    QVERIFY(s.answer(expected));
                    ++right;
                    break;
                case 1: {   // wrong once or twice, "No", then right
                    const int tries = 1 + s.rng.bounded(2);
                    for (int t = 0; t < tries; ++t) {
                        QVERIFY(s.answer(wrongAnswer(expected, s.rng)));
                        QVERIFY(s.press(ButtonArray::Option3, HelpKey::No));
                    }
                    QVERIFY(s.answer(expected));
                    wrong += tries;
                    ++right;
                    break;
                }
                case 2:   // wrong, then "Sì"
                    QVERIFY(s.answer(wrongAnswer(expected, s.rng)));
                    QVERIFY(s.press(ButtonArray::Option3, HelpKey::Si));
                    ++wrong;
                    ++helped;
                    break;
                case 3:   // three refusals, the intervention
                    for (int t = 0; t < 3; ++t) {
                        QVERIFY(s.answer(wrongAnswer(expected, s.rng)));
                        QVERIFY(s.press(ButtonArray::Option3, HelpKey::No));
                    }
                    QVERIFY(s.press(ButtonArray::optOK, 0));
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
                    QVERIFY(s.avanti());
            }

            // The books of the drill, and the end panel with nothing else to press.
            QCOMPARE(int(s.state.rightCount), right);
            QCOMPARE(int(s.state.rightTotal), right);
            QCOMPARE(int(s.state.wrongCount), wrong);
            QCOMPARE(right + helped, ExerciseEngine::kDrillLength);
            QCOMPARE(s.state.totalTime, seconds);
            QCOMPARE(s.view->frontPanel(), Frame::fraAvviso);
            QVERIFY(s.view->canPress({ButtonArray::Option4, EndKey::Visualizza}));
            QVERIFY(s.view->canPress({ButtonArray::Option4, EndKey::Ricomincia}));
            for (Frame other : {Frame::fraTastierino, Frame::fraTastierinoRidotto, Frame::fraAiuto,
                                Frame::fraIntervento})
                QVERIFY(!s.view->isFrameEnabled(other));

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
        QSKIP("the drills passed; resident memory is not compared under AddressSanitizer");
#endif
        QVERIFY2(growth <= kGrowthBound,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(growth >> 10)));
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
