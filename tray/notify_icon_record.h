// NotifyIconRecord: NOTIFYICONDATAA in its version-2 layout.
//
// The shell takes the record by its cbSize; version 2 ends at dwInfoFlags, 488
// bytes, without guidItem and hBalloonIcon (mingw's full NOTIFYICONDATAA is 508).
// The layout is checked here against the fixed offsets and against
// the system header's own structure, so a wrong field can never compile.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the tray record is laid out for 32-bit Windows");

struct NotifyIconRecord {
  DWORD cbSize;            // 488 once added
  HWND hWnd;               // the icon's window
  UINT uID;                // 1
  UINT uFlags;             // 0x17: message, icon, tip, info
  UINT uCallbackMessage;   // 11685
  HICON hIcon;
  CHAR szTip[128];         // GBK, at most 127 bytes of text
  DWORD dwState;           // never set
  DWORD dwStateMask;       // never set
  CHAR szInfo[256];        // balloon text, at most 255 bytes
  UINT uTimeout;           // balloon time in milliseconds
  CHAR szInfoTitle[64];    // balloon title, at most 63 bytes
  DWORD dwInfoFlags;       // balloon flags as the caller gives them
};

static_assert(sizeof(NotifyIconRecord) == 488, "version-2 record is 488 bytes");
static_assert(sizeof(NotifyIconRecord) == NOTIFYICONDATAA_V2_SIZE, "matches the SDK's V2 size");
static_assert(offsetof(NotifyIconRecord, cbSize) == 0);
static_assert(offsetof(NotifyIconRecord, hWnd) == 4);
static_assert(offsetof(NotifyIconRecord, uID) == 8);
static_assert(offsetof(NotifyIconRecord, uFlags) == 12);
static_assert(offsetof(NotifyIconRecord, uCallbackMessage) == 16);
static_assert(offsetof(NotifyIconRecord, hIcon) == 20);
static_assert(offsetof(NotifyIconRecord, szTip) == 24);
static_assert(offsetof(NotifyIconRecord, dwState) == 152);
static_assert(offsetof(NotifyIconRecord, dwStateMask) == 156);
static_assert(offsetof(NotifyIconRecord, szInfo) == 160);
static_assert(offsetof(NotifyIconRecord, uTimeout) == 416);
static_assert(offsetof(NotifyIconRecord, szInfoTitle) == 420);
static_assert(offsetof(NotifyIconRecord, dwInfoFlags) == 484);

// The same offsets as the system's own structure, field by field.
#define TRAY_SAME_OFFSET(field) \
  static_assert(offsetof(NotifyIconRecord, field) == offsetof(NOTIFYICONDATAA, field), #field)
TRAY_SAME_OFFSET(cbSize);
TRAY_SAME_OFFSET(hWnd);
TRAY_SAME_OFFSET(uID);
TRAY_SAME_OFFSET(uFlags);
TRAY_SAME_OFFSET(uCallbackMessage);
TRAY_SAME_OFFSET(hIcon);
TRAY_SAME_OFFSET(szTip);
TRAY_SAME_OFFSET(dwState);
TRAY_SAME_OFFSET(dwStateMask);
TRAY_SAME_OFFSET(szInfo);
TRAY_SAME_OFFSET(uTimeout);
TRAY_SAME_OFFSET(szInfoTitle);
TRAY_SAME_OFFSET(dwInfoFlags);
#undef TRAY_SAME_OFFSET
