/*
 * Reads and writes INI values and registry text values, and reports the primary screen's width.
 * The two registry calls share split_value_path, which divides a path at its last backslash into a
 * key path and a value name, and RegKey, which closes the key they opened however the call
 * returns.
 */
#include "platform/runtime/system.h"

#include <vector>

namespace rt {
namespace {

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// "a\b\c" -> key "a\b", value "c"; a path without a backslash names a value
// of the root itself.
void split_value_path(const std::string& path, std::string& key, std::string& value) {
  std::size_t slash = path.find_last_of('\\');
  // With no backslash the key path is empty, so the registry calls open the root itself.
  if (slash == std::string::npos) {
    key.clear();
    value = path;
  } else {
    key = path.substr(0, slash);
    value = path.substr(slash + 1);
  }
}

}  // namespace

std::string ini_read(const std::string& file, const std::string& section,
                     const std::string& key, const std::string& default_text) {
  std::vector<char> buf(10240, '\0');
  DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), default_text.c_str(),
                                     buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
  // The returned count excludes the terminating zero; capping it at size minus one keeps a cut
  // value inside the buffer.
  return std::string(buf.data(), n < buf.size() ? n : buf.size() - 1);
}

bool ini_write(const std::string& file, const std::string& section, const std::string& key,
               const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    file.c_str()) != FALSE;
}

bool registry_write_text(HKEY root, const std::string& path, const std::string& text) {
  std::string key_path, value_name;
  split_value_path(path, key_path, value_name);
  RegKey key;
  // An existing key is opened as it stands; only when opening fails is the key created.
  if (RegOpenKeyExA(root, key_path.c_str(), 0, KEY_WRITE, key.out()) != ERROR_SUCCESS &&
      RegCreateKeyExA(root, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.out(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The size counts the terminating zero that REG_SZ data carries: "abc" is stored as 4 bytes.
  return RegSetValueExA(key.get(), value_name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool registry_delete_value(HKEY root, const std::string& path) {
  std::string key_path, value_name;
  split_value_path(path, key_path, value_name);
  RegKey key;
  // Deleting never creates the key, so a missing key gives false.
  if (RegOpenKeyExA(root, key_path.c_str(), 0, KEY_SET_VALUE, key.out()) != ERROR_SUCCESS) {
    return false;
  }
  return RegDeleteValueA(key.get(), value_name.c_str()) == ERROR_SUCCESS;
}

int screen_width() { return GetSystemMetrics(SM_CXSCREEN); }

}  // namespace rt
