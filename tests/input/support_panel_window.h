#pragma once

#include "input/button_panel.h"

#include <QFrame>
#include <QStringList>
#include <QWidget>

// A window for the panel tests: frames and panels placed by hand, every press written to `log`
// as the pressed button's name ("Option1(5)"), and keys typed the way a person types them, to the
// window and from there to the focused control.
class PanelWindow : public QWidget {
public:
    PanelWindow();

    QFrame *addFrame(const QString &name, const QRect &geometry);
    // Buttons of `size` in rows of `columns`, from the top left of `parent`.
    ButtonPanel *addPanel(const QString &arrayName, const QStringList &captions, QWidget *parent,
                          QSize size = QSize(90, 60), int columns = 5);

    // Shows the window and waits until it is active, so focus events arrive.
    bool showActive();

    PanelButton *button(const QString &name) const;
    QString focusName() const;

    void type(char character);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key held down: the first press and `repeats` auto-repeated ones, then the release.
    void hold(Qt::Key key, const QString &text, int repeats);

    QStringList log;
};
