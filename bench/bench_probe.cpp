#include "bench_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <ctime>

namespace {

qint64 nanoseconds(clockid_t clock)
{
    timespec now = {};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Watches every event of the application until the window's first paint. A window is painted
// parent first, then its children, then the whole picture is flushed to the window system, all
// in one go; a call queued at the window's own paint event therefore runs once that go is over,
// and that is the moment written down.
class BenchProbe : public QObject {
public:
    BenchProbe(const QString &path, const QString &windowName, QObject *parent)
        : QObject(parent), path_(path), windowName_(windowName) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || armed_)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() || widget->objectName() != windowName_)
            return false;
        armed_ = true;
        QPointer<QWidget> window(widget);
        QMetaObject::invokeMethod(
            this, [this, window] { write(window); }, Qt::QueuedConnection);
        return false;
    }

private:
    void write(const QPointer<QWidget> &window)
    {
        const qint64 at = nanoseconds(CLOCK_MONOTONIC);
        const qint64 cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        qApp->removeEventFilter(this);
        const QSize size = window ? window->size() : QSize();
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write("painted " + QByteArray::number(at) + ' ' + QByteArray::number(size.width())
                       + 'x' + QByteArray::number(size.height()) + ' '
                       + QByteArray::number(cpu) + '\n');
        }
        // For counting instructions (callgrind): the run ends right there.
        if (qEnvironmentVariableIsSet("OPERAZIONI_BENCH_QUIT"))
            std::_Exit(0);
    }

    QString path_;
    QString windowName_;
    bool armed_ = false;
};

} // namespace

void installBenchProbe(const QString &windowName)
{
    const QString path = qEnvironmentVariable("OPERAZIONI_BENCH_PAINT");
    if (path.isEmpty() || !qApp)
        return;
    qApp->installEventFilter(new BenchProbe(path, windowName, qApp));
}
