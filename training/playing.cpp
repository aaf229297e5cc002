#include "auris_dlg.h"

#include <filesystem>

void CAurisDlg::PlayFile() {
    std::string path = m_waveFolder;
    path += static_cast<char>(std::filesystem::path::preferred_separator);
    path += m_currentFile;
    PlayPath(path);
}

void CAurisDlg::PlayPath(const std::string&) {}
