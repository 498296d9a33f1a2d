#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Cinematics/Video/oCVideoGs.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Platform/Audio/oAudioDecoder.h"
#include "VideoTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Fit keeps the ratio with the wider side filling; stretch fills; native
// keeps the size, clipped to the desktop and centred.
TEST(oCVideoGs, PlacesThePictureByTheScaleMode)
{
    struct oSCase
    {
        std::int32_t m_iMode, m_iW, m_iH, m_iDesktopW, m_iDesktopH;
        std::int32_t m_aiPlace[4];
    };
    const oSCase aCases[] = {
        {oCVideoGs::ScaleFit, 934, 694, 1920, 1080, {233, 0, 1453, 1080}},
        {oCVideoGs::ScaleFit, 934, 694, 800, 600, {0, 2, 800, 594}},
        {oCVideoGs::ScaleFit, 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
        {oCVideoGs::ScaleFit, 100, 400, 800, 600, {325, 0, 150, 600}},
        {oCVideoGs::ScaleStretch, 934, 694, 1920, 1080, {0, 0, 1920, 1080}},
        {oCVideoGs::ScaleNative, 934, 694, 800, 600, {0, 0, 800, 600}},
        {oCVideoGs::ScaleNative, 640, 360, 1920, 1080, {640, 360, 640, 360}},
        {oCVideoGs::ScaleNative, 2000, 100, 800, 600, {0, 250, 800, 100}},
    };
    for (const oSCase& r : aCases)
    {
        std::int32_t aiPlace[4] = {-1, -1, -1, -1};
        oCVideoGs::PlacePicture(r.m_iMode, r.m_iW, r.m_iH, r.m_iDesktopW, r.m_iDesktopH, aiPlace);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(aiPlace[i], r.m_aiPlace[i]) << r.m_iMode << " " << r.m_iW << "x" << r.m_iH << " on " << r.m_iDesktopW
                                                  << "x" << r.m_iDesktopH << " [" << i << "]";
    }
}

namespace
{
// A game with a UI desktop of 1920 x 1080, the "Videos" archive over a
// temporary folder and a clock the test moves.
class oCVideoGsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oDesktop.SetSize(1920, 1080);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_oGame.CreateUiDesktop();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Videos"), false);
        // The render side's texture sizes, as pictures read them.
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = [](const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
        {
            const auto* pTexture = static_cast<const oCTexture*>(a_pTexture);
            a_riWidth = pTexture ? pTexture->GetWidth() : 0;
            a_riHeight = pTexture ? pTexture->GetHeight() : 0;
            return a_riWidth > 0 && a_riHeight > 0;
        };
        oSetUIWindowResourceCalls(&oCalls);
    }
    void TearDown() override
    {
        oSetUIWindowResourceCalls(nullptr);
        m_oGame.PopAllStates(m_oTime);
        oCVideo::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
    void AddFile(const char* a_pName, const std::vector<std::uint8_t>& a_rvBytes)
    {
        WriteBytes(m_oFolder.Native(a_pName), a_rvBytes);
        m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine(a_pName)), oSStringRef(a_pName));
    }
    oCVideoGs* Push(const char* a_pVideo, const char* a_pMusic = nullptr)
    {
        auto* pState = oMetaNew<oCVideoGs>();
        if (a_pVideo)
            pState->m_rVideo.Set(oSStringRef("Videos"), oSStringRef(a_pVideo));
        if (a_pMusic)
            pState->m_rMusic.Set(oSStringRef("Videos"), oSStringRef(a_pMusic));
        pState->m_fMinimumTime = 1.0f;
        pState->m_iPictureFormat = 1;
        m_oGame.PushState(m_oTime, pState);
        return pState;
    }
    void Frame(float a_fDelta)
    {
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        m_oGame.Update(m_oTime);
    }
    oCUIWindow* DesktopWindow() const
    {
        oCGameUiDesktop* pUi = m_oGame.GetUiDesktop();
        oCUIWindow* pLayer = pUi ? pUi->GetLayerWindow(-1) : nullptr;
        return pLayer ? pLayer : pUi;
    }

    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    oIGame m_oGame;
    oSTime m_oTime;
    oCFilesTestFolder m_oFolder;
    oCArchive* m_pArchive = nullptr;
};
} // namespace

