// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pulse_server.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace {

// Runs a PulseAudio server as a child process inside a temporary folder that holds its socket,
// state, log and client settings. The constructor prepares the folder and the environment, Start
// launches the server and polls it with pactl, and destruction stops it and deletes the folder.
// The same environment is given to the server, to RunClient and, through ApplyToThisProcess, to
// this process, so all of them use one socket.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    // Closed before the check, so that a failure while flushing the last bytes is noticed too.
    file.close();
    if (!file) {
        throw std::system_error(std::make_error_code(std::errc::io_error), "writing " + path);
    }
}

} // namespace

CPrivatePulseServer::CPrivatePulseServer() {
    // A new folder that only this user can enter, so no one else can put a socket or a
    // configuration where the server and its clients look for them.
    std::string pattern = (std::filesystem::temp_directory_path() / "audelo-pulse-XXXXXX").string();
    // Replaces the X characters in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        ThrowErrno("mkdtemp " + pattern);
    }
    m_folder = pattern;
    try {
        // Parents come before children, because mkdir makes one level at a time.
        for (const char* sub : {"/home", "/runtime", "/runtime/pulse", "/state"}) {
            if (mkdir((m_folder + sub).c_str(), 0700) != 0) {
                ThrowErrno("mkdir " + m_folder + sub);
            }
        }
        WriteText(m_folder + "/asound.conf",
                  "pcm.!default { type pulse }\nctl.!default { type pulse }\n");
        // A client must never start a server of its own when ours is not running.
        WriteText(m_folder + "/client.conf", "autospawn = no\n");
    } catch (...) {
        // No destructor runs for a constructor that throws.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        throw;
    }
    const std::string runtime = m_folder + "/runtime";
    m_environment = {
        {"HOME", m_folder + "/home"},
        {"XDG_RUNTIME_DIR", runtime},
        {"PULSE_RUNTIME_PATH", runtime + "/pulse"},
        {"PULSE_STATE_PATH", m_folder + "/state"},
        {"PULSE_SERVER", "unix:" + m_folder + "/native"},
        {"PULSE_CLIENTCONFIG", m_folder + "/client.conf"},
        {"ALSA_CONFIG_PATH", m_folder + "/asound.conf"},
    };
}

CPrivatePulseServer::~CPrivatePulseServer() {
    Stop();
    // The error code overload is used because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool CPrivatePulseServer::Start(std::chrono::milliseconds limit) {
    if (Running()) {
        return true;
    }
    // A killed server cannot remove its socket, so a leftover one is cleared here; a missing file
    // is no error.
    std::filesystem::remove(m_folder + "/native");
    // With -n the default startup script is skipped, so the modules named here are the ones asked
    // for. An idle time of -1 keeps the server up while no client is connected.
    const std::vector<std::string> argv = {
        "pulseaudio",
        "-n",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "--use-pid-file=no",
        "--realtime=no",
        "--high-priority=no",
        "--disable-shm=yes",
        "-L",
        "module-native-protocol-unix socket=" + m_folder + "/native auth-anonymous=1",
        "-L",
        "module-null-sink sink_name=out rate=44100 channels=2 norewinds=1",
    };
    if (!m_server.Spawn(argv, m_environment, m_folder + "/server.log")) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The deadline is checked between probes, so a probe begun just before it may end after it.
    while (std::chrono::steady_clock::now() < deadline) {
        // A server that has exited, for instance over a bad argument, ends the wait early.
        if (!m_server.Running()) {
            return false;
        }
        if (RunClient({"pactl", "info"}, std::chrono::seconds(5)) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Kill();
    return false;
}

void CPrivatePulseServer::Stop() {
    // A stopped process does not act on SIGTERM until it is continued. SIGKILL works on it
    // regardless, so Kill needs no such step.
    Thaw();
    m_server.Signal(SIGTERM);
}

void CPrivatePulseServer::Kill() {
    m_server.Signal(SIGKILL);
}

void CPrivatePulseServer::Freeze() {
    // The id is used only while the child runs, since the system may give a finished process's id
    // to another.
    if (m_server.Running()) {
        kill(m_server.Pid(), SIGSTOP);
    }
}

void CPrivatePulseServer::Thaw() {
    if (m_server.Running()) {
        kill(m_server.Pid(), SIGCONT);
    }
}

bool CPrivatePulseServer::Running() {
    return m_server.Running();
}

void CPrivatePulseServer::ApplyToThisProcess() const {
    for (const auto& [name, value] : m_environment) {
        // Overwrites existing values, and destruction does not restore them. Call it before other
        // threads read the environment.
        setenv(name.c_str(), value.c_str(), 1);
    }
}

int CPrivatePulseServer::RunClient(const std::vector<std::string>& argv,
                                   std::chrono::milliseconds limit) const {
    return CChildProcess::Run(argv, m_environment, limit);
}
