#include "screens/exercise_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/record_keeper.h"
#include "screens/proportional_layout.h"
#include "screens/twips.h"
#include "speech/drill_narrator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kDesignWidth = 11925;
constexpr double kDesignHeight = 8595;

// The problem band. Number problems: three slots for the numbers with the two signs between
// them. Sign problems: three numbers with the two places between them where the operation
// sign and the sign to choose go.
constexpr double kProblemLeft = 150, kProblemTop = 1440, kProblemWidth = 11625,
                 kProblemHeight = 2760;
constexpr double kCellTop = 120, kCellHeight = 1650;
constexpr double kCorrectionTop = 1800, kCorrectionHeight = 840;
constexpr double kSlotWidth = 2700, kSignWidth = 1200;
constexpr double kSlotLefts[3] = {555, 555 + kSlotWidth + kSignWidth,
                                  555 + 2 * (kSlotWidth + kSignWidth)};
constexpr double kSignLefts[2] = {kSlotLefts[0] + kSlotWidth, kSlotLefts[1] + kSlotWidth};
// The cross over the number answer starts 700 twips inside the cell; it is as wide as what is
// left of the cell after the same margin on the other side.
constexpr double kCrossInset = 700;
constexpr double kGapWidth = 1500;
constexpr double kSignProblemLefts[5] = {
    262, 262 + kSlotWidth, 262 + kSlotWidth + kGapWidth, 262 + 2 * kSlotWidth + kGapWidth,
    262 + 2 * kSlotWidth + 2 * kGapWidth};

// The bottom band: the verdict and the statistics on the left, the panel stack on the right.
constexpr double kPanelLeft = 6075, kPanelTop = 5325, kPanelWidth = 5700, kPanelHeight = 3120;

} // namespace

// --- The strike-out line -------------------------------------------------------------------

ExerciseLine::ExerciseLine(QWidget *parent, const QString &name, const QColor &color)
    : QWidget(parent), color_(color)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

int ExerciseLine::penWidth() const
{
    // Thick enough to be seen across the room, growing a little with the cross, yet thin
    // enough to leave the crossed answer readable.
    const QRect box = QRect(from_, to_).normalized();
    return qBound(3, qMin(box.width(), box.height()) / 24, 7);
}

