#pragma once

#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/pair_generators.h"
#include "core/program_state.h"
#include "core/random.h"
#include "engine/exercise_engine.h"
#include "support_recording_view.h"

// One exercise screen with its engine, a clock that only moves when told and a fixed seed.
struct Drill {
    explicit Drill(std::uint64_t seed = 20260504) : random(clock, seed) {}

    // Poses the next problem as "Avanti" does, but with this pair and layout code instead of
    // drawn ones: the per-problem reset of nextProblem, then the operation's builder.
    void pose(Operation operation, int layoutCode, int a, int b)
    {
        const Integer mode = state.operationMode;
        state.operationMode = 0;   // nextProblem advances and resets, and poses nothing
        engine.nextProblem();
        state.operationMode = mode;

        state.numA = Integer(a);
        state.numB = Integer(b);
        state.numSum = Integer(a + b);
        state.textA = QString::number(a);
        state.textB = QString::number(b);
        state.textSum = QString::number(a + b);
        state.layoutCodeMin = state.layoutCodeMax = Integer(layoutCode);
        engine.showProblem(operation);
    }

    // The drill settings of the main screen: objective k, level n, operation mode.
    void choose(int objective, int level, int mode)
    {
        chooseObjective(state, objective);
        chooseLevel(state, level);
        state.operationMode = Integer(mode);
    }

    QString historyLine(int k) const { return state.exerciseHistory[std::size_t(k)]; }
    QString currentLine() const { return historyLine(state.exerciseIndex); }

    ProgramState state;
    FixedClock clock;
    Random random;
    RecordingView view;
    ExerciseEngine engine{state, random, clock, view};
    Pupil pupil{engine, view};
};
