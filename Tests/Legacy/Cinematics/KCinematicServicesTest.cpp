/*
 * Checks the two services that hold a level's cinematic objects: one keeps the scenes and answers
 * for them as a group, the other plays one sequence at a time, chosen by index. A service enters
 * the registry when it is built and leaves it when destroyed, so each test restores the core
 * before building one. Scenes add themselves through their level load, while sequences are handed
 * over as pointers and stay owned by the test. The last test follows the current line from the
 * sequence service through the 2D manager to a text node.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KCinematicServicesTest, ScenesJoinWithTheirLevelRecordAndTheServiceStopsAndAsksThem)
{
    oRestoreLegacyCore();
    auto pService = std::make_unique<CKSrvCinematic>();
    ASSERT_EQ(pService.get(), KGetCinematicService());
    EXPECT_TRUE(pService->IsKindOf(KMakeClassWord(1, 4)));
    EXPECT_TRUE(pService->IsKindOf(KMakeClassWord(1, 0)));

    CKCinematicScene oIntro, oPlain;
    EXPECT_EQ(1, oIntro.Load(nullptr, KSaveGame));
    EXPECT_TRUE(pService->GetScenes().empty()); // only the level record joins
    EXPECT_EQ(1, oIntro.Load(nullptr, KSaveLevel));
    EXPECT_EQ(1, oIntro.Load(nullptr, KSaveLevel)); // once
    {
        // oIntro was loaded from the level record twice but counts once, so with oGone the list
        // holds 2.
        CKCinematicScene oGone;
        oGone.Load(nullptr, KSaveLevel);
        EXPECT_EQ(2u, pService->GetScenes().size());
    }
    oPlain.Load(nullptr, KSaveLevel);
    // Still 2 and not 3: oGone took itself out when its block ended. Otherwise the service would
    // keep a pointer to a dead scene.
    ASSERT_EQ(2u, pService->GetScenes().size());

    // Playing: running and of the level's kind; intro: bits 4 and 8.
    const struct
    {
        // Bit 8 is needed to count as playing: 0x010 and 0x000 do not, though they run. The 0x110
        // row is stopped and still an intro, so that answer does not depend on the running state.
        std::uint32_t m_uKind;
        bool m_bRunning, m_bPlaying, m_bIntro;
    } aCases[] = {
        {0x100, true, true, false}, {0x100, false, false, false}, {0x110, false, false, true},
        {0x010, true, false, false}, {0x000, true, false, false},
    };
    // oPlain is in the list too but has not been started, so the changing answers come from oIntro
    // alone.
    for (const auto& r : aCases)
    {
        oIntro.m_uKind = r.m_uKind;
        oIntro.m_uState = r.m_bRunning ? CKCinematicScene::StateRunning : 0;
        EXPECT_EQ(r.m_bPlaying, pService->IsScenePlaying()) << r.m_uKind;
        EXPECT_EQ(r.m_bIntro, pService->HasIntroScene()) << r.m_uKind;
    }

    // Starting runs the start door once and resets the time; a running scene
    // is not started again; data bit 0 skips the start door.
    oIntro.m_uState = 0;
    // A time other than 0 makes the reset visible; the 2.0 set below shows in the same way that a
    // second start leaves the time alone.
    oIntro.m_fTime = 3.0f;
    oIntro.Start();
    EXPECT_TRUE(oIntro.IsRunning());
    EXPECT_EQ(1u, oIntro.m_uStartDoorRuns);
    EXPECT_EQ(0.0f, oIntro.m_fTime);
    oIntro.m_fTime = 2.0f;
    oIntro.Start();
    EXPECT_EQ(1u, oIntro.m_uStartDoorRuns);
    EXPECT_EQ(2.0f, oIntro.m_fTime);
    oPlain.m_uData = CKCinematicScene::DataNoStartDoor;
    oPlain.Start();
    EXPECT_TRUE(oPlain.IsRunning());
    EXPECT_EQ(0u, oPlain.m_uStartDoorRuns);

    // Reset: every scene stopped with its time 0; Stop answers the state.
    oIntro.m_uState |= 0x40;
    pService->ResetScenes(0);
    EXPECT_FALSE(oIntro.IsRunning());
    EXPECT_FALSE(oPlain.IsRunning());
    EXPECT_EQ(0.0f, oIntro.m_fTime);
    // Only the running bit is cleared: 0x40, set before the reset, survives both it and this
    // second stop.
    EXPECT_EQ(0x40u, oIntro.Stop());

    // The level release forgets the scenes; the service leaves the registry.
    pService->ReleaseLevel();
    EXPECT_TRUE(pService->GetScenes().empty());
    pService.reset();
    EXPECT_EQ(nullptr, KGetCinematicService());
}

TEST(KCinematicServicesTest, SequencesStartStopAndResetByValidIndexOnly)
{
    oRestoreLegacyCore();
    auto pService = std::make_unique<CKSrvDovizivo>();
    ASSERT_EQ(pService.get(), KGetSequenceService());
    CKZadude oFirst, oSecond;
    oFirst.m_uLineCount = 3;
    oSecond.m_uLineCount = 2;
    oSecond.m_uCurrentLine = 1;
    // The empty entry keeps its place, so index 1 is within the count of 3 but has nothing to
    // start, and oSecond is index 2.
    pService->SetSequences({&oFirst, nullptr, &oSecond});
    EXPECT_EQ(-1, pService->GetCurrentSequence());

    // Indexes at or past the count, negative or naming a missing entry.
    for (int iBad : {-1, 1, 3, 1000})
    {
        EXPECT_FALSE(pService->StartSequence(iBad)) << iBad;
        EXPECT_EQ(-1, pService->GetCurrentSequence());
    }
    EXPECT_TRUE(pService->StartSequence(2));
    EXPECT_EQ(2, pService->GetCurrentSequence());
    EXPECT_EQ(0u, oSecond.m_uCurrentLine);
    pService->StopSequence();
    EXPECT_EQ(-1, pService->GetCurrentSequence());
    // A stop marks the sequence itself as over, besides clearing the service's index, so a holder
    // of the sequence can tell without asking the service.
    EXPECT_EQ(CKSrvDovizivo::LineOver, oSecond.m_uCurrentLine);
    EXPECT_EQ(nullptr, oSecond.GetCurrentFile()); // over: no line
    pService->StopSequence(); // nothing current: nothing happens

    EXPECT_TRUE(pService->StartSequence(0));
    // The reset ends the current sequence just as StopSequence does: index -1 and the line marked
    // over.
    pService->ResetSequences(0);
    EXPECT_EQ(-1, pService->GetCurrentSequence());
    EXPECT_EQ(CKSrvDovizivo::LineOver, oFirst.m_uCurrentLine);
    pService->ReleaseLevel();
    EXPECT_EQ(0, pService->GetSequenceCount());
    pService.reset();
    EXPECT_EQ(nullptr, KGetSequenceService());
}

TEST(KCinematicServicesTest, TheCurrentLinesTextIsTheMainListsNodeAtTheLineIndex)
{
    oRestoreLegacyCore();
    auto pService = std::make_unique<CKSrvDovizivo>();
    CManager2d oManager;
    CScene2d oList;
    CText2d aTexts[2];
    for (CText2d& r : aTexts)
        ASSERT_GE(oList.AppendNode2d(&r), 0);
    CKZadude oSequence;
    oSequence.m_uLineCount = 3;
    pService->SetSequences({&oSequence});
    ASSERT_TRUE(pService->StartSequence(0));
    EXPECT_EQ(nullptr, pService->GetCurrentTextNode()); // no 2D manager
    oManager.SetScenes(&oList, nullptr, nullptr);
    oGetLegacyYellowPages()->SetManager2d(&oManager);
    EXPECT_EQ(&aTexts[0], pService->GetCurrentTextNode());
    oSequence.m_uCurrentLine = 1;
    EXPECT_EQ(&aTexts[1], pService->GetCurrentTextNode());
    oSequence.m_uCurrentLine = 2; // the list is shorter
    EXPECT_EQ(nullptr, pService->GetCurrentTextNode());
    pService->StopSequence();
    EXPECT_EQ(nullptr, pService->GetCurrentTextNode());
    // The manager and its list are locals, so both links are undone before they go out of scope;
    // the registry would otherwise keep a pointer to a dead manager.
    oGetLegacyYellowPages()->SetManager2d(nullptr);
    oManager.SetScenes(nullptr, nullptr, nullptr);
}
