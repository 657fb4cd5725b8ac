// The MD5 digest. Expected digests were computed independently (RFC 1321's test
// suite; the phrase's with Python's hashlib over its GBK bytes).
#include "toolkit/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies each char of the string into Bytes one for one, so a literal's bytes (GBK bytes included)
// are compared and hashed unchanged.
Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Folds only 'a' to 'f', the only lowercase letters a hex digest can hold, to match the uppercase
// digits that crypt_hash_hex returns.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct Vector {
  std::string input, md5;
};

const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Each vector is checked in four forms: lowercase, uppercase, and the 16-digit short form in both
// cases. The direct CryptoAPI call with a 16-byte buffer must give the same 32 uppercase digits.
TEST(Md5HexText, Rfc1321VectorsInEveryForm) {
  for (const auto& v : kRfc1321) {
    const Bytes data = bytes_of(v.input);
    EXPECT_EQ(md5_hex_text(data), v.md5) << v.input;
    EXPECT_EQ(md5_hex_text(data, true), upper(v.md5)) << v.input;
    // The short form is the middle 16 digits, from offset 8. For "abc" that is "3cd24fb0d6963f7d"
    // out of "900150983cd24fb0d6963f7d28e17f72".
    EXPECT_EQ(md5_hex_text(data, false, true), v.md5.substr(8, 16)) << v.input;
    EXPECT_EQ(md5_hex_text(data, true, true), upper(v.md5.substr(8, 16))) << v.input;
    EXPECT_EQ(crypt_hash_hex(data, CALG_MD5, 16), upper(v.md5)) << v.input;
  }
}

TEST(Md5HexText, DefaultEventNamePhrase) {
  // The source is UTF-8 and narrow literals are compiled to GBK: 26 bytes.
  const std::string phrase = "你懒得输入，我就写死，略略";
  const Bytes expected_bytes = {0xc4, 0xe3, 0xc0, 0xc1, 0xb5, 0xc3, 0xca, 0xe4, 0xc8,
                                0xeb, 0xa3, 0xac, 0xce, 0xd2, 0xbe, 0xcd, 0xd0, 0xb4,
                                0xcb, 0xc0, 0xa3, 0xac, 0xc2, 0xd4, 0xc2, 0xd4};
  // An ASSERT, not an EXPECT: if the literal did not compile to these GBK bytes, the digest check
  // below would test different input, so the test stops here.
  ASSERT_EQ(bytes_of(phrase), expected_bytes);
  EXPECT_EQ(md5_hex_text(expected_bytes), "917b41c1b5ace220c8b4dcacd5857727");
}