void ExerciseLine::setEnds(QPoint from, QPoint to)
{
    from_ = from;
    to_ = to;
    const int margin = penWidth();
    setGeometry(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
    update();
}

void ExerciseLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A little see-through, so the answer shows under the cross.
    QColor color = color_;
    color.setAlpha(200);
    painter.setPen(QPen(color, penWidth(), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from_ - pos(), to_ - pos());
}

// --- The screen ----------------------------------------------------------------------------

FrmOperativo::FrmOperativo(AppContext &context, QWidget *parent)
    : FrmOperativo(context, DrillSetup{}, parent)
{
}

FrmOperativo::FrmOperativo(AppContext &context, const DrillSetup &setup, QWidget *parent)
    : QMainWindow(parent), ctx_(context), setup_(setup)
{
    setObjectName(QStringLiteral("FrmOperativo"));
    setAttribute(Qt::WA_DeleteOnClose);
    ctx_.registry.add(this);
    buildControls();
    buildMenus();
    narrator_ = new DrillNarrator(ctx_.speaker, [&ctx = ctx_] { return ctx.access.speech; }, this);
    engine_ = std::make_unique<ExerciseEngine>(ctx_.state, ctx_.random, ctx_.clock, *this);
    // Before the first problem is posed. The book keeps the drill before the last answer is said.
    if (ctx_.recordKeeper)
        engine_->addObserver(ctx_.recordKeeper);
    engine_->addObserver(narrator_);
    engine_->setProblemSource(setup_.source.get());
    connect(layout_, &ProportionalLayout::layoutApplied, this, &FrmOperativo::layoutApplied);

    // Opening, in this order.
    layout_->captureLayout();
    setHeaderLines();
    engine_->startDrill();
}

FrmOperativo::~FrmOperativo()
{
    // A screen deleted without closing still leaves its drill in the book.
    engine_->leaveDrill();
    // The layout's signal must not reach a screen that is half gone.
    disconnect(layout_, nullptr, this, nullptr);
}

namespace {

using namespace colours;
using K = DesignKind;
using Dock = ProportionalLayout::Dock;

// The screen's labels stand on one line, centred, unless their row says otherwise.
DesignRow labelRow(const QString &name, const QString &parent, const QRectF &twips, DesignFont font,
                const QColor &foreground, const QString &caption = {}, unsigned flags = 0,
                const QColor &background = {}, Qt::Alignment alignment = Qt::AlignCenter)
{
    return {K::Label, name, caption, twips, font, foreground, background, parent, {}, alignment,
            Dock::None, flags | NoWrap};
}

DesignRow labelRow(Control control, const QString &parent, const QRectF &twips, DesignFont font,
                const QColor &foreground, const QString &caption = {}, unsigned flags = 0,
                const QColor &background = {})
{
    return labelRow(controlName(control), parent, twips, font, foreground, caption, flags,
                 background);
}

// The frames are drawn as boxes: they are controls of their own, and a click on them is not a
// click on the background.
DesignRow boxRow(const QString &name, const QRectF &twips, unsigned flags = 0)
{
    return {K::Box, name, {}, twips, {}, {}, peach, {}, {}, {}, Dock::None, flags};
}

DesignRow boxRow(Frame frame, const QRectF &twips, unsigned flags = 0)
{
    return boxRow(frameName(frame), twips, flags);
}

DesignRow keyRow(ButtonId button, const QRectF &twips, DesignFont font, const QColor &caption)
{
    const QString frame = frameName(panelOf(button.array));
    const QString panel = buttonName({button.array, 0}).section(QLatin1Char('('), 0, 0);
    return {K::Button, {}, buttonCaption(button), twips, font, caption, {}, frame, panel};
}

QRectF cellRect(double left, double width)
{
    return QRectF(left, kCellTop, width, kCellHeight);
}

} // namespace

void FrmOperativo::buildControls()
{
    const QString number = frameName(Frame::fraNumero);
    const QString sign = frameName(Frame::fraSegno);
    const QRectF problemRect(kProblemLeft, kProblemTop, kProblemWidth, kProblemHeight);
    constexpr DesignFont header{18}, figures{72}, correction{36};
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

    const DesignRow problems[] = {
        // The top band: the operation, the objective and the level.
        labelRow(QStringLiteral("Label1(1)"), {}, QRectF(0, 60, kDesignWidth, 420), header, red, {},
              0, peach, leftMiddle),
        labelRow(QStringLiteral("Label1(0)"), {}, QRectF(0, 480, kDesignWidth, 420), header, red, {},
              0, peach, leftMiddle),
        labelRow(QStringLiteral("Label2"), {}, QRectF(0, 900, kDesignWidth, 420), header, red, {}, 0,
              peach, leftMiddle),
        // Number problems. The cells start in the slots of "A op B = ?"; the engine moves them.
        boxRow(Frame::fraNumero, problemRect),
        labelRow(Control::lblRifer0, number, cellRect(kSlotLefts[0], kSlotWidth), figures, blue, {}, Hidden),
        labelRow(Control::lblRifer1, number, cellRect(kSlotLefts[1], kSlotWidth), figures, blue, {}, Hidden),
        labelRow(Control::lblRifer2, number, cellRect(kSlotLefts[2], kSlotWidth), figures, blue, {}, Hidden),
        labelRow(Control::LblNumero1, number, cellRect(kSlotLefts[0], kSlotWidth), figures, blue),
        labelRow(Control::LblSegno, number, cellRect(kSignLefts[0], kSignWidth), figures, blue),
        labelRow(Control::LblNumero2, number, cellRect(kSlotLefts[1], kSlotWidth), figures, blue),
        labelRow(Control::LblUguale, number, cellRect(kSignLefts[1], kSignWidth), figures, blue),
        labelRow(Control::lblRisultato1, number, cellRect(kSlotLefts[2], kSlotWidth), figures, darkRed,
              QStringLiteral("?"), 0, lightYellow),
        labelRow(Control::lblCorrezione, number,
              QRectF(kSlotLefts[2], kCorrectionTop, kSlotWidth, kCorrectionHeight), correction, red),
        labelRow(Control::lblLinee, number,
              cellRect(kSlotLefts[2] + kCrossInset, kSlotWidth - 2 * kCrossInset), {}, blue, {}, Hidden),
        // Sign problems: the numbers stay in place; the operation sign and the sign to choose
        // take the two places between them.
        boxRow(Frame::fraSegno, problemRect, Hidden),
        labelRow(QStringLiteral("lblRif2(0)"), sign, cellRect(kSignProblemLefts[0], kSlotWidth), figures,
              blue, {}, Hidden),
        labelRow(QStringLiteral("lblRif2(2)"), sign, cellRect(kSignProblemLefts[2], kSlotWidth), figures,
              blue, {}, Hidden),
        labelRow(QStringLiteral("lblRif2(4)"), sign, cellRect(kSignProblemLefts[4], kSlotWidth), figures,
              blue, {}, Hidden),
        labelRow(Control::lblRif2_1, sign, cellRect(kSignProblemLefts[1], kGapWidth), figures, blue, {},
              Hidden),
        labelRow(Control::lblRif2_3, sign, cellRect(kSignProblemLefts[3], kGapWidth), figures, blue, {},
              Hidden),
        labelRow(Control::lblNumero4, sign, cellRect(kSignProblemLefts[0], kSlotWidth), figures, blue),
        labelRow(Control::lblNumero6, sign, cellRect(kSignProblemLefts[2], kSlotWidth), figures, blue),
        labelRow(Control::LblNumero8, sign, cellRect(kSignProblemLefts[4], kSlotWidth), figures, blue),
        labelRow(Control::lblUguale2, sign, cellRect(kSignProblemLefts[1], kGapWidth), figures, blue),
        labelRow(Control::lblSegno2, sign, cellRect(kSignProblemLefts[3], kGapWidth), figures, darkRed,
              QStringLiteral("?")),
        labelRow(Control::lblCorrezioneS, sign,
              QRectF(kSignProblemLefts[3], kCorrectionTop, kGapWidth, kCorrectionHeight),
              correction, darkRed),
        labelRow(Control::lblLineeS, sign, cellRect(kSignProblemLefts[3], kGapWidth), {}, blue, {}, Hidden),
    };

    // The bottom band: the verdict, the statistics in five columns, and the corner where the
    // panels stand.
    constexpr double column = 5700.0 / 5;
    const auto statistic = [&](int i, const char *caption, Control value) {
        return std::array<DesignRow, 2>{
            DesignRow{K::Label, QStringLiteral("lblDidascalia(%1)").arg(i), caption,
                      QRectF(i * column + 30, 120, column - 60, 780), {10}, navy, {},
                      QStringLiteral("fraElaborazione"), {}, Qt::AlignHCenter | Qt::AlignBottom},
            labelRow(value, QStringLiteral("fraElaborazione"),
                  QRectF(i * column + 30, 960, column - 60, 780), {20}, blue)};
    };
    std::vector<DesignRow> bottom = {
        labelRow(Control::LblEsito, {}, QRectF(150, 4400, 5700, 1800), figures, red),
        boxRow(QStringLiteral("fraElaborazione"), QRectF(150, 6600, 5700, 1845), Hidden),
    };
    for (const auto &pair : {statistic(0, "Operazioni eseguite", Control::LblOperazione),
                             statistic(1, "Risposte esatte ", Control::lblRisEsatte),
                             statistic(2, "Risposte errate", Control::lblRisErrate),
                             statistic(3, "Tempo parziale", Control::LblTempoParziale),
                             statistic(4, "Tempo totale", Control::LblTempoTotale)})
        bottom.insert(bottom.end(), pair.begin(), pair.end());
    bottom.push_back(labelRow(QStringLiteral("lblRiferimento"), {},
                           QRectF(kPanelLeft, kPanelTop, 120, 120), {}, black));

    // The five panels, stacked on one spot; the number keypad lies in front until the first
    // problem says otherwise.
    const QRectF panelRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    constexpr double margin = 90, gap = 60;
    constexpr double inner = kPanelWidth - 2 * margin;
    constexpr double half = (inner - gap) / 2;

    // Number keypad: two rows of digits, then "Cancella" "Verifica", then "Avanti" "Esco".
    std::vector<DesignRow> keypad = {boxRow(Frame::fraTastierino, panelRect)};
    {
        constexpr double rowHeight = (kPanelHeight - 2 * margin - 3 * gap) / 4;
        constexpr double digitWidth = (inner - 4 * gap) / 5;
        const auto rowTop = [&](int row) { return margin + row * (rowHeight + gap); };
        for (int d = 0; d < 10; ++d) {
            keypad.push_back(keyRow({ButtonArray::Option1, d},
                                 QRectF(margin + (d % 5) * (digitWidth + gap), rowTop(d / 5),
                                        digitWidth, rowHeight),
                                 {24}, red));
        }
        for (int k = NumberKey::Cancella; k <= NumberKey::Esco; ++k) {
            const int pos = k - NumberKey::Cancella;
            keypad.push_back(keyRow({ButtonArray::Option1, k},
                                 QRectF(margin + (pos % 2) * (half + gap), rowTop(2 + pos / 2),
                                        half, rowHeight),
                                 {16}, navy));
        }
    }

    // Sign keypad: "=", "<", ">", then "Verifica" across, then "Avanti" "Esco".
    std::vector<DesignRow> signs = {boxRow(Frame::fraTastierinoRidotto, panelRect, Hidden)};
    {
        constexpr double rowHeight = (kPanelHeight - 2 * margin - 2 * gap) / 3;
        constexpr double signWidth = (inner - 2 * gap) / 3;
        const auto rowTop = [&](int row) { return margin + row * (rowHeight + gap); };
        for (int s = SignKey::Uguale; s <= SignKey::Maggiore; ++s) {
            signs.push_back(keyRow({ButtonArray::Option5, s},
                                QRectF(margin + s * (signWidth + gap), rowTop(0), signWidth,
                                       rowHeight),
                                {36}, red));
        }
        const QRectF wordRects[3] = {QRectF(margin, rowTop(1), inner, rowHeight),
                                     QRectF(margin, rowTop(2), half, rowHeight),
                                     QRectF(margin + half + gap, rowTop(2), half, rowHeight)};
        for (int k = SignKey::Verifica; k <= SignKey::Esco; ++k)
            signs.push_back(keyRow({ButtonArray::Option5, k}, wordRects[k - SignKey::Verifica], {16}, navy));
    }

    const QString helpFrame = frameName(Frame::fraAiuto);
    const QString interventionFrame = frameName(Frame::fraIntervento);
    const QString endFrame = frameName(Frame::fraAvviso);
    const DesignRow rest[] = {
        // Help offer: "Ti aiuto ?" above "No" and then "Sì".
        boxRow(Frame::fraAiuto, panelRect, Hidden),
        labelRow(QStringLiteral("LblAiuto"), helpFrame, QRectF(margin, margin, inner, 690), {28}, red,
              QStringLiteral("Ti aiuto ?")),
        keyRow({ButtonArray::Option3, HelpKey::No}, QRectF(margin, 840, inner, 1050), {22}, navy),
        keyRow({ButtonArray::Option3, HelpKey::Si}, QRectF(margin, 840 + 1110, inner, 1050), {22}, navy),
        // Intervention: "Ora intevengo io" above the single button "OK", confirmed by the mouse
        // or ENTER only.
        boxRow(Frame::fraIntervento, panelRect, Hidden),
        labelRow(QStringLiteral("lblIntervento"), interventionFrame, QRectF(margin, 240, inner, 780),
              {28}, red, QStringLiteral("Ora intevengo io")),
        {K::Button, buttonName({ButtonArray::optOK, 0}), buttonCaption({ButtonArray::optOK, 0}),
         QRectF(1350, 1320, 3000, 1440), {24}, navy, rose, interventionFrame,
         QStringLiteral("optOK")},
        // End of the drill.
        boxRow(Frame::fraAvviso, panelRect, Hidden),
        labelRow(QStringLiteral("Label6"), endFrame, QRectF(margin, margin, inner, 480), {18}, navy,
              QStringLiteral("Esercitazione terminata")),
        {K::Label, QStringLiteral("Label3"), QStringLiteral("Se ricominci, gli esercizi andranno persi"),
         QRectF(margin, 600, inner, 900), {18}, red, {}, endFrame, {}, Qt::AlignCenter},
        keyRow({ButtonArray::Option4, EndKey::Visualizza}, QRectF(margin, 1650, half, 1380), {16}, navy),
        keyRow({ButtonArray::Option4, EndKey::Ricomincia},
            QRectF(margin + half + gap, 1650, half, 1380), {16}, navy),
    };

    client_ = makeClientArea(this, peach);
    client_->installEventFilter(this);
    layout_ = new ProportionalLayout(client_, QSizeF(kDesignWidth, kDesignHeight));
    DesignBuilder design(client_, layout_, this);
    const auto usePanel = [&](ButtonArray array) {
        ButtonPanel *panel = design.panel(buttonName({array, 0}).section(QLatin1Char('('), 0, 0));
        panels_[array] = panel;
        connect(panel, &ButtonPanel::pressed, this, [this, array](int index) {
            engine_->press(ButtonId{array, index});
        });
        return panel;
    };

    design.build(problems);
    // The crosses, drawn over the cells; Line3 and Line4 cross the number answer, Line1 and
    // Line2 the sign.
    const struct {
        Line line;
        Frame frame;
    } crosses[] = {{Line::Line1, Frame::fraSegno}, {Line::Line2, Frame::fraSegno},
                   {Line::Line3, Frame::fraNumero}, {Line::Line4, Frame::fraNumero}};
    for (const auto &c : crosses) {
        auto *line = new ExerciseLine(design.control(frameName(c.frame)), lineName(c.line), red);
        line->raise();
        lines_[c.line] = line;
        layout_->addUnscaled(line);
    }

    design.build(bottom);
    design.control(controlName(Control::LblEsito))->installEventFilter(this);
    statisticsFrame_ = design.control<QFrame>(QStringLiteral("fraElaborazione"));
    panelCorner_ = design.control<QLabel>(QStringLiteral("lblRiferimento"));

    design.build(keypad);
    ButtonPanel *option1 = usePanel(ButtonArray::Option1);
    option1->setShowsFocus(true);
    option1->setFocusOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    option1->setReleaseRepaints(true);

    design.build(signs);
    ButtonPanel *option5 = usePanel(ButtonArray::Option5);
    option5->setShowsFocus(true);
    option5->setFocusOrder({SignKey::Uguale, SignKey::Esco, SignKey::Avanti, SignKey::Verifica,
                            SignKey::Maggiore, SignKey::Minore});
    option5->setReleaseRepaints(true);

    design.build(rest);
    usePanel(ButtonArray::Option3)->setShowsFocus(true);
    usePanel(ButtonArray::optOK)->setKeyMode(PanelKeyMode::ConfirmOnly);
    ButtonPanel *option4 = usePanel(ButtonArray::Option4);
    option4->setShowsFocus(true);
    option4->setFocusOrder({EndKey::Ricomincia, EndKey::Visualizza});

    operationLabel_ = design.control<QLabel>(QStringLiteral("Label1(1)"));
    objectiveLabel_ = design.control<QLabel>(QStringLiteral("Label1(0)"));
    levelLabel_ = design.control<QLabel>(QStringLiteral("Label2"));
    for (int c = 0; c <= int(Control::LblTempoTotale); ++c)
        labels_[Control(c)] = design.control<QLabel>(controlName(Control(c)));
    for (int f = 0; f <= int(Frame::fraAvviso); ++f)
        frames_[Frame(f)] = design.control<QFrame>(frameName(Frame(f)));
    labels_[Control::LblTempoParziale]->setToolTip(
        QStringLiteral("Secondi impiegati per ogni risposta"));
    labels_[Control::LblTempoTotale]->setToolTip(
        QStringLiteral("Secondi impiegati per ogni esercizio"));
}

void FrmOperativo::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(designFont(QStringLiteral("Arial"), 10, true));
    mnuVisualizza_ = bar->addAction(QStringLiteral("Visualizza operazioni eseguite"));
    mnuVisualizza_->setObjectName(QStringLiteral("mnuVisualizza"));
    connect(mnuVisualizza_, &QAction::triggered, this, &FrmOperativo::openReport);
    // Shown and usable, with nothing behind them yet.
    QAction *crea = bar->addAction(QStringLiteral("Crea esercizio"));
    crea->setObjectName(QStringLiteral("mnuCrea"));
    QAction *esegui = bar->addAction(QStringLiteral("Esegui sercizio"));
    esegui->setObjectName(QStringLiteral("mnuEsegui"));
    for (QAction *entry : {mnuVisualizza_, crea, esegui})
        layout_->addUnscaled(entry);
}

