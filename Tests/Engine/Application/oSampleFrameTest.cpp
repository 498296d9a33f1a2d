// The frames of the programs: the sample root is written into a temporary
// folder, a program runs there on SDL's offscreen driver and saves a frame,
// and the frame's probe pixels must have their colours within their
// tolerance. The sample scene's program (the stock deferred pipeline under
// the sample scene, oSampleFrameProbes.txt) shows each effect of the
// pipeline; the program (Korvel) shows the sample legacy level 1 through the
// game's pipeline in each look (Tests/Game/World/oLevel1<Look>Probes.txt).
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Game/Texts/oC3dTextGo.h"
#include "Engine/Game/Hero/oCBasicHeroGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Resources/Meshes/oCDecalGo.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "oRunProgram.h"
#include "oSampleFrame.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs the program with the arguments in the folder, SDL on its offscreen
// driver, its standard output silenced. Each run keeps its saves in a user
// folder of its own ("user-<n>/" in the folder), never the tester's: a run
// that found the settings an earlier one wrote would start in their display
// mode and draw another frame.
int oRunInFolder(const std::vector<std::string>& a_vArgs, const std::string& a_sFolder,
                 const std::vector<std::string>& a_vExtraEnv = {})
{
    static unsigned s_uRuns = 0;
    const std::string sUser = (std::filesystem::path(a_sFolder) / ("user-" + std::to_string(++s_uRuns))).string();
    std::filesystem::create_directories(sUser);
    std::vector<std::string> vEnv = {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + sUser, oChildSanitizerOptions()};
    vEnv.insert(vEnv.end(), a_vExtraEnv.begin(), a_vExtraEnv.end());
    return oRunProgram(a_vArgs, a_sFolder.c_str(), vEnv, 1);
}

} // namespace

namespace
{
// Every frame the probe file names (or only its a_iOnly-th, counted from 0)
// is saved by its own run of the sample scene's program in a freshly written
// sample root; a probe that fails names itself. The frames it holds. With
// a_uSlideSteps above 1 the program's slider takes that many of its fixed
// steps a frame: probe frame n is then the program's frame n / a_uSlideSteps
// (n must be a multiple of it), which shows the same scene.
std::vector<uint32_t> oCheckSampleSceneFrames(const char* a_pProbeFile, int a_iOnly = -1, uint32_t a_uSlideSteps = 1)
{
    std::vector<oSProbe> vProbes;
    std::string sError;
    EXPECT_TRUE(oReadProbes(a_pProbeFile, vProbes, sError)) << sError;
    EXPECT_FALSE(vProbes.empty());
    std::vector<uint32_t> vFrames;
    for (const oSProbe& rProbe : vProbes)
        if (std::find(vFrames.begin(), vFrames.end(), rProbe.m_uFrame) == vFrames.end())
            vFrames.push_back(rProbe.m_uFrame);
    if (vFrames.empty())
        return vFrames;

    oCFilesTestFolder oFolder;
    EXPECT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    for (std::size_t i = 0; i < vFrames.size(); ++i)
    {
        if (a_iOnly >= 0 && i != std::size_t(a_iOnly))
            continue;
        const uint32_t uFrame = vFrames[i];
        EXPECT_EQ(uFrame % a_uSlideSteps, 0u) << "frame " << uFrame << " at " << a_uSlideSteps << " steps a frame";
        const std::string sFrame = oFolder.Native("frame" + std::to_string(uFrame) + ".png");
        std::vector<std::string> vEnv;
        if (a_uSlideSteps > 1)
            vEnv.push_back("KORVEL_SAMPLE_SLIDE_STEPS=" + std::to_string(a_uSlideSteps));
        EXPECT_EQ(oRunInFolder({KORVEL_SAMPLE_SCENE_PATH, "-cmdline", "-saveframe=" + sFrame,
                                "-saveframeat=" + std::to_string(uFrame / a_uSlideSteps)},
                               oFolder.Native(), vEnv),
                  0);
        oSFrame oFrame;
        if (!oReadFrame(sFrame, oFrame))
        {
            ADD_FAILURE() << "no frame " << sFrame;
            continue;
        }
        EXPECT_GT(oFrame.m_uWidth, 0u);
        for (const std::string& rFailed : oFailedProbes(oFrame, vProbes, uFrame))
            ADD_FAILURE() << "frame " << uFrame << ": " << rFailed;
    }
    return vFrames;
}
} // namespace

