#pragma once

// Bank sets and events on a started FMOD module: a resource root with an
// "Audio" archive where tests write tones, banks (the layer's writer) and
// bank sets (the small text writer below), the module on the capturing fake
// device, and Run to mix frames.

#include "oAudioModuleTestScope.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Platform/Audio/oAudioBankFile.h"
#include "Platform/Audio/oAudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The text of a bank set: "[BANKSET]" (or another first line) and the lines.
inline std::string oBankSetText(const std::vector<std::string>& a_rvLines, const char* a_pFirst = "[BANKSET]")
{
    std::string s = std::string(a_pFirst) + "\r\n";
    for (const std::string& r : a_rvLines)
        s += r + "\r\n";
    return s;
}

// An event of a test bank: one sound, 2D unless a distance range is given.
inline oSAudioBankEvent oTestBankEvent(const char* a_pPath, uint32_t a_uId, const char* a_pSound, bool a_b3d = false,
                                       bool a_bLoop = true)
{
    oSAudioBankEvent e;
    e.m_sPath = std::string("event:/") + a_pPath;
    e.m_oGuid.m_uData1 = a_uId;
    e.m_oGuid.m_uData2 = 0x75;
    e.m_b3d = a_b3d;
    e.m_fMinDistance = 1.0f;
    e.m_fMaxDistance = 20.0f;
    e.m_fFadeOut = 0.1f;
    e.m_aSounds.push_back({a_pSound, 1.0f, a_bLoop});
    return e;
}

inline oSGuid oTestEventId(uint32_t a_uId)
{
    oSGuid o;
    o.m_uData1 = a_uId;
    o.m_uData2 = 0x75;
    return o;
}

struct oSFModEventTestTree
{
    static constexpr uint32_t kuUpdateFrames = kuAudioPeriodFrames * kuAudioPeriodsAhead;

    oSAudioModuleTestScope m_oScope;
    oCResourcesTestTree m_oTree;
    std::unique_ptr<oCFModModule> m_pModule;
    float m_fTotal = 0.0f;

    explicit oSFModEventTestTree(const char* a_pName, int32_t a_iLanguage = -1, bool a_bStudio = true)
        : m_oScope(a_pName, "")
    {
        oSFakeAudio::s_bCapture = true;
        oSFakeAudio::s_afQueued.clear();
        m_pModule.reset(new oCFModModule());
        m_pModule->SetEngineSettingsFile(m_oScope.m_oSettings);
        if (a_bStudio)
            m_pModule->EnableStudio();
        m_pModule->Start();
        if (a_iLanguage >= 0)
        {
            m_pModule->AddLanguage(a_iLanguage);
            m_pModule->SetLanguage(a_iLanguage);
        }
        m_oTree.MakeFolder("Audio");
    }
    ~oSFModEventTestTree()
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        m_pModule->Shutdown();
    }

    // Mounts the root: bank sets then resolve through their library.
    void Mount()
    {
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }

    std::string Native(const std::string& a_sName) const { return m_oTree.m_oFolder.Native(a_sName); }

    void WriteFile(const std::string& a_sName, const std::string& a_sBytes) const
    {
        const std::string sPath = Native(a_sName);
        std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
        std::ofstream(sPath, std::ios::binary) << a_sBytes;
    }
    // A one-second mono tone (amplitude 0.5) as a WAV file.
    void WriteTone(const std::string& a_sName, float a_fFrequency, float a_fSeconds = 1.0f) const
    {
        const std::vector<uint8_t> a = oEncodeWav16(oMakeTone(a_fFrequency, 0.5f, 48000, 1, uint32_t(a_fSeconds * 48000)));
        WriteFile(a_sName, std::string(a.begin(), a.end()));
    }
    void WriteBank(const std::string& a_sName, const oSAudioBank& a_rBank) const { WriteFile(a_sName, oWriteAudioBank(a_rBank)); }
    void WriteBankSet(const std::string& a_sName, const std::vector<std::string>& a_rvLines,
                      const char* a_pFirst = "[BANKSET]") const
    {
        WriteFile(a_sName, oBankSetText(a_rvLines, a_pFirst));
    }

    // The bank set of "Audio\\<name>" through its library (Mount first).
    oCFModEventProject* Resolve(oCTResourceRef<oCFModEventProject>& a_rRef, const char* a_pName)
    {
        a_rRef.Set(oSStringRef("Audio"), oSStringRef(a_pName));
        a_rRef.Resolve();
        return a_rRef.GetResource();
    }

    // a_uUpdates frames of the scheduler; the stereo samples they queued.
    std::vector<float> Run(uint32_t a_uUpdates)
    {
        const size_t uStart = oSFakeAudio::s_afQueued.size();
        const float fStep = float(kuUpdateFrames) / kuAudioMixRate;
        for (uint32_t i = 0; i < a_uUpdates; ++i)
        {
            m_fTotal += fStep;
            EXPECT_TRUE(m_oScope.m_oScheduler.Run(oSTime{fStep, m_fTotal}));
        }
        return std::vector<float>(oSFakeAudio::s_afQueued.begin() + static_cast<long>(uStart), oSFakeAudio::s_afQueued.end());
    }
};