void FrmOperativo::setHeaderLines()
{
    setWindowTitle(ctx_.state.exeBaseName);
    operationLabel_->setText(QStringLiteral("   OPERAZIONE:") + QStringLiteral("    ")
                        + ctx_.state.exeBaseName);
    // The objective and level lines repeat what the main screen shows.
    QString objective, level;
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio"))) {
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("Label1")))
            objective = l->text();
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("Label3")))
            level = l->text();
    }
    // A drill set up elsewhere says its own.
    if (!setup_.objectiveLine.isEmpty())
        objective = setup_.objectiveLine;
    if (!setup_.levelLine.isEmpty())
        level = setup_.levelLine;
    objectiveLabel_->setText(QStringLiteral("   ") + objective);
    levelLabel_->setText(QStringLiteral("   ") + level);
}

void FrmOperativo::layoutApplied(const QSize &clientSize)
{
    if (clientSize.width() > 0)
        pixelsPerTwip_ = clientSize.width() / kDesignWidth;
    stackPanels();
    if (clientSize.isEmpty())
        return;
    if (!posed_) {
        // The first real layout poses problem 1. (Qt lays a window out once before it is
        // shown, and a maximized one again when the window manager has enlarged it.)
        if (!isVisible())
            return;
        posed_ = true;
        engine_->nextProblem();
        return;
    }
    // A later size: the problem on show stays, with its cells where the engine put them.
    applyPlacements();
}

