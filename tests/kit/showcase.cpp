// The main window as the program builds it, filled with sample values: for
// looking at the kit, and for screenshots. "kit_showcase shot.bmp" saves the
// window's picture to shot.bmp once it is painted, then ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "companion/windows/definitions.h"
#include "companion/windows/skin_resources.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"

namespace {

std::string g_shot_path;

void save_window(HWND hwnd, const std::string& path) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up, as a BMP file keeps it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(w) * h * 4;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
    std::fwrite(bits, 4, static_cast<std::size_t>(w) * h, f);
    std::fclose(f);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

void CALLBACK on_timer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  save_window(hwnd, g_shot_path);
  rt::end_program(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc > 1) g_shot_path = __argv[1];
  rt::start(defs::all_windows());
  kit::register_unit_types();
  rt::load_start_window(defs::kMain);
  const char* main = defs::kMain;
  const std::pair<const char*, const char*> captions[] = {
      {"积分标签", "积分: 1024"}, {"DB标签", "金币: 356"}, {"贡献标签", "贡献: 12"},
      {"威望标签", "威望: 8"},    {"违规标签", "违规: 0"}, {"MaxDB标签", "MaxDB: 20"}};
  for (const auto& [unit, caption] : captions)
    rt::set_unit(main, unit, rt::prop::kCaption, std::string(caption));
  rt::set_unit(main, "头像EX", rt::prop::kPicture, defs::resource_bytes(defs::kGroupIconResource));
  rt::set_unit(main, "返回文本", rt::prop::kText,
               std::string("签到成功！您今天第 12 个签到，获得随机奖励 金币 3。\n"
                           "连续签到 7 天，再签到 3 天可获得额外奖励。"));
  if (!g_shot_path.empty()) SetTimer(rt::window_handle(main), 1, 800, on_timer);
  return rt::run_message_loop();
}
