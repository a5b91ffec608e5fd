#include "screens/report_screen.h"

#include "core/pupil_name.h"
#include "input/button_panel.h"
#include "input/highlight.h"
#include "input/letter_board.h"
#include "input/scan_ring.h"
#include "printing/report_page.h"
#include "screens/design.h"
#include "screens/print_feedback.h"
#include "screens/record_keeper.h"
#include "screens/proportional_layout.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QValidator>

namespace {

// Keeps the name box's text to the name's rule whatever way it changes (keys, paste, setText).
class PupilNameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const EditedName fitted = fitPupilName(input, pos);
        input = fitted.text;
        pos = fitted.cursor;
        return Acceptable;
    }
};

const QColor paleYellow(255, 255, 128);
const QColor lightCyan(192, 255, 255);
const QColor lightPink(255, 192, 255);
const QColor violet(255, 128, 255);
const QColor darkRed(192, 0, 0);

constexpr double designWidth = 11940;
constexpr double designHeight = 8595;

// The list: three columns of ten rows. The right column is narrow, as designed.
constexpr double listTop = 450;
constexpr double rowPitch = 630;
constexpr double rowHeight = 600;
constexpr double columnLefts[3] = {45, 5505, 10350};
constexpr double columnWidths[3] = {5145, 5145, 1440};

// The name panel, in the middle of the design until it is centred on the display.
constexpr double namePanelWidth = 6720;
constexpr double namePanelHeight = 4500;

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QColor &background)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    setBackground(frame, background);
    return frame;
}

// A history line in its label. It wraps at blanks like any label; where that needs more lines
// than the label has room for (the narrow right column on a smaller display), it packs the
// characters line after line instead, so the answer time at the end stays in view.
class HistoryLabel : public QLabel {
public:
    HistoryLabel(QWidget *parent, const QString &name, const QFont &font) : QLabel(parent)
    {
        setObjectName(name);
        setFont(font);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setWordWrap(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
        setBackground(this, paleYellow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect area = contentsRect();
        constexpr int base = Qt::AlignLeft | Qt::AlignTop;
        const bool fits =
            fontMetrics().boundingRect(area, base | Qt::TextWordWrap, text()).height()
            <= area.height();
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, base | (fits ? Qt::TextWordWrap : Qt::TextWrapAnywhere), text());
    }
};

} // namespace