void FrmOperativo::applyPlacements()
{
    for (const Placement &p : placements_)
        p.label->move(p.anchor->x() + qRound(p.offsetTwips * pixelsPerTwip_), p.label->y());
    placeCrosses();
}

void FrmOperativo::placeCrosses()
{
    const struct {
        Control frame;
        Line first, second;
    } crosses[] = {{Control::lblLinee, Line::Line3, Line::Line4},
                   {Control::lblLineeS, Line::Line1, Line::Line2}};
    for (const auto &cross : crosses) {
        const QRect r = label(cross.frame)->geometry();
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        line(cross.first)->setEnds(QPoint(x, y), QPoint(x + w, y + h));
        line(cross.second)->setEnds(QPoint(x, y + h), QPoint(x + w, y));
    }
}

void FrmOperativo::stackPanels()
{
    for (Frame f : {Frame::fraAiuto, Frame::fraTastierino, Frame::fraAvviso,
                    Frame::fraIntervento, Frame::fraTastierinoRidotto})
        frames_[f]->move(frames_[f]->x(), panelCorner_->y());
    for (Frame f : {Frame::fraAiuto, Frame::fraTastierino, Frame::fraAvviso,
                    Frame::fraIntervento, Frame::fraTastierinoRidotto})
        frames_[f]->move(panelCorner_->x(), frames_[f]->y());
}

