// SPDX-License-Identifier: GPL-3.0-or-later
// ThreadSanitizer suppressions for the PulseAudio client libraries below PortAudio. They are
// not built with ThreadSanitizer, so it cannot see their own locking and reports races inside
// them (libpulse's threaded main loop against the threads that call into it through the ALSA
// pulse plugin). `called_from_lib` ignores only the calls these libraries make themselves; a
// `race:` entry would hide every race whose stacks pass through a library at all, and every
// stack of PortAudio's callback thread does, so every race in our callbacks would be hidden.
//
// PortAudio is not named: its thread runs our callbacks, and on abort it cancels that thread
// while it waits inside PortAudio; a thread cancelled inside an ignored call ends with the
// ignores still on, which ThreadSanitizer treats as fatal. Nor is the ALSA plugin: it is
// unloaded and loaded again, which `called_from_lib` does not allow (both PulseAudio libraries
// stay loaded once loaded). Our own code is never suppressed.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libpulse.so.0\n"
           "called_from_lib:libpulsecommon-\n";
}
