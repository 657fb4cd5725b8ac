// The six options and the settings file.
//
// Each option is an option box of the main window; the box's ticked state is
// the option's only value in memory, and the code an option governs reads the
// box when it acts. The settings file Halbrek.ina beside the executable is
// read into the boxes once at start-up and rewritten with all six keys at
// every click on a box. Two options are put into effect here, by the
// one-second timer: always on top, and start with Windows.
#pragma once
#include <windows.h>

#include <array>
#include <string>

namespace option {
// The box names, which are also the settings file's keys.
inline constexpr const char* kAutostart = "开机启动";
inline constexpr const char* kWindowMenu = "窗口菜单";
inline constexpr const char* kTopmost = "窗口顶置";
inline constexpr const char* kFreeMove = "随意移动";
inline constexpr const char* kRestrictMove = "限制移动";
inline constexpr const char* kAutoSignIn = "自动签到";

struct Option {
  const char* key;      // box name and settings key
  const char* handler;  // the box's state-changed handler
};

// The six options in the order the settings file holds them; loading,
// saving and the handlers' binding all walk this table.
inline constexpr std::array<Option, 6> kTable = {{
    {kAutostart, "on_option_autostart"},
    {kWindowMenu, "on_option_window_menu"},
    {kTopmost, "on_option_topmost"},
    {kFreeMove, "on_option_free_move"},
    {kRestrictMove, "on_option_restrict_move"},
    {kAutoSignIn, "on_option_auto_sign_in"},
}};

// The settings file's section.
inline constexpr const char* kSection = "配置事件";

// The start-with-Windows value under HKEY_LOCAL_MACHINE: key ...\Run, value
// "name".
inline constexpr const char* kRunValuePath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\name";
}  // namespace option

// The box's ticked state (false when the main window is not there). Any
// thread: a worker's read is carried to the UI thread.
bool option_ticked(const char* box);

// The program's directory + "\Halbrek.ina", built anew on every call.
std::string settings_file_path();

// What the start-with-Windows value holds: the executable's full path in
// double quotes.
std::string autostart_command();

// Sets the six boxes from the settings file (each box's current state is the
// default for a missing key), then takes the boxes' states as what is already
// in effect, so that start-up applies neither always-on-top nor start with
// Windows. Once, at start-up, before the options timer is set. UI thread.
void load_options();

// Writes all six boxes' states to the settings file as "真" or "假".
void save_options();

// The timer's work: puts always-on-top and start with Windows into effect
// when the box found now differs from what was last put into effect.
void apply_options();

// The timer procedure for SetTimer on the main window (1000 ms). A fault
// while it runs (exhausted memory, say) ends in the runtime's fatal error box.
void CALLBACK on_options_timer(HWND window, UINT message, UINT_PTR timer_id, DWORD time);

// Binds the six option boxes' state-changed handlers by name.
void register_options_handlers();