// The video shows fitted over a black background, advances each update and
// ends the state in the update that finds the file exhausted; leaving
// closes everything.
TEST_F(oCVideoGsTest, ShowsTheVideoUntilItsEnd)
{
    oSSampleVideo oVideo = FlatVideo(5, 8);
    oVideo.m_uFrameWidth = 944;
    oVideo.m_uFrameHeight = 704;
    oVideo.m_uPictureX = 4;
    oVideo.m_uPictureY = 6;
    oVideo.m_uPictureWidth = 934;
    oVideo.m_uPictureHeight = 694;
    oVideo.m_iQuality = 10;
    AddFile("intro.ogv", oWriteSampleVideo(oVideo));
    oCUIWindow* pDesktop = DesktopWindow();
    ASSERT_NE(pDesktop, nullptr);
    ASSERT_EQ(pDesktop->m_iWidth, 1920);
    ASSERT_EQ(pDesktop->m_iHeight, 1080);
    oCVideoGs* pState = Push("intro.ogv");
    ASSERT_FALSE(pState->IsFinished());
    oCUIPicture* pPicture = pState->GetPicture();
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->GetParent(), pDesktop);
    EXPECT_EQ(pPicture->m_iX, 233);
    EXPECT_EQ(pPicture->m_iY, 0);
    EXPECT_EQ(pPicture->m_iWidth, 1453);
    EXPECT_EQ(pPicture->m_iHeight, 1080);
    EXPECT_TRUE(pPicture->IsVisible());
    EXPECT_EQ(pPicture->GetTexture(), pState->GetTexture());
    // Only the picture region of the coded frame shows.
    EXPECT_FLOAT_EQ(pPicture->m_afCorners[0], 4.0f / 944.0f);
    EXPECT_FLOAT_EQ(pPicture->m_afCorners[1], 6.0f / 704.0f);
    EXPECT_FLOAT_EQ(pPicture->m_afCorners[4], 938.0f / 944.0f);
    EXPECT_FLOAT_EQ(pPicture->m_afCorners[5], 700.0f / 704.0f);
    oCUIPicture* pBackground = pState->GetBackgroundPicture();
    ASSERT_NE(pBackground, nullptr);
    EXPECT_EQ(pBackground->m_oTint, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pBackground->m_iWidth, 1920);
    // The picture lies over the background.
    oCUIWindow* pLast = nullptr;
    for (oCUIWindow* pChild : pDesktop->GetChildren())
        pLast = pChild;
    EXPECT_EQ(pLast, pPicture);

    int iUpdates = 0;
    while (m_oGame.GetStateCount() != 0 && iUpdates < 20)
    {
        Frame(0.125f);
        ++iUpdates;
    }
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(iUpdates, 6) << "five pictures, then the update that finds the end";
    for (oCUIWindow* pChild : pDesktop->GetChildren())
        EXPECT_TRUE(pChild != pPicture && pChild != pBackground);
}

// A skip counts from the second update and after the minimum time.
TEST_F(oCVideoGsTest, SkipsAfterTheMinimumTimeOnly)
{
    static bool s_bSkip = false;
    oCVideoGs* pState = Push(nullptr);
    pState->SetDismissQuery({nullptr, [](void*) { return s_bSkip; }});
    s_bSkip = true;
    Frame(1.5f);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u) << "the first update takes no skip";
    s_bSkip = false;
    for (int i = 0; i < 4; ++i)
        Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u) << "no skip asked";
    // Entered again: before the minimum time a skip is ignored.
    m_oGame.PopAllStates(m_oTime);
    pState = Push(nullptr);
    pState->SetDismissQuery({nullptr, [](void*) { return s_bSkip; }});
    s_bSkip = true;
    Frame(0.1f);
    Frame(0.5f);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u) << "0.6 s in";
    Frame(0.5f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u) << "1.1 s in";
    s_bSkip = false;
}

