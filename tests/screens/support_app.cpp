/*
 * Test harness for screen tests: `TestApp` moves the working directory into its own folder, seeds
 * a fixed random source and fills an `AppContext` whose screen-opening callbacks only record a
 * name in `opened`. The free helpers drive the UI: `click` and `runQueuedCalls` flush queued calls
 * after a press, while `runModal`, `runModals` and `messagesOfAccessiblePress` poll for modal
 * windows from a timer that keeps firing inside the modal's own event loop. `useItalianHome`
 * points the home and config folders at a temporary directory.
 */
#include "support_app.h"

#include "input/button_panel.h"
#include "screens/message_panel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The current directory is saved before the body switches it, so the destructor can restore it.
TestApp::TestApp(const QString &exeBaseName)
    : previousFolder(QDir::currentPath()),
      random(clock, 12345),
      context{.state = state, .registry = registry, .clock = clock, .random = random,
              .printer = printer, .openExerciseScreen = {}, .openWorksheetScreen = {},
              .openReportScreen = {}, .openCertificateScreen = {}, .openRecordScreen = {},
              .choosePdfPath = {}, .chooseCsvPath = {}, .access = {}, .openReviewScreen = {},
              .openSetUpDrill = {}}
{
    QDir::setCurrent(folder.path());
    state.exeBaseName = exeBaseName;
    // Returning nullptr means no real screen is built; tests check `opened` instead.
    context.openExerciseScreen = [this](AppContext &) -> QWidget * {
        opened << QStringLiteral("FrmOperativo");
        return nullptr;
    };
    context.openWorksheetScreen = [this](AppContext &) -> QWidget * {
        opened << QStringLiteral("FrmStampaSchede");
        return nullptr;
    };
    context.openReportScreen = [this](AppContext &) -> QWidget * {
        opened << QStringLiteral("FrmStampaEsercizio");
        return nullptr;
    };
    context.openCertificateScreen = [this](AppContext &) -> QWidget * {
        opened << QStringLiteral("FrmAttestato");
        return nullptr;
    };
}

TestApp::~TestApp()
{
    // Screens left in the registry are deleted before the working directory is put back.
    for (QWidget *w : registry.loadedScreens())
        delete w;
    QDir::setCurrent(previousFolder);
}

QString TestApp::objectivesPath() const
{
    return folder.filePath(state.exeBaseName + QStringLiteral(".dat"));
}

// A failed open writes nothing and reports nothing.
void TestApp::writeObjectivesFile(const QByteArray &bytes) const
{
    QFile file(objectivesPath());
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray TestApp::readObjectivesFile() const
{
    QFile file(objectivesPath());
    // An unreadable or missing file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestApp::objectivesFileExists() const
{
    return QFile::exists(objectivesPath());
}

PanelButton *findButton(QWidget *window, const QString &name)
{
    return window->findChild<PanelButton *>(name);
}

void click(QWidget *widget)
{
    // The click lands at the widget's centre, inside its rect whatever its size.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    // Back in the event loop, what the press queued runs (a printout and its messages).
    runQueuedCalls();
}

void runQueuedCalls()
{
    // Delivers the pending queued invocations for every receiver, without running a full event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QString runModal(const std::function<void()> &action,
                 const std::function<void(QWidget *)> &whileOpen)
{
    QString name;
    // Makes `whileOpen` run once even though the timer keeps firing while the screen stays up.
    bool handled = false;
    // Polls until the modal screen is up, then lets the test act on it.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || handled)
            return;
        handled = true;
        name = modal->objectName();
        whileOpen(modal);
        // A screen the test failed to close is closed here, so a fault fails the test
        // instead of hanging it.
        if (modal->isVisible()) {
            name += QStringLiteral(" (left open)");
            modal->close();
        }
    });
    poll->start();
    // If nothing modal comes up, the poll simply never fires its handler.
    action();
    runQueuedCalls();
    // The lambda captures locals by reference, so the timer is deleted before they go out of
    // scope.
    delete poll;
    return name;
}

QStringList runModals(const std::function<void()> &action,
                      const QList<std::function<void(QWidget *)>> &handlers)
{
    QStringList seen;
    QList<QPointer<QWidget>> done;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // QPointer entries let a window already handled be skipped on later ticks.
        if (!modal || done.contains(modal) || !modal->isVisible())
            return;
        done.append(modal);
        auto *box = qobject_cast<MessagePanel *>(modal);
        // Message panels are identified by their text, other windows by object name.
        seen << (box ? box->text() : modal->objectName());
        const qsizetype i = seen.size() - 1;
        // The n-th modal gets the n-th handler; modals beyond the list are just closed.
        if (i < handlers.size())
            handlers.at(i)(modal);
        if (modal->isVisible())
            modal->close();
    });
    poll.start();
    action();
    runQueuedCalls();
    return seen;
}

std::function<void(QWidget *)> answer(const QString &caption)
{
    return [caption](QWidget *modal) {
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>()) {
            // Mnemonic ampersands are stripped so "&Sì" matches "Sì".
            if (b->text().remove(QLatin1Char('&')) == caption) {
                b->click();
                return;
            }
        }
        // No matching button fails the test with the caption in the message.
        QFAIL(qPrintable(QStringLiteral("no button ") + caption));
    };
}

QStringList messagesOfAccessiblePress(PanelButton *button)
{
    QStringList seen;
    bool returned = false;
    QList<QPointer<QWidget>> done;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<MessagePanel *>(QApplication::activeModalWidget());
        if (!panel || done.contains(panel) || !panel->isVisible())
            return;
        done.append(panel);
        // Panels shown before `doAction` returns are tagged "during", those shown afterwards
        // "after".
        seen << (returned ? QStringLiteral("after: ") : QStringLiteral("during: ")) + panel->text();
        panel->reject();
    });
    poll.start();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    // Without an accessible press action a single explanatory string is returned instead of
    // messages.
    if (!accessible || !accessible->actionInterface())
        return {QStringLiteral("no accessible press action")};
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    returned = true;
    runQueuedCalls();
    QTest::qWait(200);   // the animated click comes up again
    return seen;
}

bool useItalianHome(const QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    // The variables are set before the folders exist; any later failure returns false.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    if (!QDir(home.path()).mkpath(QStringLiteral(".config")))
        return false;
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    // Sets the documents folder to `$HOME/Documenti`; true only if the line was actually written.
    return dirs.open(QIODevice::WriteOnly)
           && dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n") > 0;
}
