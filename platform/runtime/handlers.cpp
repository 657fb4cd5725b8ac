#include "platform/runtime/handlers.h"

#include <exception>
#include <map>

#include "platform/runtime/detail.h"
#include "platform/runtime/program.h"

namespace rt {
namespace {

std::map<std::string, Handler>& handlers() {
  static auto* map = new std::map<std::string, Handler>;
  return *map;
}

}  // namespace

void bind_handler(const std::string& name, Handler handler) {
  handlers()[name] = std::move(handler);
}

bool call_handler(const std::string& name, const EventArgs& args) {
  if (name.empty()) return true;
  auto it = handlers().find(name);
  if (it == handlers().end() || !it->second) return true;
  // A copy: the handler may rebind its own name while it runs.
  Handler h = it->second;
  detail::DepthGuard running;
  // Handlers run inside window procedures: nothing may escape into Windows.
  try {
    return h(args);
  } catch (const std::exception& e) {
    fatal_error(e.what());
  } catch (...) {
    fatal_error("unknown exception");
  }
}

}  // namespace rt
