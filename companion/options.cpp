#include "companion/options.h"

#include "companion/boundary.h"
#include "companion/handler_binding.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "toolkit/to_bool.h"

namespace {

// What the timer last put into effect. load_options takes both from the
// boxes, so only a change the user makes afterwards is ever applied.
bool g_topmost_in_effect = false;
bool g_autostart_in_effect = false;

const char* truth_text(bool value) { return value ? "真" : "假"; }

void set_option(const char* box, bool ticked) {
  rt::set_unit(defs::kMain, box, rt::prop::kChecked, std::int32_t{ticked ? 1 : 0});
}

}  // namespace

bool option_ticked(const char* box) {
  return rt::as_int(rt::get_unit(defs::kMain, box, rt::prop::kChecked)) != 0;
}

std::string settings_file_path() { return rt::program_dir() + "\\Halbrek.ina"; }

std::string autostart_command() {
  // Quoted: Windows runs this at every logon, and an unquoted path with
  // spaces would let an executable placed earlier on that path run instead.
  return "\"" + rt::program_dir() + "\\" + rt::exe_name() + "\"";
}

void load_options() {
  for (const option::Option& o : option::kTable) {
    const std::string text =
        rt::ini_read(settings_file_path(), option::kSection, o.key, truth_text(option_ticked(o.key)));
    set_option(o.key, to_bool(&text));
  }
  g_topmost_in_effect = option_ticked(option::kTopmost);
  g_autostart_in_effect = option_ticked(option::kAutostart);
}

void save_options() {
  for (const option::Option& o : option::kTable) {
    rt::ini_write(settings_file_path(), option::kSection, o.key, truth_text(option_ticked(o.key)));
  }
}

void apply_options() {
  const bool topmost = option_ticked(option::kTopmost);
  if (topmost != g_topmost_in_effect) {
    rt::set_window(defs::kMain, rt::prop::kTopmost, std::int32_t{topmost ? 1 : 0});
    g_topmost_in_effect = topmost;
  }
  const bool autostart = option_ticked(option::kAutostart);
  if (autostart != g_autostart_in_effect) {
    // A failed write (no rights, say) is not retried until the box changes.
    if (autostart) {
      rt::registry_write_text(HKEY_LOCAL_MACHINE, option::kRunValuePath, autostart_command());
    } else {
      rt::registry_delete_value(HKEY_LOCAL_MACHINE, option::kRunValuePath);
    }
    g_autostart_in_effect = autostart;
  }
}

void CALLBACK on_options_timer(HWND, UINT, UINT_PTR, DWORD) { run_at_boundary(apply_options); }

void register_options_handlers() {
  for (const option::Option& o : option::kTable) {
    bind_plain_handler(o.handler, save_options);
  }
}