void FrmOperativo::toggleStatistics()
{
    statisticsFrame_->setVisible(!statisticsFrame_->isVisible());
}

// --- ExerciseView --------------------------------------------------------------------------

void FrmOperativo::setCaption(Control control, const QString &caption)
{
    if (QLabel *l = label(control))
        l->setText(caption);
}

void FrmOperativo::alignLeft(Control control, Control anchor, int offsetTwips)
{
    QLabel *l = label(control);
    const QLabel *a = label(anchor);
    if (!l || !a || l == a)
        return;
    std::erase_if(placements_, [l](const Placement &p) { return p.label == l; });
    placements_.push_back({l, a, offsetTwips});
    l->move(a->x() + qRound(offsetTwips * pixelsPerTwip_), l->y());
    if (control == Control::lblLinee || control == Control::lblLineeS)
        placeCrosses();
}

void FrmOperativo::setLineVisible(Line line, bool visible)
{
    if (ExerciseLine *l = this->line(line)) {
        l->setVisible(visible);
        if (visible)
            l->raise();
    }
}

void FrmOperativo::setFrameEnabled(Frame which, bool enabled)
{
    if (QFrame *f = frame(which))
        f->setEnabled(enabled);
}

void FrmOperativo::bringToFront(Frame which)
{
    QFrame *f = frame(which);
    if (!f)
        return;
    // The frames on one spot cover each other exactly: the one in front is shown and the
    // others are hidden, so that keys and scanning cannot reach what the pupil cannot see.
    const bool problemFrame = which == Frame::fraNumero || which == Frame::fraSegno;
    f->show();
    f->raise();
    for (const auto &[other, widget] : frames_) {
        const bool otherProblemFrame = other == Frame::fraNumero || other == Frame::fraSegno;
        if (other != which && otherProblemFrame == problemFrame)
            widget->hide();
    }
}

