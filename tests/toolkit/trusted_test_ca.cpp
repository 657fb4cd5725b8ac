#include "trusted_test_ca.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <memory>
#include <utility>

namespace {

struct StoreCloser {
  void operator()(void* store) const { CertCloseStore(store, 0); }
};
using Store = std::unique_ptr<void, StoreCloser>;

// The registry store itself rather than the system store: under Wine, a
// certificate deleted through the system store's view of the roots stays in
// the registry.
Store open_roots() {
  return Store(CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_A, 0, 0,
                             CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root"));
}

}  // namespace

TrustedTestCa::TrustedTestCa(std::string der) : der_(std::move(der)) {
  if (der_.empty()) {
    error_ = "no CA certificate";
    return;
  }
  const Store roots = open_roots();
  if (!roots) {
    error_ = "the trusted root store does not open, error " + std::to_string(GetLastError());
    return;
  }
  if (CertAddEncodedCertificateToStore(roots.get(), X509_ASN_ENCODING,
                                       reinterpret_cast<const BYTE*>(der_.data()),
                                       static_cast<DWORD>(der_.size()), CERT_STORE_ADD_NEW,
                                       nullptr)) {
    trusted_ = added_ = true;
  } else if (GetLastError() == static_cast<DWORD>(CRYPT_E_EXISTS)) {
    trusted_ = true;
  } else {
    error_ = "the CA was not added to the trusted roots, error " + std::to_string(GetLastError());
  }
}

TrustedTestCa::~TrustedTestCa() {
  if (!added_) return;
  const Store roots = open_roots();
  if (!roots) return;
  const CERT_CONTEXT* found = nullptr;
  while ((found = CertEnumCertificatesInStore(roots.get(), found)) != nullptr) {
    if (found->cbCertEncoded == der_.size() &&
        std::memcmp(found->pbCertEncoded, der_.data(), der_.size()) == 0) {
      // The delete frees the context it is given, also when it fails.
      CertDeleteCertificateFromStore(found);
      return;
    }
  }
}
