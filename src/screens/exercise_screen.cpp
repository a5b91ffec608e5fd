#include "screens/exercise_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "screens/design.h"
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

#include <cmath>

namespace {

constexpr double kDesignWidth = 11925;
constexpr double kDesignHeight = 8595;

// Design colours, as &H00BBGGRR.
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kDarkRed = 0x000000C0;
constexpr quint32 kLightYellow = 0x00C0FFFF;
constexpr quint32 kDarkBlue = 0x00800000;
constexpr quint32 kOkFace = 0x00C0C0FF;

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

QColor bgr(quint32 value)
{
    return colorFromBgr(value);
}

QFont arial(double points, bool bold = true)
{
    return designFont(QStringLiteral("Arial"), points, bold);
}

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
    : QMainWindow(parent), ctx_(context)
{
    setObjectName(QStringLiteral("FrmOperativo"));
    setAttribute(Qt::WA_DeleteOnClose);
    ctx_.registry.add(this);
    buildControls();
    buildMenus();
    // Before the engine, which poses the first problem through it.
    narrator_ = new DrillNarrator(ctx_.speaker, [&ctx = ctx_] { return ctx.access.speech; }, this);
    engine_ = std::make_unique<ExerciseEngine>(ctx_.state, ctx_.random, ctx_.clock, *this);
    if (ctx_.recordKeeper)
        engine_->setRecorder(ctx_.recordKeeper);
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

QLabel *FrmOperativo::addLabel(QWidget *parent, const QString &name, const QRectF &designTwips,
                               const QFont &font, const QColor &foreground,
                               const QColor &background, Qt::Alignment alignment)
{
    QLabel *label = makeLabel(parent, name, QString(), font, foreground, background, alignment);
    label->setWordWrap(false);
    layout_->addControl(label, designTwips);
    return label;
}

QLabel *FrmOperativo::addLabel(QWidget *parent, Control control, const QRectF &designTwips,
                               const QFont &font, const QColor &foreground,
                               const QColor &background, Qt::Alignment alignment)
{
    QLabel *label = addLabel(parent, controlName(control), designTwips, font, foreground,
                             background, alignment);
    labels_[control] = label;
    return label;
}

QFrame *FrmOperativo::addFrame(QWidget *parent, const QString &name, const QRectF &designTwips)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    setBackground(frame, panelRestColor());
    layout_->addControl(frame, designTwips);
    return frame;
}

void FrmOperativo::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setBackground(client_, panelRestColor());
    setCentralWidget(client_);
    client_->installEventFilter(this);
    layout_ = new ProportionalLayout(client_, QSizeF(kDesignWidth, kDesignHeight));

    // Top band: the operation, the objective and the level.
    const QFont header = arial(18);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    label1Top_ = addLabel(client_, QStringLiteral("Label1(1)"), QRectF(0, 60, kDesignWidth, 420),
                          header, bgr(kRed), panelRestColor(), left);
    label1Middle_ = addLabel(client_, QStringLiteral("Label1(0)"),
                             QRectF(0, 480, kDesignWidth, 420), header, bgr(kRed),
                             panelRestColor(), left);
    label2_ = addLabel(client_, QStringLiteral("Label2"), QRectF(0, 900, kDesignWidth, 420),
                       header, bgr(kRed), panelRestColor(), left);

    buildProblemFrames();
    buildBottomBand();
    buildPanels();
}

