#pragma once

#include "screens/app_context.h"
#include "worksheets/worksheet_generator.h"
#include "worksheets/worksheet_state.h"

#include <QList>
#include <QMainWindow>
#include <optional>

class ButtonPanel;
class PanelButton;
class ProportionalLayout;
class QGroupBox;
class QLabel;
class ScanRing;

// FrmStampaSchede, the worksheet screen: the teacher picks an operation (division when the screen
// opens), an objective and a number level, looks at a sheet of sixty exercises in the pupils'
// version and then in the teachers' version, and prints either on one page. With "Copie
// diverse" above 1 each print button prints a set of different sheets, numbered, pupils' sheets
// and then their teachers' sheets; "SALVA PDF" writes the set (or the one sheet) in both
// versions into a PDF file.
//
// The screen keeps everything it chooses and generates in its own WorksheetState. The pupil's
// drill (ProgramState) is only read: the drill's operation mode for the window title and its
// objective for the first title line. So the main screen, the objectives file, the next drill,
// its report and its certificate stay exactly as they were.
class FrmStampaSchede : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmStampaSchede(AppContext &context, QWidget *parent = nullptr);

    // The steps of the screen, callable as the buttons call them.
    void chooseObjectiveButton(int index);   // Option1(index), 0..5
    void chooseLevelButton(int index);       // Option2(index), 0..3
    void cambiaObiettivi();                  // lblCambiaObSchede
    void visualizzaSchedaAlunni();           // CmdSchedaAlunni
    void visualizzaSchedaDocenti();          // CmdSchedaDocenti
    void stampaSchedaAlunni();               // CmdStampaAlunni
    void stampaSchedaDocenti();              // CmdStampaDocenti
    void cancellaScheda();                   // CmdRicomincia
    void esci();                             // Command1
    void chooseOperationButton(int index);   // OptionOperazione(index), 0..3
    void changeCopies(int step);             // CmdMenoCopie (-1), CmdPiuCopie (+1)
    void salvaPdf();                         // CmdSalvaPdf

    int copies() const { return copies_; }

    const WorksheetState &worksheet() const { return ws_; }
    ButtonPanel *objectivesPanel() const { return objectivePanel_; }
    ButtonPanel *levelsPanel() const { return levelPanel_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Command {
        CmdSchedaAlunni,
        CmdStampaAlunni,
        CmdSchedaDocenti,
        CmdStampaDocenti,
        CmdRicomincia,
        Command1,
        LblCambiaObSchede,
        CmdSalvaPdf,
    };

    void buildControls();
    void showObjectivesSet();
    void clearSheetLabels();
    void focusViewButton(Command view);
    void printSheetFor(int printTarget);
    void markOperation();
    void showSheetTitle();
    void showCopies();
    const QList<SheetCopy> &currentSet();
    // The set, both versions, in one job on `printer`.
    PrintOutcome printSet(PrinterPort &printer);
    PanelButton *command(Command which) const;

    AppContext &ctx_;
    WorksheetState ws_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    QLabel *headingLabel_ = nullptr;
    QList<QLabel *> sheetLines_;     // LblOp(0) to LblOp(61); 1..60 are the sheet
    QGroupBox *objectiveFrame_ = nullptr;
    QGroupBox *levelFrame_ = nullptr;
    QGroupBox *pupilsFrame_ = nullptr;
    QGroupBox *teachersFrame_ = nullptr;
    ButtonPanel *objectivePanel_ = nullptr;
    ButtonPanel *levelPanel_ = nullptr;
    ButtonPanel *commands_ = nullptr;
    ScanRing *ring_ = nullptr;
    QList<QLabel *> objectiveMarkers_;
    QList<QLabel *> levelMarkers_;
    ButtonPanel *operations_ = nullptr;
    ButtonPanel *copiesPanel_ = nullptr;
    QLabel *copiesLabel_ = nullptr;
    int copies_ = 1;
    // The set the print buttons and "SALVA PDF" put out, made once for the sheet in use, so
    // that printing and saving give the same sheets.
    std::optional<QList<SheetCopy>> set_;
};

// The PDF file name offered by "SALVA PDF": operation, objective and date, as in
// "addizioni-calcolo-del-risultato-2026-05-04.pdf".
QString worksheetPdfName(const WorksheetState &ws, const QDate &date);

// The window title for the drill's operation mode (1..7); the program's name for any other.
QString worksheetWindowTitle(Integer operationMode, const QString &programName);

// Loads the worksheet screen, registers it and shows it maximized without waiting. A worksheet
// screen already loaded is brought to the front instead, with its sheet as it was.
QWidget *openWorksheetScreen(AppContext &context);
