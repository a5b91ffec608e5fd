#include "screens/worksheet_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "printing/sheet_page.h"
#include "screens/design.h"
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

namespace {

const QColor peach = colorFromBgr(0x00C0E0FF);         // the form
const QColor blue = colorFromBgr(0x00FF0000);          // Label1
const QColor red = colorFromBgr(0x000000FF);           // chosen marker and caption
const QColor lightYellow = colorFromBgr(0x00C0FFFF);   // markers at rest, frames
const QColor darkBlue = colorFromBgr(0x00C00000);      // captions at rest
const QColor darkRed(192, 0, 0);                       // frame captions
const QColor orange = panelFocusColor();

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
    label1_->setText(ws_.objectiveText);
    ws_.sheetLineCount = WorksheetState::kSheetSize;
    ws_.printTarget = 0;
    ws_.printBuffer.fill(QString());
    generateSheet(ws_, ctx_.random);
    frame2_->setEnabled(false);
    frame3_->setEnabled(false);
    frame4_->setEnabled(false);
    markOperation();
    showCopies();
    command(CmdSalvaPdf)->setEnabled(false);
    option1_->focusButton(0);
}

void FrmStampaSchede::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setBackground(client_, peach);
    setCentralWidget(client_);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    const QString arial = QStringLiteral("Arial");

    label1_ = makeLabel(client_, QStringLiteral("Label1"), QString(), designFont(arial, 12, true),
                        blue, QColor(), Qt::AlignLeft | Qt::AlignVCenter);
    layout_->addControl(label1_, QRectF(120, 45, 11670, 435));

    // The sheet. LblOp(0) and LblOp(61) belong to the array but are never shown.
    QFont courier = designFont(QStringLiteral("Courier New"), 9.75, true);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    for (int n = 0; n <= 61; ++n) {
        QLabel *line = makeLabel(client_, QStringLiteral("LblOp(%1)").arg(n), QString(), courier,
                                 Qt::black, QColor(), Qt::AlignLeft | Qt::AlignVCenter);
        line->setWordWrap(false);
        lblOp_.append(line);
        if (n == 0 || n == 61) {
            line->hide();
            layout_->addControl(line, QRectF(-1000, -1000, 0, 0));
        } else {
            layout_->addControl(line, sheetLineRect(n));
        }
    }

    // Objectives: two sets of three on the same three places, the set in use in front.
    frame1_ = makeFrame(client_, QStringLiteral("Frame1"), QStringLiteral("OBIETTIVI 1"), 10, lightYellow, darkRed);
    layout_->addControl(frame1_, QRectF(90, framesTop, 3450, framesHeight));
    option1_ = new ButtonPanel(QStringLiteral("Option1"), this);
    option1_->setShowsFocus(true);
    option1_->setFocusColors(orange, peach);
    for (int i = 0; i < 6; ++i) {
        PanelButton *b =
            option1_->addButton(QString::fromUtf8(kSheetObjectives[i].caption), frame1_);
        b->setFont(designFont(arial, 10, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(90, objectiveTops[i % 3], 2970, objectiveHeight));
        label9_.append(makeMarker(frame1_, QStringLiteral("Label9(%1)").arg(i), lightYellow));
        layout_->addControl(label9_.last(),
                            QRectF(3120, objectiveTops[i % 3], 240, objectiveHeight));
    }
    connect(option1_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseObjectiveButton);

    // Levels
    frame2_ = makeFrame(client_, QStringLiteral("Frame2"), QStringLiteral("LIVELLI"), 10, lightYellow, darkRed);
    layout_->addControl(frame2_, QRectF(3630, framesTop, 2250, framesHeight));
    option2_ = new ButtonPanel(QStringLiteral("Option2"), this);
    option2_->setShowsFocus(true);
    option2_->setFocusColors(orange, peach);
    for (int j = 0; j < 4; ++j) {
        PanelButton *b = option2_->addButton(QString::fromUtf8(kSheetLevels[j].caption), frame2_);
        b->setFont(designFont(arial, 11, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(90, levelTops[j], 1800, levelHeight));
        label10_.append(makeMarker(frame2_, QStringLiteral("Label10(%1)").arg(j), lightYellow));
        layout_->addControl(label10_.last(), QRectF(1950, levelTops[j], 240, levelHeight));
    }
    connect(option2_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseLevelButton);

    frame3_ = makeFrame(client_, QStringLiteral("Frame3"), QStringLiteral("ALUNNI"), 10, lightYellow, darkRed);
    layout_->addControl(frame3_, QRectF(5970, framesTop, 2880, framesHeight));
    frame4_ = makeFrame(client_, QStringLiteral("Frame4"), QStringLiteral("DOCENTI"), 10, lightYellow, darkRed);
    layout_->addControl(frame4_, QRectF(8910, framesTop, 2880, framesHeight));

    // The command buttons and the objectives-set label make one panel, so that a keyboard user
    // types "V", "S" or "C" and then picks one of the two buttons that share it with ENTER, and a
    // switch user reaches each of them with SPACE (the print buttons once they are on show).
    commands_ = new ButtonPanel(QStringLiteral("comandi"), this);
    commands_->setShowsFocus(true);
    commands_->setFocusColors(orange, peach);
    struct CommandDesign {
        const char *name;
        const char *caption;
        QWidget *parent;
        QRectF rect;
        double points;
    };
    const CommandDesign designs[] = {
        {"CmdSchedaAlunni", "VISUALIZZA SCHEDA ALUNNI", frame3_, {90, 300, 2700, 630}, 10},
        {"CmdStampaAlunni", "STAMPA SCHEDA ", frame3_, {90, 990, 2700, 480}, 10},
        {"CmdSchedaDocenti", "VISUALIZZA SCHEDA DOCENTI", frame4_, {90, 300, 2700, 630}, 10},
        {"CmdStampaDocenti", "STAMPA SCHEDA", frame4_, {90, 990, 2700, 480}, 10},
        {"CmdRicomincia", "CANCELLA SCHEDA", client_, {6060, 7125, 5640, 510}, 11},
        {"Command1", "ESCI", client_, {6060, 7695, 5640, 510}, 11},
        {"lblCambiaObSchede", "Clicca per cambiare gli obiettivi", frame1_,
         {90, 270, 3270, 345}, 9},
        {"CmdSalvaPdf", "SALVA PDF", client_, {9630, bandTop, 2160, bandHeight}, 11},
    };
    for (const CommandDesign &d : designs) {
        PanelButton *b = commands_->addButton(QString::fromUtf8(d.caption), d.parent);
        b->setObjectName(QString::fromUtf8(d.name));
        b->setFont(designFont(arial, d.points, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, d.rect);
    }
    // The two wide buttons lie across the lower part of the last two frames.
    command(CmdRicomincia)->raise();
    command(Command1)->raise();
    command(LblCambiaObSchede)->setCaptionColor(red);
    command(CmdStampaAlunni)->hide();
    command(CmdStampaDocenti)->hide();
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

    // The band below the frames: the operation of the sheets, then how many different sheets.
    operations_ = new ButtonPanel(QStringLiteral("OptionOperazione"), this);
    operations_->setShowsFocus(true);
    operations_->setFocusColors(orange, peach);
    for (int k = 0; k < int(kSheetOperations.size()); ++k) {
        PanelButton *b =
            operations_->addButton(QString::fromUtf8(kSheetOperations[k].caption), client_);
        b->setFont(designFont(arial, 10, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(90 + k * 1500, bandTop, 1440, bandHeight));
    }
    connect(operations_, &ButtonPanel::pressed, this, &FrmStampaSchede::chooseOperationButton);

    lblCopie_ = makeLabel(client_, QStringLiteral("LblCopie"), QString(),
                          designFont(arial, 11, true), darkRed, QColor(),
                          Qt::AlignRight | Qt::AlignVCenter);
    layout_->addControl(lblCopie_, QRectF(6090, bandTop, 2250, bandHeight));
    copiesPanel_ = new ButtonPanel(QStringLiteral("copie"), this);
    copiesPanel_->setShowsFocus(true);
    copiesPanel_->setFocusColors(orange, peach);
    const struct {
        const char *name;
        const char *caption;
        double left;
    } steps[] = {{"CmdMenoCopie", "-", 8430}, {"CmdPiuCopie", "+", 9000}};
    for (const auto &step : steps) {
        PanelButton *b = copiesPanel_->addButton(QString::fromUtf8(step.caption), client_);
        b->setObjectName(QString::fromUtf8(step.name));
        b->setFont(designFont(arial, 14, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(step.left, bandTop, 510, bandHeight));
    }
    connect(copiesPanel_, &ButtonPanel::pressed, this,
            [this](int index) { changeCopies(index == 0 ? -1 : 1); });

    ring_ = new ScanRing({option1_, option2_, commands_, operations_, copiesPanel_}, this);
}

PanelButton *FrmStampaSchede::command(Command which) const
{
    return commands_->button(which);
}

void FrmStampaSchede::showObjectivesSet()
{
    const bool first = ws_.worksheetObjectivesSet != 2;
    frame1_->setTitle(first ? QStringLiteral("OBIETTIVI 1") : QStringLiteral("OBIETTIVI 2"));
    const int front = first ? 0 : 3;
    const int back = first ? 3 : 0;
    // The set behind is hidden, not only covered, so neither keys nor SPACE reach it.
    for (int slot = 0; slot < 3; ++slot) {
        option1_->button(back + slot)->hide();
        label9_[back + slot]->hide();
        option1_->button(front + slot)->show();
        option1_->button(front + slot)->raise();
        label9_[front + slot]->show();
        label9_[front + slot]->raise();
    }
}

void FrmStampaSchede::resetObjectiveMarks()
{
    for (int i = 0; i < 6; ++i) {
        setBackground(label9_[i], lightYellow);
        option1_->button(i)->setCaptionColor(darkBlue);
    }
}

void FrmStampaSchede::resetLevelMarks()
{
    for (int j = 0; j < 4; ++j) {
        setBackground(label10_[j], lightYellow);
        option2_->button(j)->setCaptionColor(darkBlue);
    }
}

void FrmStampaSchede::clearSheetLabels()
{
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n)
        lblOp_[n]->clear();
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
    resetObjectiveMarks();
    label9_[index]->raise();
    setBackground(label9_[index], red);
    option1_->button(index)->setCaptionColor(red);
    label1_->setText(ws_.objectiveText);
    frame2_->setEnabled(true);
    frame3_->setEnabled(false);
    frame4_->setEnabled(false);
    command(CmdSalvaPdf)->setEnabled(false);
    set_.reset();
    // The levels come next; the focus must not stay behind on a frame just disabled.
    option2_->focusButton(0);
}

void FrmStampaSchede::chooseLevelButton(int index)
{
    if (index < 0 || index >= int(kSheetLevels.size()))
        return;
    resetLevelMarks();
    chooseSheetLevel(ws_, index);
    frame3_->setEnabled(true);
    focusViewButton(CmdSchedaAlunni);
    label1_->setText(ws_.objectiveText + QStringLiteral("   -   ") + ws_.levelText);
    generateSheet(ws_, ctx_.random);
    set_.reset();
    command(CmdSalvaPdf)->setEnabled(true);
    setBackground(label10_[index], red);
    option2_->button(index)->setCaptionColor(red);
}

void FrmStampaSchede::cambiaObiettivi()
{
    resetObjectiveMarks();
    resetLevelMarks();
    frame2_->setEnabled(false);
    frame3_->setEnabled(false);
    command(CmdSalvaPdf)->setEnabled(false);
    ws_.worksheetObjectivesSet = ws_.worksheetObjectivesSet == 1 ? 2 : 1;
    showObjectivesSet();
}

void FrmStampaSchede::visualizzaSchedaAlunni()
{
    clearSheetLabels();
    frame4_->setEnabled(true);
    focusViewButton(CmdSchedaDocenti);
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n) {
        ws_.sheetPos = Integer(n);
        generateSheetLine(ws_, ctx_.random);
        lblOp_[n]->setText(ws_.sheetLines[n]);
        ws_.printBuffer[n] = ws_.sheetLines[n];
    }
    set_.reset();
}

void FrmStampaSchede::visualizzaSchedaDocenti()
{
    clearSheetLabels();
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n) {
        lblOp_[n]->setText(ws_.sheetAnswerLines[n]);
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
    setWindowTitle(worksheetWindowTitle(ws_.sheetOperation, ctx_.state.exeBaseName));
    // The objective keeps its place and takes the operation's name; a level is chosen again,
    // and nothing of the other operation's sheet stays on show or in the print buffer.
    label1_->setText(ws_.objectiveText);
    resetLevelMarks();
    frame3_->setEnabled(false);
    frame4_->setEnabled(false);
    command(CmdStampaAlunni)->hide();
    command(CmdStampaDocenti)->hide();
    command(CmdSalvaPdf)->setEnabled(false);
    clearSheetLabels();
    ws_.printBuffer.fill(QString());
    set_.reset();
    if (frame2_->isEnabled())
        option2_->focusButton(0);
    else
        option1_->focusButton(ws_.worksheetObjectivesSet == 2 ? 3 : 0);
}

void FrmStampaSchede::markOperation()
{
    for (int k = 0; k < operations_->count(); ++k) {
        const bool chosen = kSheetOperations[k].operation == ws_.sheetOperation;
        operations_->button(k)->setCaptionColor(chosen ? red : darkBlue);
    }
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
    lblCopie_->setText(QStringLiteral("Copie diverse: %1").arg(copies_));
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
    if (role == PanelKeyRole::Character && focused && focused->panel() == option2_) {
        const QChar typed = event->text().at(0);
        if (typed >= QLatin1Char('1') && typed <= QLatin1Char('4')) {
            const int index = typed.digitValue() - 1;
            if (option2_->isAvailable(index) && !event->isAutoRepeat())
                option2_->button(index)->press();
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
