/*
 * Builds a fixed-size modal notice: a centred, wrapped message above a centred row of ButtonPanel
 * buttons, all sized from the font's metrics. Pressing any button stores its index and accepts the
 * dialog. ask() runs one modally and returns that index, or -1 when it was closed another way.
 * showMessage is ask with a lone "OK".
 */
#include "screens/message_panel.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "screens/design.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MessagePanel::MessagePanel(QWidget *parent, const QString &name, const QString &title,
                           const QString &text, const QList<Choice> &choices, int focused)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    focused_ = focused;
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    setBackground(this, colours::lightYellow);   // the program's notices
    // The accessible name carries the whole message, so accessibility tools report it with the
    // window.
    setAccessibleName(text);

    const QFont font = designFont(QStringLiteral("Arial"), 14, true);
    label_ = makeLabel(this, QStringLiteral("lblMessaggio"), text, font, colours::black);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);
    const QFontMetrics metrics(font);
    // The label is at least 36 average characters wide, so a short message still gives a wide
    // panel.
    label_->setMinimumWidth(metrics.averageCharWidth() * 36);

    panel_ = new ButtonPanel(QStringLiteral("cmdMessaggio"), this);
    panel_->setShowsFocus(true);
    auto *row = new QHBoxLayout;
    row->setSpacing(metrics.height());
    row->addStretch();
    for (const Choice &c : choices) {
        // Each button is at least max(hint + 2 line heights, 12 average characters) wide and 3
        // line heights tall. Example: with a 22-pixel line, 9-pixel characters and a 40-pixel
        // hint, the button is max(84, 108) = 108 wide and 66 tall.
        PanelButton *b = panel_->addButton(c.caption, this);
        b->setObjectName(c.objectName);
        b->setFont(font);
        // Large enough to hit with an unsteady hand and to read from a distance.
        b->setMinimumSize(qMax(b->sizeHint().width() + metrics.height() * 2,
                               metrics.averageCharWidth() * 12),
                          metrics.height() * 3);
        row->addWidget(b);
    }
    row->addStretch();
    connect(panel_, &ButtonPanel::pressed, this, [this](int index) {
        // choice_ is set before accept(), so choice() holds the index once exec returns.
        choice_ = index;
        accept();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(metrics.height(), metrics.height(), metrics.height(),
                               metrics.height());
    column->setSpacing(metrics.height());
    column->addWidget(label_, 1);
    column->addLayout(row);
    // With a fixed size constraint, the dialog takes its layout's size hint and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

QString MessagePanel::text() const
{
    return label_->text();
}

PanelButton *MessagePanel::button(int index) const
{
    return panel_->button(index);
}

void MessagePanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The index is clamped into range: focused 5 with two buttons focuses button 1, and a negative
    // value focuses button 0. With no buttons nothing is focused.
    if (panel_->count() > 0)
        panel_->focusButton(qBound(0, focused_, panel_->count() - 1));
}

int MessagePanel::ask(QWidget *parent, const QString &name, const QString &title,
                      const QString &text, const QList<Choice> &choices, int focused)
{
    MessagePanel panel(parent, name, title, text, choices, focused);
    panel.exec();
    // After exec this is -1 unless a button was pressed.
    return panel.choice();
}

void showMessage(QWidget *parent, const QString &title, const QString &text)
{
    MessagePanel::ask(parent, QStringLiteral("msgAvviso"), title, text,
                      {{QStringLiteral("OK"), QStringLiteral("cmdOK")}});
}
