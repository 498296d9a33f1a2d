/*
 * Checks how a video object placed in a level is stored as text and how it shows its video on the
 * game's UI desktop. The plain tests save an object, load the text into a fresh one and compare
 * members, once with the current form and once with text cut back to older versions. The fixture
 * tests write a file into a temporary folder, enter it in the "Videos" archive and add the object
 * to a scene that is already running. They then look at the picture, texture and decoder that
 * result. Members have to be set before the object is added, because its start happens inside that
 * call.
 */
#include "Engine/Cinematics/Video/oCVideoTestGo.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "TestHelpers.h"
#include "VideoTestFiles.h"

#include <gtest/gtest.h>

// The members go out and come back in their order.
TEST(oCVideoTestGo, StoresItsMembers)
{
    oCVideoTestGo oDefault;
    EXPECT_EQ(Text(oDefault.m_rrVideo.GetCategory()), "samples");
    EXPECT_EQ(Text(oDefault.m_rrVideo.GetPath()), "videos\\small.ogv");
    EXPECT_TRUE(oDefault.m_bEnableAudio);
    EXPECT_EQ(oDefault.m_fZoom, 1.0f);
    EXPECT_TRUE(oDefault.m_bLoop);
    EXPECT_EQ(oDefault.m_i2Pos, oCInt2(100, 100));

    // Each member gets a value other than its default, so a member that is skipped in saving or
    // loading shows up as a default in oRead.
    oCVideoTestGo oStored;
    oStored.m_rrVideo.Set(oSStringRef("Videos"), oSStringRef("clip.ogv"));
    oStored.m_bEnableAudio = false;
    oStored.m_fZoom = 0.5f;
    oStored.m_bLoop = false;
    oStored.m_i2Pos = oCInt2(-7, 33);
    const std::string sText = oSaveText(&oStored);
    oCVideoTestGo oRead;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oRead)) << sText;
    EXPECT_EQ(Text(oRead.m_rrVideo.GetPath()), "clip.ogv");
    EXPECT_FALSE(oRead.m_bEnableAudio);
    EXPECT_EQ(oRead.m_fZoom, 0.5f);
    EXPECT_FALSE(oRead.m_bLoop);
    EXPECT_EQ(oRead.m_i2Pos, oCInt2(-7, 33));
    // Saving the loaded object again must give the same text, which also covers what the single
    // checks above leave out, such as the category of the reference.
    EXPECT_EQ(oSaveText(&oRead), sText);
}

namespace
{
// A started scene with a level, in a game whose UI desktop is 1920 x 1080,
// and the "Videos" archive over a temporary folder.
class oCVideoTestGoFixture : public ::testing::Test
{
protected:
    // The scene is started with an empty level, so an object that a test adds later joins a
    // running game and can be inspected at once, without a frame in between.
    void SetUp() override
    {
        m_oDesktop.SetSize(1920, 1080);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_oGame.CreateUiDesktop();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Videos"), false);
        m_oScene.Attach(&m_oGame);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        m_oScene.Start();
    }
    // The levels go first, since their objects can still refer to videos and textures; the
    // libraries are emptied next and the archive is removed last.
    void TearDown() override
    {
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        oCVideo::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
    // Advances the scene by one step and keeps the total time in line with it: after a total of
    // 0.25 s, a step of 0.125 s passes 0.375 s.
    void Frame(float a_fDelta) { m_oScene.Frame(oSTime{a_fDelta, m_oScene.GetGameTime().m_fTotal + a_fDelta}); }

    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    oIGame m_oGame;
    oCFilesTestFolder m_oFolder;
    oCArchive* m_pArchive = nullptr;
    // Declared after m_oGame, to which it is attached, so it is destroyed before the game.
    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;
};
} // namespace

// At game start the video shows at its place, its picture's size times the
// zoom; each frame advances it; the stop takes the window and the texture.
TEST_F(oCVideoTestGoFixture, ShowsItsVideoAtItsPlace)
{
    oSSampleVideo oVideo = FlatVideo(4, 10);
    // Theora codes frames in blocks of 16, so a picture 360 high needs a frame of 368. The two
    // heights differ on purpose here: half of the picture is 180, the height expected below, while
    // half of the frame would be 184.
    oVideo.m_uFrameWidth = 640;
    oVideo.m_uFrameHeight = 368;
    oVideo.m_uPictureHeight = 360;
    oVideo.m_iQuality = 10;
    WriteBytes(m_oFolder.Native("clip.ogv"), oWriteSampleVideo(oVideo));
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("clip.ogv")), oSStringRef("clip.ogv"));
    auto* pGo = static_cast<oCVideoTestGo*>(oCreateSerializable(oCVideoTestGo::GetStaticMetaClass()));
    pGo->m_rrVideo.Set(oSStringRef("Videos"), oSStringRef("clip.ogv"));
    pGo->m_fZoom = 0.5f;
    pGo->m_bLoop = false;
    pGo->m_i2Pos = oCInt2(40, 60);
    m_pLevel->m_oLevel.AddObject(pGo);
    oCUIPicture* pPicture = pGo->GetPicture();
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->GetParent(), m_oGame.GetUiDesktop());
    EXPECT_EQ(pPicture->m_iX, 40);
    EXPECT_EQ(pPicture->m_iY, 60);
    EXPECT_EQ(pPicture->m_iWidth, 320);
    EXPECT_EQ(pPicture->m_iHeight, 180);
    oCVideo* pVideo = pGo->m_rrVideo.GetResource();
    ASSERT_NE(pVideo, nullptr);
    EXPECT_FALSE(pVideo->m_bLoop);
    // Eight steps of 0.125 s make exactly one second, longer than the four frames last. As the
    // loop is off, the decoder stays at its end; a looping video would be reopened and would no
    // longer report that it is finished.
    for (int i = 0; i < 8; ++i)
        Frame(0.125f);
    ASSERT_NE(pVideo->GetDecoder(), nullptr);
    EXPECT_TRUE(pVideo->GetDecoder()->IsFinished()) << "the frames advanced it to its end";
    pGo->GameStop();
    EXPECT_EQ(pGo->GetPicture(), nullptr);
    EXPECT_EQ(pGo->GetTexture(), nullptr);
    EXPECT_EQ(pVideo->GetDecoder(), nullptr);
}

