#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oScheduledVfxSettingsTest
{
template<class T>
T* Make()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

oCVfxControlCineBloc* Control(const char* a_pszVfx, const char* a_pszName = "")
{
    auto* p = Make<oCVfxControlCineBloc>();
    p->m_sVfxName = a_pszVfx;
    p->m_sBlocName = a_pszName;
    return p;
}

// A description with a torch and sparks, a control bloc for each and an
// event bloc.
void Fill(oCScheduledVfxSettings& a_rSettings)
{
    auto* pTorch = Make<oCVisualEffectParticleSetting>();
    pTorch->m_sName = "Torch";
    a_rSettings.m_oSetting.AddSettings(pTorch);
    auto* pSparks = Make<oCVisualEffectTrailSetting>();
    pSparks->m_sName = "Sparks";
    a_rSettings.m_oSetting.AddSettings(pSparks);
    a_rSettings.m_oCine.AddBloc(Control("Torch"));
    auto* pSparkBloc = Control("Sparks");
    pSparkBloc->SetStartTime(0.5f);
    pSparkBloc->m_fDuration = 2.0f;
    pSparkBloc->m_bFlag = true;
    a_rSettings.m_oCine.AddBloc(pSparkBloc);
    auto* pEvent = Make<oCVfxEventCineBloc>();
    pEvent->m_sBlocName = "Boom";
    pEvent->SetStartTime(1.0f);
    a_rSettings.m_oCine.AddBloc(pEvent);
    a_rSettings.m_oCine.SetDuration(3.0f);
    a_rSettings.m_bLoop = true;
    a_rSettings.m_fRandBetweenLoop = 0.25f;
}

std::string Bytes(oCScheduledVfxSettings& a_rSettings)
{
    oCTVector<uint8_t> vBytes;
    EXPECT_TRUE(SaveToBinaryBuffer(&a_rSettings, vBytes));
    return std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
}

bool LoadBytes(const std::string& a_s, oCScheduledVfxSettings& a_rOut)
{
    oCTVector<uint8_t> vBytes;
    for (char c : a_s)
        vBytes.Add(static_cast<uint8_t>(c));
    return LoadFromBinaryBuffer(vBytes, &a_rOut);
}

// The class-table entry of the class gets the minor version; the last
// a_uDrop bytes before the file's last end-of-object word go (the newest
// values of the root object).
std::string Older(std::string a_s, const char* a_pszClass, uint32_t a_uMinor, size_t a_uDrop)
{
    const size_t uAt = a_s.find(a_pszClass);
    EXPECT_NE(uAt, std::string::npos);
    std::memcpy(&a_s[uAt + std::strlen(a_pszClass) + 8], &a_uMinor, 4);
    const uint32_t uEnd = 0xAABB2222u;
    const size_t uLast = a_s.rfind(std::string(reinterpret_cast<const char*>(&uEnd), 4));
    EXPECT_NE(uLast, std::string::npos);
    a_s.erase(uLast - a_uDrop, a_uDrop);
    return a_s;
}

class oCRecorder : public oIGameNamedEventReceiver
{
public:
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override
    {
        m_vsNames.push_back(a_rEvent.GetName().c_str());
        if (m_fnThen)
            m_fnThen();
    }
    std::vector<std::string> m_vsNames;
    std::function<void()> m_fnThen;
};

class oCStartCounter : public oIVisualEffect
{
public:
    void Start(const oSTime& a_rTime) override { m_vfStarts.push_back(a_rTime.m_fTotal); }
    void Stop(bool a_bImmediate) override { m_vbStops.push_back(a_bImmediate); }
    std::vector<float> m_vfStarts;
    std::vector<bool> m_vbStops;
};
} // namespace oScheduledVfxSettingsTest

using namespace oScheduledVfxSettingsTest;

