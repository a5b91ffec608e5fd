#pragma once

#include "engine/exercise_engine.h"
#include "engine/exercise_view.h"
#include "screens/app_context.h"

#include <QMainWindow>
#include <QPoint>

#include <map>
#include <memory>
#include <vector>

class ButtonPanel;
class DrillNarrator;
class PanelButton;
class ProportionalLayout;
class QAction;
class QFrame;
class QLabel;

// A strike-out line of the crosses over a wrong answer, placed by its end points in the
// coordinates of the problem frame that holds it. It takes no clicks.
class ExerciseLine : public QWidget {
public:
    ExerciseLine(QWidget *parent, const QString &name, const QColor &color);

    void setEnds(QPoint from, QPoint to);
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    int penWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint from_;
    QPoint to_;
    QColor color_;
};

// FrmOperativo, the exercise screen: one problem at a time in large figures, the keypads, the
// verdict and, on request, the running statistics. All the drill's rules live in the exercise
// engine; the screen shows what the engine tells it and hands every button press to it.
//
// It opens with an empty drill and poses problem 1 when it first takes its size. Later changes
// of size only lay the screen out again: the problem on show, the typed answer and the counters
// stay as they are. Closing it ("Esco" or the close box) brings the main screen back.
class FrmOperativo : public QMainWindow, public ExerciseView {
    Q_OBJECT

public:
    explicit FrmOperativo(AppContext &context, QWidget *parent = nullptr);
    // A drill set up by another screen: its problem source and header lines.
    FrmOperativo(AppContext &context, const DrillSetup &setup, QWidget *parent = nullptr);
    ~FrmOperativo() override;

    // ExerciseView
    void setCaption(Control control, const QString &caption) override;
    void alignLeft(Control control, Control anchor, int offsetTwips) override;
    void setLineVisible(Line line, bool visible) override;
    void setFrameEnabled(Frame frame, bool enabled) override;
    void bringToFront(Frame frame) override;
    void setButtonEnabled(ButtonId button, bool enabled) override;
    void setFocus(ButtonId button) override;
    void setMenuEntryEnabled(MenuEntry entry, bool enabled) override;
    void openReport() override;
    void closeScreen() override;
    using QWidget::setFocus;

    // Puts the five panels on the corner marked by lblRiferimento.
    void stackPanels();
    // Shows the statistics frame if hidden, hides it if shown (a click on the background).
    void toggleStatistics();

    bool problemPosed() const { return posed_; }
    QLabel *label(Control control) const;
    PanelButton *button(ButtonId button) const;
    ButtonPanel *panel(ButtonArray array) const;
    QFrame *frame(Frame frame) const;
    ExerciseLine *line(Line line) const;
    QFrame *statisticsFrame() const { return statisticsFrame_; }
    // The panel the pupil uses now: the one in front, if it is enabled.
    ButtonPanel *panelInUse() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void setHeaderLines();
    void layoutApplied(const QSize &clientSize);

    AppContext &ctx_;
    DrillSetup setup_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    std::unique_ptr<ExerciseEngine> engine_;
    DrillNarrator *narrator_ = nullptr;

    std::map<Control, QLabel *> labels_;
    std::map<Frame, QFrame *> frames_;
    std::map<Line, ExerciseLine *> lines_;
    std::map<ButtonArray, ButtonPanel *> panels_;
    QLabel *operationLabel_ = nullptr;   // Label1(1)
    QLabel *objectiveLabel_ = nullptr;   // Label1(0)
    QLabel *levelLabel_ = nullptr;       // Label2
    QLabel *panelCorner_ = nullptr;      // lblRiferimento: where the panels stand
    QFrame *statisticsFrame_ = nullptr;  // fraElaborazione
    QAction *mnuVisualizza_ = nullptr;

    // How the engine lined up the cells, correction labels and cross frames of the problem on
    // show, in the order it did so (an anchor is placed before what follows it), so that every
    // layout puts them back in the same places.
    struct Placement {
        QLabel *label = nullptr;
        const QLabel *anchor = nullptr;
        int offsetTwips = 0;
    };
    void applyPlacements();
    // Lays each cross's two lines over the diagonals of its frame, wherever that is now.
    void placeCrosses();
    std::vector<Placement> placements_;
    double pixelsPerTwip_ = 1.0 / 15;
    bool posed_ = false;
    bool backgroundPressed_ = false;
};

// Loads the exercise screen, registers it and shows it maximized without waiting. A screen
// already open is closed first: each opening is a new drill with the settings chosen now.
QWidget *openExerciseScreen(AppContext &context);
// The same for a drill set up by another screen (the review).
QWidget *openSetUpDrill(AppContext &context, const DrillSetup &setup);
