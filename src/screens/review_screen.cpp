/*
 * Walks a pupil through a review in steps: they choose their name from the record book (eight
 * names a page) or type a new one on the letter board, then choose an operation, then an
 * objective. showStep switches the frame, the question and the commands for each step. Choosing
 * the objective starts the drill. If the book holds facts in review or slow state for that pupil
 * and operation, the drill draws its problems from those facts; otherwise the pupil is offered a
 * normal drill at the main screen's level. The drill's choices are written into the program-wide
 * state and given back when the drill's screen is destroyed, and closing the review without a
 * drill brings the main screen back.
 */
#include "screens/review_screen.h"

#include "core/access_settings.h"
#include "core/drill_settings.h"
#include "engine/drill_record.h"
#include "engine/problem_source.h"
#include "input/button_panel.h"
#include "input/colors.h"
#include "input/highlight.h"
#include "input/letter_board.h"
#include "input/scan_ring.h"
#include "printing/certificate.h"
#include "record/fluency_settings.h"
#include "record/record_book.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/message_panel.h"
#include "screens/proportional_layout.h"
#include "screens/record_keeper.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {

// The design's full size, in the same twips as every rectangle below, given to the proportional
// layout.
constexpr double kDesignWidth = 11910;
constexpr double kDesignHeight = 8340;

// The choices stand in one frame, one step at a time; the commands below it.
const QRectF kChoiceFrame(300, 1980, 11310, 4620);
// Four command buttons 2700 wide in one row, with gaps of 170: 300 + 2700 = 3000, and the next
// starts at 3170. The last ends at 11610, the frame's right edge.
constexpr double kCommandTop = 6780, kCommandHeight = 1260, kCommandWidth = 2700;
constexpr double kCommandLefts[4] = {300, 3170, 6040, 8910};

// Eight pupils a page, in two columns of four.
constexpr double kPupilLefts[2] = {180, 5745};
// Pupil button i goes to column i / 4 and row i % 4. For example, i = 5 gives left 5745 and top
// 420 + 1 * 1040 = 1460. The fourth row ends at 3540 + 930 = 4470, inside the frame's 4620.
constexpr double kPupilTop = 420, kPupilHeight = 930, kPupilPitch = 1040, kPupilWidth = 5385;

// Five operation buttons, one above the other: the last starts at 400 + 4 * 830 = 3720 and ends at
// 4480.
constexpr double kOperationTop = 400, kOperationHeight = 760, kOperationPitch = 830;

constexpr double kObjectiveLefts[2] = {180, 5745};
// Three objectives a column, in two columns: button i takes column i / 3 and row i % 3, so the
// layout has room for six objectives.
constexpr double kObjectiveTop = 420, kObjectiveHeight = 1250, kObjectivePitch = 1370;

// Indices of the command panel's buttons, in the order the rows below add them.
enum Command { AltriNomi, NuovoNome, Indietro, Esci };

// mode is the operation code written into the program-wide state and passed to operationModeName
// and reviewCandidates.
struct OperationChoice {
    const char *caption;
    int mode;
};
// The four operations and the mixed drill, which takes facts of all four.
constexpr OperationChoice kOperations[] = {
    {"+   Addizioni", 1},       {"-   Sottrazioni", 2}, {"x   Moltiplicazioni", 4},
    {":   Divisioni", 5},       {"Tutte e quattro", 7},
};

// What the drill changes in the program-wide state, to give it back afterwards.
struct DrillChoices {
    Integer operationMode = 0;
    QString objectiveText;
    Integer layoutCodeMin = 0, layoutCodeMax = 0;
    Integer levelNumber = 0, rangeMin = 0, rangeMax = 0;
    QString levelText;
    QString pupilName;

    // Copies exactly the fields openDrill rewrites; restore writes back the same set.
    static DrillChoices of(const ProgramState &s)
    {
        return {s.operationMode, s.objectiveText, s.layoutCodeMin, s.layoutCodeMax,
                s.levelNumber,   s.rangeMin,      s.rangeMax,      s.levelText,
                s.pupilName};
    }
    void restore(ProgramState &s) const
    {
        s.operationMode = operationMode;
        s.objectiveText = objectiveText;
        s.layoutCodeMin = layoutCodeMin;
        s.layoutCodeMax = layoutCodeMax;
        s.levelNumber = levelNumber;
        s.rangeMin = rangeMin;
        s.rangeMax = rangeMax;
        s.levelText = levelText;
        s.pupilName = pupilName;
    }
};

