#include "core/account/RelyingParty.h"

#include "core/platform/Tr.h"

#include <QHostAddress>
#include <libpsl.h>

namespace zelvane::RelyingParty {

namespace {

const psl_ctx_t* suffixList()
{
    // The system's current list when it can be read, else libpsl's own copy.
    static const psl_ctx_t* list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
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
    const psl_ctx_t* list = suffixList();
    const QByteArray ascii = QUrl::toAce(id);
    if (ascii.isEmpty() || !list || psl_is_public_suffix2(list, ascii.constData(), PSL_TYPE_ANY))
        return refused;
    return std::nullopt;
}

} // namespace zelvane::RelyingParty
