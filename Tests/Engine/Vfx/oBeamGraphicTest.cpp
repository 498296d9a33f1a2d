/*
 * Checks how oCBeamGraphic3dObject stores beams and how it draws them through a pool of renderers.
 * The storage tests work on beams straight from AddBeam and ResizePoints; the drawing tests give
 * the object a pool and call Render with a view that offers nothing. A stub renderer merges a box
 * chosen by the test into the bounds accumulator and then runs an optional hook, so the expected
 * bounds are known beforehand and the pool or the object can change in mid-walk. The rig owns the
 * pool and the settings, while the object merely points at the pool.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace oBeamGraphicTest
{
// A renderer that merges a fixed box and runs a hook while it draws.
class oCBoxRenderer : public oI3dBeamRenderer
{
    oMETA_CLASS_DECLARE(oCBoxRenderer);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    bool Draw(oIDrawPrimitiveHandler&, oCBeamGraphic3dObject& a_rObject, oSBeamBoundsAccumulator& a_rBounds) override
    {
        ++m_iDraws;
        a_rBounds.Merge(m_oBox);
        // The hook comes last because it may delete a_rObject; after it the method touches neither
        // the object nor the accumulator.
        if (m_fnHook)
            m_fnHook(a_rObject);
        return true;
    }
    oCBox3 m_oBox{oCVec3(), oCVec3()};
    int m_iDraws = 0;
    std::function<void(oCBeamGraphic3dObject&)> m_fnHook;
};

// Adds no fields of its own, so the inherited m_bActive is what the tests vary and what the last
// test saves and reads.
class oCBoxRendererSetting : public oI3dBeamRendererSetting
{
    oMETA_CLASS_DECLARE(oCBoxRendererSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCBoxRenderer::GetStaticMetaClass(); }
};
} // namespace oBeamGraphicTest

using namespace oBeamGraphicTest;

oMETA_CLASS_DEFINE_CONCRETE(oBeamGraphicTest::oCBoxRenderer, 0x7E5A2301, oI3dBeamRenderer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamGraphicTest::oCBoxRendererSetting, 0x7E5A2302, oI3dBeamRendererSetting,
                            oEMetaRoute::Virtual)

namespace
{
// Enough of a view for these tests: the box renderers ignore the handler they are given, so the
// null camera, lights, material and culler do not matter to them.
struct oSNullView : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};

// A pool of box renderers, each with its own setting.
struct oSRendererRig
{
    // The pool goes first, since its renderers were given the settings that the loop then deletes.
    ~oSRendererRig()
    {
        (void)m_oPool.DestroyAll(); // a teardown goes on
        for (oCBoxRendererSetting* p : m_vpSettings)
            delete p;
    }
    // Sets the active flag before ApplySettings, so the renderer is given a finished setting, and
    // the box before the renderer joins the pool. The rig keeps the setting for its destructor;
    // the renderer is left to the pool, so the returned reference ends with DestroyRuntime or
    // DestroyAll.
    oCBoxRenderer& Add(const oCBox3& a_rBox, bool a_bActive = true)
    {
        auto* pSetting = new oCBoxRendererSetting();
        pSetting->m_bActive = a_bActive;
        m_vpSettings.push_back(pSetting);
        auto* pRenderer = static_cast<oCBoxRenderer*>(oCreateRsRuntime(oCBoxRenderer::GetStaticMetaClass()));
        pRenderer->ApplySettings(pSetting);
        pRenderer->m_oBox = a_rBox;
        m_oPool.AddRuntime(pRenderer);
        return *pRenderer;
    }
    oCTRsRuntimePool<oI3dBeamRenderer> m_oPool;
    std::vector<oCBoxRendererSetting*> m_vpSettings;
};

// Compares exactly: true just for the box with both corners at the origin, which the bounds hold
// as long as nothing has been drawn.
bool IsZeroBox(const oCBox3& a_rBox)
{
    return a_rBox.m_v3Min == oCVec3() && a_rBox.m_v3Max == oCVec3();
}
} // namespace

TEST(BeamGraphic, PointsTakeTheirDefaultsAndKeepTheirValuesWhenTheCountChanges)
{
    const oCBeamPoint oPoint;
    EXPECT_EQ(oPoint.m_v3Position, oCVec3());
    EXPECT_EQ(oPoint.m_v3Direction, oCVec3(0, 0, 1));
    for (float f : oPoint.m_afColour)
        EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(oPoint.m_fSize, 1.0f);
    EXPECT_EQ(oPoint.m_v2UvOffset.m_fX, 0.0f);
    EXPECT_EQ(oPoint.m_v2UvOffset.m_fY, 0.0f);
    EXPECT_EQ(oPoint.m_fDistance, 0.0f);
    EXPECT_NE(oFindMetaClassById(oCBeamPoint::ClassId), nullptr);

    oCBeamGraphic3dObject oObject;
    oSBeam& rBeam = oObject.AddBeam();
    EXPECT_FALSE(rBeam.m_bTileUv);
    EXPECT_EQ(rBeam.m_fUvLength, 1.0f);
    oCBeamGraphic3dObject::ResizePoints(rBeam, 10);
    ASSERT_EQ(rBeam.m_voPoints.Count(), 10u);
    // Storage is fitted to the count at each resize, with no spare room for growth.
    EXPECT_EQ(rBeam.m_voPoints.Capacity(), 10u);
    for (uint32_t u = 0; u < 10; ++u)
    {
        EXPECT_EQ(rBeam.m_voPoints[u].m_v3Direction, oCVec3(0, 0, 1)) << u;
        EXPECT_EQ(rBeam.m_voPoints[u].m_fSize, 1.0f) << u;
        // Marks each point with its index: point 5 carries offset 5.5 and distance 5 into the
        // resizes below.
        rBeam.m_voPoints[u].m_v2UvOffset.m_fX = float(u) + 0.5f;
        rBeam.m_voPoints[u].m_fDistance = float(u);
    }
    // 10 to 6: the first six keep their offsets, the storage fits.
    oCBeamGraphic3dObject::ResizePoints(rBeam, 6);
    ASSERT_EQ(rBeam.m_voPoints.Count(), 6u);
    EXPECT_EQ(rBeam.m_voPoints.Capacity(), 6u);
    for (uint32_t u = 0; u < 6; ++u)
        EXPECT_EQ(rBeam.m_voPoints[u].m_v2UvOffset.m_fX, float(u) + 0.5f) << u;
    // Growing again: the new points start from the defaults.
    oCBeamGraphic3dObject::ResizePoints(rBeam, 8);
    // Point 7 held 7.5 before the cut to 6; 0 here shows that the old value does not come back
    // when the beam grows again.
    EXPECT_EQ(rBeam.m_voPoints[7].m_v2UvOffset.m_fX, 0.0f);
    EXPECT_EQ(rBeam.m_voPoints[7].m_v3Direction, oCVec3(0, 0, 1));
    EXPECT_EQ(rBeam.m_voPoints[5].m_v2UvOffset.m_fX, 5.5f);
    // The relative position along the beam, 0 for a beam of length 0.
    rBeam.m_voPoints[7].m_fDistance = 10.0f;
    // 5 of 10 units gives 0.5. A default point as the end has distance 0, and the answer must then
    // be 0, not the result of a division by zero.
    EXPECT_EQ(rBeam.m_voPoints[5].RelativePosition(rBeam.m_voPoints[7]), 0.5f);
    EXPECT_EQ(rBeam.m_voPoints[5].RelativePosition(oCBeamPoint()), 0.0f);
    oCBeamGraphic3dObject::ResizePoints(rBeam, 0);
    EXPECT_EQ(rBeam.m_voPoints.Count(), 0u);
    EXPECT_EQ(rBeam.m_voPoints.Capacity(), 0u);
}

TEST(BeamGraphic, BeamsKeepTheirAddressesAsMoreAreAddedUntilCleared)
{
    oCBeamGraphic3dObject oObject;
    EXPECT_FALSE(oObject.HasBounds());
    oSBeam& rFirst = oObject.AddBeam();
    // Adding a beam does not change the bounds; they come from drawing.
    EXPECT_TRUE(IsZeroBox(oObject.GetLocalBounds()));
    oCBeamGraphic3dObject::ResizePoints(rFirst, 3);
    rFirst.m_fUvLength = 4.0f;
    // An emitter holds its beam while the others start.
    for (int i = 0; i < 40; ++i)
        oCBeamGraphic3dObject::ResizePoints(oObject.AddBeam(), 2);
    // The reference was taken before 40 more beams were added. A container that moves its elements
    // as it grows would break it.
    EXPECT_EQ(&oObject.GetBeam(0), &rFirst);
    EXPECT_EQ(rFirst.m_fUvLength, 4.0f);
    EXPECT_EQ(rFirst.m_voPoints.Count(), 3u);
    oObject.Clear();
    EXPECT_EQ(oObject.GetBeamCount(), 0u);
    EXPECT_FALSE(oObject.HasBounds());
}

TEST(BeamGraphic, ResettingTheOffsetsLeavesEverythingElse)
{
    oCBeamGraphic3dObject oObject;
    oObject.ResetBeamOffsets(); // no beams: nothing to do
    for (int i = 0; i < 2; ++i)
    {
        oSBeam& r = oObject.AddBeam();
        oCBeamGraphic3dObject::ResizePoints(r, 2);
        // Sizes 3 and 4 tell the two beams apart, and the offsets below are non-zero at both ends,
        // so a reset that misses one of them shows.
        r.m_voPoints[1].m_fSize = 3.0f + float(i);
        r.m_bTileUv = true;
        r.m_fUvLength = 2.0f;
        r.m_v3StartOffset = oCVec3(1, 2, 3);
        r.m_v3EndOffset = oCVec3(-1, -2, -3);
    }
    oObject.ResetBeamOffsets();
    for (uint32_t u = 0; u < 2; ++u)
    {
        const oSBeam& r = oObject.GetBeam(u);
        EXPECT_EQ(r.m_v3StartOffset, oCVec3()) << u;
        EXPECT_EQ(r.m_v3EndOffset, oCVec3()) << u;
        EXPECT_EQ(r.m_voPoints[1].m_fSize, 3.0f + float(u)) << u;
        EXPECT_TRUE(r.m_bTileUv) << u;
        EXPECT_EQ(r.m_fUvLength, 2.0f) << u;
    }
}

TEST(BeamGraphic, ActiveRenderersDrawAndTheirBoxesBecomeTheBounds)
{
    oSNullView oView;
    oCBeamGraphic3dObject oObject;
    oObject.AddBeam();
    // No pool, then an empty pool: nothing happens.
    oObject.Render(oView);
    oSRendererRig oRig;
    oObject.SetRendererPool(&oRig.m_oPool);
    oObject.Render(oView);
    EXPECT_TRUE(IsZeroBox(oObject.GetLocalBounds()));

    // Only an inactive renderer: not called, the bounds stay the zero box.
    oCBoxRenderer& rOff = oRig.Add(oCBox3(oCVec3(-9, -9, -9), oCVec3(9, 9, 9)), false);
    oObject.Render(oView);
    EXPECT_EQ(rOff.m_iDraws, 0);
    EXPECT_TRUE(IsZeroBox(oObject.GetLocalBounds()));

    // One active renderer whose box leaves out the origin: copied as it is.
    oCBoxRenderer& rA = oRig.Add(oCBox3(oCVec3(2, 3, 4), oCVec3(5, 6, 7)));
    oObject.Render(oView);
    EXPECT_EQ(rA.m_iDraws, 1);
    // The minimum stays at (2, 3, 4). Bounds that started from the zero box would have been pulled
    // to the origin.
    EXPECT_EQ(oObject.GetLocalBounds().m_v3Min, oCVec3(2, 3, 4));
    EXPECT_EQ(oObject.GetLocalBounds().m_v3Max, oCVec3(5, 6, 7));
    // Two: the union.
    oCBoxRenderer& rB = oRig.Add(oCBox3(oCVec3(-1, 4, 5), oCVec3(3, 8, 6)));
    oObject.Render(oView);
    EXPECT_EQ(rB.m_iDraws, 1);
    // Taken per axis from both boxes: the minimum has x from the second and y, z from the first;
    // the maximum has x 5 and z 7 from the first and y 8 from the second.
    EXPECT_EQ(oObject.GetLocalBounds().m_v3Min, oCVec3(-1, 3, 4));
    EXPECT_EQ(oObject.GetLocalBounds().m_v3Max, oCVec3(5, 8, 7));
    EXPECT_EQ(rOff.m_iDraws, 0);
    // The rig is declared after the object and so is destroyed before it; the object must not keep
    // a pointer to its pool.
    oObject.SetRendererPool(nullptr);
}

TEST(BeamGraphic, RenderersThatChangeThePoolOrDestroyTheObjectStopTheWalkSafely)
{
    oSNullView oView;
    oSRendererRig oRig;
    // On the heap, because a hook deletes it while its own Render is running.
    auto* pObject = new oCBeamGraphic3dObject();
    pObject->AddBeam();
    pObject->SetRendererPool(&oRig.m_oPool);
    // The first renderer removes the second and adds a fourth; the third
    // destroys the object; the fourth, added during the walk, is reached
    // (the pool is read again) and must not touch the dead object.
    oCBoxRenderer& rFirst = oRig.Add(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    oCBoxRenderer* pSecond = &oRig.Add(oCBox3(oCVec3(0, 0, 0), oCVec3(2, 2, 2)));
    oCBoxRenderer& rThird = oRig.Add(oCBox3(oCVec3(0, 0, 0), oCVec3(3, 3, 3)));
    oCBoxRenderer* pFourth = nullptr;
    rFirst.m_fnHook = [&](oCBeamGraphic3dObject&) {
        oRig.m_oPool.DestroyRuntime(pSecond);
        pSecond = nullptr;
        pFourth = &oRig.Add(oCBox3(oCVec3(0, 0, 0), oCVec3(4, 4, 4)));
    };
    rThird.m_fnHook = [&](oCBeamGraphic3dObject& a_rObject) {
        EXPECT_EQ(&a_rObject, pObject);
        delete pObject;
        pObject = nullptr;
    };
    pObject->Render(oView);
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(rFirst.m_iDraws, 1);
    // Removing the second renderer during the walk must not make the walk skip the third.
    EXPECT_EQ(rThird.m_iDraws, 1);
    ASSERT_NE(pFourth, nullptr);
    EXPECT_EQ(pFourth->m_iDraws, 0);
    // Three renderers, less the second, plus the fourth.
    EXPECT_EQ(oRig.m_oPool.GetCount(), 3u);

    // On a live object the added renderer draws at the next visit, the
    // removed one never again.
    oCBeamGraphic3dObject oObject;
    oObject.AddBeam();
    oObject.SetRendererPool(&oRig.m_oPool);
    // Without this the first hook would run again and add a fifth renderer.
    rFirst.m_fnHook = nullptr;
    rThird.m_fnHook = nullptr;
    oObject.Render(oView);
    EXPECT_EQ(pFourth->m_iDraws, 1);
    EXPECT_EQ(oObject.GetLocalBounds().m_v3Max, oCVec3(4, 4, 4));
    oObject.SetRendererPool(nullptr);
}

TEST(BeamGraphic, TheRendererSettingStoresItsActiveFlag)
{
    oCBoxRendererSetting oSaved;
    oSaved.m_bActive = false;
    oCBoxRendererSetting oRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
    EXPECT_FALSE(oRead.m_bActive);
    oSaved.m_bActive = true;
    // Loads into the object that already holds false, so the stored true has to overwrite it; a
    // default value cannot pass for a stored one in both loads.
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
    EXPECT_TRUE(oRead.m_bActive);
}
