// What the shell's notification area is given, seen from outside.
//
// Wine's shell makes windows of its own on the thread that serves the tray:
// one for every icon it is given (and its tip), and a balloon tooltip for
// every balloon it shows. A WinEvent hook sees each of them created, in order,
// whoever asked for it. Windows' shell draws icons and balloons without such
// windows, so these observations hold under Wine only; tests that need them
// skip elsewhere and say why.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// True when running under Wine.
bool under_wine();

class ShellWatch {
 public:
  struct Created {
    std::string class_name;
    LONG style;
  };

  ShellWatch();
  ~ShellWatch();
  ShellWatch(const ShellWatch&) = delete;
  ShellWatch& operator=(const ShellWatch&) = delete;

  // False when there is no tray thread to watch or the hook was refused.
  bool watching() const { return hook_ != nullptr && tray_thread_ != 0; }

  // Every window the tray's thread has created since the watch began, oldest
  // first (the calling thread must have pumped its messages).
  const std::vector<Created>& created() const { return created_; }
  // Of those, the balloon tooltips.
  int balloons() const;

 private:
  static void CALLBACK on_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                DWORD thread, DWORD time);

  HWINEVENTHOOK hook_ = nullptr;
  DWORD tray_thread_ = 0;
  std::vector<Created> created_;
};

}  // namespace e2e
