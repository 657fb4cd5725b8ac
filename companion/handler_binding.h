// Binding a handler that takes no notice of its event's arguments.
#pragma once
#include <utility>

#include "platform/runtime/handlers.h"

// Binds `fn` under `name`; the event's arguments are not used and the answer
// is true (the events bound this way ask nothing).
template <class Fn>
void bind_plain_handler(const char* name, Fn fn) {
  rt::bind_handler(name, [fn = std::move(fn)](const rt::EventArgs&) {
    fn();
    return true;
  });
}
