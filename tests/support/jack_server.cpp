// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/jack_server.h"

#include <jack/jack.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Gives a test its own JACK server by running jackd as a child process and steering this process
// to it through JACK_DEFAULT_SERVER. The constructor picks the name and silences the library,
// Start launches jackd and probes it until a client opens, and destruction restores the variable.
// Objects whose lives overlap must therefore be destroyed in reverse order of creation.
void IgnoreJackMessage(const char*) {}

} // namespace

CPrivateJackServer::CPrivateJackServer() {
    static std::atomic<int> servers{0};
    // The process id separates test processes and the counter separates objects within one:
    // process 4321 gets audelo-test-4321-1, then audelo-test-4321-2.
    m_name = "audelo-test-" + std::to_string(getpid()) + "-" + std::to_string(++servers);
    if (const char* saved = getenv("JACK_DEFAULT_SERVER")) {
        m_hadName = true;
        // Copied, because the setenv below may invalidate the pointer getenv returned.
        m_savedName = saved;
    }
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
}

CPrivateJackServer::~CPrivateJackServer() {
    Stop();
    if (m_hadName) {
        setenv("JACK_DEFAULT_SERVER", m_savedName.c_str(), 1);
    } else {
        unsetenv("JACK_DEFAULT_SERVER");
    }
}

bool CPrivateJackServer::Start(int framesPerPeriod, std::chrono::milliseconds limit) {
    if (!m_server.Running() && !m_server.Spawn({"jackd", "-n", m_name, "-d", "dummy", "-r", "44100",
                                                "-p", std::to_string(framesPerPeriod)},
                                               {{"JACK_NO_AUDIO_RESERVATION", "1"}})) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && m_server.Running()) {
        // JackNoStartServer keeps the probe from launching a server itself, so it opens only once
        // one answers under our name.
        if (jack_client_t* client =
                jack_client_open("audelo-test-probe", JackNoStartServer, nullptr)) {
            jack_client_close(client);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void CPrivateJackServer::Stop() {
    if (m_server.Running()) {
        m_server.Signal(SIGTERM);
    }
}
