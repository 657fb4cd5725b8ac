#include "platform/webview/message_hook.h"

#include <algorithm>
#include <vector>

namespace webview {
namespace {

struct HookOwner {
  HHOOK hook = nullptr;
  ~HookOwner() {
    if (hook) UnhookWindowsHookEx(hook);
  }
};

thread_local std::vector<HookClient*> t_clients;
thread_local HookOwner t_hook;

HookClient* client_for(HWND target) {
  if (!target) return nullptr;
  for (HookClient* c : t_clients) {
    HWND host = c->host_window();
    if (host && (target == host || IsChild(host, target))) return c;
  }
  return nullptr;
}

LRESULT CALLBACK on_get_message(int code, WPARAM removal, LPARAM lparam) {
  // Only messages being taken off the queue: a peek that leaves the message
  // there will see it again when it is taken.
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG* msg = reinterpret_cast<MSG*>(lparam);
    try {
      if (HookClient* c = client_for(msg->hwnd)) {
        if (c->filter_message(*msg)) msg->message = WM_NULL;
      }
    } catch (...) {
      // Nothing may leave the hook; the message goes on unchanged.
    }
  }
  return CallNextHookEx(nullptr, code, removal, lparam);
}

}  // namespace

void watch_messages(HookClient* client) {
  if (!t_hook.hook) {
    t_hook.hook = SetWindowsHookExA(WH_GETMESSAGE, on_get_message, nullptr, GetCurrentThreadId());
  }
  t_clients.push_back(client);
}

void unwatch_messages(HookClient* client) {
  t_clients.erase(std::remove(t_clients.begin(), t_clients.end(), client), t_clients.end());
  if (t_clients.empty() && t_hook.hook) {
    UnhookWindowsHookEx(t_hook.hook);
    t_hook.hook = nullptr;
  }
}

}  // namespace webview
