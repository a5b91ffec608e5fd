#include "screens/worksheet_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "printing/sheet_page.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/print_feedback.h"
#include "screens/proportional_layout.h"
#include "worksheets/worksheet_choices.h"
#include "worksheets/worksheet_generator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <vector>

namespace {

constexpr double designWidth = 11910;
// The design's 8340 twips, and a band below them for the operation, the copies and the PDF.
constexpr double designHeight = 8940;
constexpr double bandTop = 8385;
constexpr double bandHeight = 480;

// The sheet: three columns of twenty rows, the upper ten rows holding lines 1-30 and the lower
// ten lines 31-60, each block of ten lines down one column.
constexpr double sheetLeft = 120;
constexpr double sheetColumnWidth = 3900;
constexpr double sheetTop = 540;
constexpr double sheetRowHeight = 240;
constexpr double sheetHalfGap = 120;

// The bottom frames and what lies in them, in frame twips.
constexpr double framesTop = 5580;
constexpr double framesHeight = 2700;
constexpr double objectiveTops[3] = {660, 1335, 2010};
constexpr double objectiveHeight = 630;
constexpr double levelTops[4] = {300, 900, 1500, 2100};
constexpr double levelHeight = 540;

QRectF sheetLineRect(int n)
{
    const int block = (n - 1) / 10;            // 0..5
    const int column = block % 3;
    const bool lowerHalf = block >= 3;
    const int row = (n - 1) % 10;
    const double top = sheetTop + (lowerHalf ? 10 * sheetRowHeight + sheetHalfGap : 0)
        + row * sheetRowHeight;
    return QRectF(sheetLeft + column * sheetColumnWidth, top, sheetColumnWidth - 120,
                  sheetRowHeight);
}

} // namespace

QString worksheetWindowTitle(Integer operationMode, const QString &programName)
{
    switch (operationMode) {
    case 1: return QStringLiteral("ADDIZIONI.1");
    case 2: return QStringLiteral("SOTTRAZIONI");
    case 3: return QStringLiteral("ADDIZIONI - SOTTRAZIONI");
    case 4: return QStringLiteral("MOLTIPLICAZIONI");
    case 5: return QStringLiteral("DIVISIONI");
    case 6: return QStringLiteral("MOLTIPLICAZIONI - DIVISIONI");
    case 7: return QStringLiteral("ADDIZIONI - SOTTRAZIONI - MOLTIPLICAZIONI - DIVISIONI");
    default: return programName;
    }
}

FrmStampaSchede::FrmStampaSchede(AppContext &context, QWidget *parent)
    : QMainWindow(parent, Qt::Window), ctx_(context)
{
    setObjectName(QStringLiteral("FrmStampaSchede"));
    setAttribute(Qt::WA_DeleteOnClose);
    ctx_.registry.add(this);
    buildControls();

    // Opening, in this order.
    ws_.worksheetObjectivesSet = 1;
    showObjectivesSet();
    layout_->captureLayout();
    setWindowTitle(worksheetWindowTitle(ctx_.state.operationMode, ctx_.state.exeBaseName));
    // The first title is the objective last chosen for the drill; from here on the worksheet
    // names its own.
    ws_.objectiveText = ctx_.state.objectiveText;
    headingLabel_->setText(ws_.objectiveText);
    ws_.sheetLineCount = WorksheetState::kSheetSize;
    ws_.printTarget = 0;
    ws_.printBuffer.fill(QString());
    generateSheet(ws_, ctx_.random);
    levelFrame_->setEnabled(false);
    pupilsFrame_->setEnabled(false);
    teachersFrame_->setEnabled(false);
    markOperation();
    showCopies();
    command(CmdSalvaPdf)->setEnabled(false);
    objectivePanel_->focusButton(0);
}

