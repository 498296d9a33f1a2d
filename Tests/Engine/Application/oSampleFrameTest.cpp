// The program's frames: the sample root is written into a temporary folder,
// the program runs there on SDL's offscreen driver and saves a frame, and
// the frame's probe pixels (oSampleFrameProbes.txt) must have their colours
// within their tolerance.
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "oRunProgram.h"
#include "oSampleFrame.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs the program with the arguments in the folder, SDL on its offscreen
// driver, its standard output silenced.
int oRunInFolder(const std::vector<std::string>& a_vArgs, const std::string& a_sFolder)
{
    return oRunProgram(a_vArgs, a_sFolder.c_str(), {"SDL_VIDEODRIVER=offscreen", oChildSanitizerOptions()}, 1);
}

} // namespace

// Every frame the probe file names is saved by its own run; a probe that
// fails names itself (each effect the scene shows has one that fails
// without it).
TEST(oSampleFrame, TheSampleSceneDrawsItsLitObjectsOverTheBackground)
{
    std::vector<oSProbe> vProbes;
    std::string sError;
    ASSERT_TRUE(oReadProbes(KORVEL_FRAME_PROBES, vProbes, sError)) << sError;
    ASSERT_FALSE(vProbes.empty());
    std::vector<uint32_t> vFrames;
    for (const oSProbe& rProbe : vProbes)
        if (std::find(vFrames.begin(), vFrames.end(), rProbe.m_uFrame) == vFrames.end())
            vFrames.push_back(rProbe.m_uFrame);
    ASSERT_NE(std::find(vFrames.begin(), vFrames.end(), 2u), vFrames.end()) << "the second frame has its probes";

    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    for (const uint32_t uFrame : vFrames)
    {
        const std::string sFrame = oFolder.Native("frame" + std::to_string(uFrame) + ".png");
        ASSERT_EQ(oRunInFolder({KORVEL_PROGRAM_PATH, "-cmdline", "-saveframe=" + sFrame,
                                "-saveframeat=" + std::to_string(uFrame)},
                               oFolder.Native()),
                  0);
        oSFrame oFrame;
        ASSERT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
        ASSERT_GT(oFrame.m_uWidth, 0u);
        for (const std::string& rFailed : oFailedProbes(oFrame, vProbes, uFrame))
            ADD_FAILURE() << "frame " << uFrame << ": " << rFailed;
    }
}

// The sample root holds the indirect-light bloc's blue noise: a 128 x 128
// RGBA8 PNG of exactly the bloc generator's texels for seed 0, and its
// cooked form of the same size without mip levels.
TEST(oSampleFrame, TheSampleRootHoldsTheBlueNoiseOfTheBlocGenerator)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    const std::string sPng = oFolder.Native("Korvel1Resources/@shaders/HDR_L_0.png");
    png_image oImage{};
    oImage.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&oImage, sPng.c_str())) << sPng;
    EXPECT_EQ(oImage.width, 128u);
    EXPECT_EQ(oImage.height, 128u);
    EXPECT_EQ(oImage.format, png_uint_32(PNG_FORMAT_RGBA));
    png_image_free(&oImage);
    oSFrame oNoise;
    ASSERT_TRUE(oReadFrame(sPng, oNoise));
    std::vector<uint8_t> vExpected(128 * 128 * 4);
    oCSsgiRenderBloc::ComputeBlueNoise(0, vExpected.data());
    EXPECT_EQ(oNoise.m_vRgba, vExpected);

    oCTexture oCooked;
    ASSERT_TRUE(LoadObjectFile(
        &oCooked, oCString(oSStringRef(oFolder.Native("Korvel1Resources/_Cooking/@shaders/HDR_L_0.png.Texture.gen"))),
        true));
    EXPECT_EQ(oCooked.m_uWidth, 128u);
    EXPECT_EQ(oCooked.m_uHeight, 128u);
    EXPECT_EQ(oCooked.m_eFormat, oETextureFormat::RGBA8);
    EXPECT_TRUE(oCooked.m_bNoMipmaps);
}

// The sample root holds the default lens-flare material, naming the lens
// shader and drawing both faces, and the sample flare texture: a 64 x 64
// white glow, opaque at its centre and clear at its rim.
TEST(oSampleFrame, TheSampleRootHoldsTheLensFlareMaterialAndTexture)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    oSResourceManager::Get().Start();
    oCMaterial oMaterial;
    ASSERT_TRUE(LoadObjectFile(&oMaterial, oCString(oSStringRef(oFolder.Native("Korvel1Resources/samples/Lens1.mat.ot"))),
                               false));
    EXPECT_EQ(oMaterial.m_rShader.GetPath(), oCString("LensFlare.px.ot"));
    EXPECT_EQ(oMaterial.m_eCullMode, std::uint32_t(oCULL_NONE));
    oSFrame oGlow;
    ASSERT_TRUE(oReadFrame(oFolder.Native("Korvel1Resources/samples/Lens1.png"), oGlow));
    ASSERT_EQ(oGlow.m_uWidth, 64u);
    ASSERT_EQ(oGlow.m_uHeight, 64u);
    const auto Alpha = [&oGlow](std::uint32_t a_uX, std::uint32_t a_uY) { return oGlow.m_vRgba[(a_uY * 64 + a_uX) * 4 + 3]; };
    EXPECT_GT(Alpha(32, 32), 240);
    EXPECT_EQ(Alpha(0, 0), 0);
    EXPECT_EQ(Alpha(0, 32), 0);
    EXPECT_EQ(oGlow.m_vRgba[(32 * 64 + 32) * 4], 255);
    oCTexture oCooked;
    ASSERT_TRUE(LoadObjectFile(
        &oCooked, oCString(oSStringRef(oFolder.Native("Korvel1Resources/_Cooking/samples/Lens1.png.Texture.gen"))), true));
    EXPECT_EQ(oCooked.m_uWidth, 64u);
}
