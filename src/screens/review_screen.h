#pragma once

#include "engine/facts.h"
#include "screens/app_context.h"

#include <QMainWindow>
#include <QStringList>

class ButtonPanel;
class LetterBoard;
class ProportionalLayout;
class QGroupBox;
class QLabel;
class ScanRing;

// FrmRipasso, the review screen (the main screen's "Ripasso"): "Chi sei?" with one big button
// per pupil of the record book, the one with the newest drill first, eight a page ("Altri
// nomi" turns the page) and "Nuovo nome" to write another on the letter board; then the
// operation and the objective, with the main screen's captions. The drill that follows is the
// usual exercise screen, whose problems are the facts the pupil should review; a pupil with
// nothing to review for that operation is told so and offered a normal drill at the main
// screen's level. Either drill carries the pupil's name to its report and to the book.
//
// The drill's settings go back to the main screen's when the drill's screen goes, so the main
// screen, its objectives file and its next drill stay as they were.
class FrmRipasso : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kPupilsPerPage = 8;

    enum class Step { Pupil, Name, Operation, Objective };

    explicit FrmRipasso(AppContext &context, QWidget *parent = nullptr);

    // The steps, callable as the buttons call them.
    void choosePupilButton(int index);      // Alunni(index), on the page on show
    void chooseOperationButton(int index);  // Operazione(index): +, -, x, :, all four
    void chooseObjectiveButton(int index);  // Obiettivo(index), 0..5
    void nextPage();                        // "Altri nomi"
    void newName();                         // "Nuovo nome"
    void back();                            // "Indietro"
    void esci();                            // "Esci"

    Step step() const { return step_; }
    QStringList pupils() const { return pupils_; }
    QString pupil() const { return pupil_; }
    int operationMode() const { return operationMode_; }
    ButtonPanel *pupilPanel() const { return pupilPanel_; }
    ButtonPanel *operationPanel() const { return operationPanel_; }
    ButtonPanel *objectivePanel() const { return objectivePanel_; }
    ButtonPanel *commandPanel() const { return commandPanel_; }
    LetterBoard *letterBoard() const { return board_; }

    // The operation modes of the operation buttons, in order.
    static int modeOfOperationButton(int index);
    // The times that make an answer fluent, for the facts' states.
    static FluencyTimes fluencyTimes(const AppContext &context);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showStep(Step step);
    void showPage();
    void placeLetterBoard();
    void nameWritten();
    void startDrill(int objective);
    // `candidates`: the facts as just read for the review, used by its first drill.
    void openDrill(int objective, const QList<ReviewPlan::Candidate> &candidates, bool review);
    QString summary() const;

    AppContext &ctx_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    QLabel *question_ = nullptr;
    QLabel *choices_ = nullptr;
    QGroupBox *pupilFrame_ = nullptr;
    QGroupBox *operationFrame_ = nullptr;
    QGroupBox *objectiveFrame_ = nullptr;
    QWidget *nameFrame_ = nullptr;
    QLabel *nameLabel_ = nullptr;
    ButtonPanel *pupilPanel_ = nullptr;
    ButtonPanel *operationPanel_ = nullptr;
    ButtonPanel *objectivePanel_ = nullptr;
    ButtonPanel *commandPanel_ = nullptr;
    LetterBoard *board_ = nullptr;
    ScanRing *ring_ = nullptr;

    Step step_ = Step::Pupil;
    QStringList pupils_;
    int page_ = 0;
    QString pupil_;
    int operationMode_ = 0;
    bool drillOpened_ = false;
};

// Loads the review screen (or brings back the one open), registers it and shows it maximized.
QWidget *openReviewScreen(AppContext &context);
