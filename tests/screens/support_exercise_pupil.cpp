/*
 * Reads the exercise screen the way a pupil sees it and presses its buttons the way a pupil would.
 * ExerciseEyes reads the screen's labels, frames and lines, and counts a widget only while it is
 * visible. ExerciseHands looks for buttons in the same panel arrays, then does one of three
 * things: it clicks the centre of the button, types a key to the focused widget, or presses SPACE
 * until the focus reaches the button and then ENTER. A failed press is reported through `error`
 * and a false result rather than by stopping the test.
 */
#include "support_exercise_pupil.h"

#include "input/button_panel.h"
#include "screens/exercise_screen.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

// kArrays is searched in this order by usableButtons and by a mouse press, so the first array
// holding a caption wins.
const Frame kPanels[] = {Frame::fraTastierino, Frame::fraTastierinoRidotto, Frame::fraAiuto,
                         Frame::fraIntervento, Frame::fraAvviso};
const ButtonArray kArrays[] = {ButtonArray::Option1, ButtonArray::Option5, ButtonArray::Option3,
                               ButtonArray::optOK, ButtonArray::Option4};

// A null widget counts as hidden, so a control the screen lacks reads as not shown.
bool shown(const QWidget *w)
{
    return w && w->isVisible();
}

} // namespace

// --- Eyes ----------------------------------------------------------------------------------

QString ExerciseEyes::text(Control control) const
{
    const QLabel *l = screen_->label(control);
    return l ? l->text() : QStringLiteral("<none>");
}

bool ExerciseEyes::numberProblem() const
{
    // When both problem frames are shown, this is false and the sign frame's cells are read.
    return shown(screen_->frame(Frame::fraNumero)) && !shown(screen_->frame(Frame::fraSegno));
}

