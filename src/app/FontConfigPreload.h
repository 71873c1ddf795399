#pragma once

#include <thread>

namespace zelvane {

// Reads the desktop's font configuration on a thread of its own while the
// app builds its first window.
//
// Qt reads it on the GUI thread when the first window is laid out: fontconfig
// parses every file under /etc/fonts and loads its caches, about a third of
// what the process does before its first paint. Nothing before that moment
// needs fonts, so the reading can run beside the window's construction and
// Qt then finds it done.
class FontConfigPreload {
public:
    // Starts the reading. Before QApplication: the earlier it starts, the
    // more of it is hidden.
    FontConfigPreload();
    // Waits for the reading to end. Call before anything lays out or
    // measures text: fontconfig would otherwise read the configuration a
    // second time beside this one rather than wait for it.
    void finish();
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

private:
    std::thread m_reader;
};

} // namespace zelvane
