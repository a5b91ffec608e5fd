#include "core/drill_settings.h"
#include "core/program_state.h"
#include "screens/e2e_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installE2eProbe();
    ProgramState state;
    startSettings(state, QString::fromLocal8Bit(argv[0]));

    QMainWindow window;
    window.setWindowTitle(state.exeBaseName);
    window.showMaximized();
    return app.exec();
}