// What cannot be shown ends the state at entry, before any window, and
// without the music.
TEST_F(oCVideoGsTest, FailuresEndTheStateAtEntry)
{
    oSAudioPcm oTone;
    oTone.m_uRate = 22050;
    oTone.m_uChannels = 1;
    oTone.m_afSamples.assign(2205, 0.25f);
    // An Ogg file of sound alone opens with a picture of 0 by 0.
    AddFile("silent.ogv", oEncodeOgg(oTone));
    AddFile("riff.ogv", {'R', 'I', 'F', 'F', 1, 2, 3, 4});
    AddFile("clip.ogv", oWriteSampleVideo(FlatVideo(3)));
    std::filesystem::create_directory(m_oFolder.Native("folder.ogv"));
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("folder.ogv")), oSStringRef("folder.ogv"));
    // What is said (through the run's fault report) of a file the root
    // holds and that cannot be used; a file the root does not hold is
    // skipped unsaid.
    struct oSCase
    {
        const char* m_pWhat;
        const char* m_pVideo;
        const char* m_pMusic;
        const char* m_pSaid; // null: nothing
    };
    const oSCase aCases[] = {
        {"a missing video", "absent.ogv", nullptr, nullptr},
        {"a refused file", "riff.ogv", nullptr, "riff.ogv is damaged; the video is skipped"},
        {"a folder", "folder.ogv", nullptr, "folder.ogv is a folder; the video is skipped"},
        {"a picture of 0 by 0", "silent.ogv", nullptr, "silent.ogv is damaged; the video is skipped"},
        {"a missing music", "clip.ogv", "absent.ogg", nullptr},
    };
    oCUIWindow* pDesktop = DesktopWindow();
    ASSERT_NE(pDesktop, nullptr);
    auto Children = [pDesktop]
    {
        std::uint32_t uCount = 0;
        for (oCUIWindow* pChild : pDesktop->GetChildren())
            uCount += pChild != nullptr;
        return uCount;
    };
    const std::uint32_t uChildren = Children();
    for (const oSCase& r : aCases)
    {
        // The stack removes a state that finished at entry at once.
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        Push(r.m_pVideo, r.m_pMusic);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_oGame.GetStateCount(), 0u) << r.m_pWhat;
        EXPECT_EQ(oGetRunExitCode(), r.m_pSaid ? oRunFaultExitCode : 0) << r.m_pWhat << "\n" << sSaid;
        if (r.m_pSaid)
            EXPECT_NE(sSaid.find(r.m_pSaid), std::string::npos) << r.m_pWhat << "\n" << sSaid;
        else
            EXPECT_EQ(sSaid.find("Video "), std::string::npos) << r.m_pWhat << "\n" << sSaid;
        oClearRunExitCode();
        EXPECT_EQ(Children(), uChildren) << r.m_pWhat << ": the windows went with it";
        if (r.m_pMusic)
        {
            oCTResourceRef<oCMusic> rMusic;
            rMusic.Set(oSStringRef("Videos"), oSStringRef(r.m_pMusic));
            rMusic.Resolve();
            EXPECT_TRUE(rMusic.GetResource() == nullptr || !rMusic.GetResource()->m_bPlaying) << r.m_pWhat;
        }
        oCTResourceRef<oCVideo> rVideo;
        rVideo.Set(oSStringRef("Videos"), oSStringRef(r.m_pVideo));
        rVideo.Resolve();
        EXPECT_TRUE(rVideo.GetResource() == nullptr || rVideo.GetResource()->GetDecoder() == nullptr)
            << r.m_pWhat << ": the video is closed";
    }
}


// A video that opened but turns out damaged as it plays (cut short, a page
// that fails its check) is said once with its file in the update that finds
// it, through the run's fault report, and the state ends there; the whole
// file plays to its end unsaid.
TEST_F(oCVideoGsTest, DamageFoundWhilePlayingIsSaidAndEndsTheState)
{
    oSSampleVideo oVideo = FlatVideo(40);
    oVideo.m_fnSamples = [](std::uint32_t a_uFrame, std::uint32_t a_uX, std::uint32_t a_uY)
    { return oSSampleVideoSamples{std::uint8_t((a_uX * 7 + a_uY * 13 + a_uFrame * 31) & 0xFF), 128, 128}; };
    const std::vector<std::uint8_t> vWhole = oWriteSampleVideo(oVideo);
    std::vector<std::uint8_t> vInverted = vWhole;
    for (std::size_t i = vWhole.size() / 2; i < vWhole.size() / 2 + 16; ++i)
        vInverted[i] = std::uint8_t(~vInverted[i]);
    AddFile("whole.ogv", vWhole);
    AddFile("halved.ogv", std::vector<std::uint8_t>(vWhole.begin(), vWhole.begin() + std::ptrdiff_t(vWhole.size() / 2)));
    AddFile("inverted.ogv", vInverted);
    struct oSCase
    {
        const char* m_pVideo;
        const char* m_pSaid; // null: nothing
    };
    const oSCase aCases[] = {
        {"whole.ogv", nullptr},
        {"halved.ogv", "halved.ogv is damaged; the rest of the video is skipped"},
        {"inverted.ogv", "inverted.ogv is damaged; the rest of the video is skipped"},
    };
    for (const oSCase& r : aCases)
    {
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        Push(r.m_pVideo);
        int iUpdates = 0;
        for (; m_oGame.GetStateCount() != 0 && iUpdates < 100; ++iUpdates)
            Frame(0.1f);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_oGame.GetStateCount(), 0u) << r.m_pVideo;
        EXPECT_EQ(oGetRunExitCode(), r.m_pSaid ? oRunFaultExitCode : 0) << r.m_pVideo << "\n" << sSaid;
        if (r.m_pSaid)
        {
            const std::size_t uAt = sSaid.find(r.m_pSaid);
            EXPECT_NE(uAt, std::string::npos) << r.m_pVideo << "\n" << sSaid;
            EXPECT_EQ(sSaid.find(r.m_pSaid, uAt + 1), std::string::npos) << r.m_pVideo << ": said once\n" << sSaid;
            EXPECT_LT(iUpdates, 40) << r.m_pVideo << ": the state ends where the damage is found";
        }
        else
            EXPECT_EQ(sSaid.find("Video "), std::string::npos) << r.m_pVideo << "\n" << sSaid;
        oClearRunExitCode();
        m_oGame.PopAllStates(m_oTime);
    }
}
