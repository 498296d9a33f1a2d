/*
 * Checks the group steering component at three levels: the static force computation against a
 * table of agents and neighbours, the spawned component fed by its traverser, and the saved
 * settings in their current and 1.0 layouts. The table cases turn plain specs into nodes and call
 * the computation directly, so no scene or frame is involved. The scene cases build settings on a
 * template, spawn, listen to the output and then run one frame, in that order. The stored forms
 * also serve as fuzzer seeds when an environment variable names a directory.
 */
#include "Engine/Entities/Perception/oGpnQueryTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntGroupSteering.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <gtest/gtest.h>

#include "Common/Files/ObjectFileTestHelpers.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// A node as the cases give it: a radius below 0 is none, a velocity only
// when given.
struct oSNodeSpec
{
    oCVec3 m_v3Position;
    float m_fRadius = -1.0f;
    // Borrowed, not owned: the vector pointed to must live until MakeNode has read it. The cases
    // therefore point at named locals and not at temporaries.
    const oCVec3* m_pVelocity = nullptr;
};
oSNodeSpec SteeringNode(const oCVec3& a_v3Position, float a_fRadius = -1.0f, const oCVec3* a_pVelocity = nullptr)
{
    return oSNodeSpec{a_v3Position, a_fRadius, a_pVelocity};
}
// Builds a node that always has a position, while radius and velocity are set only as the spec
// gives them. The caller owns the node and must keep it while raw pointers to it are in use.
std::unique_ptr<oSGpnNode> MakeNode(const oSNodeSpec& a_rSpec)
{
    auto p = std::make_unique<oSGpnNode>();
    p->m_bHasPosition = true;
    p->m_v3Position = a_rSpec.m_v3Position;
    // A radius of 0 counts as given and only a negative one as none. The stored value is then 0,
    // so the -1 marker never reaches the computation.
    p->m_bHasRadius = a_rSpec.m_fRadius >= 0.0f;
    p->m_fRadius = a_rSpec.m_fRadius >= 0.0f ? a_rSpec.m_fRadius : 0.0f;
    if (a_rSpec.m_pVelocity != nullptr)
        p->SetVelocity(*a_rSpec.m_pVelocity);
    return p;
}

// The action settings fuzzer's seeds (selector 6: group steering settings),
// written when the test is asked for them.
void SteeringSeed(const char* a_pName, const std::string& a_sFile, bool a_bBinary)
{
    // Without the variable the tests write no file. The directory must already exist, since the
    // stream does not create it and a failed open is not reported here.
    const char* pDir = std::getenv("KORVEL_STEERING_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_pName, std::ios::binary);
    // The first byte selects what the fuzzer reads: 6 is the settings kind, and the high bit marks
    // the binary form, so 0x06 | 0x80 = 0x86.
    oOut.put(char(a_bBinary ? 0x86 : 0x06));
    oOut << a_sFile;
}

// Compares each component within 1e-4, which leaves room for the rounded square root and arc
// tangent values in the evade cases.
void ExpectNearVec3(const oCVec3& a_v3, const oCVec3& a_v3Expected, const std::string& a_sWhat)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-4f) << a_sWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-4f) << a_sWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-4f) << a_sWhat;
}
} // namespace

