#include "toolkit/single_instance.h"

#include <windows.h>

#include "platform/runtime/program.h"
#include "toolkit/md5.h"
#include "toolkit/process_window.h"

namespace {

const char kDefaultNamePhrase[] = "你懒得输入，我就写死，略略";
const char kDefaultMessage[] = "对不起,该进程已打开!";
const char kCaption[] = "友情提醒:";

std::string default_event_name() {
  const Bytes phrase(kDefaultNamePhrase, kDefaultNamePhrase + sizeof kDefaultNamePhrase - 1);
  return md5_hex_text(phrase);
}

}  // namespace

void ensure_single_instance(const SingleInstanceOptions& options) {
  std::string omitted_name;
  std::string& name = options.name ? *options.name : omitted_name;
  // A failed digest leaves the name empty: the event then has no name and no
  // start is refused.
  if (name.empty()) name = default_event_name();

  if (OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str()) != nullptr) {
    // Another process holds the marker. The handle just opened goes with the process.
    if (options.show_message) {
      const std::string text = options.message ? *options.message : std::string(kDefaultMessage);
      rt::message_box(text, options.message_style, std::string(kCaption));
    }
    if (options.activate) {
      activate_window(find_process_main_window(rt::exe_name(), GetCurrentProcessId()));
    }
    rt::end_program(0);
  }

  // The marker: its handle is never closed, so the event lives as long as this
  // process does. Whether it could be created is not looked at.
  CreateEventA(nullptr, FALSE, FALSE, name.c_str());
}
