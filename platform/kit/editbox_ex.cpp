// EditboxEx: a read-only text box whose lines wrap and which scrolls
// vertically. The unit's window is a thin frame holding a system edit
// control. The frame answers WM_GETTEXT with the GBK text as given; the edit
// shows it as UTF-16 (so the characters are right whatever the system's code
// page), with lone line feeds made into the CR LF pairs an edit needs.
#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/text_unit.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

HBRUSH face_brush() {
  static Brush brush(CreateSolidBrush(skin::kFace));
  return brush.get();
}

class EditboxEx final : public TextUnit {
 public:
  explicit EditboxEx(const rt::UnitContext& context) : TextUnit(context, rt::prop::kText) {
    const rt::UnitDef& def = *context.def;
    create(context, "KitEditbox", WS_CLIPCHILDREN);
    if (!hwnd_) return;
    RECT rect;
    GetClientRect(hwnd_, &rect);
    // No ES_AUTOHSCROLL and no horizontal bar: long lines wrap.
    edit_ = CreateWindowExW(0, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                ES_AUTOVSCROLL,
                            1, 1, rect.right - 2, rect.bottom - 2, hwnd_, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!edit_) {
      DestroyWindow(hwnd_);  // no half-made text box
      return;
    }
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(setting_font(def)), FALSE);
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(4, 4));
    set_text(setting_text(def, "text"));
  }

 protected:
  void text_changed() override {
    if (edit_) SetWindowTextW(edit_, gbk_to_wide(with_crlf(text())).c_str());
  }

  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, skin::kText);
        SetBkColor(dc, skin::kFace);
        return reinterpret_cast<LRESULT>(face_brush());
      }
      case WM_SIZE:
        if (edit_)
          MoveWindow(edit_, 1, 1, LOWORD(lparam) - 2, HIWORD(lparam) - 2, TRUE);
        return 0;
    }
    return TextUnit::on_message(message, wparam, lparam);
  }

  // The edit covers all but the one-pixel outline.
  void paint(HDC dc, const RECT& client) override { frame_rect(dc, client, skin::kLine); }

 private:
  HWND edit_ = nullptr;  // a child of hwnd_, destroyed with it
};

}  // namespace

std::unique_ptr<rt::Unit> make_editbox_ex(const rt::UnitContext& context) {
  return make_unit<EditboxEx>(context);
}

}  // namespace kit
