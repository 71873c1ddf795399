#pragma once

// Waits until the app has handled every event the X server sent it so far:
// what xdotool's pointer and keys caused, say, once xdotool has ended.
//
// xdotool closes its display with a round trip, so by the time it exits the
// server has turned its fake input into events on our connection. The server
// keeps one order per client: a reconfiguration of a window of our own, asked
// for now, comes back behind them. A native event filter sees each X event as
// Qt takes it from the queue, in that order, so once it sees ours every
// earlier one has gone through Qt's event handling; Qt's window-system queue
// is then flushed, and the widgets have had their press, release or key.

#include "FreeWaits.h"
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <xcb/xproto.h>

namespace zelvane::realinput {

namespace detail {

class BarrierFilter : public QAbstractNativeEventFilter {
public:
    xcb_window_t window = 0;
    quint16 awaitedWidth = 0;
    bool seen = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->window == window && configure->width == awaitedWidth)
            seen = true;
        return false;
    }
};

} // namespace detail

// True once the app has handled every X event sent before the call (false
// off X or when the marker never came back within `timeoutMs`).
inline bool waitForXEvents(int timeoutMs = 5000)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // One hidden native window for the process, never shown, whose width
    // tells one barrier from the next.
    static QWindow* marker = nullptr;
    static detail::BarrierFilter filter;
    static quint16 round = 0;
    if (!marker) {
        marker = new QWindow;
        marker->setObjectName(QStringLiteral("xEventBarrier"));
        marker->setGeometry(0, 0, 1, 1);
        marker->create();
        filter.window = xcb_window_t(marker->winId());
        QCoreApplication::instance()->installNativeEventFilter(&filter);
    }
    round = quint16(round % 400 + 1);
    filter.awaitedWidth = quint16(10 + round);
    filter.seen = false;
    marker->setGeometry(0, 0, filter.awaitedWidth, 1);
    if (!waitFor([] { return filter.seen; }, timeoutMs))
        return false;
    // Qt hands X input on to the widgets through its window-system queue.
    QGuiApplication::sync();
    return true;
}

} // namespace zelvane::realinput
