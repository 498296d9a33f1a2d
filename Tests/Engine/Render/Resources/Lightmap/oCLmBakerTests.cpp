/*
 * Bakes small hand-built lumel pages through oCLmBaker and checks the resulting light values, ray
 * counts, bounce links and pixel bytes. In the usual path, a page is passed to AddPage, which
 * creates the samples, then lights and an optional occlusion tester are attached, and Bake fills
 * the samples and packs them into images. The pixel test instead sets the sample light by hand and
 * calls the placing and image steps directly. The last test runs the whole chain on a box room,
 * from generated UVs and an octree tester to a PNG, and bakes twice to show that the result
 * repeats. Pages, testers and lights are locals of each test, and the baker is handed plain
 * pointers to the pages and testers, so these must stay alive until the bake is done.
 */
#include "Engine/Render/Resources/Lightmap/oCLmBaker.h"

#include "Engine/Scene/oCLmSettings.h"
#include "oLmTestMeshes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

namespace
{
// Reports a hit for any ray and leaves the ray untouched, so the baker learns that the ray is
// blocked but gets no hit triangle from it.
class CLmBlockAll : public oILmOcclusionTester
{
public:
    bool IsBlocked(oSLmRay&) override { return true; }
};

// A page of a x 1 valid lumels at the origin, facing +z.
oSLmPage MakeRowPage(int32_t a_iCount, const oCVec3& a_v3Normal = oCVec3(0, 0, 1))
{
    // Lumel i sits at (i, 0, 0), one unit from its neighbours. Since all lumels are valid, sample
    // i of a baker holding just this page matches lumel i, which the tests rely on when they index
    // m_vSamples.
    oSLmPage oPage;
    oPage.m_iWidth = a_iCount;
    oPage.m_iHeight = 1;
    for (int32_t i = 0; i < a_iCount; ++i)
    {
        oSLmLumel* pLumel = oPage.m_vLumels.Add(oSLmLumel());
        pLumel->m_v3Position.Set(float(i), 0.0f, 0.0f);
        pLumel->m_v3Normal = a_v3Normal;
        pLumel->m_uValid = 1;
    }
    return oPage;
}

// Diffuse 1 and ambient 0 leave distance falloff and facing as what shapes the result. Shadow
// casting keeps its default here, so tests that need shadow rays set it themselves.
oSLmPointLight MakePointLight(const oCVec3& a_v3Position, float a_fNear, float a_fFar)
{
    oSLmPointLight oLight;
    oLight.m_v3Position = a_v3Position;
    oLight.m_fNear = a_fNear;
    oLight.m_fFar = a_fFar;
    oLight.m_fDiffuse = 1.0f;
    oLight.m_fAmbient = 0.0f;
    return oLight;
}
} // namespace

TEST(LmBaker, PixelBytesFromLight)
{
    struct SCase
    {
        float m_fLight;
        uint8_t m_uByte;
    };
    // Light is clamped to 0..1, scaled by 255 and truncated, not rounded: 0.5 gives 127.5 and so
    // 127, 0.1 gives 25.5 and so 25. The values 2.0 and -1.0 cover both clamps.
    const SCase aCases[] = {{0.5f, 127}, {2.0f, 255}, {1.0f, 255}, {0.0f, 0}, {-1.0f, 0}, {0.1f, 25}};
    oSLmPage oPage = MakeRowPage(int32_t(std::size(aCases)));
    oCLmBaker oBaker;
    oBaker.AddPage(&oPage, oCMatrix4());
    // The light is written straight into the samples, and Bake is not called, because it would
    // compute its own light in place of these values.
    for (uint32_t i = 0; i < std::size(aCases); ++i)
    {
        for (float& rf : oBaker.m_vSamples[i].m_afLight)
            rf = aCases[i].m_fLight;
    }
    oCLmSettings oSettings;
    oSettings.m_uImageWidth = 16;
    oSettings.m_uImageHeight = 16;
    // The placing and image steps are called without Bake here, so the settings pointer has to be
    // set by hand before them. PlaceGroups must run first, as it fills the page list that
    // CreateImages reads.
    oBaker.m_pSettings = &oSettings;
    oCTVector<oSLmImagePage*> vpPages;
    oBaker.PlaceGroups(vpPages);
    oBaker.CreateImages(vpPages);
    // The image pages come back through the caller's list and are deleted here, after CreateImages
    // has finished with them.
    for (oSLmImagePage* pPage : vpPages)
        delete pPage;
    ASSERT_EQ(oBaker.m_vpImages.Count(), 1u);
    const oSLmImage& rImage = *oBaker.m_vpImages[0];
    // Pixels are four bytes each and the 6 x 1 group is expected at the image's origin, so sample
    // i starts at byte i * 4. Alpha must be 255 whatever the light, even for the black samples.
    for (uint32_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(aCases[i].m_fLight);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rImage.m_vuPixels[i * 4 + uint32_t(c)], aCases[i].m_uByte);
        EXPECT_EQ(rImage.m_vuPixels[i * 4 + 3], 255);
    }
}

