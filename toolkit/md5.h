// MD5 text digest over CryptoAPI.
//
// crypt_hash_hex hashes a byte array with any CryptoAPI hash algorithm and
// gives the value as upper-case hexadecimal digits; md5_hex_text gives the MD5
// digest in the forms the program asks for. Every failure gives the empty text.
//
// The CryptoAPI calls go through a table of functions (CryptApi) so that the
// tests can make single steps fail and watch what is released, and in which
// order; the program always uses the system's table.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "platform/types.h"

// The six CryptoAPI functions crypt_hash_hex calls, with their own signatures.
struct CryptApi {
  BOOL(WINAPI* acquire_context)(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD);
  BOOL(WINAPI* create_hash)(HCRYPTPROV, ALG_ID, HCRYPTKEY, DWORD, HCRYPTHASH*);
  BOOL(WINAPI* hash_data)(HCRYPTHASH, const BYTE*, DWORD, DWORD);
  BOOL(WINAPI* get_hash_param)(HCRYPTHASH, DWORD, BYTE*, DWORD*, DWORD);
  BOOL(WINAPI* destroy_hash)(HCRYPTHASH);
  BOOL(WINAPI* release_context)(HCRYPTPROV, DWORD);
};

// advapi32's own functions.
const CryptApi& system_crypt_api();

// The hash value of `data` under `algorithm` as upper-case hexadecimal digits,
// two for each byte that CryptoAPI reports; `hash_length` is the size of the
// buffer the value is read into (16 for MD5). Empty on any failure, and for a
// hash length of 0 or less.
std::string crypt_hash_hex(const Bytes& data, ALG_ID algorithm, int hash_length);
std::string crypt_hash_hex(const CryptApi& api, const Bytes& data, ALG_ID algorithm,
                           int hash_length);

// The MD5 digest of `data`: 32 lower-case digits, upper-case ones when asked,
// or only the 9th to the 24th of them with `middle_sixteen`. Empty on failure.
std::string md5_hex_text(const Bytes& data, bool upper_case = false,
                         bool middle_sixteen = false);
