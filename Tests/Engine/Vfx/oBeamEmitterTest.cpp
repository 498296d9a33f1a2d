/*
 * Tests how a beam gets from an emitter's settings to triangles. The first half drives an emitter
 * through a small rig: StartBeam puts a beam on a graphic object, BuildPath computes four Bezier
 * control points and fills the beam's points, and EndBeam lets go of it. The second half skips the
 * emitter, writes beam points by hand and has the ribbon and tube renderers draw them into a mesh
 * buffer, a primitive list and a bounds accumulator. Settings are read live through a pointer in
 * both halves, so tests edit them after they were applied. Save and load of the settings is
 * checked beside each half.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Render/Resources/Meshes/oCGeometry.h"

namespace oBeamEmitterTest
{
// Compares component by component with an absolute tolerance, so the default 1e-4 is strict for
// large coordinates. Callers pass a wider tolerance where a rotation adds rounding.
void ExpectNear(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fTol = 1e-4f)
{
    EXPECT_NEAR(a_v3A.m_fX, a_v3B.m_fX, a_fTol);
    EXPECT_NEAR(a_v3A.m_fY, a_v3B.m_fY, a_fTol);
    EXPECT_NEAR(a_v3A.m_fZ, a_v3B.m_fZ, a_fTol);
}

// One emitter with its setting, a graphic object and the context the
// effect would build (node matrix, target).
struct oSEmitterRig
{
    // The emitter gets the address of m_oSetting and the context gets the addresses of other
    // members, so a test may change them later without applying anything again. For the same
    // reason a rig must stay where it was built: a copy would still point into the first one.
    oSEmitterRig()
    {
        m_pEmitter = static_cast<oC3dBeamEmitter*>(oCreateRsRuntime(oC3dBeamEmitter::GetStaticMetaClass()));
        m_pEmitter->ApplySettings(&m_oSetting);
        m_oContext.m_pGraphicObject = &m_oObject;
        m_oContext.m_pWorldTransform = &m_m4World;
        m_oContext.m_pTargetPosition = &m_v3Target;
    }
    // The emitter came from oCreateRsRuntime and goes back through its counterpart. This runs
    // before the members are destroyed, so the setting and the object are still alive when the
    // emitter goes.
    ~oSEmitterRig() { oDestroyRsRuntime(m_pEmitter); }
    // Starts from a fresh matrix, which drops any rotation an earlier step left in it. The context
    // already points at both members and sees the new placement at once.
    void Place(const oCVec3& a_v3Node, const oCVec3& a_v3Target)
    {
        m_m4World = oCMatrix4();
        m_m4World.SetTranslation(a_v3Node);
        m_v3Target = a_v3Target;
    }
    // Runs one update and returns the beam it filled. A beam must have been started, because
    // GetBeam gives null otherwise and is dereferenced here.
    const oSBeam& Build(float a_fDt = 1.0f / 30.0f)
    {
        m_oContext.m_fDeltaTime = a_fDt;
        m_pEmitter->BuildPath(m_oContext);
        return *m_pEmitter->GetBeam();
    }

    oC3dBeamEmitterSettings m_oSetting;
    oC3dBeamEmitter* m_pEmitter = nullptr;
    oCBeamGraphic3dObject m_oObject;
    oCMatrix4 m_m4World;
    oCVec3 m_v3Target;
    oSBeamUpdateContext m_oContext;
};
} // namespace oBeamEmitterTest
using namespace oBeamEmitterTest;

TEST(BeamEmitter, TheDefaultPathIsStraightAndItsPointCountFollowsTheChordLimit)
{
    struct oSCase
    {
        float m_fMaxSegment;
        uint32_t m_uPoints;
    };
    for (const oSCase& c : {oSCase{1.0f, 15}, oSCase{2.0f, 9}, oSCase{0.0f, 2}, oSCase{-1.0f, 2}})
    {
        // A new rig per case keeps the path and inner points of one limit from reaching the next.
        oSEmitterRig o;
        o.m_oSetting.m_fMaxSegmentLength = c.m_fMaxSegment;
        o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
        o.m_pEmitter->StartBeam(o.m_oContext);
        ASSERT_NE(o.m_pEmitter->GetBeam(), nullptr);
        const oSBeam& r = o.Build();
        const oCBezierSpline& rPath = o.m_pEmitter->GetPath();
        ExpectNear(rPath.m_av3Points[0], oCVec3(0, 0, 0));
        ExpectNear(rPath.m_av3Points[1], oCVec3(0, 0, 5));
        ExpectNear(rPath.m_av3Points[2], oCVec3(0, 0, 5));
        ExpectNear(rPath.m_av3Points[3], oCVec3(0, 0, 10));
        // A limit of zero or below turns subdivision off and leaves the two end points, rather
        // than asking for endless chords.
        ASSERT_EQ(r.m_voPoints.Count(), c.m_uPoints) << c.m_fMaxSegment;
        const uint32_t n = r.m_voPoints.Count();
        EXPECT_NEAR(r.m_voPoints[n - 1].m_fDistance, 10.0f, 1e-4f);
        EXPECT_EQ(r.m_voPoints[0].m_fDistance, 0.0f);
        for (uint32_t i = 0; i < n; ++i)
        {
            const oCBeamPoint& p = r.m_voPoints[i];
            // Straight along z, symmetric about z = 5, every direction +z.
            EXPECT_NEAR(p.m_v3Position.m_fX, 0.0f, 1e-5f);
            // Point i and its mirror n - 1 - i must add up to z = 10, which holds when both halves
            // are divided the same way.
            EXPECT_NEAR(p.m_v3Position.m_fZ + r.m_voPoints[n - 1 - i].m_v3Position.m_fZ, 10.0f, 1e-4f);
            ExpectNear(p.m_v3Direction, oCVec3(0, 0, 1));
            // On a straight beam from the origin along z, the travelled distance equals z, so this
            // catches a distance summed in the wrong order or from the wrong point.
            EXPECT_NEAR(p.m_fDistance, p.m_v3Position.m_fZ, 1e-4f);
        }
        if (c.m_uPoints == 15)
        {
            // Denser near the ends than in the middle.
            EXPECT_NEAR(r.m_voPoints[1].m_fDistance, 0.88f, 0.01f);
            // Index 7 is the middle of 15 points, at t = 1/2. Its neighbour lies at t = 3/8, z =
            // 4.04, hence the gap of 0.96, while the first point after the start is at t = 1/16, z
            // = 0.88.
            EXPECT_NEAR(r.m_voPoints[7].m_v3Position.m_fZ, 5.0f, 1e-4f);
            EXPECT_NEAR(r.m_voPoints[7].m_fDistance - r.m_voPoints[6].m_fDistance, 0.96f, 0.01f);
        }
    }
}

// Guards the point count against limits far too small for the beam. The floor scales with the
// beam's length: 1e-3 is an ordinary limit by itself, but on a beam of length 100 it would take
// 100000 chords.
TEST(BeamEmitter, ATinyChordLimitCountsAsAThousandthOfTheBeam)
{
    struct oSCase
    {
        float m_fMaxSegment;
        float m_fLength;
    };
    for (const oSCase& c : {oSCase{1e-20f, 10.0f}, oSCase{1e-3f, 100.0f}, oSCase{1e-30f, 0.5f}})
    {
        oSEmitterRig o;
        o.m_oSetting.m_fMaxSegmentLength = c.m_fMaxSegment;
        o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, c.m_fLength));
        o.m_pEmitter->StartBeam(o.m_oContext);
        const oSBeam& r = o.Build();
        const uint32_t n = r.m_voPoints.Count();
        // No chord may exceed the length divided by MaxChordsPerPath, so at least that many chords
        // are needed, and one more point than chords. The upper bound leaves room for halving,
        // which can make chords about half as long as the limit asks.
        EXPECT_GT(n, oC3dBeamEmitter::MaxChordsPerPath) << c.m_fLength;
        EXPECT_LE(n, 2 * oC3dBeamEmitter::MaxChordsPerPath + 1) << c.m_fLength;
        for (uint32_t i = 1; i < n; ++i)
            ASSERT_LE(r.m_voPoints[i].m_fDistance - r.m_voPoints[i - 1].m_fDistance,
                      c.m_fLength / float(oC3dBeamEmitter::MaxChordsPerPath) * 1.001f);
        EXPECT_NEAR(r.m_voPoints[n - 1].m_fDistance, c.m_fLength, c.m_fLength * 1e-4f);
    }
}

// Size and colour are written to the points on a build, while the UV mode and repeat length are
// already on the beam after StartBeam. The UV offset belongs to whoever set it, and a rebuild with
// the same point count must not reset it.
TEST(BeamEmitter, PointsTakeTheSettingsSizeColourAndUvModeAndKeepTheirUvOffset)
{
    oSEmitterRig o;
    o.m_oSetting.m_fSize = 0.25f;
    o.m_oSetting.m_afColor[0] = 0.5f;
    o.m_oSetting.m_afColor[3] = 0.75f;
    o.m_oSetting.m_iUvMode = 1;
    o.m_oSetting.m_fUvLength = 2.0f;
    o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
    o.m_pEmitter->StartBeam(o.m_oContext);
    EXPECT_TRUE(o.m_pEmitter->GetBeam()->m_bTileUv);
    EXPECT_EQ(o.m_pEmitter->GetBeam()->m_fUvLength, 2.0f);
    o.Build();
    // Written between two builds on purpose: the first build creates the points, the second
    // rewrites their position, size and colour and has to leave this offset alone.
    o.m_pEmitter->GetBeam()->m_voPoints[3].m_v2UvOffset = oCVec2(0.5f, 0.25f);
    const oSBeam& r = o.Build();
    for (const oCBeamPoint& p : r.m_voPoints)
    {
        EXPECT_EQ(p.m_fSize, 0.25f);
        EXPECT_EQ(p.m_afColour[0], 0.5f);
        // Component 1 was not set above, so this is the setting's default passing through
        // unchanged.
        EXPECT_EQ(p.m_afColour[1], 1.0f);
        EXPECT_EQ(p.m_afColour[3], 0.75f);
    }
    EXPECT_EQ(r.m_voPoints[3].m_v2UvOffset.m_fX, 0.5f);
    EXPECT_EQ(r.m_voPoints[3].m_v2UvOffset.m_fY, 0.25f);
}

// Covers the two placements where no ordinary frame can be made from the beam's direction: no
// length at all, and a direction parallel to the world's up axis.
TEST(BeamEmitter, NodeOnTheTargetGivesOneLeafAndATargetAboveUsesTheIdentityFrames)
{
    {
        oSEmitterRig o;
        o.Place(oCVec3(1, 2, 3), oCVec3(1, 2, 3));
        o.m_pEmitter->StartBeam(o.m_oContext);
        const oSBeam& r = o.Build();
        // With all control points in one spot the path is still one chord with two points, so code
        // that reads a first and a last point keeps working. The directions are fixed fallback
        // values rather than the result of dividing by a zero length.
        ASSERT_EQ(r.m_voPoints.Count(), 2u);
        EXPECT_EQ(r.m_voPoints[0].m_v3Direction, oCVec3(0, 0, 0));
        EXPECT_EQ(r.m_voPoints[1].m_v3Direction, oCVec3(1, 0, 0));
        EXPECT_EQ(r.m_voPoints[1].m_fDistance, 0.0f);
    }
    {
        oSEmitterRig o;
        // Without stiffness there is no spring state to take into account; the control points here
        // come straight from the placement and the settings.
        o.m_oSetting.m_fStiffness = 0.0f;
        o.Place(oCVec3(0, 0, 0), oCVec3(0, 10, 0));
        oCVec3 av3[4];
        o.m_pEmitter->ComputeControlPoints(o.m_oContext, av3);
        // The start tangent (0, 0, 0.5) bends the beam along world z.
        ExpectNear(av3[0], oCVec3(0, 0, 0));
        ExpectNear(av3[1], oCVec3(0, 0, 5));
        // An ordinary end frame looks back at the start, but the fallback is the identity for both
        // ends. The end tangent is therefore also +z times the length 10: (0, 10, 0) + (0, 0, 5).
        ExpectNear(av3[2], oCVec3(0, 10, 5));
        ExpectNear(av3[3], oCVec3(0, 10, 0));
    }
}

// Tells apart two kinds of offset. The setting's offsets are in world units along the frame's axes
// and move the end point together with its inner point. The beam's own offsets are fractions of
// the beam length and move the inner point alone.
TEST(BeamEmitter, OffsetsAndTheNodeRotationPlaceTheControlPoints)
{
    oSEmitterRig o;
    o.m_oSetting.m_v3StartOffset = oCVec3(1, 0, 0);
    o.m_oSetting.m_v3EndOffset = oCVec3(0, 2, 0);
    o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
    o.m_pEmitter->StartBeam(o.m_oContext);
    oSBeam& rBeam = *o.m_pEmitter->GetBeam();
    // On a beam of length 10 this is one unit along y. It shows in av3[1] as y = 1 and leaves
    // av3[0] at y = 0.
    rBeam.m_v3StartOffset = oCVec3(0, 0.1f, 0);
    rBeam.m_v3EndOffset = oCVec3(0.2f, 0, 0);
    oCVec3 av3[4];
    o.m_pEmitter->ComputeControlPoints(o.m_oContext, av3);
    // Start frame looks along +z (x = (1, 0, 0)); end frame along -z
    // (x = (-1, 0, 0), y = (0, 1, 0)); beam offsets count in beam lengths.
    ExpectNear(av3[0], oCVec3(1, 0, 0));
    ExpectNear(av3[1], oCVec3(1, 1, 5));
    ExpectNear(av3[3], oCVec3(0, 2, 10));
    // Traced from the end point (0, 2, 10): the tangent of 0.5 times 10 goes 5 back along -z, and
    // the beam offset of 0.2 times 10 goes 2 along the end frame's x, which is -x in the world.
    // The result is (-2, 2, 5).
    ExpectNear(av3[2], oCVec3(-2, 2, 5));

    // The node turned a quarter about y: its x axis is world -z.
    o.m_oSetting.m_bUseNodeOrientation = true;
    // Cleared so that the rotated inner point depends on the tangent alone and can be compared
    // with the end point plus one rotated vector.
    rBeam.m_v3StartOffset = oCVec3();
    oCQuaternion q;
    q.SetFromAngleAxis(1.57079632679f, oCVec3(0, 1, 0));
    o.m_m4World.SetRotationTranslation(oCVec3(0, 0, 0), q);
    o.m_pEmitter->ComputeControlPoints(o.m_oContext, av3);
    ExpectNear(av3[0], q.Rotate(oCVec3(1, 0, 0)));
    // The quarter turn takes z to x, so the inner point lies 5 units along world x from av3[0].
    // The tangent still scales with the node-to-target distance of 10, not with anything in the
    // node matrix.
    ExpectNear(av3[1], av3[0] + q.Rotate(oCVec3(0, 0, 0.5f)) * 10.0f, 1e-3f);
}

// StartBeam places the inner points on their goals, so motion begins when the target moves
// afterwards. The three cases are no spring, a spring damped enough to arrive without visible
// overshoot, and one that swings past its goal.
TEST(BeamEmitter, TheInnerPointsJumpWithoutStiffnessAndFollowASpringOtherwise)
{
    struct oSCase
    {
        float m_fStiffness, m_fDamping;
        bool m_bJumps, m_bOvershoots;
    };
    const oSCase aCases[] = {{0.0f, 10.0f, true, false}, {30.0f, 10.0f, false, false}, {30.0f, 1.0f, false, true}};
    for (const oSCase& c : aCases)
    {
        oSEmitterRig o;
        o.m_oSetting.m_fStiffness = c.m_fStiffness;
        o.m_oSetting.m_fDamping = c.m_fDamping;
        o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
        o.m_pEmitter->StartBeam(o.m_oContext);
        o.Build();
        // The target jumps sideways: the inner end point's goal is x = 5.
        o.m_v3Target = oCVec3(10, 0, 10);
        oCVec3 av3[4];
        o.m_pEmitter->ComputeControlPoints(o.m_oContext, av3);
        const oCVec3 v3Goal = av3[2];
        // The beam now runs from the origin to (10, 0, 10) and half its length back from the end
        // is (5, 0, 5).
        ASSERT_NEAR(v3Goal.m_fX, 5.0f, 1e-4f);
        o.Build();
        if (c.m_bJumps)
        {
            // An exact comparison is right here, since the point is meant to take the goal's value
            // and not approach it.
            EXPECT_EQ(o.m_pEmitter->GetInnerEnd(), v3Goal);
            continue;
        }
        // One step of 1/30 s must move the point, but not all the way. This separates a working
        // spring from both a frozen point and a jump.
        EXPECT_GT(o.m_pEmitter->GetInnerEnd().m_fX, 0.0f);
        EXPECT_LT(o.m_pEmitter->GetInnerEnd().m_fX, 5.0f);
        float fMaxX = -1e9f;
        // 600 steps of 1/30 s are 20 seconds, enough for the weakly damped case to die down. The
        // largest x is kept along the way because the end state alone would not show an overshoot.
        for (int i = 0; i < 600; ++i)
        {
            o.Build();
            fMaxX = std::max(fMaxX, o.m_pEmitter->GetInnerEnd().m_fX);
        }
        // The margin of 0.1 keeps a tiny overshoot in the well damped case from counting as one.
        EXPECT_EQ(fMaxX > v3Goal.m_fX + 0.1f, c.m_bOvershoots) << c.m_fDamping << " " << fMaxX;
        // Settled: snapped onto the goal with no velocity left.
        EXPECT_EQ(o.m_pEmitter->GetInnerEnd(), v3Goal);
        // Exactly zero, not merely small: leftover velocity would carry the point off its goal
        // again on the next build.
        EXPECT_EQ(o.m_pEmitter->GetEndVelocity(), oCVec3());
    }
}

// A zero time step must not advance the spring, nor divide by the step. The inner end keeps the
// (0, 0, 5) it got from StartBeam although its goal has moved to (5, 0, 5).
TEST(BeamEmitter, APausedEffectLeavesTheInnerPointsUnlessTheySnap)
{
    oSEmitterRig o;
    o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
    o.m_pEmitter->StartBeam(o.m_oContext);
    o.m_v3Target = oCVec3(10, 0, 10);
    o.Build(0.0f);
    EXPECT_EQ(o.m_pEmitter->GetInnerEnd(), oCVec3(0, 0, 5));
    // Within the snapping distance the point lands on its goal even at dt 0.
    o.m_v3Target = oCVec3(0.02f, 0, 10);
    o.Build(0.0f);
    EXPECT_NEAR(o.m_pEmitter->GetInnerEnd().m_fX, 0.01f, 1e-5f);
}

TEST(BeamEmitter, ASampledPathIsFlattenedBeforeItsTangentsAreRead)
{
    // The editor's uniform sampling marks the path baked with samples but
    // no tangents or lengths; with the same control points the next build
    // must flatten it rather than read what was never computed.
    oSEmitterRig o;
    // Puts the inner points right on their goals, so the build arrives at the same four control
    // points that are set by hand below. Were they different, the path would be rebuilt for that
    // reason and the test would prove nothing.
    o.m_oSetting.m_fStiffness = 0.0f;
    o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
    o.m_pEmitter->StartBeam(o.m_oContext);
    oCBezierSpline& rPath = o.m_pEmitter->GetPath();
    const oCVec3 av3[4] = {oCVec3(0, 0, 0), oCVec3(0, 0, 5), oCVec3(0, 0, 5), oCVec3(0, 0, 10)};
    for (uint32_t i = 0; i < 4; ++i)
        rPath.SetControlPoint(i, av3[i]);
    rPath.BakeUniform();
    ASSERT_TRUE(rPath.m_bBaked);
    // Confirms the trap is set: the path claims to be baked yet has no tangents to read directions
    // from.
    ASSERT_TRUE(rPath.m_vTangents.IsEmpty());
    const oSBeam& r = o.Build();
    // The same 15 points as an untouched path with the default limit, so the uniform samples were
    // discarded and not reused.
    ASSERT_EQ(r.m_voPoints.Count(), 15u);
    EXPECT_NEAR(r.m_voPoints[14].m_fDistance, 10.0f, 1e-4f);
    ExpectNear(r.m_voPoints[0].m_v3Direction, oCVec3(0, 0, 1));
}

// EndBeam must leave no trace of the old path, as a stale baked one could be taken for the next
// beam's. Building without a beam has to do nothing, since an effect may still update its emitter
// then.
TEST(BeamEmitter, EndBeamForgetsTheBeamEmptiesThePathAndANonFinitePathHasNoPoints)
{
    oSEmitterRig o;
    o.Place(oCVec3(0, 0, 0), oCVec3(0, 0, 10));
    o.m_pEmitter->StartBeam(o.m_oContext);
    o.Build();
    o.m_pEmitter->EndBeam(o.m_oObject);
    EXPECT_EQ(o.m_pEmitter->GetBeam(), nullptr);
    EXPECT_TRUE(o.m_pEmitter->GetPath().m_vBaked.IsEmpty());
    EXPECT_FALSE(o.m_pEmitter->GetPath().m_bBaked);
    o.m_pEmitter->BuildPath(o.m_oContext); // no beam: nothing

    o.m_pEmitter->StartBeam(o.m_oContext);
    o.m_v3Target = oCVec3(std::nanf(""), 0, 10);
    // The target turns non-finite after a good start. The build reports zero points, so renderers
    // get nothing to draw instead of vertices with NaN positions.
    EXPECT_EQ(o.Build().m_voPoints.Count(), 0u);
    o.m_v3Target = oCVec3(0, 0, 10);
    // Started again before the next build because the inner points carry over from one build to
    // the next. A fresh start gives them new values from the finite target.
    o.m_pEmitter->StartBeam(o.m_oContext);
    EXPECT_EQ(o.Build().m_voPoints.Count(), 15u);
}

// Comparing the saved text of both objects covers the stored values in one go, including those not
// set here. The separate checks below it would still fail if the text left a value out.
TEST(BeamEmitterSettings, StoreEveryValueInOrderAndRefuseAThirdUvMode)
{
    oC3dBeamEmitterSettings oSaved;
    oSaved.m_fSize = 2.5f;
    oSaved.m_iUvMode = 1;
    oSaved.m_fStiffness = 7.0f;
    oSaved.m_fDamping = 3.0f;
    oSaved.m_v3StartTangent = oCVec3(1, 2, 3);
    oSaved.m_v3EndOffset = oCVec3(4, 5, 6);
    oSaved.m_bUseNodeOrientation = true;
    oSaved.m_fMaxSegmentLength = 0.5f;
    oC3dBeamEmitterSettings oRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
    EXPECT_EQ(oSaveText(&oRead), oSaveText(&oSaved));
    EXPECT_EQ(oRead.m_v3EndOffset, oCVec3(4, 5, 6));
    EXPECT_TRUE(oRead.m_bUseNodeOrientation);
    EXPECT_EQ(oRead.GetRuntimeMetaClass(), oC3dBeamEmitter::GetStaticMetaClass());

    oSaved.m_iUvMode = 2;
    oC3dBeamEmitterSettings oRefused;
    // Saving does not check the mode, loading does. Mode 2 makes the load fail, and the target
    // keeps its mode 0, so a refused record does not leave an out-of-range mode behind.
    EXPECT_FALSE(oLoadText(oSaveText(&oSaved), &oRefused));
    EXPECT_EQ(oRefused.m_iUvMode, 0);
}

// ---- renderers

namespace oBeamEmitterTest
{
// The least a renderer needs from a view: a camera. Lights, default material and culler are null,
// so drawing must cope without them. The tests count submissions through m_vPrimitives, which is
// inherited from the base handler.
struct oSBeamCameraView : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return m_pCamera; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
    oCCamera* m_pCamera = nullptr;
};

// A graphic object on a scene node, a material and a beam builder.
struct oSBeamDrawRig
{
    // The object hangs on a node inside a scene graph because a renderer draws nothing for an
    // object off its node. The camera looks straight down on z = 5, at right angles to the beams
    // made by AddBeam, so a ribbon has a clear facing direction.
    oSBeamDrawRig()
    {
        m_pNode = new oCBasic3dGraphNode();
        EXPECT_TRUE(m_oGraph.AddNode(m_pNode));
        m_pObject = new oCBeamGraphic3dObject();
        EXPECT_NE(m_pNode->AttachObject(m_pObject), nullptr);
        m_pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
        m_oCamera.SetPositionTarget(oCVec3(0, 10, 5), oCVec3(0, 0, 5));
        m_oView.m_pCamera = &m_oCamera;
    }
    // A straight beam along +z of n points one unit apart.
    oSBeam& AddBeam(uint32_t a_uPoints, const oCVec3& a_v3Start = oCVec3())
    {
        oSBeam& r = m_pObject->AddBeam();
        oCBeamGraphic3dObject::ResizePoints(r, a_uPoints);
        for (uint32_t i = 0; i < a_uPoints; ++i)
        {
            r.m_voPoints[i].m_v3Position = a_v3Start + oCVec3(0, 0, float(i));
            r.m_voPoints[i].m_fDistance = float(i);
        }
        return r;
    }
    // Gives the setting the rig's material, then creates and configures the renderer. The renderer
    // keeps using the setting, so declare the setting before the returned pointer and it will be
    // destroyed after it. The custom deleter is needed because the object came from
    // oCreateRsRuntime.
    template <class TRenderer, class TSetting> std::unique_ptr<TRenderer, void (*)(oIRsRuntime*)> Make(TSetting& a_rSetting)
    {
        a_rSetting.m_rMaterial.HoldResource(m_pMaterial.Get());
        auto* p = static_cast<TRenderer*>(oCreateRsRuntime(TRenderer::GetStaticMetaClass()));
        p->ApplySettings(&a_rSetting);
        return {p, [](oIRsRuntime* a_p) { oDestroyRsRuntime(a_p); }};
    }
    // Gives null both before a buffer exists and when the buffer holds no mesh, so callers can
    // treat "nothing drawn" as one case. Fetch it again after another Draw, which rebuilds the
    // geometry.
    const oSTriangleMesh* Mesh(const oI3dBeamRenderer& a_rRenderer)
    {
        oCMeshBuffer* pBuffer = a_rRenderer.GetMeshBuffer();
        return pBuffer && !pBuffer->m_oParts.m_vpMeshes.IsEmpty() ? pBuffer->m_oParts.m_vpMeshes[0] : nullptr;
    }

    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCBeamGraphic3dObject* m_pObject = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCCamera m_oCamera;
    oSBeamCameraView m_oView;
};
} // namespace oBeamEmitterTest
using namespace oBeamEmitterTest;

// A ribbon has 2 vertices per point and 2 triangles per segment: 5 points give 10 and 8. A tube
// with the default 6 sides has 7 vertices per point, the seam being doubled, and 12 triangles per
// segment: 3 points give 21 and 24. One point has no segment and must not even leave loose
// vertices.
TEST(BeamRenderers, OnePointAddsNothingTwoGiveAQuadAndATubeOf14Vertices)
{
    struct oSCase
    {
        bool m_bTube;
        uint32_t m_uPoints, m_uVertices, m_uTriangles;
    };
    const oSCase aCases[] = {{false, 1, 0, 0}, {false, 2, 4, 2}, {false, 5, 10, 8},
                             {true, 1, 0, 0},  {true, 2, 14, 12}, {true, 3, 21, 24}};
    for (const oSCase& c : aCases)
    {
        oSBeamDrawRig o;
        o.AddBeam(c.m_uPoints);
        oC3dBillboardBeamRendererSetting oBillboard;
        oC3dMeshBeamRendererSetting oTube;
        auto pBillboard = o.Make<oC3dBillboardBeamRenderer>(oBillboard);
        auto pTube = o.Make<oC3dMeshBeamRenderer>(oTube);
        oI3dBeamRenderer& r = c.m_bTube ? static_cast<oI3dBeamRenderer&>(*pTube) : *pBillboard;
        oSBeamBoundsAccumulator oBounds;
        EXPECT_TRUE(r.Draw(o.m_oView, *o.m_pObject, oBounds));
        const oSTriangleMesh* pMesh = o.Mesh(r);
        const uint32_t uVertices = pMesh ? pMesh->GetNbVertices() : 0;
        EXPECT_EQ(uVertices, c.m_uVertices) << c.m_bTube << " " << c.m_uPoints;
        EXPECT_EQ(pMesh ? pMesh->GetNbTriangles() : 0, c.m_uTriangles);
        // An empty mesh must not be submitted, so the primitive count follows the vertex count.
        EXPECT_EQ(o.m_oView.m_vPrimitives.Count(), c.m_uVertices ? 1u : 0u);
        if (pMesh)
            for (const oSTriangle& t : pMesh->m_vTriangles)
                for (uint32_t k : t.m_au32)
                    EXPECT_LT(k, uVertices);
    }
}

namespace oBeamEmitterTest
{
// Keeps every triangle list a debug drawing hands over.
class oCBeamListDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uLines; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uLines; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uSpheres; }
    // Copies the vertices, so they can be examined after the call whatever the caller does with
    // its array.
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vvLists.emplace_back(a_pVertices, a_pVertices + a_uCount);
    }
    std::vector<std::vector<oSVertex>> m_vvLists;
    uint32_t m_uLines = 0;
    uint32_t m_uSpheres = 0;
};
} // namespace oBeamEmitterTest

// The debug drawing hands the triangles of the last draw, three vertices
// each, as built; a renderer that drew nothing hands nothing.
TEST(BeamRenderers, TheDebugDrawingHandsTheLastDrawsTrianglesToTheDrawer)
{
    for (const uint32_t uPoints : {1u, 2u, 3u})
    {
        oSBeamDrawRig o;
        // Lifted to y = 5 so that positions dropped or left at the origin would be noticed.
        o.AddBeam(uPoints, oCVec3(0, 5, 0));
        oC3dBillboardBeamRendererSetting oSetting;
        auto p = o.Make<oC3dBillboardBeamRenderer>(oSetting);
        oSBeamBoundsAccumulator oBounds;
        EXPECT_TRUE(p->Draw(o.m_oView, *o.m_pObject, oBounds));
        const oSTriangleMesh* pMesh = o.Mesh(*p);
        const uint32_t uTriangles = pMesh ? pMesh->GetNbTriangles() : 0;
        oCBeamListDrawer oDrawer;
        const oCMatrix4 m4World = o.m_pNode->GetWorldTransform();
        // The return value counts vertices, not triangles or lists: one quad gives 2 * 3 = 6.
        EXPECT_EQ(p->DebugDraw(oDrawer, 0, o.m_pNode, m4World), uTriangles * 3) << uPoints;
        ASSERT_EQ(oDrawer.m_vvLists.size(), uTriangles != 0 ? 1u : 0u) << uPoints;
        EXPECT_EQ(oDrawer.m_uLines + oDrawer.m_uSpheres, 0u);
        if (uTriangles == 0)
            continue;
        const std::vector<oSVertex>& rList = oDrawer.m_vvLists[0];
        ASSERT_EQ(rList.size(), uTriangles * 3);
        for (uint32_t t = 0; t < uTriangles; ++t)
            for (uint32_t k = 0; k < 3; ++k)
            {
                // The drawn list is flat, with corner k of triangle t at t * 3 + k, whereas the
                // mesh shares vertices through its index triples. Following the index gives the
                // vertex to expect.
                const oSVertex& rMeshVertex = pMesh->m_vVertices[pMesh->m_vTriangles[t].m_au32[k]];
                const oCVec3& v3Expected = rMeshVertex.m_v3Position;
                const oCVec3& v3Drawn = rList[t * 3 + k].m_v3Position;
                EXPECT_NEAR(v3Drawn.m_fX, v3Expected.m_fX, 1e-5f);
                EXPECT_NEAR(v3Drawn.m_fY, v3Expected.m_fY, 1e-5f);
                EXPECT_NEAR(v3Drawn.m_fZ, v3Expected.m_fZ, 1e-5f);
                EXPECT_EQ(rList[t * 3 + k].m_cColor.m_fA, rMeshVertex.m_cColor.m_fA);
            }
    }
}

// The ribbon's side is at right angles to both the beam and the view. When the two are parallel no
// such direction exists, and the camera's own x axis takes over.
TEST(BeamRenderers, TheRibbonFacesTheCameraAndFallsBackOnItsSideAxis)
{
    oSBeamDrawRig o;
    oSBeam& rBeam = o.AddBeam(2);
    rBeam.m_voPoints[0].m_fSize = 2.0f;
    oC3dBillboardBeamRendererSetting oSetting;
    auto p = o.Make<oC3dBillboardBeamRenderer>(oSetting);
    oSBeamBoundsAccumulator oBounds;
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    const oSTriangleMesh& rMesh = *o.Mesh(*p);
    // Seen from above, the side of a beam along z is along x.
    const oCVec3 v3Across = rMesh.m_vVertices[1].m_v3Position - rMesh.m_vVertices[0].m_v3Position;
    // The point size is the full width of the ribbon: size 2 puts the two vertices of a point 2
    // apart, one unit on either side of the centre.
    EXPECT_NEAR(std::fabs(v3Across.m_fX), 2.0f, 1e-4f);
    EXPECT_NEAR(v3Across.m_fY, 0.0f, 1e-4f);
    EXPECT_EQ(rMesh.m_vVertices[0].m_v2TexCoord.m_fY, 1.0f);
    EXPECT_EQ(rMesh.m_vVertices[1].m_v2TexCoord.m_fY, 0.0f);
    EXPECT_NEAR(std::fabs(rMesh.m_vVertices[0].m_v3Normal.m_fY), 1.0f, 1e-4f);
    // Bounds: the built box, merged into the accumulator.
    EXPECT_NEAR(oBounds.m_oBox.m_v3Max.m_fZ, 1.0f, 1e-4f);
    // Half of size 2 at the first point. The second point keeps its default size and sets the far
    // end at z = 1.
    EXPECT_NEAR(oBounds.m_oBox.m_v3Max.m_fX, 1.0f, 1e-4f);

    // Looking straight along the beam: the camera's x axis is the side.
    o.m_oCamera.SetPositionTarget(oCVec3(0, 0, -10), oCVec3(0, 0, 0));
    oCMatrix4 m4;
    o.m_oCamera.GetPlacementMatrix(m4);
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    const oSTriangleMesh& rAlong = *o.Mesh(*p);
    // Half of the full width of 2 is a unit vector, which can be compared directly with the matrix
    // row.
    const oCVec3 v3Side = (rAlong.m_vVertices[1].m_v3Position - rAlong.m_vVertices[0].m_v3Position) * 0.5f;
    ExpectNear(v3Side, m4.GetRow(0));
}

// Stretched mode divides the distance by the beam's total, tiled mode by the repeat length. Either
// divisor can be zero, and u must then be 0 instead of infinite or NaN.
TEST(BeamRenderers, URunsAlongTheBeamTiledOrStretchedAndIsZeroWithoutALength)
{
    struct oSCase
    {
        bool m_bTile;
        float m_fUvLength;
        uint32_t m_uPoints;
        float m_fStep; // distance between points
        float m_fLastU;
    };
    const oSCase aCases[] = {
        {false, 1.0f, 11, 1.0f, 1.0f}, // 0 to 1 over the beam
        {true, 2.0f, 11, 1.0f, 5.0f},  // length 10, one repeat every 2
        {false, 1.0f, 3, 0.0f, 0.0f},  // length 0: u = 0
        {true, 0.0f, 11, 1.0f, 0.0f},  // repeat length 0: u = 0
        {true, -1.0f, 11, 1.0f, 0.0f}, // and below 0
    };
    for (const oSCase& c : aCases)
    {
        oSBeamDrawRig o;
        oSBeam& r = o.AddBeam(c.m_uPoints);
        r.m_bTileUv = c.m_bTile;
        r.m_fUvLength = c.m_fUvLength;
        for (uint32_t i = 0; i < c.m_uPoints; ++i)
            r.m_voPoints[i].m_fDistance = float(i) * c.m_fStep;
        // Set on the last point alone, so the first vertex still shows u = 0 and the last one
        // shows the offset added to its computed u, such as 5 + 0.5 in the tiled case.
        r.m_voPoints[c.m_uPoints - 1].m_v2UvOffset = oCVec2(0.5f, 0.25f);
        for (int iTube = 0; iTube < 2; ++iTube)
        {
            oC3dBillboardBeamRendererSetting oBillboard;
            oC3dMeshBeamRendererSetting oTube;
            auto pB = o.Make<oC3dBillboardBeamRenderer>(oBillboard);
            auto pT = o.Make<oC3dMeshBeamRenderer>(oTube);
            oI3dBeamRenderer& rRenderer = iTube ? static_cast<oI3dBeamRenderer&>(*pT) : *pB;
            oSBeamBoundsAccumulator oBounds;
            rRenderer.Draw(o.m_oView, *o.m_pObject, oBounds);
            const oSTriangleMesh& rMesh = *o.Mesh(rRenderer);
            const oSVertex& rFirst = rMesh.m_vVertices[0];
            const oSVertex& rLast = rMesh.m_vVertices[rMesh.GetNbVertices() - 1];
            EXPECT_EQ(rFirst.m_v2TexCoord.m_fX, 0.0f);
            EXPECT_FLOAT_EQ(rLast.m_v2TexCoord.m_fX, c.m_fLastU + 0.5f) << c.m_bTile << " " << c.m_fUvLength;
            // The tube's last vertex closes the seam: v = 1 (plus the offset).
            EXPECT_FLOAT_EQ(rLast.m_v2TexCoord.m_fY, iTube ? 1.25f : 0.25f);
            for (const oSVertex& v : rMesh.m_vVertices)
                EXPECT_TRUE(std::isfinite(v.m_v2TexCoord.m_fX));
        }
    }
}

// The first point lies at the origin, so a ring vertex's distance from the centre is simply the
// length of its position. Size 4 gives radius 2, and half the position is then the unit normal
// pointing outwards.
TEST(BeamRenderers, TheTubeHasHalfTheSizeAsRadiusAndZeroSegmentsAddNoTube)
{
    oSBeamDrawRig o;
    oSBeam& r = o.AddBeam(2);
    r.m_voPoints[0].m_fSize = 4.0f;
    oC3dMeshBeamRendererSetting oSetting;
    auto p = o.Make<oC3dMeshBeamRenderer>(oSetting);
    oSBeamBoundsAccumulator oBounds;
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    // The cached ring holds one entry per side. The seventh vertex is added in the mesh, where it
    // repeats the first position so that v can reach 1 without wrapping back.
    EXPECT_EQ(p->GetRing().Count(), 6u);
    const oSTriangleMesh& rMesh = *o.Mesh(*p);
    for (uint32_t j = 0; j < 7; ++j)
    {
        const oSVertex& v = rMesh.m_vVertices[j];
        EXPECT_NEAR(v.m_v3Position.Length(), 2.0f, 1e-4f) << j;
        EXPECT_NEAR(v.m_v3Position.m_fZ, 0.0f, 1e-5f);
        ExpectNear(v.m_v3Normal, v.m_v3Position * 0.5f);
    }
    ExpectNear(rMesh.m_vVertices[6].m_v3Position, rMesh.m_vVertices[0].m_v3Position);

    // Changed behind the renderer's back, so each draw must compare the cached ring with the
    // current count. Zero sides empties the buffer instead of keeping the previous tube.
    oSetting.m_uSegmentCount = 0;
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    EXPECT_TRUE(p->GetMeshBuffer()->IsEmpty());
    oSetting.m_uSegmentCount = 3;
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    EXPECT_EQ(p->GetRing().Count(), 3u);
    // Three sides plus the seam vertex make 4 per ring, times 2 points.
    EXPECT_EQ(o.Mesh(*p)->GetNbVertices(), 8u);
}

// Both beams go into one mesh, so the second beam's indices have to start after the first beam's
// vertices: from 4 for the ribbon, from 14 for the tube. A missing offset would draw the first
// beam twice.
TEST(BeamRenderers, TwoBeamsShareOneMeshEachIndexingItsOwnVertices)
{
    oSBeamDrawRig o;
    o.AddBeam(2);
    o.AddBeam(3, oCVec3(5, 0, 0));
    for (int iTube = 0; iTube < 2; ++iTube)
    {
        oC3dBillboardBeamRendererSetting oBillboard;
        oC3dMeshBeamRendererSetting oTube;
        auto pB = o.Make<oC3dBillboardBeamRenderer>(oBillboard);
        auto pT = o.Make<oC3dMeshBeamRenderer>(oTube);
        oI3dBeamRenderer& r = iTube ? static_cast<oI3dBeamRenderer&>(*pT) : *pB;
        oSBeamBoundsAccumulator oBounds;
        // The view is shared by both passes, and the repeated draw at the end of a pass submits
        // again. Without clearing, the count of 1 would fail for the tube.
        o.m_oView.m_vPrimitives.Clear();
        r.Draw(o.m_oView, *o.m_pObject, oBounds);
        ASSERT_EQ(r.GetMeshBuffer()->m_oParts.m_vpMeshes.Count(), 1u);
        const oSTriangleMesh& rMesh = *o.Mesh(r);
        const uint32_t uFirst = iTube ? 14 : 4;
        const uint32_t uFirstTriangles = iTube ? 12 : 2;
        ASSERT_EQ(rMesh.GetNbVertices(), uFirst + (iTube ? 21 : 6));
        for (uint32_t t = 0; t < rMesh.GetNbTriangles(); ++t)
            for (uint32_t k : rMesh.m_vTriangles[t].m_au32)
            {
                if (t < uFirstTriangles)
                    EXPECT_LT(k, uFirst);
                else
                    EXPECT_GE(k, uFirst);
                EXPECT_LT(k, rMesh.GetNbVertices());
            }
        EXPECT_EQ(o.m_oView.m_vPrimitives.Count(), 1u);
        // The second beam starts at x = 5 and its default size of 1 adds half a unit.
        EXPECT_NEAR(oBounds.m_oBox.m_v3Max.m_fX, 5.5f, 1e-3f);
        // Drawing again rebuilds rather than appends.
        const uint32_t uVertices = rMesh.GetNbVertices();
        r.Draw(o.m_oView, *o.m_pObject, oBounds);
        EXPECT_EQ(o.Mesh(r)->GetNbVertices(), uVertices);
        // The meshes go but the buffer itself remains, so a renderer may be asked for its buffer
        // after a release. The mesh reference taken above must not be used past this point.
        r.ReleaseGeometry(true);
        EXPECT_TRUE(r.GetMeshBuffer()->m_oParts.m_vpMeshes.IsEmpty());
    }
}

// Draw returns true even when it had nothing to submit, so the result cannot be used to tell
// whether something was drawn. The primitive count and the untouched bounds show that.
TEST(BeamRenderers, AnUnresolvedMaterialOrAnObjectOffItsNodeDrawsNothing)
{
    oSBeamDrawRig o;
    o.AddBeam(4);
    oC3dBillboardBeamRendererSetting oSetting;
    auto p = o.Make<oC3dBillboardBeamRenderer>(oSetting);
    oSetting.m_rMaterial.ReleaseResource();
    oSBeamBoundsAccumulator oBounds;
    EXPECT_TRUE(p->Draw(o.m_oView, *o.m_pObject, oBounds));
    EXPECT_EQ(o.m_oView.m_vPrimitives.Count(), 0u);
    EXPECT_EQ(oBounds.m_oBox.m_v3Max, oCVec3());

    // The material is restored first, leaving the detached object as the one remaining reason for
    // drawing nothing.
    oSetting.m_rMaterial.HoldResource(o.m_pMaterial.Get());
    ASSERT_TRUE(o.m_pNode->DetachObject(o.m_pObject));
    p->Draw(o.m_oView, *o.m_pObject, oBounds);
    EXPECT_EQ(o.m_oView.m_vPrimitives.Count(), 0u);
    // Once detached, the object no longer has a node to look after it, so the test deletes it.
    delete o.m_pObject;
}

// Checks the range of the side count: 256 loads, 257 does not. An old record with -1 must be
// refused as well, and not be turned into a huge unsigned number. After a refusal the default of 6
// is still in place.
TEST(BeamRendererSettings, TheTubeReadsASignedCountFromMinorZeroAndRefusesHugeCounts)
{
    oC3dMeshBeamRendererSetting oSaved;
    // Differs from the default, so a value that was not read would show, and gives the text a
    // recognisable "=9" to replace below.
    oSaved.m_uSegmentCount = 9;
    oSaved.m_bActive = false;
    {
        oC3dMeshBeamRendererSetting oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
        EXPECT_EQ(oRead.m_uSegmentCount, 9u);
        EXPECT_FALSE(oRead.m_bActive);
    }
    const std::string sText = oSaveText(&oSaved);
    struct oSCase
    {
        std::string m_sVersion, m_sCount;
        bool m_bLoads;
        uint32_t m_uCount;
    };
    const oSCase aCases[] = {
        {"1.1", "9", true, 9},  {"1.0", "9", true, 9},     {"1.0", "-1", false, 6},
        {"1.1", "4294967295", false, 6}, {"1.1", "256", true, 256}, {"1.1", "257", false, 6},
    };
    for (const oSCase& c : aCases)
    {
        std::string s = sText;
        // A record of minor 0 stored the count as a signed integer.
        const bool bMinor0 = c.m_sVersion == "1.0";
        if (bMinor0)
            s = oReplaceFirst(s, "(1.1)<[307213339]", "(1.0)<[307213339]");
        // The type letter has to change along with the version: minor 0 expects a signed field,
        // minor 1 an unsigned one. With only one of them changed the load would fail for the wrong
        // reason.
        s = oReplaceFirst(s, "u|(null)=9", (bMinor0 ? "i|(null)=" : "u|(null)=") + c.m_sCount);
        oC3dMeshBeamRendererSetting oRead;
        EXPECT_EQ(oLoadText(s, &oRead), c.m_bLoads) << c.m_sVersion << " " << c.m_sCount << "\n" << s;
        EXPECT_EQ(oRead.m_uSegmentCount, c.m_bLoads ? c.m_uCount : 6u);
    }
}

namespace oBeamEmitterTest
{
// A tube renderer that runs a hook after building each beam.
class oCHookedTubeRenderer : public oC3dMeshBeamRenderer
{
public:
    void BuildBeamGeometry(oSTriangleMesh& a_rMesh, const oSBeam& a_rBeam) override
    {
        ++m_iBuilt;
        oC3dMeshBeamRenderer::BuildBeamGeometry(a_rMesh, a_rBeam);
        // The hook comes last because it may delete this renderer; no member may be touched after
        // it returns.
        if (m_fnHook)
            m_fnHook();
    }
    int m_iBuilt = 0;
    std::function<void()> m_fnHook;
};
} // namespace oBeamEmitterTest

// The walk must look at the beam list anew after each build. A beam added by the first build is
// still visited, so 3 + 1 = 4 are built; clearing ends the walk after 1, yet what was built is
// submitted. If the object or the renderer is gone, the walk stops and nothing is submitted.
TEST(BeamRenderers, HandlersThatAddRemoveOrDestroyDuringTheBuildStopTheWalkSafely)
{
    enum EAct
    {
        Add,
        Clear,
        DestroyObject,
        DestroyRenderer
    };
    struct oSCase
    {
        EAct m_eAct;
        int m_iBuilt;
        uint32_t m_uPrimitives;
    };
    const oSCase aCases[] = {{Add, 4, 1}, {Clear, 1, 1}, {DestroyObject, 1, 0}, {DestroyRenderer, 1, 0}};
    for (const oSCase& c : aCases)
    {
        oSBeamDrawRig o;
        for (int i = 0; i < 3; ++i)
            o.AddBeam(2, oCVec3(float(i), 0, 0));
        oC3dMeshBeamRendererSetting oSetting;
        oSetting.m_rMaterial.HoldResource(o.m_pMaterial.Get());
        // Created directly, as the hooked class has no meta class of its own to create it from.
        // That is why the material is held and the settings are applied by hand here.
        auto* pRenderer = new oCHookedTubeRenderer();
        pRenderer->ApplySettings(&oSetting);
        int* piBuilt = &pRenderer->m_iBuilt;
        int iBuiltWhenDestroyed = 0;
        bool bOnce = false;
        bool bRendererGone = false;
        pRenderer->m_fnHook = [&]() {
            // Acts on the first build only. In the Add case a hook that ran each time would add a
            // beam per build and the walk would never reach the end.
            if (bOnce)
                return;
            bOnce = true;
            switch (c.m_eAct)
            {
            case Add:
                o.AddBeam(2, oCVec3(9, 0, 0));
                break;
            case Clear:
                o.m_pObject->Clear();
                break;
            case DestroyObject:
                delete o.m_pObject;
                o.m_pObject = nullptr;
                break;
            case DestroyRenderer:
                // The count is saved and the flag set before the delete, because the counter and
                // this hook are both members of the renderer and disappear with it.
                iBuiltWhenDestroyed = *piBuilt;
                bRendererGone = true;
                delete pRenderer;
                break;
            }
        };
        // Kept apart from the rig's pointer, which the hook sets to null when it destroys the
        // object.
        oCBeamGraphic3dObject* pObject = o.m_pObject;
        oSBeamBoundsAccumulator oBounds;
        pRenderer->Draw(o.m_oView, *pObject, oBounds);
        EXPECT_EQ(o.m_oView.m_vPrimitives.Count(), c.m_uPrimitives) << int(c.m_eAct);
        // The renderer's pointer is dangling in this case, so the saved count is checked and both
        // the later reads and the final delete are skipped.
        if (bRendererGone)
        {
            EXPECT_EQ(iBuiltWhenDestroyed, c.m_iBuilt);
            continue;
        }
        EXPECT_EQ(pRenderer->m_iBuilt, c.m_iBuilt) << int(c.m_eAct);
        if (c.m_eAct == Add)
            EXPECT_EQ(o.Mesh(*pRenderer)->GetNbVertices(), 4u * 14u);
        delete pRenderer;
    }
}
