#include "screens/highlight_reader.h"

#include "input/button_panel.h"
#include "screens/app_context.h"
#include "speech/phrases.h"
#include "speech/speaker.h"

#include <QApplication>

HighlightReader::HighlightReader(AppContext &context, QObject *parent)
    : QObject(parent), ctx_(context)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

void HighlightReader::focusMoved(QWidget *now)
{
    const AccessSettings &access = ctx_.access;
    // With mouse and keyboard the focus only follows the hand: nothing to read.
    if (!ctx_.speaker || !access.speech || !access.readHighlighted
        || access.inputMethod == AccessSettings::InputMethod::MouseKeyboard)
        return;
    if (const auto *button = qobject_cast<const PanelButton *>(now))
        ctx_.speaker->say(keyPhrase(button->caption()));
}
