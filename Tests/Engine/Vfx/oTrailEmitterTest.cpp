/*
 * Checks trail emitters at three levels. The static helpers for mitring and gap filling run on
 * trails built by hand, so their results depend on node positions and flags alone. Whole emitters
 * are then driven in the order they need, settings first, then the trail start, then updates,
 * against a trail object that holds their heads. Last, settings are loaded from files assembled
 * field by field for several format versions. Most tests walk a table of cases and print the
 * case's values when a check fails.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
oSTrailNode EmitterNodeAt(const oCVec3& a_v3Position)
{
    oSTrailNode r;
    r.SetPosition(a_v3Position);
    return r;
}

oSTrailEmitContext EmitContext(oCTrailGraphic3dObject& a_rObject, float a_fDt)
{
    // Only the time step and the object are set; the other members keep their defaults. The
    // context borrows the object, which must outlive its use.
    oSTrailEmitContext o;
    o.m_oTime.m_fDelta = a_fDt;
    o.m_pObject = &a_rObject;
    return o;
}
} // namespace

TEST(TrailEmitter, CornersAreMitredAlongTheirBisectorUpToTwice)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Next;
        bool m_bScaling;
        float m_fLength;
    };
    // With scaling the length is 1 / sin(half the angle between the two segments). At the right
    // angle that is 1 / sin 45° = 1.414, at 120 degrees 1 / sin 60° = 1.155. The hairpin's half
    // angle is almost 0, so the cap of 2 applies. Without scaling the side stays at length 1.
    const oSCase aCases[] = {
        {"right angle", oCVec3(0, 0, 1), true, std::sqrt(2.0f)},
        {"right angle unscaled", oCVec3(0, 0, 1), false, 1.0f},
        {"hairpin", oCVec3(-1, 0, 0.01f), true, 2.0f},
        {"straight on", oCVec3(1, 0, 0), true, 1.0f},
        {"120 degrees", oCVec3(0.5f, 0, std::sqrt(3.0f) / 2.0f), true, 1.0f / std::sin(3.14159265f / 3.0f)},
    };
    for (const oSCase& r : aCases)
    {
        oSTrail oTrail;
        oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(-1, 0, 0)));
        oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(0, 0, 0)));
        oTrail.m_vNodes.Add(EmitterNodeAt(r.m_v3Next));
        // Index 1 is the corner; the nodes on both sides of it give the two directions.
        oC3dTrailEmitterPoint::Mitre(oTrail, 1, oCVec3(0, 1, 0), r.m_bScaling);
        const oCVec3 v3Side = oTrail.m_vNodes[1].GetSide();
        const float fExpected = r.m_fLength > 2.0f ? 2.0f : r.m_fLength;
        EXPECT_NEAR(v3Side.Length(), fExpected, 1e-3f) << r.m_pName;
        // Across the axis, along the corner's bisector.
        EXPECT_NEAR(v3Side.m_fY, 0.0f, 1e-5f) << r.m_pName;
        // The bisector is the sum of the unit directions to both neighbours. The previous node is
        // already at distance 1, so only the next one is divided by its length.
        oCVec3 v3Bisector = oCVec3(-1, 0, 0) + r.m_v3Next / r.m_v3Next.Length();
        // Straight on, the two directions cancel to zero and there is no bisector to normalise, so
        // that case is checked for length and axis only.
        if (v3Bisector.SquaredLength() > 1e-4f)
        {
            v3Bisector = v3Bisector / v3Bisector.Length();
            // The dot product with a unit vector equals the full length only when the side is
            // parallel to it. The absolute value accepts either sign.
            EXPECT_NEAR(std::fabs(oCVec3::Dot(v3Side, v3Bisector)), fExpected, 1e-3f) << r.m_pName;
        }
    }
    // A neighbour along the axis leaves the side as it was.
    oSTrail oTrail;
    oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(0, -1, 0)));
    oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(0, 0, 0)));
    oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(1, 0, 0)));
    // Length 3 is above the mitre's cap, so this also shows that the early way out neither
    // rescales nor clamps the side.
    oTrail.m_vNodes[1].SetSide(oCVec3(0, 0, 3));
    oC3dTrailEmitterPoint::Mitre(oTrail, 1, oCVec3(0, 1, 0), true);
    EXPECT_EQ(oTrail.m_vNodes[1].GetSide(), oCVec3(0, 0, 3));
}

TEST(TrailEmitter, LongSegmentsAreFilledOnceWithAtMostNineNodes)
{
    struct oSCase
    {
        float m_fLength;  // of the segment between nodes n-4 and n-3
        float m_fSegment; // the emitter's segment length
        bool m_bFilledAlready;
        uint32_t m_uInserted;
    };
    // The count is the whole number of segments that fit, less one, held between 0 and 9: 4.5 / 1
    // gives 4 - 1 = 3, while 1.9 gives 1 - 1 = 0. A segment length of 0 gives the full nine. In
    // the last case the quotient is about 1e36, far beyond a 32-bit integer, and must still end at
    // nine.
    const oSCase aCases[] = {
        {4.5f, 1.0f, false, 3}, {25.0f, 1.0f, false, 9}, {1.9f, 1.0f, false, 0},
        {2.0f, 1.0f, false, 1}, {3.0f, 0.0f, false, 9}, {4.5f, 1.0f, true, 0},
        {1e30f, 1e-6f, false, 9},
    };
    for (const oSCase& r : aCases)
    {
        oSTrail oTrail;
        // Five nodes put the tested gap between indices 1 and 2, which are n-4 and n-3.
        for (float fX : {-1.0f, 0.0f, r.m_fLength, r.m_fLength + 1.0f, r.m_fLength + 2.0f})
            oTrail.m_vNodes.Add(EmitterNodeAt(oCVec3(fX, 0, 0)));
        // Different lives at the two ends make the interpolation visible: each inserted node must
        // lie strictly between 0.25 and 0.75, and rise along the gap.
        oTrail.m_vNodes[1].SetLife(0.25f);
        oTrail.m_vNodes[2].SetLife(0.75f);
        if (r.m_bFilledAlready)
            oTrail.m_vNodes[2].SetInterpolated(true);
        EXPECT_EQ(oI3dTrailEmitter::InsertInterpolatedNodes(oTrail, r.m_fSegment), r.m_uInserted) << r.m_fLength;
        ASSERT_EQ(oTrail.m_vNodes.Count(), 5 + r.m_uInserted);
        // In order from N0 to N1, each with the values between them.
        for (uint32_t u = 2; u < 2 + r.m_uInserted; ++u)
        {
            const oSTrailNode& rNode = oTrail.m_vNodes[u];
            EXPECT_TRUE(rNode.IsInterpolated());
            EXPECT_GT(rNode.GetPosition().m_fX, oTrail.m_vNodes[u - 1].GetPosition().m_fX) << r.m_fLength;
            EXPECT_GT(rNode.GetLife(), oTrail.m_vNodes[u - 1].GetLife()) << r.m_fLength;
            EXPECT_LT(rNode.GetLife(), 0.75f);
        }
        // A filled segment is not filled again.
        if (r.m_uInserted > 0)
        {
            // The trail has grown, so n-4 is now the last inserted node and n-3 is still the gap's
            // old end. The second call must recognise this remainder as filled.
            EXPECT_EQ(oI3dTrailEmitter::InsertInterpolatedNodes(oTrail, r.m_fSegment), 0u);
        }
    }
}

TEST(TrailEmitter, PointHeadsTurnOnlyWhenTheyMoveAndRepeatUFollowsTheDistance)
{
    oCTrailGraphic3dObject oObject;
    oC3dTrailEmitterPointSettings oSetting;
    oSetting.m_eUvMode = oS3dTrailUvMode::Repeat;
    oSetting.m_fUvRepeatLength = 2.0f;
    oSetting.m_fSegmentLength = 100.0f;
    oSetting.m_fWidth = 0.5f;
    oC3dTrailEmitterPoint oEmitter;
    // The emitter keeps the pointer: later changes to oSetting take effect without applying it
    // again. The settings must therefore outlive the emitter, as the order of declaration ensures.
    oEmitter.ApplySettings(&oSetting);
    oEmitter.StartTrail(EmitContext(oObject, 0.0f));
    oCTrailEmitPoint* pHead = oEmitter.GetEmitPoint();
    ASSERT_NE(pHead, nullptr);
    // Axis (0, 1, 0) x (0, 0, 1).
    EXPECT_EQ(pHead->GetSide(), oCVec3(1, 0, 0));
    EXPECT_EQ(pHead->GetWidth(), 0.5f);
    EXPECT_TRUE(pHead->m_pTrail->m_bRepeatUv);
    EXPECT_EQ(oEmitter.GetStopCountdown(), 0.5f);
    // The object is attached to no scene node, so the test runs its update itself, here and after
    // each emitter update.
    oObject._UpdateNodeCallback(oSTime());
    struct oSStep
    {
        float m_fX, m_fZ;
        oCVec3 m_v3Side;
        float m_fU;
    };
    // U is the straight distance from the last committed node divided by the repeat length, not
    // the path travelled. The third step is 5.657 from the origin, giving 5.657 / 2 = 2.828,
    // although the head has moved about 8 in all.
    const oSStep aSteps[] = {
        {0.0f, 0.04f, oCVec3(1, 0, 0), 0.02f}, // under 0.05: the side stays
        {0.0f, 4.0f, oCVec3(1, 0, 0), 2.0f},   // along z: side y x z = x
        // The node before the last is still the origin (segments of 100).
        {4.0f, 4.0f, oCVec3(0.7071068f, 0, -0.7071068f), 2.828427f},
    };
    for (const oSStep& r : aSteps)
    {
        oSetting.m_v3LocalOffset = oCVec3(r.m_fX, 0, r.m_fZ);
        oEmitter.Update(EmitContext(oObject, 0.1f));
        oObject._UpdateNodeCallback(oSTime());
        EXPECT_NEAR(pHead->GetSide().m_fX, r.m_v3Side.m_fX, 1e-5f) << r.m_fZ;
        EXPECT_NEAR(pHead->GetSide().m_fZ, r.m_v3Side.m_fZ, 1e-5f) << r.m_fZ;
        EXPECT_NEAR(pHead->GetU(), r.m_fU, 1e-4f) << r.m_fZ;
    }
    // Speed is measured from the head's previous position, not from the committed node: the last
    // step went 4 units along x in 0.1.
    EXPECT_NEAR(oEmitter.GetSpeed(), 40.0f, 1e-3f);
    // A repeat length of 0 gives u = 0, not a division by zero.
    pHead->m_pTrail->m_fUvRepeatLength = 0.0f;
    oSetting.m_v3LocalOffset = oCVec3(5, 0, 5);
    oEmitter.Update(EmitContext(oObject, 0.1f));
    EXPECT_EQ(pHead->GetU(), 0.0f);
    // The stick's side is its axis through the emit matrix.
    oC3dTrailEmitterStickSettings oStickSetting;
    oStickSetting.m_v3Axis = oCVec3(0, 0, 2);
    oC3dTrailEmitterStick oStick;
    oStick.ApplySettings(&oStickSetting);
    // Applying the settings normalises the axis, so its stored length of 2 does not widen the
    // stick.
    EXPECT_EQ(oStick.GetAxis(), oCVec3(0, 0, 1));
    oStick.StartTrail(EmitContext(oObject, 0.0f));
    ASSERT_NE(oStick.GetEmitPoint(), nullptr);
    EXPECT_EQ(oStick.GetEmitPoint()->GetSide(), oCVec3(0, 0, 1));
    // The point emitter's head is still held by the same object, hence two.
    EXPECT_EQ(oObject.GetEmitPointCount(), 2u);
    // An inactive emitter starts nothing.
    oC3dTrailEmitterStickSettings oOff;
    oOff.m_bActive = false;
    oC3dTrailEmitterStick oIdle;
    oIdle.ApplySettings(&oOff);
    oIdle.StartTrail(EmitContext(oObject, 0.0f));
    EXPECT_EQ(oIdle.GetEmitPoint(), nullptr);
    EXPECT_FALSE(oIdle.IsActive());
}

TEST(TrailEmitterSetting, ReadsEveryMinorItsFilesCarry)
{
    using L = oI3dTrailEmitterSetting::EMinor2Layout;
    struct oSCase
    {
        uint32_t m_uMinor, m_uPointMinor;
        L m_eLayout;
        std::function<void(oCBinaryFileBuilder&)> m_fnTail; // after the width
        oCVec3 m_v3Axis;
        float m_fRed;
        bool m_bRepeat;
        bool m_bLoads;
    };
    // The x axis differs from the default (0, 1, 0), so a skipped read would show. The tails below
    // capture this lambda by reference, so it must live as long as the table.
    auto Axis = [](oCBinaryFileBuilder& b) { b.Float(1).Float(0).Float(0); };
    const oSCase aCases[] = {
        {0, 1, L::Colour, [](oCBinaryFileBuilder& b) { b.Byte(0); }, oCVec3(0, 1, 0), 1.0f, false, true},
        {1, 1, L::Colour, [&](oCBinaryFileBuilder& b) { Axis(b); b.Byte(0); }, oCVec3(1, 0, 0), 1.0f, false, true},
        // Minor 2: this product's files hold the colour...
        {2, 1, L::Colour, [&](oCBinaryFileBuilder& b) { Axis(b); b.Float(0.5f).Float(1).Float(1).Float(1).Byte(0); },
         oCVec3(1, 0, 0), 0.5f, false, true},
        // ... other products' the UV mode and repeat length.
        {2, 1, L::UvMode, [&](oCBinaryFileBuilder& b) { Axis(b); b.Byte(1).Float(2.0f).Byte(0); }, oCVec3(1, 0, 0),
         1.0f, true, true},
        {3, 1, L::Colour,
         [&](oCBinaryFileBuilder& b) { Axis(b); b.Float(0.5f).Float(1).Float(1).Float(1).Byte(1).Float(2.0f).Byte(0); },
         oCVec3(1, 0, 0), 0.5f, true, true},
        // The point's minor 0 stored a second axis, read over the first.
        {1, 0, L::Colour, [&](oCBinaryFileBuilder& b) { Axis(b); b.Float(0).Float(0).Float(1).Byte(0); },
         oCVec3(0, 0, 1), 1.0f, false, true},
        {3, 1, L::Colour,
         [&](oCBinaryFileBuilder& b) { Axis(b); b.Float(NAN).Float(1).Float(1).Float(1).Byte(1).Float(2.0f).Byte(0); },
         oCVec3(1, 0, 0), 0.5f, true, false}, // a NaN colour is refused
    };
    for (const oSCase& r : aCases)
    {
        oC3dTrailEmitterPointSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        // The base class and the point class carry separate minors in one file, and each decides
        // which of its own fields are present.
        oFile.Version(oI3dTrailEmitterSetting::ClassId, r.m_uMinor);
        oFile.Version(oC3dTrailEmitterPointSettings::ClassId, r.m_uPointMinor);
        // These fields are the same in every case, up to the width; the tail adds what depends on
        // the minors. The 2.0 is the life.
        oFile.Fields().Byte(1).Float(0).Float(0).Float(0).Float(2.0f).Float(1.0f).Byte(0).Float(1.0f);
        r.m_fnTail(oFile.Fields());
        // Minor 2 alone does not tell the two layouts apart, so the loader depends on this static
        // choice, which must be made before loading.
        oI3dTrailEmitterSetting::SetMinor2Layout(r.m_eLayout);
        oC3dTrailEmitterPointSettings oRead;
        const bool bLoaded = oLoadBinary(oFile.Bytes(), &oRead);
        // The choice is shared by all loads, so it is put back before any check or the continue
        // below can leave the iteration.
        oI3dTrailEmitterSetting::SetMinor2Layout(L::Colour);
        EXPECT_EQ(bLoaded, r.m_bLoads) << r.m_uMinor << " " << r.m_uPointMinor;
        if (!bLoaded)
            continue;
        EXPECT_EQ(oRead.m_fLife, 2.0f);
        EXPECT_EQ(oRead.m_v3Axis, r.m_v3Axis) << r.m_uMinor << " " << r.m_uPointMinor;
        EXPECT_EQ(oRead.m_cColour.m_fR, r.m_fRed) << r.m_uMinor;
        EXPECT_EQ(oRead.m_eUvMode == oS3dTrailUvMode::Repeat, r.m_bRepeat) << r.m_uMinor;
        // Where the file has no UV fields, the length keeps its default of 1.
        EXPECT_EQ(oRead.m_fUvRepeatLength, r.m_bRepeat ? 2.0f : 1.0f) << r.m_uMinor;
        EXPECT_FALSE(oRead.m_bMiterScaling);
    }
}
