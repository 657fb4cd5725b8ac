// The six options on the real main window: the settings file byte for byte,
// what counts as ticked when it is read, and the one-second timer putting
// always-on-top and start with Windows into effect only on a change.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "companion/options.h"
#include "main_window_fixture.h"

namespace {

constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::string> run_value() {
  char data[2048];
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, kRunKey, "name", RRF_RT_ANY, &type, data, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  return std::string(data);
}

void set_run_value(const std::string& text) {
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kRunKey, "name", REG_SZ, text.c_str(),
                            static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
}

std::string this_executable() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// The box's ticked state as the main window's definition has it.
bool definition_state(const char* box) {
  for (const rt::UnitDef& unit : defs::main_window().units) {
    if (unit.name == box) return rt::as_int(unit.settings.at(rt::setting::kChecked)) != 0;
  }
  ADD_FAILURE() << "no option box " << box;
  return false;
}

class Options : public MainWindowFixture {
 protected:
  // The file lives beside the test executable, as the program's does; the
  // Run value is the real one of this Wine prefix. Both are removed before and
  // after each test so nothing leaks from one test into another, and no run
  // of this prefix starts the test executable at logon.
  void SetUp() override {
    remove_traces();
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    remove_traces();
  }
  static void remove_traces() {
    DeleteFileA(settings_file_path().c_str());
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kRunKey, "name");
  }

