// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/bench_desktop.h"

#include "tools/make_sounds/sound_set.h"
#include "tools/make_sounds/timbres.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

// Builds the benchmarks' desktop in stages: the folder with sounds and settings, then the servers,
// then the environment that points launched programs at them. The folder's path is stored only
// once it exists, so destroying an object whose Start failed early removes nothing. Removal errors
// go into an error code and are dropped.
CBenchDesktop::~CBenchDesktop() {
    if (!m_folder.empty()) {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
}

bool CBenchDesktop::Start(const std::string& name) {
    // mkdtemp replaces the six X's in place, so afterwards the pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    m_folder = pattern;
    fs::create_directories(m_folder / "sounds");
    fs::create_directories(m_folder / "config" / "Corvane");
    fs::create_directories(m_folder / "no-machine-settings");
    sound_set::WriteSoundSet(m_folder / "sounds",
                             sound_set::RenderSoundSet(*timbres::Find("synth"), {}),
                             sound_set::FileFormat::Wav, "synth");
    // The stream is a temporary, closed at the end of this statement, so the settings are on file
    // before any program starts.
    std::ofstream(m_folder / "config" / "Corvane" / "Audelo.conf")
        << "[Settings]\nPath=\"" << (m_folder / "sounds").string() << "\"\n";

    // The order matters: the client can connect only once the X server runs and has a display
    // name.
    if (!m_pulse.Start() || !m_x.Start() || !m_client.Connect(m_x.DisplayName())) {
        std::fprintf(stderr, "could not start the private sound and X servers\n");
        return false;
    }
    // Assigned first, since it replaces the whole map; the entries below add to it.
    m_environment = m_pulse.Environment();
    m_environment["DISPLAY"] = m_x.DisplayName();
    m_environment["QT_QPA_PLATFORM"] = "xcb";
    m_environment["XDG_CONFIG_HOME"] = (m_folder / "config").string();
    // An empty folder, so machine-wide settings cannot leak into the run.
    m_environment["XDG_CONFIG_DIRS"] = (m_folder / "no-machine-settings").string();
    return true;
}
