// The geometry table the end-to-end tests click by: a wrong rectangle or a stale "enabled"
// would make every scenario click the wrong place, so the table is checked here against the
// widgets themselves.
#include "e2e_probe.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <csignal>

namespace {

// One data line of the table, in the order of its columns header; x, y, w and h are folded into
// rect, and every other field stays the string the dump wrote, such as "1", "0" or "".
struct Row {
    QString name, className, path;
    QRect rect;
    QString enabled, focus, checked, hit, text;
};

// Undoes the dump's backslash escapes: \t, \n and \r become tab, newline and return, and any other
// escaped character stands for itself, so a doubled backslash gives one. A lone backslash at the
// end is kept.
QString unescape(const QByteArray &f)
{
    QByteArray out;
    for (int i = 0; i < f.size(); ++i) {
        if (f[i] == '\\' && i + 1 < f.size()) {
            // Advancing i here moves past the escaped character, so the loop's own ++i does not
            // read it again.
            const char c = f[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += f[i];
        }
    }
    // Decoding to UTF-8 comes after unescaping, because each escape is a single ASCII byte.
    return QString::fromUtf8(out);
}

// Rows by path, headers by their first field; fails the test on a malformed line.
struct Table {
    // Keyed by the header line's first field without its '#': the line "#seq", tab, "7" gives
    // headers["seq"] = {"7"}.
    QMap<QString, QStringList> headers;
    // A repeated path overwrites the earlier row here, though order still lists it twice.
    QMap<QString, Row> rows;
    // Paths in the order the dump lists them; windowOnTop checks from this that the active window
    // comes first.
    QStringList order;
};

Table parse(const QByteArray &dump)
{
    Table t;
    const QList<QByteArray> lines = dump.split('\n');
    // QVERIFY2 returns from the function it is in, and that return has no value. Inside a lambda
    // that is called at once, it can record a failure from a function that returns a Table.
    [&] { QVERIFY2(dump.endsWith('\n'), "the last line is not finished"); }();
    for (const QByteArray &line : lines) {
        // Splitting a dump that ends in '\n' leaves an empty last piece, which this skips.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (line.startsWith('#')) {
            QStringList rest;
            for (int i = 1; i < f.size(); ++i)
                rest << unescape(f[i]);
            t.headers[QString::fromUtf8(f[0].mid(1))] = rest;
            continue;
        }
        // The lambda only records a wrong field count. The check below also stops parsing, so
        // f[11] is never read past the end of a short line.
        [&] { QCOMPARE(f.size(), 12); }();
        if (f.size() != 12)
            return t;
        // toInt gives 0 for a field that is not a number, so a broken coordinate shows up as a
        // rectangle mismatch.
        Row r{unescape(f[0]), unescape(f[1]), unescape(f[2]),
              QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()),
              unescape(f[7]), unescape(f[8]), unescape(f[9]), unescape(f[10]), unescape(f[11])};
        t.order << r.path;
        t.rows[r.path] = r;
    }
    return t;
}

// The widget's rectangle in screen coordinates, which is what a click computed from the table must
// hit.
QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

