// System services of the runtime: INI files, the registry, the screen.
#pragma once
#include <windows.h>

#include <string>

namespace rt {

// GetPrivateProfileStringA into a 10,240-byte buffer: a value comes back cut
// to 10,239 bytes; a missing file, section or key gives the default.
std::string ini_read(const std::string& file, const std::string& section,
                     const std::string& key, const std::string& default_text = {});
// WritePrivateProfileStringA; creates the file, section or key as needed.
bool ini_write(const std::string& file, const std::string& section, const std::string& key,
               const std::string& value);

// Registry text values. The path's last part is the value name
// ("SOFTWARE\...\Run\name": key "SOFTWARE\...\Run", value "name").
// Writing opens the key for writing, or creates it, and stores a REG_SZ with
// its terminating zero. Deleting removes the value only.
bool registry_write_text(HKEY root, const std::string& path, const std::string& text);
bool registry_delete_value(HKEY root, const std::string& path);

// Width of the primary screen in pixels.
int screen_width();

}  // namespace rt
