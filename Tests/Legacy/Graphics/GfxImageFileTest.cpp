/*
 * Exercises reading images and textures from disk: building candidate paths from the search path,
 * choosing a reader by extension, and filling mip levels. GfxImageFileTest starts an engine, a
 * file system and a reader for the tiny .raw format, then gives each test a temporary folder to
 * fill through WriteRaw. The search tests need no files: a callback appends every candidate to
 * s_vGfxCandidates, which outlives a search and so is cleared before each one. The texture tests
 * read texels back through GfxFirstPixel, so the colour tells which file a level came from.
 */
#include "Legacy/Graphics/Textures/GfxImageFile.h"

#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A test image format ".raw": a byte of width, a byte of height, then RGBA rows.
GfxImage* GfxReadRaw(const char* a_pPath)
{
    // A file that cannot be opened leaves the string empty, so it ends at the size check below and
    // reads as null.
    std::ifstream oIn(a_pPath, std::ios::binary);
    const std::string sBytes((std::istreambuf_iterator<char>(oIn)), {});
    if (sBytes.size() < 2)
        return nullptr;
    // The casts go through an unsigned byte so that a side of 128 to 255 does not turn negative
    // where char is signed.
    const int iWidth = std::uint8_t(sBytes[0]), iHeight = std::uint8_t(sBytes[1]);
    // The length must match exactly: a 2x1 image takes 2 + 2 * 1 * 4 = 10 bytes, and a longer or
    // shorter file is refused before any image is created.
    if (sBytes.size() != 2 + std::size_t(iWidth * iHeight * 4))
        return nullptr;
    GfxImage* pImage = GfxImageCreate(iWidth, iHeight, 32);
    GfxImageAllocatePixels(pImage);
    for (int y = 0; y < iHeight; ++y)
        std::memcpy(pImage->m_pPixels + y * pImage->m_iStride, sBytes.data() + 2 + y * iWidth * 4, std::size_t(iWidth) * 4);
    return pImage;
}

std::vector<std::string> s_vGfxCandidates;
int GfxRecordCandidate(char* a_pPath, void*)
{
    s_vGfxCandidates.emplace_back(a_pPath);
    // Returning 1 lets the search go on to the next folder, which is how one search can record
    // several candidates.
    return 1;
}

// Records the candidate; the first one sets the search path named by a_pData
// (one long enough to move the path's buffer).
int GfxRecordCandidateAndSetThePath(char* a_pPath, void* a_pData)
{
    s_vGfxCandidates.emplace_back(a_pPath);
    // The size works as a first-call check only when the list was cleared before the search.
    if (s_vGfxCandidates.size() == 1)
        GfxImageSetPath(static_cast<const char*>(a_pData));
    return 1;
}

// Every test gets its own engine, file system and folder. If an assertion in SetUp fails, the test
// body is skipped but TearDown still runs, so TearDown has to cope with a half-finished setup.
class GfxImageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Switched on before the engine starts and off after it is destroyed, so the setting does
        // not change during the engine's life.
        GfxDeviceSetPixelMemory(true);
        m_pEngine = std::make_unique<GfxStartedEngine>();
        ASSERT_TRUE(m_pEngine->Started());
        GfxFsManagerInit();
        GfxFileSystem* pSystem = GfxWin32FsCreate();
        ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
        GfxFsUseWin32AsDefault();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_oRoot = std::filesystem::temp_directory_path() / ("GfxImageFile-" + std::to_string(::getpid()));
        m_oFolder = m_oRoot / "images";
        std::filesystem::create_directories(m_oFolder);
        ASSERT_EQ(1, GfxImageRegisterFileFormat("raw", &GfxReadRaw, nullptr));
    }
    void TearDown() override
    {
        GfxFsManagerShutdown();
        m_pEngine.reset();
        GfxDeviceSetPixelMemory(false);
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code oError;
        std::filesystem::remove_all(m_oRoot, oError);
    }
    // A raw image of one colour (RGBA as 0xAABBGGRR).
    void WriteRaw(const std::filesystem::path& a_oPath, int a_iWidth, int a_iHeight, std::uint32_t a_uColour) const
    {
        std::ofstream oOut(a_oPath, std::ios::binary);
        // Each side is stored in one byte, so sizes above 255 would not survive the round trip
        // through GfxReadRaw.
        oOut.put(char(a_iWidth)).put(char(a_iHeight));
        for (int i = 0; i < a_iWidth * a_iHeight; ++i)
            oOut.write(reinterpret_cast<const char*>(&a_uColour), 4);
    }
    // The search joins folder and name without adding a separator ("a\\" and "x.raw" give
    // "a\\x.raw"), so the folder must end in one.
    std::string FolderPath() const { return m_oFolder.string() + "/"; }

    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::filesystem::path m_oRoot, m_oFolder;
};

