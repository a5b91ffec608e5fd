// Choosing by pointing over the program's own screens: the corner "Pausa" target sits on each
// window in use and covers none of its controls.
#include "support_app.h"

#include "core/drill_settings.h"
#include "input/dwell_input.h"
#include "input/support_fake_scan_timer.h"
#include "screens/access_screen.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace {

// Every control of the window a pupil or teacher may use, as it stands on the window.
QList<QPair<QString, QRect>> controlsOf(const QWidget *window, const QWidget *target)
{
    // Counts only visible buttons, line edits and menu bars, leaving out the target itself, so
    // labels and frames may lie under the corner.
    QList<QPair<QString, QRect>> controls;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w == target || !w->isVisibleTo(window))
            continue;
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QMenuBar *>(w))
            controls.append({w->objectName(), QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    return controls;
}

} // namespace

class TestDwellScreens : public QObject {
    Q_OBJECT

private slots:
    // Three screens: the main screen, an exercise screen and the access settings.
    void pauseTargetCoversNoControl_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("main screen") << "main";
        QTest::newRow("exercise screen") << "exercise";
        QTest::newRow("access settings") << "access";
    }
    void pauseTargetCoversNoControl()
    {
        QFETCH(QString, screen);
        TestApp app;
        app.context.access.inputMethod = AccessSettings::InputMethod::Dwell;
        // Dwell input runs on a fake scan timer, so no real time passes.
        FakeScanTimer timer;
        DwellInput dwell(&timer);
        dwell.setSettings(app.context.access);
        QPointer<QWidget> window;
        if (screen == "main") {
            auto *main = new FrmInizio(app.context);
            main->resize(800, 560);
            main->show();
            window = main;
        } else if (screen == "exercise") {
            chooseObjective(app.state, 4);
            chooseLevel(app.state, 1);
            window = openExerciseScreen(app.context);
        } else {
            auto *access = new FrmAccesso(app.context);
            access->show();
            window = access;
        }
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        DwellPauseTarget *target = dwell.pauseTarget();
        QVERIFY(target);
        // QTRY is used because the target reaches the active window only after activation.
        QTRY_COMPARE(target->window(), window.data());
        QVERIFY(target->isVisible());
        const QRect corner = target->geometry();
        QVERIFY(window->rect().contains(corner));
        // The target must lie inside the window and be at least 48 by 32.
        QVERIFY(corner.width() >= 48 && corner.height() >= 32);
        const auto controls = controlsOf(window, target);
        // More than three controls are required, so an empty or tiny list cannot pass the overlap
        // check trivially.
        QVERIFY(controls.size() > 3);
        for (const auto &[name, rect] : controls)
            QVERIFY2(!rect.intersects(corner), qPrintable(name));
        // The window is deleted here while the app it was built on still exists.
        delete window.data();
    }
};

QTEST_MAIN(TestDwellScreens)
#include "tst_dwell_screens.moc"