TEST(oCEntityCpntGroupSteering, EachBehaviourGivesItsForce)
{
    using B = oSEntityGroupSteeringBehaviour;
    // In the alignment case the neighbours move at (2, 0, 0) and (0, 0, 2), on average (1, 0, 1).
    // Less the agent's own (1, 0, 0) this leaves (0, 0, 1). The third neighbour has no velocity
    // and must not count, or the average would fall to two thirds.
    const oCVec3 v3Right(1.0f, 0.0f, 0.0f), v3Ahead(0.0f, 0.0f, 2.0f), v3Side(2.0f, 0.0f, 0.0f);
    // The rows fill these members by position, so a new member goes at the end with a default, or
    // each row has to change.
    struct oSCase
    {
        const char* m_pWhat;
        std::int32_t m_iBehaviour;
        oSNodeSpec m_oAgent;
        std::vector<oSNodeSpec> m_vNeighbours;
        float m_fSpeed;
        // A security above 0 caps the length of the force: weight 5 with security 3 gives 3, while
        // security 0 leaves the 5 as it is.
        float m_fRadius, m_fWeight, m_fSecurity;
        oCVec3 m_v3Expected;
        // Only the two sector cases change these last members; the other rows look all the way
        // round.
        bool m_bFullCircle = true;
        float m_fAngle = oCSteeringDef::FullAngle;
    };
    // An agent at the origin without radius or velocity, so the expected force comes from the
    // neighbours and the settings alone.
    const oSNodeSpec oStill = SteeringNode(oCVec3());
    // The wanted velocity less the agent's own is divided by the speed: seeking at speed 2 while
    // moving at 1 gives (2 - 1) / 2 = 0.5. Arrival scales by distance over radius, 5 / 10 = 0.5,
    // and by no more than 1. Separation falls off with distance, 1 - 2 / 4 = 0.5, and takes the
    // full weight once the distance 1 is below the summed radii 0.5 + 1. A neighbour 3 above also
    // gets the full weight, not 0.7, so height is left out. Cohesion gives 4 x (4 - 0.5) / 10 =
    // 1.4.
    const std::vector<oSCase> vCases = {
        {"seek at speed 0", int(B::Seek), oStill, {SteeringNode({10, 0, 0})}, 0.0f, 10, 1, 0, {}},
        {"arrival at speed 0", int(B::Arrival), oStill, {SteeringNode({10, 0, 0})}, 0.0f, 10, 1, 0, {}},
        {"seek", int(B::Seek), oStill, {SteeringNode({10, 0, 0})}, 2.0f, 10, 1, 0, {1, 0, 0}},
        {"seek minus the own velocity", int(B::Seek), SteeringNode({}, -1, &v3Right), {SteeringNode({10, 0, 0})},
         2.0f, 10, 1, 0, {0.5f, 0, 0}},
        {"seek onto itself", int(B::Seek), oStill, {SteeringNode({})}, 2.0f, 10, 1, 0, {0, 0, 1}},
        {"flee", int(B::Flee), oStill, {SteeringNode({10, 0, 0})}, 2.0f, 10, 1, 0, {-1, 0, 0}},
        {"a value of 9 flees", 9, oStill, {SteeringNode({10, 0, 0})}, 2.0f, 10, 1, 0, {-1, 0, 0}},
        {"a negative value flees", -3, oStill, {SteeringNode({10, 0, 0})}, 2.0f, 10, 1, 0, {-1, 0, 0}},
        {"arrival at half the radius", int(B::Arrival), oStill, {SteeringNode({5, 0, 0})}, 4.0f, 10, 1, 0,
         {0.5f, 0, 0}},
        {"arrival beyond the radius", int(B::Arrival), oStill, {SteeringNode({20, 0, 0})}, 4.0f, 10, 1, 0,
         {1, 0, 0}},
        {"arrival without a radius asks full speed", int(B::Arrival), oStill, {SteeringNode({5, 0, 0})}, 4.0f, 0,
         1, 0, {1, 0, 0}},
        {"arrival at speed", int(B::ArrivalAtSpeed), oStill, {SteeringNode({5, 0, 0})}, 4.0f, 10, 1, 0,
         {0.5f, 0, 0.5f}},
        {"security 3 of 5", int(B::Seek), oStill, {SteeringNode({10, 0, 0})}, 1.0f, 10, 5, 3, {3, 0, 0}},
        {"security 0 leaves it", int(B::Seek), oStill, {SteeringNode({10, 0, 0})}, 1.0f, 10, 5, 0, {5, 0, 0}},
        {"separation from above", int(B::Separation), oStill, {SteeringNode({0, 3, 0})}, 0.0f, 10, 1, 0,
         {0, 0, 1}},
        {"separation within the radius", int(B::Separation), oStill, {SteeringNode({2, 0, 0})}, 0.0f, 4, 1, 0,
         {-0.5f, 0, 0}},
        {"separation inside the radii", int(B::Separation), SteeringNode({}, 0.5f), {SteeringNode({1, 0, 0}, 1)},
         0.0f, 4, 2, 0, {-2, 0, 0}},
        {"separation beyond the radius", int(B::Separation), oStill, {SteeringNode({5, 0, 0})}, 0.0f, 4, 1, 0,
         {}},
        {"separation of weight 0", int(B::Separation), oStill, {SteeringNode({2, 0, 0})}, 0.0f, 4, 0, 0, {}},
        {"cohesion", int(B::Cohesion), SteeringNode({}, 0.5f), {SteeringNode({4, 0, 0})}, 0.0f, 10, 1, 0,
         {1.4f, 0, 0}},
        {"cohesion without a radius", int(B::Cohesion), oStill, {SteeringNode({4, 0, 0})}, 0.0f, 0, 1, 0, {}},
        {"alignment", int(B::Alignment), SteeringNode({}, -1, &v3Right),
         {SteeringNode({3, 0, 0}, -1, &v3Side), SteeringNode({0, 0, 3}, -1, &v3Ahead), SteeringNode({1, 0, 1})},
         0.0f, 10, 1, 0, {0, 0, 1}},
        {"alignment without velocities", int(B::Alignment), SteeringNode({}, -1, &v3Right),
         {SteeringNode({3, 0, 0})}, 0.0f, 10, 1, 0, {}},
        // Facing +z, the neighbour ahead on the right: pushed to the left,
        // (1 - sqrt 10 / 10) x (1 - atan(1/3) / pi).
        {"evade", int(B::Evade), oStill, {SteeringNode({1, 0, 3})}, 0.0f, 10, 1, 0, {-0.613743f, 0, 0}},
        {"evade beyond the radius", int(B::Evade), oStill, {SteeringNode({1, 0, 30})}, 0.0f, 10, 1, 0, {}},
        // A sector of no opening gives no side weight (no division by 0).
        {"evade in a sector of angle 0", int(B::Evade), oStill, {SteeringNode({1, 0, 3})}, 0.0f, 10, 1, 0, {},
         false, 0.0f},
        {"evade in a half sector", int(B::Evade), oStill, {SteeringNode({1, 0, 3})}, 0.0f, 10, 1, 0,
         {-0.683772f * (1.0f - 0.3217506f / 1.5707964f), 0, 0}, false, 3.1415927f},
    };
    for (const oSCase& r : vCases)
    {
        oCSteeringDef oDef;
        oDef.m_fRadius = r.m_fRadius;
        oDef.m_fWeight = r.m_fWeight;
        oDef.m_fSecurity = r.m_fSecurity;
        oDef.m_bFullCircle = r.m_bFullCircle;
        oDef.m_fAngle = r.m_fAngle;
        const std::unique_ptr<oSGpnNode> pAgent = MakeNode(r.m_oAgent);
        // The first vector owns the nodes and the second holds the plain pointers the call takes.
        // Growth of the first moves only the owning pointers, so the addresses already handed to
        // the second stay valid.
        std::vector<std::unique_ptr<oSGpnNode>> vpNodes;
        std::vector<const oSGpnNode*> vp;
        for (const oSNodeSpec& rN : r.m_vNeighbours)
        {
            vpNodes.push_back(MakeNode(rN));
            vp.push_back(vpNodes.back().get());
        }
        // The last argument is the arrival speed. It is passed in every case, but only the
        // "arrival at speed" row shows it: (0, 0, 2) over speed 4 adds 0.5 along z.
        const oCVec3 v3 = oCEntityCpntGroupSteering::ComputeSteering(
            r.m_iBehaviour, oDef, *pAgent, vp.data(), std::uint32_t(vp.size()), r.m_fSpeed, oCVec3(0, 0, 2));
        // Checked apart from the values, so that a division by zero at speed 0, radius 0 or angle
        // 0 is reported as such.
        EXPECT_FALSE(std::isnan(v3.m_fX) || std::isnan(v3.m_fY) || std::isnan(v3.m_fZ)) << r.m_pWhat;
        ExpectNearVec3(v3, r.m_v3Expected, r.m_pWhat);
    }
    // No neighbour: nothing, whatever the behaviour.
    oCSteeringDef oDef;
    // The count is 0 and the array null, so the call must return before it reads a neighbour. The
    // comparison is exact, as nothing may be added to the zero vector.
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(oCEntityCpntGroupSteering::ComputeSteering(i, oDef, *MakeNode(oStill), nullptr, 0, 2.0f, oCVec3()),
                  oCVec3())
            << oCEntityCpntGroupSteeringSettings::GetBehaviourName(i);
    EXPECT_STREQ(oCEntityCpntGroupSteeringSettings::GetBehaviourName(3), "Arrival At Speed");
    // A value outside the named ones takes the name "Flee", which agrees with the rows where 9 and
    // -3 flee.
    EXPECT_STREQ(oCEntityCpntGroupSteeringSettings::GetBehaviourName(12), "Flee");
}

