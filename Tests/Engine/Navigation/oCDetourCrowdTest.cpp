/*
 * Tests the crowd wrapper around DetourCrowd and the agent settings it hands on. The settings are
 * checked first by themselves: defaults, reflection, storing and the refusal or clamping of bad
 * input. The crowd tests then build a small floor behind a host object, initialise a crowd on it
 * and work through agent handles: adding, removing, requesting moves and updating. Host and
 * settings are declared before the crowd in each test, so they outlive it; the crowd hands back
 * the very settings pointer it was given.
 */
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"
#include "Engine/Navigation/oCDetourNavMesh.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One 16 m single-tile floor at y = 0 as the world's main mesh.
class oCCrowdFloorHost : public oIDetourCrowdHost
{
public:
    // With false no tile is built and the main mesh stays null, which is the case of a world
    // without navigation.
    explicit oCCrowdFloorHost(bool a_bWithMesh = true)
    {
        if (!a_bWithMesh)
            return;
        oSNavigationTestFloor oFloor;
        oFloor.m_iTiles = 1;
        // 32 cells of 0.5 m give the 16 m. As the only tile it has no portals, so its outer sides
        // are solid.
        oFloor.m_iTileCells = 32;
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(m_oMesh.InitFromTile(pData, iSize));
        m_pMain = &m_oMesh;
    }
    oCDetourNavMesh* GetMainNavMesh() const override { return m_pMain; }

    oCDetourNavMesh m_oMesh;
    // Kept apart from m_oMesh so that a test can take the main mesh away while the mesh object
    // itself lives on.
    oCDetourNavMesh* m_pMain = nullptr;
};

// Distance in the ground plane; the height is left out so that an offset between agent and target
// in y does not count.
float CrowdHorizontalDistance(const float* a_pfA, const oCVec3& a_v3B)
{
    return std::hypot(a_pfA[0] - a_v3B.m_fX, a_pfA[2] - a_v3B.m_fZ);
}
} // namespace

TEST(oCDetourCrowdAgentSettings, DefaultsReflectionAndStoredForm)
{
    // Freshly built settings must already hold usable values, as the crowd tests change little
    // more than the radius.
    oCDetourCrowdAgentSettings oSettings;
    const dtCrowdAgentParams& rParams = oSettings.GetParams();
    EXPECT_EQ(rParams.radius, 1.0f);
    EXPECT_EQ(rParams.height, 2.0f);
    EXPECT_EQ(rParams.maxAcceleration, 8.0f);
    EXPECT_EQ(rParams.maxSpeed, 3.5f);
    EXPECT_EQ(rParams.collisionQueryRange, 5.0f);
    EXPECT_EQ(rParams.pathOptimizationRange, 30.0f);
    EXPECT_EQ(rParams.separationWeight, 2.0f);
    EXPECT_EQ(rParams.updateFlags, 0);
    EXPECT_EQ(rParams.obstacleAvoidanceType, 3);
    EXPECT_EQ(rParams.userData, nullptr);

    oCMetaClass* pClass = static_cast<oCMetaClass*>(oCDetourCrowdAgentSettings::GetStaticMetaClass());
    EXPECT_EQ(oSettings.GetClassId(), 0x17B4u);
    EXPECT_EQ(pClass->GetBase(), oISerializable::GetStaticMetaClass());
    for (std::uint32_t uId : {0x03C1F735u, 0x03C1F734u, 0x0E41E6E2u, 0x0E41E6E3u, 0x0E41E6E4u, 0x0E41E6E5u})
    {
        // Each edited float carries its range as one constraint.
        oIMetaProperty* pProperty = pClass->FindPropertyById(uId, false);
        // ASSERT stops the test here, since the next line would use the null pointer.
        ASSERT_NE(pProperty, nullptr) << std::hex << uId;
        EXPECT_EQ(static_cast<oIMetaField*>(pProperty)->GetConstraints().Count(), 1u) << std::hex << uId;
    }

    // The setters store as given (the editor applies the constraints); the
    // stored form keeps every saved field, not the filter type.
    oSettings.SetRadius(0.5f);
    // The values from here on, like the radius above, differ from the defaults, so a field lost in
    // storing would show up as its default below. Even the separation weight of 0 does so, its
    // default being 2.
    oSettings.SetAccelerationMax(20.0f);
    oSettings.SetSpeedMax(6.0f);
    oSettings.SetCollisionQueryRange(7.0f);
    oSettings.SetPathOptimizationRange(12.0f);
    oSettings.SetSeparationWeight(0.0f);
    oSettings.GetParams().height = 1.5f;
    oSettings.GetParams().updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    oSettings.GetParams().obstacleAvoidanceType = 1;
    // Set to a value other than 0 to show that it is not stored: the object loaded below reads 0.
    oSettings.GetParams().queryFilterType = 4;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSettings, vBytes));
    oCDetourCrowdAgentSettings oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBack));
    EXPECT_EQ(oBack.GetRadius(), 0.5f);
    EXPECT_EQ(oBack.GetParams().height, 1.5f);
    EXPECT_EQ(oBack.GetAccelerationMax(), 20.0f);
    EXPECT_EQ(oBack.GetSpeedMax(), 6.0f);
    EXPECT_EQ(oBack.GetCollisionQueryRange(), 7.0f);
    EXPECT_EQ(oBack.GetPathOptimizationRange(), 12.0f);
    EXPECT_EQ(oBack.GetSeparationWeight(), 0.0f);
    EXPECT_EQ(oBack.GetParams().updateFlags, DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION);
    EXPECT_EQ(oBack.GetParams().obstacleAvoidanceType, 1);
    EXPECT_EQ(oBack.GetParams().queryFilterType, 0);

    // A copy carries the values over but reports itself as not linked.
    const oCDetourCrowdAgentSettings oCopy(oBack);
    EXPECT_EQ(oCopy.GetRadius(), 0.5f);
    EXPECT_FALSE(oCopy.IsLinked());
}

