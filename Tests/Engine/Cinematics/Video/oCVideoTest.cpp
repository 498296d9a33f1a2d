#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Engine/Cinematics/Video/oCVideo.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "TestHelpers.h"
#include "VideoTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The "Videos" archive over a temporary folder.
class oCVideoTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Videos"), false); }
    void TearDown() override
    {
        m_rVideo.ReleaseResource();
        oCVideo::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
    void AddVideo(const char* a_pName, const oSSampleVideo& a_rVideo)
    {
        WriteBytes(m_oFolder.Native(a_pName), oWriteSampleVideo(a_rVideo));
        m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine(a_pName)), oSStringRef(a_pName));
    }
    oCVideo* Resolve(const char* a_pName)
    {
        m_rVideo.Set(oSStringRef("Videos"), oSStringRef(a_pName));
        m_rVideo.Resolve();
        return m_rVideo.GetResource();
    }
    // The first pixel's Y of a YUVA picture.
    static int FirstY(const oCTexture& a_rTexture) { return a_rTexture.m_pLockedData ? a_rTexture.m_pLockedData[0] : -1; }

    oCFilesTestFolder m_oFolder;
    oCArchive* m_pArchive = nullptr;
    oCTResourceRef<oCVideo> m_rVideo;
};
} // namespace

// Loading keeps the path of a file that exists; a missing file, an
// unclaimed extension or a refused file gives no decoder; ".webm" is read
// as ".ogv".
TEST_F(oCVideoTest, LoadingAndOpening)
{
    AddVideo("clip.ogv", FlatVideo(3));
    m_oFolder.Write("clip.mp4", "not a video");
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("clip.mp4")), oSStringRef("clip.mp4"));
    m_oFolder.Write("bad.ogv", "OggS but nothing else will do");
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("bad.ogv")), oSStringRef("bad.ogv"));
    m_oFolder.Write("riff.ogv", "RIFF");
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("riff.ogv")), oSStringRef("riff.ogv"));

    oCVideo* pVideo = Resolve("absent.ogv");
    EXPECT_TRUE(pVideo == nullptr || !pVideo->IsLoaded());

    pVideo = Resolve("clip.webm");
    ASSERT_NE(pVideo, nullptr);
    ASSERT_TRUE(pVideo->IsLoaded());
    EXPECT_EQ(Text(pVideo->GetPath()), m_oFolder.Native("clip.ogv"));
    EXPECT_EQ(pVideo->GetDecoder(), nullptr) << "loading does not open the file";
    ASSERT_TRUE(pVideo->Open(0.0f));
    ASSERT_NE(pVideo->GetDecoder(), nullptr);
    EXPECT_TRUE(pVideo->GetDecoder()->m_bOpened);
    EXPECT_TRUE(pVideo->GetDecoder()->m_bWithSound);
    EXPECT_EQ(pVideo->GetDecoder()->m_fPlayTime, 0.0f);
    std::int32_t aiRect[4];
    pVideo->GetPictureRect(aiRect);
    EXPECT_EQ(aiRect[2], 32);
    EXPECT_EQ(aiRect[3], 32);
    // Closing twice is harmless; opening again makes a new decoder.
    pVideo->Close();
    pVideo->Close();
    EXPECT_EQ(pVideo->GetDecoder(), nullptr);
    pVideo->GetPictureRect(aiRect);
    EXPECT_EQ(aiRect[0] | aiRect[1] | aiRect[2] | aiRect[3], 0);
    EXPECT_FALSE(pVideo->CreateTexture().Get());
    ASSERT_TRUE(pVideo->Open(0.0f));
    pVideo->Close();

    for (const char* pName : {"clip.mp4", "riff.ogv"})
    {
        pVideo = Resolve(pName);
        ASSERT_NE(pVideo, nullptr) << pName;
        EXPECT_TRUE(pVideo->IsLoaded()) << pName;
        EXPECT_FALSE(pVideo->Open(0.0f)) << pName;
        EXPECT_EQ(pVideo->GetDecoder(), nullptr) << pName;
        EXPECT_FALSE(pVideo->CreateTexture().Get()) << pName;
    }
    // An Ogg file with no picture stream opens without a texture.
    pVideo = Resolve("bad.ogv");
    ASSERT_TRUE(pVideo->Open(0.0f));
    EXPECT_FALSE(pVideo->CreateTexture().Get());
    pVideo->Close();
}