void FrmOperativo::buildProblemFrames()
{
    const QFont figures = arial(72);
    const QFont correction = arial(36);
    const QColor blue = bgr(kBlue);
    const QRectF frameRect(kProblemLeft, kProblemTop, kProblemWidth, kProblemHeight);
    auto cell = [](double left, double width) {
        return QRectF(left, kCellTop, width, kCellHeight);
    };

    // Number problems. The cells start in the slots of "A op B = ?"; the engine moves them.
    // The frames are drawn as boxes: they are controls of their own, and a click on them is
    // not a click on the background.
    QFrame *fraNumero = addFrame(client_, frameName(Frame::fraNumero), frameRect);
    fraNumero->setFrameShape(QFrame::Box);
    frames_[Frame::fraNumero] = fraNumero;
    const Control markers[3] = {Control::lblRifer0, Control::lblRifer1, Control::lblRifer2};
    for (int slot = 0; slot < 3; ++slot)
        addLabel(fraNumero, markers[slot], cell(kSlotLefts[slot], kSlotWidth), figures, blue)
            ->hide();
    addLabel(fraNumero, Control::LblNumero1, cell(kSlotLefts[0], kSlotWidth), figures, blue);
    addLabel(fraNumero, Control::LblSegno, cell(kSignLefts[0], kSignWidth), figures, blue);
    addLabel(fraNumero, Control::LblNumero2, cell(kSlotLefts[1], kSlotWidth), figures, blue);
    addLabel(fraNumero, Control::LblUguale, cell(kSignLefts[1], kSignWidth), figures, blue);
    addLabel(fraNumero, Control::lblRisultato1, cell(kSlotLefts[2], kSlotWidth), figures,
             bgr(kDarkRed), bgr(kLightYellow))
        ->setText(QStringLiteral("?"));
    addLabel(fraNumero, Control::lblCorrezione,
             QRectF(kSlotLefts[2], kCorrectionTop, kSlotWidth, kCorrectionHeight), correction,
             bgr(kRed));
    addLabel(fraNumero, Control::lblLinee,
             cell(kSlotLefts[2] + kCrossInset, kSlotWidth - 2 * kCrossInset), QFont(), blue)
        ->hide();

    // Sign problems: the numbers stay in place; the operation sign and the sign to choose
    // take the two places between them.
    QFrame *fraSegno = addFrame(client_, frameName(Frame::fraSegno), frameRect);
    fraSegno->setFrameShape(QFrame::Box);
    frames_[Frame::fraSegno] = fraSegno;
    for (int k : {0, 2, 4}) {
        QLabel *marker = addLabel(fraSegno, QStringLiteral("lblRif2(%1)").arg(k),
                                  cell(kSignProblemLefts[k], kSlotWidth), figures, blue);
        marker->hide();
    }
    addLabel(fraSegno, Control::lblRif2_1, cell(kSignProblemLefts[1], kGapWidth), figures, blue)
        ->hide();
    addLabel(fraSegno, Control::lblRif2_3, cell(kSignProblemLefts[3], kGapWidth), figures, blue)
        ->hide();
    addLabel(fraSegno, Control::lblNumero4, cell(kSignProblemLefts[0], kSlotWidth), figures, blue);
    addLabel(fraSegno, Control::lblNumero6, cell(kSignProblemLefts[2], kSlotWidth), figures, blue);
    addLabel(fraSegno, Control::LblNumero8, cell(kSignProblemLefts[4], kSlotWidth), figures, blue);
    addLabel(fraSegno, Control::lblUguale2, cell(kSignProblemLefts[1], kGapWidth), figures, blue);
    addLabel(fraSegno, Control::lblSegno2, cell(kSignProblemLefts[3], kGapWidth), figures,
             bgr(kDarkRed))
        ->setText(QStringLiteral("?"));
    addLabel(fraSegno, Control::lblCorrezioneS,
             QRectF(kSignProblemLefts[3], kCorrectionTop, kGapWidth, kCorrectionHeight),
             correction, bgr(kDarkRed));
    addLabel(fraSegno, Control::lblLineeS, cell(kSignProblemLefts[3], kGapWidth), QFont(), blue)
        ->hide();

    // The crosses, drawn over the cells; Line3 and Line4 cross the number answer, Line1 and
    // Line2 the sign.
    const struct {
        Line line;
        QFrame *frame;
    } crosses[] = {{Line::Line1, fraSegno}, {Line::Line2, fraSegno}, {Line::Line3, fraNumero},
                   {Line::Line4, fraNumero}};
    for (const auto &c : crosses) {
        auto *line = new ExerciseLine(c.frame, lineName(c.line), bgr(kRed));
        line->raise();
        lines_[c.line] = line;
        layout_->addUnscaled(line);
    }
    fraSegno->hide();
}

void FrmOperativo::buildBottomBand()
{
    QLabel *verdict = addLabel(client_, Control::LblEsito, QRectF(150, 4400, 5700, 1800), arial(72),
                               bgr(kRed));
    verdict->installEventFilter(this);

    fraElaborazione_ = addFrame(client_, QStringLiteral("fraElaborazione"),
                                QRectF(150, 6600, 5700, 1845));
    fraElaborazione_->setFrameShape(QFrame::Box);
    const char *captions[5] = {"Operazioni eseguite", "Risposte esatte ", "Risposte errate",
                               "Tempo parziale", "Tempo totale"};
    const Control values[5] = {Control::LblOperazione, Control::lblRisEsatte,
                               Control::lblRisErrate, Control::LblTempoParziale,
                               Control::LblTempoTotale};
    constexpr double column = 5700.0 / 5;
    for (int i = 0; i < 5; ++i) {
        QLabel *caption = addLabel(fraElaborazione_, QStringLiteral("lblDidascalia(%1)").arg(i),
                                   QRectF(i * column + 30, 120, column - 60, 780), arial(10),
                                   bgr(kDarkBlue), QColor(), Qt::AlignHCenter | Qt::AlignBottom);
        caption->setWordWrap(true);
        caption->setText(QString::fromUtf8(captions[i]));
        addLabel(fraElaborazione_, values[i], QRectF(i * column + 30, 960, column - 60, 780),
                 arial(20), bgr(kBlue));
    }
    labels_[Control::LblTempoParziale]->setToolTip(
        QStringLiteral("Secondi impiegati per ogni risposta"));
    labels_[Control::LblTempoTotale]->setToolTip(
        QStringLiteral("Secondi impiegati per ogni esercizio"));
    fraElaborazione_->hide();

    lblRiferimento_ = addLabel(client_, QStringLiteral("lblRiferimento"),
                               QRectF(kPanelLeft, kPanelTop, 120, 120), QFont(), Qt::black);
}

