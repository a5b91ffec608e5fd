#include "e2e_probe.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QTableView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int wakePipe[2] = {-1, -1};

// Only async-signal-safe calls here: the real work happens in the event loop.
void onSigusr1(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

// One field of a row: tabs, line breaks and backslashes written as \t, \n, \r, \\ so a row
// stays one line of tab-separated fields.
QByteArray field(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray flag(bool on) { return on ? "1" : "0"; }

QString nameOrClass(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// The chain of names from the window down to w, so two widgets with one name stay apart.
QString pathOf(const QWidget *w)
{
    QString path;
    for (const QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        path.prepend(QLatin1Char('/') + nameOrClass(p));
    return path;
}

QString textOf(const QWidget *w)
{
    if (w->isWindow())
        return w->windowTitle();
    if (auto b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto e = qobject_cast<const QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto e = qobject_cast<const QTextEdit *>(w))
        return e->toPlainText();
    if (auto c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    if (auto l = qobject_cast<const QListWidget *>(w)) {
        QStringList items;
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
        return items.join(QLatin1Char('\n'));
    }
    // A table: its cells row by row, each by the name it gives a screen reader (its text when
    // it gives none).
    if (auto t = qobject_cast<const QTableView *>(w); t && t->model()) {
        const QAbstractItemModel *model = t->model();
        QStringList cells;
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                QString name = index.data(Qt::AccessibleTextRole).toString();
                if (name.isEmpty())
                    name = index.data(Qt::DisplayRole).toString();
                cells << name;
            }
        }
        return cells.join(QLatin1Char('\n'));
    }
    return {};
}

QByteArray checkedOf(const QWidget *w)
{
    auto b = qobject_cast<const QAbstractButton *>(w);
    if (b && b->isCheckable())
        return flag(b->isChecked());
    auto g = qobject_cast<const QGroupBox *>(w);
    if (g && g->isCheckable())
        return flag(g->isChecked());
    return {};
}

// A rectangle given in w's coordinates, in the screen's own pixels (what xdotool uses).
QByteArray screenRect(const QWidget *w, const QRect &local)
{
    const qreal dpr = w->devicePixelRatioF();
    const QPoint topLeft = w->mapToGlobal(local.topLeft());
    return QByteArray::number(qRound(topLeft.x() * dpr)) + '\t'
           + QByteArray::number(qRound(topLeft.y() * dpr)) + '\t'
           + QByteArray::number(qRound(local.width() * dpr)) + '\t'
           + QByteArray::number(qRound(local.height() * dpr));
}

// Whether a click at the centre of local (in w's coordinates) would reach w, or is taken by a
// widget or window lying on top of it.
bool reachable(const QWidget *w, const QRect &local)
{
    const QWidget *at = QApplication::widgetAt(w->mapToGlobal(local.center()));
    return at && (at == w || w->isAncestorOf(at));
}

QByteArray row(const QString &name, const char *className, const QString &path,
               const QByteArray &rect, bool enabled, bool focus, const QByteArray &checked,
               bool hit, const QString &text)
{
    return field(name) + '\t' + field(QString::fromLatin1(className)) + '\t' + field(path) + '\t'
           + rect + '\t' + flag(enabled) + '\t' + flag(focus) + '\t' + checked + '\t' + flag(hit)
           + '\t' + field(text) + '\n';
}

QByteArray widgetRow(const QWidget *w)
{
    const QRect local = w->rect();
    const bool focus = w->isWindow() ? w->isActiveWindow() : w->window()->focusWidget() == w;
    return row(w->objectName(), w->metaObject()->className(), pathOf(w), screenRect(w, local),
               w->isEnabled(), focus, checkedOf(w), reachable(w, local), textOf(w));
}

// Menu entries are actions, not widgets: one row each, placed where the bar or menu draws them.
QByteArray actionRows(const QWidget *w)
{
    const auto bar = qobject_cast<const QMenuBar *>(w);
    const auto menu = qobject_cast<const QMenu *>(w);
    if (!bar && !menu)
        return {};
    QByteArray out;
    for (QAction *a : w->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QRect local = bar ? bar->actionGeometry(a) : menu->actionGeometry(a);
        if (local.isEmpty())
            continue;
        const QAction *active = bar ? bar->activeAction() : menu->activeAction();
        const QByteArray checked = a->isCheckable() ? flag(a->isChecked()) : QByteArray();
        out += row(a->objectName(), "QAction", pathOf(w) + QLatin1Char('/') + nameOrClass(a),
                   screenRect(w, local), a->isEnabled() && w->isEnabled(), a == active, checked,
                   reachable(w, local), a->text());
    }
    return out;
}

class E2eProbe : public QObject {
public:
    E2eProbe(const QString &path, int readFd, QObject *parent)
        : QObject(parent), path_(path), notifier_(readFd, QSocketNotifier::Read, this)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this, readFd] {
            char buffer[64];
            while (::read(readFd, buffer, sizeof buffer) > 0) {
            }
            write();
        });
    }

    void write()
    {
        QSaveFile file(path_);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(e2eGeometryDump(seq_++));
            file.commit();
        }
    }

private:
    QString path_;
    quint64 seq_ = 0;
    QSocketNotifier notifier_;
};

} // namespace

QByteArray e2eGeometryDump(quint64 seq)
{
    QByteArray out = "#operazioni-e2e-geometry\t1\n#seq\t" + QByteArray::number(seq) + '\n';
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                       : QRect();
    out += "#screen\t" + QByteArray::number(screen.width()) + '\t'
           + QByteArray::number(screen.height()) + '\n';
    const QWidget *active = QApplication::activeWindow();
    out += "#active\t" + (active ? field(nameOrClass(active)) : QByteArray()) + '\n';
    // Where the program last saw the pointer enter (and not leave): the deepest widget under it,
    // by its path; empty when, as far as the program has read its events, the pointer is out of
    // its windows.
    const QWidget *under = nullptr;
    int underDepth = -1;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->underMouse())
            continue;
        QList<const QWidget *> candidates{window};
        for (const QWidget *w : window->findChildren<QWidget *>())
            candidates << w;
        for (const QWidget *w : std::as_const(candidates)) {
            if (!w->isVisible() || !w->underMouse())
                continue;
            int depth = 0;
            for (const QWidget *p = w; p != window; p = p->parentWidget())
                ++depth;
            if (depth > underDepth) {
                under = w;
                underDepth = depth;
            }
        }
    }
    out += "#under\t" + (under ? field(pathOf(under)) : QByteArray()) + '\n';
    out += "#columns\tname\tclass\tpath\tx\ty\tw\th\tenabled\tfocus\tchecked\thit\ttext\n";

    // The active window first: it is the one a test usually wants.
    QWidgetList windows = QApplication::topLevelWidgets();
    std::stable_partition(windows.begin(), windows.end(),
                          [active](const QWidget *w) { return w == active; });
    for (const QWidget *window : std::as_const(windows)) {
        if (!window->isVisible())
            continue;
        out += widgetRow(window);
        out += actionRows(window);
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            if (w->window() != window || !w->isVisible())
                continue;
            out += widgetRow(w);
            out += actionRows(w);
        }
    }
    return out;
}

void installE2eProbe()
{
    const QString path = qEnvironmentVariable("OPERAZIONI_E2E_GEOMETRY");
    if (path.isEmpty() || !qApp || wakePipe[0] >= 0)
        return;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *probe = new E2eProbe(path, wakePipe[0], qApp);
    struct sigaction action = {};
    action.sa_handler = onSigusr1;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
    probe->write();
}
