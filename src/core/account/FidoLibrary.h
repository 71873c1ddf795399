#pragma once

// libfido2, loaded when a passkey operation first needs it rather than
// linked: it brings libcrypto, libcbor and libudev, which the app would
// otherwise load and bind before its first window. Only its header is used
// at build time, for the types and the functions' signatures.

#include <fido.h>

namespace zelvane {

struct FidoLibrary {
    decltype(&::fido_dev_info_new) devInfoNew;
    decltype(&::fido_dev_info_manifest) devInfoManifest;
    decltype(&::fido_dev_info_ptr) devInfoPtr;
    decltype(&::fido_dev_info_path) devInfoPath;
    decltype(&::fido_dev_info_free) devInfoFree;
    decltype(&::fido_dev_new) devNew;
    decltype(&::fido_dev_free) devFree;
    decltype(&::fido_dev_set_io_functions) devSetIoFunctions;
    decltype(&::fido_dev_open) devOpen;
    decltype(&::fido_dev_close) devClose;
    decltype(&::fido_dev_cancel) devCancel;
    decltype(&::fido_dev_get_retry_count) devGetRetryCount;
    decltype(&::fido_dev_has_uv) devHasUv;
    decltype(&::fido_dev_has_pin) devHasPin;
    decltype(&::fido_dev_make_cred) devMakeCred;
    decltype(&::fido_cred_new) credNew;
    decltype(&::fido_cred_free) credFree;
    decltype(&::fido_cred_set_type) credSetType;
    decltype(&::fido_cred_set_clientdata_hash) credSetClientdataHash;
    decltype(&::fido_cred_set_rp) credSetRp;
    decltype(&::fido_cred_set_user) credSetUser;
    decltype(&::fido_cred_set_rk) credSetRk;
    decltype(&::fido_cred_set_uv) credSetUv;
    decltype(&::fido_cred_exclude) credExclude;
    decltype(&::fido_cred_id_ptr) credIdPtr;
    decltype(&::fido_cred_id_len) credIdLen;
    decltype(&::fido_cred_authdata_raw_ptr) credAuthdataRawPtr;
    decltype(&::fido_cred_authdata_raw_len) credAuthdataRawLen;
    decltype(&::fido_cred_fmt) credFmt;
    decltype(&::fido_cred_attstmt_ptr) credAttstmtPtr;
    decltype(&::fido_cred_attstmt_len) credAttstmtLen;

    // The library, loaded and initialised on the first call (from any
    // thread) and kept; null when the system has no libfido2 or it lacks a
    // function, which is as if no key were plugged in.
    static const FidoLibrary* get();
};

} // namespace zelvane
