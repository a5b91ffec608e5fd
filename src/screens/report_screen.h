#pragma once

#include "screens/app_context.h"

#include <QList>
#include <QMainWindow>

class ButtonPanel;
class LetterBoard;
class PanelButton;
class ProportionalLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class ScanRing;

// FrmStampaEsercizio, the report of the exercises performed: the drill's history lines in three
// columns, the pupil's name typed on the name panel, the printed list, and the way to the
// certificate. The exercise screen opens it without closing itself; leaving the report brings
// the exercise screen back.
class FrmStampaEsercizio : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmStampaEsercizio(AppContext &context, QWidget *parent = nullptr);

    // The history shown again from the program-wide state, as when the screen loads.
    void fillList();

    // The button bar's action, as a press of Option1(index) runs it.
    void reportButtonAction(int index);
    void cmdAvantiClick();    // "AVANTI" on the name panel
    void command8Click();     // "E S C I" on the name panel: closes it, the name stays as it was

    QGroupBox *namePanel() const { return namePanel_; }
    // The letter board of the name panel, shown instead of typing with either switch method
    // (a one-switch scanner is handed to it with scanWith()).
    LetterBoard *letterBoard() const { return board_; }

    static constexpr int kListLabels = 30;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeNamePanel();
    void showLetterBoard(bool shown);
    void placeLetterBoard();
    void printTheReport();

    AppContext &ctx_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    QList<QLabel *> historyLabels_;   // LblOp(1) .. LblOp(30), at index k - 1
    QGroupBox *choicesFrame_ = nullptr;
    ButtonPanel *choicePanel_ = nullptr;
    QGroupBox *namePanel_ = nullptr;
    QLineEdit *nameBox_ = nullptr;
    ButtonPanel *nameButtons_ = nullptr;
    LetterBoard *board_ = nullptr;
    QList<QWidget *> typingOnly_;   // what the name panel shows only when the name is typed
    bool boardShown_ = false;
    ScanRing *ring_ = nullptr;
};

// Loads the report, registers it and shows it maximized without waiting. A report already loaded
// is brought forward with its list refreshed instead of being loaded twice.
QWidget *openReportScreen(AppContext &context);
