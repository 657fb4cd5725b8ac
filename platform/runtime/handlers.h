// Event handlers, bound by name. The definitions name the handler of each
// event; the program binds its functions to those names when it starts. An
// event whose handler name is empty or unbound does nothing and answers true.
#pragma once
#include <functional>
#include <string>

#include "platform/runtime/value.h"

namespace rt {

// A handler's answer matters only for the events that ask (may-close, right
// button); others ignore it.
using Handler = std::function<bool(const EventArgs& args)>;

// Binds (or rebinds) a handler name. UI thread.
void bind_handler(const std::string& name, Handler handler);

// Runs the handler bound to the name; true when none is bound. UI thread.
bool call_handler(const std::string& name, const EventArgs& args = {});

}  // namespace rt