QString ExerciseEyes::problemReading() const
{
    const bool number = numberProblem();
    if (!number && !shown(screen_->frame(Frame::fraSegno)))
        return {};
    const QList<Control> cells =
        number ? QList<Control>{Control::LblNumero1, Control::LblSegno, Control::LblNumero2,
                                Control::LblUguale, Control::lblRisultato1}
               : QList<Control>{Control::lblNumero4, Control::lblUguale2, Control::lblNumero6,
                                Control::lblSegno2, Control::LblNumero8};
    QList<QLabel *> labels;
    for (Control c : cells) {
        QLabel *l = screen_->label(c);
        if (!shown(l))
            return {};
        labels.append(l);
    }
    // Sorting by x makes the reading follow where the cells lie, not the list order: a result cell
    // moved to the first slot reads first.
    std::sort(labels.begin(), labels.end(),
              [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QStringList parts;
    for (int i = 0; i < labels.size(); ++i) {
        // A cell moved to another slot keeps its own width, which may differ by a pixel of
        // rounding from the slot's; more than that is a real overlap.
        if (i > 0 && labels[i - 1]->geometry().right() > labels[i]->x())
            return {};
        parts << labels[i]->text();
    }
    return parts.join(QLatin1Char(' '));
}

QString ExerciseEyes::answerCell() const
{
    return text(numberProblem() ? Control::lblRisultato1 : Control::lblSegno2);
}

QString ExerciseEyes::correction() const
{
    return text(numberProblem() ? Control::lblCorrezione : Control::lblCorrezioneS);
}

bool ExerciseEyes::crossShown() const
{
    const bool number = numberProblem();
    // Line3 and Line4 cross the number frame's answer and Line1 and Line2 the sign frame's; a
    // stray line of the other frame makes this false.
    const Line mine[2] = {number ? Line::Line3 : Line::Line1, number ? Line::Line4 : Line::Line2};
    const Line other[2] = {number ? Line::Line1 : Line::Line3, number ? Line::Line2 : Line::Line4};
    return shown(screen_->line(mine[0])) && shown(screen_->line(mine[1]))
           && !shown(screen_->line(other[0])) && !shown(screen_->line(other[1]));
}

bool ExerciseEyes::anyLineShown() const
{
    for (Line l : {Line::Line1, Line::Line2, Line::Line3, Line::Line4}) {
        if (shown(screen_->line(l)))
            return true;
    }
    return false;
}

QString ExerciseEyes::frontPanel() const
{
    QStringList seen;
    for (Frame f : kPanels) {
        if (shown(screen_->frame(f)))
            seen << frameName(f);
    }
    // Zero visible panels, or two or more, both give an empty string, so a stacking fault cannot
    // pass for a single panel.
    return seen.size() == 1 ? seen.first() : QString();
}

QStringList ExerciseEyes::usableButtons() const
{
    QStringList captions;
    for (ButtonArray a : kArrays) {
        ButtonPanel *p = screen_->panel(a);
        // A button counts only when its array's frame is shown, the panel marks it available, and
        // the button itself is visible.
        if (!shown(screen_->frame(panelOf(a))))
            continue;
        for (int i = 0; i < p->count(); ++i) {
            if (p->isAvailable(i) && shown(p->button(i)))
                captions << p->button(i)->caption();
        }
    }
    return captions;
}

QString ExerciseEyes::focusCaption() const
{
    auto *b = qobject_cast<PanelButton *>(QApplication::focusWidget());
    // A focused button in another window gives an empty caption.
    return b && b->window() == screen_ ? b->caption() : QString();
}

// --- Hands ---------------------------------------------------------------------------------

void clickAt(QWidget *window, QPoint windowPos)
{
    // QTest spaces its clicks in time, so two on one spot are two clicks, not a double click.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPos);
}

QWidget *ExerciseHands::keyTarget() const
{
    // As a keyboard does: the focused widget, or the window when nothing has the focus.
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == screen_ ? focused : screen_;
}

bool ExerciseHands::press(const QString &caption)
{
    switch (method_) {
    case Method::Mouse: {
        // The first button with this caption is taken even if it is disabled; mouse() then reports
        // it as not clickable.
        for (ButtonArray a : kArrays) {
            if (!shown(screen_->frame(panelOf(a))))
                continue;
            ButtonPanel *p = screen_->panel(a);
            for (int i = 0; i < p->count(); ++i) {
                if (p->button(i)->caption() == caption)
                    return mouse(p->button(i));
            }
        }
        error = QStringLiteral("no button \"%1\" on the panel in front").arg(caption);
        return false;
    }
    case Method::Keys:
        return keys(caption);
    case Method::Switch:
        return scan(caption);
    }
    return false;
}

bool ExerciseHands::type(const QString &answer)
{
    // Stops at the first failed press and leaves that press's error; an empty answer presses
    // nothing and returns true.
    for (QChar c : answer) {
        if (!press(QString(c)))
            return false;
    }
    return true;
}

bool ExerciseHands::mouse(PanelButton *button)
{
    if (!shown(button) || !button->isEnabled()) {
        error = QStringLiteral("\"%1\" cannot be clicked").arg(button->caption());
        return false;
    }
    const QPoint pos = button->mapTo(screen_, button->rect().center());
    // The hit test at the centre catches a widget lying on top, which would take the click
    // instead.
    if (screen_->childAt(pos) != button) {
        error = QStringLiteral("\"%1\" is covered").arg(button->caption());
        return false;
    }
    clickAt(screen_, pos);
    return true;
}

bool ExerciseHands::keys(const QString &caption)
{
    if (caption == QLatin1String("OK")) {
        // The intervention's button takes ENTER and nothing else.
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        return true;
    }
    const QChar first = caption.at(0);
    // The key is the caption's first character, lowered when it is a letter: "Sì" sends 's', while
    // "7" or "+" go as they are; whether the key had any effect is left to the caller to check.
    const char key = first.isLetter() ? first.toLower().toLatin1() : first.toLatin1();
    QTest::keyClick(keyTarget(), key);
    return true;
}

bool ExerciseHands::scan(const QString &caption)
{
    const ExerciseEyes eyes(screen_);
    // Focus is checked before each SPACE, so a button that already has the focus gets ENTER at
    // once; after 40 SPACEs the error names where the focus was left.
    for (int step = 0; step < 40; ++step) {
        if (eyes.focusCaption() == caption) {
            QTest::keyClick(keyTarget(), Qt::Key_Return);
            return true;
        }
        QTest::keyClick(keyTarget(), Qt::Key_Space);
    }
    error = QStringLiteral("SPACE never reaches \"%1\" (focus on \"%2\")")
                .arg(caption, eyes.focusCaption());
    return false;
}
