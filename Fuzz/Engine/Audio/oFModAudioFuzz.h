/*
 * Brings up one started FMOD module per process and lends it to the audio targets, which ask for
 * it in their initialize function, before the first input. The first call sets up hooks,
 * resources, a stub output device, command line, scheduler and resource root, and only then starts
 * the module; later calls return the same one. Apart from that, a helper writes an object into
 * memory streams and drops the bytes, so that just the saving code is exercised.
 */
#pragma once

// A started FMOD module with a studio system on a device that plays into
// nothing, for the audio fuzz targets; the resource root is the fuzz
// folder's "Root".

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oAudioOutput.h"
#include "../../Common/Files/oFuzzTempFolder.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cstdlib>
#include <fstream>

// Static functions without state, so that their addresses can fill the backend table below; no
// argument is looked at.
struct oSFModFuzzDevice
{
    static bool Init() { return true; }
    static void Quit() {}
    static int Count() { return 1; }
    static const char* Name(int) { return "Fuzz"; }
    static uint32_t Open(const char*, int, int, int) { return 7u; }
    static void Close(uint32_t) {}
    static bool Queue(uint32_t, const void*, uint32_t) { return true; }
    // Zero even right after a Queue, since the data is dropped at once.
    static uint32_t Queued(uint32_t) { return 0; }
    static bool Lost(uint32_t) { return false; }
};

inline oCFModModule& oFModFuzzModule()
{
    // The lambda runs once, at the first call. What it passes on by address is static, as it must
    // outlive the lambda.
    static oCFModModule* s_pModule = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        // The resource libraries as the program has them once it started: a
        // reference read resolves through its class's library.
        oSResourceManager::Get().Start();
        static oSAudioOutputBackend s_oBackend{&oSFModFuzzDevice::Init,   &oSFModFuzzDevice::Quit,
                                               &oSFModFuzzDevice::Count,  &oSFModFuzzDevice::Name,
                                               &oSFModFuzzDevice::Open,   &oSFModFuzzDevice::Close,
                                               &oSFModFuzzDevice::Queue,  &oSFModFuzzDevice::Queued,
                                               &oSFModFuzzDevice::Lost,   kuAudioVersion};
        oSetAudioOutputBackend(&s_oBackend);
        static oSCommandLine s_oLine;
        static const char* s_apArgs[1] = {"Korvel"};
        s_oLine.Set(1, s_apArgs);
        oSetCommandLine(&s_oLine);
        static oSScheduler s_oScheduler;
        *oGetFrameScheduler() = &s_oScheduler;
        oGetResourceRootPath() = oSStringRef(oFuzzResourceRoot().c_str());
        const std::string sSettings = oFuzzFolder() + "EngineSettings.ini";
        // The temporary stream creates or empties the file and closes it within this statement,
        // before the module is given its path.
        std::ofstream(sSettings) << "";
        oSIniFile oSettings;
        oSettings.Path = sSettings.c_str();
        oCFModModule* pModule = new oCFModModule();
        pModule->SetEngineSettingsFile(oSettings);
        pModule->EnableStudio();
        pModule->Start();
        // Without a studio system each input would run against nothing, so set-up ends the process
        // here.
        if (pModule->GetStudioSystem() == nullptr)
            std::abort();
        return pModule;
    }();
    return *s_pModule;
}

// Writes the object through both savers.
inline void oFModFuzzSave(oISerializable& a_rObject)
{
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    if (oTextSaver.WriteHeader(oText))
        oTextSaver.Process(&a_rObject, "Object");
    oCMemoryBinaryStream oBinary;
    oCBinarySaver oBinarySaver;
    if (oBinarySaver.WriteHeader(oBinary))
        oBinarySaver.Process(&a_rObject, "Object");
}
