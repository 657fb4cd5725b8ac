/*
 * Defines the shared texts and flags, and keeps the tray object behind its own mutex so that
 * creation, with_tray and destruction never overlap.
 */
#include "companion/globals.h"

#include <memory>

#include "tray/tray_icon.h"

SharedText g_cookie;
SharedText g_browser_url;
SharedText g_formhash;
SharedText g_user_name;
SharedText g_user_id;
std::atomic<std::int32_t> g_credits_fetched{0};
std::atomic<std::int32_t> g_sign_in_done{0};

namespace {
std::mutex g_tray_mutex;
std::unique_ptr<TrayIcon> g_tray;
}  // namespace

void init_globals() {
  std::lock_guard<std::mutex> lock(g_tray_mutex);
  g_tray = std::make_unique<TrayIcon>();
}

bool with_tray(const std::function<void(TrayIcon&)>& fn) {
  std::lock_guard<std::mutex> lock(g_tray_mutex);
  if (!g_tray) return false;
  fn(*g_tray);
  return true;
}

void destroy_tray() {
  std::unique_ptr<TrayIcon> gone;
  {
    std::lock_guard<std::mutex> lock(g_tray_mutex);
    // Moving the object out leaves g_tray null, so every later with_tray returns false without
    // running its function.
    gone = std::move(g_tray);
    // Destroyed under the lock, so no balloon is half-way through the record.
    gone.reset();
  }
}

void release_global_texts() {
  // Each text swaps in an empty string under its own lock.
  g_cookie.set({});
  g_browser_url.set({});
  g_formhash.set({});
  g_user_name.set({});
  g_user_id.set({});
}
