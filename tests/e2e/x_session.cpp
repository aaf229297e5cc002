// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/x_session.h"

#include "tests/support/child_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// Runs a private Xvfb process and drives the windows shown on it. Start forks the server and
// learns its display number through a pipe; that name goes to CXClient::Connect, which must
// succeed before windows are listed, awaited or closed, since those calls use its Xlib connection.
// Click and Key instead run xdotool, which reaches the same server through DISPLAY.
CPrivateXServer::~CPrivateXServer() {
    Stop();
}

bool CPrivateXServer::Start(std::chrono::milliseconds limit) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The child: the display number is written to descriptor 3 once the server listens.
        dup2(pipeEnds[1], 3);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the closing pipe makes Start return false.
        _exit(127);
    }
    // While the parent held a write end, a child that died early would give no end of file, and
    // the loop below would wait out the whole limit.
    close(pipeEnds[1]);
    if (m_pid < 0) {
        close(pipeEnds[0]);
        return false;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd reader{pipeEnds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        char byte = 0;
        // The remaining time is checked first because poll takes a negative timeout as endless.
        // Reading single bytes keeps one deadline over the whole number.
        if (left.count() <= 0 || poll(&reader, 1, static_cast<int>(left.count())) <= 0 ||
            read(pipeEnds[0], &byte, 1) != 1) {
            close(pipeEnds[0]);
            Stop();
            return false;
        }
        number += byte;
    }
    close(pipeEnds[0]);
    // Drops the newline that ended the loop: "97\n" becomes ":97".
    number.pop_back();
    m_display = ":" + number;
    return true;
}

void CPrivateXServer::Stop() {
    // The -1 of a server not started or already stopped must not reach kill, where it means every
    // process the caller may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // The next server must not start before this one has gone, or its clients can abort.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

CXClient::~CXClient() {
    if (m_connection != nullptr) {
        XCloseDisplay(m_connection);
    }
}

bool CXClient::Connect(const std::string& display) {
    m_display = display;
    m_connection = XOpenDisplay(display.c_str());
    return m_connection != nullptr;
}

std::vector<XTopLevel> CXClient::VisibleTopLevels() {
    std::vector<XTopLevel> windows;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_connection, DefaultRootWindow(m_connection), &root, &parent, &children,
                   &count) == 0) {
        return windows;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Override-redirect windows, such as menus and tooltips, are left out.
        if (XGetWindowAttributes(m_connection, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.override_redirect) {
            continue;
        }
        XTopLevel window{children[i],      {}, attributes.x, attributes.y, attributes.width,
                         attributes.height};
        XTextProperty name;
        if (XGetWMName(m_connection, children[i], &name) != 0 && name.value != nullptr) {
            // The bytes are copied in the property's own encoding, and WaitForWindow compares them
            // unconverted. A window without a name stays in the list with an empty title.
            window.title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
        }
        windows.push_back(window);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

std::optional<XTopLevel> CXClient::WaitForWindow(const std::string& title,
                                                 std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Looks once even when the limit is zero. If titles repeat, the lowest window in the stack is
    // returned.
    do {
        for (const XTopLevel& window : VisibleTopLevels()) {
            if (window.title == title) {
                return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool CXClient::Click(const XTopLevel& window, int x, int y) {
    return CChildProcess::Run({"xdotool", "mousemove", "--window", std::to_string(window.id),
                               std::to_string(x), std::to_string(y), "click", "1"},
                              {{"DISPLAY", m_display}}) == 0;
}

bool CXClient::Key(const std::string& keyName) {
    return CChildProcess::Run({"xdotool", "key", keyName}, {{"DISPLAY", m_display}}) == 0;
}

bool CXClient::Close(const XTopLevel& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(m_connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(m_connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the client that created the window. True means it was
    // sent, not that the window closed.
    const bool sent = XSendEvent(m_connection, window.id, False, NoEventMask, &event) != 0;
    // Xlib buffers requests, so without the flush this one could wait for a later call.
    XFlush(m_connection);
    return sent;
}
