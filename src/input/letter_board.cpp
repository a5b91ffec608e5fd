/*
 * Builds the row-column letter board and runs its two-level scan. row_, col_ and inRow_ hold the
 * stop in turn; moveOn() and choose() move it, driven by SPACE/ENTER in eventFilter() or by the
 * AutoScanner callbacks set in scanWith(). Every change of turn ends in showTurn(), which marks
 * the row's TurnGroup or places keyFrame_ over the key, then moves the focus there. A chosen key
 * and a clicked key both reach pressKey() and edit name_. Paints of whichever frame is marked are
 * passed on to the scanner through painted().
 */
#include "input/letter_board.h"

#include "core/pupil_name.h"
#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/highlight.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// pressKey() tells these three keys from letters only by comparing captions with these strings, so
// changing a string here changes both the key's label and how it is recognised.
const QString kErase = QStringLiteral("Cancella");
const QString kDone = QStringLiteral("Fine");
const QString kSpace = QStringLiteral("Spazio");
} // namespace

// Six rows: four of seven keys, one of six accented vowels, one of the two command keys, 36 keys
// in all. The rows differ in length, which is why moveOn() wraps col_ by the current row's size.
QList<QStringList> LetterBoard::layout()
{
    return {
        {"A", "B", "C", "D", "E", "F", "G"},
        {"H", "I", "J", "K", "L", "M", "N"},
        {"O", "P", "Q", "R", "S", "T", "U"},
        {"V", "W", "X", "Y", "Z", "'", kSpace},
        {"À", "È", "É", "Ì", "Ò", "Ù"},
        {kErase, kDone},
    };
}

LetterBoard::LetterBoard(QWidget *parent)
    : QWidget(parent),
      panel_(new ButtonPanel(QStringLiteral("Lettera"), this)),
      keyFrame_(new TurnFrame(this, TurnMark::Band))
{
    setObjectName(QStringLiteral("LetterBoard"));
    // Large captions: the board is read from a distance, by pupils who may read slowly.
    QFont large = font();
    large.setPointSize(20);
    large.setBold(true);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(4);
    const QList<QStringList> keys = layout();
    // Each row becomes a TurnGroup holding its buttons; rows_ keeps each button's panel index, so
    // row r, column c is panel_->button(rows_[r][c]).
    for (int r = 0; r < keys.size(); ++r) {
        auto *frame = new TurnGroup(this);
        frame->setObjectName(QStringLiteral("RigaLettere(%1)").arg(r));
        auto *line = new QHBoxLayout(frame);
        line->setContentsMargins(8, 8, 8, 8);
        QList<int> indices;
        for (const QString &caption : keys[r]) {
            PanelButton *b = panel_->addButton(caption, frame);
            // The filter eats SPACE and ENTER, both press and release, before a button sees them,
            // so a focused key is never pressed by them directly; only moveOn() and choose() act
            // on them.
            b->installEventFilter(this);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            b->setFont(large);
            line->addWidget(b);
            indices << b->index();
        }
        column->addWidget(frame);
        frame->installEventFilter(this);   // its paints time the scan
        rowFrames_ << frame;
        rows_ << indices;
    }
    panel_->setShowsFocus(true);
    // Drawn over the keys, never in the way of a click, and not in the accessibility tree.
    keyFrame_->setObjectName(QStringLiteral("Cornice"));
    // Hidden until a key is in turn; showTurn() alone decides whether it shows.
    keyFrame_->hide();
    keyFrame_->installEventFilter(this);
    connect(panel_, &ButtonPanel::pressed, this, &LetterBoard::pressKey);
    // Marks row 0, the starting turn, before the board is first shown.
    showTurn();
}

LetterBoard::~LetterBoard()
{
    // The scanner's callbacks capture this; clearing them keeps a scanner that outlives the board
    // from calling into it.
    scanWith(nullptr);
}

void LetterBoard::setName(const QString &name)
{
    // nameChanged is emitted only when the fitted text differs from the stored name, so setting
    // the same name twice stays silent.
    const QString fitted = fitPupilName(name, int(name.size())).text;
    if (fitted == name_)
        return;
    name_ = fitted;
    emit nameChanged(name_);
}

void LetterBoard::scanWith(AutoScanner *scanner)
{
    // The old scanner is stopped and its callbacks cleared before the new one is taken, so only
    // one scanner ever drives the board.
    if (scanner_) {
        scanner_->stop();
        scanner_->availability = nullptr;
        scanner_->highlighted = nullptr;
        scanner_->chosen = nullptr;
    }
    scanner_ = scanner;
    if (!scanner_)
        return;
    // Every stop of the current level is available: six at the row level, or as many as the chosen
    // row has keys, e.g. seven in the row ending in Spazio.
    scanner_->availability = [this] { return stopsNow(); };
    scanner_->highlighted = [this](int stop) {
        // A round through a row with no choice, ended by a pause: the next press starts on
        // the rows again rather than in a row that was chosen by mistake.
        if (stop < 0 && inRow_) {
            inRow_ = false;
            row_ = 0;
        }
        goToStop(stop);
    };
    scanner_->chosen = [this](int stop) {
        // Moving to the reported stop first makes the choice act on the stop the scanner shows,
        // even if the board's own turn differs.
        goToStop(stop);
        choose();
    };
    // A new scanner always starts at the row level; row_ keeps its value.
    inRow_ = false;
    scanner_->start();
}

