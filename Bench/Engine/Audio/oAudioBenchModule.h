#pragma once

// The audio benchmarks' module: the layer on a device that takes every
// period at once, the start-up hooks run, the command line and the frame
// scheduler set, and the module started on an empty engine settings file of
// the given root without its device line reaching the benchmark's report.

#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oAudioOutput.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

struct oSAudioBenchDevice
{
    static bool Init() { return true; }
    static void Quit() {}
    static int Count() { return 1; }
    static const char* Name(int) { return "Bench"; }
    static uint32_t Open(const char*, int, int, int) { return 7u; }
    static void Close(uint32_t) {}
    static bool Queue(uint32_t, const void*, uint32_t) { return true; }
    static uint32_t Queued(uint32_t) { return 0; }
    static bool Lost(uint32_t) { return false; }
};

// a_rLine stays the process's command line; a_sRoot ends with '/'.
inline oCFModModule* oAudioBenchStartModule(const std::string& a_sRoot, oSCommandLine& a_rLine, bool a_bStudio)
{
    oSortInitHooks();
    oRunInitHooks(true);
    static oSAudioOutputBackend s_oBackend{&oSAudioBenchDevice::Init,  &oSAudioBenchDevice::Quit,
                                           &oSAudioBenchDevice::Count, &oSAudioBenchDevice::Name,
                                           &oSAudioBenchDevice::Open,  &oSAudioBenchDevice::Close,
                                           &oSAudioBenchDevice::Queue, &oSAudioBenchDevice::Queued,
                                           &oSAudioBenchDevice::Lost,  kuAudioVersion};
    oSetAudioOutputBackend(&s_oBackend);
    oSetCommandLine(&a_rLine);
    static oSScheduler s_oScheduler;
    *oGetFrameScheduler() = &s_oScheduler;
    std::ofstream(a_sRoot + "EngineSettings.ini") << "";
    oSIniFile oSettings;
    oSettings.Path = (a_sRoot + "EngineSettings.ini").c_str();
    // The module names its device on the standard output, where the
    // benchmark's own report goes: keep that line out of it.
    std::fflush(stdout);
    const int iStdout = ::dup(1);
    const int iNull = ::open("/dev/null", O_WRONLY);
    ::dup2(iNull, 1);
    oCFModModule* pModule = new oCFModModule();
    pModule->SetEngineSettingsFile(oSettings);
    if (a_bStudio)
        pModule->EnableStudio();
    pModule->Start();
    std::fflush(stdout);
    ::dup2(iStdout, 1);
    ::close(iStdout);
    ::close(iNull);
    return pModule;
}
