// A small window with the kinds of controls the screens have, for checking the harness itself:
// that a click computed from the geometry table lands on its widget, that typed keys arrive, and
// that menu entries and covered controls are reported right. Runs maximized like the screens.
#include "e2e_probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installE2eProbe();

    QMainWindow window;
    window.setObjectName("frmProva");
    window.setWindowTitle("Prova");
    auto *central = new QWidget;
    central->setObjectName("Centro");
    window.setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);

    auto *status = new QLabel("pronto");
    status->setObjectName("LblStato");
    auto *next = new QPushButton("Avanti");
    next->setObjectName("cmdAvanti");
    auto *name = new QLineEdit;
    name->setObjectName("TxtNome");
    auto *quit = new QPushButton("Esci");
    quit->setObjectName("cmdEsci");
    for (QWidget *w : {static_cast<QWidget *>(status), static_cast<QWidget *>(next),
                       static_cast<QWidget *>(name), static_cast<QWidget *>(quit)})
        layout->addWidget(w);

    // A frame lying over a button: the table must report that button as not clickable.
    auto *stack = new QWidget;
    stack->setObjectName("Pila");
    stack->setMinimumHeight(60);
    layout->addWidget(stack);
    auto *behind = new QPushButton("Dietro", stack);
    behind->setObjectName("cmdDietro");
    behind->setGeometry(0, 0, 300, 60);
    auto *cover = new QLabel("copertura", stack);
    cover->setObjectName("LblCopertura");
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 0, 300, 60);

    auto *print = window.menuBar()->addAction("Stampa schede");
    print->setObjectName("mnuStampaSchede");

    int presses = 0;
    QObject::connect(next, &QPushButton::pressed, status, [&] {
        status->setText(QStringLiteral("premuto %1").arg(++presses));
    });
    QObject::connect(print, &QAction::triggered, status, [&] { status->setText("menu"); });
    QObject::connect(quit, &QPushButton::clicked, &app, &QApplication::quit);
    QWidget::setTabOrder(name, quit);

    window.showMaximized();
    return app.exec();
}
