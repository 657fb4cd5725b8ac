// The program's entry, the start-up that runs once the main window exists,
// and the end-of-program clean-up. All of it runs on the UI thread.
#pragma once

// Called once from WinMain: starts the runtime (program directory, window
// definitions, handlers), creates the globals, registers the clean-up, loads
// the main window (whose created event runs the rest of start-up) and runs
// the message loop; returns the loop's exit code.
int program_entry();

// The start-up routine and the routine it calls; neither has any effect.
int startup_routine();
void empty_routine();

// The main window's created event: the single-instance guard, the tray icon,
// the cookie (through the login window when none is saved; without one the
// program ends with exit code 0), then start_companion.
void on_main_window_created();

// init_main_ui, then the first poll thread.
void start_companion();
// Loads the options, writes the six credit captions at zero, sets the
// one-second options timer on the main window.
void init_main_ui();

// The end-of-program clean-up, registered with the runtime, which runs it
// once: releases the global texts and destroys the tray object (the icon is
// removed and the window unhooked). It writes no file. A fault inside it ends
// in the runtime's fatal error box, not in the exit code the end asked for.
void at_exit();

// Binds every handler of the program by the names the window definitions use.
void register_companion_handlers();
