#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"

#include <chrono>
#include <thread>

// The sample legacy game gives the sound module its dictionaries, table and
// stream names, and plays sector 1's ambience once sector 1 is current.
class KSampleSoundTest : public KLegacyGameTest
{
};

TEST_F(KSampleSoundTest, TheSampleLevelPlaysSectorOnesAmbience)
{
    WriteSample();
    KSoundRecordingRouting::Install();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    CKSoundManager* pSound = dynamic_cast<CKSoundManager*>(pPages->GetSoundModule());
    ASSERT_NE(pSound, nullptr);
    ASSERT_EQ(pSound->m_vDictionaries.size(), 2u);
    ASSERT_NE(pSound->m_vDictionaries[0], nullptr);
    ASSERT_NE(pSound->m_vDictionaries[1], nullptr);
    // Dictionary 0: the hum, the chirp, the strike and the pickup.
    EXPECT_EQ(pSound->m_vDictionaries[0]->GetCount(), 4u);
    EXPECT_EQ(pSound->m_vDictionaries[1]->GetEntry(0)->m_uSoundRef, 0x01000000u);
    ASSERT_NE(pSound->m_pTable, nullptr);
    EXPECT_EQ(pSound->m_pTable->GetCount(), 1u);
    ASSERT_EQ(pSound->m_pStreamPlayer->GetNames().size(), 2u);
    EXPECT_EQ(pSound->m_pStreamPlayer->GetNames()[1].m_sName, "music/legacy_calm");
    // Every entry was bound as it was read.
    EXPECT_EQ(KSoundRecordingRouting::Take("Bind").size(), 5u);
    // Sector 1 streams in on the loader thread: frames run (real time
    // passing between them) until its ambience starts, 10 s at most.
    bool bStarted = false;
    for (int i = 0; i < 5000 && !bStarted; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        bStarted = !KSoundRecordingRouting::Take("Start 1000000").empty();
        if (!bStarted)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(bStarted);
    EXPECT_EQ(pSound->GetLastSector(), 1u);
    EXPECT_EQ(pSound->GetPlayingList().size(), 1u);
    // The listener attached to the node "CRATE" (two units in front of the
    // origin) takes its position; so does a sound object attached to it.
    IKBaseClass* pCrate = Loader()->ResolveObjectRef(oLegacyRef(11, 3));
    ASSERT_NE(pCrate, nullptr);
    pSound->AttachListener(pCrate);
    KSoundRecordingRouting::Take();
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(KSoundRecordingRouting::Take("Listener"), KSoundStrings{"Listener 0 0 2"});
    CSSoundObject oAttached;
    pSound->AttachSoundObject(&oAttached, pCrate);
    float afPosition[3] = {-1.0f, -1.0f, -1.0f};
    oAttached.GetPosition(afPosition);
    EXPECT_EQ(afPosition[2], 2.0f);
    StopLegacyGame();
    KSoundRecordingRouting::Uninstall();
}