// Closing the main screen saves the objectives file, which holds the operation: while a drill
// of the review is open, the main screen's own operation is put back first. (The rest waits for
// the drill's screen to go, which keeps the drill under the pupil's name.)
class MainScreenClosing : public QObject {
public:
    // Parented to the drill's screen, so it is deleted with that screen, and Qt then drops it from
    // the main screen's filters.
    MainScreenClosing(QWidget *drill, ProgramState &state, Integer operationMode)
        : QObject(drill), state_(state), operationMode_(operationMode)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the operation is put back here. The base filter returns false, so the Close still
        // reaches the main screen.
        if (event->type() == QEvent::Close)
            state_.operationMode = operationMode_;
        return QObject::eventFilter(watched, event);
    }

private:
    ProgramState &state_;
    Integer operationMode_;
};

// "le addizioni", ..., "tutte le operazioni": as it follows "per".
QString operationsPhrase(int mode)
{
    // Mode 7's name stands on its own; the other names take the article "le".
    return mode == 7 ? operationModeName(mode) : QStringLiteral("le ") + operationModeName(mode);
}

// With no record keeper the list is empty, so no facts count as weak and startDrill offers a
// normal drill.
QList<FactMeetings> meetingsOf(RecordKeeper *keeper, const QString &pupil)
{
    return keeper ? keeper->book().factMeetingsOf(pupil) : QList<FactMeetings>{};
}

} // namespace

FrmRipasso::FrmRipasso(AppContext &context, QWidget *parent)
    : QMainWindow(parent), ctx_(context)
{
    setObjectName(QStringLiteral("FrmRipasso"));
    // The screen is deleted once closed; openReviewScreen finds it in the registry by this object
    // name only while it exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ctx_.state.exeBaseName + QStringLiteral(" - Ripasso"));
    ctx_.registry.add(this);
    buildControls();
    // Taken after the controls are built, so each control's design rectangle is known to the
    // layout.
    layout_->captureLayout();

    // With no record keeper the list stays empty: the pupil step shows no names, and showPage puts
    // the focus on "Nuovo nome".
    if (ctx_.recordKeeper)
        pupils_ = ctx_.recordKeeper->book().pupilsNewestFirst();
    showStep(Step::Pupil);
}