// The description round-trips through both loaders: its effects with their
// names, the cinematic's blocs with their VFX names, flags and times, the
// loop flag and the randomisation.
TEST(oCScheduledVfxSettings, RoundTripsThroughBothLoaders)
{
    oCScheduledVfxSettings oSettings;
    Fill(oSettings);
    for (bool bBinary : {true, false})
    {
        oCScheduledVfxSettings oRead;
        oRead.m_bLoop = false;
        if (bBinary)
            ASSERT_TRUE(LoadBytes(Bytes(oSettings), oRead));
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSettings, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
        }
        ASSERT_EQ(oRead.m_oSetting.GetCount(), 2u);
        EXPECT_EQ(oRead.m_oSetting.FindByName("Sparks"), 1);
        ASSERT_EQ(oRead.m_oCine.GetBlocs().Count(), 3u);
        EXPECT_FLOAT_EQ(oRead.m_oCine.GetDuration(), 3.0f);
        EXPECT_TRUE(oRead.m_bLoop);
        EXPECT_FLOAT_EQ(oRead.m_fRandBetweenLoop, 0.25f);
        int iControls = 0;
        for (oICineBloc* pBloc : oRead.m_oCine.GetBlocs())
            if (pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
            {
                auto* p = static_cast<oCVfxControlCineBloc*>(pBloc);
                ++iControls;
                if (p->m_sVfxName == oCString("Sparks"))
                {
                    EXPECT_TRUE(p->m_bFlag);
                    EXPECT_FLOAT_EQ(p->m_fDuration, 2.0f);
                }
                oCString sLabel;
                p->AppendLabel(sLabel);
                EXPECT_EQ(sLabel, p->m_sVfxName);
            }
            else
                EXPECT_EQ(pBloc->m_sBlocName, oCString("Boom"));
        EXPECT_EQ(iControls, 2);
    }
}

// Version 1.0 files have neither the loop flag nor the randomisation (the
// default loop stands), 1.1 files no randomisation; a randomisation that is
// no finite number of at least 0 fails the read.
TEST(oCScheduledVfxSettings, OlderVersionsKeepTheDefaultsAndBadRandomisationsFail)
{
    oCScheduledVfxSettings oSettings;
    Fill(oSettings);
    const std::string sCurrent = Bytes(oSettings);
    struct oSCase
    {
        uint32_t m_uMinor;
        size_t m_uDrop;
        bool m_bDefaultLoop;
        bool m_bLoop;
        float m_fRand;
    };
    const oSCase aCases[] = {
        {0, 5, false, false, 0.0f},
        {0, 5, true, true, 0.0f},
        {1, 4, false, true, 0.0f},
        {2, 0, false, true, 0.25f},
    };
    for (const oSCase& r : aCases)
    {
        oSetScheduledVfxDefaultLoop(r.m_bDefaultLoop);
        oCScheduledVfxSettings oRead;
        ASSERT_TRUE(LoadBytes(Older(sCurrent, "oCScheduledVfxSettings", r.m_uMinor, r.m_uDrop), oRead))
            << "minor " << r.m_uMinor;
        EXPECT_EQ(oRead.m_bLoop, r.m_bLoop) << "minor " << r.m_uMinor;
        EXPECT_FLOAT_EQ(oRead.m_fRandBetweenLoop, r.m_fRand);
        EXPECT_EQ(oRead.m_oCine.GetBlocs().Count(), 3u);
    }
    oSetScheduledVfxDefaultLoop(false);

    for (float fBad : {NAN, INFINITY, -1.0f})
    {
        oCScheduledVfxSettings oBad;
        Fill(oBad);
        oBad.m_fRandBetweenLoop = fBad;
        oCScheduledVfxSettings oRead;
        EXPECT_FALSE(LoadBytes(Bytes(oBad), oRead)) << fBad;
    }
}