TEST(LmBaker, NoLightsGiveWhiteAndNoRays)
{
    oSLmPage oPage = MakeRowPage(3);
    oCLmBaker oBaker;
    CLmBlockAll oBlock;
    oBaker.m_pTester = &oBlock;
    oSLmSampleGroup* pGroup = oBaker.AddPage(&oPage, oCMatrix4());
    ASSERT_EQ(pGroup->m_vuSamples.Count(), 3u);
    oCLmSettings oSettings;
    oSettings.m_uGiPassCount = 1000; // ignored while global illumination is off
    oBaker.Bake(oSettings);
    // Without any light the baker falls back to full white instead of black. The attached tester
    // would block any ray, so a stray shadow or occlusion ray would show up in the ray count.
    for (const oSLmSample& rSample : oBaker.m_vSamples)
    {
        for (float f : rSample.m_afLight)
            EXPECT_EQ(f, 1.0f);
        EXPECT_TRUE(rSample.m_vuLinks.IsEmpty());
    }
    EXPECT_EQ(oBaker.m_uRayCount, 0u);
    ASSERT_EQ(oBaker.m_vpImages.Count(), 1u);
    EXPECT_EQ(oBaker.m_vpImages[0]->m_vuPixels[0], 255);
}

TEST(LmBaker, FullyShadowedPointLightAddsNothingNotEvenAmbient)
{
    oSLmPage oPage = MakeRowPage(1);
    oCLmBaker oBaker;
    CLmBlockAll oBlock;
    oBaker.m_pTester = &oBlock;
    oBaker.AddPage(&oPage, oCMatrix4());
    // The light is 2 away, well inside its far distance of 10, and straight above the lumel. Range
    // and facing therefore cannot explain a zero result; it has to come from the shadow rays.
    oSLmPointLight oLight = MakePointLight(oCVec3(0, 0, 2), 0.0f, 10.0f);
    oLight.m_fAmbient = 0.5f;
    oLight.m_uCastsShadows = 1;
    oBaker.m_vPointLights.Add(oLight);
    oCLmSettings oSettings;
    oBaker.Bake(oSettings);
    // One sample and one shadow-casting light account for all 1000 rays. With every ray blocked,
    // even the ambient share of 0.5 is dropped, while the fourth channel stays at 1.
    EXPECT_EQ(oBaker.m_uRayCount, 1000u);
    EXPECT_EQ(oBaker.m_vSamples[0].m_afLight[0], 0.0f);
    EXPECT_EQ(oBaker.m_vSamples[0].m_afLight[3], 1.0f);
}

TEST(LmBaker, PointLightFalloff)
{
    struct SCase
    {
        float m_fNear, m_fFar, m_fDistance, m_fExpected;
    };
    // Between near and far the light falls off as (far - distance) / (far - near), so the first
    // case gives (10 - 5) / (10 - 0) = 0.5. Equal near and far would make that divisor zero, so
    // the last two cases pin down the result on both sides of the limit.
    const SCase aCases[] = {
        {0.0f, 10.0f, 5.0f, 0.5f},
        {2.0f, 10.0f, 1.0f, 1.0f},  // inside the near distance
        {0.0f, 10.0f, 12.0f, 0.0f}, // beyond far
        {5.0f, 5.0f, 3.0f, 1.0f},   // near == far: full light within near
        {5.0f, 5.0f, 7.0f, 0.0f},   // and none beyond
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fDistance);
        oSLmPage oPage = MakeRowPage(1);
        oCLmBaker oBaker;
        oBaker.AddPage(&oPage, oCMatrix4());
        // The light hangs straight above the lumel, along its +z normal, so the facing factor is 1
        // and the expected value is the falloff alone.
        oBaker.m_vPointLights.Add(MakePointLight(oCVec3(0, 0, rCase.m_fDistance), rCase.m_fNear, rCase.m_fFar));
        oCLmSettings oSettings;
        oBaker.Bake(oSettings);
        EXPECT_NEAR(oBaker.m_vSamples[0].m_afLight[0], rCase.m_fExpected, 1e-6f);
    }
}

