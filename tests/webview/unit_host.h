// What a unit needs around it in these tests: a top-level window as parent, a
// definition, and a raise function that records each event and gives the
// answer the test chose.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/runtime/definition.h"
#include "platform/runtime/unit.h"

namespace webview {

struct RaisedEvent {
  int event;
  rt::EventArgs args;
  bool operator==(const RaisedEvent& o) const { return event == o.event && args == o.args; }
};

class UnitHost {
 public:
  UnitHost(int left, int top, int width, int height) {
    def.type = "webkit";
    def.name = "浏览器";
    def.left = left;
    def.top = top;
    def.width = width;
    def.height = height;
    // Not shown: Wine waits on the X server for every top-level window it
    // maps, and nothing here needs to be seen.
    window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             0, 0, 800, 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~UnitHost() {
    if (window) DestroyWindow(window);
  }
  UnitHost(const UnitHost&) = delete;
  UnitHost& operator=(const UnitHost&) = delete;

  rt::UnitContext context() {
    return {window, &def, [this](int event, const rt::EventArgs& args) {
              raised.push_back({event, args});
              return answer;
            }};
  }

  HWND window = nullptr;
  rt::UnitDef def;
  std::vector<RaisedEvent> raised;
  bool answer = true;
};

// The unit's window rectangle in its parent's client coordinates.
inline RECT place_in_parent(HWND unit) {
  RECT rc;
  GetWindowRect(unit, &rc);
  MapWindowPoints(nullptr, GetParent(unit), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

inline void pump_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace webview