void FrmStampaSchede::buildControls()
{
    using namespace colours;
    using K = DesignKind;
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const auto objective = [](int i) {
        return DesignRow{K::Button, "", kSheetObjectives[i].caption,
                         QRectF(90, objectiveTops[i % 3], 2970, objectiveHeight), {10}, darkBlue,
                         {}, "Frame1", "Option1"};
    };
    const auto objectiveMarker = [](int i, const char *name) {
        return DesignRow{K::Marker, name, "", QRectF(3120, objectiveTops[i % 3], 240, objectiveHeight),
                         {}, {}, lightYellow, "Frame1"};
    };
    const auto level = [](int j) {
        return DesignRow{K::Button, "", kSheetLevels[j].caption,
                         QRectF(90, levelTops[j], 1800, levelHeight), {11}, darkBlue, {},
                         "Frame2", "Option2"};
    };
    const auto levelMarker = [](int j, const char *name) {
        return DesignRow{K::Marker, name, "", QRectF(1950, levelTops[j], 240, levelHeight), {}, {},
                         lightYellow, "Frame2"};
    };
    // The command buttons and the objectives-set label make one panel, so that a keyboard user
    // types "V", "S" or "C" and then picks one of the two buttons that share it with ENTER, and a
    // switch user reaches each of them with SPACE (the print buttons once they are on show).
    // Their order is the Command enumeration's.
    const auto commandButton = [](const char *name, const char *caption, const QRectF &twips,
                            double points, const char *parent = "", unsigned flags = 0) {
        return DesignRow{K::Button, name, caption, twips, {points}, darkBlue, {}, parent,
                         "comandi", {}, ProportionalLayout::Dock::None, flags};
    };

    // The heading, then the sheet: LblOp(0) and LblOp(61) belong to the array but are never
    // shown.
    std::vector<DesignRow> rows = {
        {K::Label, "Label1", "", QRectF(120, 45, 11670, 435), {12}, blue, {}, "", "", leftMiddle},
    };
    for (int n = 0; n <= WorksheetState::kSheetSize + 1; ++n) {
        const bool unused = n == 0 || n == WorksheetState::kSheetSize + 1;
        rows.push_back({K::Label, QStringLiteral("LblOp(%1)").arg(n), "",
                        unused ? QRectF(-1000, -1000, 0, 0) : sheetLineRect(n),
                        {9.75, true, "Courier New", true}, black, {}, "", "", leftMiddle,
                        ProportionalLayout::Dock::None, unused ? NoWrap | Hidden : NoWrap});
    }
    const DesignRow frames[] = {
        // Objectives: two sets of three on the same three places, the set in use in front.
        {K::Frame, "Frame1", "OBIETTIVI 1", QRectF(90, framesTop, 3450, framesHeight), {10},
         darkRed, lightYellow},
        objective(0), objectiveMarker(0, "Label9(0)"),
        objective(1), objectiveMarker(1, "Label9(1)"),
        objective(2), objectiveMarker(2, "Label9(2)"),
        objective(3), objectiveMarker(3, "Label9(3)"),
        objective(4), objectiveMarker(4, "Label9(4)"),
        objective(5), objectiveMarker(5, "Label9(5)"),
        // Levels
        {K::Frame, "Frame2", "LIVELLI", QRectF(3630, framesTop, 2250, framesHeight), {10},
         darkRed, lightYellow},
        level(0), levelMarker(0, "Label10(0)"),
        level(1), levelMarker(1, "Label10(1)"),
        level(2), levelMarker(2, "Label10(2)"),
        level(3), levelMarker(3, "Label10(3)"),
        {K::Frame, "Frame3", "ALUNNI", QRectF(5970, framesTop, 2880, framesHeight), {10}, darkRed,
         lightYellow},
        {K::Frame, "Frame4", "DOCENTI", QRectF(8910, framesTop, 2880, framesHeight), {10}, darkRed,
         lightYellow},
        commandButton("CmdSchedaAlunni", "VISUALIZZA SCHEDA ALUNNI", {90, 300, 2700, 630}, 10, "Frame3"),
        commandButton("CmdStampaAlunni", "STAMPA SCHEDA ", {90, 990, 2700, 480}, 10, "Frame3", Hidden),
        commandButton("CmdSchedaDocenti", "VISUALIZZA SCHEDA DOCENTI", {90, 300, 2700, 630}, 10,
                "Frame4"),
        commandButton("CmdStampaDocenti", "STAMPA SCHEDA", {90, 990, 2700, 480}, 10, "Frame4", Hidden),
        commandButton("CmdRicomincia", "CANCELLA SCHEDA", {6060, 7125, 5640, 510}, 11),
        commandButton("Command1", "ESCI", {6060, 7695, 5640, 510}, 11),
        {K::Button, "lblCambiaObSchede", "Clicca per cambiare gli obiettivi", {90, 270, 3270, 345},
         {9}, red, {}, "Frame1", "comandi"},
        commandButton("CmdSalvaPdf", "SALVA PDF", {9630, bandTop, 2160, bandHeight}, 11),
    };
    rows.insert(rows.end(), std::begin(frames), std::end(frames));
    // The band below the frames: the operation of the sheets, then how many different sheets.
    std::vector<DesignRow> band;
    for (int k = 0; k < int(kSheetOperations.size()); ++k) {
        band.push_back({K::Button, "", kSheetOperations[k].caption,
                        QRectF(90 + k * 1500, bandTop, 1440, bandHeight), {10}, darkBlue, {}, "",
                        "OptionOperazione"});
    }
    band.push_back({K::Label, "LblCopie", "", QRectF(6090, bandTop, 2250, bandHeight), {11},
                    darkRed, {}, "", "", Qt::AlignRight | Qt::AlignVCenter});
    band.push_back({K::Button, "CmdMenoCopie", "-", QRectF(8430, bandTop, 510, bandHeight), {14},
                    darkBlue, {}, "", "copie"});
    band.push_back({K::Button, "CmdPiuCopie", "+", QRectF(9000, bandTop, 510, bandHeight), {14},
                    darkBlue, {}, "", "copie"});

    client_ = makeClientArea(this, peach);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    DesignBuilder design(client_, layout_, this);
    design.build(rows);
    // The two wide buttons lie across the lower part of the last two frames.
    design.control(QStringLiteral("CmdRicomincia"))->raise();
    design.control(QStringLiteral("Command1"))->raise();
    design.build(band);

    headingLabel_ = design.control<QLabel>(QStringLiteral("Label1"));
    for (int n = 0; n <= WorksheetState::kSheetSize + 1; ++n)
        sheetLines_.append(design.control<QLabel>(QStringLiteral("LblOp(%1)").arg(n)));
    objectiveFrame_ = design.control<QGroupBox>(QStringLiteral("Frame1"));
    levelFrame_ = design.control<QGroupBox>(QStringLiteral("Frame2"));
    pupilsFrame_ = design.control<QGroupBox>(QStringLiteral("Frame3"));
    teachersFrame_ = design.control<QGroupBox>(QStringLiteral("Frame4"));
    for (int i = 0; i < 6; ++i)
        objectiveMarkers_.append(design.control<QLabel>(QStringLiteral("Label9(%1)").arg(i)));
    for (int j = 0; j < 4; ++j)
        levelMarkers_.append(design.control<QLabel>(QStringLiteral("Label10(%1)").arg(j)));
    copiesLabel_ = design.control<QLabel>(QStringLiteral("LblCopie"));

    objectivePanel_ = design.panel(QStringLiteral("Option1"));
    levelPanel_ = design.panel(QStringLiteral("Option2"));
    objectivePanel_->setMarkers({objectiveMarkers_.begin(), objectiveMarkers_.end()});
    levelPanel_->setMarkers({levelMarkers_.begin(), levelMarkers_.end()});
    commands_ = design.panel(QStringLiteral("comandi"));
    operations_ = design.panel(QStringLiteral("OptionOperazione"));
    copiesPanel_ = design.panel(QStringLiteral("copie"));
    for (ButtonPanel *panel : {objectivePanel_, levelPanel_, commands_, operations_, copiesPanel_}) {
        panel->setShowsFocus(true);
        panel->setFocusColors(orange, peach);
    }
    connect(objectivePanel_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseObjectiveButton);
    connect(levelPanel_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseLevelButton);
    // Whatever brings the focus to a "VISUALIZZA" button (mouse, Tab, SPACE, a key) puts its
    // print button on show.
    command(CmdSchedaAlunni)->installEventFilter(this);
    command(CmdSchedaDocenti)->installEventFilter(this);
    connect(commands_, &ButtonPanel::pressed, this, [this](int index) {
        switch (index) {
        case CmdSchedaAlunni: visualizzaSchedaAlunni(); break;
        case CmdStampaAlunni: stampaSchedaAlunni(); break;
        case CmdSchedaDocenti: visualizzaSchedaDocenti(); break;
        case CmdStampaDocenti: stampaSchedaDocenti(); break;
        case CmdRicomincia: cancellaScheda(); break;
        case Command1: esci(); break;
        case LblCambiaObSchede: cambiaObiettivi(); break;
        case CmdSalvaPdf: salvaPdf(); break;
        }
    });
    connect(operations_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseOperationButton);
    connect(copiesPanel_, &ButtonPanel::pressed, this,
            [this](int index) { changeCopies(index == 0 ? -1 : 1); });

    ring_ = new ScanRing({objectivePanel_, levelPanel_, commands_, operations_, copiesPanel_}, this);
    // "s" reaches both "STAMPA SCHEDA", "SALVA PDF" and "Sottrazioni", "d" the levels and
    // "Divisioni", wherever the focus is.
    for (ButtonPanel *panel : ring_->panels())
        panel->setLettersReachRing(true);
}