TEST(CryptHashHex, OtherAlgorithmsAndHashLengths) {
  const Bytes abc = bytes_of("abc");
  EXPECT_EQ(crypt_hash_hex(abc, CALG_SHA1, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  // A larger buffer than the value: two digits for each byte reported, no more.
  EXPECT_EQ(crypt_hash_hex(abc, CALG_MD5, 32), "900150983CD24FB0D6963F7D28E17F72");
  // A smaller one makes the value query fail.
  EXPECT_EQ(crypt_hash_hex(abc, CALG_MD5, 8), "");
  // A zero-length buffer fails the value query in the same way as the 8-byte one.
  EXPECT_EQ(crypt_hash_hex(abc, CALG_MD5, 0), "");
  EXPECT_EQ(crypt_hash_hex(abc, 0x7fff, 16), "");  // no such algorithm
}

// A CryptoAPI stand-in that records every call, fails the steps it is told to
// and otherwise hands the call to the system's CryptoAPI.
struct Recorder {
  // calls holds one entry per CryptoAPI step, in call order. Each fail_ flag makes its step return
  // FALSE without calling the system.
  std::vector<std::string> calls;
  bool fail_verify_acquire = false, fail_plain_acquire = false, fail_create = false,
       fail_hash = false, fail_get = false;
  // The starting values are not nullptr and 0, so a test seeing nullptr and 0 knows the hash step
  // really ran and passed them.
  const BYTE* hashed_pointer = reinterpret_cast<const BYTE*>(1);
  DWORD hashed_length = 12345;
};
// The CryptApi entries are plain function pointers and cannot capture anything, so they reach the
// current Recorder through this global. Each test sets it before the call and clears it after.
Recorder* g_rec = nullptr;

BOOL WINAPI rec_acquire(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD type,
                        DWORD flags) {
  // Only exactly CRYPT_VERIFYCONTEXT is logged as "verify"; any other flags are logged as their
  // number, which gives "acquire(0)" for the fallback.
  const bool verify = flags == CRYPT_VERIFYCONTEXT;
  g_rec->calls.push_back(verify ? "acquire(verify)" : "acquire(" + std::to_string(flags) + ")");
  EXPECT_EQ(container, nullptr);
  EXPECT_EQ(provider, nullptr);
  EXPECT_EQ(type, static_cast<DWORD>(PROV_RSA_FULL));
  if (verify ? g_rec->fail_verify_acquire : g_rec->fail_plain_acquire) {
    *prov = 0xDEAD;  // garbage left in the variable must not be released
    return FALSE;
  }
  // The default key container may not exist here; a verify-only context
  // stands for the one that flags 0 would give.
  return CryptAcquireContextA(prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
}
BOOL WINAPI rec_create(HCRYPTPROV prov, ALG_ID alg, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash) {
  g_rec->calls.push_back("create");
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(flags, 0u);
  if (g_rec->fail_create) return FALSE;
  return CryptCreateHash(prov, alg, key, flags, hash);
}
BOOL WINAPI rec_hash(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags) {
  g_rec->calls.push_back("hash");
  g_rec->hashed_pointer = data;
  g_rec->hashed_length = length;
  if (g_rec->fail_hash) return FALSE;
  return CryptHashData(hash, data, length, flags);
}
BOOL WINAPI rec_get(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* length, DWORD flags) {
  // The log holds the parameter and the buffer size offered before the call. "get(2,16)" is
  // HP_HASHVAL with a 16-byte buffer.
  g_rec->calls.push_back("get(" + std::to_string(param) + "," + std::to_string(*length) + ")");
  if (g_rec->fail_get) return FALSE;
  return CryptGetHashParam(hash, param, data, length, flags);
}
BOOL WINAPI rec_destroy(HCRYPTHASH hash) {
  g_rec->calls.push_back("destroy");
  return CryptDestroyHash(hash);
}
BOOL WINAPI rec_release(HCRYPTPROV prov, DWORD flags) {
  g_rec->calls.push_back("release(" + std::to_string(flags) + ")");
  return CryptReleaseContext(prov, flags);
}
const CryptApi kRecordingApi = {rec_acquire, rec_create,  rec_hash,
                                rec_get,     rec_destroy, rec_release};

// arrange sets failure flags on a fresh Recorder. result is the expected string, empty on any
// failure, and calls is the exact expected step sequence.
struct FailureCase {
  const char* label;
  void (*arrange)(Recorder&);
  std::string result;
  std::vector<std::string> calls;
};

TEST(CryptHashHex, EveryPathReleasesWhatItAcquiredInOrder) {
  const std::string md5_abc = "900150983CD24FB0D6963F7D28E17F72";
  const std::vector<std::string> full = {"acquire(verify)", "create", "hash", "get(2,16)",
                                         "destroy", "release(0)"};
  // The table pins the cleanup order. A refused verify context is retried with flags 0. No context
  // means nothing is released. A failed create releases only the context. A failed hash or query
  // destroys the hash, then releases the context.
  const FailureCase cases[] = {
      {"all well", [](Recorder&) {}, md5_abc, full},
      {"verify context refused, flags 0 accepted",
       [](Recorder& r) { r.fail_verify_acquire = true; }, md5_abc,
       {"acquire(verify)", "acquire(0)", "create", "hash", "get(2,16)", "destroy", "release(0)"}},
      {"no context at all",
       [](Recorder& r) { r.fail_verify_acquire = r.fail_plain_acquire = true; }, "",
       {"acquire(verify)", "acquire(0)"}},
      {"no hash object", [](Recorder& r) { r.fail_create = true; }, "",
       {"acquire(verify)", "create", "release(0)"}},
      {"hashing fails", [](Recorder& r) { r.fail_hash = true; }, "",
       {"acquire(verify)", "create", "hash", "destroy", "release(0)"}},
      {"value query fails", [](Recorder& r) { r.fail_get = true; }, "",
       {"acquire(verify)", "create", "hash", "get(2,16)", "destroy", "release(0)"}},
  };
  for (const auto& c : cases) {
    // A fresh Recorder per case, so no flags or logged calls carry over from the previous case.
    Recorder rec;
    c.arrange(rec);
    g_rec = &rec;
    EXPECT_EQ(crypt_hash_hex(kRecordingApi, bytes_of("abc"), CALG_MD5, 16), c.result) << c.label;
    EXPECT_EQ(rec.calls, c.calls) << c.label;
    // Cleared so no later call reaches a Recorder that has gone out of scope.
    g_rec = nullptr;
  }
}

TEST(CryptHashHex, EmptyDataIsHashedAsNoBytes) {
  Recorder rec;
  g_rec = &rec;
  EXPECT_EQ(crypt_hash_hex(kRecordingApi, Bytes{}, CALG_MD5, 16),
            "D41D8CD98F00B204E9800998ECF8427E");
  // Empty input still runs the hash step, with a null pointer and length 0, and the result is MD5
  // of no bytes.
  EXPECT_EQ(rec.hashed_pointer, nullptr);
  EXPECT_EQ(rec.hashed_length, 0u);
  g_rec = nullptr;
}

}  // namespace