  static std::optional<std::string> file() {
    std::ifstream in(settings_file_path(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write_file(const std::string& bytes) {
    std::ofstream(settings_file_path(), std::ios::binary) << bytes;
  }
  // What a save into a missing file gives for the boxes as they are now.
  static std::string expected_new_file() {
    std::string text = std::string("[") + option::kSection + "]\r\n";
    for (const option::Option& o : option::kTable) {
      text += std::string(o.key) + "=" + (option_ticked(o.key) ? "真" : "假") + "\r\n";
    }
    return text;
  }
  static void reset_boxes() {
    for (const option::Option& o : option::kTable) tick(o.key, definition_state(o.key));
  }
  bool topmost() const { return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
  static void timer_tick() { on_options_timer(nullptr, WM_TIMER, 1, 0); }

  // Whether the system takes a window owned like the main window out of the
  // always-on-top layer again.
  bool owned_windows_leave_top_layer() const {
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10,
                                 GetWindow(window_, GW_OWNER), nullptr, nullptr, nullptr);
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(probe, HWND_TOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(probe, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    const bool left = (GetWindowLongA(probe, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
    DestroyWindow(probe);
    return left;
  }
};

TEST_F(Options, WithoutAFileTheBoxesKeepTheirDefinitionStatesUntilTheFirstClickWritesAllSix) {
  load_options();
  for (const option::Option& o : option::kTable) {
    EXPECT_EQ(option_ticked(o.key), definition_state(o.key)) << o.key;
  }
  EXPECT_FALSE(file().has_value());

  // Every click rewrites all six keys, in table order.
  for (const option::Option& o : option::kTable) {
    SCOPED_TRACE(o.key);
    const bool before = option_ticked(o.key);
    DeleteFileA(settings_file_path().c_str());
    click(o.key);
    EXPECT_NE(option_ticked(o.key), before);
    EXPECT_EQ(file(), expected_new_file());
  }
}

TEST_F(Options, OnlyTheTextTrueReadsAsTicked) {
  const struct {
    const char* name;
    std::string file;
    const char* box;  // nullptr: every box
    bool ticked;      // ignored for nullptr: the definition's states
  } cases[] = {
      {"true text, default unticked", "[配置事件]\r\n开机启动=真\r\n", option::kAutostart, true},
      {"false text, default ticked", "[配置事件]\r\n窗口菜单=假\r\n", option::kWindowMenu, false},
      {"empty value", "[配置事件]\r\n窗口菜单=\r\n", option::kWindowMenu, false},
      {"digit one", "[配置事件]\r\n窗口菜单=1\r\n", option::kWindowMenu, false},
      {"word true", "[配置事件]\r\n窗口菜单=true\r\n", option::kWindowMenu, false},
      {"key missing", "[配置事件]\r\n开机启动=真\r\n", option::kWindowMenu, true},
      {"section missing", "[其他]\r\n开机启动=真\r\n窗口菜单=假\r\n", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_boxes();
    write_file(c.file);
    load_options();
    if (c.box != nullptr) {
      EXPECT_EQ(option_ticked(c.box), c.ticked);
    } else {
      for (const option::Option& o : option::kTable) {
        EXPECT_EQ(option_ticked(o.key), definition_state(o.key)) << o.key;
      }
    }
    EXPECT_EQ(file(), c.file);  // loading writes nothing
  }
}

TEST_F(Options, SavingWritesTheBoxesAndLeavesOtherSectionsAndKeysAlone) {
  write_file("[其他]\r\nx=1\r\n[配置事件]\r\n自定义=abc\r\n窗口菜单=1\r\n");
  load_options();
  ASSERT_FALSE(option_ticked(option::kWindowMenu));
  // Read once: a later change of the file is not looked at.
  write_file("[其他]\r\nx=1\r\n[配置事件]\r\n自定义=abc\r\n窗口菜单=真\r\n");
  click(option::kAutoSignIn);

  const std::string text = file().value_or("");
  EXPECT_NE(text.find("[其他]\r\nx=1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("自定义=abc\r\n"), std::string::npos) << text;
  for (const option::Option& o : option::kTable) {
    const std::string line = std::string(o.key) + "=" + (option_ticked(o.key) ? "真" : "假") + "\r\n";
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_NE(text.find("窗口菜单=假\r\n"), std::string::npos);
}

TEST_F(Options, StartUpPutsNeitherOptionIntoEffect) {
  write_file("[配置事件]\r\n开机启动=真\r\n窗口顶置=真\r\n");
  load_options();
  ASSERT_TRUE(option_ticked(option::kAutostart));
  ASSERT_TRUE(option_ticked(option::kTopmost));
  timer_tick();
  EXPECT_FALSE(topmost());
  EXPECT_FALSE(run_value().has_value());
}

TEST_F(Options, TimerPutsAlwaysOnTopIntoEffectOnlyOnAChangeFoundAtATick) {
  load_options();  // no file: 窗口顶置 ticked, the window not on top
  const struct {
    const char* name;
    int clicks;
    bool on_top;
  } steps[] = {
      {"nothing changed", 0, false},
      {"flipped and flipped back", 2, false},
      {"unticked", 1, false},
      {"ticked", 1, true},
      {"flipped and flipped back", 2, true},
      {"unticked", 1, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    if (!s.on_top && topmost() && !owned_windows_leave_top_layer()) {
      GTEST_SKIP() << "Wine keeps an owned window in the always-on-top layer after "
                      "SetWindowPos(HWND_NOTOPMOST); Windows takes it out";
    }
    for (int i = 0; i < s.clicks; ++i) click(option::kTopmost);
    timer_tick();
    EXPECT_EQ(topmost(), s.on_top);
  }
}

TEST_F(Options, TickingStartWithWindowsWritesTheQuotedPathAtTheNextTickAndUntickingDeletesIt) {
  load_options();  // no file: 开机启动 unticked
  // What an earlier run left: only a change of the box may touch it.
  set_run_value("left by an earlier run");
  const std::string quoted = "\"" + this_executable() + "\"";
  const struct {
    const char* name;
    int clicks;
    std::optional<std::string> before_tick, after_tick;
  } steps[] = {
      {"nothing changed", 0, "left by an earlier run", "left by an earlier run"},
      {"flipped and flipped back", 2, "left by an earlier run", "left by an earlier run"},
      {"ticked", 1, "left by an earlier run", quoted},
      {"unticked", 1, quoted, std::nullopt},
      {"ticked again", 1, std::nullopt, quoted},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    for (int i = 0; i < s.clicks; ++i) click(option::kAutostart);
    if (s.clicks % 2 == 1) {
      // The click itself writes the file at once.
      const std::string line = std::string("开机启动=") + (option_ticked(option::kAutostart) ? "真" : "假");
      EXPECT_NE(file().value_or("").find(line), std::string::npos);
    }
    EXPECT_EQ(run_value(), s.before_tick);
    timer_tick();
    EXPECT_EQ(run_value(), s.after_tick);
  }
}

}  // namespace
