// Trust in the test forum's HTTPS certificate for as long as the object
// lives: the forum's CA goes into the machine's trusted roots, and leaves
// them again when the object goes (the forum makes a new CA at every start,
// so they would otherwise pile up). Under Wine the store is the build tree's
// own prefix; on Windows adding to the machine's roots needs an administrator.
#pragma once
#include <string>

class TrustedTestCa {
 public:
  // `der`: the CA certificate's DER bytes.
  explicit TrustedTestCa(std::string der);
  ~TrustedTestCa();
  TrustedTestCa(const TrustedTestCa&) = delete;
  TrustedTestCa& operator=(const TrustedTestCa&) = delete;

  // Whether the CA is among the trusted roots (added now, or there before).
  bool trusted() const { return trusted_; }
  // Why it is not, when it is not.
  const std::string& error() const { return error_; }

 private:
  std::string der_;
  bool trusted_ = false;
  bool added_ = false;
  std::string error_;
};