void FrmOperativo::setButtonEnabled(ButtonId id, bool enabled)
{
    if (PanelButton *b = button(id))
        b->setEnabled(enabled);
}

void FrmOperativo::setFocus(ButtonId id)
{
    PanelButton *b = button(id);
    if (b && b->isEnabled() && b->isVisibleTo(this))
        b->setFocus(Qt::OtherFocusReason);
}

void FrmOperativo::setMenuEntryEnabled(MenuEntry entry, bool enabled)
{
    if (entry == MenuEntry::mnuVisualizza)
        mnuVisualizza_->setEnabled(enabled);
}

void FrmOperativo::openReport()
{
    if (ctx_.openReportScreen)
        ctx_.openReportScreen(ctx_);
}

void FrmOperativo::closeScreen()
{
    // "Esco" is still being pressed: close once the press is over.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// --- Lookups -------------------------------------------------------------------------------

QLabel *FrmOperativo::label(Control control) const
{
    const auto it = labels_.find(control);
    return it == labels_.end() ? nullptr : it->second;
}

ButtonPanel *FrmOperativo::panel(ButtonArray array) const
{
    const auto it = panels_.find(array);
    return it == panels_.end() ? nullptr : it->second;
}

PanelButton *FrmOperativo::button(ButtonId id) const
{
    const ButtonPanel *p = panel(id.array);
    return p ? p->button(id.index) : nullptr;
}

QFrame *FrmOperativo::frame(Frame which) const
{
    const auto it = frames_.find(which);
    return it == frames_.end() ? nullptr : it->second;
}

ExerciseLine *FrmOperativo::line(Line which) const
{
    const auto it = lines_.find(which);
    return it == lines_.end() ? nullptr : it->second;
}

ButtonPanel *FrmOperativo::panelInUse() const
{
    for (const auto &[array, p] : panels_) {
        const QFrame *f = frame(panelOf(array));
        if (f && f->isVisibleTo(this) && f->isEnabled())
            return p;
    }
    return nullptr;
}

// --- Events --------------------------------------------------------------------------------

void FrmOperativo::keyPressEvent(QKeyEvent *event)
{
    // Keys come here when no button of the panel in use holds the focus: after a right answer
    // the focused "Verifica" goes off, and the end panel comes up without moving the focus. The
    // keyboard and the switch must still reach the panel: a character presses its button as
    // on the panel itself, and SPACE starts the scan at the panel's first available button.
    ButtonPanel *panel = panelInUse();
    if (panel && routeUnclaimedKey({panel}, *event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool FrmOperativo::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();

    if (watched == label(Control::LblEsito)) {
        if (type == QEvent::MouseButtonRelease && label(Control::LblEsito)->rect().contains(pos))
            statisticsFrame_->show();
        return type == QEvent::MouseButtonRelease;
    }
    if (watched == client_) {
        // Only the bare background counts; a click on a label or a frame that passed the
        // event on does not.
        const bool onBackground = client_->childAt(pos) == nullptr && client_->rect().contains(pos);
        if (type == QEvent::MouseButtonPress) {
            backgroundPressed_ = onBackground;
        } else {
            if (backgroundPressed_ && onBackground)
                toggleStatistics();
            backgroundPressed_ = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmOperativo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Should the first layout have come before the window was shown, lay out again now, so
    // that problem 1 is posed all the same.
    if (!posed_)
        layout_->applyLayout();
}

void FrmOperativo::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A drill left before its end is kept, marked unfinished.
    engine_->leaveDrill();
    // Back to the main screen, unless the whole program is closing.
    if (ctx_.registry.unloading())
        return;
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio")); main && main != this) {
        main->show();
        main->raise();
        main->activateWindow();
    }
}

QWidget *openExerciseScreen(AppContext &context)
{
    return openSetUpDrill(context, DrillSetup{});
}

QWidget *openSetUpDrill(AppContext &context, const DrillSetup &setup)
{
    // Each opening starts a drill with the settings chosen now; a screen left open behind the
    // main screen would show the old objective and level over the new problems.
    if (QPointer<QWidget> open = context.registry.find(QStringLiteral("FrmOperativo"))) {
        open->close();
        delete open.data();   // at once, so that only one exercise screen is ever loaded
    }
    auto *screen = new FrmOperativo(context, setup);
    screen->showMaximized();
    return screen;
}
