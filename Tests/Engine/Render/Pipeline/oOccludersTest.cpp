#include "RenderSettingsTestSupport.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oIOccludersRenderCuller.h"
#include "Engine/Scene/oCRenderOccluder.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using oRenderSettingsTest::oCVersionedTape;

namespace
{
// The occluders culler the tests use: it reads the scene's occlusion context.
class oCContextCuller : public oIOccludersRenderCuller
{
public:
    explicit oCContextCuller(oCOcclusionSceneContext& a_rContext) : m_rContext(a_rContext) {}
    const oCTVector<oCRenderOccluder*>& GetOccluders() override { return m_rContext.CollectOccluders(); }

private:
    oCOcclusionSceneContext& m_rContext;
};

// A scene with an occlusion context, quad occluders placed in it and started,
// and a culler set from an eye at the origin looking down -z through a wide
// frustum (near 0.1, far 1000).
class oCOccluderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_oScene.AddContext(&m_oContext); }
    void TearDown() override
    {
        for (std::unique_ptr<oCQuadOccluderGo>& rpQuad : m_vpQuads)
            rpQuad->GameStop();
        m_vpQuads.clear();
        m_oScene.RemoveContext(&m_oContext);
    }
    // A quad facing +z (towards the eye) centred at the point.
    oCQuadOccluderGo* AddQuad(const oCVec3& a_v3Centre, float a_fHalfX = 4.0f, float a_fHalfY = 2.0f,
                              bool a_bReversed = false)
    {
        m_vpQuads.push_back(std::make_unique<oCQuadOccluderGo>());
        oCQuadOccluderGo* pQuad = m_vpQuads.back().get();
        pQuad->SetScene(&m_oScene);
        pQuad->m_v2HalfSize = oCVec2(a_fHalfX, a_fHalfY);
        pQuad->_UiSetReverse(a_bReversed);
        pQuad->SetPosition(a_v3Centre);
        pQuad->GameStart();
        return pQuad;
    }
    void Set(const oCVec3& a_v3Eye = oCVec3())
    {
        oCCamera oCamera;
        oCamera.SetPositionTarget(a_v3Eye, a_v3Eye + oCVec3(0, 0, -1));
        oCamera.SetFieldOfView(90.0f);
        oCamera.SetNear(0.1f);
        oCamera.SetFar(1000.0f);
        oSPlaneSet oFrustum;
        oCamera.GetFrustum(oCUInt2(1000, 1000), oFrustum);
        m_oCuller.SetFromSource(oCMatrix4(), oFrustum, a_v3Eye, 0.1f, 1000.0f);
    }
    static oCBox3 Cube(const oCVec3& a_v3Centre, float a_fHalf)
    {
        return oCBox3(a_v3Centre - oCVec3(a_fHalf, a_fHalf, a_fHalf), a_v3Centre + oCVec3(a_fHalf, a_fHalf, a_fHalf));
    }

    oCGameScene m_oScene;
    oCOcclusionSceneContext m_oContext;
    oCContextCuller m_oCuller{m_oContext};
    std::vector<std::unique_ptr<oCQuadOccluderGo>> m_vpQuads;
};

TEST_F(oCOccluderTest, AQuadHidesWhatLiesWhollyInItsShadow)
{
    AddQuad(oCVec3(0, 0, -10));
    Set();
    ASSERT_EQ(m_oCuller.GetHidingSets().Count(), 1u);
    // The planes through the eye and the top and bottom edges pass about
    // 5.88 from the centre 20 behind the quad.
    EXPECT_TRUE(m_oCuller.IsSphereCulled(oCVec3(0, 0, -30), 0.5f));
    EXPECT_FALSE(m_oCuller.IsSphereCulled(oCVec3(0, 0, -30), 6.0f));
    EXPECT_TRUE(m_oCuller.IsBoxCulled(Cube(oCVec3(0, 0, -30), 0.5f)));
    EXPECT_FALSE(m_oCuller.IsBoxCulled(Cube(oCVec3(0, 0, -5), 0.5f))) << "in front of the quad";
    EXPECT_TRUE(m_oCuller.IsConeCulled(oCVec3(0, 1, -30), oCVec3(0, -1, 0), 2.0f, 0.3f));
    EXPECT_FALSE(m_oCuller.IsConeCulled(oCVec3(0, 1, -30), oCVec3(0, -1, 0), 20.0f, 0.3f));
}