ButtonPanel *FrmOperativo::addPanel(ButtonArray array, QFrame *frame)
{
    auto *panel = new ButtonPanel(buttonName({array, 0}).section(QLatin1Char('('), 0, 0), this);
    for (int i = 0; i < buttonCount(array); ++i)
        panel->addButton(buttonCaption({array, i}), frame);
    panel->setShowsFocus(true);
    panels_[array] = panel;
    connect(panel, &ButtonPanel::pressed, this, [this, array](int index) {
        engine_->press(ButtonId{array, index});
    });
    return panel;
}

void FrmOperativo::buildPanels()
{
    const QRectF panelRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    auto makePanelFrame = [&](Frame which) {
        QFrame *f = addFrame(client_, frameName(which), panelRect);
        f->setFrameShape(QFrame::Box);
        frames_[which] = f;
        return f;
    };
    const QColor red = bgr(kRed);
    const QColor darkBlue = bgr(kDarkBlue);
    constexpr double margin = 90, gap = 60;
    constexpr double inner = kPanelWidth - 2 * margin;
    constexpr double half = (inner - gap) / 2;

    // Number keypad: two rows of digits, then "Cancella" "Verifica", then "Avanti" "Esco".
    QFrame *keypad = makePanelFrame(Frame::fraTastierino);
    ButtonPanel *option1 = addPanel(ButtonArray::Option1, keypad);
    {
        constexpr double rowHeight = (kPanelHeight - 2 * margin - 3 * gap) / 4;
        constexpr double digitWidth = (inner - 4 * gap) / 5;
        auto rowTop = [&](int row) { return margin + row * (rowHeight + gap); };
        for (int d = 0; d < 10; ++d) {
            PanelButton *b = option1->button(d);
            b->setFont(arial(24));
            b->setCaptionColor(red);
            layout_->addControl(b, QRectF(margin + (d % 5) * (digitWidth + gap), rowTop(d / 5),
                                          digitWidth, rowHeight));
        }
        for (int k = NumberKey::Cancella; k <= NumberKey::Esco; ++k) {
            const int pos = k - NumberKey::Cancella;
            PanelButton *b = option1->button(k);
            b->setFont(arial(16));
            b->setCaptionColor(darkBlue);
            layout_->addControl(b, QRectF(margin + (pos % 2) * (half + gap), rowTop(2 + pos / 2),
                                          half, rowHeight));
        }
        option1->setFocusOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        option1->setReleaseRepaints(true);
    }

    // Sign keypad: "=", "<", ">", then "Verifica" across, then "Avanti" "Esco".
    QFrame *signs = makePanelFrame(Frame::fraTastierinoRidotto);
    ButtonPanel *option5 = addPanel(ButtonArray::Option5, signs);
    {
        constexpr double rowHeight = (kPanelHeight - 2 * margin - 2 * gap) / 3;
        constexpr double signWidth = (inner - 2 * gap) / 3;
        auto rowTop = [&](int row) { return margin + row * (rowHeight + gap); };
        for (int s = SignKey::Uguale; s <= SignKey::Maggiore; ++s) {
            PanelButton *b = option5->button(s);
            b->setFont(arial(36));
            b->setCaptionColor(red);
            layout_->addControl(b, QRectF(margin + s * (signWidth + gap), rowTop(0), signWidth,
                                          rowHeight));
        }
        const QRectF wordRects[3] = {QRectF(margin, rowTop(1), inner, rowHeight),
                                     QRectF(margin, rowTop(2), half, rowHeight),
                                     QRectF(margin + half + gap, rowTop(2), half, rowHeight)};
        for (int k = SignKey::Verifica; k <= SignKey::Esco; ++k) {
            PanelButton *b = option5->button(k);
            b->setFont(arial(16));
            b->setCaptionColor(darkBlue);
            layout_->addControl(b, wordRects[k - SignKey::Verifica]);
        }
        option5->setFocusOrder({SignKey::Uguale, SignKey::Esco, SignKey::Avanti,
                                SignKey::Verifica, SignKey::Maggiore, SignKey::Minore});
        option5->setReleaseRepaints(true);
    }

    // Help offer: "Ti aiuto ?" above "No" and then "Sì".
    QFrame *help = makePanelFrame(Frame::fraAiuto);
    addLabel(help, QStringLiteral("LblAiuto"), QRectF(margin, margin, inner, 690), arial(28), red)
        ->setText(QStringLiteral("Ti aiuto ?"));
    ButtonPanel *option3 = addPanel(ButtonArray::Option3, help);
    for (int k : {HelpKey::No, HelpKey::Si}) {
        PanelButton *b = option3->button(k);
        b->setFont(arial(22));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(margin, 840 + k * 1110, inner, 1050));
    }

    // Intervention: "Ora intevengo io" above the single button "OK", confirmed by the mouse
    // or ENTER only.
    QFrame *intervention = makePanelFrame(Frame::fraIntervento);
    addLabel(intervention, QStringLiteral("lblIntervento"), QRectF(margin, 240, inner, 780),
             arial(28), red)
        ->setText(QStringLiteral("Ora intevengo io"));
    auto *okPanel = new ButtonPanel(QStringLiteral("optOK"), this);
    PanelButton *ok = okPanel->addButton(buttonCaption({ButtonArray::optOK, 0}), intervention);
    ok->setObjectName(buttonName({ButtonArray::optOK, 0}));
    ok->setFaceColor(bgr(kOkFace));
    ok->setFont(arial(24));
    ok->setCaptionColor(darkBlue);
    okPanel->setKeyMode(PanelKeyMode::ConfirmOnly);
    layout_->addControl(ok, QRectF(1350, 1320, 3000, 1440));
    panels_[ButtonArray::optOK] = okPanel;
    connect(okPanel, &ButtonPanel::pressed, this,
            [this](int) { engine_->press(ButtonId{ButtonArray::optOK, 0}); });

    // End of the drill.
    QFrame *end = makePanelFrame(Frame::fraAvviso);
    addLabel(end, QStringLiteral("Label6"), QRectF(margin, margin, inner, 480), arial(18),
             darkBlue)
        ->setText(QStringLiteral("Esercitazione terminata"));
    QLabel *warning = addLabel(end, QStringLiteral("Label3"), QRectF(margin, 600, inner, 900),
                               arial(18), red);
    warning->setWordWrap(true);
    warning->setText(QStringLiteral("Se ricominci, gli esercizi andranno persi"));
    ButtonPanel *option4 = addPanel(ButtonArray::Option4, end);
    for (int k : {EndKey::Visualizza, EndKey::Ricomincia}) {
        PanelButton *b = option4->button(k);
        b->setFont(arial(16));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(margin + k * (half + gap), 1650, half, 1380));
    }
    option4->setFocusOrder({EndKey::Ricomincia, EndKey::Visualizza});

    // The number keypad lies in front until the first problem says otherwise.
    for (Frame f : {Frame::fraTastierinoRidotto, Frame::fraAiuto, Frame::fraIntervento,
                    Frame::fraAvviso})
        frames_[f]->hide();
}