inline float oFModTestPeak(const std::vector<float>& a_raf)
{
    float f = 0.0f;
    for (float v : a_raf)
        f = std::max(f, std::fabs(v));
    return f;
}

// Sign changes of the left channel.
inline uint32_t oFModTestCrossings(const std::vector<float>& a_raf)
{
    uint32_t u = 0;
    for (size_t i = 2; i < a_raf.size(); i += 2)
        u += (a_raf[i - 2] < 0.0f) != (a_raf[i] < 0.0f) ? 1 : 0;
    return u;
}

// The object as a text object file ("<failed>" when saving fails).
inline std::string oEventTestSave(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rObject, "Object"))
        return "<failed>";
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

// Reads a text object file's object "Object" into a_rObject.
inline bool oEventTestLoadText(const std::string& a_sText, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_sText.data(), uint32_t(a_sText.size()), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

// Keeps the spheres it is asked for (placed ones at their frame's origin).
class oSAudioTestDrawer : public oIDebugDrawer
{
public:
    struct oSSphere
    {
        oCVec3 m_v3At;
        float m_fRadius;
        oCColor m_cColor;
    };
    std::vector<oSSphere> m_vSpheres;
    std::vector<oCVec3> m_av3LineEnds;

    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        m_av3LineEnds.push_back(a_v3From);
        m_av3LineEnds.push_back(a_v3To);
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vSpheres.push_back({a_v3Centre, a_fRadius, a_cColor});
    }
    void DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vSpheres.push_back({a_m4Frame.GetTranslation(), a_fRadius, a_cColor});
    }
    std::vector<float> Radii() const
    {
        std::vector<float> af;
        for (const oSSphere& r : m_vSpheres)
            af.push_back(r.m_fRadius);
        return af;
    }
};

// A bank at "Audio/Main.bank" with a 2D tone "ui/beep" (id 1, 1 kHz), a 3D
// tone "world/hum" (id 2, 1 kHz, distances 1 to 20), a 2D event with
// parameters A and C "ui/param" (id 3), and "vo/Line_EN_" (id 4, 500 Hz) and
// "vo/Line_FR_" (id 5, 2 kHz); the set "Audio/Main.bankset" names it with
// the symbol "_LOC_".
inline void oEventTestWriteMain(oSFModEventTestTree& a_rTree, bool a_bLoop = true, bool a_bMount = true,
                         const char* a_pSymbol = "_LOC_")
{
    a_rTree.WriteTone("Audio/tone.wav", 1000.0f);
    a_rTree.WriteTone("Audio/low.wav", 500.0f);
    a_rTree.WriteTone("Audio/high.wav", 2000.0f);
    oSAudioBank oBank;
    oBank.m_aEvents.push_back(oTestBankEvent("ui/beep", 1, "tone.wav", false, a_bLoop));
    oBank.m_aEvents.push_back(oTestBankEvent("world/hum", 2, "tone.wav", true, a_bLoop));
    oBank.m_aEvents.push_back(oTestBankEvent("ui/param", 3, "tone.wav", false, a_bLoop));
    oBank.m_aEvents.back().m_aParameters.push_back({"A", 0.0f, 10.0f, 10.0f, oEAudioParameterTarget::Volume});
    oBank.m_aEvents.back().m_aParameters.push_back({"C", 0.0f, 10.0f, 5.0f, oEAudioParameterTarget::None});
    oBank.m_aEvents.push_back(oTestBankEvent("vo/Line_EN_", 4, "low.wav", false, a_bLoop));
    oBank.m_aEvents.push_back(oTestBankEvent("vo/Line_FR_", 5, "high.wav", false, a_bLoop));
    a_rTree.WriteBank("Audio/Main.bank", oBank);
    a_rTree.WriteBankSet("Audio/Main.bankset", {"B=Main.bank", std::string("LOCSYMBOL=") + a_pSymbol});
    if (a_bMount)
        a_rTree.Mount();
}

inline oCResourceRef oEventTestMainRef() { return oCResourceRef(oSStringRef("Audio"), oSStringRef("Main.bankset"), nullptr); }

template<class T = oCFModEvent>
inline void oEventTestLoad(T& a_rEvent, uint32_t a_uId)
{
    a_rEvent.SetProject(oEventTestMainRef());
    a_rEvent.SetId(oTestEventId(a_uId));
    a_rEvent.Load();
}

// a_s with the first a_sOld replaced by a_sNew (a failure when absent).
inline std::string oEventTestReplace(std::string a_s, const std::string& a_sOld, const std::string& a_sNew)
{
    const size_t u = a_s.find(a_sOld);
    EXPECT_NE(u, std::string::npos) << a_sOld;
    if (u != std::string::npos)
        a_s.replace(u, a_sOld.size(), a_sNew);
    return a_s;
}