TEST(LmBaker, DirectionalLightFacesAndShadows)
{
    for (bool bBlocked : {false, true})
    {
        oSLmPage oPage = MakeRowPage(1);
        oCLmBaker oBaker;
        CLmBlockAll oBlock;
        if (bBlocked)
            oBaker.m_pTester = &oBlock;
        oBaker.AddPage(&oPage, oCMatrix4());
        oSLmDirectionalLight oLight;
        // The direction has unit length and points from the light towards the surface. Against the
        // normal (0, 0, 1) its reverse gives a facing factor of 0.8, which is the unblocked result
        // expected below.
        oLight.m_v3Direction.Set(0.0f, -0.6f, -0.8f);
        oLight.m_uCastsShadows = 1;
        oBaker.m_vDirectionalLights.Add(oLight);
        oCLmSettings oSettings;
        oBaker.Bake(oSettings);
        EXPECT_NEAR(oBaker.m_vSamples[0].m_afLight[1], bBlocked ? 0.0f : 0.8f, 1e-6f);
        // The shadow ray is counted even in the pass that has no tester, so the count is 1 in both
        // passes.
        EXPECT_EQ(oBaker.m_uRayCount, 1u);
    }
}

TEST(LmBaker, AmbientOcclusionSkipsSamplesWithoutNormal)
{
    // The first sample has no usable normal: it casts no occlusion rays and
    // keeps its light; the second is darkened by the blocking tester.
    oSLmPage oPage = MakeRowPage(2);
    oPage.m_vLumels[0].m_v3Normal.SetZero();
    oCLmBaker oBaker;
    CLmBlockAll oBlock;
    oBaker.m_pTester = &oBlock;
    oBaker.AddPage(&oPage, oCMatrix4());
    oCLmSettings oSettings;
    oSettings.m_bAmbientOc = true;
    oSettings.m_uAoRaysCount = 16;
    oBaker.Bake(oSettings);
    // Both samples casting would make 32 rays, so a total of 16 shows that just one of them did.
    EXPECT_EQ(oBaker.m_uRayCount, 16u);
    EXPECT_EQ(oBaker.m_vSamples[0].m_afLight[0], 1.0f);
    // Blocked without a hit triangle: nothing is added for those rays.
    EXPECT_EQ(oBaker.m_vSamples[1].m_afLight[0], 1.0f);
}

TEST(LmBaker, BounceLinksOnlyWithinDistance)
{
    // Two samples facing each other 2 apart, a third 100 away.
    oSLmPage oPage = MakeRowPage(3);
    // Sample 0 looks along +x and the other two look back along -x. Sample 2 thus faces sample 0
    // just as sample 1 does, which leaves distance as the reason why no link joins them.
    oPage.m_vLumels[0].m_v3Normal.Set(1, 0, 0);
    oPage.m_vLumels[1].m_v3Position.Set(2, 0, 0);
    oPage.m_vLumels[1].m_v3Normal.Set(-1, 0, 0);
    oPage.m_vLumels[2].m_v3Position.Set(100, 0, 0);
    oPage.m_vLumels[2].m_v3Normal.Set(-1, 0, 0);
    oCLmBaker oBaker;
    oBaker.AddPage(&oPage, oCMatrix4());
    oCLmSettings oSettings;
    oSettings.m_bGlobalIllum = true;
    oSettings.m_uGiPassCount = 3;
    oBaker.Bake(oSettings);
    ASSERT_EQ(oBaker.m_vSamples[0].m_vuLinks.Count(), 1u);
    EXPECT_EQ(oBaker.m_vSamples[0].m_vuLinks[0], 1u);
    EXPECT_TRUE(oBaker.m_vSamples[2].m_vuLinks.IsEmpty());
    // With no lights the samples start at 1. The unlinked sample stays exactly there, while
    // bounced light lifts sample 0 above 1, so sample light is not clamped before it is turned
    // into pixels.
    EXPECT_EQ(oBaker.m_vSamples[2].m_afLight[0], 1.0f);
    EXPECT_GT(oBaker.m_vSamples[0].m_afLight[0], 1.0f);
}

