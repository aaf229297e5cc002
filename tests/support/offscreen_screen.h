// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Widget tests run on Qt's offscreen platform with one screen of a size of their own: Qt's
// default of 800 x 600 is smaller than the trainer's window, which would then be drawn smaller
// to fit. Writes the screen's description into `folder` and names it in QT_QPA_PLATFORM; call
// before the application object exists. False when the file cannot be written.
inline bool UseOffscreenScreen(const std::string& folder, int width, int height) {
    const std::string path = folder + "/screen.json";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const int written = std::fprintf(
        file,
        "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %d, \"height\": %d, "
        "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
        width, height);
    const bool closed = std::fclose(file) == 0;
    if (written <= 0 || !closed) {
        return false;
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).c_str(), 1);
    return true;
}
