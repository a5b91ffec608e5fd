// A change of window size to the repainted screen, timed with QBENCHMARK.
//
// The large screens stretch their controls and fonts with the window and fit captions that would
// be cut. One measured step is a resize of the whole window by one pixel (as when a window edge
// is dragged), the layout it causes, and a full repaint of the window. Each row is one screen in
// the state with the most captions on show.
//
// Run it on a real display (bench/run.sh does, in Xvfb) or with QT_QPA_PLATFORM=offscreen.
// A benchmark, not a test: it fails only when a screen does not open or does not take the size.

#include "support_app.h"

#include "core/drill_settings.h"
#include "screens/main_screen.h"
#include "screens/worksheet_screen.h"

#include "input/button_panel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

class BenchScreenResize : public QObject {
    Q_OBJECT

private slots:
    void resizeToRepaint_data();
    void resizeToRepaint();
};

void BenchScreenResize::resizeToRepaint_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("principale") << QStringLiteral("main");
    QTest::newRow("schede") << QStringLiteral("worksheet");
}

void BenchScreenResize::resizeToRepaint()
{
    QFETCH(QString, screen);

    TestApp app(QStringLiteral("OPERAZIONI"));
    QPointer<QWidget> window;
    if (screen == QLatin1String("main")) {
        auto *main = new FrmInizio(app.context);
        window = main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QTRY_VERIFY_WITH_TIMEOUT(main->findChild<QAction *>("mnuSchede")->isEnabled(), 20000);
        click(findButton(main, QStringLiteral("Option1(2)")));
        click(findButton(main, QStringLiteral("Option2(3)")));
    } else {
        auto *sheet = new FrmStampaSchede(app.context);
        window = sheet;
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        click(findButton(sheet, QStringLiteral("Option1(2)")));
        click(findButton(sheet, QStringLiteral("Option2(3)")));
        click(findButton(sheet, QStringLiteral("CmdSchedaDocenti")));
    }
    window->showNormal();
    window->resize(1280, 800);
    QTest::qWait(200);

    int step = 0;
    QBENCHMARK {
        const QSize size(1280 + (step++ % 2), 800);
        window->resize(size);
        QCoreApplication::sendPostedEvents();
        window->repaint();
        QVERIFY(window->size() == size);
    }
    window->close();
}

QTEST_MAIN(BenchScreenResize)
#include "bench_screen_resize.moc"
