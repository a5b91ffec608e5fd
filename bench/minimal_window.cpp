// The floor of the startup benchmark: the least a Qt Widgets program does to put a window on
// the screen. One plain window with one line of text (so fonts are loaded, as every real
// window needs them), shown maximized like the main screen, with the same paint mark.
#include "bench_probe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installBenchProbe(QStringLiteral("finestraMinima"));

    QWidget window;
    window.setObjectName(QStringLiteral("finestraMinima"));
    window.setWindowTitle(QStringLiteral("MINIMA"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Finestra minima"), &window));
    window.showMaximized();
    return app.exec();
}
