// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the program's compiled-in files (icon, help pages, translations). The library is
// static, so the registration is called from the functions that use the files instead of relying on
// a static initialiser the linker may drop. Cheap to call more than once.
void InitProgramResources();
