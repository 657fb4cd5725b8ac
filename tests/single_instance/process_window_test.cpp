// The process and window routines on real windows and processes of this test.
#include "toolkit/process_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/program.h"

namespace {

int g_app_messages = 0;
HWND g_last_activated = nullptr;

LRESULT CALLBACK test_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) g_last_activated = hwnd;
  if (msg == WM_APP) {
    ++g_app_messages;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A top-level window of this process, destroyed when the object goes.
class TestWindow {
 public:
  TestWindow(const std::string& class_name, const std::string& title, bool visible,
             DWORD ex_style = 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = test_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = class_name.c_str();
    RegisterClassA(&wc);  // a second registration of the same class fails harmlessly
    hwnd_ = CreateWindowExA(ex_style, class_name.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 50,
                            50, 200, 120, nullptr, nullptr, wc.hInstance, nullptr);
    if (visible) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Puts `upper` directly above `lower` in the Z order and checks that it holds.
bool stack_above(HWND upper, HWND lower) {
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(lower, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

const DWORD kSelf = GetCurrentProcessId();

TEST(WindowTexts, ProcessIdTitleAndClassName) {
  TestWindow w("SiPlainClass", "标题 title", false);
  ASSERT_NE(w.get(), nullptr);
  EXPECT_EQ(window_process_id(w.get()), kSelf);
  EXPECT_EQ(window_title(w.get()), "标题 title");
  EXPECT_EQ(window_class_name(w.get()), "SiPlainClass");

  TestWindow untitled("SiPlainClass", "", false);
  EXPECT_EQ(window_title(untitled.get()), "");

  // A class name longer than 49 bytes comes back as its first 49.
  const std::string long_name = "SiLongClass_" + std::string(48, 'x');
  ASSERT_EQ(long_name.size(), 60u);
  TestWindow long_class(long_name, "long", false);
  ASSERT_NE(long_class.get(), nullptr);
  EXPECT_EQ(window_class_name(long_class.get()), long_name.substr(0, 49));

  HWND gone = untitled.get();
  {
    TestWindow temp("SiPlainClass", "temp", false);
    gone = temp.get();
  }
  EXPECT_EQ(window_process_id(gone), 0u);
  EXPECT_EQ(window_process_id(nullptr), 0u);
}

TEST(FindWindowOfProcess, FirstVisibleWindowOfTheProcess) {
  TestWindow hidden("SiHiddenClass", "hidden", false);
  TestWindow shown("SiShownClass", "shown 窗口", true);
  ASSERT_TRUE(stack_above(hidden.get(), shown.get()));
  ASSERT_EQ(find_window_of_process(kSelf, std::nullopt, std::nullopt, 5000), shown.get());
  EXPECT_EQ(find_window_of_process(kSelf), shown.get());
  EXPECT_EQ(find_window_of_process(kSelf, std::nullopt, std::nullopt, -1), shown.get());
}

TEST(FindWindowOfProcess, LimitZeroOrNegativeLooksAtNoWindow) {
  TestWindow shown("SiShownClass", "shown", true);
  for (int limit : {0, -2, -100, INT32_MIN}) {
    EXPECT_EQ(find_window_of_process(kSelf, std::nullopt, std::nullopt, limit), nullptr) << limit;
  }
}

TEST(FindWindowOfProcess, FiltersAndTheFirstWindowDecides) {
  TestWindow later("SiLaterClass", "later beta", true);
  TestWindow first("SiFirstClass", "first alpha 中文", true);
  ASSERT_TRUE(stack_above(first.get(), later.get()));

  struct Case {
    std::optional<std::string> title, cls;
    HWND expected;
  } cases[] = {
      {"alpha", std::nullopt, first.get()},
      {std::nullopt, "First", first.get()},
      {"中文", "SiFirst", first.get()},
      {"", "", first.get()},  // an empty filter is found in any non-empty text
      {"ALPHA", std::nullopt, nullptr},  // case-sensitive
      {"beta", std::nullopt, nullptr},   // the later window would pass; the first decides
      {std::nullopt, "Later", nullptr},
      {"alpha", "Later", nullptr},
  };
  for (const auto& c : cases) {
    const DWORD start = GetTickCount();
    EXPECT_EQ(find_window_of_process(kSelf, c.title, c.cls, 10000), c.expected)
        << c.title.value_or("(none)") << " / " << c.cls.value_or("(none)");
    EXPECT_LT(GetTickCount() - start, 2000u) << "a failing filter ends the search at once";
  }

  // An empty filter is found in no empty text.
  TestWindow untitled("SiUntitledClass", "", true);
  ASSERT_TRUE(stack_above(untitled.get(), first.get()));
  EXPECT_EQ(find_window_of_process(kSelf, std::string(), std::nullopt, 10000), nullptr);
  EXPECT_EQ(find_window_of_process(kSelf, std::nullopt, std::string(), 10000), untitled.get());
}

TEST(FindWindowOfProcess, SearchesUntilTheLimitProcessingMessages) {
  TestWindow sink("SiSinkClass", "sink", false);
  g_app_messages = 0;
  PostMessageA(sink.get(), WM_APP, 0, 0);
  PostMessageA(sink.get(), WM_APP, 0, 0);
  // No process has this id, so no window ever matches.
  const DWORD start = GetTickCount();
  EXPECT_EQ(find_window_of_process(0xFFFFFFF0u, std::nullopt, std::nullopt, 150), nullptr);
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 150u);
  EXPECT_LT(elapsed, 3000u);
  EXPECT_EQ(g_app_messages, 2);
}

TEST(ActivateWindow, RestoresAndSetsTheTopmostLayer) {
  TestWindow w("SiActivateClass", "activate", true, WS_EX_TOPMOST);
  ShowWindow(w.get(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(w.get()));
  ASSERT_TRUE(GetWindowLongA(w.get(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  g_last_activated = nullptr;
  activate_window(w.get());
  EXPECT_FALSE(IsIconic(w.get()));
  EXPECT_TRUE(IsWindowVisible(w.get()));
  EXPECT_FALSE(GetWindowLongA(w.get(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Other tests' windows may take the foreground at any moment; the window's
  // own activation is what this test can rely on.
  EXPECT_EQ(g_last_activated, w.get());

  activate_window(w.get(), true);
  EXPECT_TRUE(GetWindowLongA(w.get(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  ShowWindow(w.get(), SW_MAXIMIZE);
  activate_window(w.get());
  EXPECT_FALSE(IsZoomed(w.get()));

  // Neither "no window" nor "no process" is a window: nothing happens.
  activate_window(nullptr);
  activate_window(kNoSuchProcess);
  EXPECT_TRUE(IsWindowVisible(w.get()));
}

TEST(ExeNameMatches, AsciiFoldingLeavesGbkAlone) {
  // 0x81 0x41 and 0x81 0x61 are two different GBK characters whose second
  // bytes are 'A' and 'a'.
  struct Case {
    std::string file, name;
    bool case_sensitive, match;
  } cases[] = {
      {"Companion.EXE", "companion.exe", false, true},
      {"Companion.EXE", "companion.exe", true, false},
      {"companion.exe", "companion.exe", true, true},
      {"\x81\x41.exe", "\x81\x41.exe", false, true},
      {"\x81\x41.exe", "\x81\x61.exe", false, false},
      {"\x81\x41.exe", "\x81\x61.exe", true, false},
      {"\x81\x41X.exe", "\x81\x41x.EXE", false, true},
      {"中文.exe", "中文.EXE", false, true},
      {"companion.exe", "companion.ex", false, false},
      {"", "", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exe_name_matches(c.file, c.name, c.case_sensitive), c.match)
        << c.file << " / " << c.name << " / " << c.case_sensitive;
  }
}

std::string flip_ascii_case(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

TEST(FindProcessIdByName, SnapshotOfRunningProcesses) {
  const std::string self = rt::exe_name();
  ASSERT_FALSE(self.empty());
  // Only this test runs under its exe name.
  EXPECT_EQ(find_process_id_by_name(self), kSelf);
  EXPECT_EQ(find_process_id_by_name(self, true), kSelf);
  EXPECT_EQ(find_process_id_by_name(flip_ascii_case(self)), kSelf);
  EXPECT_EQ(find_process_id_by_name(flip_ascii_case(self), true), 0u);
  EXPECT_EQ(find_process_id_by_name(self, false, kSelf), 0u);
  EXPECT_EQ(find_process_id_by_name("no-such-program-here.exe"), 0u);
}

TEST(FindProcessMainWindow, NoProcessAndNoWindow) {
  EXPECT_EQ(find_process_main_window("no-such-program-here.exe"), kNoSuchProcess);
  EXPECT_EQ(find_process_main_window(rt::exe_name(), kSelf), kNoSuchProcess);
  // This process, with no visible window: nothing within 100 ms.
  const DWORD start = GetTickCount();
  EXPECT_EQ(find_process_main_window(rt::exe_name()), nullptr);
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 100u);
  EXPECT_LT(elapsed, 2000u);

  TestWindow shown("SiMainClass", "main", true);
  EXPECT_EQ(find_process_main_window(rt::exe_name()), shown.get());
}

}  // namespace
