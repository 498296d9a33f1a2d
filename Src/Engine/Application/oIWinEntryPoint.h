#pragma once

#include <cstdint>

// The process's entry object. Run is the application loop: the current
// application (oGetApplication) takes the arguments, is initialised, runs
// frames while it does not ask to quit (asked before the first frame, so an
// application that quits at once runs none), and exits. Run returns the
// run's exit code (oGetRunExitCode, cleared when Run starts): 0 unless a
// fault was reported; 0 also when there is no application (then nothing is
// called). A command line refused while the application takes its
// arguments ends the run there, before Init.
//
// An entry object built with a_bRegister becomes the process's entry object
// (oGetWinEntryPoint) until it is destroyed.
class oIWinEntryPoint
{
public:
    explicit oIWinEntryPoint(bool a_bRegister);
    virtual ~oIWinEntryPoint();
    oIWinEntryPoint(const oIWinEntryPoint&) = delete;
    oIWinEntryPoint& operator=(const oIWinEntryPoint&) = delete;

    virtual int32_t Run(int a_iArgCount, const char* const* a_ppArgs);
};

// The registered entry object; null when none.
oIWinEntryPoint* oGetWinEntryPoint();

// The process entry: asks for a high process priority (a hint), then runs the
// registered entry object, or a temporary unregistered base one when none is
// registered, and returns its exit code. main returns it, so -1 reaches the
// system as status 255.
int32_t oWinMainEntry(int a_iArgCount, const char* const* a_ppArgs);