void FrmRipasso::buildControls()
{
    using namespace colours;
    using K = DesignKind;
    constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

    QList<DesignRow> rows{
        // kind, name, caption, twips, font, foreground, background, parent, panel, alignment
        {K::RoundedShape, "Shape1", "", QRectF(1500, 90, 8910, 1260), {}, {}, orange},
        {K::Label, "lblDomanda", "Chi sei?", QRectF(1650, 150, 8610, 1140), {36}, darkBlue, {},
         "", "", centred, ProportionalLayout::Dock::None, NoWrap},
        {K::Label, "lblScelte", "", QRectF(300, 1440, 11310, 480), {16}, darkRed, paleYellow, "",
         "", leftMiddle, ProportionalLayout::Dock::None, NoWrap},
        {K::Frame, "fraAlunni", "ALUNNI", kChoiceFrame, {12}, darkRed, lightYellow},
        {K::Frame, "fraOperazione", "OPERAZIONE", kChoiceFrame, {12}, darkRed, lightYellow, "", "",
         {}, ProportionalLayout::Dock::None, Hidden},
        {K::Frame, "fraObiettivo", "OBIETTIVO", kChoiceFrame, {12}, darkRed, lightYellow, "", "",
         {}, ProportionalLayout::Dock::None, Hidden},
        // The name and the letter board take the room of the choices, the line above them and
        // the commands, so the keys stay large on a small display.
        {K::Box, "fraNome", "", QRectF(300, 1440, 11310, 6810), {}, {}, lightYellow, "", "", {},
         ProportionalLayout::Dock::None, Hidden},
        {K::Label, "lblNome", "", QRectF(150, 90, 11010, 780), {28}, darkBlue, paleYellow,
         "fraNome", "", centred, ProportionalLayout::Dock::None, NoWrap},
    };
    // Captions are blank here; showPage fills them from the current page of pupils.
    for (int i = 0; i < kPupilsPerPage; ++i) {
        rows.append({K::Button, "", "",
                     QRectF(kPupilLefts[i / 4], kPupilTop + (i % 4) * kPupilPitch, kPupilWidth,
                            kPupilHeight),
                     {20}, darkBlue, {}, "fraAlunni", "Alunni"});
    }
    for (int i = 0; i < int(std::size(kOperations)); ++i) {
        rows.append({K::Button, "", QString::fromUtf8(kOperations[i].caption),
                     QRectF(1500, kOperationTop + i * kOperationPitch, 8310, kOperationHeight),
                     {20}, darkBlue, {}, "fraOperazione", "Operazione"});
    }
    for (int i = 0; i < int(kObjectives.size()); ++i) {
        rows.append({K::Button, "", QString::fromUtf8(kObjectives[i].caption),
                     QRectF(kObjectiveLefts[i / 3], kObjectiveTop + (i % 3) * kObjectivePitch,
                            kPupilWidth, kObjectiveHeight),
                     {16}, darkBlue, {}, "fraObiettivo", "Obiettivo"});
    }
    // The order must match the Command enum, since the panel reports a press by this index.
    const char *commands[] = {"Altri nomi", "Nuovo nome", "Indietro", "Esci"};
    for (int i = 0; i < 4; ++i) {
        rows.append({K::Button, "", commands[i],
                     QRectF(kCommandLefts[i], kCommandTop, kCommandWidth, kCommandHeight), {16},
                     darkBlue, {}, "", "Comandi"});
    }

    client_ = makeClientArea(this, lightYellow);
    layout_ = new ProportionalLayout(client_, QSizeF(kDesignWidth, kDesignHeight));
    DesignBuilder design(client_, layout_, this);
    design.build(rows);

    question_ = design.control<QLabel>(QStringLiteral("lblDomanda"));
    choices_ = design.control<QLabel>(QStringLiteral("lblScelte"));
    pupilFrame_ = design.control<QGroupBox>(QStringLiteral("fraAlunni"));
    operationFrame_ = design.control<QGroupBox>(QStringLiteral("fraOperazione"));
    objectiveFrame_ = design.control<QGroupBox>(QStringLiteral("fraObiettivo"));
    nameFrame_ = design.control(QStringLiteral("fraNome"));
    nameLabel_ = design.control<QLabel>(QStringLiteral("lblNome"));
    nameLabel_->setAccessibleName(QStringLiteral("Nome"));

    pupilPanel_ = design.panel(QStringLiteral("Alunni"));
    operationPanel_ = design.panel(QStringLiteral("Operazione"));
    objectivePanel_ = design.panel(QStringLiteral("Obiettivo"));
    commandPanel_ = design.panel(QStringLiteral("Comandi"));
    for (ButtonPanel *panel : {pupilPanel_, operationPanel_, objectivePanel_, commandPanel_})
        panel->setShowsFocus(true);
    // A pupil's initial may be a command's ("Nuovo nome", "Esci"): the key goes through both.
    pupilPanel_->setLettersReachRing(true);
    commandPanel_->setLettersReachRing(true);
    connect(pupilPanel_, &ButtonPanel::pressed, this, &FrmRipasso::choosePupilButton);
    connect(operationPanel_, &ButtonPanel::pressed, this, &FrmRipasso::chooseOperationButton);
    connect(objectivePanel_, &ButtonPanel::pressed, this, &FrmRipasso::chooseObjectiveButton);
    connect(commandPanel_, &ButtonPanel::pressed, this, [this](int index) {
        switch (index) {
        case AltriNomi: nextPage(); break;
        case NuovoNome: newName(); break;
        case Indietro: back(); break;
        case Esci: esci(); break;
        default: break;
        }
    });
    // One ring over all four panels; keyPressEvent hands keys to it first.
    ring_ = new ScanRing({pupilPanel_, operationPanel_, objectivePanel_, commandPanel_}, this);

    // The board is not a design row, so placeLetterBoard positions it each time the layout is
    // applied.
    board_ = new LetterBoard(nameFrame_);
    board_->setObjectName(QStringLiteral("LetterBoard"));
    connect(board_, &LetterBoard::nameChanged, nameLabel_, &QLabel::setText);
    connect(board_, &LetterBoard::finished, this, &FrmRipasso::nameWritten);
    connect(layout_, &ProportionalLayout::layoutApplied, this, [this] { placeLetterBoard(); });
}

