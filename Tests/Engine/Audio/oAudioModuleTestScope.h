#pragma once

// The audio module tests' scope: a temporary resource root with an engine
// settings file and maybe oFMod.ini, a fake device driver (or SDL's, for
// the disk driver's captures), the command line and a frame scheduler.

#include "../../Platform/Audio/oAudioCapture.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Scheduling/oCSignalScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oAudioOutput.h"

#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>

// A device driver that plays into nothing, with knobs for the start-up cases.
struct oSFakeAudio
{
    static inline int s_iDevices = 2;
    static inline const char* s_apNames[2] = {"Built-in Speakers", "Headphones USB"};
    static inline int s_iOpenFailures = 0;
    static inline int s_iOpens = 0;
    static inline uint32_t s_uVersion = kuAudioVersion;

    static bool Init() { return true; }
    static void Quit() {}
    static int Count() { return s_iDevices; }
    static const char* Name(int a_i) { return a_i >= 0 && a_i < s_iDevices ? s_apNames[a_i] : nullptr; }
    static uint32_t Open(const char*, int, int, int)
    {
        ++s_iOpens;
        return s_iOpenFailures-- > 0 ? 0u : 7u;
    }
    static void Close(uint32_t) {}
    // While s_bCapture is set, every queued period is kept in s_afQueued
    // (stereo floats): each update queues kuAudioPeriodsAhead periods.
    static inline bool s_bCapture = false;
    static inline std::vector<float> s_afQueued;
    static bool Queue(uint32_t, const void* a_pData, uint32_t a_uBytes)
    {
        if (s_bCapture)
        {
            const float* pf = static_cast<const float*>(a_pData);
            s_afQueued.insert(s_afQueued.end(), pf, pf + a_uBytes / sizeof(float));
        }
        return true;
    }
    static uint32_t Queued(uint32_t) { return 0; }
    static bool Lost(uint32_t) { return false; }
};

// A temporary resource root with an engine settings file and maybe oFMod.ini;
// the fake driver in place, the command line and the frame scheduler set.
// The process's frame signal step (started by the start-up hooks in the
// scheduler that was current then) moves into the scope's scheduler, so the
// scope's runs call its listeners, and moves back at the end.
struct oSAudioModuleTestScope
{
    std::string m_sRoot;
    oSIniFile m_oSettings;
    oSAudioOutputBackend m_oBackend{};
    const oSAudioOutputBackend* m_pOldBackend = nullptr;
    oCString m_sOldRoot;
    oSCommandLine m_oCommandLine;
    const char* m_apArgs[2] = {"Korvel", "-nosound"};
    oSScheduler m_oScheduler;
    oSScheduler* m_pOldScheduler = nullptr;

    oSAudioModuleTestScope(const char* a_pName, const std::string& a_sSettings, bool a_bNoSound = false,
                           const char* a_pFModIni = nullptr, bool a_bFake = true)
    {
        m_sRoot = "/tmp/korvel-audio-module-" + std::to_string(::getpid()) + "-" + a_pName + "/";
        ::mkdir(m_sRoot.c_str(), 0700);
        std::ofstream(m_sRoot + "EngineSettings.ini") << a_sSettings;
        if (a_pFModIni != nullptr)
            std::ofstream(m_sRoot + "oFMod.ini") << a_pFModIni;
        else
            std::remove((m_sRoot + "oFMod.ini").c_str());
        m_oSettings.Path = (m_sRoot + "EngineSettings.ini").c_str();
        m_sOldRoot = oGetResourceRootPath();
        oGetResourceRootPath() = m_sRoot.c_str();
        m_oBackend = {&oSFakeAudio::Init,  &oSFakeAudio::Quit,  &oSFakeAudio::Count, &oSFakeAudio::Name,
                      &oSFakeAudio::Open,  &oSFakeAudio::Close, &oSFakeAudio::Queue, &oSFakeAudio::Queued,
                      &oSFakeAudio::Lost,  oSFakeAudio::s_uVersion};
        m_pOldBackend = oSetAudioOutputBackend(a_bFake ? &m_oBackend : nullptr);
        m_oCommandLine.Set(a_bNoSound ? 2 : 1, m_apArgs);
        oSetCommandLine(&m_oCommandLine);
        m_pOldScheduler = *oGetFrameScheduler();
        *oGetFrameScheduler() = &m_oScheduler;
        MoveSignalStep(m_pOldScheduler, &m_oScheduler);
    }
    ~oSAudioModuleTestScope()
    {
        MoveSignalStep(&m_oScheduler, m_pOldScheduler);
        *oGetFrameScheduler() = m_pOldScheduler;
        oSetCommandLine(nullptr);
        oSetAudioOutputBackend(m_pOldBackend);
        oGetResourceRootPath() = m_sOldRoot;
        std::remove((m_sRoot + "EngineSettings.ini").c_str());
        std::remove((m_sRoot + "oFMod.ini").c_str());
        ::rmdir(m_sRoot.c_str());
        oSFakeAudio::s_iDevices = 2;
        oSFakeAudio::s_iOpenFailures = 0;
        oSFakeAudio::s_iOpens = 0;
        oSFakeAudio::s_uVersion = kuAudioVersion;
        oSFakeAudio::s_bCapture = false;
        oSFakeAudio::s_afQueued.clear();
    }

    // The frame signal step, when a_pFrom holds it, into a_pTo (none: it
    // stops).
    static void MoveSignalStep(oSScheduler* a_pFrom, oSScheduler* a_pTo)
    {
        oCSignalScheduleStep* pStep = oGetFrameSignalStep();
        if (pStep == nullptr || a_pFrom == nullptr || pStep->GetScheduler() != a_pFrom)
            return;
        a_pFrom->RemoveStep(pStep);
        if (a_pTo != nullptr)
            a_pTo->AddStep(pStep);
        else
            oFrameSignalStepHook(false);
    }
};