TEST(oCDetourCrowdAgentSettings, ReadCases)
{
    using V = oCScriptedReader::Value;
    // One complete stored object in reading order: seven floats, then two bytes. Element 0 is the
    // radius, 1 the height, 3 the speed, 4 the collision range, 7 the update flags and 8 the
    // avoidance preset. The cases below replace elements by these positions, so a change of the
    // stored order must be made here too.
    const std::vector<V> vGood = {V(0.5f), V(1.5f), V(20.0f), V(6.0f), V(7.0f), V(12.0f), V(0.25f),
                                  V(std::uint8_t(3)), V(std::uint8_t(7))};
    struct oSCase
    {
        const char* m_pName;
        std::size_t m_uAt; // the element replaced; SIZE_MAX: none
        V m_oValue;
        // Number of leading elements given to the reader; fewer than all of them makes a cut
        // stream.
        std::size_t m_uKeep;
        bool m_bOk;
        float m_fRadius; // read back when the read holds
        float m_fSpeed;
    };
    const std::size_t uAll = vGood.size();
    // Two kinds of bad input are told apart: values that are not finite, a preset above 7 or a
    // short stream make the read fail, while a finite float outside its range is clamped and the
    // read holds. Preset 7 in the good data is the highest one accepted.
    const oSCase aCases[] = {
        {"whole", SIZE_MAX, V(0.0f), uAll, true, 0.5f, 6.0f},
        {"cut in the floats", SIZE_MAX, V(0.0f), 5, false, 0, 0},
        {"cut in the bytes", SIZE_MAX, V(0.0f), uAll - 1, false, 0, 0},
        {"a radius not a number", 0, V(NAN), uAll, false, 0, 0},
        {"an infinite height", 1, V(INFINITY), uAll, false, 0, 0},
        {"a preset past the eighth", 8, V(std::uint8_t(8)), uAll, false, 0, 0},
        {"a radius of 0 is raised to its minimum", 0, V(0.0f), uAll, true, 0.01f, 6.0f},
        {"a speed of 90 is lowered to its maximum", 3, V(90.0f), uAll, true, 0.5f, 50.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The stream is cut first and the element replaced after, so m_uAt must lie below m_uKeep;
        // the rows that replace one keep the whole stream.
        std::vector<V> v(vGood.begin(), vGood.begin() + static_cast<std::ptrdiff_t>(rCase.m_uKeep));
        if (rCase.m_uAt != SIZE_MAX)
            v[rCase.m_uAt] = rCase.m_oValue;
        oCScriptedReader oReader(v);
        oCDetourCrowdAgentSettings oSettings;
        EXPECT_EQ(oSettings.Serialize(oReader), rCase.m_bOk);
        if (rCase.m_bOk)
        {
            EXPECT_EQ(oSettings.GetRadius(), rCase.m_fRadius);
            EXPECT_EQ(oSettings.GetSpeedMax(), rCase.m_fSpeed);
            EXPECT_EQ(oSettings.GetParams().updateFlags, 3);
            EXPECT_EQ(oSettings.GetParams().obstacleAvoidanceType, 7);
        }
        else
        {
            // A failed read leaves the defaults in place. In the row cut after five floats the
            // radius 0.5 had already been available, yet 1.0 must remain, so nothing may be
            // applied before the whole input has been accepted.
            EXPECT_EQ(oSettings.GetRadius(), 1.0f);
            EXPECT_EQ(oSettings.GetParams().obstacleAvoidanceType, 3);
        }
    }

    // A collision range past 100 m is held there (DetourCrowd walks its
    // grid over the whole range at every update).
    std::vector<V> vFar = vGood;
    // Finite, so it is clamped instead of refused.
    vFar[4] = V(1e30f);
    oCScriptedReader oReader(vFar);
    oCDetourCrowdAgentSettings oFar;
    ASSERT_TRUE(oFar.Serialize(oReader));
    EXPECT_EQ(oFar.GetCollisionQueryRange(), 100.0f);
}

// Init has to reserve the agent table and overwrite the first four avoidance presets; the other
// four keep the values DetourCrowd gives them itself.
TEST(oCDetourCrowd, InitSetsTheEnginePresetsOnTheMainMesh)
{
    oCCrowdFloorHost oHost;
    oCDetourCrowdAgentSettings oSettings;
    oCDetourCrowd oCrowd(&oHost);
    ASSERT_TRUE(oCrowd.Init(&oSettings));
    EXPECT_EQ(oCrowd.GetAgentLimit(), 128);
    EXPECT_EQ(oCrowd.GetAgentSettings(), &oSettings);
    // DetourCrowd answers with the size of its table here, not with the number of active agents,
    // so it is 128 before any agent is added.
    EXPECT_EQ(oCrowd.GetDetourCrowd().getAgentCount(), 128);
    // One row for each of the first four presets: adaptive divisions, rings and depth. The checks
    // below test i < 4 before indexing, as the loop runs past the table's end.
    const std::uint8_t au8Expected[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
    {
        SCOPED_TRACE(i);
        const dtObstacleAvoidanceParams& rParams = *oCrowd.GetDetourCrowd().getObstacleAvoidanceParams(i);
        EXPECT_EQ(rParams.velBias, i < 4 ? 0.5f : 0.4f);
        EXPECT_EQ(rParams.weightDesVel, 2.0f);
        EXPECT_EQ(rParams.weightCurVel, 0.75f);
        EXPECT_EQ(rParams.weightSide, 0.75f);
        EXPECT_EQ(rParams.weightToi, 2.5f);
        EXPECT_EQ(rParams.horizTime, 2.5f);
        EXPECT_EQ(rParams.gridSize, 33);
        EXPECT_EQ(rParams.adaptiveDivs, i < 4 ? au8Expected[i][0] : 7);
        EXPECT_EQ(rParams.adaptiveRings, i < 4 ? au8Expected[i][1] : 2);
        EXPECT_EQ(rParams.adaptiveDepth, i < 4 ? au8Expected[i][2] : 5);
    }
    // Clearing also lets go of the settings pointer.
    oCrowd.Clear();
    EXPECT_EQ(oCrowd.GetAgentLimit(), 0);
    EXPECT_EQ(oCrowd.GetAgentSettings(), nullptr);
}

TEST(oCDetourCrowd, AgentCases)
{
    oCCrowdFloorHost oHost;
    oCDetourCrowdAgentSettings oSettings;
    oSettings.SetRadius(0.3f);
    oCDetourCrowd oCrowd(&oHost);
    ASSERT_TRUE(oCrowd.Init(&oSettings));

    // The table holds 128 agents; the 129th is refused.
    std::vector<oSDetourCrowdAgentHandle> vHandles(129);
    for (int i = 0; i < 128; ++i)
    {
        // Rows of twelve, 1 m apart, keep every agent on the 16 m floor: the last one, 127, stands
        // at x = 8, z = 11.
        oCrowd.AddAgent(vHandles[i], oCVec3(1.0f + static_cast<float>(i % 12), 0.0f, 1.0f + static_cast<float>(i / 12)));
        // Entries are handed out in order from 0, which the check on entry 5 below relies on.
        ASSERT_EQ(vHandles[i].m_iAgent, i);
        EXPECT_EQ(vHandles[i].m_pCrowd, &oCrowd);
    }
    oCrowd.AddAgent(vHandles[128], oSettings, oCVec3(2, 0, 2));
    EXPECT_EQ(vHandles[128].m_iAgent, -1);
    EXPECT_EQ(oCrowd.GetAgent(vHandles[128]), nullptr);
    // A removed entry is free again.
    oSDetourCrowdAgentHandle oRemoved = vHandles[5];
    oCrowd.RemoveAgent(oRemoved);
    EXPECT_EQ(oRemoved.m_pCrowd, nullptr);
    EXPECT_EQ(oRemoved.m_iAgent, -1);
    EXPECT_FALSE(oCrowd.GetAgent(vHandles[5])->active);
    oSDetourCrowdAgentHandle oAgain;
    oCrowd.AddAgent(oAgain, oCVec3(3, 0, 3));
    // The freed entry is the only one left, so the new agent gets its index. An old copy such as
    // vHandles[5] now names the new agent's entry.
    EXPECT_EQ(oAgain.m_iAgent, 5);

    // A reset handle is ignored and stays reset.
    oSDetourCrowdAgentHandle oReset;
    oCrowd.RemoveAgent(oReset);
    EXPECT_EQ(oReset.m_pCrowd, nullptr);
    EXPECT_EQ(oReset.m_iAgent, -1);
    EXPECT_FALSE(oReset.m_bMoveRequested);
    EXPECT_EQ(oCrowd.GetAgent(oReset), nullptr);
}

// The requested flag in the handle decides whether a request is passed on, so repeated calls with
// the same target do not all give the same answer.
TEST(oCDetourCrowd, MoveRequestsAlternateAndAgentsWalkToTheTarget)
{
    oCCrowdFloorHost oHost;
    oCDetourCrowdAgentSettings oSettings;
    oSettings.SetRadius(0.3f);
    oCDetourCrowd oCrowd(&oHost);
    ASSERT_TRUE(oCrowd.Init(&oSettings));
    oSDetourCrowdAgentHandle oAgent;
    oCrowd.AddAgent(oAgent, oCVec3(2, 0, 2));
    ASSERT_EQ(oAgent.m_iAgent, 0);

    // The flag over three calls: forwarded, refused and cleared, forwarded.
    const oCVec3 v3Target(13, 0, 12);
    EXPECT_TRUE(oCrowd.RequestMoveTarget(oAgent, v3Target));
    EXPECT_TRUE(oAgent.m_bMoveRequested);
    EXPECT_FALSE(oCrowd.RequestMoveTarget(oAgent, v3Target));
    EXPECT_FALSE(oAgent.m_bMoveRequested);
    EXPECT_TRUE(oCrowd.RequestMoveTarget(oAgent, v3Target));
    EXPECT_TRUE(oAgent.m_bMoveRequested);

    // The agent starts 11 m away in x and 10 m in z, about 14.9 m in all.
    const float fStart = CrowdHorizontalDistance(oCrowd.GetAgent(oAgent)->npos, v3Target);
    // Thirty steps of 0.1 s. Full speed would cover 10.5 m; asking for 5 m leaves room for
    // speeding up and steering.
    for (int i = 0; i < 30; ++i)
        oCrowd.Update(0.1f);
    const float fAfter = CrowdHorizontalDistance(oCrowd.GetAgent(oAgent)->npos, v3Target);
    // Three seconds at up to 3.5 m/s from 14.9 m away.
    EXPECT_LT(fAfter, fStart - 5.0f);

    // A target more than 5 m from the mesh finds no polygon: DetourCrowd
    // is given reference 0 and refuses, so answer and flag are false.
    oSDetourCrowdAgentHandle oSecond;
    // A new handle has its flag clear, so the false answer below comes from the missing polygon
    // and not from the alternation tested above.
    oCrowd.AddAgent(oSecond, oCVec3(4, 0, 4));
    EXPECT_FALSE(oCrowd.RequestMoveTarget(oSecond, oCVec3(8, 8.0f, 8)));
    EXPECT_FALSE(oSecond.m_bMoveRequested);
}

TEST(oCDetourCrowd, AgentsGetACollisionRangeDetourCrowdCanWalk)
{
    // Set by code past the stored bound, or not a number: the agent gets
    // 100 m, and an update ends.
    oCCrowdFloorHost oHost;
    oCDetourCrowdAgentSettings oSettings;
    oSettings.SetRadius(0.3f);
    oCDetourCrowd oCrowd(&oHost);
    ASSERT_TRUE(oCrowd.Init(&oSettings));
    // NaN needs its own round: comparisons with it are false, so a plain test for "greater than
    // 100" would let it through.
    for (float fRange : {1e30f, NAN})
    {
        // Copying keeps the 0.3 m radius and changes only the range.
        oCDetourCrowdAgentSettings oFar(oSettings);
        oFar.SetCollisionQueryRange(fRange);
        oSDetourCrowdAgentHandle oAgent;
        oCrowd.AddAgent(oAgent, oFar, oCVec3(3, 0, 3));
        ASSERT_GE(oAgent.m_iAgent, 0);
        EXPECT_EQ(oCrowd.GetAgent(oAgent)->params.collisionQueryRange, 100.0f);
    }
    // Runs with both agents active, so a range passed on without a bound would be walked here.
    oCrowd.Update(0.1f);
}

TEST(oCDetourCrowd, WithoutAMainMeshNothingReachesDetour)
{
    // No main mesh at Init: the crowd exists, DetourCrowd is not
    // initialised, agents are refused and updates do nothing.
    oCCrowdFloorHost oEmpty(false);
    oCDetourCrowdAgentSettings oSettings;
    oCDetourCrowd oCrowd(&oEmpty);
    EXPECT_FALSE(oCrowd.Init(&oSettings));
    // The limit is set even though Init answered false, so it does not tell whether the crowd can
    // be used.
    EXPECT_EQ(oCrowd.GetAgentLimit(), 128);
    oSDetourCrowdAgentHandle oAgent;
    oCrowd.AddAgent(oAgent, oCVec3(2, 0, 2));
    EXPECT_EQ(oAgent.m_iAgent, -1);
    oCrowd.Update(0.1f);

    // The main mesh gone after Init: a move request answers false and
    // leaves the handle as it was.
    oCCrowdFloorHost oHost;
    oCDetourCrowd oOnMesh(&oHost);
    ASSERT_TRUE(oOnMesh.Init(&oSettings));
    oSDetourCrowdAgentHandle oOnFloor;
    oOnMesh.AddAgent(oOnFloor, oCVec3(2, 0, 2));
    ASSERT_EQ(oOnFloor.m_iAgent, 0);
    // Only the host's pointer is cleared; the mesh that DetourCrowd was initialised with still
    // exists.
    oHost.m_pMain = nullptr;
    // Set by hand so that an untouched flag can be told from a cleared one. With a main mesh, a
    // request on a raised flag also answers false but clears it; here it must stay raised, so the
    // mesh has to be checked before the flag is changed.
    oOnFloor.m_bMoveRequested = true;
    EXPECT_FALSE(oOnMesh.RequestMoveTarget(oOnFloor, oCVec3(8, 0, 8)));
    EXPECT_TRUE(oOnFloor.m_bMoveRequested);
    EXPECT_EQ(oOnFloor.m_iAgent, 0);
}