// Each effect the scene shows has a probe that fails without it.
TEST(oSampleFrame, TheSampleSceneDrawsItsLitObjectsOverTheBackground)
{
    const std::vector<uint32_t> vFrames = oCheckSampleSceneFrames(KORVEL_FRAME_PROBES);
    EXPECT_NE(std::find(vFrames.begin(), vFrames.end(), 2u), vFrames.end()) << "the second frame has its probes";
}

// The sample level's slider carries the glowing box 6 units along x in 6 s,
// one fixed step of the program's scene a frame: at 2 s the box glows a
// third of the way along and not yet at its end; at 7 s it glows at the
// end of the path and no longer where it was at 2 s. Each of the two frames
// is a test of its own ("Slide/oSampleSlide...<n>"), so that their runs go
// side by side. The program's slider takes four of its steps a frame: the
// probe file's frames 40 and 140 are the program's frames 10 and 35, drawn
// in a quarter of the frames: the slide steps as at one step a frame, and the
// pictures are those of frames 40 and 140 at one step a frame (the second
// byte for byte, the first within one colour level).
class oSampleSlide : public testing::TestWithParam<int>
{
};

TEST_P(oSampleSlide, TheGlowingBoxSlidesWithTheSampleLevelsSlider)
{
    const std::vector<uint32_t> vFrames = oCheckSampleSceneFrames(KORVEL_SLIDE_PROBES, GetParam(), 4);
    EXPECT_EQ(vFrames.size(), 2u);
}
INSTANTIATE_TEST_SUITE_P(Slide, oSampleSlide, testing::Values(0, 1));

// "-Level=1" plays the sample legacy level at once; the frame shows it from
// the legacy camera, in the look "-Look=" asks for (the remaster look
// without it): the crate's faces in that look's colour over the ground,
// under the sky; in the remaster look lit by the sun, with the crate's
// shadow, ambient occlusion, bloom and distance fog, in the original look
// in the legacy colours as they are. In each look the
// level covers over half the frame with at least 60 colours, none of them
// on 60 % of it.
// Each look's run is a test of its own ("Looks/oSampleLevelLook...<n>"), so
// that the runs go side by side.
struct oSLookRun
{
    const char* m_pLook; // the switch, or null
    const char* m_pProbes;
};
const oSLookRun s_aLookRuns[] = {{"-Look=original", "oLevel1OriginalProbes.txt"},
                                 {"-Look=remaster", "oLevel1RemasterProbes.txt"},
                                 {nullptr, "oLevel1RemasterProbes.txt"}};
class oSampleLevelLook : public testing::TestWithParam<std::size_t>
{
};

TEST_P(oSampleLevelLook, TheProgramDrawsTheSampleLegacyLevelInEachLook)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    {
        const oSLookRun& rRun = s_aLookRuns[GetParam()];
        SCOPED_TRACE(rRun.m_pLook ? rRun.m_pLook : "no look asked for");
        std::vector<oSProbe> vProbes;
        std::string sError;
        ASSERT_TRUE(oReadProbes((std::string(KORVEL_LEVEL_PROBES_DIR) + rRun.m_pProbes).c_str(), vProbes, sError))
            << sError;
        ASSERT_FALSE(vProbes.empty());
        const uint32_t uFrame = vProbes[0].m_uFrame;
        const std::string sFrame = oFolder.Native("level.png");
        std::remove(sFrame.c_str());
        // Without "-cmdline": with it the root state starts no legacy game.
        std::vector<std::string> vArgs = {KORVEL_PROGRAM_PATH, "-Level=1", "-saveframe=" + sFrame,
                                          "-saveframeat=" + std::to_string(uFrame)};
        if (rRun.m_pLook)
            vArgs.push_back(rRun.m_pLook);
        ASSERT_EQ(oRunInFolder(vArgs, oFolder.Native()), 0);
        oSFrame oFrame;
        ASSERT_TRUE(oReadFrame(sFrame, oFrame)) << sFrame;
        ASSERT_GT(oFrame.m_uWidth, 0u);
        for (const std::string& rFailed : oFailedProbes(oFrame, vProbes, uFrame))
            ADD_FAILURE() << rFailed;
        // The first probe is the sky: what is not within 3 of it is level.
        const int* piSky = vProbes[0].m_aiColor;
        std::map<uint32_t, uint32_t> mColours;
        uint64_t uLevel = 0;
        const uint64_t uPixels = uint64_t(oFrame.m_uWidth) * oFrame.m_uHeight;
        for (uint64_t u = 0; u < uPixels; ++u)
        {
            const uint8_t* pPixel = &oFrame.m_vRgba[u * 4];
            ++mColours[uint32_t(pPixel[0]) << 16 | uint32_t(pPixel[1]) << 8 | pPixel[2]];
            bool bSky = true;
            for (int c = 0; c < 3; ++c)
                bSky = bSky && std::abs(int(pPixel[c]) - piSky[c]) <= 3;
            uLevel += bSky ? 0 : 1;
        }
        uint32_t uMost = 0;
        for (const auto& [uColour, uCount] : mColours)
            uMost = std::max(uMost, uCount);
        EXPECT_GT(uLevel * 2, uPixels);
        EXPECT_GE(mColours.size(), 60u);
        EXPECT_LT(uint64_t(uMost) * 10, uPixels * 6);
    }
}
INSTANTIATE_TEST_SUITE_P(Looks, oSampleLevelLook, testing::Range<std::size_t>(0, std::size(s_aLookRuns)));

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

