// A key to the screen, measured from outside the app as a user meets it:
// XTest key presses sent to the X server, and the XDamage events of the app's
// window timed from each key. For each key: the time to the first damage
// (the first paint that reached the screen) and the repaints it brought
// (damage events with no more than a few milliseconds between them count as
// one repaint). Before each key the window has been quiet for a while.
// Prints the median and 90th percentile of the first paint and the repaints
// per key; it measures, it never judges.
//
//     key_to_screen --window ID --label "2,000 tasks" [--keys export] [--rounds 8] [--each 1]
//
// With --each 1 every key's damage times are printed too.
//
// Each round types the keys, then as many BackSpaces, so the search narrows
// the board and then clears it.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

namespace {

constexpr double quietBeforeKeyMs = 400;
constexpr double quietAfterKeyMs = 400;
constexpr double longestWaitMs = 3000;
// Damage events closer than this belong to one repaint (one flush of the
// window's backing store arrives as a rectangle each).
constexpr double sameRepaintMs = 3;

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Probe {
    Display* display = nullptr;
    int damageEvent = 0;

    // The times of the damage events that arrive until `quietMs` pass without
    // one, or `longestMs` in all.
    std::vector<double> collect(double quietMs, double longestMs)
    {
        std::vector<double> times;
        const double start = nowMs();
        double last = start;
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify) {
                    last = nowMs();
                    times.push_back(last);
                }
            }
            const double now = nowMs();
            const double left = std::min(last + quietMs, start + longestMs) - now;
            if (left <= 0)
                return times;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, int(left) + 1);
        }
    }
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long window = 0;
    std::string label = "board";
    std::string keys = "export";
    // Eight rounds: 96 keys. With 36, the 90th percentile was the fourth
    // slowest key, and one busy moment of the machine moved the median of a
    // board by a millisecond from run to run.
    int rounds = 8;
    bool each = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--window")
            window = std::strtoul(argv[i + 1], nullptr, 10);
        else if (name == "--label")
            label = argv[i + 1];
        else if (name == "--keys")
            keys = argv[i + 1];
        else if (name == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (name == "--each")
            each = std::atoi(argv[i + 1]) != 0;
    }
    if (!window) {
        std::fprintf(stderr, "key_to_screen: --window ID is needed\n");
        return 2;
    }
    Probe probe;
    probe.display = XOpenDisplay(nullptr);
    if (!probe.display) {
        std::fprintf(stderr, "key_to_screen: no X display\n");
        return 2;
    }
    int damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError) ||
        !XTestQueryExtension(probe.display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "key_to_screen: the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    // The keys go to the app's window, as they would after a click on it.
    XRaiseWindow(probe.display, window);
    XSetInputFocus(probe.display, window, RevertToParent, CurrentTime);
    XDamageCreate(probe.display, window, XDamageReportRawRectangles);
    XSync(probe.display, False);

    std::vector<KeySym> sequence;
    for (const char c : keys)
        sequence.push_back(c == ' ' ? XK_space : KeySym(c));
    sequence.insert(sequence.end(), keys.size(), XK_BackSpace);

    std::vector<double> firstPaints;
    std::vector<double> repaints;
    int unanswered = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const KeySym sym : sequence) {
            probe.collect(quietBeforeKeyMs, 10'000);
            const KeyCode code = XKeysymToKeycode(probe.display, sym);
            const double sent = nowMs();
            XTestFakeKeyEvent(probe.display, code, True, CurrentTime);
            XTestFakeKeyEvent(probe.display, code, False, CurrentTime);
            XFlush(probe.display);
            const std::vector<double> times = probe.collect(quietAfterKeyMs, longestWaitMs);
            if (times.empty()) {
                ++unanswered;
                continue;
            }
            firstPaints.push_back(times.front() - sent);
            int count = 1;
            for (size_t i = 1; i < times.size(); ++i)
                count += times[i] - times[i - 1] > sameRepaintMs;
            repaints.push_back(count);
            if (each) {
                std::printf("key %s:", XKeysymToString(sym));
                for (const double t : times)
                    std::printf(" %.1f", t - sent);
                std::printf("\n");
            }
        }
    }
    double meanRepaints = 0;
    for (const double r : repaints)
        meanRepaints += r;
    meanRepaints = repaints.empty() ? 0 : meanRepaints / double(repaints.size());
    std::printf("Key to screen, %s: first paint p50 %.1f ms, p90 %.1f ms; repaints per key: median %.0f, "
                "mean %.1f, most %.0f; %zu keys answered, %d without a paint\n",
                label.c_str(), percentile(firstPaints, 0.5), percentile(firstPaints, 0.9),
                percentile(repaints, 0.5), meanRepaints, percentile(repaints, 1.0), firstPaints.size(),
                unanswered);
    XCloseDisplay(probe.display);
    return 0;
}
