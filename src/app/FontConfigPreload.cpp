#include "FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace zelvane {

FontConfigPreload::FontConfigPreload() : m_reader([] { FcInit(); }) {}

void FontConfigPreload::finish()
{
    if (m_reader.joinable())
        m_reader.join();
}

FontConfigPreload::~FontConfigPreload()
{
    finish();
}

} // namespace zelvane
