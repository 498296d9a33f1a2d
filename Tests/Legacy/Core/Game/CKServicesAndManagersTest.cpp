/*
 * Starts the engine on small game and level files and checks which services the game loop calls,
 * in which order, and how a default manager changes levels. Two further tests work on objects
 * directly: what a default player writes for a save kind, and how the debug text buffer fills and
 * flushes. Service tests read a shared call log through Calls(), which also empties it, so they
 * call it once after startup and again after the step they check.
 */
#include "KGameTestHelpers.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Core/Game/CKServiceManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Services/IKService.h"
#include "Tools/LegacyRecords/oLegacyCameraRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cstring>

using KStrings = std::vector<std::string>;

class CKServicesTest : public KLegacyGameTest
{
protected:
    // Writes a game file that starts in level 1 and a level file whose run list is the argument,
    // then starts the engine. The records {1, 1}, {1, 2} and {1, 3} are the services that
    // oLegacyRef(1, n) names in such a list.
    void StartWithRunList(const std::vector<std::uint32_t>& a_rRunList)
    {
        WriteFile("GAME.KWN", oBuildLegacyGameFile(49, {{12, 49, oLegacyGameManagerData(1)}}));
        WriteFile("LVL001\\LVL01.KWN", oBuildLegacyLevelFile(1, 0,
                                                             {{0, 1, 0, 0, 0, {oLegacyRunListData(a_rRunList)}},
                                                              {1, 1, 0, 0, 0, {oLegacyLifeServiceData(oLegacyNoRef)}},
                                                              {1, 2, 0, 0, 0, {oLegacyCollisionServiceData({})}},
                                                              {1, 3, 0, 0, 0, {oLegacyCameraServiceData({})}}}));
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    }
};

TEST_F(CKServicesTest, ServicesRunInTheLevelFilesOrderOnceEach)
{
    const struct
    {
        std::vector<std::uint32_t> m_vRunList;
        KStrings m_vExpected;
    } aCases[] = {
        {{oLegacyRef(1, 3), oLegacyRef(1, 1), oLegacyRef(1, 2)}, {"Service3.Update", "Service1.Update", "Service2.Update"}},
        // A service named twice runs once; references to no service and to
        // an object that is no service are left out.
        {{oLegacyRef(1, 1), oLegacyRef(1, 2), oLegacyRef(1, 1), oLegacyNoRef, oLegacyRef(0, 1)},
         {"Service1.Update", "Service2.Update"}},
        {{}, {}},
    };
    for (const auto& rCase : aCases)
    {
        StartWithRunList(rCase.m_vRunList);
        // Drops the startup entries, leaving only what the next frame logs.
        Calls();
        ASSERT_TRUE(LegacyFrameStep());
        EXPECT_EQ(rCase.m_vExpected, Calls({"Service"}));
        // The engine has to be stopped before the next case rewrites the files and starts it
        // again.
        StopLegacyGame();
    }
}

TEST_F(CKServicesTest, PausedServicesDoNotUpdateButHearThePause)
{
    StartWithRunList({oLegacyRef(1, 3), oLegacyRef(1, 1), oLegacyRef(1, 2)});
    Calls();
    KGetGameLoop()->Pause();
    // A paused frame still succeeds, but the expected log holds no Update entry between the pauses
    // and the resumes.
    ASSERT_TRUE(LegacyFrameStep());
    KGetGameLoop()->Resume();
    EXPECT_EQ((KStrings{"Service3.Pause", "Service1.Pause", "Service2.Pause", "Service3.Resume", "Service1.Resume",
                        "Service2.Resume"}),
              Calls({"Service"}));
    CKServiceManager* pServices = KGetGameLoop()->GetServiceManager();
    EXPECT_EQ(nullptr, pServices->FindService(99));
    EXPECT_EQ(3, pServices->FindService(3)->GetClassId());
    // The level release reaches every service in identifier order.
    KGetGameLoop()->ReleaseLevelModules();
    // Service4 has no record in the level file and no place in the run list, yet it hears the
    // release. The order is 1 to 4, not the 3, 1, 2 of the run list.
    EXPECT_EQ((KStrings{"Service1.ReleaseLevel", "Service2.ReleaseLevel", "Service3.ReleaseLevel",
                        "Service4.ReleaseLevel"}),
              Calls({"Service"}));
}

TEST_F(CKServicesTest, WithoutALevelNoServiceUpdates)
{
    // The value -1 in the manager record means that no level is loaded at startup, so there is no
    // run list to follow.
    WriteFile("GAME.KWN", oBuildLegacyGameFile(49, {{12, 49, oLegacyGameManagerData(-1)}}));
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    Calls();
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ((KStrings{}), Calls({"Service"}));
}