// Any index outside the table gives 0, which chooseOperationButton ignores. Index 4 gives mode 7.
int FrmRipasso::modeOfOperationButton(int index)
{
    return index >= 0 && index < int(std::size(kOperations)) ? kOperations[index].mode : 0;
}

// Read from the settings file on every call: once per startDrill and once more for each review
// source.
FluencyTimes FrmRipasso::fluencyTimes(const AppContext &context)
{
    // The times the facts' states are judged by: the teacher's own, set on the fact map.
    return loadFluencyTimes(accessSettingsPath(context.state));
}

QString FrmRipasso::summary() const
{
    if (step_ == Step::Pupil)
        return QStringLiteral("Scegli il tuo nome; se non c'è, scegli Nuovo nome");
    QString text;
    if (!pupil_.isEmpty())
        text = QStringLiteral("Alunno: ") + pupil_;
    // The operation is shown only at the objective step. After "Indietro" from there,
    // operationMode_ still holds the old choice, which is not yet confirmed.
    if (operationMode_ != 0 && step_ == Step::Objective)
        text += QStringLiteral("     Operazione: ") + operationModeName(operationMode_);
    return text;
}

void FrmRipasso::showStep(Step step)
{
    step_ = step;
    pupilFrame_->setVisible(step == Step::Pupil);
    operationFrame_->setVisible(step == Step::Operation);
    objectiveFrame_->setVisible(step == Step::Objective);
    nameFrame_->setVisible(step == Step::Name);
    choices_->setVisible(step != Step::Name);
    // Every command is hidden while the name is typed; the lines below then narrow down which
    // commands the other steps show.
    for (int i = 0; i < commandPanel_->count(); ++i)
        commandPanel_->button(i)->setVisible(step != Step::Name);
    // With eight names a page, a ninth pupil brings out "Altri nomi".
    commandPanel_->button(AltriNomi)->setVisible(step == Step::Pupil
                                                 && pupils_.size() > kPupilsPerPage);
    commandPanel_->button(NuovoNome)->setVisible(step == Step::Pupil);
    commandPanel_->button(Indietro)->setVisible(step == Step::Operation
                                                || step == Step::Objective);

    switch (step) {
    case Step::Pupil:
        question_->setText(QStringLiteral("Chi sei?"));
        showPage();
        break;
    case Step::Name:
        question_->setText(QStringLiteral("Scrivi il tuo nome"));
        // Pointing chooses a letter directly, with no rows in turn.
        board_->setDirect(ctx_.access.inputMethod == AccessSettings::InputMethod::Dwell);
        // Each visit to the name step starts from an empty name, on the board and on the label
        // alike.
        board_->setName(QString());
        nameLabel_->setText(QString());
        nameFrame_->raise();
        // Called after step_ is set, since placeLetterBoard does nothing outside the name step.
        placeLetterBoard();
        break;
    case Step::Operation:
        question_->setText(QStringLiteral("Quale operazione?"));
        operationPanel_->focusButton(0);
        break;
    case Step::Objective:
        question_->setText(QStringLiteral("Quale obiettivo?"));
        objectivePanel_->focusButton(0);
        break;
    }
    // Last, because summary reads the step and the choices just set.
    choices_->setText(summary());
}

// For example, with 11 pupils, page 1 fills buttons 0 to 2 with pupils 8 to 10 and hides the other
// five buttons.
void FrmRipasso::showPage()
{
    const int first = page_ * kPupilsPerPage;
    for (int i = 0; i < kPupilsPerPage; ++i) {
        PanelButton *button = pupilPanel_->button(i);
        const int k = first + i;
        button->setCaption(k < pupils_.size() ? pupils_[k] : QString());
        button->setVisible(k < pupils_.size());
    }
    // On a page with no name to focus, the focus goes to "Nuovo nome".
    if (pupilPanel_->isAvailable(0))
        pupilPanel_->focusButton(0);
    else
        commandPanel_->focusButton(NuovoNome);
}