// Runs the component in a scene, leaving out the traverser, the GPN component or the target in
// turn. Only the complete set gives a force; the other rows must output zero and not stay silent.
TEST(oCEntityCpntGroupSteering, SteersAgainstWhatItsTraverserFindsAndOutputsZeroWithoutItsComponents)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bTraverser, m_bGpn, m_bTarget;
        oCVec3 m_v3Expected;
    } const aCases[] = {
        {"seek toward the target", true, true, true, {1, 0, 0}},
        {"nothing found", true, true, false, {}},
        // Both pickers find nothing to resolve to: no read through them.
        {"no traverser", false, true, true, {}},
        {"no GPN component", true, false, true, {}},
    };
    for (const oSCase& r : aCases)
    {
        oSScene o(false);
        if (r.m_bTarget)
            o.AddTarget("Target", oCVec3(10.0f, 0.0f, 0.0f), 0.5f);
        o.Template("Agent");
        if (r.m_bGpn)
            o.Add<oCEntityCpntGpnSettings>("Agent", "Node")->m_bActivatedOnStart = true;
        if (r.m_bTraverser)
        {
            auto* pTraverser = o.Add<oCEntityCpntGpnTraverserSettings>("Agent", "Around");
            pTraverser->m_bActivatedOnStart = true;
            AddAround(*pTraverser, 20.0f);
        }
        // The two component pickers are left unnamed, so the checks after the spawn also show that
        // they find the agent's own components without a name.
        auto* pSteering = o.Add<oCEntityCpntGroupSteeringSettings>("Agent", "Steering");
        pSteering->m_iBehaviour = int(oSEntityGroupSteeringBehaviour::Seek);
        // At speed 2 towards a target on +x, the wanted velocity (2, 0, 0) over the speed gives
        // the unit force expected in the first row.
        pSteering->m_oSpeedPicker.m_oDefaultValue.SetFloat(2.0f);
        pSteering->m_bActivatedOnStart = true;
        o.SpawnAll("Agent", oCVec3());
        auto* p = o.Named<oCEntityCpntGroupSteering>("Agent", "Steering");
        ASSERT_NE(p, nullptr) << r.m_pWhat;
        EXPECT_EQ(p->GetTraverserCpnt() != nullptr, r.m_bTraverser) << r.m_pWhat;
        EXPECT_EQ(p->GetGpnCpnt() != nullptr, r.m_bGpn) << r.m_pWhat;
        // Connected before the frame, so that the value put out by the first update is recorded.
        oSRecorder oRecorder;
        oRecorder.Listen(*p->GetOutput(oCEntityCpntGroupSteering::SteeringOutputId));
        o.Frame(0.1f);
        // Stops the test here if nothing came out, since the next check reads the last recorded
        // value.
        ASSERT_GE(oRecorder.Count(), 1u) << r.m_pWhat;
        ExpectNearVec3(oRecorder.Last().AsVec3(), r.m_v3Expected, r.m_pWhat);
        // Deactivation must itself put out a zero, without another frame, or whoever reads the
        // output would go on with the last force. The first row is the one that shows it, since
        // the others were at zero before.
        p->RequestDeactivate();
        EXPECT_EQ(oRecorder.Last().AsVec3(), oCVec3()) << "deactivated: " << r.m_pWhat;
    }
}