// An empty or unresolved reference, or a file that fails to open, shows
// nothing.
TEST_F(oCVideoTestGoFixture, ShowsNothingWithoutAVideo)
{
    // A file without the Ogg signature is still found and loaded, because loading does not open
    // it. The failure comes only when the object opens the video, a later point than for
    // "absent.ogv", which has no archive entry.
    m_oFolder.Write("bad.ogv", "RIFF");
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("bad.ogv")), oSStringRef("bad.ogv"));
    for (const char* pPath : {"", "absent.ogv", "bad.ogv"})
    {
        auto* pGo = static_cast<oCVideoTestGo*>(oCreateSerializable(oCVideoTestGo::GetStaticMetaClass()));
        pGo->m_rrVideo.Set(oSStringRef(*pPath ? "Videos" : ""), oSStringRef(pPath));
        m_pLevel->m_oLevel.AddObject(pGo);
        EXPECT_EQ(pGo->GetPicture(), nullptr) << pPath;
        EXPECT_EQ(pGo->GetTexture(), nullptr) << pPath;
        // A frame must also pass without a picture to advance. The objects of earlier rounds stay
        // in the level, so the last round runs all three.
        Frame(0.1f);
    }
}

// An older object reads only the members its version had; the others keep
// their defaults.
TEST(oCVideoTestGo, ReadsTheMembersOfItsVersion)
{
    oCVideoTestGo oStored;
    oStored.m_rrVideo.Set(oSStringRef("Videos"), oSStringRef("clip.ogv"));
    oStored.m_bEnableAudio = false;
    oStored.m_fZoom = 0.5f;
    oStored.m_bLoop = false;
    oStored.m_i2Pos = oCInt2(-7, 33);
    const std::string sText = oSaveText(&oStored);
    // The members close the object: the position's two integers, the loop
    // flag, the zoom, the sound flag, one line each from its end.
    const std::string sVersion4 = "oCVideoTestGo[125332878](1.4)";
    // If the header were not found, the replacement in Older would change nothing and the cases
    // would read the current version. A change of the class version therefore stops the test here.
    ASSERT_NE(sText.find(sVersion4), std::string::npos) << sText;
    // Makes the text of an older save from the current one: it rewrites the version in the header
    // and cuts a_iDropped lines off the end of the object, keeping the closing brace.
    auto Older = [&](std::uint32_t a_uVersion, int a_iDropped)
    {
        std::string s = oReplaceFirst(sText, sVersion4, "oCVideoTestGo[125332878](1." + std::to_string(a_uVersion) + ")");
        std::size_t uEnd = s.rfind("\n}");
        // Each round moves uEnd back to the line break before; the minus one keeps rfind from
        // finding the same break again. With two dropped lines, uEnd ends up before the position's
        // first integer, and the brace follows the loop flag directly.
        for (int i = 0; i < a_iDropped; ++i)
            uEnd = s.rfind('\n', uEnd - 1);
        return s.substr(0, uEnd) + s.substr(s.rfind("\n}"));
    };
    // One older version, the number of lines its text lacks and the values expected after loading.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        int m_iDropped;
        bool m_bAudio;
        float m_fZoom;
        bool m_bLoop;
        oCInt2 m_i2Pos;
    };
    // Each version adds one member: sound in 1, zoom in 2, loop in 3, position in 4. The position
    // takes two lines, so version 3 drops 2 and version 0 drops 2 + 1 + 1 + 1 = 5. Members still
    // in the text show the stored values, the others the defaults.
    const oSCase aCases[] = {
        {0, 5, true, 1.0f, true, {100, 100}},
        {1, 4, false, 1.0f, true, {100, 100}},
        {2, 3, false, 0.5f, true, {100, 100}},
        {3, 2, false, 0.5f, false, {100, 100}},
    };
    for (const oSCase& r : aCases)
    {
        const std::string sOld = Older(r.m_uVersion, r.m_iDropped);
        oCVideoTestGo oRead;
        ASSERT_TRUE(oLoadText(sOld, &oRead)) << sOld;
        EXPECT_EQ(Text(oRead.m_rrVideo.GetPath()), "clip.ogv") << r.m_uVersion;
        EXPECT_EQ(oRead.m_bEnableAudio, r.m_bAudio) << r.m_uVersion;
        EXPECT_EQ(oRead.m_fZoom, r.m_fZoom) << r.m_uVersion;
        EXPECT_EQ(oRead.m_bLoop, r.m_bLoop) << r.m_uVersion;
        EXPECT_EQ(oRead.m_i2Pos, r.m_i2Pos) << r.m_uVersion;
    }
}
