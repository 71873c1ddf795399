#pragma once

#include <QString>
#include <semaphore>
#include <thread>

namespace zelvane {

// Reads the desktop's font configuration on a thread of its own while the
// app builds its first window, and then sets up Qt's font database there.
//
// Qt reads the configuration on the GUI thread when the first window is laid
// out: fontconfig parses every file under /etc/fonts and loads its caches,
// about a third of what the process does before its first paint. Nothing
// before that moment needs fonts, so the reading can run beside the window's
// construction and Qt then finds it done. Qt's font database (the families
// fontconfig lists, the fallbacks of the default font) is shared by every
// thread, so it too is filled there once the application object exists; the
// GUI thread finds it ready when it first measures a text.
class FontConfigPreload {
public:
    // Starts the reading. Before QApplication: the earlier it starts, the
    // more of it is hidden.
    FontConfigPreload();
    // The application object exists: the font database can be set up.
    void applicationReady();
    // Waits for the reading (and the database, once the application is
    // ready) to end. Call before anything lays out or measures text:
    // fontconfig would otherwise read the configuration a second time beside
    // this one rather than wait for it.
    void finish();
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

private:
    // Released once: by applicationReady(), or by finish() without it (a
    // launch that hands its link over and exits).
    std::binary_semaphore m_go{0};
    bool m_applicationReady = false;
    QString m_fontDescription; // the application's default font, once it is ready
    bool m_released = false;
    std::thread m_reader;
};

} // namespace zelvane
