/*
 * Checks a steering definition from three sides: the vector its weight and bound produce, the
 * fields a binary save brings back, and the zone its debug drawing covers. The tests share no
 * state; each builds its own definition, and the tables of cases build a fresh one for every row.
 * The drawing goes to a recorder instead of a screen, so the zone is judged by the distance of the
 * recorded points from the node.
 */
#include "Engine/Entities/Action/oCSteeringDef.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Navigation/Support/oNavigationDrawRecorder.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The input (3, 0, 4) has length 5, so weight 2 makes it (6, 0, 8) of length 10, and a bound of 5
// then halves that to (3, 0, 4). The order matters: bounding first would leave length 5, and the
// weight would bring it back to 10.
TEST(oCSteeringDef, TheWeightScalesAndTheBoundShortens)
{
    struct oSCase
    {
        float m_fWeight;
        float m_fSecurity;
        oCVec3 m_v3Out;
    } const aCases[] = {
        {2.0f, 0.0f, oCVec3(6.0f, 0.0f, 8.0f)},
        {2.0f, 5.0f, oCVec3(3.0f, 0.0f, 4.0f)},
        // A bound of exactly 1e-7 is none.
        {2.0f, 1e-7f, oCVec3(6.0f, 0.0f, 8.0f)},
        // Shorter than the bound: kept.
        {1.0f, 20.0f, oCVec3(3.0f, 0.0f, 4.0f)},
    };
    for (const oSCase& r : aCases)
    {
        oCSteeringDef oDef;
        oDef.m_fWeight = r.m_fWeight;
        oDef.m_fSecurity = r.m_fSecurity;
        const oCVec3 v3 = oDef.ApplyWeight(oCVec3(3.0f, 0.0f, 4.0f));
        EXPECT_NEAR(v3.m_fX, r.m_v3Out.m_fX, 1e-5f) << r.m_fSecurity;
        EXPECT_NEAR(v3.m_fZ, r.m_v3Out.m_fZ, 1e-5f) << r.m_fSecurity;
        // The limit itself does not count as a bound, so the row with 1e-7 expects false although
        // its field is not zero.
        EXPECT_EQ(oDef.HasSecurity(), r.m_fSecurity > 1e-7f);
    }
}

TEST(oCSteeringDef, StoredFieldsReadBackAndTheClassIsRegistered)
{
    oCSteeringDef oDef;
    oDef.m_bFullCircle = false;
    oDef.m_fAngle = 1.5f;
    oDef.m_fRadius = 4.0f;
    oDef.m_fWeight = 0.25f;
    oDef.m_fSecurity = 2.0f;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oDef, vBytes));
    oCSteeringDef oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBack));
    EXPECT_FALSE(oBack.m_bFullCircle);
    EXPECT_EQ(oBack.m_fAngle, 1.5f);
    EXPECT_EQ(oBack.m_fRadius, 4.0f);
    EXPECT_EQ(oBack.m_fWeight, 0.25f);
    EXPECT_EQ(oBack.m_fSecurity, 2.0f);
    oIMetaClass* pClass = oCSteeringDef::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x0C3A8FA9u);
    EXPECT_STREQ(pClass->GetLabel().GetText(), "Steering settings");
    // Only the upper 16 bits are compared, so a step in the lower half of the version leaves this
    // test passing.
    EXPECT_EQ(pClass->GetVersion() >> 16, 0u);
    // A copy takes every member.
    const oCSteeringDef oCopy(oDef);
    EXPECT_EQ(oCopy.m_fSecurity, 2.0f);
    EXPECT_FALSE(oCopy.m_bFullCircle);
}

TEST(oCSteeringDef, TheZoneIsACircleOrASectorAroundTheNode)
{
    struct oSCase
    {
        bool m_bFullCircle;
        bool m_bNodeRadius;
        float m_fReach;
    } const aCases[] = {
        // The node's radius widens the zone; a node without one leaves the
        // radius alone.
        {true, true, 3.5f},
        {true, false, 3.0f},
        {false, true, 3.5f},
        {false, false, 3.0f},
    };
    for (const oSCase& r : aCases)
    {
        oSGpnNode oNode;
        oNode.m_v3Position = oCVec3(1.0f, 0.0f, 2.0f);
        oNode.m_v3Direction = oCVec3(1.0f, 0.0f, 0.0f);
        oNode.m_bHasRadius = r.m_bNodeRadius;
        // Set in every row, so the rows without the flag show that the flag, not this value,
        // decides: 3 + 0.5 gives 3.5 only with it.
        oNode.m_fRadius = 0.5f;
        oCSteeringDef oDef;
        oDef.m_fRadius = 3.0f;
        oDef.m_bFullCircle = r.m_bFullCircle;
        oDef.m_fAngle = 1.0f;
        oCNavigationDrawRecorder oDrawer;
        oCSteeringDef::oSDrawArgs oArgs;
        oArgs.m_pNode = &oNode;
        oDef.DebugDraw(oDrawer, oArgs);
        // Every point drawn, of lines and strips.
        std::vector<oCVec3> vPoints;
        for (const auto& rLine : oDrawer.m_vLines)
            vPoints.insert(vPoints.end(), {rLine.m_v3From, rLine.m_v3To});
        for (const auto& rStrip : oDrawer.m_vStrips)
            vPoints.insert(vPoints.end(), rStrip.m_vPoints.begin(), rStrip.m_vPoints.end());
        ASSERT_FALSE(vPoints.empty()) << r.m_bFullCircle;
        float fFarthest = 0.0f;
        // Starts beyond any expected distance, so the first point replaces it.
        float fNearest = 100.0f;
        for (const oCVec3& v3 : vPoints)
        {
            const oCVec3 v3Off = v3 - oNode.m_v3Position;
            EXPECT_NEAR(v3Off.m_fY, 0.0f, 1e-5f);
            const float fDistance = std::sqrt(oCVec3::Dot(v3Off, v3Off));
            fFarthest = std::fmax(fFarthest, fDistance);
            fNearest = std::fmin(fNearest, fDistance);
        }
        EXPECT_NEAR(fFarthest, r.m_fReach, 1e-4f) << r.m_bFullCircle << r.m_bNodeRadius;
        // A sector's radii start at the node; a circle keeps away from it.
        EXPECT_EQ(fNearest < 1e-4f, !r.m_bFullCircle) << r.m_bFullCircle << r.m_bNodeRadius;
    }
}
