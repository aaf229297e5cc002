// ThreadSanitizer suppressions for the sound libraries below PortAudio. They are not built
// with ThreadSanitizer, so it cannot see their own locking and reports races inside them
// (libpulse's threaded main loop, the ALSA pulse plugin, PortAudio's ALSA thread). Only those
// libraries are named; our own code is never suppressed.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libpulse.so.0\n"
           "race:libpulsecommon-16.1.so\n"
           "race:libasound.so.2\n"
           "race:libportaudio.so.2\n";
}
