/*
 * Wraps the CUPS client library, loaded at run time through QLibrary, behind a singleton whose Api
 * holds one function pointer per library call. The constructor loads the library and resolves the
 * symbols. loaded_ is set only when every symbol except cupsCancelJob is found. Every public
 * method checks loaded_ first and otherwise returns an empty or failing result. defaultDestination
 * reads the default printer's name and three of its options, printFile builds a CUPS option list,
 * submits a file and frees the list, and lastErrorString gives the library's text for the last
 * failure.
 */
#include "printing/cups_client.h"

#include <QLibrary>

namespace {
// The library's public structures; their layout is part of its stable interface.
struct cups_option_t {
    char *name;
    char *value;
};
struct cups_dest_t {
    char *name;
    char *instance;
    int is_default;
    int num_options;
    cups_option_t *options;
};
} // namespace

// Defined only here, behind the pointer the header declares, so the CUPS structures stay in this
// file. A null slot means its symbol was not found.
struct CupsClient::Api {
    QLibrary library;
    cups_dest_t *(*getNamedDest)(void *http, const char *name, const char *instance) = nullptr;
    void (*freeDests)(int count, cups_dest_t *dests) = nullptr;
    const char *(*getOption)(const char *name, int count, cups_option_t *options) = nullptr;
    int (*addOption)(const char *name, const char *value, int count,
                     cups_option_t **options) = nullptr;
    void (*freeOptions)(int count, cups_option_t *options) = nullptr;
    int (*printFile)(const char *printer, const char *file, const char *title, int count,
                     cups_option_t *options) = nullptr;
    int (*cancelJob)(const char *printer, int job) = nullptr;
    const char *(*lastErrorString)() = nullptr;
    void (*setServer)(const char *server) = nullptr;

    // Stores the looked-up address, cast to the slot's pointer type, and reports whether the
    // symbol was found. The && chain in the constructor stops at the first false, so any later
    // slots stay null.
    template <typename F> bool resolve(F &slot, const char *symbol)
    {
        slot = reinterpret_cast<F>(library.resolve(symbol));
        return slot != nullptr;
    }
};

CupsClient &CupsClient::instance()
{
    // Function-local static: built once, on the first call, and the library is loaded at that
    // moment.
    static CupsClient client;
    return client;
}

CupsClient::CupsClient() : api_(new Api)
{
    // With version 2 the loader asks for the versioned file name, such as libcups.so.2 on Linux,
    // not the unversioned development link.
    api_->library.setFileNameAndVersion(QStringLiteral("cups"), 2);
    // If the library cannot be loaded, loaded_ stays false and each method below returns its empty
    // or failing result.
    if (!api_->library.load())
        return;
    loaded_ = api_->resolve(api_->getNamedDest, "cupsGetNamedDest")
        && api_->resolve(api_->freeDests, "cupsFreeDests")
        && api_->resolve(api_->getOption, "cupsGetOption")
        && api_->resolve(api_->addOption, "cupsAddOption")
        && api_->resolve(api_->freeOptions, "cupsFreeOptions")
        && api_->resolve(api_->printFile, "cupsPrintFile")
        && api_->resolve(api_->lastErrorString, "cupsLastErrorString")
        && api_->resolve(api_->setServer, "cupsSetServer");
    // Only needed to withdraw a job nobody waits for any more; printing works without it.
    api_->resolve(api_->cancelJob, "cupsCancelJob");
}

std::optional<CupsClient::Destination> CupsClient::defaultDestination()
{
    if (!loaded_)
        return std::nullopt;
    // Forget the server chosen by an earlier call, so that the current environment and
    // configuration decide which server is asked.
    api_->setServer(nullptr);
    // Null connection, name and instance ask for the default destination. The returned record is
    // owned here and released with freeDests below.
    cups_dest_t *dest = api_->getNamedDest(nullptr, nullptr, nullptr);
    if (!dest)
        return std::nullopt;
    Destination d;
    d.name = QString::fromLocal8Bit(dest->name);
    const auto option = [&](const char *name) {
        const char *value = api_->getOption(name, dest->num_options, dest->options);
        return value ? QString::fromUtf8(value) : QString();
    };
    bool okState = false;
    const int state = option("printer-state").toInt(&okState);
    // A value that is not a number, or lies outside 3..5, keeps the default Idle. For example "4"
    // becomes Processing and "9" is ignored.
    if (okState && state >= int(Destination::State::Idle)
        && state <= int(Destination::State::Stopped))
        d.state = Destination::State(state);
    const QString accepting = option("printer-is-accepting-jobs");
    // A missing option counts as accepting. Otherwise only "true" or "1" count, so "false" gives
    // false.
    d.acceptingJobs = accepting.isEmpty() || accepting == QLatin1String("true")
        || accepting == QLatin1String("1");
    d.stateReasons = option("printer-state-reasons");
    // Freed only after every needed field has been converted into Qt strings held by d.
    api_->freeDests(1, dest);
    return d;
}

int CupsClient::printFile(const QString &printer, const QString &path, const QString &title,
                          const QList<QPair<QByteArray, QByteArray>> &options, QString *error)
{
    if (!loaded_) {
        if (error)
            *error = QStringLiteral("libcups non disponibile");
        return 0;
    }
    int count = 0;
    cups_option_t *list = nullptr;
    for (const auto &o : options)
        count = api_->addOption(o.first.constData(), o.second.constData(), count, &list);
    const int job = api_->printFile(printer.toLocal8Bit().constData(),
                                    path.toLocal8Bit().constData(), title.toUtf8().constData(),
                                    count, list);
    // With no options the list stays null and nothing is freed.
    if (count)
        api_->freeOptions(count, list);
    // A job id of 0 is the library's failure value. The reason is read straight away, before any
    // other library call.
    if (job == 0 && error)
        *error = lastErrorString();
    return job;
}

bool CupsClient::cancelJob(const QString &printer, int job)
{
    // cupsCancelJob is optional, so its own slot is checked as well as loaded_.
    if (!loaded_ || !api_->cancelJob)
        return false;
    return api_->cancelJob(printer.toLocal8Bit().constData(), job) != 0;
}

QString CupsClient::lastErrorString() const
{
    if (!loaded_)
        return {};
    const char *text = api_->lastErrorString();
    return text ? QString::fromUtf8(text) : QString();
}