TEST_F(oCOccluderTest, RedundantSetsAreNotKept)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<oCVec3> m_vCentres;
        std::vector<float> m_vfHalfX;
        std::uint32_t m_uKept;
    };
    const oSCase aCases[] = {
        // A small quad in the shadow of a first one is not added.
        {"hidden", {oCVec3(0, 0, -10), oCVec3(0, 0, -20)}, {4.0f, 1.0f}, 1},
        // A larger quad in front removes the smaller one's set.
        {"removed", {oCVec3(0, 0, -20), oCVec3(0, 0, -10)}, {1.0f, 4.0f}, 1},
        {"side by side", {oCVec3(-10, 0, -10), oCVec3(10, 0, -10)}, {4.0f, 4.0f}, 2},
    };
    for (const oSCase& rCase : aCases)
    {
        for (std::size_t i = 0; i < rCase.m_vCentres.size(); ++i)
            AddQuad(rCase.m_vCentres[i], rCase.m_vfHalfX[i], rCase.m_vfHalfX[i] * 0.5f);
        Set();
        EXPECT_EQ(m_oCuller.GetHidingSets().Count(), rCase.m_uKept) << rCase.m_pWhat;
        // Three times as far along the ray from the eye: in the shadow.
        EXPECT_TRUE(m_oCuller.IsSphereCulled(rCase.m_vCentres[0] * 3.0f, 0.2f)) << rCase.m_pWhat;
        TearDown();
        SetUp();
    }
}

TEST_F(oCOccluderTest, FiltersAndTheFrustumDropOccluders)
{
    oCQuadOccluderGo* pQuad = AddQuad(oCVec3(0, 0, -10));
    pQuad->m_bCameraCulling = false;
    m_oCuller.m_bCameraCullingFilter = true;
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 0u);
    m_oCuller.m_bCameraCullingFilter = false;
    m_oCuller.m_bSecondFilter = true; // quads never serve the second kind
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 0u);
    m_oCuller.m_bSecondFilter = false;
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 1u);
    // Behind the eye: outside the frustum, not used.
    pQuad->SetPosition(oCVec3(0, 0, 10));
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 0u);
    // Seen edge on: no volume.
    pQuad->SetPosition(oCVec3(0, 0, -10));
    pQuad->m_v2HalfSize = oCVec2(0.0f, 2.0f);
    pQuad->UpdateWorldBox();
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 0u);
}

TEST_F(oCOccluderTest, TheFrustumBoxTestHasItsTolerance)
{
    Set();
    // The near plane lies at z = -0.1 with its normal +z: a box whose
    // nearest corner is 0.0005 in front is kept, 0.002 in front is culled.
    EXPECT_FALSE(m_oCuller.IsBoxCulled(oCBox3(oCVec3(-0.01f, -0.01f, -0.0995f), oCVec3(0.01f, 0.01f, 0.5f))));
    EXPECT_TRUE(m_oCuller.IsBoxCulled(oCBox3(oCVec3(-0.01f, -0.01f, -0.098f), oCVec3(0.01f, 0.01f, 0.5f))));
}

TEST_F(oCOccluderTest, AWindowHidesWhatLiesBehindItOutsideItsPyramid)
{
    AddQuad(oCVec3(0, 0, -10), 4.0f, 2.0f, true);
    Set();
    ASSERT_EQ(m_oCuller.GetWindows().Count(), 1u);
    EXPECT_EQ(m_oCuller.GetWindows()[0].m_uEyeSide, 0u);
    EXPECT_TRUE(m_oCuller.IsBoxCulled(Cube(oCVec3(15, 0, -20), 1.0f))) << "behind, beside the pyramid";
    EXPECT_FALSE(m_oCuller.IsBoxCulled(Cube(oCVec3(0, 0, -20), 1.0f))) << "behind, inside the pyramid";
    EXPECT_FALSE(m_oCuller.IsBoxCulled(Cube(oCVec3(8, 0, -10), 1.0f))) << "across the window's plane";
    EXPECT_FALSE(m_oCuller.IsBoxCulled(Cube(oCVec3(3, 0, -5), 1.0f))) << "on the eye's side";
    EXPECT_TRUE(m_oCuller.IsSphereCulled(oCVec3(15, 0, -20), 1.0f));
    EXPECT_FALSE(m_oCuller.IsSphereCulled(oCVec3(0, 0, -20), 1.0f));

    // An ordinary quad beside the window's pyramid is not used; one seen
    // through the window is.
    AddQuad(oCVec3(30, 0, -30));
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 0u);
    AddQuad(oCVec3(0, 0, -30), 1.0f, 0.5f);
    Set();
    EXPECT_EQ(m_oCuller.GetHidingSets().Count(), 1u);
    EXPECT_EQ(m_oCuller.GetWindows().Count(), 1u);
}