class TestE2eProbe : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts from the same freshly built window.
    void init()
    {
        window_.reset(new QWidget);
        window_->setObjectName("Finestra");
        window_->setWindowTitle("OPERAZIONI");
        // With the window away from the screen's origin, a rectangle reported relative to the
        // window would not match globalRect.
        window_->setGeometry(40, 30, 400, 300);
        auto *layout = new QVBoxLayout(window_.get());
        auto *bar = new QMenuBar(window_.get());
        bar->setObjectName("Menu");
        layout->setMenuBar(bar);
        auto *print = bar->addAction("Stampa schede");
        print->setObjectName("mnuStampaSchede");
        auto *off = bar->addAction("Spento");
        off->setObjectName("mnuSpento");
        // A disabled entry, which menuEntries expects to be listed with enabled "0".
        off->setEnabled(false);

        // Names the widget and adds it to the layout. It returns the widget so that a call can
        // chain setEnabled or hide.
        auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        add(new QPushButton("Avanti"), "cmdAvanti");
        add(new QPushButton("Esci"), "cmdEsci")->setEnabled(false);
        auto *option = static_cast<QPushButton *>(add(new QPushButton("1"), "Option1_1"));
        option->setCheckable(true);
        option->setChecked(true);
        // A tab, a backslash and a line break, which the dump must escape and unescape must
        // restore.
        add(new QLabel("riga uno\triga\\due\nfine"), "LblStorico");
        add(new QLineEdit("Mario Rossi"), "TxtNome");
        // Hidden after it is added; hiddenWidgetsAreLeftOut expects it to be missing from the
        // table.
        add(new QLabel("nascosta"), "LblNascosta")->hide();

        // Two frames holding a button each, the second lying exactly over the first: only the
        // one in front can be clicked.
        auto *panels = add(new QWidget, "Pannelli");
        panels->setMinimumHeight(40);
        // Qt stacks a later sibling above an earlier one, so FrameDavanti lies over FrameDietro
        // and covers its button exactly.
        for (const char *name : {"FrameDietro", "FrameDavanti"}) {
            auto *frame = new QWidget(panels);
            frame->setObjectName(name);
            frame->setGeometry(0, 0, 200, 40);
            auto *button = new QPushButton(QString::fromLatin1(name), frame);
            button->setObjectName(QString::fromLatin1(name) + "Btn");
            button->setGeometry(0, 0, 200, 40);
        }

        window_->show();
        // Waiting for exposure and activation settles the "active" header and the focus fields
        // before any dump.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->findChild<QLineEdit *>("TxtNome")->setFocus();
        // Focus arrives through events, so QTRY retries until TxtNome has it. That gives its
        // expected focus "1".
        QTRY_VERIFY(window_->findChild<QLineEdit *>("TxtNome")->hasFocus());
    }
    // Deleting the window also deletes every widget built in init.
    void cleanup() { window_.reset(); }

    void header()
    {
        // seq 7 has no meaning of its own; it only has to come back unchanged in the header.
        const Table t = parse(e2eGeometryDump(7));
        QCOMPARE(t.headers.value("operazioni-e2e-geometry"), QStringList{"1"});
        QCOMPARE(t.headers.value("seq"), QStringList{"7"});
        QCOMPARE(t.headers.value("active"), QStringList{"Finestra"});
        // No pointer has entered the window on the test platform.
        QCOMPARE(t.headers.value("under"), QStringList{""});
        const QSize screen = QApplication::primaryScreen()->size();
        QCOMPARE(t.headers.value("screen"),
                 (QStringList{QString::number(screen.width()), QString::number(screen.height())}));
        QCOMPARE(t.headers.value("columns"),
                 (QStringList{"name", "class", "path", "x", "y", "w", "h", "enabled", "focus",
                              "checked", "hit", "text"}));
    }

    // Expected values per path. hit is "0" only for the covered button, even though that button is
    // enabled and visible.
    void widgets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("text");
        // The active window's row has focus "1", and its text is the window title.
        QTest::newRow("window") << "/Finestra" << "QWidget" << "1" << "1" << "" << "1"
                                << "OPERAZIONI";
        QTest::newRow("button") << "/Finestra/cmdAvanti" << "QPushButton" << "1" << "0" << ""
                                << "1" << "Avanti";
        QTest::newRow("disabled button") << "/Finestra/cmdEsci" << "QPushButton" << "0" << "0"
                                         << "" << "1" << "Esci";
        // The checkable button's checked field is "1"; its text is its caption, which is also "1".
        QTest::newRow("checked option") << "/Finestra/Option1_1" << "QPushButton" << "1" << "0"
                                        << "1" << "1" << "1";
        QTest::newRow("tabs, backslashes and line breaks survive")
            << "/Finestra/LblStorico" << "QLabel" << "1" << "0" << "" << "1"
            << "riga uno\triga\\due\nfine";
        QTest::newRow("focused line edit") << "/Finestra/TxtNome" << "QLineEdit" << "1" << "1"
                                           << "" << "1" << "Mario Rossi";
        QTest::newRow("button in front") << "/Finestra/Pannelli/FrameDavanti/FrameDavantiBtn"
                                         << "QPushButton" << "1" << "0" << "" << "1"
                                         << "FrameDavanti";
        QTest::newRow("button behind") << "/Finestra/Pannelli/FrameDietro/FrameDietroBtn"
                                       << "QPushButton" << "1" << "0" << "" << "0"
                                       << "FrameDietro";
    }
    // Each row is checked against the live widget it names, not against fixed numbers.
    void widgets()
    {
        QFETCH(QString, path);
        const Table t = parse(e2eGeometryDump(1));
        QVERIFY2(t.rows.contains(path), qPrintable(path));
        const Row r = t.rows.value(path);
        // The last segment of the path: "/Finestra/Pannelli/FrameDavanti/FrameDavantiBtn" gives
        // "FrameDavantiBtn".
        const QString name = path.section('/', -1);
        // The window is taken directly, because findChild searches only its descendants.
        auto *w = name == "Finestra" ? window_.get() : window_->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(r.name, name);
        QCOMPARE(r.rect, globalRect(w));
        QTEST(r.className, "className");
        QTEST(r.enabled, "enabled");
        QTEST(r.focus, "focus");
        QTEST(r.checked, "checked");
        QTEST(r.hit, "hit");
        QTEST(r.text, "text");
    }

    void hiddenWidgetsAreLeftOut()
    {
        const Table t = parse(e2eGeometryDump(1));
        QVERIFY(!t.rows.contains("/Finestra/LblNascosta"));
        // Hiding the frame also hides its button, so the button's row drops out of the table.
        window_->findChild<QWidget *>("FrameDavanti")->hide();
        const Table after = parse(e2eGeometryDump(2));
        QVERIFY(!after.rows.contains("/Finestra/Pannelli/FrameDavanti/FrameDavantiBtn"));
        // With the front frame gone, the one behind can be clicked.
        QCOMPARE(after.rows.value("/Finestra/Pannelli/FrameDietro/FrameDietroBtn").hit, "1");
    }

    void menuEntries()
    {
        // Menu entries are QAction rows listed under the menu bar's path, although they are not
        // widgets.
        const Table t = parse(e2eGeometryDump(1));
        auto *bar = window_->findChild<QMenuBar *>("Menu");
        const Row print = t.rows.value("/Finestra/Menu/mnuStampaSchede");
        QCOMPARE(print.className, "QAction");
        QCOMPARE(print.text, "Stampa schede");
        QCOMPARE(print.enabled, "1");
        QCOMPARE(print.hit, "1");
        // The first action added, "Stampa schede", so its rectangle is the bar's geometry for that
        // action, mapped to the screen.
        QAction *action = bar->actions().at(0);
        QCOMPARE(print.rect,
                 QRect(bar->mapToGlobal(bar->actionGeometry(action).topLeft()),
                       bar->actionGeometry(action).size()));
        QVERIFY(globalRect(bar).contains(print.rect));
        QCOMPARE(t.rows.value("/Finestra/Menu/mnuSpento").enabled, "0");
    }

    // A second window on top: listed first when active, and it hides what lies under it.
    void windowOnTop()
    {
        // Lives on the stack with the same geometry as Finestra, so it covers Finestra completely
        // until the test function returns.
        QWidget top;
        top.setObjectName("Sopra");
        top.setWindowTitle("Avviso");
        top.setGeometry(window_->geometry());
        auto *ok = new QPushButton("OK", &top);
        ok->setObjectName("cmdOK");
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        const Table t = parse(e2eGeometryDump(3));
        QCOMPARE(t.headers.value("active"), QStringList{"Sopra"});
        QCOMPARE(t.order.value(0), "/Sopra");
        QCOMPARE(t.rows.value("/Sopra").focus, "1");
        QCOMPARE(t.rows.value("/Finestra").focus, "0");
        QCOMPARE(t.rows.value("/Sopra/cmdOK").hit, "1");
        QCOMPARE(t.rows.value("/Finestra/cmdAvanti").hit, "0");
    }

    // The route the harness uses: the file appears at install, and every SIGUSR1 rewrites it
    // with a higher seq once the event loop runs.
    void signalRewritesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("geometry.tsv");
        // installE2eProbe reads the variable, so the variable must be set before the call.
        qputenv("OPERAZIONI_E2E_GEOMETRY", path.toLocal8Bit());
        installE2eProbe();
        auto read = [&] {
            QFile f(path);
            // Returns an empty Table while the file cannot be opened, so the QTRY checks retry
            // instead of failing.
            return f.open(QIODevice::ReadOnly) ? parse(f.readAll()) : Table();
        };
        // seq 0 is written during install itself, so it can be read before any event processing.
        QCOMPARE(read().headers.value("seq"), QStringList{"0"});
        QVERIFY(::raise(SIGUSR1) == 0);
        // QTRY_COMPARE processes events while it waits, which is when the rewrite happens.
        QTRY_COMPARE(read().headers.value("seq"), QStringList{"1"});
        QVERIFY(read().rows.contains("/Finestra/cmdAvanti"));
        QVERIFY(::raise(SIGUSR1) == 0);
        QTRY_COMPARE(read().headers.value("seq"), QStringList{"2"});
        // A second install must not add a second handler or reset the count.
        installE2eProbe();
        QVERIFY(::raise(SIGUSR1) == 0);
        // seq 3, not 1, shows that the count went on across the second install.
        QTRY_COMPARE(read().headers.value("seq"), QStringList{"3"});
        // Unsetting the variable keeps later code in this process from writing the file.
        qunsetenv("OPERAZIONI_E2E_GEOMETRY");
    }

private:
    // Owned here and replaced in init and cleanup; the layout's widgets are its children and go
    // with it.
    std::unique_ptr<QWidget> window_;
};

// Creates the QApplication that these widget tests need, then runs each slot in turn.
QTEST_MAIN(TestE2eProbe)
#include "tst_e2e_probe.moc"
