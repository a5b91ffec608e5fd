/*
 * Builds an 800×600 window for the input tests, places named frames and button panels on it, and
 * logs every button press by name in `log`. Key clicks go to the window handle, so Qt delivers
 * them to whatever has focus.
 */
#include "support_panel_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

PanelWindow::PanelWindow()
{
    resize(800, 600);
}

QFrame *PanelWindow::addFrame(const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    return frame;
}

ButtonPanel *PanelWindow::addPanel(const QString &arrayName, const QStringList &captions,
                                   QWidget *parent, QSize size, int columns)
{
    auto *panel = new ButtonPanel(arrayName, this);
    for (int i = 0; i < captions.size(); ++i) {
        PanelButton *b = panel->addButton(captions.at(i), parent);
        // Buttons fill rows left to right: with the default 90×60 buttons and five columns, button
        // 7 sits at (180, 60).
        b->setGeometry((i % columns) * size.width(), (i / columns) * size.height(), size.width(),
                       size.height());
    }
    QObject::connect(panel, &ButtonPanel::pressed, this, [this, panel](int index) {
        log.append(panel->button(index)->objectName());
    });
    return panel;
}

bool PanelWindow::showActive()
{
    show();
    activateWindow();
    // Returns false if the window does not become active within QTest's default wait, so the
    // caller can stop before sending focus-dependent keys.
    return QTest::qWaitForWindowActive(this);
}

PanelButton *PanelWindow::button(const QString &name) const
{
    return findChild<PanelButton *>(name);
}

QString PanelWindow::focusName() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void PanelWindow::type(char character)
{
    QTest::keyClick(windowHandle(), character);
}

void PanelWindow::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(windowHandle(), key, modifiers);
}

void PanelWindow::hold(Qt::Key key, const QString &text, int repeats)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    // The loop sends repeats + 1 presses; only those after the first carry the auto-repeat flag.
    for (int i = 0; i <= repeats; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, i > 0);
        QApplication::sendEvent(target, &press);
        // Focus is read again after each press, because a press may move it, and the release goes
        // to the widget focused last.
        target = QApplication::focusWidget();
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
    QApplication::sendEvent(target, &release);
}
