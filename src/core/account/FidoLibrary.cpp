/*
 * Loads libfido2 at run time and hands out one table of its functions for the whole process. The
 * public getter runs the loader once; the loader opens the library, looks up one symbol after
 * another, then initialises it. The table is handed out only when every lookup succeeded, so a
 * caller that gets a pointer can use any entry without checking it.
 */
#include "core/account/FidoLibrary.h"

#include "core/logging/Log.h"

#include <QLibrary>

namespace zelvane {

namespace {

// libfido2's stable interface (Debian's libfido2-1).
constexpr int fidoSoVersion = 1;

// The cast gives the symbol the signature of the field it fills. Nothing checks that the name
// belongs to that field, so a new entry must pair the two with care.
template <typename Function> bool resolveFido(QLibrary& library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

const FidoLibrary* loadFido()
{
    QLibrary library(QStringLiteral("fido2"), fidoSoVersion);
    // Static because its address is returned and used after this function ends.
    static FidoLibrary fido;
    bool ok = library.load();
    // The && chain skips the remaining lookups after the first failure, so the error logged below
    // belongs to that failure.
    ok = ok && resolveFido(library, "fido_dev_info_new", fido.devInfoNew);
    ok = ok && resolveFido(library, "fido_dev_info_manifest", fido.devInfoManifest);
    ok = ok && resolveFido(library, "fido_dev_info_ptr", fido.devInfoPtr);
    ok = ok && resolveFido(library, "fido_dev_info_path", fido.devInfoPath);
    ok = ok && resolveFido(library, "fido_dev_info_free", fido.devInfoFree);
    ok = ok && resolveFido(library, "fido_dev_new", fido.devNew);
    ok = ok && resolveFido(library, "fido_dev_free", fido.devFree);
    ok = ok && resolveFido(library, "fido_dev_set_io_functions", fido.devSetIoFunctions);
    ok = ok && resolveFido(library, "fido_dev_open", fido.devOpen);
    ok = ok && resolveFido(library, "fido_dev_close", fido.devClose);
    ok = ok && resolveFido(library, "fido_dev_cancel", fido.devCancel);
    ok = ok && resolveFido(library, "fido_dev_get_retry_count", fido.devGetRetryCount);
    ok = ok && resolveFido(library, "fido_dev_has_uv", fido.devHasUv);
    ok = ok && resolveFido(library, "fido_dev_has_pin", fido.devHasPin);
    ok = ok && resolveFido(library, "fido_dev_make_cred", fido.devMakeCred);
    ok = ok && resolveFido(library, "fido_cred_new", fido.credNew);
    ok = ok && resolveFido(library, "fido_cred_free", fido.credFree);
    ok = ok && resolveFido(library, "fido_cred_set_type", fido.credSetType);
    ok = ok && resolveFido(library, "fido_cred_set_clientdata_hash", fido.credSetClientdataHash);
    ok = ok && resolveFido(library, "fido_cred_set_rp", fido.credSetRp);
    ok = ok && resolveFido(library, "fido_cred_set_user", fido.credSetUser);
    ok = ok && resolveFido(library, "fido_cred_set_rk", fido.credSetRk);
    ok = ok && resolveFido(library, "fido_cred_set_uv", fido.credSetUv);
    ok = ok && resolveFido(library, "fido_cred_exclude", fido.credExclude);
    ok = ok && resolveFido(library, "fido_cred_id_ptr", fido.credIdPtr);
    ok = ok && resolveFido(library, "fido_cred_id_len", fido.credIdLen);
    ok = ok && resolveFido(library, "fido_cred_authdata_raw_ptr", fido.credAuthdataRawPtr);
    ok = ok && resolveFido(library, "fido_cred_authdata_raw_len", fido.credAuthdataRawLen);
    ok = ok && resolveFido(library, "fido_cred_fmt", fido.credFmt);
    ok = ok && resolveFido(library, "fido_cred_attstmt_ptr", fido.credAttstmtPtr);
    ok = ok && resolveFido(library, "fido_cred_attstmt_len", fido.credAttstmtLen);
    void (*init)(int) = nullptr;
    ok = ok && resolveFido(library, "fido_init", init);
    if (!ok) {
        qCWarning(lcPlatform).noquote() << "Security keys are out of reach:" << library.errorString();
        return nullptr;
    }
    // Runs before the table is handed out; 0 leaves libfido2's debug output off.
    init(0);
    return &fido; // the library stays loaded: QLibrary unloads only when asked
}

} // namespace

const FidoLibrary* FidoLibrary::get()
{
    // The language runs this initialiser once even when threads race for it. A null result is kept
    // too, so a library installed later is found only after a restart.
    static const FidoLibrary* const loaded = loadFido();
    return loaded;
}

} // namespace zelvane