FrmStampaEsercizio::FrmStampaEsercizio(AppContext &context, QWidget *parent)
    : QMainWindow(parent), ctx_(context)
{
    setObjectName(QStringLiteral("FrmStampaEsercizio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("STAMPA DEGLI ESERCIZI ESEGUITI"));
    ctx_.registry.add(this);
    buildControls();

    // Loading, in this order.
    layout_->captureLayout();
    fillList();
    frame1_->setEnabled(true);
    for (PanelButton *b : option1_->buttons())
        b->setEnabled(true);
    option1_->focusButton(0);
}

void FrmStampaEsercizio::buildControls()
{
    // The design's menu bar: one entry without caption or action.
    QAction *az = menuBar()->addAction(QString());
    az->setObjectName(QStringLiteral("az"));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setBackground(client_, paleYellow);
    setCentralWidget(client_);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    layout_->addUnscaled(az);
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier");

    auto *label5 = makeLabel(client_, QStringLiteral("Label5"),
                             QStringLiteral("E S E R C I Z I   E S E G U I T I "),
                             designFont(arial, 15.75, true), darkRed, QColor(),
                             Qt::AlignHCenter | Qt::AlignVCenter);
    label5->setWordWrap(false);
    layout_->addControl(label5, QRectF(45, 15, 11745, 420));

    const QFont listFont = designFont(courier, 9.75, false);
    for (int k = 1; k <= kListLabels; ++k) {
        const int column = (k - 1) / 10;
        const int row = (k - 1) % 10;
        QLabel *label = new HistoryLabel(client_, QStringLiteral("LblOp(%1)").arg(k), listFont);
        layout_->addControl(label, QRectF(columnLefts[column], listTop + row * rowPitch,
                                          columnWidths[column], rowHeight));
        lblOp_.append(label);
    }

    const double boxTop = listTop + 9 * rowPitch + rowHeight + 120;
    const struct {
        const char *name;
        QRectF rect;
        QColor colour;
    } boxes[] = {
        {"Label1", QRectF(45, boxTop, 5145, 360), paleYellow},
        {"Label2", QRectF(5505, boxTop, 4755, 360), paleYellow},
        {"Label3", QRectF(10350, boxTop, 1440, 360), lightCyan},
    };
    for (const auto &box : boxes) {
        QLabel *label = makeLabel(client_, QString::fromLatin1(box.name), QString(), QFont(),
                                  Qt::black, box.colour);
        label->setFrameShape(QFrame::Box);
        layout_->addControl(label, box.rect);
    }

    frame1_ = makeFrame(client_, QStringLiteral("Frame1"), paleYellow);
    layout_->addControl(frame1_, QRectF(72, 7305, 11688, 825));
    option1_ = new ButtonPanel(QStringLiteral("Option1"), this);
    option1_->setShowsFocus(true);   // orange on focus, peach at rest
    const char *captions[] = {"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"};
    const QFont buttonFont = designFont(courier, 9.75, true);
    constexpr double buttonWidth = 2796;
    constexpr double gap = (11688 - 4 * buttonWidth) / 5;
    for (int i = 0; i < 4; ++i) {
        PanelButton *b = option1_->addButton(QString::fromLatin1(captions[i]), frame1_);
        b->setFont(buttonFont);
        layout_->addControl(b, QRectF(gap + i * (buttonWidth + gap), 52, buttonWidth, 720));
    }
    connect(option1_, &ButtonPanel::pressed, this, &FrmStampaEsercizio::reportButtonAction);

    buildNamePanel();
    ring_ = new ScanRing({option1_, nomeButtons_}, this);
    // Tab goes from the name box to "AVANTI" and "E S C I".
    QWidget::setTabOrder(txtNome_, nomeButtons_->button(0));
    connect(layout_, &ProportionalLayout::layoutApplied, this, [this] {
        if (!fraNome_->isVisible())
            return;
        if (boardShown_)
            placeLetterBoard();
        else
            placeNamePanel();
    });
}

void FrmStampaEsercizio::buildNamePanel()
{
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier");

    fraNome_ = makeFrame(client_, QStringLiteral("fraNome"), lightPink);
    layout_->addControl(fraNome_, QRectF((designWidth - namePanelWidth) / 2,
                                         (designHeight - namePanelHeight) / 2, namePanelWidth,
                                         namePanelHeight));

    auto *label6 = makeLabel(fraNome_, QStringLiteral("Label6"),
                             QStringLiteral("   IMMETTI   IL  TUO  NOME"),
                             designFont(arial, 14.25, true), darkRed, QColor(),
                             Qt::AlignHCenter | Qt::AlignVCenter);
    label6->setWordWrap(false);
    layout_->addControl(label6, QRectF(240, 300, 6240, 480));

    txtNome_ = new QLineEdit(fraNome_);
    txtNome_->setObjectName(QStringLiteral("txtNome"));
    txtNome_->setFont(designFont(arial, 21.75, true));
    txtNome_->setAlignment(Qt::AlignCenter);
    // Further typing is refused; a longer pasted text is cut at the fifteenth character;
    // controls and direction marks never get in, typed or pasted.
    txtNome_->setValidator(new PupilNameValidator(txtNome_));
    txtNome_->setAccessibleName(QStringLiteral("Nome"));
    QPalette palette = txtNome_->palette();
    palette.setColor(QPalette::Text, darkRed);
    palette.setColor(QPalette::Base, lightPink);
    txtNome_->setPalette(palette);
    txtNome_->installEventFilter(this);
    layout_->addControl(txtNome_, QRectF(240, 960, 6240, 720));

    auto *label4 = makeLabel(fraNome_, QStringLiteral("Label4"),
                             QStringLiteral("Il nome viene troncato automaticamente alla 15a lettera"),
                             designFont(courier, 12, false), Qt::black, QColor(),
                             Qt::AlignHCenter | Qt::AlignVCenter);
    layout_->addControl(label4, QRectF(240, 1860, 6240, 600));
    auto *label9 = makeLabel(fraNome_, QStringLiteral("Label9"),
                             QStringLiteral("Presta attenzione all'ortografia"),
                             designFont(courier, 12, false), Qt::black, QColor(),
                             Qt::AlignHCenter | Qt::AlignVCenter);
    layout_->addControl(label9, QRectF(240, 2520, 6240, 360));

    // "AVANTI" and "E S C I" answer to the same keys and switch as every other button.
    nomeButtons_ = new ButtonPanel(QStringLiteral("fraNomeButtons"), this);
    const QFont font = designFont(arial, 21.75, true);
    PanelButton *avanti = nomeButtons_->addButton(QStringLiteral("AVANTI"), fraNome_);
    avanti->setObjectName(QStringLiteral("cmdAvanti"));
    PanelButton *esci = nomeButtons_->addButton(QStringLiteral("E S C I"), fraNome_);
    esci->setObjectName(QStringLiteral("Command8"));
    for (PanelButton *b : {avanti, esci}) {
        b->setFont(font);
        b->setFaceColor(violet);
    }
    layout_->addControl(avanti, QRectF(480, 3180, 2760, 960));
    layout_->addControl(esci, QRectF(3480, 3180, 2760, 960));
    connect(nomeButtons_, &ButtonPanel::pressed, this, [this](int index) {
        if (index == 0)
            cmdAvantiClick();
        else
            command8Click();
    });

    typingOnly_ = {label4, label9, avanti, esci};

    // A switch user writes the name on the board; the box above it shows the name so far.
    board_ = new LetterBoard(fraNome_);
    board_->hide();
    connect(board_, &LetterBoard::nameChanged, txtNome_, &QLineEdit::setText);
    connect(board_, &LetterBoard::finished, this, &FrmStampaEsercizio::cmdAvantiClick);

    txtNome_->setText(ctx_.state.pupilName);
    fraNome_->hide();
}

void FrmStampaEsercizio::fillList()
{
    for (int k = 1; k <= kListLabels; ++k) {
        const bool done = k <= ctx_.state.exerciseIndex;
        lblOp_[k - 1]->setText(done ? ctx_.state.exerciseHistory[std::size_t(k)] : QString());
    }
}

void FrmStampaEsercizio::reportButtonAction(int index)
{
    switch (index) {
    case 0:
        for (int j = 1; j <= 3; ++j)
            ctx_.state.totalTimeTexts[std::size_t(j)].clear();
        close();
        break;
    case 1: {
        const bool board = ctx_.access.inputMethod != AccessSettings::InputMethod::MouseKeyboard;
        if (board != boardShown_) {
            showLetterBoard(board);
            // Back to the panel's own size before it is placed.
            layout_->applyLayout();
        }
        placeNamePanel();
        fraNome_->show();
        fraNome_->raise();
        if (board) {
            board_->setName(ctx_.state.pupilName);
            placeLetterBoard();
        } else {
            txtNome_->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    case 2:
        printTheReport();
        break;
    case 3:
        if (ctx_.openCertificateScreen)
            ctx_.openCertificateScreen(ctx_);
        break;
    default:
        break;
    }
}

void FrmStampaEsercizio::showLetterBoard(bool shown)
{
    boardShown_ = shown;
    for (QWidget *w : std::as_const(typingOnly_))
        w->setVisible(!shown);
    board_->setVisible(shown);
    txtNome_->setReadOnly(shown);
    txtNome_->setFocusPolicy(shown ? Qt::NoFocus : Qt::StrongFocus);
}

void FrmStampaEsercizio::placeLetterBoard()
{
    // The board needs most of the window: the panel grows round it, the title and the name on
    // top, the keys below, their captions growing with the screen's other captions.
    const QSize room = client_->size();
    fraNome_->resize(room.width() * 94 / 100, room.height() * 94 / 100);
    const int w = fraNome_->width();
    const int h = fraNome_->height();
    const int margin = qMax(4, w / 60);
    fraNome_->findChild<QLabel *>(QStringLiteral("Label6"))
        ->setGeometry(margin, margin, w - 2 * margin, h * 10 / 100 - margin);
    txtNome_->setGeometry(margin, h * 11 / 100, w - 2 * margin, h * 12 / 100);
    board_->setGeometry(margin, h * 25 / 100, w - 2 * margin, h * 75 / 100 - margin);
    board_->setKeyFont(designFont(QStringLiteral("Arial"), 20 * layout_->fontScale(), true));
    // Also gives the focus to the key in turn.
    board_->setHighlightWidth(highlightWidth(size(), ctx_.access.highlightSize));
    placeNamePanel();
}

void FrmStampaEsercizio::placeNamePanel()
{
    // Centred on the display the window is on, but never outside the window, so the name box
    // stays reachable in a window that is not maximized.
    const QSize size = fraNome_->size();
    QPoint topLeft((client_->width() - size.width()) / 2, (client_->height() - size.height()) / 2);
    if (const QScreen *display = screen()) {
        const QRect area = display->geometry();
        topLeft = client_->mapFromGlobal(
            QPoint(area.left() + (area.width() - size.width()) / 2,
                   area.top() + (area.height() - size.height()) / 2));
    }
    topLeft.setX(qBound(0, topLeft.x(), qMax(0, client_->width() - size.width())));
    topLeft.setY(qBound(0, topLeft.y(), qMax(0, client_->height() - size.height())));
    fraNome_->move(topLeft);
}

void FrmStampaEsercizio::cmdAvantiClick()
{
    fraNome_->hide();
    option1_->focusButton(2);
    ctx_.state.pupilName = txtNome_->text();
    if (ctx_.recordKeeper)
        ctx_.recordKeeper->pupilNamed(ctx_.state.pupilName);
}

void FrmStampaEsercizio::command8Click()
{
    fraNome_->hide();
    txtNome_->setText(ctx_.state.pupilName);
    board_->setName(ctx_.state.pupilName);
    option1_->focusButton(1);
}

void FrmStampaEsercizio::printTheReport()
{
    printWithFeedbackLater(
        this, ctx_,
        [this](PrinterPort &printer) {
            return printReport(printer, ctx_.state, ctx_.clock.today());
        },
        QStringLiteral("esercizi_eseguiti.pdf"));
}

bool FrmStampaEsercizio::eventFilter(QObject *watched, QEvent *event)
{
    // In the name box ENTER confirms the name and Escape leaves it as it was; every other key,
    // SPACE included, is part of the name.
    if (watched == txtNome_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!key->isAutoRepeat())
                cmdAvantiClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            command8Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmStampaEsercizio::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Back to the exercise screen, unless every screen is being unloaded.
    if (ctx_.registry.unloading())
        return;
    if (QWidget *exercise = ctx_.registry.find(QStringLiteral("FrmOperativo"))) {
        exercise->show();
        exercise->raise();
        exercise->activateWindow();
    }
}

QWidget *openReportScreen(AppContext &context)
{
    // A report that is closing (deleted later) does not count as loaded.
    FrmStampaEsercizio *loaded = nullptr;
    for (QWidget *w : context.registry.loadedScreens()) {
        if (auto *report = qobject_cast<FrmStampaEsercizio *>(w); report && report->isVisible())
            loaded = report;
    }
    if (loaded) {
        loaded->fillList();
        loaded->showMaximized();
        loaded->raise();
        loaded->activateWindow();
        return loaded;
    }
    auto *screen = new FrmStampaEsercizio(context);
    screen->showMaximized();
    return screen;
}
