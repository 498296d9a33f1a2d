// The program's frame: the sample root is written into a temporary folder,
// the program runs there on SDL's offscreen driver and saves its first frame,
// and the frame's probe pixels (oSampleFrameProbes.txt) must have their
// colours within the tolerance.
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "oRunProgram.h"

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
    return oRunProgram(a_vArgs, a_sFolder.c_str(), {"SDL_VIDEODRIVER=offscreen"}, 1);
}

struct oSFrame
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    std::vector<uint8_t> m_vRgba; // rows top first
};

bool oReadFrame(const std::string& a_sPath, oSFrame& a_rOut)
{
    png_image oImage{};
    oImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&oImage, a_sPath.c_str()))
        return false;
    oImage.format = PNG_FORMAT_RGBA;
    a_rOut.m_uWidth = oImage.width;
    a_rOut.m_uHeight = oImage.height;
    a_rOut.m_vRgba.resize(PNG_IMAGE_SIZE(oImage));
    return png_image_finish_read(&oImage, nullptr, a_rOut.m_vRgba.data(), 0, nullptr) != 0;
}

struct oSProbe
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int m_aiColor[4] = {};
    std::string m_sWhat;
};
} // namespace

TEST(oSampleFrame, TheSampleSceneDrawsItsLitObjectsOverTheBackground)
{
    std::ifstream oProbeFile(KORVEL_FRAME_PROBES);
    ASSERT_TRUE(oProbeFile.good()) << KORVEL_FRAME_PROBES;
    int iTolerance = 8;
    std::vector<oSProbe> vProbes;
    for (std::string sLine; std::getline(oProbeFile, sLine);)
    {
        sLine = sLine.substr(0, sLine.find('#'));
        std::istringstream oWords(sLine);
        std::string sFirst;
        if (!(oWords >> sFirst))
            continue;
        if (sFirst == "tolerance")
        {
            oWords >> iTolerance;
            continue;
        }
        oSProbe oProbe;
        oProbe.m_fX = std::stof(sFirst);
        ASSERT_TRUE(oWords >> oProbe.m_fY >> oProbe.m_aiColor[0] >> oProbe.m_aiColor[1] >> oProbe.m_aiColor[2] >>
                    oProbe.m_aiColor[3])
            << sLine;
        std::getline(oWords, oProbe.m_sWhat);
        vProbes.push_back(oProbe);
    }
    ASSERT_FALSE(vProbes.empty());

    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    const std::string sFrame = oFolder.Native("frame.png");
    ASSERT_EQ(oRunInFolder({KORVEL_PROGRAM_PATH, "-cmdline", "-saveframe=" + sFrame}, oFolder.Native()), 0);
    oSFrame oFrame;
    ASSERT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
    ASSERT_GT(oFrame.m_uWidth, 0u);
    for (const oSProbe& rProbe : vProbes)
    {
        const uint32_t uX = uint32_t(rProbe.m_fX * float(oFrame.m_uWidth));
        const uint32_t uY = uint32_t(rProbe.m_fY * float(oFrame.m_uHeight));
        ASSERT_LT(uX, oFrame.m_uWidth);
        ASSERT_LT(uY, oFrame.m_uHeight);
        const uint8_t* pPixel = &oFrame.m_vRgba[(size_t(uY) * oFrame.m_uWidth + uX) * 4];
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(int(pPixel[c]), rProbe.m_aiColor[c], iTolerance)
                << rProbe.m_sWhat << " at (" << uX << ", " << uY << ") channel " << c;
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

// The omni light's lens flare: hidden in the first frame (its visibility
// query has no result yet), its halo white over the light's projection from
// the second ("-saveframeat=2"), which reads the first frame's query.
TEST(oSampleFrame, TheOmniLightsFlareShowsOnceItsQueryIsRead)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    const auto Halo = [&oFolder](int a_iFrame) {
        const std::string sFrame = oFolder.Native("frame" + std::to_string(a_iFrame) + ".png");
        EXPECT_EQ(oRunInFolder({KORVEL_PROGRAM_PATH, "-cmdline", "-saveframe=" + sFrame,
                                "-saveframeat=" + std::to_string(a_iFrame)},
                               oFolder.Native()),
                  0);
        oSFrame oFrame;
        EXPECT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
        const uint32_t uX = uint32_t(0.4397f * float(oFrame.m_uWidth)), uY = uint32_t(0.424f * float(oFrame.m_uHeight));
        const uint8_t* pPixel = &oFrame.m_vRgba[(size_t(uY) * oFrame.m_uWidth + uX) * 4];
        return std::min({int(pPixel[0]), int(pPixel[1]), int(pPixel[2])});
    };
    EXPECT_LT(Halo(1), 200);
    EXPECT_GT(Halo(2), 240);
}