TEST(LmBaker, GroupLargerThanImageIsNotPlaced)
{
    // At 20 lumels the row exceeds the 16-pixel image in either orientation, so turning it would
    // not help.
    oSLmPage oPage = MakeRowPage(20);
    oCLmBaker oBaker;
    oSLmSampleGroup* pGroup = oBaker.AddPage(&oPage, oCMatrix4());
    // A null page is refused with a null group, and the bake below must still work after that
    // call.
    EXPECT_EQ(oBaker.AddPage(nullptr, oCMatrix4()), nullptr);
    oCLmSettings oSettings;
    oSettings.m_uImageWidth = 16;
    oSettings.m_uImageHeight = 16;
    oBaker.Bake(oSettings);
    EXPECT_FALSE(pGroup->m_bPlaced);
    // The loop accepts a bake that makes no images at all as well as one whose images are left
    // entirely zero, alpha included.
    for (const oSLmImage* pImage : oBaker.m_vpImages)
    {
        for (uint8_t u : pImage->m_vuPixels)
            EXPECT_EQ(u, 0);
    }
}

namespace
{
// One wall of the room: two faces, vertices of its own, normal inward.
void AddLmWall(oCLmMesh& a_rMesh, const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C, const oCVec3& a_v3D)
{
    // The corner order decides which way the wall faces. For the floor, B - A is (0, 0, 4) and C -
    // A is (4, 0, 4), whose cross product (0, 16, 0) normalizes to +y, into the room. Swapping B
    // and D would turn the wall outward.
    const oCVec3 v3N = oCVec3::CrossNormalized(a_v3B - a_v3A, a_v3C - a_v3A);
    // The base index is taken before the four points are added, so the faces refer to this wall's
    // own vertices. Sharing corners between walls would force one normal on surfaces that meet at
    // a right angle.
    const uint32_t uBase = a_rMesh.m_vVertices.Count();
    for (const oCVec3* pv3 : {&a_v3A, &a_v3B, &a_v3C, &a_v3D})
        oLmTest::AddPoint(a_rMesh, pv3->m_fX, pv3->m_fY, pv3->m_fZ, v3N);
    a_rMesh.AddFace(uBase, uBase + 1, uBase + 2, 0);
    a_rMesh.AddFace(uBase, uBase + 2, uBase + 3, 0);
}

bool WriteLmPng(const std::string& a_rsPath, const oSLmImage& a_rImage)
{
    FILE* pFile = std::fopen(a_rsPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // libpng reports errors by jumping back to this point, so it must be set before the first call
    // that writes. Both pointers are assigned earlier and stay unchanged while writing, so they
    // are still valid for the cleanup.
    if (setjmp(png_jmpbuf(pPng)))
    {
        png_destroy_write_struct(&pPng, &pInfo);
        std::fclose(pFile);
        return false;
    }
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, uint32_t(a_rImage.m_iWidth), uint32_t(a_rImage.m_iHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    // Rows are tightly packed RGBA bytes, so row y starts at y * width * 4; at a width of 256 that
    // is 1024 bytes per row.
    for (int32_t y = 0; y < a_rImage.m_iHeight; ++y)
        png_write_row(pPng, a_rImage.m_vuPixels.Data() + uint32_t(y) * uint32_t(a_rImage.m_iWidth) * 4u);
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    // Closing flushes buffered data, so a write that fails this late still makes the function
    // return false.
    return std::fclose(pFile) == 0;
}
} // namespace

TEST(LmBaker, BoxRoomBakeWritesPng)
{
    // A 4 x 3 x 4 room seen from inside, a pillar-free space lit by one
    // shadowed point light under the ceiling; charts, packing and the octree
    // all feed the bake.
    oCLmMesh oMesh;
    // At 0.25 units per lumel a 4 x 3 wall needs about 16 x 12 lumels. The six walls together come
    // to roughly 1280, far less than a 256 x 256 image holds, so one image is expected.
    oMesh.m_fLumelSize = 0.25f;
    const float fW = 4.0f;
    const float fH = 3.0f;
    const oCVec3 c000(0, 0, 0), c100(fW, 0, 0), c010(0, fH, 0), c110(fW, fH, 0);
    const oCVec3 c001(0, 0, fW), c101(fW, 0, fW), c011(0, fH, fW), c111(fW, fH, fW);
    AddLmWall(oMesh, c000, c001, c101, c100); // floor, normal +y
    AddLmWall(oMesh, c010, c110, c111, c011); // ceiling, normal -y
    AddLmWall(oMesh, c000, c100, c110, c010); // z = 0 wall, normal +z
    AddLmWall(oMesh, c001, c011, c111, c101); // z = 4 wall, normal -z
    AddLmWall(oMesh, c000, c010, c011, c001); // x = 0 wall, normal +x
    AddLmWall(oMesh, c100, c101, c111, c110); // x = 4 wall, normal -x
    oMesh.GenerateLightmapUVs();
    ASSERT_EQ(oMesh.m_vpGroups.Count(), 1u);
    ASSERT_NE(oMesh.m_vpGroups[0]->m_pPage, nullptr);

    // The tester gets the same triangles that are being lit, with their corner normals, so the
    // walls can shadow one another. Build has to follow the last AddTriangle and come before the
    // first bake.
    oCLmOctreeOcclusionTester oTester;
    for (const oSLmFace& rFace : oMesh.m_vFaces)
    {
        const oSLmVertex* apVertex[3];
        for (int k = 0; k < 3; ++k)
            apVertex[k] = &oMesh.m_vVertices[rFace.m_auVertex[k]];
        oTester.AddTriangle(apVertex[0]->m_v3Position, apVertex[1]->m_v3Position, apVertex[2]->m_v3Position,
                            apVertex[0]->m_v3Normal, apVertex[1]->m_v3Normal, apVertex[2]->m_v3Normal);
    }
    oTester.Build();

    oCLmBaker oBaker;
    oBaker.m_pTester = &oTester;
    oBaker.AddPage(oMesh.m_vpGroups[0]->m_pPage, oCMatrix4());
    oSLmPointLight oLight = MakePointLight(oCVec3(2.0f, 2.5f, 2.0f), 0.5f, 6.0f);
    oLight.m_fAmbient = 0.1f;
    oLight.m_uCastsShadows = 1;
    oLight.m_afColor[1] = 0.9f;
    oLight.m_afColor[2] = 0.7f;
    oBaker.m_vPointLights.Add(oLight);
    oCLmSettings oSettings;
    oSettings.m_bAmbientOc = true;
    oSettings.m_uAoRaysCount = 32;
    oSettings.m_bGlobalIllum = true;
    oSettings.m_uGiPassCount = 4;
    oSettings.m_uImageWidth = 256;
    oSettings.m_uImageHeight = 256;
    oBaker.Bake(oSettings);
    ASSERT_EQ(oBaker.m_vpImages.Count(), 1u);

    // The shadow rays aim at points jittered up to 5 units around the light,
    // many outside the room, so walls shadow a good part of them; still a
    // large share of the room is lit.
    uint32_t uLit = 0;
    // Counts samples whose first channel exceeds 0.1. The bound of a quarter is deliberately
    // loose, since the exact share depends on the jittered shadow rays.
    for (const oSLmSample& rSample : oBaker.m_vSamples)
        uLit += rSample.m_afLight[0] > 0.1f ? 1 : 0;
    EXPECT_GT(uLit, oBaker.m_vSamples.Count() / 4);

    const std::string sPath = ::testing::TempDir() + "korvel_lightmap_room.png";
    ASSERT_TRUE(WriteLmPng(sPath, *oBaker.m_vpImages[0]));
    std::printf("light-map bake of a box room written to %s\n", sPath.c_str());

    // Same seed, same bake.
    oCLmBaker oAgain;
    oAgain.m_pTester = &oTester;
    oAgain.AddPage(oMesh.m_vpGroups[0]->m_pPage, oCMatrix4());
    oAgain.m_vPointLights.Add(oLight);
    oAgain.Bake(oSettings);
    EXPECT_EQ(oAgain.m_uRayCount, oBaker.m_uRayCount);
    ASSERT_EQ(oAgain.m_vpImages.Count(), 1u);
    // The sizes are compared first because std::equal reads as many bytes from the second image as
    // the first one has.
    EXPECT_TRUE(oAgain.m_vpImages[0]->m_vuPixels.Count() == oBaker.m_vpImages[0]->m_vuPixels.Count() &&
                std::equal(oAgain.m_vpImages[0]->m_vuPixels.begin(), oAgain.m_vpImages[0]->m_vuPixels.end(),
                           oBaker.m_vpImages[0]->m_vuPixels.begin()));
}
