// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// Which of the sound engine's threads runs a function meant for one of them. Each thread marks
// its role (a worker when it starts, the sound callback at its entry, the controlling thread at
// its first device operation) and a function meant for one role checks it on entry: a call from
// the wrong thread aborts at once, naming the role expected, instead of deadlocking or racing
// some time later. A thread the engine has not marked (a test's main, a tool's main, a sound
// library's own thread before it calls back) counts as a controlling thread until it is marked.
//
// The check itself is always compiled, so that a test can call it; the AUDELO_THREAD_ROLE_*
// macros that the engine uses are compiled only into builds without NDEBUG, or when
// AUDELO_THREAD_ROLE_CHECKS is defined to 1, and cost nothing otherwise. On the sound callback
// a check is one read of a thread-local byte: no lock, no allocation.

#ifndef AUDELO_THREAD_ROLE_CHECKS
#ifdef NDEBUG
#define AUDELO_THREAD_ROLE_CHECKS 0
#else
#define AUDELO_THREAD_ROLE_CHECKS 1
#endif
#endif

// Each role is a bit, so that a check can accept several.
enum class ThreadRole : std::uint8_t {
    None = 0,
    Control = 1,  // opens, starts, stops and closes a device
    Feeder = 2,   // hands ready buffers to the device
    Filler = 4,   // fills free buffers and takes back finished ones
    Callback = 8, // the sound library's callback
};

constexpr ThreadRole operator|(ThreadRole a, ThreadRole b) {
    return static_cast<ThreadRole>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool kThreadRoleChecks = AUDELO_THREAD_ROLE_CHECKS != 0;

namespace thread_role_detail {

inline constinit thread_local ThreadRole t_role = ThreadRole::None;

constexpr const char* Name(ThreadRole role) {
    switch (role) {
    case ThreadRole::None:
        return "an unmarked thread";
    case ThreadRole::Control:
        return "the controlling thread";
    case ThreadRole::Feeder:
        return "the feeder";
    case ThreadRole::Filler:
        return "the filler";
    case ThreadRole::Callback:
        return "the sound callback";
    }
    return "a thread of several roles";
}

// Unmarked threads pass where a controlling thread is expected.
constexpr bool Accepts(ThreadRole expected, ThreadRole actual) {
    const auto bits = static_cast<std::uint8_t>(expected);
    const auto role =
        static_cast<std::uint8_t>(actual == ThreadRole::None ? ThreadRole::Control : actual);
    return (bits & role) != 0;
}

[[noreturn]] inline void Fail(ThreadRole expected, ThreadRole actual, const char* where) {
    std::fprintf(stderr, "audelo: %s ran on %s; it belongs to", where, Name(actual));
    const char* separator = " ";
    for (const ThreadRole role :
         {ThreadRole::Control, ThreadRole::Feeder, ThreadRole::Filler, ThreadRole::Callback}) {
        if ((static_cast<std::uint8_t>(expected) & static_cast<std::uint8_t>(role)) != 0) {
            std::fprintf(stderr, "%s%s", separator, Name(role));
            separator = " or ";
        }
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace thread_role_detail

inline ThreadRole CurrentThreadRole() {
    return thread_role_detail::t_role;
}

// Aborts, naming what runs where and the roles expected, unless this thread's role is one of
// `expected`.
inline void CheckThreadRole(ThreadRole expected, const char* where) {
    const ThreadRole actual = thread_role_detail::t_role;
    if (!thread_role_detail::Accepts(expected, actual)) {
        thread_role_detail::Fail(expected, actual, where);
    }
}

// Marks an unmarked thread with `role`; a thread marked already must have that very role.
inline void EnterThreadRole(ThreadRole role, const char* where) {
    if (thread_role_detail::t_role == ThreadRole::None) {
        thread_role_detail::t_role = role;
    } else if (thread_role_detail::t_role != role) {
        thread_role_detail::Fail(role, thread_role_detail::t_role, where);
    }
}

#if AUDELO_THREAD_ROLE_CHECKS
#define AUDELO_THREAD_ROLE_ENTER(role) EnterThreadRole((role), __PRETTY_FUNCTION__)
#define AUDELO_THREAD_ROLE_CHECK(roles) CheckThreadRole((roles), __PRETTY_FUNCTION__)
#else
#define AUDELO_THREAD_ROLE_ENTER(role) static_cast<void>(0)
#define AUDELO_THREAD_ROLE_CHECK(roles) static_cast<void>(0)
#endif