PanelButton *FrmStampaSchede::command(Command which) const
{
    return commands_->button(which);
}

void FrmStampaSchede::showObjectivesSet()
{
    const bool first = ws_.worksheetObjectivesSet != 2;
    objectiveFrame_->setTitle(first ? QStringLiteral("OBIETTIVI 1") : QStringLiteral("OBIETTIVI 2"));
    const int front = first ? 0 : 3;
    const int back = first ? 3 : 0;
    // The set behind is hidden, not only covered, so neither keys nor SPACE reach it.
    for (int slot = 0; slot < 3; ++slot) {
        objectivePanel_->button(back + slot)->hide();
        objectiveMarkers_[back + slot]->hide();
        objectivePanel_->button(front + slot)->show();
        objectivePanel_->button(front + slot)->raise();
        objectiveMarkers_[front + slot]->show();
        objectiveMarkers_[front + slot]->raise();
    }
}

void FrmStampaSchede::clearSheetLabels()
{
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n)
        sheetLines_[n]->clear();
}

void FrmStampaSchede::focusViewButton(Command view)
{
    commands_->focusButton(view);
    // The focus shows the print button; while the window is not active the focus arrives only
    // later, and the print button must not wait for it.
    command(view == CmdSchedaAlunni ? CmdStampaAlunni : CmdStampaDocenti)->show();
}