// The video class's filter: its own patterns, then the decoders'.
TEST_F(oCVideoTest, TheFileFilterEndsWithTheDecodersExtensions)
{
    const oCString* pFilter = oFindResourceFileFilter(oCVideo::GetStaticMetaClass());
    ASSERT_NE(pFilter, nullptr);
    EXPECT_EQ(Text(*pFilter), "*.ogv;*.webm;*.ogv");
}

// The texture starts black in the picture format: YUVA black is 0, 128,
// 128; RGBA black 0, 0, 0.
TEST_F(oCVideoTest, TheNewTextureIsTheFormatsBlack)
{
    AddVideo("clip.ogv", FlatVideo(2));
    oCVideo* pVideo = Resolve("clip.ogv");
    ASSERT_NE(pVideo, nullptr);
    for (std::int32_t iFormat : {1, 0})
    {
        pVideo->m_iPictureFormat = iFormat;
        ASSERT_TRUE(pVideo->Open(0.0f));
        oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
        ASSERT_NE(pTexture.Get(), nullptr);
        EXPECT_EQ(pTexture->GetWidth(), 32);
        EXPECT_EQ(pTexture->GetHeight(), 32);
        EXPECT_EQ(pVideo->GetTexture(), pTexture.Get());
        ASSERT_NE(pTexture->m_pLockedData, nullptr);
        const std::uint8_t aBlack[4] = {0, std::uint8_t(iFormat ? 128 : 0), std::uint8_t(iFormat ? 128 : 0), 255};
        for (std::size_t uAt : {std::size_t(0), std::size_t(32 * 32 - 1)})
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(pTexture->m_pLockedData[uAt * 4 + std::size_t(i)], aBlack[i]) << iFormat;
        pVideo->Close();
    }
}

// A looping video of one second in steps of 0.4 s: the pictures for 0.4 s
// and 0.8 s, the reopening at 1.2 s (past the end), the picture for 0.4 s
// again. A picture is uploaded only when it is new.
TEST_F(oCVideoTest, ALoopingVideoIsReopenedAtItsEnd)
{
    AddVideo("clip.ogv", FlatVideo(10));
    oCVideo* pVideo = Resolve("clip.ogv");
    ASSERT_NE(pVideo, nullptr);
    pVideo->m_iPictureFormat = 1;
    pVideo->m_bLoop = true;
    ASSERT_TRUE(pVideo->Open(0.0f));
    oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
    ASSERT_NE(pTexture.Get(), nullptr);
    // The picture shown at 0.4 s is the one from 0.4 s to 0.5 s.
    pVideo->Update(0.4f, pTexture.Get());
    EXPECT_TRUE(NearSample(FirstY(*pTexture.Get()), FlatFrameY(4))) << FirstY(*pTexture.Get());
    EXPECT_NE(pTexture->m_uDirtyFlags & oTEXTURE_DIRTY_PIXELS, 0u) << "a new picture is uploaded";
    pVideo->Update(0.4f, pTexture.Get());
    EXPECT_TRUE(NearSample(FirstY(*pTexture.Get()), FlatFrameY(8))) << FirstY(*pTexture.Get());
    const oIVideoDecoder* pDecoder = pVideo->GetDecoder();
    pVideo->Update(0.4f, pTexture.Get());
    EXPECT_EQ(pVideo->GetDecoder(), pDecoder) << "the same decoder, reopened";
    EXPECT_EQ(pVideo->GetDecoder()->m_fPlayTime, 0.0f);
    EXPECT_FALSE(pVideo->GetDecoder()->IsFinished());
    EXPECT_FALSE(pVideo->m_bFinished);
    pVideo->Update(0.4f, pTexture.Get());
    EXPECT_TRUE(NearSample(FirstY(*pTexture.Get()), FlatFrameY(4))) << FirstY(*pTexture.Get());
    // A step inside the shown frame uploads nothing.
    pVideo->Update(0.0f, pTexture.Get());
    EXPECT_EQ(pTexture->m_uDirtyFlags & oTEXTURE_DIRTY_PIXELS, 0u);
    pVideo->Close();
}