QString LetterBoard::keyInTurn() const
{
    // Empty while the rows are being scanned, since no key is in turn then.
    if (!inRow_)
        return {};
    return panel_->button(rows_[row_][col_])->caption();
}

void LetterBoard::setDirect(bool direct)
{
    direct_ = direct;
    showTurn();
}

void LetterBoard::setHighlightWidth(int px)
{
    highlightWidth_ = px;
    showTurn();
}

void LetterBoard::setKeyFont(const QFont &font)
{
    for (PanelButton *b : panel_->buttons())
        b->setFont(font);
    showTurn();
}

void LetterBoard::moveOn()
{
    // Example: in the accented row (six keys) with col_ 5, (5 + 1) % 6 gives 0, back to À; at the
    // row level row_ 5 wraps to 0.
    if (inRow_)
        col_ = (col_ + 1) % int(rows_[row_].size());
    else
        row_ = (row_ + 1) % int(rows_.size());
    showTurn();
    emit turnMoved();
}

void LetterBoard::choose()
{
    // The first choice enters the row in turn at its first key; the second presses the key in
    // turn.
    if (!inRow_) {
        inRow_ = true;
        col_ = 0;
        showTurn();
        emit turnMoved();
        return;
    }
    // The index is read before row_ is reset; the turn is back on row 0 and announced before
    // pressKey() emits nameChanged or finished.
    const int index = rows_[row_][col_];
    inRow_ = false;
    row_ = 0;
    showTurn();
    emit turnMoved();
    pressKey(index);
}

void LetterBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The key frame's position comes from the key's position, so it must be placed again after
    // every resize.
    showTurn();
}

bool LetterBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The scanner's stop is seen from the first paint of its frame: the row's, or the key's.
    if (event->type() == QEvent::Paint) {
        // Only paints of the key frame or of the row frame currently marked count; other rows
        // repainting do not report a stop.
        if (scanner_ && (watched == keyFrame_ || isRowInTurn(watched)))
            scanner_->painted();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool space = key->key() == Qt::Key_Space;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!space && !enter)
        return QWidget::eventFilter(watched, event);
    // The board scans by rows, not along the panel's buttons; with a scanner the switch goes to
    // it, not here.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && !scanner_) {
        if (space)
            moveOn();
        else
            choose();
    }
    return true;
}

// Reached both from a click, through the panel's pressed signal, and from choose().
void LetterBoard::pressKey(int index)
{
    const QString caption = panel_->button(index)->caption();
    if (caption == kDone) {
        emit finished();
        return;
    }
    if (caption == kErase) {
        if (!name_.isEmpty()) {
            // The last character as a person counts it, surrogate pairs included.
            int cut = int(name_.size()) - 1;
            // Example: a name of five QChars ending in a surrogate pair gives cut 4, then 3, so
            // both halves of the pair go together.
            if (cut > 0 && name_[cut].isLowSurrogate() && name_[cut - 1].isHighSurrogate())
                --cut;
            name_.truncate(cut);
            emit nameChanged(name_);
        }
        return;
    }
    // Additions go through setName(), so the fitting it applies covers every key typed.
    setName(name_ + (caption == kSpace ? QStringLiteral(" ") : caption));
}

bool LetterBoard::isRowInTurn(const QObject *watched) const
{
    for (const TurnGroup *row : rowFrames_) {
        if (row == watched)
            return row->inTurn();
    }
    return false;
}

QList<bool> LetterBoard::stopsNow() const
{
    // A list of all-true flags whose length is the number of stops at the current level.
    return QList<bool>(inRow_ ? rows_[row_].size() : rows_.size(), true);
}

void LetterBoard::goToStop(int stop)
{
    // A negative stop changes no turn; showTurn() still runs so the marks follow
    // scanner_->current(), and turnMoved is emitted only for a real stop.
    if (stop >= 0) {
        if (inRow_)
            col_ = stop;
        else
            row_ = stop;
    }
    showTurn();
    if (stop >= 0)
        emit turnMoved();
}

void LetterBoard::showTurn()
{
    for (int r = 0; r < rowFrames_.size(); ++r) {
        // A row is marked only at the row level, when not direct, and, with a scanner, only while
        // its current() is a stop.
        const bool on = !direct_ && !inRow_ && r == row_ && (!scanner_ || scanner_->current() >= 0);
        rowFrames_[r]->setInTurn(on, highlightWidth_);
    }
    PanelButton *inTurn = inRow_ ? panel_->button(rows_[row_][col_]) : nullptr;
    keyFrame_->setVisible(!direct_ && inTurn && (!scanner_ || scanner_->current() >= 0));
    if (inTurn) {
        keyFrame_->setBorder(highlightWidth_);
        // The key's rectangle in board coordinates, grown by w on each side so the band lies round
        // the key. Example: a key at (100, 50) of 80 x 60 with w 6 gives a frame at (94, 44) of 92
        // x 72.
        const QRect key(inTurn->mapTo(this, QPoint(0, 0)), inTurn->size());
        const int w = highlightWidth_;
        keyFrame_->setGeometry(key.adjusted(-w, -w, w, w));
        // keyFrame_ was created before the row frames, so those later siblings would stack above
        // it without this.
        keyFrame_->raise();
    }
    // The focus follows the turn, so the dotted ring and screen readers show it too.
    const QList<int> &row = rows_[row_];
    // At the row level the focus goes to the row's first key.
    PanelButton *focus = panel_->button(row[inRow_ ? col_ : 0]);
    // The focus is set only while the board is visible.
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}