void FrmStampaSchede::chooseObjectiveButton(int index)
{
    if (!chooseSheetObjective(ws_, index))
        return;
    objectiveMarkers_[index]->raise();
    objectivePanel_->setChosen(index);
    headingLabel_->setText(ws_.objectiveText);
    showSheetTitle();
    levelFrame_->setEnabled(true);
    pupilsFrame_->setEnabled(false);
    teachersFrame_->setEnabled(false);
    command(CmdSalvaPdf)->setEnabled(false);
    set_.reset();
    // The levels come next; the focus must not stay behind on a frame just disabled.
    levelPanel_->focusButton(0);
}

void FrmStampaSchede::chooseLevelButton(int index)
{
    if (index < 0 || index >= int(kSheetLevels.size()))
        return;
    chooseSheetLevel(ws_, index);
    pupilsFrame_->setEnabled(true);
    focusViewButton(CmdSchedaAlunni);
    headingLabel_->setText(ws_.objectiveText + QStringLiteral("   -   ") + ws_.levelText);
    generateSheet(ws_, ctx_.random);
    set_.reset();
    command(CmdSalvaPdf)->setEnabled(true);
    levelPanel_->setChosen(index);
}

void FrmStampaSchede::cambiaObiettivi()
{
    objectivePanel_->setChosen(-1);
    levelPanel_->setChosen(-1);
    levelFrame_->setEnabled(false);
    pupilsFrame_->setEnabled(false);
    command(CmdSalvaPdf)->setEnabled(false);
    ws_.worksheetObjectivesSet = ws_.worksheetObjectivesSet == 1 ? 2 : 1;
    showObjectivesSet();
}