TEST_F(CKServicesTest, TheDefaultGameManagerChangesLevelsBetweenFrames)
{
    StartWithRunList({});
    auto* pManager = dynamic_cast<CDefaultGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    EXPECT_EQ(5, pManager->GetGameConstant());
    EXPECT_EQ(6220u, pManager->GetPlayerClass());
    // Starts at 7 so that reading -1 afterwards proves the call wrote through the pointer.
    int iSlot = 7;
    EXPECT_EQ(0, pManager->GetChosenSlot(true, &iSlot));
    EXPECT_EQ(-1, iSlot);
    ASSERT_NE(nullptr, pManager->GetSaveFile());
    EXPECT_EQ(IKGameManager::SaveMemorySize, pManager->GetSaveMemory()->m_iCapacity);

    // A requested level change runs between frames and tells the game layer.
    static int s_iChanged = 0;
    // The callback is a plain function pointer, so its lambda cannot capture and the result goes
    // through a static. It is reset here because a static outlives one run of the test.
    s_iChanged = 0;
    KGetLegacyGameLayer().m_pfnLevelChanged = [](int a_iValue, int) { s_iChanged = 10 + a_iValue; };
    pManager->SetNextLevel(1);
    ASSERT_TRUE(LegacyFrameStep());
    // 10 means the callback ran with a first value of 0; had it not run, the result would still be
    // 0.
    EXPECT_EQ(10, s_iChanged);
    EXPECT_EQ(-1, pManager->GetNextLevel());
    EXPECT_TRUE(Loader()->IsLevelLoaded());
}

TEST_F(CKServicesTest, DefaultPlayersSaveTheirProgressOnlyInProgressSaves)
{
    oRestoreLegacyCore();
    CKDefaultPlayer oPlayer, oOther;
    oPlayer.m_uProgressFlags = 0x01020304;
    oPlayer.m_uRestoreMark = 5;
    // Only the progress kind writes bytes: the flags 0x01020304 with the lowest byte first, 4, 3,
    // 2, 1, then the mark 5 as a single byte. The other kinds write nothing and still return 1.
    const struct
    {
        int m_iKind;
        std::vector<std::uint8_t> m_vBytes;
    } aCases[] = {
        {KSaveCheckpoint, {}},
        {KSaveProgress, {4, 3, 2, 1, 5}},
        {KSaveOptions, {}},
        {KSaveGame, {}},
    };
    for (const auto& rCase : aCases)
    {
        KMemBytes oBytes({});
        EXPECT_EQ(1, oPlayer.Save(&oBytes.m_oFile, rCase.m_iKind));
        EXPECT_EQ(rCase.m_vBytes, oBytes.Used()) << rCase.m_iKind;
    }
    // The mark differs from that of the source, so the 9 found after CopyFrom shows that only the
    // flags were copied. Restart then clears both.
    oOther.m_uRestoreMark = 9;
    oOther.CopyFrom(oPlayer);
    EXPECT_EQ(0x01020304u, oOther.m_uProgressFlags);
    EXPECT_EQ(9, oOther.m_uRestoreMark);
    oOther.Restart();
    EXPECT_EQ(0u, oOther.m_uProgressFlags);
    EXPECT_EQ(0, oOther.m_uRestoreMark);
    EXPECT_TRUE(oPlayer.IsKindOf(6220) && oPlayer.IsKindOf(6156) && oPlayer.IsKindOf(12) && !oPlayer.IsKindOf(1022));
}

TEST_F(CKServicesTest, DebugLinesFillTheBufferUpToItsLastByte)
{
    // The library's character set needs a device that keeps pixels.
    GfxDeviceSetPixelMemory(true);
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Text is laid out on the current camera's frame buffer.
    GfxRaster* pFrame = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    GfxCamera* pView = GfxCameraCreate();
    ASSERT_TRUE(pFrame && pView);
    pView->m_pFrameBuffer = pFrame;
    pView->m_fNearPlane = 2.0f;
    g_pGfxEngine->m_pCurrentCamera = pView;
    CKDebugTextOut oOut;
    ASSERT_TRUE(oOut.HasCharset());
    EXPECT_EQ(0, oOut.GetLength());
    // A line costs its length plus one newline, and the total may reach 4095 at most. From 4094,
    // "b" needs 2 more and is dropped whole, while an empty line needs 1 and still fits.
    const std::string sLong(4093, 'a');
    oOut.AddLine(sLong.c_str()); // 4093 + 1 = 4094
    EXPECT_EQ(4094, oOut.GetLength());
    oOut.AddLine("b"); // would reach 4096: dropped
    EXPECT_EQ(4094, oOut.GetLength());
    oOut.AddLine(""); // reaches 4095
    EXPECT_EQ(4095, oOut.GetLength());
    // Flushing draws what was buffered on the character set, then resets.
    ASSERT_NE(nullptr, GfxCharsetBufferPrint(oOut.GetCharset(), "ab", 0, 0, false, 1.0f));
    ASSERT_EQ(2, GfxCharsetBufferedCount());
    oOut.Flush();
    EXPECT_EQ(0, GfxCharsetBufferedCount());
    // After a flush the buffer holds one newline instead of being empty, so adding "x" gives 1 + 2
    // = 3 characters.
    EXPECT_STREQ("\n", oOut.GetText());
    oOut.AddLine("x");
    EXPECT_STREQ("\nx\n", oOut.GetText());
    EXPECT_EQ(3, oOut.GetLength());
    // The engine must let go of the camera before it is destroyed, and the camera goes before the
    // raster it draws into.
    g_pGfxEngine->m_pCurrentCamera = nullptr;
    GfxCameraDestroy(pView);
    GfxRasterDestroy(pFrame);
    GfxDeviceSetPixelMemory(false);
}
