#pragma once

#include "screens/app_context.h"

#include <QList>
#include <QMainWindow>

class ButtonPanel;
class PanelButton;
class ProportionalLayout;
class QAction;
class QGroupBox;
class QLabel;
class QTimer;
class ScanRing;
class ShapeWidget;

// frmInizio, the main screen: the pupil chooses an objective and a level, then "Avanti" opens
// the exercise screen; the menus lead to the worksheets and the small screens. It lives for the
// whole run; closing it saves the objectives file and unloads every screen.
class FrmInizio : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmInizio(AppContext &context, QWidget *parent = nullptr);

    // The steps of the screen, callable as the buttons and menus call them.
    void chooseObjectiveButton(int index);   // Option1(index)
    void chooseLevelButton(int index);       // Option2(index)
    void avanti();                           // Option3(0)
    void esci();                             // Option3(1)
    void cambiaObiettivi();                  // lblCambiaOb
    void curtainStep();                      // one tick of TimerTendine

    ButtonPanel *objectivesPanel() const { return objectivePanel_; }
    ButtonPanel *levelsPanel() const { return levelPanel_; }
    QString levelPrefix() const { return levelPrefix_; }

    // Opens a small fixed screen modally, as the menus do; returns when it is closed.
    void openEvaluationScale();
    void openExamples();
    void openAbout();
    void openNotSetUpNotice();
    void openAccessSettings();
    // "Guida" or F1: the teachers' guide, in the system's viewer or a window of the program.
    void openGuide();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void prepareCurtains();
    void showObjectivesSet();
    void endCurtain();
    void frame1Clicked();

    AppContext &ctx_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    QLabel *titleLabel_ = nullptr;
    QLabel *objectiveSummary_ = nullptr;
    QLabel *levelSummary_ = nullptr;
    QGroupBox *objectiveFrame_ = nullptr;
    QGroupBox *levelFrame_ = nullptr;
    QGroupBox *goFrame_ = nullptr;
    ButtonPanel *objectivePanel_ = nullptr;
    ButtonPanel *levelPanel_ = nullptr;
    ButtonPanel *goPanel_ = nullptr;
    ButtonPanel *changePanel_ = nullptr;
    ScanRing *ring_ = nullptr;
    QList<QLabel *> objectiveMarkers_;
    QList<QLabel *> levelMarkers_;
    QWidget *rightCurtain_ = nullptr;
    QWidget *leftCurtain_ = nullptr;
    QTimer *curtainTimer_ = nullptr;
    QAction *mnuSchede_ = nullptr;
    QAction *mnuValutazione_ = nullptr;
    QAction *mnuEsempi_ = nullptr;
    QAction *mnuRegistro_ = nullptr;
    QAction *mnuAccesso_ = nullptr;
    QAction *mnuInfo_ = nullptr;
    QAction *mnuGuida_ = nullptr;
    QAction *mnuRipasso_ = nullptr;
    QString levelPrefix_;
    bool curtainOpen_ = false;
};
