// The executable's entry point: everything happens in program_entry.
#include <windows.h>

#include <exception>

#include "companion/startup.h"
#include "platform/runtime/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return program_entry();
  } catch (const std::exception& e) {
    rt::fatal_error(e.what());
  } catch (...) {
    rt::fatal_error("unknown exception");
  }
}
