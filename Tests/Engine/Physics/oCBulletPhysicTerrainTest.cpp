#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletWorld.h"

#include "Kernel/Math/oCBox3.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Three by three samples, all at 1 but the middle one at 3.
const float s_afPeak[9] = {1, 1, 1, 1, 3, 1, 1, 1, 1};
} // namespace

TEST(oCBulletPhysicTerrain, IsAStaticHeightFieldOutOfTheWorldUntilEnabled)
{
    oCBulletWorld oWorld;
    oIPhysicTerrain* pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, s_afPeak, 3, 3, 1.0f, 3.0f, nullptr);
    ASSERT_NE(pTerrain, nullptr);
    EXPECT_EQ(pTerrain->GetKind(), oSPhysicObjectKind::Terrain);
    EXPECT_EQ(pTerrain->GetStoredKind(), 10);
    EXPECT_EQ(pTerrain->GetCollisionObject()->getCollisionFlags(), btCollisionObject::CF_STATIC_OBJECT);
    EXPECT_EQ(pTerrain->GetCollisionObject()->getUserPointer(), static_cast<oIPhysicObject*>(pTerrain));
    std::uint32_t uWidth = 0, uLength = 0;
    pTerrain->GetGridSize(uWidth, uLength);
    EXPECT_EQ(uWidth, 3u);
    EXPECT_EQ(uLength, 3u);
    float fMin = 0, fMax = 0, fX = 0, fZ = 0;
    pTerrain->GetHeightRange(fMin, fMax);
    EXPECT_EQ(fMin, 1.0f);
    EXPECT_EQ(fMax, 3.0f);
    pTerrain->GetHorizontalScale(fX, fZ);
    EXPECT_EQ(fX, 1.0f);
    EXPECT_EQ(fZ, 1.0f);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);

    // Bullet centres the grid on its box: placed at the centre of the
    // wanted bounds (0..4 by 1..3 by 0..4 with a scale of 2), the peak is at
    // (2, 3, 2).
    pTerrain->SetHorizontalScale(2.0f, 2.0f);
    pTerrain->SetPosition(oCVec3(2.0f, 2.0f, 2.0f));
    pTerrain->SetEnabled(true);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 1);
    oWorld.Step(1.0f / 60.0f);
    oCVec3 v3Hit;
    ASSERT_TRUE(oWorld.RayTestClosest(oPhysicFilterAll, oCVec3(2.0f, 10.0f, 2.0f), oCVec3(2.0f, -10.0f, 2.0f), &v3Hit,
                                      nullptr, nullptr));
    EXPECT_NEAR(v3Hit.m_fY, 3.0f, 1e-3f);
    ASSERT_TRUE(oWorld.RayTestClosest(oPhysicFilterAll, oCVec3(0.1f, 10.0f, 0.1f), oCVec3(0.1f, -10.0f, 0.1f), &v3Hit,
                                      nullptr, nullptr));
    // That corner triangle lies flat (the quad splits along the other diagonal).
    EXPECT_NEAR(v3Hit.m_fY, 1.0f, 1e-3f);
    oWorld.DestroyTerrain(pTerrain);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);

    const oSStaticOptions oKinematic{true, false};
    pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, s_afPeak, 3, 3, 1.0f, 3.0f, &oKinematic);
    EXPECT_EQ(pTerrain->GetCollisionObject()->getCollisionFlags(), btCollisionObject::CF_KINEMATIC_OBJECT);
    oWorld.DestroyTerrain(pTerrain);
}

