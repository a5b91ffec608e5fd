#include "screens/report_screen.h"

#include "core/pupil_name.h"
#include "input/button_panel.h"
#include "input/highlight.h"
#include "input/letter_board.h"
#include "input/scan_ring.h"
#include "printing/report_page.h"
#include "input/colors.h"
#include "screens/design.h"
#include "screens/design_table.h"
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
        palette.setColor(QPalette::WindowText, colours::black);
        setPalette(palette);
        setBackground(this, colours::paleYellow);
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
    choicesFrame_->setEnabled(true);
    for (PanelButton *b : choicePanel_->buttons())
        b->setEnabled(true);
    choicePanel_->focusButton(0);
}

void FrmStampaEsercizio::buildControls()
{
    using namespace colours;
    using K = DesignKind;
    using Dock = ProportionalLayout::Dock;
    constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const DesignRow heading[] = {
        {K::Label, "Label5", "E S E R C I Z I   E S E G U I T I ", QRectF(45, 15, 11745, 420),
         {15.75}, darkRed, {}, "", "", centred, Dock::None, NoWrap},
    };
    // Under the list: the totals in three boxes, then the button bar.
    constexpr double boxTop = listTop + 9 * rowPitch + rowHeight + 120;
    constexpr double buttonWidth = 2796;
    constexpr double gap = (11688 - 4 * buttonWidth) / 5;
    const auto choice = [](int i, const char *caption) {
        return DesignRow{K::Button, "", caption,
                         QRectF(gap + i * (buttonWidth + gap), 52, buttonWidth, 720),
                         {9.75, true, "Courier"}, {}, {}, "Frame1", "Option1"};
    };
    const DesignRow bottom[] = {
        {K::Marker, "Label1", "", QRectF(45, boxTop, 5145, 360), {}, {}, paleYellow},
        {K::Marker, "Label2", "", QRectF(5505, boxTop, 4755, 360), {}, {}, paleYellow},
        {K::Marker, "Label3", "", QRectF(10350, boxTop, 1440, 360), {}, {}, lightCyan},
        {K::Frame, "Frame1", "", QRectF(72, 7305, 11688, 825), {}, {}, paleYellow},
        choice(0, "E S C I"),
        choice(1, "SCRIVI IL NOME"),
        choice(2, "STAMPA"),
        choice(3, "ATTESTATO"),
        // The name panel, in the middle of the design until it is centred on the display.
        {K::Frame, "fraNome", "",
         QRectF((designWidth - namePanelWidth) / 2, (designHeight - namePanelHeight) / 2,
                namePanelWidth, namePanelHeight),
         {}, {}, lightPink},
        {K::Label, "Label6", "   IMMETTI   IL  TUO  NOME", QRectF(240, 300, 6240, 480), {14.25},
         darkRed, {}, "fraNome", "", centred, Dock::None, NoWrap},
        {K::TextBox, "txtNome", "", QRectF(240, 960, 6240, 720), {21.75}, darkRed, lightPink,
         "fraNome", "", Qt::AlignCenter},
        {K::Label, "Label4", "Il nome viene troncato automaticamente alla 15a lettera",
         QRectF(240, 1860, 6240, 600), {12, false, "Courier"}, black, {}, "fraNome", "", centred},
        {K::Label, "Label9", "Presta attenzione all'ortografia", QRectF(240, 2520, 6240, 360),
         {12, false, "Courier"}, black, {}, "fraNome", "", centred},
        // "AVANTI" and "E S C I" answer to the same keys and switch as every other button.
        {K::Button, "cmdAvanti", "AVANTI", QRectF(480, 3180, 2760, 960), {21.75}, {}, violet,
         "fraNome", "fraNomeButtons"},
        {K::Button, "Command8", "E S C I", QRectF(3480, 3180, 2760, 960), {21.75}, {}, violet,
         "fraNome", "fraNomeButtons"},
    };

    // The design's menu bar: one entry without caption or action.
    QAction *az = menuBar()->addAction(QString());
    az->setObjectName(QStringLiteral("az"));

    client_ = makeClientArea(this, paleYellow);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    layout_->addUnscaled(az);
    DesignBuilder design(client_, layout_, this);
    design.build(heading);
    // The list: history lines draw themselves.
    const QFont listFont = designFont(QStringLiteral("Courier"), 9.75, false);
    for (int k = 1; k <= kListLabels; ++k) {
        const int column = (k - 1) / 10;
        const int row = (k - 1) % 10;
        QLabel *label = new HistoryLabel(client_, QStringLiteral("LblOp(%1)").arg(k), listFont);
        layout_->addControl(label, QRectF(columnLefts[column], listTop + row * rowPitch,
                                          columnWidths[column], rowHeight));
        historyLabels_.append(label);
    }
    design.build(bottom);

    choicesFrame_ = design.control<QGroupBox>(QStringLiteral("Frame1"));
    choicePanel_ = design.panel(QStringLiteral("Option1"));
    choicePanel_->setShowsFocus(true);   // orange on focus, peach at rest
    connect(choicePanel_, &ButtonPanel::pressed, this, &FrmStampaEsercizio::reportButtonAction);

    namePanel_ = design.control<QGroupBox>(QStringLiteral("fraNome"));
    nameBox_ = design.control<QLineEdit>(QStringLiteral("txtNome"));
    // Further typing is refused; a longer pasted text is cut at the fifteenth character;
    // controls and direction marks never get in, typed or pasted.
    nameBox_->setValidator(new PupilNameValidator(nameBox_));
    nameBox_->setAccessibleName(QStringLiteral("Nome"));
    nameBox_->installEventFilter(this);
    nameButtons_ = design.panel(QStringLiteral("fraNomeButtons"));
    connect(nameButtons_, &ButtonPanel::pressed, this, [this](int index) {
        if (index == 0)
            cmdAvantiClick();
        else
            command8Click();
    });
    typingOnly_ = {design.control(QStringLiteral("Label4")),
                   design.control(QStringLiteral("Label9")), nameButtons_->button(0),
                   nameButtons_->button(1)};

    // A switch user writes the name on the board; the box above it shows the name so far.
    board_ = new LetterBoard(namePanel_);
    board_->hide();
    connect(board_, &LetterBoard::nameChanged, nameBox_, &QLineEdit::setText);
    connect(board_, &LetterBoard::finished, this, &FrmStampaEsercizio::cmdAvantiClick);

    nameBox_->setText(ctx_.state.pupilName);
    namePanel_->hide();

    ring_ = new ScanRing({choicePanel_, nameButtons_}, this);
    // Tab goes from the name box to "AVANTI" and "E S C I".
    QWidget::setTabOrder(nameBox_, nameButtons_->button(0));
    connect(layout_, &ProportionalLayout::layoutApplied, this, [this] {
        if (!namePanel_->isVisible())
            return;
        if (boardShown_)
            placeLetterBoard();
        else
            placeNamePanel();
    });
}

