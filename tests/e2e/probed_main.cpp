// The program as the end-to-end scenarios drive it: the shipped program's body with the geometry
// table (e2e_probe.h) installed before the first screen. Built as OPERAZIONI in a folder of its
// own, since the program names its objectives file, record book and settings after itself.
#include "e2e_probe.h"
#include "program.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv, installE2eProbe);
}
