#include "FontConfigPreload.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>

namespace zelvane {

FontConfigPreload::FontConfigPreload()
    : m_reader([this] {
          FcInit();
          m_go.acquire();
          if (!m_applicationReady)
              return;
          // Measuring a word in the default font fills the shared database
          // and finds the font's fallbacks; this thread's own font engines
          // go with it. A font of this thread's own, made from the default
          // font's description, shares nothing with the GUI thread's fonts.
          QFont font;
          font.fromString(m_fontDescription);
          QFontMetricsF(font).horizontalAdvance(QStringLiteral("Zelvane"));
      })
{
}

void FontConfigPreload::applicationReady()
{
    if (m_released)
        return;
    // Taken here: the platform's theme, which may give the default font, is
    // the GUI thread's to ask.
    m_fontDescription = QGuiApplication::font().toString();
    m_applicationReady = true;
    m_released = true;
    m_go.release();
}

void FontConfigPreload::finish()
{
    if (!m_released) {
        m_released = true;
        m_go.release();
    }
    if (m_reader.joinable())
        m_reader.join();
}

FontConfigPreload::~FontConfigPreload()
{
    finish();
}

} // namespace zelvane