void FrmStampaEsercizio::fillList()
{
    for (int k = 1; k <= kListLabels; ++k) {
        const bool done = k <= ctx_.state.exerciseIndex;
        historyLabels_[k - 1]->setText(done ? ctx_.state.exerciseHistory[std::size_t(k)] : QString());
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
        namePanel_->show();
        namePanel_->raise();
        if (board) {
            // Pointing chooses a letter directly, with no rows in turn.
            board_->setDirect(ctx_.access.inputMethod == AccessSettings::InputMethod::Dwell);
            board_->setName(ctx_.state.pupilName);
            placeLetterBoard();
        } else {
            nameBox_->setFocus(Qt::OtherFocusReason);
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
    nameBox_->setReadOnly(shown);
    nameBox_->setFocusPolicy(shown ? Qt::NoFocus : Qt::StrongFocus);
}

void FrmStampaEsercizio::placeLetterBoard()
{
    // The board needs most of the window: the panel grows round it, the title and the name on
    // top, the keys below, their captions growing with the screen's other captions.
    const QSize room = client_->size();
    namePanel_->resize(room.width() * 94 / 100, room.height() * 94 / 100);
    const int w = namePanel_->width();
    const int h = namePanel_->height();
    const int margin = qMax(4, w / 60);
    namePanel_->findChild<QLabel *>(QStringLiteral("Label6"))
        ->setGeometry(margin, margin, w - 2 * margin, h * 10 / 100 - margin);
    nameBox_->setGeometry(margin, h * 11 / 100, w - 2 * margin, h * 12 / 100);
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
    const QSize size = namePanel_->size();
    QPoint topLeft((client_->width() - size.width()) / 2, (client_->height() - size.height()) / 2);
    if (const QScreen *display = screen()) {
        const QRect area = display->geometry();
        topLeft = client_->mapFromGlobal(
            QPoint(area.left() + (area.width() - size.width()) / 2,
                   area.top() + (area.height() - size.height()) / 2));
    }
    topLeft.setX(qBound(0, topLeft.x(), qMax(0, client_->width() - size.width())));
    topLeft.setY(qBound(0, topLeft.y(), qMax(0, client_->height() - size.height())));
    namePanel_->move(topLeft);
}

void FrmStampaEsercizio::cmdAvantiClick()
{
    namePanel_->hide();
    choicePanel_->focusButton(2);
    ctx_.state.pupilName = nameBox_->text();
    if (ctx_.recordKeeper)
        ctx_.recordKeeper->pupilNamed(ctx_.state.pupilName);
}

void FrmStampaEsercizio::command8Click()
{
    namePanel_->hide();
    nameBox_->setText(ctx_.state.pupilName);
    board_->setName(ctx_.state.pupilName);
    choicePanel_->focusButton(1);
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
    if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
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
