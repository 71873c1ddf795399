#pragma once

// Records what the program logs while it lives, one "category message" line
// per message, with every zelvane category switched on.

#include <QByteArray>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

namespace zelvane {

class LogCapture {
public:
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*=true"));
        QMutexLocker lock(&mutex());
        lines().clear();
        warningLines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines logged so far that hold `text`.
    QStringList containing(const QString& text) const
    {
        QMutexLocker lock(&mutex());
        return lines().filter(text);
    }

    // The program's own warnings so far (zelvane categories), message only.
    QStringList warnings() const
    {
        QMutexLocker lock(&mutex());
        return warningLines();
    }

private:
    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }
    static QStringList& warningLines()
    {
        static QStringList recorded;
        return recorded;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    // Replies may be decoded on a worker thread, which can log too.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker lock(&mutex());
        if (type == QtWarningMsg && QByteArray(context.category).startsWith("zelvane."))
            warningLines().append(message);
        lines().append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') +
                       message);
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace zelvane
