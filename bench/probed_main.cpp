// The program as the startup benchmark times it: the shipped program's body with the paint mark
// (bench_probe.h) on the main screen's window. Built as OPERAZIONI in a folder of its own, so it
// reads and writes the same files and shows the same title as the shipped program.
#include "bench_probe.h"
#include "program.h"

#include <QString>

int main(int argc, char *argv[])
{
    return runProgram(argc, argv, [] { installBenchProbe(QStringLiteral("frmInizio")); });
}
