// The common part of the kit's units: each is a real child window of a class
// of the kit's own, whose procedure forwards to the unit object. The object is
// attached at WM_NCCREATE and detached at WM_NCDESTROY, so whichever goes
// first (the window with its parent, or the object) the other never sees a
// dangling pointer.
#pragma once
#include <windows.h>

#include <string>

#include "platform/runtime/unit.h"

namespace kit {

class UnitWindow : public rt::Unit {
 public:
  ~UnitWindow() override;
  UnitWindow(const UnitWindow&) = delete;
  UnitWindow& operator=(const UnitWindow&) = delete;

  HWND hwnd() const override { return hwnd_; }

 protected:
  explicit UnitWindow(const rt::UnitContext& context);

  // Creates the window at the definition's place in the context's parent;
  // call it from the derived constructor's body, so that creation messages
  // reach the derived object. The definition is read here and not kept.
  void create(const rt::UnitContext& context, const char* class_name, DWORD style,
              DWORD ex_style = 0);

  // The unit's messages; the default is DefWindowProcA. Text and painting
  // messages never arrive here: the base class answers them.
  virtual LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);

  // Paints the whole unit (WM_PAINT, through an off-screen buffer, and
  // WM_PRINTCLIENT); `client` is the unit's client rectangle.
  virtual void paint(HDC dc, const RECT& client) = 0;

  // Raises one of the unit's events. The handler may do anything, even
  // destroy this unit, so call it last and touch no member after it.
  void raise(int event, const rt::EventArgs& args) const;

  // Hands a button press on a passive unit to the top-level window, as if
  // the press had landed on the window's own surface: dragging by any point
  // and the window's right-button menu work over labels, pictures and
  // group boxes too. True when `message` is such a press (left button down,
  // right button down or up), which the unit then answers with 0; false for
  // any other message, which it leaves alone.
  bool pass_press_to_window(UINT message, WPARAM wparam, LPARAM lparam) const;

  // The unit's text (a caption, a text box's text) as GBK bytes. The unit
  // answers WM_GETTEXT from it byte for byte, whatever the system's code
  // page, and hands it to Windows as the window text as well.
  const std::string& text() const { return text_; }
  void set_text(const std::string& text);
  // Called after the text changed; the default repaints the unit.
  virtual void text_changed();

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  rt::RaiseEvent raise_;
  std::string text_;
};

// Settings of a unit's definition, with a default when absent or of another kind.
int setting_int(const rt::UnitDef& def, const std::string& key, int fallback);
std::string setting_text(const rt::UnitDef& def, const std::string& key,
                         const std::string& fallback = {});
Bytes setting_bytes(const rt::UnitDef& def, const std::string& key);
// The font of the definition's font face and size settings, the skin's
// default for either when absent.
HFONT setting_font(const rt::UnitDef& def);

}  // namespace kit
