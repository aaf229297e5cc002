// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

// Our form of the registry key that holds the program's settings. On Linux the key is
// the group "Settings" of $XDG_CONFIG_HOME/Corvane/Audelo.conf, falling back to the machine-wide
// file under $XDG_CONFIG_DIRS; on Windows the same code reads the registry. Read at start-up;
// written only when the user chooses a recording set or another option of the window menu.
inline constexpr char kSettingsOrganization[] = "Corvane";
inline constexpr char kSettingsApplication[] = "Audelo";
inline constexpr char kSettingsGroup[] = "Settings";
inline constexpr char kWaveFolderValueName[] = "Path";
// "en" or "pt": the language the trainer starts in.
inline constexpr char kLanguageValueName[] = "Language";

class CSettingsStore {
public:
    CSettingsStore();
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // True when a settings file holds the group "Settings".
    bool OpenKey();
    // The value as narrow bytes, or nothing when the key is not open, the value is missing or
    // not a single string, or it is text written by hand that does not fit bufferSize bytes
    // with its terminating zero. A value written by WriteUserValue comes back byte for byte,
    // whatever its length.
    std::optional<std::string> QueryValue(std::string_view name, std::size_t bufferSize);

    // Writes the value, byte for byte, into the group "Settings" of the user's own settings
    // (never the machine-wide ones), creating them if need be. False when they could not be
    // written.
    static bool WriteUserValue(std::string_view name, const std::string& value);
    // Writes a short ASCII text as a plain text (Name=text), as a user would by hand; false as
    // for WriteUserValue.
    static bool WriteUserText(std::string_view name, std::string_view text);
    // The file that WriteUserValue writes.
    static std::string UserFileName();

private:
    std::unique_ptr<QSettings> m_settings; // set by a successful OpenKey
};