void FrmRipasso::placeLetterBoard()
{
    if (step_ != Step::Name)
        return;
    const int w = nameFrame_->width(), h = nameFrame_->height();
    // The margin is at least 4 px, or a sixtieth of the frame's width: a frame 1200 px wide gives
    // 20.
    const int margin = qMax(4, w / 60);
    board_->setGeometry(margin, nameLabel_->geometry().bottom() + margin, w - 2 * margin,
                        h - nameLabel_->geometry().bottom() - 2 * margin);
    // The captions grow with the screen's, but never taller than a row of keys leaves room for.
    QFont keys = designFont(QStringLiteral("Arial"), 20 * layout_->fontScale(), true);
    const int rows = int(LetterBoard::layout().size());
    // Room for a caption is half a row's height. For example, a board 400 px high with 4 rows
    // leaves 50 px, so a font 80 px tall is scaled by 50 / 80, with a floor of 6 points. A room of
    // 0 leaves the font as it is.
    const int roomPx = board_->height() / (2 * rows);
    const int heightPx = QFontMetrics(keys).height();
    if (roomPx > 0 && heightPx > roomPx)
        keys.setPointSizeF(qMax(6.0, keys.pointSizeF() * roomPx / heightPx));
    board_->setKeyFont(keys);
    // Also gives the focus to the key in turn.
    board_->setHighlightWidth(highlightWidth(size(), ctx_.access.highlightSize));
}

void FrmRipasso::choosePupilButton(int index)
{
    // The index counts from the top of the current page: index 2 on page 1 is pupil 10.
    const int k = page_ * kPupilsPerPage + index;
    if (index < 0 || index >= kPupilsPerPage || k >= pupils_.size())
        return;
    pupil_ = pupils_[k];
    showStep(Step::Operation);
}

void FrmRipasso::nextPage()
{
    // Rounds the page count up: 17 pupils make 3 pages, and after the third page comes the first
    // again. With no pupils, pages is 0 and page_ stays 0.
    const int pages = int((pupils_.size() + kPupilsPerPage - 1) / kPupilsPerPage);
    page_ = pages > 0 ? (page_ + 1) % pages : 0;
    showPage();
}

void FrmRipasso::newName()
{
    showStep(Step::Name);
}

void FrmRipasso::nameWritten()
{
    // Trimmed first, so a name made only of spaces counts as empty.
    const QString name = normalisePupilName(board_->name().trimmed());
    if (name.isEmpty()) {
        // "Fine" with no name: back to the names.
        showStep(Step::Pupil);
        return;
    }
    // A name already in the book is that pupil.
    if (!pupils_.contains(name))
        pupils_.prepend(name);
    page_ = 0;
    pupil_ = name;
    showStep(Step::Operation);
}

void FrmRipasso::chooseOperationButton(int index)
{
    const int mode = modeOfOperationButton(index);
    if (mode == 0)
        return;
    operationMode_ = mode;
    showStep(Step::Objective);
}

void FrmRipasso::chooseObjectiveButton(int index)
{
    if (index < 0 || index >= int(kObjectives.size()))
        return;
    // Objectives are numbered from 1 for startDrill and chooseObjective.
    startDrill(index + 1);
}

void FrmRipasso::back()
{
    if (step_ == Step::Objective)
        showStep(Step::Operation);
    else if (step_ == Step::Operation)
        showStep(Step::Pupil);
}

void FrmRipasso::esci()
{
    close();
}