// Copies a locked raster level into a 32-bit image and returns its first four bytes as one word. A
// failed lock, allocation or copy gives 0, which differs from every colour the tests expect.
std::uint32_t GfxFirstPixel(GfxRaster* a_pRaster, std::int32_t a_iLevel)
{
    std::uint32_t uPixel = 0;
    if (GfxRasterLock(GfxRasterLockRead, a_pRaster, a_iLevel))
    {
        GfxImage* pImage = GfxImageCreate(a_pRaster->m_iWidth, a_pRaster->m_iHeight, 32);
        if (GfxImageAllocatePixels(pImage) && GfxImageSetFromRaster(pImage, a_pRaster))
            std::memcpy(&uPixel, pImage->m_pPixels, 4);
        GfxImageDestroy(pImage);
    }
    GfxRasterUnlock(a_pRaster);
    return uPixel;
}
} // namespace

TEST_F(GfxImageFileTest, TheSearchPathGivesItsCandidatesInOrder)
{
    ASSERT_NE(nullptr, GfxImageSetPath("a\\;b\\"));
    struct SCase
    {
        const char* m_pName;
        std::vector<std::string> m_vCandidates;
    };
    const SCase aCases[] = {
        {"x.raw", {"a\\x.raw", "b\\x.raw"}},
        {"c:x.raw", {"c:x.raw"}},
        {"\\x.raw", {"\\x.raw"}},
    };
    for (const SCase& rCase : aCases)
    {
        s_vGfxCandidates.clear();
        // This compares addresses, not text: when the callback accepts every candidate, the search
        // must hand back the caller's own pointer.
        EXPECT_EQ(rCase.m_pName, GfxImagePathSearch(rCase.m_pName, 5, &GfxRecordCandidate, nullptr));
        EXPECT_EQ(rCase.m_vCandidates, s_vGfxCandidates) << rCase.m_pName;
    }
    GfxImageSetPath("");
    s_vGfxCandidates.clear();
    GfxImagePathSearch("x.raw", 5, &GfxRecordCandidate, nullptr);
    EXPECT_EQ(std::vector<std::string>{"x.raw"}, s_vGfxCandidates);
    // A long path grows the buffer.
    const std::string sLong(600, 'p');
    ASSERT_NE(nullptr, GfxImageSetPath(sLong.c_str()));
    EXPECT_EQ(sLong, GfxImageGetPath());
}

// A candidate's callback that sets the search path (its buffer grown and
// moved, or the same length) leaves the search on the folders it started
// with; the next search takes the new path.
TEST_F(GfxImageFileTest, ACandidateThatSetsThePathLeavesTheSearchOnTheFoldersItStartedWith)
{
    const std::string sLong = std::string(600, 'p') + "\\";
    const char* aNewPaths[] = {sLong.c_str(), "d\\;e\\", ""};
    for (const char* pNew : aNewPaths)
    {
        SCOPED_TRACE(std::string(pNew).substr(0, 8));
        ASSERT_NE(nullptr, GfxImageSetPath("a\\;b\\;c\\"));
        s_vGfxCandidates.clear();
        EXPECT_STREQ("x.raw", GfxImagePathSearch("x.raw", 5, &GfxRecordCandidateAndSetThePath,
                                                 const_cast<char*>(pNew)));
        EXPECT_EQ((std::vector<std::string>{"a\\x.raw", "b\\x.raw", "c\\x.raw"}), s_vGfxCandidates);
        EXPECT_STREQ(pNew, GfxImageGetPath());
        s_vGfxCandidates.clear();
        GfxImagePathSearch("x.raw", 5, &GfxRecordCandidate, nullptr);
        ASSERT_FALSE(s_vGfxCandidates.empty());
        // The first folder runs up to the semicolon: "d\\;e\\" gives "d\\x.raw". Without a
        // semicolon find returns npos and substr keeps the whole path.
        EXPECT_EQ(std::string(pNew).substr(0, std::string(pNew).find(';')) + "x.raw",
                  s_vGfxCandidates.front());
    }
}

TEST_F(GfxImageFileTest, ExtensionsMatchTheirStoredFormsExactly)
{
    WriteRaw(m_oFolder / "pic.raw", 2, 1, 0xFF0000FFu);
    // The file is there under this very name, so on a case-sensitive disk the refusal below comes
    // from the extension and not from a missing file.
    WriteRaw(m_oFolder / "pic.Raw", 2, 1, 0xFF0000FFu);
    GfxImageSetPath(FolderPath().c_str());
    GfxImage* pImage = GfxImageRead("pic.raw");
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(2, pImage->m_iWidth);
    GfxImageDestroy(pImage);
    EXPECT_EQ(nullptr, GfxImageRead("pic.Raw"));        // neither ".raw" nor ".RAW"
    EXPECT_EQ(nullptr, GfxImageRead("dir.raw\\pic"));   // the dot lies in a folder
    EXPECT_EQ(nullptr, GfxImageRead("missing.raw"));
    ASSERT_EQ(1, GfxImageRegisterFileFormat("RAW", nullptr, nullptr)); // keeps the reader
    pImage = GfxImageRead("pic.raw");
    EXPECT_NE(nullptr, pImage);
    GfxImageDestroy(pImage);
    // The result is the extension under which the file was found, not its path.
    EXPECT_STREQ(".raw", GfxImageFindFile("pic"));
}