TEST(oCEntityCpntGroupSteeringSettings, StoredFormsReadBackAndVersionZeroKeepsThePickersDefaults)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntGroupSteeringSettings oSaved;
    Pick(oSaved.m_oTraverserPicker, "Around");
    oSaved.m_iBehaviour = 5;
    oSaved.m_oSteeringDef.m_fRadius = 4.0f;
    oSaved.m_oSteeringDef.m_fSecurity = 3.0f;
    oSaved.m_oSpeedPicker.m_oDefaultValue.SetFloat(6.0f);
    oSaved.m_oArrivalSpeedPicker.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    const std::string sText = SaveText(oSaved);
    oCEntityCpntGroupSteeringSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    // Comparing the whole text also covers the saved fields that are not checked one by one below.
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_iBehaviour, 5);
    EXPECT_EQ(oBack.m_oSteeringDef.m_fRadius, 4.0f);
    EXPECT_EQ(oBack.m_oSteeringDef.m_fSecurity, 3.0f);
    EXPECT_EQ(oBack.m_oSpeedPicker.m_oDefaultValue.AsFloat(), 6.0f);
    EXPECT_EQ(oBack.m_oArrivalSpeedPicker.m_oDefaultValue.AsVec3(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_STREQ(oBack.m_oTraverserPicker.GetEffectiveName().GetNameString().GetText(), "Around");

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // The layouts below are cut by index, so the field count is pinned first. With another count,
    // B + 4 would no longer end just before the two value pickers.
    ASSERT_EQ(vs.size(), B + 6) << "two component pickers, behaviour, definition, two value pickers";
    // 1.0: a float and a vector in the pickers' place, dropped.
    const std::string sOld = StoredWithVersion(sHead, oCEntityCpntGroupSteeringSettings::ClassId, 1, 0) +
                             StoredJoin(vs, 0, B + 4) + "f|(null)=9\nf|(null)=8\nf|(null)=7\nf|(null)=6\n}\n";
    oCEntityCpntGroupSteeringSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    EXPECT_EQ(oOld.m_iBehaviour, 5);
    EXPECT_EQ(oOld.m_oSteeringDef.m_fRadius, 4.0f);
    // Zero is the picker's own default, neither the 9 of the old text nor the 6 saved in the
    // current one.
    EXPECT_EQ(oOld.m_oSpeedPicker.m_oDefaultValue.AsFloat(), 0.0f);
    EXPECT_EQ(oOld.m_oArrivalSpeedPicker.m_oDefaultValue.AsVec3(), oCVec3());
    SteeringSeed("group-steering-text", sText, false);
    SteeringSeed("group-steering-1.0-text", sOld, false);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    SteeringSeed("group-steering-binary", std::string(vBinary.begin(), vBinary.end()), true);
    // Cut short: refused.
    oCEntityCpntGroupSteeringSettings oShort;
    // Here one float stands where the 1.0 layout reads four, so the load must fail even though the
    // values are dropped anyway.
    EXPECT_FALSE(LoadText(StoredWithVersion(sHead, oCEntityCpntGroupSteeringSettings::ClassId, 1, 0) +
                              StoredJoin(vs, 0, B + 4) + "f|(null)=9\n}\n",
                          oShort));
}
