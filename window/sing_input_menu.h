// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

class QMenu;

// Sing's input: the system's default unless one of the devices the sound layer lists is chosen,
// kept in the settings as SingInput=NAME (none, or empty, for the default).
namespace sing_input {

// The device chosen, empty for the system's default.
std::string Chosen();
// Keeps the choice; false when the settings could not be written.
bool Choose(const std::string& device);

// Fills the menu: the system's default first, then each device by name, the chosen one ticked.
// `choose` is called with the device taken (empty for the default).
void FillMenu(QMenu& menu, const std::vector<std::string>& devices, const std::string& chosen,
              const std::function<void(const std::string&)>& choose);

} // namespace sing_input