TEST_F(oCOccluderTest, QuadsJoinTheContextByTheirLifeCycle)
{
    oCQuadOccluderGo* pQuad = AddQuad(oCVec3(0, 0, -10));
    EXPECT_EQ(pQuad->GetContext(), &m_oContext);
    ASSERT_EQ(m_oContext.CollectOccluders().Count(), 1u);
    const oCRenderOccluder& rRecord = *m_oContext.CollectOccluders()[0];
    EXPECT_FLOAT_EQ(rRecord.m_v2HalfSize.m_fX, 4.0f);
    EXPECT_TRUE(rRecord.m_bCameraCulling);
    EXPECT_FALSE(rRecord.m_bSecondUse);
    EXPECT_FLOAT_EQ(rRecord.m_b3World.m_v3Min.m_fZ, -10.01f);
    EXPECT_FLOAT_EQ(rRecord.m_b3World.m_v3Max.m_fX, 4.0f);
    pQuad->GameStop();
    EXPECT_EQ(m_oContext.CollectOccluders().Count(), 0u);
    // Active in edition: listed from its registration to its unregistration.
    pQuad->_UiSetActiveInEdition(true);
    EXPECT_EQ(m_oContext.GetOccluders().Count(), 1u);
    pQuad->GameStart();
    pQuad->GameStop();
    EXPECT_EQ(m_oContext.GetOccluders().Count(), 1u);
    pQuad->GameUnregister();
    EXPECT_EQ(m_oContext.GetOccluders().Count(), 0u);
    pQuad->_UiSetActiveInEdition(false);
    oCBox3 b3Bounds;
    pQuad->GetBounds(b3Bounds);
    EXPECT_FLOAT_EQ(b3Bounds.m_v3Max.m_fZ, -9.49f);
}

TEST(oCQuadOccluderGo, StoredVersionsOneToThree)
{
    // The stored part of the matrix object, written once.
    oCTapeSerializer oWriter;
    oCQuadOccluderGo oSource;
    oSource.m_v2HalfSize = oCVec2(3.0f, 1.5f);
    oSource._UiSetReverse(true);
    oSource.m_bCameraCulling = false;
    oSource.m_bFourthFlag = true;
    ASSERT_TRUE(oSource.Serialize(oWriter));
    ASSERT_GE(oWriter.m_vTape.size(), 5u);
    const std::vector<oCTapeSerializer::oSItem> vBase(oWriter.m_vTape.begin(), oWriter.m_vTape.end() - 5);
    // Written: half sizes, reversed, camera culling, fourth flag.
    EXPECT_EQ(oWriter.m_vTape.end()[-5].m_dValue, 3.0);
    EXPECT_EQ(oWriter.m_vTape.end()[-3].m_dValue, 1.0);
    EXPECT_EQ(oWriter.m_vTape.end()[-2].m_dValue, 0.0);
    EXPECT_EQ(oWriter.m_vTape.end()[-1].m_dValue, 1.0);

    using T = oCTapeSerializer;
    struct oSCase
    {
        std::uint16_t m_uMinor;
        std::vector<T::oSItem> m_vOwn;
        bool m_bActive, m_bReversed, m_bCulling;
    };
    const oSCase aCases[] = {
        {1, {T::MakeFloat(2), T::MakeFloat(1), T::MakeBool(true)}, true, false, true},
        {2, {T::MakeFloat(2), T::MakeFloat(1), T::MakeBool(true), T::MakeBool(true)}, true, true, true},
        {3, {T::MakeFloat(2), T::MakeFloat(1), T::MakeBool(true), T::MakeBool(false), T::MakeBool(false)}, false, true,
         false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCVersionedTape oTape;
        oTape.StoreCurrentVersions(oCMatrixGo::GetStaticMetaClass());
        oTape.SetStoredVersion(oCQuadOccluderGo::ClassId, 1, rCase.m_uMinor);
        oTape.m_vTape = vBase;
        oTape.m_vTape.insert(oTape.m_vTape.end(), rCase.m_vOwn.begin(), rCase.m_vOwn.end());
        oTape.StartReading();
        oCQuadOccluderGo oRead;
        ASSERT_TRUE(oRead.Serialize(oTape)) << rCase.m_uMinor;
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size()) << rCase.m_uMinor;
        EXPECT_FLOAT_EQ(oRead.m_v2HalfSize.m_fX, 2.0f);
        EXPECT_EQ(oRead._UiGetActiveInEdition(), rCase.m_bActive) << rCase.m_uMinor;
        EXPECT_EQ(oRead._UiGetReverse(), rCase.m_bReversed) << rCase.m_uMinor;
        EXPECT_EQ(oRead.m_bCameraCulling, rCase.m_bCulling) << rCase.m_uMinor;
        EXPECT_FLOAT_EQ(oRead.GetWorldBox().m_v3Max.m_fX, 2.0f);
        // A version 2 file saved again is written as version 3, without the
        // editor switch.
        oCTapeSerializer oAgain;
        ASSERT_TRUE(oRead.Serialize(oAgain));
        EXPECT_EQ(oAgain.m_vTape.size(), vBase.size() + 5);

        // Cut short, the read fails.
        oCVersionedTape oCut;
        oCut.StoreCurrentVersions(oCMatrixGo::GetStaticMetaClass());
        oCut.SetStoredVersion(oCQuadOccluderGo::ClassId, 1, rCase.m_uMinor);
        oCut.m_vTape = oTape.m_vTape;
        oCut.m_vTape.pop_back();
        oCut.StartReading();
        oCQuadOccluderGo oShort;
        EXPECT_FALSE(oShort.Serialize(oCut)) << rCase.m_uMinor;
    }
}
} // namespace