void FrmOperativo::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(arial(10));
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
    label1Top_->setText(QStringLiteral("   OPERAZIONE:") + QStringLiteral("    ")
                        + ctx_.state.exeBaseName);
    // The objective and level lines repeat what the main screen shows.
    QString objective, level;
    if (QWidget *main = ctx_.registry.find(QStringLiteral("frmInizio"))) {
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("Label1")))
            objective = l->text();
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("Label3")))
            level = l->text();
    }
    label1Middle_->setText(QStringLiteral("   ") + objective);
    label2_->setText(QStringLiteral("   ") + level);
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
        frames_[f]->move(frames_[f]->x(), lblRiferimento_->y());
    for (Frame f : {Frame::fraAiuto, Frame::fraTastierino, Frame::fraAvviso,
                    Frame::fraIntervento, Frame::fraTastierinoRidotto})
        frames_[f]->move(lblRiferimento_->x(), frames_[f]->y());
}

void FrmOperativo::toggleStatistics()
{
    fraElaborazione_->setVisible(!fraElaborazione_->isVisible());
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

// What the drill has come to, said aloud when speech is on.
void FrmOperativo::problemPosed(const Problem &problem)
{
    narrator_->problemPosed(problem);
}

void FrmOperativo::answerJudged(bool right)
{
    narrator_->answerJudged(right);
}

void FrmOperativo::helpOffered()
{
    narrator_->helpOffered();
}

void FrmOperativo::interventionShown()
{
    narrator_->interventionShown();
}

void FrmOperativo::drillEnded()
{
    narrator_->drillEnded();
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
            fraElaborazione_->show();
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
    // Each opening starts a drill with the settings chosen now; a screen left open behind the
    // main screen would show the old objective and level over the new problems.
    if (QPointer<QWidget> open = context.registry.find(QStringLiteral("FrmOperativo"))) {
        open->close();
        delete open.data();   // at once, so that only one exercise screen is ever loaded
    }
    auto *screen = new FrmOperativo(context);
    screen->showMaximized();
    return screen;
}
