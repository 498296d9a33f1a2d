#pragma once

#include <cstdint>

// What a thread runs: a function of one word.
typedef void (*oFnThreadEntry)(uintptr_t a_uUserData);

// The description of a thread to be started (oStartThread, oIThread::Start).
struct oSThreadSettings
{
    // Name shown by debuggers and system tools: a view of the caller's text,
    // never an owned copy, so it must outlive oStartThread (literals do). The
    // system keeps only its first 15 characters; the engine keeps all of it.
    const char* m_pName = "";
    uint32_t m_uStackSize = 0x10000;   // bytes; 0 takes the system's default
    uint32_t m_uAffinityMask = 0;      // processors the thread binds to; 0 leaves the system's choice
    uint32_t m_uPriorityIndex = 3;     // 0 idle ... 3 normal ... 6 time critical; callers keep it in 0-6
    bool m_bStartSuspended = false;    // wait for oResumeThread before running
    bool m_bSecondFlag = true;         // kept and copied; nothing in the kernel reads it
    bool m_bRunThreadHooks = false;    // call the thread hooks around the entry function
    oFnThreadEntry m_pfnEntry = nullptr;
    uintptr_t m_uUserData = 0;         // the entry function's argument

    // Runs the entry function with the user data, inside the thread hooks
    // (oRunThreadHooks true before, false after) when m_bRunThreadHooks is set.
    void RunEntry() const;
};