TEST(oCBulletPhysicTerrain, GridsBulletCannotHoldAreRefused)
{
    oCBulletWorld oWorld;
    struct oSCase
    {
        const float* m_pfHeights;
        std::uint32_t m_uWidth;
        std::uint32_t m_uLength;
    };
    const oSCase aCases[] = {{s_afPeak, 1, 9}, {s_afPeak, 9, 1}, {s_afPeak, 0, 0}, {nullptr, 3, 3},
                             {s_afPeak, 0x80000000u, 2}, {s_afPeak, 0x10000u, 0x10000u}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uWidth);
        EXPECT_EQ(oWorld.CreateTerrain(oPhysicFilterAll, rCase.m_pfHeights, rCase.m_uWidth, rCase.m_uLength, 0.0f,
                                       1.0f, nullptr),
                  nullptr);
    }
    EXPECT_EQ(oWorld.GetObjects().Count(), 0u);
}

// Bullet reads the heights in place and bounds the grid by the range: a
// height or bound that is not finite or beyond 1e7 is refused with a
// warning; the limit itself is a height.
TEST(oCBulletPhysicTerrain, HeightsAndRangesThatAreNotFiniteOrBeyondTheBoundAreRefused)
{
    oCBulletWorld oWorld;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const struct
    {
        float m_fHeight;
        float m_fMinimum;
        float m_fMaximum;
        bool m_bMade;
    } aCases[] = {{fNaN, 0, 1, false},    {fInf, 0, 1, false},    {3e38f, 0, 1, false},
                  {-1.5e7f, 0, 1, false}, {0.5f, fNaN, 1, false}, {0.5f, 0, fInf, false},
                  {0.5f, 2, 1, false},    {1e7f, 0, 1e7f, true}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fHeight);
        float afHeights[4] = {0.0f, 0.25f, 0.5f, rCase.m_fHeight};
        testing::internal::CaptureStdout();
        oIPhysicTerrain* pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, afHeights, 2, 2, rCase.m_fMinimum,
                                                         rCase.m_fMaximum, nullptr);
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ(pTerrain != nullptr, rCase.m_bMade);
        EXPECT_EQ(sOut.find("terrain refused") != std::string::npos, !rCase.m_bMade) << sOut;
        if (pTerrain)
            oWorld.DestroyTerrain(pTerrain);
    }
    EXPECT_EQ(oWorld.GetObjects().Count(), 0u);
}

TEST(oCBulletPhysicTerrain, TrianglesInABoxAllFaceUp)
{
    oCBulletWorld oWorld;
    oIPhysicTerrain* pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, s_afPeak, 3, 3, 1.0f, 3.0f, nullptr);
    // A mirrored scale turns Bullet's triangles over; they come out facing up.
    // (Bullet divides the box by the scale, so the mirrored box is given
    // with its x corners swapped.)
    const float afScalesX[] = {1.0f, -1.0f};
    for (float fScaleX : afScalesX)
    {
        SCOPED_TRACE(fScaleX);
        pTerrain->SetHorizontalScale(fScaleX, 1.0f);
        oSTriangleMesh oMesh;
        pTerrain->GetTriangles(oCBox3(oCVec3(-5.0f * fScaleX, -5.0f, -5.0f), oCVec3(5.0f * fScaleX, 5.0f, 5.0f)), oMesh);
        ASSERT_EQ(oMesh.GetNbTriangles(), 8u);
        for (std::uint32_t i = 0; i < oMesh.GetNbTriangles(); ++i)
        {
            const oSTriangle& rTriangle = oMesh.m_vTriangles[i];
            const oCVec3 v3A = oMesh.m_vVertices[rTriangle.m_au32[0]].m_v3Position;
            const oCVec3 v3B = oMesh.m_vVertices[rTriangle.m_au32[1]].m_v3Position;
            const oCVec3 v3C = oMesh.m_vVertices[rTriangle.m_au32[2]].m_v3Position;
            const oCVec3 v3AB = v3B - v3A;
            const oCVec3 v3AC = v3C - v3A;
            SCOPED_TRACE(i);
            EXPECT_GT(v3AB.m_fZ * v3AC.m_fX - v3AB.m_fX * v3AC.m_fZ, 0.0f);
        }
    }
    oWorld.DestroyTerrain(pTerrain);
}