// The sample root holds the sample decal's texture: a 32 x 32 orange disc
// (255, 128, 0) of radius 12, opaque inside and clear outside, with its
// cooked form.
TEST(oSampleFrame, TheSampleRootHoldsTheDecalTexture)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    oSFrame oSplash;
    ASSERT_TRUE(oReadFrame(oFolder.Native("Korvel1Resources/Textures/Decals/Splash.png"), oSplash));
    ASSERT_EQ(oSplash.m_uWidth, 32u);
    ASSERT_EQ(oSplash.m_uHeight, 32u);
    const auto Texel = [&oSplash](std::uint32_t a_uX, std::uint32_t a_uY) { return &oSplash.m_vRgba[(a_uY * 32 + a_uX) * 4]; };
    EXPECT_EQ(Texel(16, 16)[0], 255);
    EXPECT_EQ(Texel(16, 16)[1], 128);
    EXPECT_EQ(Texel(16, 16)[2], 0);
    EXPECT_EQ(Texel(16, 16)[3], 255);
    EXPECT_EQ(Texel(16, 4)[3], 255) << "11.5 texels from the centre";
    EXPECT_EQ(Texel(16, 3)[3], 0) << "12.5 texels from the centre";
    EXPECT_EQ(Texel(0, 0)[3], 0);
    oSResourceManager::Get().Start();
    oCTexture oCooked;
    ASSERT_TRUE(LoadObjectFile(
        &oCooked,
        oCString(oSStringRef(oFolder.Native("Korvel1Resources/_Cooking/Textures/Decals/Splash.png.Texture.gen"))), true));
    EXPECT_EQ(oCooked.m_uWidth, 32u);
    EXPECT_EQ(oCooked.m_eFormat, oETextureFormat::RGBA8);
}