void FrmStampaSchede::visualizzaSchedaAlunni()
{
    clearSheetLabels();
    teachersFrame_->setEnabled(true);
    focusViewButton(CmdSchedaDocenti);
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n) {
        ws_.sheetPos = Integer(n);
        generateSheetLine(ws_, ctx_.random);
        sheetLines_[n]->setText(ws_.sheetLines[n]);
        ws_.printBuffer[n] = ws_.sheetLines[n];
    }
    set_.reset();
}

void FrmStampaSchede::visualizzaSchedaDocenti()
{
    clearSheetLabels();
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n) {
        sheetLines_[n]->setText(ws_.sheetAnswerLines[n]);
        ws_.printBuffer[n] = ws_.sheetAnswerLines[n];
    }
}

void FrmStampaSchede::stampaSchedaAlunni()
{
    printSheetFor(kPupilsSheet);
}

void FrmStampaSchede::stampaSchedaDocenti()
{
    printSheetFor(kTeachersSheet);
}

void FrmStampaSchede::printSheetFor(int printTarget)
{
    ws_.printTarget = Integer(printTarget);
    if (copies_ > 1) {
        // The whole set in one job, whichever print button was pressed: each pupil's sheet
        // and the teachers' sheet with the same number.
        printWithFeedbackLater(
            this, ctx_, [this](PrinterPort &printer) { return printSet(printer); },
            worksheetPdfName(ws_, ctx_.clock.today()));
        return;
    }
    QStringList buffer;
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n)
        buffer << ws_.printBuffer[n];
    const QString objective = ws_.objectiveText;
    printWithFeedbackLater(
        this, ctx_,
        [objective, buffer, printTarget](PrinterPort &printer) {
            return printSheet(printer, objective, buffer, printTarget);
        },
        printTarget == kPupilsSheet ? QStringLiteral("scheda-alunni.pdf")
                                    : QStringLiteral("scheda-docenti.pdf"));
}

void FrmStampaSchede::chooseOperationButton(int index)
{
    if (!chooseSheetOperation(ws_, index))
        return;
    markOperation();
    showSheetTitle();
    // The objective keeps its place and takes the operation's name; a level is chosen again,
    // and nothing of the other operation's sheet stays on show or in the print buffer.
    headingLabel_->setText(ws_.objectiveText);
    levelPanel_->setChosen(-1);
    pupilsFrame_->setEnabled(false);
    teachersFrame_->setEnabled(false);
    command(CmdStampaAlunni)->hide();
    command(CmdStampaDocenti)->hide();
    command(CmdSalvaPdf)->setEnabled(false);
    clearSheetLabels();
    ws_.printBuffer.fill(QString());
    set_.reset();
    if (levelFrame_->isEnabled())
        levelPanel_->focusButton(0);
    else
        objectivePanel_->focusButton(ws_.worksheetObjectivesSet == 2 ? 3 : 0);
}

void FrmStampaSchede::showSheetTitle()
{
    // The heading says "ADDIZIONI.1   -   ..." or "ADDIZIONI.2   -   ..." by the objectives set;
    // the title names the operation alone, so the two never disagree.
    setWindowTitle(sheetOperationName(ws_.sheetOperation));
}