// The data check reports each control bloc whose name, or VFX name when the
// bloc has none, names no effect of the list; an empty VFX name is the
// bloc's own warning.
TEST(oCScheduledVfxSettings, TheCheckReportsControlBlocsThatNameNoEffect)
{
    oCScheduledVfxSettings oSettings;
    Fill(oSettings);
    oSettings.m_oCine.AddBloc(Control("Smoke"));
    oSettings.m_oCine.AddBloc(Control("Smoke", "Torch")); // the bloc's name counts
    oSettings.m_oCine.AddBloc(Control("Torch", "Steam"));
    oSettings.m_oCine.AddBloc(Control(""));
    oSCheckReport oReport;
    oSettings.CheckData(oReport, nullptr);
    std::vector<std::string> vsTexts;
    for (uint32_t i = 0; i < oReport.GetEntries().Count(); ++i)
        vsTexts.push_back(oReport.GetEntries()[i]->m_sText.c_str());
    EXPECT_EQ(vsTexts, (std::vector<std::string>{"VFX Scheduler : 'Smoke' not found in the VFX list",
                                                  "VFX Scheduler : 'Steam' not found in the VFX list"}));

    oSCheckReport oBlocReport;
    std::unique_ptr<oCVfxControlCineBloc, void (*)(oISerializable*)> pEmpty(Control(""), &oDestroySerializable);
    pEmpty->CheckData(0, oBlocReport, nullptr);
    ASSERT_EQ(oBlocReport.GetEntries().Count(), 1u);
    EXPECT_EQ(oBlocReport.GetEntries()[0]->m_sText, oCString("CineBloc with empty VFX name found"));
}

// A new description: one particle effect and one control bloc, both named
// "Particle1", on a 1 s timeline that loops as the engine setting says.
TEST(oCScheduledVfxSettings, TheDefaultContentDrivesOneParticleEffect)
{
    for (bool bLoop : {false, true})
    {
        oSetScheduledVfxDefaultLoop(bLoop);
        oCScheduledVfxSettings oSettings;
        oSettings.InitDefault();
        EXPECT_EQ(oSettings.m_bLoop, bLoop);
        EXPECT_FLOAT_EQ(oSettings.m_oCine.GetDuration(), 1.0f);
        ASSERT_EQ(oSettings.m_oSetting.GetCount(), 1u);
        EXPECT_EQ(oSettings.m_oSetting.Get(0)->GetMetaClass(), oCVisualEffectParticleSetting::GetStaticMetaClass());
        EXPECT_EQ(oSettings.m_oSetting.Get(0)->m_sName, oCString("Particle1"));
        ASSERT_EQ(oSettings.m_oCine.GetBlocs().Count(), 1u);
        EXPECT_EQ(static_cast<oCVfxControlCineBloc*>(oSettings.m_oCine.GetBlocs()[0])->m_sVfxName,
                  oCString("Particle1"));
        oSCheckReport oReport;
        oSettings.CheckData(oReport, nullptr);
        EXPECT_EQ(oReport.GetEntries().Count(), 0u);
    }
    oSetScheduledVfxDefaultLoop(false);
}

// A control bloc starts its effect with the bloc's time and stops it
// gracefully; without an effect it only runs.
TEST(oCVfxControlCineBloc, StartsAndStopsItsEffect)
{
    std::unique_ptr<oCVfxControlCineBloc, void (*)(oISerializable*)> pBloc(Control("Torch"), &oDestroySerializable);
    oSCineBlocTime oTime;
    oTime.m_fLocalTime = 0.5f;
    pBloc->Start(oTime);
    EXPECT_TRUE(pBloc->IsRunning());
    pBloc->Stop(oTime);
    oCStartCounter oEffect;
    pBloc->m_pEffect = &oEffect;
    pBloc->Start(oTime);
    pBloc->Stop(oTime);
    EXPECT_EQ(oEffect.m_vfStarts, (std::vector<float>{0.5f}));
    EXPECT_EQ(oEffect.m_vbStops, (std::vector<bool>{false}));
}

