#include "core/account/RelyingParty.h"

#include "core/logging/Log.h"
#include "core/platform/Tr.h"

#include <QHostAddress>
#include <QLibrary>
#include <libpsl.h>

namespace zelvane::RelyingParty {

namespace {

// libpsl's stable interface (Debian's libpsl5).
constexpr int pslSoVersion = 5;

// libpsl, loaded when a passkey's relying party is first checked rather than
// linked: with libidn2 and libunistring it would be three more libraries to
// load and bind before the first window, for a check few runs make.
struct SuffixList {
    const psl_ctx_t* list = nullptr;
    decltype(&::psl_is_public_suffix2) isPublicSuffix = nullptr;
};

const SuffixList& suffixList()
{
    // The system's current list when it can be read, else libpsl's own copy;
    // no list at all (no libpsl) refuses every relying party.
    static const SuffixList loaded = [] {
        QLibrary library(QStringLiteral("psl"), pslSoVersion);
        auto latest = reinterpret_cast<decltype(&::psl_latest)>(library.resolve("psl_latest"));
        auto builtin = reinterpret_cast<decltype(&::psl_builtin)>(library.resolve("psl_builtin"));
        auto isPublicSuffix =
            reinterpret_cast<decltype(&::psl_is_public_suffix2)>(library.resolve("psl_is_public_suffix2"));
        if (!latest || !builtin || !isPublicSuffix) {
            qCWarning(lcPlatform).noquote()
                << "The public suffix list is out of reach:" << library.errorString();
            return SuffixList{};
        }
        const psl_ctx_t* list = latest(nullptr);
        // The library stays loaded: QLibrary unloads only when asked.
        return SuffixList{list ? list : builtin(), isPublicSuffix};
    }();
    return loaded;
}

bool isLoopback(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QString> problem(const QString& rpId, const QUrl& service)
{
    const QString refused = Tr::tr("The passkey options name a relying party that is not this service");
    const QString host = service.host().toLower();
    const QString id = rpId.toLower();
    if (id.isEmpty() || host.isEmpty())
        return refused;
    if (id == QLatin1String("localhost"))
        return isLoopback(host) ? std::nullopt : std::optional(refused);
    if (!QHostAddress(host).isNull() || !QHostAddress(id).isNull())
        return refused; // addresses have no parent domains
    if (id != host && !host.endsWith(QLatin1Char('.') + id))
        return refused;
    if (!id.contains(QLatin1Char('.')))
        return refused;
    const SuffixList& suffixes = suffixList();
    const QByteArray ascii = QUrl::toAce(id);
    if (ascii.isEmpty() || !suffixes.list ||
        suffixes.isPublicSuffix(suffixes.list, ascii.constData(), PSL_TYPE_ANY))
        return refused;
    return std::nullopt;
}

} // namespace zelvane::RelyingParty
