#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class ButtonPanel;
class PanelButton;
class QLabel;

// A message the program shows and the answers it offers, as a small modal window of the
// program's own kind: the text, and a row of large panel buttons. SPACE moves along the
// buttons, ENTER presses the focused one, the first letter of a caption presses it (or, when two
// captions share it, moves to them in turn), the mouse presses on the way down. The first button
// (or the one named) has the focus when the panel opens. Escape and the window's close button
// choose nothing.
class MessagePanel : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        QString caption;
        QString objectName;   // the button's name, for tests and accessibility tools
    };

    // `focused`: the button that has the focus when the panel opens.
    MessagePanel(QWidget *parent, const QString &name, const QString &title, const QString &text,
                 const QList<Choice> &choices, int focused = 0);

    QString text() const;
    ButtonPanel *panel() const { return panel_; }
    PanelButton *button(int index) const;
    // The index of the button pressed; -1 while none has been (or the panel was closed).
    int choice() const { return choice_; }

    // Shows the panel modally; returns the index of the button pressed, -1 when none was.
    static int ask(QWidget *parent, const QString &name, const QString &title, const QString &text,
                   const QList<Choice> &choices, int focused = 0);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *label_ = nullptr;
    ButtonPanel *panel_ = nullptr;
    int focused_ = 0;
    int choice_ = -1;
};

// The plain message with its single "OK".
void showMessage(QWidget *parent, const QString &title, const QString &text);