void FrmRipasso::startDrill(int objective)
{
    // Read once here and handed on, so the first review drill uses these same facts instead of
    // reading them again.
    const auto candidates = reviewCandidates(meetingsOf(ctx_.recordKeeper, pupil_),
                                             operationMode_, fluencyTimes(ctx_));
    // A review drill starts only if at least one fact is in Review or Slow state; other candidates
    // alone lead to the question below.
    const bool weak = std::any_of(candidates.begin(), candidates.end(), [](const auto &c) {
        return c.status.state == FactState::Review || c.status.state == FactState::Slow;
    });
    if (weak) {
        openDrill(objective, candidates, true);
        return;
    }
    const int answer = MessagePanel::ask(
        this, QStringLiteral("frmNienteDaRipassare"), ctx_.state.exeBaseName,
        pupil_ + QStringLiteral(", per ") + operationsPhrase(operationMode_)
            + QStringLiteral(" non hai niente da ripassare.\nVuoi fare un esercizio normale?"),
        {{QStringLiteral("Esercizio normale"), QStringLiteral("cmdNormale")},
         {QStringLiteral("Indietro"), QStringLiteral("cmdIndietro")}});
    // 0 is the first choice, "Esercizio normale". Otherwise the focus goes back to the chosen
    // objective, whose button index is objective - 1.
    if (answer == 0)
        openDrill(objective, candidates, false);
    else
        objectivePanel_->focusButton(objective - 1);
}

void FrmRipasso::openDrill(int objective, const QList<ReviewPlan::Candidate> &candidates,
                           bool review)
{
    // With no way to open a drill, nothing changes and the review stays on the objective step.
    if (!ctx_.openSetUpDrill)
        return;
    ProgramState &state = ctx_.state;
    // Taken before any field is written, so restoring gives back the main screen's own choices.
    const DrillChoices before = DrillChoices::of(state);

    DrillSetup setup;
    state.operationMode = Integer(operationMode_);
    setup.objectiveLine = chooseObjective(state, objective);
    state.pupilName = pupil_;
    if (review) {
        // The facts set the numbers: no level.
        state.levelNumber = 0;
        state.rangeMin = state.rangeMax = 0;
        state.levelText = QStringLiteral("RIPASSO");
        setup.levelLine = QStringLiteral("Ripasso di ") + pupil_;
        // The first drill takes the facts just read; "Ricomincia" reads them again, with the
        // drill just kept.
        auto firstRead = std::make_shared<std::optional<QList<ReviewPlan::Candidate>>>(candidates);
        setup.source = std::make_shared<ReviewProblems>(
            [keeper = ctx_.recordKeeper, pupil = pupil_, mode = operationMode_,
             fluency = fluencyTimes(ctx_), firstRead] {
                if (*firstRead) {
                    QList<ReviewPlan::Candidate> first = std::move(**firstRead);
                    firstRead->reset();
                    return first;
                }
                return reviewCandidates(meetingsOf(keeper, pupil), mode, fluency);
            },
            ctx_.random);
    } else {
        // The main screen's level, or the first when none is chosen there yet.
        const int level = state.levelNumber >= 1 && state.levelNumber <= int(kLevels.size())
                              ? state.levelNumber
                              : 1;
        setup.levelLine = chooseLevel(state, level);
    }

    QWidget *drill = ctx_.openSetUpDrill(ctx_, setup);
    if (!drill) {
        // The drill did not open: the state is given back at once, and the review stays open.
        before.restore(state);
        return;
    }
    // The registry is the context object, so the restore runs when the drill's screen is destroyed
    // as long as the registry still exists. The state is taken by reference and the snapshot by
    // copy.
    connect(drill, &QObject::destroyed, &ctx_.registry,
            [&state, before] { before.restore(state); });
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio")))
        main->installEventFilter(new MainScreenClosing(drill, state, before.operationMode));
    // Set before close(), so closeEvent does not bring the main screen forward over the drill.
    drillOpened_ = true;
    close();
}

void FrmRipasso::keyPressEvent(QKeyEvent *event)
{
    // Keys the ring does not route go on to the window's usual handling.
    if (ring_->routeKey(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmRipasso::closeEvent(QCloseEvent *event)
{
    event->accept();
    // While the program unloads, or once a drill has taken over, the main screen is left alone.
    if (ctx_.registry.unloading() || drillOpened_)
        return;
    // Back to the main screen, as it was left.
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio"))) {
        // Clears only the minimized bit, so a maximized main screen comes back maximized.
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    }
}

QWidget *openReviewScreen(AppContext &context)
{
    // An open review is brought forward as it stands, on whatever step it was left at, instead of
    // being built again.
    if (QWidget *open = context.registry.find(QStringLiteral("FrmRipasso"))) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto *screen = new FrmRipasso(context);
    screen->showMaximized();
    return screen;
}
