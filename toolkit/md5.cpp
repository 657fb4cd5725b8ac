/*
 * Hashes a byte array through a table of CryptoAPI functions and writes the value as hexadecimal
 * digits. A provider context is acquired, a hash object is created on it, the data goes in with
 * one call, and the value is read back. Each step's failure returns the empty text, and the two
 * wrappers release whatever was obtained up to that point.
 */
#include "toolkit/md5.h"

#include "platform/text.h"

namespace {

// The provider context and the hash object each own their handle; declared in
// that order, the hash object is destroyed before the context is released, as
// CryptoAPI wants, on every path.
class CryptContext {
 public:
  explicit CryptContext(const CryptApi& api) : api_(api) {}
  CryptContext(const CryptContext&) = delete;
  CryptContext& operator=(const CryptContext&) = delete;
  ~CryptContext() {
    if (handle_) api_.release_context(handle_, 0);
  }
  // Default provider of PROV_RSA_FULL, no container. Some systems refuse a
  // verify-only context; the default container is the way in there.
  bool acquire() {
    if (api_.acquire_context(&handle_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return true;
    // A failed call may have written into handle_; zeroing it keeps the destructor from releasing
    // a context that was never acquired.
    handle_ = 0;
    if (api_.acquire_context(&handle_, nullptr, nullptr, PROV_RSA_FULL, 0)) return true;
    handle_ = 0;
    return false;
  }
  HCRYPTPROV get() const { return handle_; }

 private:
  const CryptApi& api_;
  HCRYPTPROV handle_ = 0;
};

class CryptHash {
 public:
  explicit CryptHash(const CryptApi& api) : api_(api) {}
  CryptHash(const CryptHash&) = delete;
  CryptHash& operator=(const CryptHash&) = delete;
  ~CryptHash() {
    if (handle_) api_.destroy_hash(handle_);
  }
  bool create(HCRYPTPROV context, ALG_ID algorithm) {
    if (api_.create_hash(context, algorithm, 0, 0, &handle_)) return true;
    // As in acquire, the destructor then destroys only a hash that create obtained.
    handle_ = 0;
    return false;
  }
  HCRYPTHASH get() const { return handle_; }

 private:
  const CryptApi& api_;
  HCRYPTHASH handle_ = 0;
};

constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

const CryptApi& system_crypt_api() {
  // A function-local static, built once on first use.
  static const CryptApi api = {CryptAcquireContextA, CryptCreateHash,  CryptHashData,
                               CryptGetHashParam,    CryptDestroyHash, CryptReleaseContext};
  return api;
}

std::string crypt_hash_hex(const Bytes& data, ALG_ID algorithm, int hash_length) {
  return crypt_hash_hex(system_crypt_api(), data, algorithm, hash_length);
}

std::string crypt_hash_hex(const CryptApi& api, const Bytes& data, ALG_ID algorithm,
                           int hash_length) {
  if (hash_length <= 0) return std::string();
  CryptContext context(api);
  if (!context.acquire()) return std::string();
  CryptHash hash(api);
  if (!hash.create(context.get(), algorithm)) return std::string();
  // An empty array goes as a null pointer with length 0.
  if (!api.hash_data(hash.get(), data.empty() ? nullptr : data.data(),
                     static_cast<DWORD>(data.size()), 0)) {
    return std::string();
  }
  Bytes value(static_cast<std::size_t>(hash_length));
  DWORD size = static_cast<DWORD>(hash_length);
  if (!api.get_hash_param(hash.get(), HP_HASHVAL, value.data(), &size, 0)) return std::string();
  // CryptoAPI may report more bytes than the buffer holds; the count is clamped so that the loop
  // reads only inside value.
  if (size > value.size()) size = static_cast<DWORD>(value.size());

  std::string digits;
  digits.reserve(2 * size);
  for (DWORD i = 0; i < size; ++i) {
    // High nibble first: a byte 0x3C gives "3C".
    digits += kDigits[value[i] >> 4];
    digits += kDigits[value[i] & 0x0F];
  }
  return digits;
}

std::string md5_hex_text(const Bytes& data, bool upper_case, bool middle_sixteen) {
  std::string digits = crypt_hash_hex(data, CALG_MD5, 16);
  if (!upper_case) digits = txt::to_lower(digits);
  // The cut comes after the lowering and starts at 1-based position 9 with length 16, so digits 9
  // to 24 of the 32 are kept.
  if (middle_sixteen) digits = txt::mid(digits, 9, 16);
  return digits;
}