void FrmStampaSchede::markOperation()
{
    int chosen = -1;
    for (int k = 0; k < operations_->count(); ++k) {
        if (kSheetOperations[k].operation == ws_.sheetOperation)
            chosen = k;
    }
    operations_->setChosen(chosen);
}

void FrmStampaSchede::changeCopies(int step)
{
    const int next = std::clamp(copies_ + step, 1, kMaxSheetCopies);
    if (next == copies_)
        return;
    copies_ = next;
    set_.reset();
    showCopies();
}

void FrmStampaSchede::showCopies()
{
    copiesLabel_->setText(QStringLiteral("Copie diverse: %1").arg(copies_));
}

const QList<SheetCopy> &FrmStampaSchede::currentSet()
{
    if (!set_)
        set_ = generateSheetSet(ws_, ctx_.random, copies_);
    return *set_;
}

PrintOutcome FrmStampaSchede::printSet(PrinterPort &printer)
{
    QList<QStringList> pupils, teachers;
    for (const SheetCopy &sheet : currentSet()) {
        pupils << sheet.pupils;
        teachers << sheet.teachers;
    }
    return printSheetSet(printer, ws_.objectiveText, pupils, teachers);
}

void FrmStampaSchede::salvaPdf()
{
    saveAsPdfWithFeedbackLater(
        this, ctx_, [this](PrinterPort &printer) { return printSet(printer); },
        worksheetPdfName(ws_, ctx_.clock.today()));
}

void FrmStampaSchede::cancellaScheda()
{
    command(CmdStampaAlunni)->hide();
    command(CmdStampaDocenti)->hide();
    clearSheetLabels();
}

void FrmStampaSchede::esci()
{
    close();
}

bool FrmStampaSchede::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == command(CmdSchedaAlunni))
            command(CmdStampaAlunni)->show();
        else if (watched == command(CmdSchedaDocenti))
            command(CmdStampaDocenti)->show();
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmStampaSchede::keyPressEvent(QKeyEvent *event)
{
    const PanelKeyRole role = panelKeyRole(event->key(), event->modifiers(), event->text());
    auto *focused = qobject_cast<PanelButton *>(QApplication::focusWidget());
    // The level buttons all begin with "da": while they are in use their ordinal numbers 1 to 4
    // choose them too.
    if (role == PanelKeyRole::Character && focused && focused->panel() == levelPanel_) {
        const QChar typed = event->text().at(0);
        if (typed >= QLatin1Char('1') && typed <= QLatin1Char('4')) {
            const int index = typed.digitValue() - 1;
            if (levelPanel_->isAvailable(index) && !event->isAutoRepeat())
                levelPanel_->button(index)->press();
            event->accept();
            return;
        }
    }
    // "E" reaches "ESCI" and a digit an objective wherever the focus is; SPACE with the focus
    // on no button starts the scan.
    if (ring_->routeKey(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmStampaSchede::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (ctx_.registry.unloading())
        return;
    // Back to the main screen, as it was left.
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio"))) {
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    }
}

QString worksheetPdfName(const WorksheetState &ws, const QDate &date)
{
    // The objective's own words, without the operation's title before them.
    QString objective = ws.objectiveText;
    const qsizetype dash = objective.indexOf(QStringLiteral("   -   "));
    if (dash >= 0)
        objective = objective.mid(dash + 7);
    QStringList words{sheetOperationName(ws.sheetOperation)};
    QString word;
    for (const QChar c : objective.toLower() + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    words << date.toString(Qt::ISODate);
    return words.join(QLatin1Char('-')).toLower() + QStringLiteral(".pdf");
}

QWidget *openWorksheetScreen(AppContext &context)
{
    if (QWidget *open = context.registry.find(QStringLiteral("FrmStampaSchede"))) {
        open->setWindowState((open->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto *screen = new FrmStampaSchede(context);
    screen->showMaximized();
    return screen;
}
