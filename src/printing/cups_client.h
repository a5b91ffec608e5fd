#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The few calls of the CUPS client library the printer port needs, looked up at run time so
// that the program builds without the library's development files and still runs (with "no
// printer") where CUPS is missing. Qt's own CUPS support sends a job without telling whether
// the server took it, which is why the port submits its jobs through here.
class CupsClient {
public:
    struct Destination {
        QString name;
        // The server's printer-state values.
        enum class State { Idle = 3, Processing = 4, Stopped = 5 };
        State state = State::Idle;
        bool acceptingJobs = true;
        QString stateReasons;
    };

    static CupsClient &instance();

    bool available() const { return loaded_; }
    // The default destination, as the server (CUPS_SERVER, client.conf, lpoptions) says now;
    // empty when there is none or the server cannot be reached.
    std::optional<Destination> defaultDestination();
    // Sends a file; returns the job id, or 0 with the server's reason in `error`.
    int printFile(const QString &printer, const QString &path, const QString &title,
                  const QList<QPair<QByteArray, QByteArray>> &options, QString *error);
    // Withdraws a job the server has taken; false when it could not.
    bool cancelJob(const QString &printer, int job);
    QString lastErrorString() const;

private:
    CupsClient();

    struct Api;
    Api *api_ = nullptr;
    bool loaded_ = false;
};
