#pragma once

#include "Kernel/Threads/oIThread.h"

// The simplest concrete thread: its body calls one plain function with one
// integer argument; the function's answer is kept as the run's result. A
// thread without a function refuses to start (Start returns null).
class oCProcThread : public oIThread
{
public:
    using oFnProc = int (*)(int a_iArgument);

    oCProcThread() = default;
    oCProcThread(oFnProc a_pfnProc, int a_iArgument) : m_pfnProc(a_pfnProc), m_iArgument(a_iArgument) {}
    // Copies the function and the argument, not the thread.
    oCProcThread(const oCProcThread& a_rOther) : oIThread(), m_pfnProc(a_rOther.m_pfnProc), m_iArgument(a_rOther.m_iArgument) {}
    oCProcThread& operator=(const oCProcThread&) = delete;

    // Calls the function with the argument and keeps its answer.
    void Run() override;
    bool CanStart() const override { return m_pfnProc != nullptr; }

    // The answer of the last run (0 before any).
    int GetResult() const { return m_iResult; }
    oFnProc GetFunction() const { return m_pfnProc; }
    int GetArgument() const { return m_iArgument; }

private:
    oFnProc m_pfnProc = nullptr;
    int m_iArgument = 0;
    int m_iResult = 0;
};
