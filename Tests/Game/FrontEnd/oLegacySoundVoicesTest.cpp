#include "Game/FrontEnd/oLegacySoundVoices.h"

#include "Engine/Audio/oFModEventTestTree.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <gtest/gtest.h>

namespace
{
// A started audio module with the game's main bank set ("Audio\\Bank\\
// Korvel1.bankset": a 3D "legacy/step" (id 10), a 2D "legacy/ui" (id 11)
// and "remaster/render_switch" (id 12)), and a legacy sound manager whose
// dictionary 0 holds a 3D entry with ranges (30, 5) and a 2D entry, mapped
// to the two legacy events.
struct oSLegacyVoiceScope
{
    oSFModEventTestTree m_oTree;
    bool m_bMadeCore = false;
    CKSoundManager m_oManager;
    CKSoundDictionary m_oDictionary;
    oCFModEvent m_oStep, m_oUi;

    explicit oSLegacyVoiceScope(const char* a_pName) : m_oTree(a_pName)
    {
        m_oTree.WriteTone("Audio/Bank/tone.wav", 1000.0f);
        oSAudioBank oBank;
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/step", 10, "tone.wav", true));
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/ui", 11, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("remaster/render_switch", 12, "tone.wav", false));
        m_oTree.WriteBank("Audio/Bank/Korvel1.bank", oBank);
        m_oTree.WriteBankSet("Audio/Bank/Korvel1.bankset", {"B=Korvel1.bank"});
        m_oTree.Mount();
        oBindGlobalResourceRefs();
        m_bMadeCore = oGetLegacyYellowPages() == nullptr;
        if (m_bMadeCore)
            CreateCoreSingletons();
        oGetLegacyYellowPages()->SetSoundModule(&m_oManager);
        m_oDictionary.m_vEntries.resize(2);
        m_oDictionary.m_vEntries[0] = {30.0f, 5.0f, 1u << 2};
        m_oDictionary.m_vEntries[1] = {1.0f, 2.0f, 0};
        m_oManager.m_vDictionaries.push_back(&m_oDictionary);
        for (oCFModEvent* p : {&m_oStep, &m_oUi})
            p->SetProject(oCFModEventProject::GetMainBankSet());
        m_oStep.SetId(oTestEventId(10));
        m_oUi.SetId(oTestEventId(11));
        m_oStep.Load();
        m_oUi.Load();
        oGetLegacySoundEventTable().Lookup(0x00000000) = &m_oStep;
        oGetLegacySoundEventTable().Lookup(0x00000001) = &m_oUi;
        oInstallLegacySoundVoices();
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
    ~oSLegacyVoiceScope()
    {
        KSetCallRecording(false);
        oReleaseRenderSwitchSound();
        oGetLegacySoundEventTable().Clear();
        m_oStep.Unload();
        m_oUi.Unload();
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        if (m_bMadeCore)
            DestroyCoreSingletons();
        oShutdownGlobalResourceRefs();
    }
};

float oVoiceProperty(const oSFModEventInstance& a_rHolder, int32_t a_iIndex)
{
    float f = -2.0f;
    a_rHolder.m_pInstance->GetProperty(a_iIndex, &f);
    return f;
}
} // namespace

TEST(LegacySoundVoices, RequestsBecomeVoicesThatArePlayedReusedAndStopped)
{
    oSLegacyVoiceScope oScope("voices");
    {
        CKSoundObject oObject;
        oObject.m_uSoundRef = 0x00000000;
        oObject.m_afPosition[0] = 3.0f;
        oStartKSoundEvent(oObject, true, 0.5f, 0.0f);
        ASSERT_EQ(oObject.m_vpVoices.size(), 1u);
        const oSFModEventInstance& rFirst = *static_cast<oSFModEventInstance*>(oObject.m_vpVoices[0]);
        ASSERT_NE(rFirst.m_pInstance, nullptr);
        EXPECT_TRUE(rFirst.m_bManual);
        float fPitch = 0.0f;
        rFirst.m_pInstance->GetPitch(&fPitch);
        EXPECT_EQ(fPitch, 0.5f);
        // Ranges (30, 5): minimum 5, maximum 30.
        EXPECT_EQ(oVoiceProperty(rFirst, kiAudioEventPropertyMinimumDistance), 5.0f);
        EXPECT_EQ(oVoiceProperty(rFirst, kiAudioEventPropertyMaximumDistance), 30.0f);
        oSAudio3dAttributes oAttributes;
        rFirst.m_pInstance->Get3dAttributes(&oAttributes);
        EXPECT_EQ(oAttributes.m_vPosition.x, 3.0f);
        EXPECT_EQ(oGetPlayingHolders().Count(), 1u);
        EXPECT_EQ(oObject.m_uFlags & CKSoundObject::kuFlagPlaying, CKSoundObject::kuFlagPlaying);
        EXPECT_EQ(oScope.m_oDictionary.m_vEntries[0].m_uFlags, (1u << 2) | (1u << 1));
        EXPECT_EQ(KTakeRecordedCalls(), (std::vector<std::string>{"Sound.PlayPass"}));
        // Heard.
        EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
        // A second request while the first plays adds a voice.
        oStartKSoundEvent(oObject, true, 0.5f, 1.0f);
        ASSERT_EQ(oObject.m_vpVoices.size(), 2u);
        EXPECT_EQ(oScope.m_oDictionary.m_vEntries[0].m_uFlags, 1u << 2);
        EXPECT_EQ(oGetPlayingHolders().Count(), 2u);
        // The stop pass releases both and clears the flags.
        oObject.m_uFlags |= CKSoundObject::kuFlagStopRequested;
        oStopKSound(oObject);
        EXPECT_EQ(rFirst.m_pInstance, nullptr);
        EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
        EXPECT_EQ(oObject.m_uFlags, 0u);
        EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
        // A voice that does not play is reused.
        oStartKSoundEvent(oObject, false, 0.5f, 0.0f);
        EXPECT_EQ(oObject.m_vpVoices.size(), 2u);
        EXPECT_NE(rFirst.m_pInstance, nullptr);
        EXPECT_EQ(oGetPlayingHolders().Count(), 1u);
    }
    // The object's end freed its voices and took them off the playing list.
    EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
}

TEST(LegacySoundVoices, NothingPlaysWithoutEntryEventOrIdentifier)
{
    oSLegacyVoiceScope oScope("novoice");
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uRef;
    };
    oCFModEvent oEmpty;
    oGetLegacySoundEventTable().Lookup(0x00000002) = &oEmpty; // an entry the dictionary lacks
    oScope.m_oDictionary.m_vEntries.resize(4);
    oGetLegacySoundEventTable().Lookup(0x00000003) = &oEmpty; // an event without identifier
    const oSCase aCases[] = {{"none", CKSoundObject::kuNoSound},
                             {"dictionary", 0x05000000},
                             {"unmapped", 0x00000002},
                             {"empty", 0x00000003}};
    const size_t uSlots = oGetLegacySoundEventTable().GetCount();
    for (const oSCase& r : aCases)
    {
        CKSoundObject oObject;
        oObject.m_uSoundRef = r.m_uRef;
        oStartKSoundEvent(oObject, false, 1.0f, 0.0f);
        EXPECT_TRUE(oObject.m_vpVoices.empty()) << r.m_pName;
        EXPECT_EQ(oObject.m_uFlags, 0u) << r.m_pName;
    }
    EXPECT_EQ(oGetLegacySoundEventTable().GetCount(), uSlots);
    EXPECT_TRUE(KTakeRecordedCalls().empty());
}

TEST(LegacySoundVoices, TheLookSwitchSoundRestartsFromItsStart)
{
    oSLegacyVoiceScope oScope("lookswitch");
    oLookSwitchSoundOption() = false;
    oPlayRenderSwitchSound();
    EXPECT_EQ(oGetRenderSwitchHolder().m_pInstance, nullptr);
    oLookSwitchSoundOption() = true;
    oPlayRenderSwitchSound();
    oSFModEventInstance& rHolder = oGetRenderSwitchHolder();
    EXPECT_TRUE(rHolder.m_bManual);
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_EQ(oGetRenderSwitchEvent().GetId(), oTestEventId(12));
    oScope.m_oTree.Run(2);
    oCAudioEventInstance* pFirst = rHolder.m_pInstance;
    EXPECT_GT(rHolder.GetTimelinePosition(), 0.05f);
    oPlayRenderSwitchSound();
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_NE(rHolder.m_pInstance, pFirst);
    EXPECT_EQ(rHolder.GetTimelinePosition(), 0.0f);
    EXPECT_TRUE(rHolder.IsPlaying());
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(2)), 0.05f);
}
