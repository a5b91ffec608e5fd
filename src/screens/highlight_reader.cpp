/*
 * Speaks the caption of the panel button that gains the application focus when a switch method is
 * set, and of the button whose countdown starts when pointing is set. A single connection to the
 * application's focusChanged feeds focusMoved. A button inside a letter board is not read by its
 * own caption: its board is connected once, and boardTurnMoved then reads the board's turn on
 * every move. Both reading tests consult the context's access settings at every call.
 */
#include "screens/highlight_reader.h"

#include "input/button_panel.h"
#include "input/letter_board.h"
#include "screens/app_context.h"
#include "speech/phrases.h"
#include "speech/speaker.h"

#include <QApplication>

namespace {
// Walks from the widget up its parent chain, the widget itself included, and returns the first
// LetterBoard met; nullptr when no ancestor is one.
const LetterBoard *boardHolding(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *board = qobject_cast<const LetterBoard *>(w))
            return board;
    }
    return nullptr;
}
} // namespace

HighlightReader::HighlightReader(AppContext &context, QObject *parent)
    : QObject(parent), ctx_(context)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

bool HighlightReader::reading() const
{
    const AccessSettings &access = ctx_.access;
    // With mouse and keyboard, or pointing, the focus only follows the hand: nothing to read.
    return ctx_.speaker && access.speech && access.readHighlighted
        && (access.inputMethod == AccessSettings::InputMethod::TwoSwitches
            || access.inputMethod == AccessSettings::InputMethod::OneSwitch);
}

bool HighlightReader::readingPointer() const
{
    const AccessSettings &access = ctx_.access;
    return ctx_.speaker && access.speech && access.readHighlighted
        && access.inputMethod == AccessSettings::InputMethod::Dwell;
}

void HighlightReader::countdownStarted(const QAbstractButton *button)
{
    if (!button || !readingPointer())
        return;
    const auto *panelButton = qobject_cast<const PanelButton *>(button);
    const QString caption = panelButton ? panelButton->caption() : button->text();
    if (!caption.isEmpty())
        ctx_.speaker->sayCaption(keyPhrase(caption));
}

void HighlightReader::focusMoved(QWidget *now)
{
    const auto *button = qobject_cast<const PanelButton *>(now);
    if (!button)
        return;
    if (const LetterBoard *board = boardHolding(button)) {
        // Followed from the first time the focus comes to it, whatever the settings are then.
        followed_.removeAll(nullptr);
        if (!followed_.contains(board)) {
            followed_.append(board);
            connect(board, &LetterBoard::turnMoved, this,
                    [this, board] { boardTurnMoved(board); });
            // Reads the board's current turn at once, as no turnMoved from this board has been
            // handled yet.
            boardTurnMoved(board);
        }
        // A button on a board is never read by its caption here, even on later focus moves; only
        // the board's turn is.
        return;
    }
    if (reading())
        ctx_.speaker->sayCaption(keyPhrase(button->caption()));
}

void HighlightReader::boardTurnMoved(const LetterBoard *board)
{
    if (!reading())
        return;
    // Inside a row the key in turn is read; otherwise the row index is looked up in the board's
    // layout and read as a row phrase.
    ctx_.speaker->sayCaption(board->inRow() ? keyPhrase(board->keyInTurn())
                                            : rowPhrase(LetterBoard::layout().value(board->rowInTurn())));
}
