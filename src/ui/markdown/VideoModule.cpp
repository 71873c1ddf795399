/*
 * Finds the video module's maker function at run time by trying three library paths in turn, and
 * keeps the outcome. A failed search is kept too: later calls return the same null without trying
 * again.
 */
#include "ui/markdown/VideoModule.h"

#include "core/logging/Log.h"

#include <QCoreApplication>
#include <QLibrary>

namespace zelvane {

namespace {

MakeVideoPlayback loadVideoModule()
{
    const QString name = QStringLiteral("libzelvane_video.so");
    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QStringList candidates{name, programDir + name,
                                 programDir + QStringLiteral(ZELVANE_MODULE_DIR "/") + name};
    // Each failed attempt adds its reason here, and the text is logged only when no candidate
    // yields the maker.
    QString errors;
    for (const QString& candidate : candidates) {
        QLibrary library(candidate);
        if (auto maker = reinterpret_cast<MakeVideoPlayback>(library.resolve(makeVideoPlaybackSymbol)))
            return maker; // never unloaded: players made by it may live until the end
        errors += library.errorString() + QLatin1Char('\n');
    }
    qCWarning(lcMarkdown).noquote() << "The video player could not be loaded:" << errors;
    return nullptr;
}

} // namespace

MakeVideoPlayback videoPlaybackMaker()
{
    static const MakeVideoPlayback maker = loadVideoModule();
    return maker;
}

} // namespace zelvane
