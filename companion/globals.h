// The companion's globals. They live for the whole process.
//
// Who sets, reads and releases each:
//   g_cookie       set at start-up (cookie file), by the login window, and by the
//                  Set-Cookie merge of every forum request made with it; read by
//                  the poll cycle, the credit page, the sign-in and the balloon
//                  click; cleared by the end-of-program clean-up.
//   g_tray         created by init_globals before the main window exists; used by
//                  the tray set-up and the poll cycle's balloon; destroyed by the
//                  clean-up.
//   g_browser_url  set by open_browser_window, read by the browser window's created
//                  event.
//   g_formhash, g_user_name, g_user_id
//                  set by the poll cycle, each only while empty.
//   g_credits_fetched  1 after the first cycle's credit read.
//   g_sign_in_done     1 from the start of the sign-in thread.
//
// The poll and sign-in threads share these with the UI thread, so every text is
// read and replaced under a lock, and the tray object is reached only through
// with_tray(), which the clean-up closes before it destroys the object.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class TrayIcon;

class SharedText {
 public:
  std::string get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }
  void set(std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_.swap(value);
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_.empty();
  }
  // Read-modify-write under the lock (a cookie merge, a set-if-empty).
  template <class Fn>
  auto update(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    return fn(value_);
  }

 private:
  mutable std::mutex mutex_;
  std::string value_;
};

extern SharedText g_cookie;
extern SharedText g_browser_url;
extern SharedText g_formhash;
extern SharedText g_user_name;
extern SharedText g_user_id;
extern std::atomic<std::int32_t> g_credits_fetched;
extern std::atomic<std::int32_t> g_sign_in_done;

// Creates g_tray (its constructor registers "TaskbarCreated").
void init_globals();

// Runs fn on g_tray under the tray lock; false, without running it, once the
// clean-up has destroyed the object (or before init_globals).
bool with_tray(const std::function<void(TrayIcon&)>& fn);

// Destroys g_tray under the tray lock (the icon is removed and the window
// unhooked); later with_tray calls do nothing.
void destroy_tray();

// Clears the global texts (the clean-up's release of them).
void release_global_texts();