// An event bloc sends its name to its receiver, then to the cinematic's; a
// first receiver that destroys the cinematic (and the bloc with it) ends the
// sending there.
TEST(oCVfxEventCineBloc, SendsItsNameToBothReceiversAndSurvivesOneThatDestroysIt)
{
    auto pCine = std::make_unique<oCCinematic>();
    auto* pBloc = Make<oCVfxEventCineBloc>();
    pBloc->m_sBlocName = "Boom";
    pCine->AddBloc(pBloc);
    oCRecorder oFirst, oSecond;
    pBloc->m_pReceiver = &oFirst;
    pCine->GetContext().m_pNamedEventReceiver = &oSecond;
    pBloc->Start(oSCineBlocTime());
    EXPECT_EQ(oFirst.m_vsNames, (std::vector<std::string>{"Boom"}));
    EXPECT_EQ(oSecond.m_vsNames, (std::vector<std::string>{"Boom"}));

    oFirst.m_fnThen = [&] { pCine.reset(); };
    pBloc->Start(oSCineBlocTime());
    EXPECT_EQ(pCine, nullptr);
    EXPECT_EQ(oFirst.m_vsNames.size(), 2u);
    EXPECT_EQ(oSecond.m_vsNames.size(), 1u);
}

// Version 1.0 files: the event bloc's name is the extra string after the
// bloc's fields (the bloc's own stored name gives way); the control bloc has
// no flag. An empty VFX name is reported at every check level.
TEST(oCVfxEventCineBloc, Version0FilesNameTheBlocByTheExtraString)
{
    struct oSRow
    {
        const char* m_pszWhat;
        std::string m_sExtra; // the bytes after the bloc's fields
        bool m_bLoads;
        const char* m_pszName;
    };
    std::string sBoom2 = std::string("\x05\0\0\0", 4) + "Boom2";
    const oSRow aRows[] = {
        {"v0 with its name", sBoom2, true, "Boom2"},
        {"v0 with an empty name", std::string(4, '\0'), true, ""},
        {"v0 cut in its name", sBoom2.substr(0, 6), false, "Boom"},
    };
    for (const oSRow& r : aRows)
    {
        std::unique_ptr<oCVfxEventCineBloc, void (*)(oISerializable*)> pSaved(Make<oCVfxEventCineBloc>(),
                                                                              &oDestroySerializable);
        pSaved->m_sBlocName = "Boom";
        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(pSaved.get(), vBytes));
        std::string s(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
        s = Older(s, "oCVfxEventCineBloc", 0, 0);
        const uint32_t uEnd = 0xAABB2222u;
        const size_t uLast = s.rfind(std::string(reinterpret_cast<const char*>(&uEnd), 4));
        ASSERT_NE(uLast, std::string::npos);
        s.insert(uLast, r.m_sExtra);
        oCTVector<uint8_t> vOld;
        for (char c : s)
            vOld.Add(static_cast<uint8_t>(c));
        std::unique_ptr<oCVfxEventCineBloc, void (*)(oISerializable*)> pRead(Make<oCVfxEventCineBloc>(),
                                                                             &oDestroySerializable);
        EXPECT_EQ(LoadFromBinaryBuffer(vOld, pRead.get()), r.m_bLoads) << r.m_pszWhat;
        if (r.m_bLoads)
            EXPECT_EQ(pRead->m_sBlocName, oCString(r.m_pszName)) << r.m_pszWhat;
    }

    std::unique_ptr<oCVfxControlCineBloc, void (*)(oISerializable*)> pControl(Control("Torch"), &oDestroySerializable);
    pControl->m_bFlag = true;
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pControl.get(), vBytes));
    const std::string s = Older(std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()),
                                "oCVfxControlCineBloc", 0, 1);
    oCTVector<uint8_t> vOld;
    for (char c : s)
        vOld.Add(static_cast<uint8_t>(c));
    std::unique_ptr<oCVfxControlCineBloc, void (*)(oISerializable*)> pRead(Control(""), &oDestroySerializable);
    ASSERT_TRUE(LoadFromBinaryBuffer(vOld, pRead.get()));
    EXPECT_EQ(pRead->m_sVfxName, oCString("Torch"));
    EXPECT_FALSE(pRead->m_bFlag);

    pRead->m_sVfxName = "";
    for (uint32_t uLevel : {0u, 1u, 2u, 7u})
    {
        oSCheckReport oReport;
        pRead->CheckData(uLevel, oReport, nullptr);
        ASSERT_EQ(oReport.GetEntries().Count(), 1u) << uLevel;
    }
}