// Without the loop the video stops on its last picture and its decoder
// reports the end.
TEST_F(oCVideoTest, AVideoWithoutLoopEnds)
{
    AddVideo("clip.ogv", FlatVideo(3));
    oCVideo* pVideo = Resolve("clip.ogv");
    ASSERT_TRUE(pVideo->Open(0.0f));
    oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
    for (int i = 0; i < 6; ++i)
        pVideo->Update(0.1f, pTexture.Get());
    EXPECT_TRUE(pVideo->GetDecoder()->IsFinished());
    pVideo->Close();
}

// A loop whose file no longer opens ends the video rather than decoding a
// closed file.
TEST_F(oCVideoTest, ALoopWhoseReopeningFailsEndsTheVideo)
{
    AddVideo("clip.ogv", FlatVideo(2));
    oCVideo* pVideo = Resolve("clip.ogv");
    pVideo->m_bLoop = true;
    ASSERT_TRUE(pVideo->Open(0.0f));
    oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
    pVideo->Update(0.1f, pTexture.Get());
    std::filesystem::remove(m_oFolder.Native("clip.ogv"));
    for (int i = 0; i < 4; ++i)
        pVideo->Update(0.1f, pTexture.Get());
    EXPECT_TRUE(pVideo->m_bFinished);
    ASSERT_NE(pVideo->GetDecoder(), nullptr);
    EXPECT_FALSE(pVideo->GetDecoder()->m_bOpened);
    pVideo->Close();
}

namespace
{
// A decoder that reports the video over at once.
class oCOverDecoder : public oIVideoDecoder
{
public:
    static int s_iDecodes;
    oSSize GetFrameSize() const override { return {2, 2}; }
    oSSize GetPictureSize() const override { return {2, 2}; }
    oSSize GetPictureOffset() const override { return {}; }
    bool Open(oSStringRef, bool) override { return true; }
    void Close() override {}
    void Rewind(float) override {}
    void Stop() override {}
    std::int32_t DecodeTo(const oSDecodeTime&, std::uint8_t*) override
    {
        ++s_iDecodes;
        return Finished;
    }
    bool IsFinished() const override { return false; }
};
int oCOverDecoder::s_iDecodes = 0;
} // namespace

// A video whose decoder answered that it is over ignores further updates
// until it is opened again.
TEST_F(oCVideoTest, AFinishedVideoIgnoresUpdates)
{
    oRegisterVideoDecoder(oSStringRef(".over"), [] { return static_cast<oIVideoDecoder*>(new oCOverDecoder()); });
    m_oFolder.Write("clip.over", "x");
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("clip.over")), oSStringRef("clip.over"));
    oCVideo* pVideo = Resolve("clip.over");
    ASSERT_TRUE(pVideo->Open(0.0f));
    oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
    oCOverDecoder::s_iDecodes = 0;
    for (int i = 0; i < 3; ++i)
        pVideo->Update(0.1f, pTexture.Get());
    EXPECT_EQ(oCOverDecoder::s_iDecodes, 1);
    EXPECT_TRUE(pVideo->m_bFinished);
    ASSERT_TRUE(pVideo->Open(0.0f));
    EXPECT_FALSE(pVideo->m_bFinished);
    pVideo->Update(0.1f, pTexture.Get());
    EXPECT_EQ(oCOverDecoder::s_iDecodes, 2);
    pVideo->Close();
    // The registry as the hook left it.
    oClearVideoDecoders();
    oRegisterVideoDecoder(oSStringRef(".ogv"), [] { return static_cast<oIVideoDecoder*>(new oCTheoraVideoDecoder()); });
}

// The seven videos of the front end.
TEST(oCVideoGlobals, TheFrontEndsVideos)
{
    const char* const apNames[] = {"Stellic.ogv",
                                   "Vemlo.ogv",
                                   "Trabex.ogv",
                                   "Fmod.ogv",
                                   "Intro_934x694_30FPS_Q5.ogv",
                                   "Intro_1280x720_30FPS.mp4",
                                   "Intro_480x228_30FPS_Q5.ogv"};
    for (std::uint32_t i = 0; i < oCVideo::GlobalVideoCount; ++i)
    {
        EXPECT_EQ(Text(oCVideo::GetGlobalRef(i).GetCategory()), "Videos") << i;
        EXPECT_EQ(Text(oCVideo::GetGlobalRef(i).GetPath()), apNames[i]) << i;
    }
}
