/*
 * Exercises the particle emitters: a general one whose shape is a setting, and separate ones for
 * point, box, sphere and cylinder. A rig owns the settings, the emitter, the particle holder and
 * the emit context; a test edits the settings, has them applied, emits, and reads the particles
 * back from the holder by index. Where two emitters are compared, both rigs start from the same
 * random state, so their particles can be checked for equality. The other tests save settings,
 * sometimes spoil a value or patch the bytes to an older minor, and check what the load returns
 * and leaves in the object.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oCMetaEnumValue.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterBox.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterCylinder.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterSphere.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Deleter for objects made by oCreateSerializable: the unique_ptr hands them to
// oDestroySerializable instead of calling delete on them.
struct oSDestroy
{
    void operator()(oISerializable* p) const { oDestroySerializable(p); }
};

// A general emitter of one shape with its settings, emitting into a holder.
struct oSShapeRig
{
    // The burst bias is set to 0 so that a burst yields exactly the count asked for. The context
    // keeps a pointer to this rig's own holder, so a rig has to stay where it was built.
    explicit oSShapeRig(oEParticleEmitterShape a_eShape)
        : m_pSettings(static_cast<oC3dParticleEmitterSettings*>(
              oCreateSerializable(oC3dParticleEmitterSettings::GetStaticMetaClass())))
    {
        m_pSettings->m_eShapeType = a_eShape;
        m_pSettings->m_v3SpeedMean = oCVec3(1, 1, 1);
        m_pSettings->m_v3SpeedBias = oCVec3();
        m_pSettings->m_uBurstBias = 0;
        m_oContext.m_pHolder = &m_oHolder;
    }
    // The destructor body runs before the members are destroyed, so the settings are detached
    // while both they and the emitter still exist.
    ~oSShapeRig() { m_oEmitter.ApplySettings(nullptr); }
    // Burst of a_uCount particles; their positions and speeds.
    void Burst(uint32_t a_uCount)
    {
        m_pSettings->m_uBurst = a_uCount;
        // Detaching first and attaching again makes the emitter take up the settings afresh,
        // including what the test changed after building the rig and the count set just above.
        m_oEmitter.ApplySettings(nullptr);
        m_oEmitter.ApplySettings(m_pSettings.get());
        // The tests read particles 0 to a_uCount - 1, which are this burst's particles only if the
        // holder is empty before it.
        m_oHolder.Clear();
        oCTVector<uint32_t> v;
        m_oEmitter.Burst(m_oContext, v);
        // ASSERT_EQ needs a function that returns void, and on failure it leaves just this
        // function, not the test that called it.
        ASSERT_EQ(v.Count(), a_uCount);
    }
    // The pointer is dereferenced unchecked, so the index must be that of a particle the holder
    // has.
    const oSParticle& P(uint32_t a_u) { return *m_oHolder.GetParticle(a_u); }

    // Declared before the emitter, so it is destroyed after it.
    std::unique_ptr<oC3dParticleEmitterSettings, oSDestroy> m_pSettings;
    oC3dParticleEmitter m_oEmitter;
    oCPartHolder3dObject m_oHolder;
    oSParticleEmitContext m_oContext;
};
} // namespace

// Runs a table of shapes through 50 births each. Positions are random, so a case gives a predicate
// that must hold for each particle rather than an expected position.
TEST(ShapeEmitters, EachShapePlacesItsParticlesWhereItSays)
{
    struct oSCase
    {
        const char* m_pName;
        oEParticleEmitterShape m_eShape;
        float m_fRadius;
        bool m_bOnSurface;
        std::function<bool(const oSParticle&)> m_fnOk;
    };
    // An absolute tolerance, fit for the radii of 0 to 3 used here. The predicates capture it by
    // reference, which works because the table and its use share this scope.
    auto Near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    const oSCase aCases[] = {
        {"sphere surface", oEParticleEmitterShape::Sphere, 2.0f, true,
         [&](const oSParticle& p) { return Near(p.m_v3Position.Length(), 2.0f); }},
        {"sphere inside", oEParticleEmitterShape::Sphere, 2.0f, false,
         [&](const oSParticle& p) { return p.m_v3Position.Length() <= 2.0f + 1e-4f; }},
        {"hemisphere", oEParticleEmitterShape::Hemisphere, 1.0f, true,
         [&](const oSParticle& p) { return p.m_v3Position.m_fY >= -1e-6f && Near(p.m_v3Position.Length(), 1.0f); }},
        // Radius 0: at the origin, leaving along a unit direction.
        {"sphere radius 0", oEParticleEmitterShape::Sphere, 0.0f, true,
         [&](const oSParticle& p) { return p.m_v3Position == oCVec3() && p.m_v3Speed.Length() > 0.0f; }},
        {"cylinder radius 0", oEParticleEmitterShape::Cylinder, 0.0f, true,
         [&](const oSParticle& p) { return p.m_v3Position == oCVec3(); }},
        {"cylinder wall", oEParticleEmitterShape::Cylinder, 3.0f, true,
         [&](const oSParticle& p) {
             // The cylinder stands along Y, so the distance from its axis is taken from X and Z
             // alone.
             const float f = std::sqrt(p.m_v3Position.m_fX * p.m_v3Position.m_fX + p.m_v3Position.m_fZ * p.m_v3Position.m_fZ);
             // The case sets no height; births are expected within half a unit above and below the
             // origin without it.
             return Near(f, 3.0f) && std::fabs(p.m_v3Position.m_fY) <= 0.5f;
         }},
        {"cylinder inside", oEParticleEmitterShape::Cylinder, 3.0f, false,
         [&](const oSParticle& p) {
             const float f = std::sqrt(p.m_v3Position.m_fX * p.m_v3Position.m_fX + p.m_v3Position.m_fZ * p.m_v3Position.m_fZ);
             return f <= 3.0f + 1e-4f;
         }},
    };
    for (const oSCase& r : aCases)
    {
        // A new rig for each case, so neither settings nor particles carry over from the case
        // before.
        oSShapeRig oRig(r.m_eShape);
        oRig.m_pSettings->m_fRadius = r.m_fRadius;
        oRig.m_pSettings->m_bOnSurface = r.m_bOnSurface;
        // Both surface flags take the case's value, so a case means the same whichever of the two
        // its shape reads.
        oRig.m_pSettings->m_bCylinderOnSurface = r.m_bOnSurface;
        oRig.Burst(50);
        for (uint32_t u = 0; u < 50; ++u)
            EXPECT_TRUE(r.m_fnOk(oRig.P(u))) << r.m_pName << " " << u;
    }
}

TEST(ShapeEmitters, BoxAndPointStayInsideTheirVolumesAndFollowTheMatrix)
{
    // The box spans X from -1 to 1, Y from 0 to 1 and Z from 2 to 3. Moved by 10 along X, births
    // must lie at X from 9 to 11, with Y and Z as they were.
    oSShapeRig oBox(oEParticleEmitterShape::Box);
    oBox.m_pSettings->m_oBox = oCBox3(oCVec3(-1, 0, 2), oCVec3(1, 1, 3));
    // Row 3 of the matrix holds the translation; the other rows stay as the default matrix has
    // them, so nothing is turned.
    oBox.m_oContext.m_m4World.SetRow(3, oCVec3(10, 0, 0));
    oBox.Burst(40);
    for (uint32_t u = 0; u < 40; ++u)
    {
        const oCVec3& v = oBox.P(u).m_v3Position;
        EXPECT_TRUE(v.m_fX >= 9.0f && v.m_fX <= 11.0f && v.m_fY >= 0.0f && v.m_fY <= 1.0f && v.m_fZ >= 2.0f &&
                    v.m_fZ <= 3.0f)
            << u;
        EXPECT_EQ(oBox.P(u).m_v3Speed, oCVec3(1, 1, 1)); // no bias: the mean, turned (identity)
    }
    // The bounds follow from the settings and the matrix, not from the particles born: the box's
    // corners moved by 10, compared exactly because the numbers are whole.
    const oCBox3 oBounds = oBox.m_oEmitter.GetBounds(oBox.m_oContext.m_m4World);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(9, 0, 2));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(11, 1, 3));

    oSShapeRig oPoint(oEParticleEmitterShape::Point);
    oPoint.m_pSettings->m_fRandomRadius = 0.5f;
    oPoint.m_pSettings->m_v3LocalOffset = oCVec3(0, 4, 0);
    // A mean of 1 from the rig with a bias of 1 gives X speeds from 1 - 1 = 0 to 1 + 1 = 2.
    oPoint.m_pSettings->m_v3SpeedBias = oCVec3(1, 0, 0);
    oPoint.Burst(40);
    bool bSpread = false;
    for (uint32_t u = 0; u < 40; ++u)
    {
        const oSParticle& p = oPoint.P(u);
        // The local offset of 4 moves the centre of the births and the random radius allows 0.5
        // around it, so Y lies from 3.5 to 4.5.
        EXPECT_LE(std::fabs(p.m_v3Position.m_fY - 4.0f), 0.5f) << u;
        EXPECT_LE(std::fabs(p.m_v3Position.m_fX), 0.5f) << u;
        EXPECT_TRUE(p.m_v3Speed.m_fX >= 0.0f && p.m_v3Speed.m_fX <= 2.0f) << u;
        // The range check above would also pass if the bias did nothing and all speeds were 1. One
        // particle that differs from the first shows that the bias is at work.
        bSpread = bSpread || p.m_v3Speed.m_fX != oPoint.P(0).m_v3Speed.m_fX;
    }
    EXPECT_TRUE(bSpread);
    // With a default matrix the bounds reach just the random radius from the origin. The local
    // offset of 4 along Y is not counted, or the maximum would have Y at 4.5.
    const oCBox3 oPointBounds = oPoint.m_oEmitter.GetBounds(oCMatrix4());
    EXPECT_EQ(oPointBounds.m_v3Max, oCVec3(0.5f, 0.5f, 0.5f));
    // "None" adds nothing but the origin.
    oSShapeRig oNone(oEParticleEmitterShape::None);
    EXPECT_EQ(oNone.m_oEmitter.GetBounds(oCMatrix4()).m_v3Max, oCVec3());
}

// The cone opens along +Z. Speeds are checked for length and direction at an angle of 0 and of 90
// degrees, and then the births for their place when the cone has a radius.
TEST(ShapeEmitters, AConeOfZeroLeavesAlongItsAxisAndWiderConesSpread)
{
    for (const float fAngle : {0.0f, 90.0f})
    {
        oSShapeRig oRig(oEParticleEmitterShape::Cone);
        oRig.m_pSettings->m_fConeAngle = fAngle;
        oRig.m_pSettings->m_fRadius = 0.0f;
        oRig.m_pSettings->m_v3SpeedMean = oCVec3(1, 0, 1); // speed = the direction
        oRig.Burst(40);
        bool bSpread = false;
        for (uint32_t u = 0; u < 40; ++u)
        {
            const oCVec3& v = oRig.P(u).m_v3Speed;
            EXPECT_NEAR(v.Length(), 1.0f, 1e-4f) << fAngle;
            // With an angle of 0 there is nothing to turn by, so the direction must be the axis
            // exactly, without a tolerance.
            if (fAngle == 0.0f)
                EXPECT_EQ(v, oCVec3(0, 0, 1)) << u;
            else
            {
                // Each of the three turns is at most 45 degrees: still ahead.
                EXPECT_GT(v.m_fZ, -1e-4f) << u;
                // Needs one particle clearly off the axis, since the checks above would also
                // accept 40 particles that all went straight ahead.
                bSpread = bSpread || std::fabs(v.m_fX) > 0.05f;
            }
            EXPECT_EQ(oRig.P(u).m_v3Position, oCVec3());
        }
        // At 0 degrees the flag is never set and must stay false; at 90 degrees it must have been
        // set.
        EXPECT_EQ(bSpread, fAngle != 0.0f);
    }
    // A radius puts the births on a disc across the axis.
    oSShapeRig oDisc(oEParticleEmitterShape::Cone);
    oDisc.m_pSettings->m_fRadius = 2.0f;
    oDisc.Burst(30);
    for (uint32_t u = 0; u < 30; ++u)
    {
        // The axis is Z and the matrix is left alone, so a disc across the axis is the plane Z = 0
        // and the length of the position is the distance from the disc's centre.
        EXPECT_EQ(oDisc.P(u).m_v3Position.m_fZ, 0.0f);
        EXPECT_LE(oDisc.P(u).m_v3Position.Length(), 2.0f);
    }
}

TEST(ShapeEmitters, PointInterpolationSpreadsAFrameAlongThePath)
{
    oSShapeRig oRig(oEParticleEmitterShape::Point);
    oRig.m_pSettings->m_bInterpolateBetweenFrames = true;
    // A rate of 4 per second over the frame time of 1 set below gives 4 particles a frame.
    oRig.m_pSettings->m_fEmissionRate = 4.0f;
    // Applied by hand because the rig does so only in its Burst, which would also give births that
    // do not belong to this test.
    oRig.m_oEmitter.ApplySettings(oRig.m_pSettings.get());
    oRig.m_oContext.m_oTime.m_fDelta = 1.0f;
    oCTVector<uint32_t> v;
    oRig.m_oEmitter.EmitOverTime(oRig.m_oContext, v); // first frame: no previous position
    ASSERT_EQ(v.Count(), 4u);
    EXPECT_EQ(oRig.P(0).m_v3Position, oCVec3());
    // The emitter moved by 4 along x: this frame's particles lie between.
    oRig.m_oContext.m_m4World.SetRow(3, oCVec3(4, 0, 0));
    v.Clear();
    // The list was cleared just before, so the count checked next is that of the second frame
    // alone.
    oRig.m_oEmitter.EmitOverTime(oRig.m_oContext, v);
    ASSERT_EQ(v.Count(), 4u);
    for (uint32_t u = 0; u < 4; ++u)
    {
        // The holder still has the first frame's particles, so this frame's are reached through
        // the indices the emitter returned, not by 0 to 3.
        const float fX = oRig.P(v[u]).m_v3Position.m_fX;
        // The range is open at 4: no birth falls on the emitter's present position. Places such as
        // 3, 2, 1, 0 would meet this check and the two below.
        EXPECT_TRUE(fX >= -1e-4f && fX < 4.0f) << u << " " << fX;
    }
    // The first stands for the least of the frame's path, the last reaches the previous position.
    EXPECT_GT(oRig.P(v[0]).m_v3Position.m_fX, oRig.P(v[1]).m_v3Position.m_fX);
    EXPECT_NEAR(oRig.P(v[3]).m_v3Position.m_fX, 0.0f, 1e-4f);
}

TEST(ShapeEmitters, SettingsRoundTripAndRefuseBadShapesAndValues)
{
    oC3dParticleEmitterSettings oSaved;
    oSaved.m_eShapeType = oEParticleEmitterShape::Cylinder;
    oSaved.m_fRadius = 2.5f;
    // A unit quaternion, as 0.36 + 0.64 = 1. It differs from the identity in Y and W, so the load
    // of an older save below can tell a value read from a default kept.
    oSaved.m_qConeOrientation = oCQuaternion(0, 0.6f, 0, 0.8f);
    oSaved.m_oBox = oCBox3(oCVec3(-1, -2, -3), oCVec3(1, 2, 3));
    oC3dParticleEmitterSettings oRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
    EXPECT_EQ(oRead.m_eShapeType, oEParticleEmitterShape::Cylinder);
    EXPECT_EQ(oRead.m_fRadius, 2.5f);
    EXPECT_EQ(oRead.m_qConeOrientation.m_fY, 0.6f);
    EXPECT_EQ(oRead.m_oBox.m_v3Min, oCVec3(-1, -2, -3));

    const std::string sText = oSaveText(&oSaved);
    struct oSCase
    {
        const char* m_pName;
        // Puts one bad value into settings that are otherwise at their defaults, so a refused load
        // can be put down to that value.
        std::function<void(oC3dParticleEmitterSettings&)> m_fnSpoil;
    };
    // The two shapes are numbers below and above those the load accepts; the cast is needed to get
    // them into the enumeration. The other cases put a NaN or an infinity into a float, a vector's
    // component and a nested range.
    const oSCase aCases[] = {
        {"shape 7", [](oC3dParticleEmitterSettings& r) { r.m_eShapeType = oEParticleEmitterShape(7); }},
        {"shape -1", [](oC3dParticleEmitterSettings& r) { r.m_eShapeType = oEParticleEmitterShape(-1); }},
        {"NaN radius", [](oC3dParticleEmitterSettings& r) { r.m_fRadius = std::nanf(""); }},
        {"infinite offset", [](oC3dParticleEmitterSettings& r) { r.m_v3LocalOffset.m_fY = INFINITY; }},
        {"NaN life", [](oC3dParticleEmitterSettings& r) { r.m_oLifeTime.m_fMin = std::nanf(""); }},
    };
    for (const oSCase& r : aCases)
    {
        oC3dParticleEmitterSettings oBad;
        r.m_fnSpoil(oBad);
        oC3dParticleEmitterSettings oLoaded;
        // The bad settings go through the usual save, and the load has to report the failure by
        // its return value.
        EXPECT_FALSE(oLoadBinary(oSaveBinary(&oBad), &oLoaded)) << r.m_pName;
    }
    // Minor 0 has no cone orientation: the identity stays. The current save
    // with its class entry at minor 0 and the orientation's four floats cut.
    std::vector<uint8_t> vFile = oSaveBinary(&oSaved);
    const std::string sName = "oC3dParticleEmitterSettings";
    const auto it = std::search(vFile.begin(), vFile.end(), sName.begin(), sName.end());
    // Must stop the test here: the offset worked out below would point outside the bytes if the
    // name were not found.
    ASSERT_NE(it, vFile.end());
    // The class entry's minor is a 4-byte number that starts 8 bytes after the end of the class
    // name. The name has 27 characters, so that is 35 bytes after its first one.
    const std::size_t uMinorAt = std::size_t(it - vFile.begin()) + sName.size() + 8;
    const uint32_t uZero = 0;
    std::memcpy(vFile.data() + uMinorAt, &uZero, 4);
    // Cuts the 16 bytes of four floats that end 4 bytes before the file's end, and keeps those
    // last 4. This holds only as long as the orientation is the last value saved; a value added
    // after it would be cut instead.
    vFile.erase(vFile.end() - 4 - 16, vFile.end() - 4);
    oC3dParticleEmitterSettings oOld;
    ASSERT_TRUE(oLoadBinary(vFile, &oOld));
    EXPECT_EQ(oOld.m_fRadius, 2.5f);
    EXPECT_EQ(oOld.m_qConeOrientation.m_fW, 1.0f);
    // The save held 0.6 here, so 0 shows that the orientation was not read from somewhere else in
    // the file.
    EXPECT_EQ(oOld.m_qConeOrientation.m_fY, 0.0f);
    (void)sText;
}

namespace
{
// An emitter of any kind with its settings, emitting into its own holder.
template <class TSettings, class TEmitter> struct oSKindRig
{
    // Works like the rig above, but also gives the emitter a random state of its own. Two rigs of
    // different kinds then start from the same number and can be compared draw by draw.
    oSKindRig()
        : m_pSettings(static_cast<TSettings*>(oCreateSerializable(TSettings::GetStaticMetaClass())))
    {
        m_pSettings->m_uBurstBias = 0;
        m_oContext.m_pHolder = &m_oHolder;
        m_oEmitter.SetRandomState(&m_uState);
    }
    ~oSKindRig() { m_oEmitter.ApplySettings(nullptr); }
    // Kept apart from Burst for the tests that emit over time or ask for bounds, which need the
    // settings applied but no burst.
    void Apply()
    {
        m_oEmitter.ApplySettings(nullptr);
        m_oEmitter.ApplySettings(m_pSettings.get());
    }
    // The holder is not cleared, so on a used rig the new particles are found through the returned
    // indices. On a new rig they are 0 to a_uCount - 1, which ExpectSameParticles relies on.
    oCTVector<uint32_t> Burst(uint32_t a_uCount)
    {
        m_pSettings->m_uBurst = a_uCount;
        Apply();
        oCTVector<uint32_t> v;
        m_oEmitter.Burst(m_oContext, v);
        // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(v.Count(), a_uCount);
        return v;
    }
    const oSParticle& P(uint32_t a_u) { return *m_oHolder.GetParticle(a_u); }

    // The emitter holds a pointer to this number. It is declared ahead of the emitter so that it
    // exists before it and outlives it.
    uint32_t m_uState = 7;
    std::unique_ptr<TSettings, oSDestroy> m_pSettings;
    TEmitter m_oEmitter;
    oCPartHolder3dObject m_oHolder;
    oSParticleEmitContext m_oContext;
};

// Row 1 keeps the identity, so a point (x, y, z) goes to (z + 3, y - 2, 5 - x): (1, 2, 3) becomes
// (6, 0, 4). The turn swaps axes without rounding, which lets the tests compare bounds exactly.
oCMatrix4 TurnedAndMoved()
{
    oCMatrix4 m4;
    // A quarter turn about Y, then moved.
    m4.SetRow(0, oCVec3(0, 0, -1));
    m4.SetRow(2, oCVec3(1, 0, 0));
    m4.SetRow(3, oCVec3(3, -2, 5));
    return m4;
}

// Compares without a tolerance: both emitters have to make the same draws in the same order and do
// the same arithmetic with them. Both holders must have been empty before their bursts, as the
// same indices are read from each.
void ExpectSameParticles(oCPartHolder3dObject& a_rA, oCPartHolder3dObject& a_rB, uint32_t a_uCount, const char* a_pName)
{
    for (uint32_t u = 0; u < a_uCount; ++u)
    {
        const oSParticle& a = *a_rA.GetParticle(u);
        const oSParticle& b = *a_rB.GetParticle(u);
        EXPECT_EQ(a.m_v3Position, b.m_v3Position) << a_pName << " " << u;
        EXPECT_EQ(a.m_v3Speed, b.m_v3Speed) << a_pName << " " << u;
        EXPECT_EQ(a.m_fLife, b.m_fLife) << a_pName << " " << u;
    }
}

using oSPointRig = oSKindRig<oC3dParticleEmitterPointSettings, oC3dParticleEmitterPoint>;
using oSBoxRig = oSKindRig<oC3dParticleEmitterBoxSettings, oC3dParticleEmitterBox>;
using oSSphereRig = oSKindRig<oC3dParticleEmitterSphereSettings, oC3dParticleEmitterSphere>;
using oSCylinderRig = oSKindRig<oC3dParticleEmitterCylinderSettings, oC3dParticleEmitterCylinder>;
using oSGeneralRig = oSKindRig<oC3dParticleEmitterSettings, oC3dParticleEmitter>;

// The binary save of a single root object with its class entry set to an
// older minor: a_uCut bytes taken off the end of its values, then a_uInsert
// zero bytes put in a_uInsertFromEnd bytes before their end.
std::vector<uint8_t> AtMinor(oISerializable* a_pSaved, const char* a_pClass, uint32_t a_uMinor, std::size_t a_uCut,
                             std::size_t a_uInsert = 0, std::size_t a_uInsertFromEnd = 0)
{
    std::vector<uint8_t> vFile = oSaveBinary(a_pSaved);
    const std::string sName = a_pClass;
    const auto it = std::search(vFile.begin(), vFile.end(), sName.begin(), sName.end());
    EXPECT_NE(it, vFile.end());
    // The EXPECT above does not stop the function, so a missing name has to be caught here, before
    // the offset is used; the caller then gets the file unchanged.
    if (it == vFile.end())
        return vFile;
    const std::size_t uMinorAt = std::size_t(it - vFile.begin()) + sName.size() + 8;
    std::memcpy(vFile.data() + uMinorAt, &a_uMinor, 4);
    // The root's values end 4 bytes before the file's end.
    vFile.erase(vFile.end() - 4 - std::ptrdiff_t(a_uCut), vFile.end() - 4);
    // The insert position is counted after the cut. With a cut of 37 and 12 bytes inserted 4 from
    // the end, the zeros land just before the last float that was kept. The iterators are taken
    // anew because the erase made the earlier ones invalid.
    vFile.insert(vFile.end() - 4 - std::ptrdiff_t(a_uInsertFromEnd), a_uInsert, uint8_t(0));
    return vFile;
}
} // namespace

// Gives a single-shape emitter and the general one the same settings, matrix and random state, and
// expects the same particles from both. The matrix turns as well as moves, so a speed or an offset
// left unturned would show.
TEST(SingleShapeEmitters, DrawLikeTheGeneralEmitterOfTheirShape)
{
    const oCMatrix4 m4 = TurnedAndMoved();
    {
        oSGeneralRig oGeneral;
        oGeneral.m_pSettings->m_eShapeType = oEParticleEmitterShape::Point;
        oSPointRig oPoint;
        // The life time belongs to the common base of both settings. The casts give the list one
        // element type, which its two different pointers lack.
        for (auto* p : {static_cast<oI3dParticleEmitterSetting*>(oGeneral.m_pSettings.get()),
                        static_cast<oI3dParticleEmitterSetting*>(oPoint.m_pSettings.get())})
            p->m_oLifeTime.Set(0.5f, 2.0f);
        oGeneral.m_pSettings->m_fRandomRadius = oPoint.m_pSettings->m_fRandomRadius = 0.75f;
        oGeneral.m_pSettings->m_v3LocalOffset = oPoint.m_pSettings->m_v3LocalOffset = oCVec3(1, 2, 3);
        oGeneral.m_pSettings->m_v3SpeedMean = oPoint.m_pSettings->m_v3SpeedMean = oCVec3(0, 4, 1);
        oGeneral.m_pSettings->m_v3SpeedBias = oPoint.m_pSettings->m_v3SpeedBias = oCVec3(1, 2, 0.5f);
        oGeneral.m_oContext.m_m4World = oPoint.m_oContext.m_m4World = m4;
        oGeneral.Burst(30);
        oPoint.Burst(30);
        ExpectSameParticles(oGeneral.m_oHolder, oPoint.m_oHolder, 30, "point");
        // Equal particles would not show a surplus draw after the last of them; equal end states
        // do.
        EXPECT_EQ(oGeneral.m_uState, oPoint.m_uState);
    }
    {
        oSGeneralRig oGeneral;
        oGeneral.m_pSettings->m_eShapeType = oEParticleEmitterShape::Box;
        oSBoxRig oBox;
        oGeneral.m_pSettings->m_oBox = oBox.m_pSettings->m_oBox = oCBox3(oCVec3(-1, 0, 2), oCVec3(3, 1, 4));
        oGeneral.m_pSettings->m_v3SpeedMean = oBox.m_pSettings->m_v3SpeedMean = oCVec3(1, 0, 0);
        oGeneral.m_pSettings->m_v3SpeedBias = oBox.m_pSettings->m_v3SpeedBias = oCVec3(0.5f, 0.5f, 0.5f);
        oGeneral.m_oContext.m_m4World = oBox.m_oContext.m_m4World = m4;
        oGeneral.Burst(30);
        oBox.Burst(30);
        ExpectSameParticles(oGeneral.m_oHolder, oBox.m_oHolder, 30, "box");
    }
    for (const bool bOnSurface : {true, false})
    {
        // The general sphere takes its mean speed as the factors, unspread.
        oSGeneralRig oGeneral;
        oGeneral.m_pSettings->m_eShapeType = oEParticleEmitterShape::Sphere;
        oSSphereRig oSphere;
        oGeneral.m_pSettings->m_fRadius = oSphere.m_pSettings->m_fRadius = 2.0f;
        oGeneral.m_pSettings->m_bOnSurface = oSphere.m_pSettings->m_bOnSurface = bOnSurface;
        oGeneral.m_pSettings->m_v3SpeedMean = oSphere.m_pSettings->m_v3SpeedFactors = oCVec3(2, 1, 0.5f);
        // Set on the general rig alone. The speeds can match the sphere's only if the general
        // emitter leaves this bias out for a sphere.
        oGeneral.m_pSettings->m_v3SpeedBias = oCVec3(5, 5, 5);
        oGeneral.m_oContext.m_m4World = oSphere.m_oContext.m_m4World = m4;
        oGeneral.Burst(30);
        oSphere.Burst(30);
        ExpectSameParticles(oGeneral.m_oHolder, oSphere.m_oHolder, 30, bOnSurface ? "sphere surface" : "sphere inside");
    }
}

// Checks the cylinder against its geometry instead of against the general emitter. Radius 3 and
// height 2, moved up by 10, put births at most 3 from the Y axis and at heights from 9 to 11.
TEST(SingleShapeEmitters, CylinderPlacesOnItsSideOrInsideWithItsFactors)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bCorrolar;
        // X is the speed outward from the axis, Y the speed along the tangent, and Z the upward
        // speed, scaled by the height fraction.
        oCVec3 m_v3Factors;
    };
    const oSCase aCases[] = {
        {"side, outward 2", true, oCVec3(2, 0, 0)},
        {"inside, tangent and up", false, oCVec3(0, 1, 3)},
        {"side, no speed", true, oCVec3()},
    };
    for (const oSCase& r : aCases)
    {
        oSCylinderRig oRig;
        oRig.m_pSettings->m_fRadius = 3.0f;
        oRig.m_pSettings->m_fHeight = 2.0f;
        oRig.m_pSettings->m_bCorrolarPosition = r.m_bCorrolar;
        oRig.m_pSettings->m_v3SpeedFactors = r.m_v3Factors;
        oRig.m_oContext.m_m4World.SetRow(3, oCVec3(0, 10, 0));
        oRig.Burst(60);
        bool bInsideSeen = false;
        for (uint32_t u = 0; u < 60; ++u)
        {
            const oSParticle& p = oRig.P(u);
            // The matrix moves along Y only, so world X and Z still measure the distance from the
            // cylinder's axis.
            const float fAxis = std::sqrt(p.m_v3Position.m_fX * p.m_v3Position.m_fX + p.m_v3Position.m_fZ * p.m_v3Position.m_fZ);
            if (r.m_bCorrolar)
                EXPECT_NEAR(fAxis, 3.0f, 1e-4f) << r.m_pName << " " << u;
            else
                EXPECT_LE(fAxis, 3.0f + 1e-4f) << r.m_pName << " " << u;
            // 2.9 is well clear of the side at 3, so rounding cannot set the flag. Inside births
            // are random, but the fixed start state makes every run draw the same 60.
            bInsideSeen = bInsideSeen || fAxis < 2.9f;
            // Heights within half the height around the placed origin.
            EXPECT_LE(std::fabs(p.m_v3Position.m_fY - 10.0f), 1.0f + 1e-4f) << r.m_pName << " " << u;
            const oCVec3& v = p.m_v3Speed;
            if (r.m_v3Factors == oCVec3())
                EXPECT_EQ(v, oCVec3()) << r.m_pName;
            else if (r.m_v3Factors == oCVec3(2, 0, 0))
            {
                // Horizontal, outward, of length 2.
                EXPECT_EQ(v.m_fY, 0.0f) << u;
                EXPECT_NEAR(std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ), 2.0f, 1e-4f) << u;
                // A positive dot product with the offset from the axis tells outward from inward,
                // which the length above cannot.
                EXPECT_GT(v.m_fX * p.m_v3Position.m_fX + v.m_fZ * p.m_v3Position.m_fZ, 0.0f) << u;
            }
            else
            {
                // The tangent is across the outward direction; Y is 3 times the height fraction.
                EXPECT_NEAR(v.m_fX * p.m_v3Position.m_fX + v.m_fZ * p.m_v3Position.m_fZ, 0.0f, 1e-3f) << u;
                // The height fraction is the offset from the middle over the full height, so it
                // runs from -0.5 to 0.5. A birth at Y = 10.5 has 0.5 / 2 = 0.25 and rises at 0.75;
                // one below the middle sinks.
                EXPECT_NEAR(v.m_fY, 3.0f * (p.m_v3Position.m_fY - 10.0f) / 2.0f, 1e-4f) << u;
            }
        }
        // Side births must never set the flag, while inside births must set it at least once, or
        // placing everything on the side would pass as well.
        EXPECT_EQ(bInsideSeen, !r.m_bCorrolar) << r.m_pName;
    }
    // Radius 0: every particle at the origin along a unit direction.
    oSCylinderRig oZero;
    oZero.m_pSettings->m_fRadius = 0.0f;
    oZero.m_pSettings->m_v3SpeedFactors = oCVec3(1, 0, 1);
    oZero.Burst(10);
    for (uint32_t u = 0; u < 10; ++u)
        EXPECT_EQ(oZero.P(u).m_v3Position, oCVec3()) << u;
}

// Sets out a difference between the two point emitters when interpolation is on: after a move, a
// burst of the single-shape one starts at the new position, one of the general emitter at the
// previous one.
TEST(SingleShapeEmitters, APointBurstAfterAMoveStartsHereAndTheGeneralOneFromWhereItWas)
{
    oSPointRig oPoint;
    oSGeneralRig oGeneral;
    oGeneral.m_pSettings->m_eShapeType = oEParticleEmitterShape::Point;
    oPoint.m_pSettings->m_bInterpolateBetweenFrames = true;
    oGeneral.m_pSettings->m_bInterpolateBetweenFrames = true;
    for (auto* p : {static_cast<oI3dParticleEmitterSetting*>(oGeneral.m_pSettings.get()),
                    static_cast<oI3dParticleEmitterSetting*>(oPoint.m_pSettings.get())})
        p->m_fEmissionRate = 4.0f;
    oPoint.Apply();
    oGeneral.Apply();
    // A frame at the origin records it as the previous position.
    oCTVector<uint32_t> v;
    // Rate 4 over a time of 1 makes this a real frame with births, and it runs before the move.
    oPoint.m_oContext.m_oTime.m_fDelta = oGeneral.m_oContext.m_oTime.m_fDelta = 1.0f;
    oPoint.m_oEmitter.EmitOverTime(oPoint.m_oContext, v);
    oGeneral.m_oEmitter.EmitOverTime(oGeneral.m_oContext, v);
    // Moved to (1, 0, 0), then a burst.
    oPoint.m_oContext.m_m4World.SetRow(3, oCVec3(1, 0, 0));
    oGeneral.m_oContext.m_m4World.SetRow(3, oCVec3(1, 0, 0));
    // The returned list lives for the whole loop. Its indices are needed because the first frame's
    // particles are still in the holder.
    for (uint32_t u : oPoint.Burst(5))
        EXPECT_EQ(oPoint.P(u).m_v3Position, oCVec3(1, 0, 0)) << u;
    for (uint32_t u : oGeneral.Burst(5))
        EXPECT_EQ(oGeneral.P(u).m_v3Position, oCVec3(0, 0, 0)) << u;
    // The point emitter's next frame over time spreads from (1, 0, 0) only: it did not move.
    v.Clear();
    // The burst counts as having been at (1, 0, 0). If the origin were still the previous
    // position, these births would lie between 0 and 1 along X.
    oPoint.m_oEmitter.EmitOverTime(oPoint.m_oContext, v);
    // With no births the loop below would check nothing and still pass.
    ASSERT_FALSE(v.IsEmpty());
    for (uint32_t u : v)
        EXPECT_EQ(oPoint.P(u).m_v3Position, oCVec3(1, 0, 0)) << u;
}

TEST(SingleShapeEmitters, BoundsEditorSettersAndTheirOwnSettingsSaveAndLoad)
{
    const oCMatrix4 m4 = TurnedAndMoved();
    oSPointRig oPoint;
    oPoint.m_pSettings->m_fRandomRadius = 0.5f;
    oPoint.Apply();
    // The centre is the matrix's translation (3, -2, 5), less 0.5 on each axis.
    EXPECT_EQ(oPoint.m_oEmitter.GetBounds(m4).m_v3Min, oCVec3(2.5f, -2.5f, 4.5f));
    // The settings' own bounds take the matrix but leave it out of the result: they stay around
    // the origin, where the emitter's bounds above are moved.
    EXPECT_EQ(oPoint.m_pSettings->GetBounds(m4).m_v3Max, oCVec3(0.5f, 0.5f, 0.5f));
    oSBoxRig oBox;
    oBox.Apply();
    // The default box (-1, -1, -1)-(1, 1, 1) turned and moved.
    EXPECT_EQ(oBox.m_oEmitter.GetBounds(m4).m_v3Min, oCVec3(2, -3, 4));
    EXPECT_EQ(oBox.m_oEmitter.GetBounds(m4).m_v3Max, oCVec3(4, -1, 6));
    oSSphereRig oSphere;
    oSphere.m_pSettings->m_fRadius = 2.0f;
    oSphere.Apply();
    // Radius 2 around (3, -2, 5) gives 3 + 2, -2 + 2 and 5 + 2.
    EXPECT_EQ(oSphere.m_oEmitter.GetBounds(m4).m_v3Max, oCVec3(5, 0, 7));
    oSCylinderRig oCylinder;
    oCylinder.Apply();
    // Neither radius nor height is set, so this fixes the defaults too: they reach 1 from the
    // centre on each axis.
    EXPECT_EQ(oCylinder.m_oEmitter.GetBounds(m4).m_v3Min, oCVec3(2, -3, 4));

    // A speed bias is a spread: the editor's setter raises it to 0.
    oPoint.m_pSettings->UiSetSpeedBias(oCVec3(-1, 2, -0.5f));
    EXPECT_EQ(oPoint.m_pSettings->m_v3SpeedBias, oCVec3(0, 2, 0));
    oBox.m_pSettings->UiSetSpeedBias(oCVec3(3, -3, 0));
    EXPECT_EQ(oBox.m_pSettings->m_v3SpeedBias, oCVec3(3, 0, 0));

    oC3dParticleEmitterPointSettings oPointSaved;
    oPointSaved.m_fRandomRadius = 0.25f;
    oPointSaved.m_v3SpeedMean = oCVec3(1, 2, 3);
    oPointSaved.m_v3SpeedBias = oCVec3(0.5f, 0, 0);
    oPointSaved.m_v3LocalOffset = oCVec3(0, 1, 0);
    oPointSaved.m_bInterpolateBetweenFrames = true;
    oC3dParticleEmitterPointSettings oPointRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oPointSaved), &oPointRead));
    // Comparing the two text saves covers the values the text holds in one go, so a value that is
    // saved but not loaded shows up when it differs from its default.
    EXPECT_EQ(oSaveText(&oPointRead), oSaveText(&oPointSaved));
    // Checked directly as well, since two texts that both left the value out would be equal.
    EXPECT_TRUE(oPointRead.m_bInterpolateBetweenFrames);
    EXPECT_EQ(oPointRead.m_v3LocalOffset, oCVec3(0, 1, 0));

    oC3dParticleEmitterBoxSettings oBoxSaved;
    oBoxSaved.m_oBox = oCBox3(oCVec3(-2, -3, -4), oCVec3(2, 3, 4));
    oBoxSaved.m_v3SpeedBias = oCVec3(1, 1, 1);
    oC3dParticleEmitterBoxSettings oBoxRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oBoxSaved), &oBoxRead));
    EXPECT_EQ(oBoxRead.m_oBox.m_v3Max, oCVec3(2, 3, 4));
    EXPECT_EQ(oSaveText(&oBoxRead), oSaveText(&oBoxSaved));

    oC3dParticleEmitterSphereSettings oSphereSaved;
    oSphereSaved.m_v3SpeedFactors = oCVec3(1, 2, 3);
    oSphereSaved.m_fRadius = 4.0f;
    oSphereSaved.m_bOnSurface = false;
    oC3dParticleEmitterSphereSettings oSphereRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSphereSaved), &oSphereRead));
    EXPECT_EQ(oSaveText(&oSphereRead), oSaveText(&oSphereSaved));
    EXPECT_FALSE(oSphereRead.m_bOnSurface);

    oC3dParticleEmitterCylinderSettings oCylinderSaved;
    oCylinderSaved.m_v3SpeedFactors = oCVec3(3, 2, 1);
    oCylinderSaved.m_fRadius = 0.5f;
    oCylinderSaved.m_fHeight = 7.0f;
    oCylinderSaved.m_bCorrolarPosition = true;
    oC3dParticleEmitterCylinderSettings oCylinderRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oCylinderSaved), &oCylinderRead));
    EXPECT_EQ(oSaveText(&oCylinderRead), oSaveText(&oCylinderSaved));
    EXPECT_EQ(oCylinderRead.m_fHeight, 7.0f);
    EXPECT_TRUE(oCylinderRead.m_bCorrolarPosition);
}

// Loads the same point settings from files cut down to each minor from 0 to 4. Values the minor
// has must come from the file, and the rest must keep what the constructor gave them.
TEST(SingleShapeEmitters, OlderMinorsKeepTheDefaultsOfWhatTheyLack)
{
    oC3dParticleEmitterPointSettings oSaved;
    oSaved.m_fRandomRadius = 0.25f;
    oSaved.m_v3SpeedMean = oCVec3(1, 2, 3);
    oSaved.m_v3SpeedBias = oCVec3(0.5f, 0, 0);
    oSaved.m_v3LocalOffset = oCVec3(0, 1, 0);
    oSaved.m_bInterpolateBetweenFrames = true;
    const char* pPoint = "oC3dParticleEmitterPointSettings";
    struct oSCase
    {
        uint32_t m_uMinor;
        std::vector<uint8_t> m_vFile;
        // Tell which values the case's file still holds; where one is false, the zero vector or
        // false is expected.
        bool m_bSpeeds, m_bOffset, m_bInterpolate;
    };
    // After the random radius: mean and bias (24 bytes), offset (12), the flag (1).
    const oSCase aCases[] = {
        {0, AtMinor(&oSaved, pPoint, 0, 37, 12, 4), false, false, false}, // a dropped vector before the radius
        {1, AtMinor(&oSaved, pPoint, 1, 37), false, false, false},
        {2, AtMinor(&oSaved, pPoint, 2, 13), true, false, false},
        {3, AtMinor(&oSaved, pPoint, 3, 1), true, true, false},
        {4, AtMinor(&oSaved, pPoint, 4, 0), true, true, true},
    };
    for (const oSCase& r : aCases)
    {
        // Has to be new for each case, or values from a fuller file could pass for defaults.
        oC3dParticleEmitterPointSettings oRead;
        ASSERT_TRUE(oLoadBinary(r.m_vFile, &oRead)) << r.m_uMinor;
        EXPECT_EQ(oRead.m_fRandomRadius, 0.25f) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3SpeedMean, r.m_bSpeeds ? oCVec3(1, 2, 3) : oCVec3()) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3SpeedBias, r.m_bSpeeds ? oCVec3(0.5f, 0, 0) : oCVec3()) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3LocalOffset, r.m_bOffset ? oCVec3(0, 1, 0) : oCVec3()) << r.m_uMinor;
        EXPECT_EQ(oRead.m_bInterpolateBetweenFrames, r.m_bInterpolate) << r.m_uMinor;
    }
    // The sphere's minor 0 carries a dropped vector before its factors.
    oC3dParticleEmitterSphereSettings oSphere;
    oSphere.m_v3SpeedFactors = oCVec3(1, 2, 3);
    oSphere.m_fRadius = 4.0f;
    oC3dParticleEmitterSphereSettings oSphereRead;
    // Nothing is cut, as the older sphere save has the current values too. The 12 zero bytes go in
    // 17 bytes before the values' end, ahead of the factors (12), the radius (4) and the flag (1).
    ASSERT_TRUE(oLoadBinary(AtMinor(&oSphere, "oC3dParticleEmitterSphereSettings", 0, 0, 12, 12 + 4 + 1), &oSphereRead));
    // Were the dropped vector not skipped, its zeros would be read as the factors.
    EXPECT_EQ(oSphereRead.m_v3SpeedFactors, oCVec3(1, 2, 3));
    EXPECT_EQ(oSphereRead.m_fRadius, 4.0f);
}

TEST(SingleShapeEmitters, NonFiniteValuesFailTheRead)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<oISerializable*()> m_fnMake;
        // Gives an unspoiled object of the same class as m_fnMake, to load into.
        std::function<oISerializable*()> m_fnFresh;
    };
    // Takes the typed pointer so that the spoiling lambda can reach the class's own fields, and
    // then returns it as the common base. Ownership passes to the caller.
    auto Make = [](auto fnSpoil, auto* pTyped) {
        fnSpoil(*pTyped);
        return static_cast<oISerializable*>(pTyped);
    };
    const float fNaN = std::nanf("");
    const oSCase aCases[] = {
        {"point radius", [&] { return Make([&](auto& r) { r.m_fRandomRadius = fNaN; }, new oC3dParticleEmitterPointSettings); },
         [] { return new oC3dParticleEmitterPointSettings; }},
        {"point offset", [&] { return Make([&](auto& r) { r.m_v3LocalOffset.m_fZ = INFINITY; }, new oC3dParticleEmitterPointSettings); },
         [] { return new oC3dParticleEmitterPointSettings; }},
        {"box", [&] { return Make([&](auto& r) { r.m_oBox.m_v3Max.m_fY = fNaN; }, new oC3dParticleEmitterBoxSettings); },
         [] { return new oC3dParticleEmitterBoxSettings; }},
        {"box bias", [&] { return Make([&](auto& r) { r.m_v3SpeedBias.m_fX = -INFINITY; }, new oC3dParticleEmitterBoxSettings); },
         [] { return new oC3dParticleEmitterBoxSettings; }},
        {"sphere radius", [&] { return Make([&](auto& r) { r.m_fRadius = fNaN; }, new oC3dParticleEmitterSphereSettings); },
         [] { return new oC3dParticleEmitterSphereSettings; }},
        {"cylinder height", [&] { return Make([&](auto& r) { r.m_fHeight = INFINITY; }, new oC3dParticleEmitterCylinderSettings); },
         [] { return new oC3dParticleEmitterCylinderSettings; }},
        {"cylinder factors", [&] { return Make([&](auto& r) { r.m_v3SpeedFactors.m_fY = fNaN; }, new oC3dParticleEmitterCylinderSettings); },
         [] { return new oC3dParticleEmitterCylinderSettings; }},
        {"base life", [&] { return Make([&](auto& r) { r.m_oLifeTime.m_fMax = fNaN; }, new oC3dParticleEmitterSphereSettings); },
         [] { return new oC3dParticleEmitterSphereSettings; }},
    };
    for (const oSCase& r : aCases)
    {
        // These objects come from plain new, so the default deleter is the right one here, not
        // oSDestroy.
        std::unique_ptr<oISerializable> pBad(r.m_fnMake());
        std::unique_ptr<oISerializable> pRead(r.m_fnFresh());
        EXPECT_FALSE(oLoadBinary(oSaveBinary(pBad.get()), pRead.get())) << r.m_pName;
    }
}

TEST(SingleShapeEmitters, TheSimulationSpaceIsAReflectedEnumeration)
{
    oIMetaClass* pEnum = oTMetaClassOf<oS3dParticleEffectSimulationSpace>::Get();
    ASSERT_NE(pEnum, nullptr);
    // The lookup by id must give the same object as the lookup by type, not just an equal one.
    EXPECT_EQ(pEnum, oFindMetaClassById(0x4DD7300));
    EXPECT_STREQ(pEnum->GetNameText(), "oS3dParticleEffectSimulationSpace");
    EXPECT_STREQ(pEnum->GetLabelText(), "3d Particle Effect Simulation Space");
    // Value access needs the enumeration's own class; the cast gives null if the type was
    // registered as another kind, and the ASSERT then stops the test.
    auto* pValues = dynamic_cast<oCEnumMetaClass*>(pEnum);
    ASSERT_NE(pValues, nullptr);
    ASSERT_EQ(pValues->GetValueCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The values' ids run on from the enumeration's own: 0x4DD7301 for World with value 0, and
        // 0x4DD7302 for Local with value 1.
        EXPECT_EQ(pValues->GetValueAt(i)->GetId(), 0x4DD7301u + i);
        EXPECT_EQ(pValues->GetValueAt(i)->GetValue(), int32_t(i));
    }
    EXPECT_STREQ(pValues->GetValueAt(0)->GetDisplayNameText(), "World");
    EXPECT_STREQ(pValues->GetValueAt(1)->GetDisplayNameText(), "Local");
}
