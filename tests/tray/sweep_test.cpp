// The tray sweep.
//
// The grid is checked on its own, then on real stand-in toolbars that log
// every WM_MOUSEMOVE. The finders start at the top-level windows, where Wine's
// own "Shell_TrayWnd" lives and where every test program of the build shares
// one desktop; so the finder cases run on a private desktop of this process
// (CreateDesktop + SetThreadDesktop on a thread of their own): there our own
// "Shell_TrayWnd", "SysPager" and "ToolbarWindow32" windows cannot be seen by
// other programs, nor theirs by us.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tray/sweep_grid.h"
#include "tray_test_support.h"

using namespace tray_test;

namespace {

using Points = std::vector<std::pair<int, int>>;

Points grid(int width, int height) {
  Points points;
  tray::for_each_sweep_point(width, height,
                             [&](tray::SweepPoint p) { points.emplace_back(p.x, p.y); });
  return points;
}

// --- the grid on its own ---------------------------------------------------

TEST(SweepGrid, CountsAndCornersFollowTheTwoPixelRule) {
  struct Case {
    int width, height;
    std::size_t count;
    std::pair<int, int> first, last;
  } cases[] = {
      {100, 24, 600, {2, 2}, {100, 24}},
      {101, 41, 1000, {2, 2}, {100, 40}},  // rows 2..40, columns 2..100
      {2, 2, 1, {2, 2}, {2, 2}},
      {3, 3, 1, {2, 2}, {2, 2}},
      {4, 3, 2, {2, 2}, {4, 2}},
  };
  for (const auto& c : cases) {
    const Points points = grid(c.width, c.height);
    ASSERT_EQ(points.size(), c.count) << c.width << "x" << c.height;
    EXPECT_EQ(tray::sweep_point_count(c.width, c.height), static_cast<std::int64_t>(c.count));
    EXPECT_EQ(points.front(), c.first);
    EXPECT_EQ(points.back(), c.last);
  }
}

TEST(SweepGrid, RowByRowFromTheTopLeftToRightInSteps) {
  const Points points = grid(7, 5);  // 3 columns, 2 rows
  EXPECT_EQ(points, (Points{{2, 2}, {4, 2}, {6, 2}, {2, 4}, {4, 4}, {6, 4}}));
  const Points big = grid(101, 41);
  for (std::size_t k = 0; k < big.size(); ++k) {
    EXPECT_EQ(big[k].first, 2 * static_cast<int>(k % 50 + 1));
    EXPECT_EQ(big[k].second, 2 * static_cast<int>(k / 50 + 1));
  }
}

TEST(SweepGrid, AWidthOrHeightOf0Or1GivesNoPoint) {
  const std::pair<int, int> sizes[] = {{0, 0}, {0, 24}, {1, 24}, {100, 0}, {100, 1},
                                       {1, 1}, {-4, 24}, {100, -4}};
  for (auto [w, h] : sizes) {
    EXPECT_TRUE(grid(w, h).empty()) << w << "x" << h;
    EXPECT_EQ(tray::sweep_point_count(w, h), 0) << w << "x" << h;
  }
}

// --- stand-in toolbars --------------------------------------------------------

struct Move {
  int x, y;
  WPARAM wparam;
  bool operator==(const Move& o) const { return x == o.x && y == o.y && wparam == o.wparam; }
};

// Moves each stand-in received from its own thread. Moves sent from other
// threads or programs (another program's sweep) are left out.
std::map<HWND, std::vector<Move>>& moves() {
  static std::map<HWND, std::vector<Move>> m;
  return m;
}

LRESULT CALLBACK toolbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MOUSEMOVE && !InSendMessage()) {
    moves()[window].push_back({static_cast<short>(LOWORD(lparam)),
                               static_cast<short>(HIWORD(lparam)), wparam});
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void register_classes() {
  static const bool done = [] {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The shell's class names, as classes of this program.
    for (const char* name : {"Shell_TrayWnd", "TrayNotifyWnd", "SysPager",
                             "NotifyIconOverflowWindow", "TrayTestContainer"}) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = instance;
      wc.lpszClassName = name;
      RegisterClassA(&wc);
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = toolbar_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "ToolbarWindow32";
    RegisterClassA(&wc);
    return true;
  }();
  (void)done;
}

// A window of one of the classes above; a top-level one when parent is 0. A
// hidden borderless window's client area is its size.
HWND make(const char* cls, HWND parent, int width = 10, int height = 10) {
  register_classes();
  const DWORD style = parent ? WS_CHILD : WS_POPUP;
  // Top-most, so our "Shell_TrayWnd" comes before the one explorer.exe keeps
  // on every desktop.
  const DWORD ex = parent ? 0 : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  return CreateWindowExA(ex, cls, "", style, 0, 0, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

std::vector<Move> expected_moves(int width, int height) {
  std::vector<Move> out;
  tray::for_each_sweep_point(width, height,
                             [&](tray::SweepPoint p) { out.push_back({p.x, p.y, 0}); });
  return out;
}

std::size_t moves_to(HWND window) {
  auto it = moves().find(window);
  return it == moves().end() ? 0 : it->second.size();
}

TEST(SweepToolbar, EveryGridPointReachesTheToolbarAsAMouseMove) {
  HWND parent = make("TrayTestContainer", nullptr, 300, 300);
  ASSERT_NE(parent, nullptr);
  const std::pair<int, int> sizes[] = {{100, 24}, {101, 41}, {24, 100}, {2, 2}, {0, 24},
                                       {1, 24},   {100, 0},  {100, 1},  {0, 0}, {1, 1}};
  for (auto [w, h] : sizes) {
    HWND toolbar = make("ToolbarWindow32", parent, w, h);
    ASSERT_NE(toolbar, nullptr);
    RECT client{};
    GetClientRect(toolbar, &client);
    ASSERT_EQ(client.right, w);
    ASSERT_EQ(client.bottom, h);
    moves().clear();
    tray::sweep_toolbar(toolbar);
    EXPECT_EQ(moves()[toolbar], expected_moves(w, h)) << w << "x" << h;
    EXPECT_EQ(moves_to(toolbar), static_cast<std::size_t>((h / 2) * (w / 2)));
    DestroyWindow(toolbar);
  }
  moves().clear();
  tray::sweep_toolbar(nullptr);
  HWND gone = make("ToolbarWindow32", parent, 100, 24);
  DestroyWindow(gone);
  tray::sweep_toolbar(gone);
  EXPECT_TRUE(moves().empty());
  DestroyWindow(parent);
}

TEST(SweepToolbar, The100By24ToolbarGets600MovesFrom2_2To100_24) {
  HWND toolbar = make("ToolbarWindow32", make("TrayTestContainer", nullptr, 300, 300), 100, 24);
  moves().clear();
  tray::sweep_toolbar(toolbar);
  const auto& got = moves()[toolbar];
  ASSERT_EQ(got.size(), 600u);
  EXPECT_EQ(got.front(), (Move{2, 2, 0}));
  EXPECT_EQ(got.back(), (Move{100, 24, 0}));
  DestroyWindow(GetParent(toolbar));
}

// refresh_tray looks up both toolbars through the method table, overflow
// first, and sweeps the one asked for.
class StandInIcon : public TrayIcon {
 public:
  HWND tray_toolbar = nullptr, overflow_toolbar = nullptr;
  std::string calls;
  HWND TrayIcon_find_tray_toolbar() override {
    calls += "tray ";
    return tray_toolbar;
  }
  HWND TrayIcon_find_overflow_toolbar() override {
    calls += "overflow ";
    return overflow_toolbar;
  }
};

TEST(RefreshTray, LooksUpBothThroughTheTableAndSweepsTheOneAskedFor) {
  ShellRecorder shell;
  HWND parent = make("TrayTestContainer", nullptr, 300, 300);
  StandInIcon icon;
  icon.set_shell_notify(shell.seam());
  icon.tray_toolbar = make("ToolbarWindow32", parent, 100, 24);
  icon.overflow_toolbar = make("ToolbarWindow32", parent, 101, 41);

  moves().clear();
  icon.TrayIcon_refresh_tray();
  EXPECT_EQ(icon.calls, "overflow tray ");
  EXPECT_EQ(moves_to(icon.tray_toolbar), 600u);
  EXPECT_EQ(moves_to(icon.overflow_toolbar), 0u);

  moves().clear();
  icon.calls.clear();
  icon.TrayIcon_refresh_tray(true);
  EXPECT_EQ(icon.calls, "overflow tray ");
  EXPECT_EQ(moves_to(icon.tray_toolbar), 0u);
  EXPECT_EQ(moves_to(icon.overflow_toolbar), 1000u);

  moves().clear();
  icon.overflow_toolbar = nullptr;  // none: nothing is sent
  icon.TrayIcon_refresh_tray(true);
  EXPECT_TRUE(moves().empty());
  EXPECT_TRUE(shell.calls().empty() || shell.calls().back().message == NIM_DELETE);
  DestroyWindow(parent);
}

// --- the finders on a private desktop ------------------------------------------

// Runs `body` on a new thread attached to a new private desktop of this
// program. Wine starts an explorer.exe for the desktop, which puts a
// "Shell_TrayWnd" of its own on it; we wait for that window so that it cannot
// appear in the middle of a case. That explorer inherits this program's
// standard error and would keep ctest's pipe open after we end, so it is told
// to go (WM_CLOSE to its desktop window) before the thread leaves the desktop.
void on_private_desktop(const std::function<void()>& body) {
  static int uses = 0;
  const std::string name =
      "tray_tests_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++uses);
  HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(desktop, nullptr) << GetLastError();
  std::thread thread([&] {
    // A handle of the thread's own: Wine closes a thread's desktop handle
    // when the thread ends.
    HDESK mine = OpenDesktopA(name.c_str(), 0, FALSE, GENERIC_ALL);
    if (!mine || !SetThreadDesktop(mine)) {
      ADD_FAILURE() << "cannot attach to the private desktop: " << GetLastError();
      return;
    }
    struct CloseExplorer {
      ~CloseExplorer() { PostMessageA(GetDesktopWindow(), WM_CLOSE, 0, 0); }
    } close_explorer;
    GetDesktopWindow();
    for (int i = 0; i < 50 && !FindWindowA("Shell_TrayWnd", nullptr); ++i) Sleep(100);
    body();
  });
  thread.join();
  CloseDesktop(desktop);
}

// True when the desktop's own windows leave the tray path broken after its
// first step, as Wine's explorer does: its "Shell_TrayWnd" has no
// "TrayNotifyWnd", and there is no top-level "TrayNotifyWnd", "SysPager",
// "ToolbarWindow32" or "NotifyIconOverflowWindow".
bool desktop_has_no_tray_toolbars() {
  HWND shell = FindWindowA("Shell_TrayWnd", nullptr);
  return (!shell || !FindWindowExA(shell, nullptr, "TrayNotifyWnd", nullptr)) &&
         !FindWindowA("TrayNotifyWnd", nullptr) && !FindWindowA("SysPager", nullptr) &&
         !FindWindowA("ToolbarWindow32", nullptr) &&
         !FindWindowA("NotifyIconOverflowWindow", nullptr);
}

TEST(FindToolbars, OurWindowsAreNotSeenFromTheSharedDesktop) {
  HWND ours = nullptr;
  HWND seen_outside = reinterpret_cast<HWND>(1);
  on_private_desktop([&] {
    ours = make("SysPager", nullptr);
    std::thread outside([&] { seen_outside = FindWindowA("SysPager", nullptr); });
    outside.join();  // a fresh thread starts on the shared desktop
    DestroyWindow(ours);
  });
  ASSERT_NE(ours, nullptr);
  EXPECT_NE(seen_outside, ours);
}

TEST(FindToolbars, FollowTheClassPathsAndTheSweepGoesToTheEnd) {
  on_private_desktop([] {
    ASSERT_TRUE(desktop_has_no_tray_toolbars());
    HWND decoy = make("ToolbarWindow32", nullptr, 100, 24);  // top-level: not on the path
    HWND tray_wnd = make("Shell_TrayWnd", nullptr, 300, 40);
    HWND other = make("TrayTestContainer", tray_wnd);        // a sibling of another class
    HWND notify = make("TrayNotifyWnd", tray_wnd, 200, 30);
    HWND pager = make("SysPager", notify, 150, 30);
    HWND toolbar = make("ToolbarWindow32", pager, 100, 24);
    HWND overflow = make("NotifyIconOverflowWindow", nullptr, 120, 50);
    HWND overflow_toolbar = make("ToolbarWindow32", overflow, 101, 41);
    ASSERT_EQ(FindWindowA("Shell_TrayWnd", nullptr), tray_wnd) << "explorer's came first";

    ShellRecorder shell;
    TrayIcon icon;
    icon.set_shell_notify(shell.seam());
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), toolbar);
    EXPECT_EQ(icon.TrayIcon_find_overflow_toolbar(), overflow_toolbar);

    moves().clear();
    icon.TrayIcon_refresh_tray();
    ASSERT_EQ(moves_to(toolbar), 600u);
    EXPECT_EQ(moves()[toolbar].front(), (Move{2, 2, 0}));
    EXPECT_EQ(moves()[toolbar].back(), (Move{100, 24, 0}));
    EXPECT_EQ(moves_to(decoy), 0u);
    EXPECT_EQ(moves_to(overflow_toolbar), 0u);

    moves().clear();
    icon.TrayIcon_refresh_tray(true);
    EXPECT_EQ(moves()[overflow_toolbar], expected_moves(101, 41));
    EXPECT_EQ(moves_to(toolbar), 0u);
    EXPECT_EQ(moves_to(decoy), 0u);

    for (HWND w : {overflow, tray_wnd, decoy}) DestroyWindow(w);
    (void)other;
  });
}

TEST(FindToolbars, AStepThatFindsNothingSendsTheNextOneToTheTopLevelWindows) {
  on_private_desktop([] {
    ASSERT_TRUE(desktop_has_no_tray_toolbars());
    ShellRecorder shell;
    TrayIcon icon;
    icon.set_shell_notify(shell.seam());

    // Nothing anywhere: both finders give 0 and the sweep sends nothing.
    moves().clear();
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), nullptr);
    EXPECT_EQ(icon.TrayIcon_find_overflow_toolbar(), nullptr);
    icon.TrayIcon_refresh_tray();
    icon.TrayIcon_refresh_tray(true);
    EXPECT_TRUE(moves().empty());

    // No "TrayNotifyWnd" under the shell's window and no top-level
    // "TrayNotifyWnd" or "SysPager": the last step takes the first top-level
    // "ToolbarWindow32", for both paths.
    HWND top_toolbar = make("ToolbarWindow32", nullptr, 100, 24);
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), top_toolbar);
    EXPECT_EQ(icon.TrayIcon_find_overflow_toolbar(), top_toolbar);
    moves().clear();
    icon.TrayIcon_refresh_tray();
    EXPECT_EQ(moves()[top_toolbar], expected_moves(100, 24));

    // A top-level "SysPager": its toolbar is found through it.
    HWND pager = make("SysPager", nullptr, 150, 30);
    HWND pager_toolbar = make("ToolbarWindow32", pager, 101, 41);
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), pager_toolbar);
    DestroyWindow(pager_toolbar);
    // Once a step finds its window the next looks only among its children.
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), nullptr);
    moves().clear();
    icon.TrayIcon_refresh_tray();
    EXPECT_TRUE(moves().empty());
    DestroyWindow(pager);

    // A top-level "TrayNotifyWnd" is not on the path while a "Shell_TrayWnd"
    // exists: "TrayNotifyWnd" is looked for only under the shell's window and
    // not found, so "SysPager" is looked for among the top-level windows, where
    // there is none, and the top-level toolbar is taken.
    HWND notify = make("TrayNotifyWnd", nullptr);
    EXPECT_EQ(icon.TrayIcon_find_tray_toolbar(), top_toolbar);
    DestroyWindow(notify);

    // Toolbars of 0 or 1 pixel in either direction receive nothing.
    for (auto [w, h] : {std::pair<int, int>{1, 24}, {100, 1}, {0, 0}}) {
      SetWindowPos(top_toolbar, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      moves().clear();
      icon.TrayIcon_refresh_tray();
      EXPECT_EQ(moves_to(top_toolbar), 0u) << w << "x" << h;
    }
    DestroyWindow(top_toolbar);
  });
}

}  // namespace
