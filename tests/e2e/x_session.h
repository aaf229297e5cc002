// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A private X server (Xvfb) for tests and benchmarks that run the real program in a window,
// and a client connection that finds top-level windows, clicks into them and closes them as a
// window manager's close box would. There is no window manager.
class CPrivateXServer {
public:
    CPrivateXServer() = default;
    // Stops the server by its process id and waits for it.
    ~CPrivateXServer();
    CPrivateXServer(const CPrivateXServer&) = delete;
    CPrivateXServer& operator=(const CPrivateXServer&) = delete;

    // Starts Xvfb with a 1600x900 screen and waits until it reports its display.
    bool Start(std::chrono::milliseconds limit = std::chrono::seconds(20));
    void Stop();
    // ":N", valid after Start.
    const std::string& DisplayName() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct XTopLevel {
    unsigned long id = 0;
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class CXClient {
public:
    CXClient() = default;
    ~CXClient();
    CXClient(const CXClient&) = delete;
    CXClient& operator=(const CXClient&) = delete;

    bool Connect(const std::string& display);

    // The mapped top-level windows, bottom to top.
    std::vector<XTopLevel> VisibleTopLevels();
    // Polls every 10 ms for a mapped top-level window with exactly this title.
    std::optional<XTopLevel> WaitForWindow(const std::string& title,
                                           std::chrono::milliseconds limit);
    // A left click at (x, y) pixels inside the window, through the XTEST extension (xdotool).
    bool Click(const XTopLevel& window, int x, int y);
    // A key pressed on whatever window has the input focus (xdotool), e.g. "Return".
    bool Key(const std::string& keyName);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close box does.
    bool Close(const XTopLevel& window);

private:
    struct _XDisplay* m_connection = nullptr;
    std::string m_display;
};