TEST_F(GfxImageFileTest, TexturesAreReadFromFilesUnderTheSearchFolders)
{
    WriteRaw(m_oFolder / "tex.raw", 4, 4, 0xFF00FF00u);
    // A readable image one level above the search folder, so a null result for the names below
    // means they were refused rather than not found.
    WriteRaw(m_oRoot / "outside.raw", 4, 4, 0xFF00FF00u);
    GfxImageSetPath(FolderPath().c_str());
    GfxTexture* pTexture = GfxTextureRead("tex", nullptr);
    ASSERT_NE(nullptr, pTexture);
    EXPECT_STREQ("tex", pTexture->m_acName); // the name asked for, not the file's
    EXPECT_EQ(GfxTexDictionaryGetCurrent(), pTexture->m_pDictionary);
    ASSERT_NE(nullptr, pTexture->m_pRaster);
    EXPECT_EQ(0xFF00FF00u, GfxFirstPixel(pTexture->m_pRaster, 0));
    // The same pointer comes back because the loaded texture is found by name without regard to
    // case; no file called TEX exists.
    EXPECT_EQ(pTexture, GfxTextureRead("TEX", nullptr));
    GfxTextureRelease(pTexture);

    // Names from data never leave the search folders.
    for (const std::string& sName : {std::string("..\\outside"), std::string("../outside"),
                                     (m_oRoot / "outside").string(), std::string("c:outside")})
    {
        EXPECT_EQ(nullptr, GfxTextureRead(sName.c_str(), nullptr)) << sName;
        EXPECT_EQ(0x16u, GfxTakeError().m_uCode) << sName;
    }
}

TEST_F(GfxImageFileTest, MipLevelsComeFromTheirOwnFilesOrAreGenerated)
{
    // Three colours for the sizes 4x4, 2x2 and 1x1, so a level taken from the wrong file shows up
    // as the wrong value.
    WriteRaw(m_oFolder / "tree.raw", 4, 4, 0xFF000010u);
    WriteRaw(m_oFolder / "treem1.raw", 2, 2, 0xFF000020u);
    WriteRaw(m_oFolder / "treem2.raw", 1, 1, 0xFF000030u);
    GfxImageSetPath(FolderPath().c_str());
    GfxTextureSetMipmapping(1);
    GfxTexture* pTree = GfxTextureRead("tree", nullptr);
    ASSERT_NE(nullptr, pTree);
    EXPECT_EQ(3, GfxRasterGetMipLevelCount(pTree->m_pRaster));
    EXPECT_EQ(0xFF000010u, GfxFirstPixel(pTree->m_pRaster, 0));
    EXPECT_EQ(0xFF000020u, GfxFirstPixel(pTree->m_pRaster, 1));
    EXPECT_EQ(0xFF000030u, GfxFirstPixel(pTree->m_pRaster, 2));
    GfxTextureRelease(pTree);

    WriteRaw(m_oFolder / "bush.raw", 2, 2, 0xFF000040u);
    GfxTextureSetAutoMipmapping(1);
    GfxTexture* pBush = GfxTextureRead("bush", nullptr);
    ASSERT_NE(nullptr, pBush);
    EXPECT_EQ(2, GfxRasterGetMipLevelCount(pBush->m_pRaster));
    EXPECT_EQ(0xFF000040u, GfxFirstPixel(pBush->m_pRaster, 1)); // generated from level 0
    GfxTextureRelease(pBush);
    GfxTextureSetMipmapFlags(0);
}

// The level is added to both names in place as "m" and one hexadecimal digit: level 1 gives
// "treem1", level 15 "treemf". Level 0 and levels from 16 up leave the names alone and still
// return 1, and an empty mask stays empty. The buffers must be writable and have room for two more
// characters.
TEST(GfxTextureMipmapName, LevelsOneToFifteenGetTheirDigit)
{
    struct SCase
    {
        std::uint8_t m_uLevel;
        const char* m_pMask;
        const char* m_pName;
        const char* m_pMaskOut;
    };
    const SCase aCases[] = {{0, "", "tree", ""},        {1, "", "treem1", ""},         {2, "m", "treem2", "mm2"},
                            {15, "", "treemf", ""},     {16, "mask", "tree", "mask"},   {255, "", "tree", ""}};
    for (const SCase& rCase : aCases)
    {
        char acName[256] = "tree", acMask[256];
        std::strcpy(acMask, rCase.m_pMask);
        EXPECT_EQ(1, GfxTextureMipmapNameDefault(acName, acMask, rCase.m_uLevel, 0x8004));
        EXPECT_STREQ(rCase.m_pName, acName) << int(rCase.m_uLevel);
        EXPECT_STREQ(rCase.m_pMaskOut, acMask) << int(rCase.m_uLevel);
    }
}
