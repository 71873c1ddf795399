#include "core/api/WriteBody.h"

#include <algorithm>
#include <cstring>

namespace zelvane {

WriteBody::WriteBody(QByteArray data) : m_data(std::move(data)), m_taken(m_data.isEmpty())
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool WriteBody::seek(qint64 pos)
{
    if (m_taken && pos != this->pos())
        return false;
    return QIODevice::seek(pos);
}

bool WriteBody::reset()
{
    // Also at position 0: an empty body is never known not to have gone out.
    return !m_taken && QIODevice::reset();
}

qint64 WriteBody::readData(char* data, qint64 maxSize)
{
    const qint64 n = std::min(maxSize, qint64(m_data.size()) - pos());
    if (n <= 0)
        return 0;
    m_taken = true;
    std::memcpy(data, m_data.constData() + pos(), size_t(n));
    return n;
}

qint64 WriteBody::writeData(const char*, qint64)
{
    return -1;
}

} // namespace zelvane
