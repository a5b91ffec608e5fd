#pragma once

// A small, real file system for the tests of a full disk: a 16 KiB tmpfs mounted on a fresh
// folder, filled to the last byte on request, unmounted at the end. Mounting needs root (the
// tests run as root in CI); anyone else gets a reason to skip instead.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class TinyFileSystem {
public:
    TinyFileSystem()
    {
        if (geteuid() != 0) {
            whyNot_ = QStringLiteral("mounting a small file system to fill needs root");
            return;
        }
        if (!dir_.isValid()) {
            whyNot_ = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    "size=16k,mode=0777") != 0) {
            whyNot_ = QStringLiteral("mount tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~TinyFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    TinyFileSystem(const TinyFileSystem &) = delete;
    TinyFileSystem &operator=(const TinyFileSystem &) = delete;

    bool mounted() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Writes a filler file until the file system refuses more; true when it is full.
    bool fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        // Byte by byte up to the very end, so not even a short write fits.
        while (filler.write("x", 1) == 1) {
        }
        return filler.error() != QFileDevice::NoError;
    }
    bool makeRoom() { return QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir dir_;
    QString whyNot_;
    bool mounted_ = false;
};
