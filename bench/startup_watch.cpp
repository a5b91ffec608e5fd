// Starts a program on the X display and times it from the outside:
//   - launch to mapped:  until the X server maps a window whose title is TITLE (seen as the
//                        window's own MapNotify, whether or not a window manager frames it);
//   - launch to painted: until the program's own paint mark (OPERAZIONI_BENCH_PAINT, see
//                        bench/bench_probe.h) says its first picture went to the server;
//   - CPU time to mapped: what the program's threads had used when the MapNotify above was
//                        read here (from /proc/PID/task/*/schedstat, in nanoseconds);
//   - CPU time to painted: what the program's threads used until that mark (the mark says);
//   - peak memory:       the largest resident set the process ever had (wait4's ru_maxrss,
//                        the figure /usr/bin/time -v calls "Maximum resident set size").
// Both times are read on CLOCK_MONOTONIC, taken here just before fork(). Once both marks are
// in, the program is left running for SETTLE_MS more (so memory taken just after the first
// paint, e.g. by the main screen's opening curtain, counts too) and is then ended with SIGTERM.
//
// Usage: bench_startup_watch TITLE PAINT_FILE SETTLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]
// Prints one line:
//   mapped_ms=... painted_ms=... painted_size=WxH cpu_to_map_ms=... cpu_to_paint_ms=...
//   peak_rss_kib=...
// Exit status: 0 measured, 2 timed out or the program ended early, 1 bad use or no display.

#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

int64_t nowNs()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Atoms {
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
};

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr),
        &free);
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

std::string titleOf(xcb_connection_t *c, const Atoms &atoms, xcb_window_t w)
{
    std::string title = property(c, w, atoms.netWmName, atoms.utf8String);
    return title.empty() ? property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
}

bool isMapped(xcb_connection_t *c, xcb_window_t w)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The CPU time all threads of process `pid` have had so far, in nanoseconds (the first field of
// each thread's schedstat); -1 if it cannot be read.
int64_t cpuOfProcessNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    int64_t total = 0;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + '/' + entry->d_name + "/schedstat");
        long long onCpu = 0;
        if (in >> onCpu)
            total += onCpu;
    }
    closedir(dir);
    return total;
}

// The paint mark, once the program has written it: "painted <ns> <w>x<h> <cpu ns>".
bool readPaintMark(const char *path, int64_t *at, std::string *size, int64_t *cpu)
{
    struct stat st = {};
    if (stat(path, &st) != 0 || st.st_size == 0)
        return false;
    std::ifstream in(path);
    std::string word;
    long long ns = 0, cpuNs = 0;
    if (!(in >> word >> ns >> *size >> cpuNs) || word != "painted")
        return false;
    *at = ns;
    *cpu = cpuNs;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 7 || strcmp(argv[5], "--") != 0) {
        fprintf(stderr, "usage: %s TITLE PAINT_FILE SETTLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]\n",
                argv[0]);
        return 1;
    }
    const std::string wantedTitle = argv[1];
    const char *paintFile = argv[2];
    const int64_t settleNs = int64_t(atoll(argv[3])) * 1000000;
    const int64_t timeoutNs = int64_t(atoll(argv[4])) * 1000000;

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "startup_watch: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const Atoms atoms{internAtom(c, "_NET_WM_NAME"), internAtom(c, "UTF8_STRING")};
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);

    // The map is timed when this process reads the event, so on a busy machine it should not
    // wait for a turn on the CPU: it asks for a higher priority (granted to root only; without
    // it the figures are noisier) and gives the program back the priority it had.
    errno = 0;
    const int ownNice = getpriority(PRIO_PROCESS, 0);
    const bool niceKnown = errno == 0;
    if (niceKnown && setpriority(PRIO_PROCESS, 0, ownNice - 10) == 0)
        fprintf(stderr, "startup_watch: watching at nice %d\n", ownNice - 10);

    unlink(paintFile);
    if (setenv("OPERAZIONI_BENCH_PAINT", paintFile, 1) != 0)
        return 1;

    const int64_t launchedAt = nowNs();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        if (niceKnown)
            setpriority(PRIO_PROCESS, 0, ownNice);
        execvp(argv[6], argv + 6);
        fprintf(stderr, "startup_watch: cannot run %s: %s\n", argv[6], strerror(errno));
        _exit(127);
    }

    std::set<xcb_window_t> mapped;   // watched windows that are mapped now
    int64_t mappedAt = -1, mapCpu = -1, paintedAt = -1, paintCpu = -1, doneAt = -1;
    std::string paintedSize;
    const char *failure = nullptr;
    const int fd = xcb_get_file_descriptor(c);

    // A window of the program counts as mapped once it is mapped and carries the title.
    auto check = [&](xcb_window_t w) {
        if (mappedAt < 0 && mapped.count(w) && titleOf(c, atoms, w) == wantedTitle) {
            mappedAt = nowNs();
            mapCpu = cpuOfProcessNs(child);
        }
    };

    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 1);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const int64_t at = nowNs();
            switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                // Watch every new top-level window for its own map and title changes; the
                // window manager may put it in a frame, where the root no longer sees it.
                const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t *>(e)->window;
                const uint32_t mask =
                    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
                if (isMapped(c, w)) {   // mapped before the mask took effect
                    mapped.insert(w);
                    check(w);
                }
                break;
            }
            case XCB_MAP_NOTIFY: {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
                mapped.insert(w);
                if (mappedAt < 0 && titleOf(c, atoms, w) == wantedTitle) {
                    mappedAt = at;
                    mapCpu = cpuOfProcessNs(child);
                }
                break;
            }
            case XCB_UNMAP_NOTIFY:
                mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t *>(e)->window);
                break;
            case XCB_PROPERTY_NOTIFY:
                check(reinterpret_cast<xcb_property_notify_event_t *>(e)->window);
                break;
            default:
                break;
            }
            free(e);
        }
        if (xcb_connection_has_error(c)) {
            failure = "lost the display";
            break;
        }
        if (paintedAt < 0)
            readPaintMark(paintFile, &paintedAt, &paintedSize, &paintCpu);
        const int64_t now = nowNs();
        if (mappedAt >= 0 && paintedAt >= 0) {
            if (doneAt < 0)
                doneAt = now;
            if (now - doneAt >= settleNs)
                break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            failure = "the program ended before it was measured";
            fprintf(stderr, "startup_watch: %s (status %d)\n", failure, status);
            printf("failed=ended\n");
            return 2;
        }
        if (now - launchedAt > timeoutNs) {
            failure = "timed out";
            break;
        }
    }

    kill(child, failure ? SIGKILL : SIGTERM);
    int status = 0;
    rusage usage = {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (failure) {
        fprintf(stderr, "startup_watch: %s (mapped %s, painted %s)\n", failure,
                mappedAt >= 0 ? "yes" : "no", paintedAt >= 0 ? "yes" : "no");
        printf("failed=%s\n", strcmp(failure, "timed out") == 0 ? "timeout" : "display");
        return 2;
    }
    printf("mapped_ms=%.2f painted_ms=%.2f painted_size=%s cpu_to_map_ms=%.2f "
           "cpu_to_paint_ms=%.2f peak_rss_kib=%ld\n",
           double(mappedAt - launchedAt) / 1e6, double(paintedAt - launchedAt) / 1e6,
           paintedSize.c_str(), double(mapCpu) / 1e6, double(paintCpu) / 1e6, usage.ru_maxrss);
    xcb_disconnect(c);
    return 0;
}
