// Puts the terminal back as it was on every way out of the program: normal exit, atexit,
// std::terminate, the faults (SIGSEGV SIGBUS SIGFPE SIGILL SIGABRT SIGTRAP SIGSYS) and every
// other signal whose default action ends the process (SIGHUP SIGTERM SIGINT SIGQUIT SIGUSR1
// SIGUSR2 SIGALRM SIGPIPE SIGXCPU SIGXFSZ SIGVTALRM SIGPROF SIGPOLL SIGPWR SIGSTKFLT and the
// real-time signals): file writes still held (host::write_behind) go to their files, the
// restore bytes are written and the saved termios set, then the signal is raised again with
// its default action. Also the job-control and resize signals, which only
// set flags and wake the terminal's wait through a pipe. One terminal at a time.
//
// Everything a handler touches is static and async-signal-safe.
#pragma once

#include <termios.h>

#include <string_view>

namespace host::terminal_guard {

// Remembers what to restore: `out_fd` gets `restore_bytes` (at most 255 bytes), `in_fd` the
// termios `saved`. Installs the handlers the first time; `wake_fd` is written one byte for
// every resize, continue or deferred termination. Arms the guard.
void install(int in_fd, int out_fd, const termios& saved, std::string_view restore_bytes,
             int wake_fd);
// The terminal is raw again (after a continue): arm with the termios saved anew.
void rearm(const termios& saved);
// Restores the terminal now, if armed; disarms. Idempotent and async-signal-safe.
void restore();
// Whether a restore is still due (false after a handler restored the terminal).
bool armed();
// Restored by the owner itself: nothing more to do on exit; resize and job-control signals
// get their default actions back.
void uninstall();

// Flags set by the handlers; each call takes (clears) its flag.
bool take_resized();
bool take_continued();

// With deferral on, the signals that end the process (not the faults) do not end the program:
// they set a flag (and wake the terminal, whose next_key then reports the input closed), so
// that the program can save its work at a consistent point and exit on its own. SIGPIPE and
// SIGXFSZ caused by the program's own writes are ignored (the write fails instead).
void defer_termination(bool on);
bool termination_requested();
int termination_signal();  // the first such signal, 0 when none arrived

}  // namespace host::terminal_guard
