// The main screen opens and paints without loading any image-format plugin, in the style the
// program uses (Fusion, as on a desktop without a style of its own). The menu bar's overflow
// button still gets its arrow when the menus do not fit.

#include "support_app.h"

#include "screens/main_screen.h"
#include "screens/program_style.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// The image-format plugins and image libraries mapped into this process.
QStringList loadedImageLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && (path.contains(QStringLiteral("/imageformats/"))
                                   || path.contains(QStringLiteral("libjpeg")))
            && !found.contains(path))
            found.append(path);
    }
    return found;
}
} // namespace

class TestStartupPlugins : public QObject {
    Q_OBJECT

private slots:
    void mainScreenLoadsNoImagePlugin()
    {
        // The platform's style here is not Fusion; on a desktop it is.
        QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        QCOMPARE(loadedImageLibraries(), QStringList());
        TestApp app;
        auto *screen = new FrmInizio(app.context);
        screen->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // The first picture, behind the closed curtain.
        QVERIFY(!screen->grab().isNull());
        QVERIFY(!screen->menuBar()->actions().isEmpty());
        QCOMPARE(loadedImageLibraries(), QStringList());
        // The curtain opens on the group boxes, which are painted then.
        QWidget *curtain = screen->findChild<QWidget *>(QStringLiteral("Picture1"));
        QVERIFY(curtain);
        QTRY_VERIFY_WITH_TIMEOUT(!curtain->isVisible(), 10000);
        QVERIFY(!screen->grab().isNull());
        QCOMPARE(loadedImageLibraries(), QStringList());

        // Squeezed until the menus do not fit: the overflow button shows, with its arrow.
        screen->showNormal();
        screen->resize(60, 300);
        auto *overflow = screen->menuBar()->findChild<QToolButton *>(
            QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        QTRY_VERIFY(overflow->isVisible());
        const QPixmap arrow = overflow->icon().pixmap(QSize(16, 16));
        QVERIFY(!arrow.isNull());
        QImage image = arrow.toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(drawn, "the overflow arrow is blank");
        delete screen;
    }

    // The group box frame this style draws is Fusion's, pixel for pixel.
    void groupBoxFrameLooksAsInFusion_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("titled") << QStringLiteral("Statistiche") << false;
        QTest::newRow("untitled") << QString() << false;
        QTest::newRow("checkable") << QStringLiteral("Opzioni") << true;
    }
    void groupBoxFrameLooksAsInFusion()
    {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
        QImage pictures[2];
        QStyle *styles[2] = {fusion.get(), &program};
        for (int i = 0; i < 2; ++i) {
            QGroupBox box(title);
            box.setCheckable(checkable);
            box.setStyle(styles[i]);
            box.resize(240, 120);
            pictures[i] = box.grab().toImage();
        }
        QVERIFY(!pictures[0].isNull());
        QCOMPARE(pictures[1], pictures[0]);
    }
};

QTEST_MAIN(TestStartupPlugins)
#include "tst_startup_plugins.moc"
