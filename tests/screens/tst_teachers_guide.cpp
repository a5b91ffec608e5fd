// The teachers' guide: "Guida" and F1 on the main screen hand it to the system's viewer as an
// HTML page whose pictures are found; with no viewer, or nowhere to write the page, the program
// shows it in a window of its own.

#include "screens/main_screen.h"
#include "screens/teachers_guide.h"
#include "support_app.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// Stands in for the desktop's viewer of local files.
class FileViewer : public QObject {
    Q_OBJECT
public:
    // The URLs the handler received, in order; each test expects exactly one per request for the
    // guide.
    QList<QUrl> opened;
public slots:
    // Named by string in QDesktopServices::setUrlHandler, so it has to stay a slot taking a const
    // QUrl reference.
    void open(const QUrl &url) { opened << url; }
};

class TestTeachersGuide : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void handsTheSystemViewerAPage();
    void showsItselfWhenTheViewerCannot_data();
    void showsItselfWhenTheViewerCannot();
    void mainScreenOpensIt_data();
    void mainScreenOpensIt();
};

void TestTeachersGuide::initTestCase()
{
    // The page goes to the cache folder of a test home, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Checks that the guide's source starts with its top heading, so the later searches for
    // headings run on the right text.
    QVERIFY(teachersGuideMarkdown().startsWith(QStringLiteral("# Guida per gli insegnanti")));
}

void TestTeachersGuide::handsTheSystemViewerAPage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pages = folder.filePath(QStringLiteral("cache/operazioni"));
    const QString images = folder.filePath(QStringLiteral("doc"));
    QList<QUrl> opened;
    // The viewer records the URL and reports success; a null dialog back means the guide opened no
    // window of its own.
    QDialog *own = openTeachersGuide(nullptr, pages, images, [&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QCOMPARE(own, nullptr);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    QFile page(opened.first().toLocalFile());
    // Neither "cache" nor "operazioni" exists in the fresh temporary folder, so the call has to
    // create the folder it writes the page into.
    QCOMPARE(QFileInfo(page).absolutePath(), pages);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QStringLiteral("Guida per gli insegnanti")));
    QVERIFY(html.contains(QStringLiteral("Il registro della classe")));
    // The pictures' relative links resolve in the documentation folder.
    QVERIFY2(html.contains(QStringLiteral("<base href=\"%1/\" />")
                               .arg(QUrl::fromLocalFile(images).toString())),
             qPrintable(html.left(600)));
    // The picture path stays relative and is resolved against the base element checked just above.
    QVERIFY(html.contains(QStringLiteral("src=\"screenshots/e2e/keyboard/main_chosen.png\"")));
}

void TestTeachersGuide::showsItselfWhenTheViewerCannot_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("no viewer") << "no viewer";
    QTest::newRow("viewer fails") << "viewer fails";
    QTest::newRow("page cannot be written") << "page cannot be written";
}

void TestTeachersGuide::showsItselfWhenTheViewerCannot()
{
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString pages = folder.filePath(QStringLiteral("cache"));
    // A plain file named "cache" stands where the folder should be, so "cache/operazioni" cannot
    // be created and the page cannot be written.
    if (why == QLatin1String("page cannot be written")) {
        QFile file(pages);
        QVERIFY(file.open(QIODevice::WriteOnly));   // a file where the folder should be
        pages += QStringLiteral("/operazioni");
    }
    int asked = 0;
    // Stays empty in the "no viewer" row; an empty std::function is how openTeachersGuide is told
    // there is no viewer.
    std::function<bool(const QUrl &)> viewer;
    if (why != QLatin1String("no viewer"))
        viewer = [&asked](const QUrl &) {
            ++asked;
            return false;
        };
    // Held in a QPointer so that the dialog being freed after "Chiudi" can be seen as the pointer
    // turning null.
    QPointer<QDialog> own = openTeachersGuide(nullptr, pages, folder.path(), viewer);
    QVERIFY(own);
    QVERIFY(QTest::qWaitForWindowExposed(own));
    // The viewer exists in two rows but is asked only in "viewer fails": when the page cannot be
    // written, the viewer is never called.
    QCOMPARE(asked, why == QLatin1String("viewer fails") ? 1 : 0);
    auto *text = own->findChild<QTextBrowser *>(QStringLiteral("txtGuida"));
    QVERIFY(text);
    QVERIFY(text->toPlainText().contains(QStringLiteral("Il registro della classe")));
    // "Chiudi" closes and frees it.
    auto *close = own->findChild<QPushButton *>(QStringLiteral("cmdChiudi"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // QTRY_VERIFY keeps processing events until the dialog is gone, since it may be freed after
    // the click returns.
    QTRY_VERIFY(own.isNull());
}

void TestTeachersGuide::mainScreenOpensIt_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu Guida") << false;
    QTest::newRow("F1") << true;
}

void TestTeachersGuide::mainScreenOpensIt()
{
    QFETCH(bool, byKey);
    TestApp app;
    FileViewer viewer;
    // Sends every file: URL that QDesktopServices opens to viewer.open instead of the desktop; the
    // handler is removed before viewer goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    auto *window = new FrmInizio(app.context);
    window->resize(1280, 760);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *menu = window->findChild<QAction *>(QStringLiteral("mnuGuida"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("Guida"));
    if (byKey)
        QTest::keyClick(window, Qt::Key_F1);
    else
        menu->trigger();
    // Waits rather than checks once, because the main screen may open the page after the key or
    // the action returns.
    QTRY_COMPARE(viewer.opened.size(), 1);
    // With the standard paths in test mode, this page lies under a test cache folder, not the
    // user's.
    QVERIFY(viewer.opened.first().toLocalFile().endsWith(
        QStringLiteral("/operazioni/guida-insegnanti.html")));
    QVERIFY(QFile::exists(viewer.opened.first().toLocalFile()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    window->close();
    delete window;
}

QTEST_MAIN(TestTeachersGuide)
#include "tst_teachers_guide.moc"