// The sample root holds the engine levels of legacy level 1: its own level
// ("LVL01_SEC00", which the level flow loads when the level starts) names
// the level's sounds ("LVL01_Sounds", its ambient loop), the whole level
// ("LVL01_All") and the remaster's effect levels ("FxCommon", "FxLvl01")
// among its dependencies; the whole level holds the
// level's lights as light objects: an ambient light, a sun that casts
// shadows, a lamp (an omni light) and a spot light whose shadow a mask
// narrows, the original look's sky dome and a spawner of the sky template
// of "FxLvl01"; its sector 1's level ("LVL01_SEC01"), loaded while the sector is
// in, holds the sample floor and cube as static meshes, the splash decal in
// the remaster look's forward layer and a 3D text, and names the agents'
// test level among its dependencies. Each is a whole level file with an
// identifier and links.
TEST(oSampleFrame, TheSampleRootHoldsTheEngineLevelsOfLevelOne)
{
    oCFilesTestFolder oFolder;
    ASSERT_EQ(oRunInFolder({KORVEL_SAMPLE_WRITER_PATH, KORVEL_DATA_DIR, oFolder.Native()}, oFolder.Native()), 0);
    oSResourceManager::Get().Start();
    const auto Read = [&oFolder](const char* a_pName, oCGameLevel& a_rLevel, oCGameLevelLinks& a_rLinks)
    {
        oCGameLevelIdentifier oIdentifier;
        return a_rLevel.ReadLevelFromFile(
            oCString(oSStringRef(oFolder.Native(std::string("Korvel1Resources/Levels/01_Zadaz/") + a_pName))),
            &oIdentifier, &a_rLinks);
    };
    oCGameLevel oOwn, oSector;
    oCGameLevelLinks oOwnLinks, oSectorLinks;
    ASSERT_TRUE(Read("LVL01_SEC00.level.ot", oOwn, oOwnLinks));
    // The sounds, the whole level and the remaster's two effect levels.
    ASSERT_EQ(oOwnLinks.m_vDependencies.Count(), 4u);
    const char* const apDependencies[] = {"01_Zadaz\\LVL01_All.level.ot", "01_Zadaz\\LVL01_Sounds.level.ot",
                                          "FxCommon.level.ot", "FxLvl01.level.ot"};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(oOwnLinks.m_vDependencies[i].m_oRef.GetCategory().GetText(), "Levels") << i;
        EXPECT_STREQ(oOwnLinks.m_vDependencies[i].m_oRef.GetPath().GetText(), apDependencies[i]) << i;
    }
    // The three hold entity templates or spawners, which only a program with
    // the entity core reads: GameWorldTests reads the whole level
    // (oQ1SampleCrate.TheSampleMeshesResolveAndLoadInBothLooks) and the
    // effect levels (oSampleRemasterEntities).
    for (const char* pLevel :
         {"01_Zadaz/LVL01_Sounds.level.ot", "01_Zadaz/LVL01_All.level.ot", "FxCommon.level.ot", "FxLvl01.level.ot"})
        EXPECT_TRUE(std::filesystem::exists(oFolder.Native(std::string("Korvel1Resources/Levels/") + pLevel))) << pLevel;
    ASSERT_TRUE(Read("LVL01_SEC01.level.ot", oSector, oSectorLinks));
    // The sector brings the agents' test level, the sample camera stagings,
    // the chasers, the sample cinematic, level 1's checkpoint, its notes, the
    // sample scripts, the terrain far east of the walk and the cooked
    // merge-mesh sample along.
    ASSERT_EQ(oSectorLinks.m_vDependencies.Count(), 9u);
    // (In the order of their paths.)
    const char* const apSectorDependencies[] = {"01_Zadaz\\LVL01_Agents.level.ot", "01_Zadaz\\LVL01_Cameras.level.ot",
                                                "01_Zadaz\\LVL01_Chase.level.ot",
                                                "01_Zadaz\\LVL01_Checkpoint.level.ot",
                                                "01_Zadaz\\LVL01_Cinematic.level.ot", "01_Zadaz\\LVL01_Notes.level.ot",
                                                "01_Zadaz\\LVL01_Script.level.ot", "01_Zadaz\\LVL01_Terrain.level.ot",
                                                "Merge\\Merge.cooked.level.ot"};
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(oSectorLinks.m_vDependencies[i].m_oRef.GetCategory().GetText(), "Levels") << i;
        EXPECT_STREQ(oSectorLinks.m_vDependencies[i].m_oRef.GetPath().GetText(), apSectorDependencies[i]) << i;
    }
    // (Its objects' classes are not in this program: the entity components'
    // tests read it back.)
    EXPECT_TRUE(std::filesystem::is_regular_file(
        oFolder.Native("Korvel1Resources/Levels/01_Zadaz/LVL01_Agents.level.ot")));
    EXPECT_TRUE(std::filesystem::is_regular_file(
        oFolder.Native("Korvel1Resources/Levels/01_Zadaz/LVL01_Cameras.level.ot")));
    EXPECT_TRUE(std::filesystem::is_regular_file(
        oFolder.Native("Korvel1Resources/Levels/01_Zadaz/LVL01_Terrain.level.ot")));
    EXPECT_TRUE(std::filesystem::is_regular_file(
        oFolder.Native("Korvel1Resources/Levels/Merge/Merge.cooked.level.ot")));
    // The sample's four, then the walk test's twelve (three dummies, four
    // static boxes, the hero, two detectors, the path and the local
    // transform).
    ASSERT_EQ(oSector.GetObjects().Count(), 16u);
    const auto* pFloor = dynamic_cast<const oCStaticMeshGO*>(oSector.GetObjects()[0]);
    const auto* pCube = dynamic_cast<const oCStaticMeshGO*>(oSector.GetObjects()[1]);
    const auto* pDecal = dynamic_cast<const oCDecalGo*>(oSector.GetObjects()[2]);
    const auto* pText = dynamic_cast<const oC3dTextGo*>(oSector.GetObjects()[3]);
    ASSERT_TRUE(pFloor && pCube && pDecal && pText);
    EXPECT_STREQ(pFloor->GetGeometry().m_rGeometry.GetPath().GetText(), "Samples\\Floor.ogeo");
    EXPECT_STREQ(pCube->GetGeometry().m_rGeometry.GetPath().GetText(), "Samples\\Cube.ogeo");
    EXPECT_STREQ(pDecal->m_rTexture.GetPath().GetText(), "Decals\\Splash.png");
    EXPECT_STREQ(pDecal->m_sLayerName.GetText(), "Remaster Forward");
    EXPECT_STREQ(const_cast<oC3dTextGo*>(pText)->GetText().m_sText.GetText(), "Korvel");
    // The text turns to the camera, drawn with a material of the sample root
    // that names the remaster look's blended forward pass (a material that
    // names no pass is not drawn in that look).
    EXPECT_TRUE(pText->m_bFaceCamera);
    const auto Named = [&](const char* a_pszName) -> const oCGameObject*
    {
        for (const oCGameObject* pObject : oSector.GetObjects())
            if (pObject && std::string(pObject->GetName().GetText()) == a_pszName)
                return pObject;
        return nullptr;
    };
    const auto* pWalker = dynamic_cast<const oCBasicHeroGo*>(Named("Walker"));
    ASSERT_NE(pWalker, nullptr);
    EXPECT_TRUE(pWalker->m_bUsePhysics);
    EXPECT_TRUE(pWalker->m_bWorldSpaceStick);
    const auto* pRampTop = dynamic_cast<const oCDetectorGo*>(Named("RampTop"));
    ASSERT_NE(pRampTop, nullptr);
    EXPECT_EQ(pRampTop->m_oEnterSignal.GetAttachedCalls().GetCount(), 1u);
    EXPECT_NE(dynamic_cast<const oCPhysicStaticBoxGo*>(Named("WalkRamp")), nullptr);
    EXPECT_STREQ(const_cast<oC3dTextGo*>(pText)->GetText().m_rMaterial.GetPath().GetText(), "Samples\\Title.mat.ot");
    oCMaterial oTitle;
    ASSERT_TRUE(LoadObjectFile(
        &oTitle,
        oCString(oSStringRef(oFolder.Native("Korvel1Resources/_Cooking/Meshes/Samples/Title.mat.ot.Material.gen"))),
        true));
    EXPECT_STREQ(oTitle.m_sRenderPass.GetText(), "Remaster Forward.Transparent");
    EXPECT_EQ(oTitle.m_eBlendMode, 2u);

    // Level 1's notes (their classes are the editor library's, whose tests
    // read them): a two-line edition note facing the camera and an entry of
    // "Sample.ini", which the root holds.
    std::ifstream oNotesFile(oFolder.Native("Korvel1Resources/Levels/01_Zadaz/LVL01_Notes.level.ot"));
    const std::string sNotes((std::istreambuf_iterator<char>(oNotesFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(sNotes.find("oCEditionNoteGo[105202594]"), std::string::npos);
    EXPECT_NE(sNotes.find("s|(null)=Edition note:\\nthe start"), std::string::npos) << sNotes;
    EXPECT_NE(sNotes.find("oCConfigFileEntryGo[140872323](1.0)"), std::string::npos);
    EXPECT_NE(sNotes.find("s|(null)=Sample.ini"), std::string::npos);
    std::ifstream oIni(oFolder.Native("Korvel1Resources/Sample.ini"));
    const std::string sIni((std::istreambuf_iterator<char>(oIni)), std::istreambuf_iterator<char>());
    EXPECT_NE(sIni.find("Greeting=Hello"), std::string::npos) << sIni;
}
