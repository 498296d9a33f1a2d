#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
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
struct oSDestroy
{
    void operator()(oISerializable* p) const { oDestroySerializable(p); }
};

// A general emitter of one shape with its settings, emitting into a holder.
struct oSShapeRig
{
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
    ~oSShapeRig() { m_oEmitter.ApplySettings(nullptr); }
    // Burst of a_uCount particles; their positions and speeds.
    void Burst(uint32_t a_uCount)
    {
        m_pSettings->m_uBurst = a_uCount;
        m_oEmitter.ApplySettings(nullptr);
        m_oEmitter.ApplySettings(m_pSettings.get());
        m_oHolder.Clear();
        oCTVector<uint32_t> v;
        m_oEmitter.Burst(m_oContext, v);
        ASSERT_EQ(v.Count(), a_uCount);
    }
    const oSParticle& P(uint32_t a_u) { return *m_oHolder.GetParticle(a_u); }

    std::unique_ptr<oC3dParticleEmitterSettings, oSDestroy> m_pSettings;
    oC3dParticleEmitter m_oEmitter;
    oCPartHolder3dObject m_oHolder;
    oSParticleEmitContext m_oContext;
};
} // namespace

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
             const float f = std::sqrt(p.m_v3Position.m_fX * p.m_v3Position.m_fX + p.m_v3Position.m_fZ * p.m_v3Position.m_fZ);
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
        oSShapeRig oRig(r.m_eShape);
        oRig.m_pSettings->m_fRadius = r.m_fRadius;
        oRig.m_pSettings->m_bOnSurface = r.m_bOnSurface;
        oRig.m_pSettings->m_bCylinderOnSurface = r.m_bOnSurface;
        oRig.Burst(50);
        for (uint32_t u = 0; u < 50; ++u)
            EXPECT_TRUE(r.m_fnOk(oRig.P(u))) << r.m_pName << " " << u;
    }
}

TEST(ShapeEmitters, BoxAndPointStayInsideTheirVolumesAndFollowTheMatrix)
{
    oSShapeRig oBox(oEParticleEmitterShape::Box);
    oBox.m_pSettings->m_oBox = oCBox3(oCVec3(-1, 0, 2), oCVec3(1, 1, 3));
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
    const oCBox3 oBounds = oBox.m_oEmitter.GetBounds(oBox.m_oContext.m_m4World);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(9, 0, 2));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(11, 1, 3));

    oSShapeRig oPoint(oEParticleEmitterShape::Point);
    oPoint.m_pSettings->m_fRandomRadius = 0.5f;
    oPoint.m_pSettings->m_v3LocalOffset = oCVec3(0, 4, 0);
    oPoint.m_pSettings->m_v3SpeedBias = oCVec3(1, 0, 0);
    oPoint.Burst(40);
    bool bSpread = false;
    for (uint32_t u = 0; u < 40; ++u)
    {
        const oSParticle& p = oPoint.P(u);
        EXPECT_LE(std::fabs(p.m_v3Position.m_fY - 4.0f), 0.5f) << u;
        EXPECT_LE(std::fabs(p.m_v3Position.m_fX), 0.5f) << u;
        EXPECT_TRUE(p.m_v3Speed.m_fX >= 0.0f && p.m_v3Speed.m_fX <= 2.0f) << u;
        bSpread = bSpread || p.m_v3Speed.m_fX != oPoint.P(0).m_v3Speed.m_fX;
    }
    EXPECT_TRUE(bSpread);
    const oCBox3 oPointBounds = oPoint.m_oEmitter.GetBounds(oCMatrix4());
    EXPECT_EQ(oPointBounds.m_v3Max, oCVec3(0.5f, 0.5f, 0.5f));
    // "None" adds nothing but the origin.
    oSShapeRig oNone(oEParticleEmitterShape::None);
    EXPECT_EQ(oNone.m_oEmitter.GetBounds(oCMatrix4()).m_v3Max, oCVec3());
}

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
            if (fAngle == 0.0f)
                EXPECT_EQ(v, oCVec3(0, 0, 1)) << u;
            else
            {
                // Each of the three turns is at most 45 degrees: still ahead.
                EXPECT_GT(v.m_fZ, -1e-4f) << u;
                bSpread = bSpread || std::fabs(v.m_fX) > 0.05f;
            }
            EXPECT_EQ(oRig.P(u).m_v3Position, oCVec3());
        }
        EXPECT_EQ(bSpread, fAngle != 0.0f);
    }
    // A radius puts the births on a disc across the axis.
    oSShapeRig oDisc(oEParticleEmitterShape::Cone);
    oDisc.m_pSettings->m_fRadius = 2.0f;
    oDisc.Burst(30);
    for (uint32_t u = 0; u < 30; ++u)
    {
        EXPECT_EQ(oDisc.P(u).m_v3Position.m_fZ, 0.0f);
        EXPECT_LE(oDisc.P(u).m_v3Position.Length(), 2.0f);
    }
}

TEST(ShapeEmitters, PointInterpolationSpreadsAFrameAlongThePath)
{
    oSShapeRig oRig(oEParticleEmitterShape::Point);
    oRig.m_pSettings->m_bInterpolateBetweenFrames = true;
    oRig.m_pSettings->m_fEmissionRate = 4.0f;
    oRig.m_oEmitter.ApplySettings(oRig.m_pSettings.get());
    oRig.m_oContext.m_oTime.m_fDelta = 1.0f;
    oCTVector<uint32_t> v;
    oRig.m_oEmitter.EmitOverTime(oRig.m_oContext, v); // first frame: no previous position
    ASSERT_EQ(v.Count(), 4u);
    EXPECT_EQ(oRig.P(0).m_v3Position, oCVec3());
    // The emitter moved by 4 along x: this frame's particles lie between.
    oRig.m_oContext.m_m4World.SetRow(3, oCVec3(4, 0, 0));
    v.Clear();
    oRig.m_oEmitter.EmitOverTime(oRig.m_oContext, v);
    ASSERT_EQ(v.Count(), 4u);
    for (uint32_t u = 0; u < 4; ++u)
    {
        const float fX = oRig.P(v[u]).m_v3Position.m_fX;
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
        std::function<void(oC3dParticleEmitterSettings&)> m_fnSpoil;
    };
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
        EXPECT_FALSE(oLoadBinary(oSaveBinary(&oBad), &oLoaded)) << r.m_pName;
    }
    // Minor 0 has no cone orientation: the identity stays. The current save
    // with its class entry at minor 0 and the orientation's four floats cut.
    std::vector<uint8_t> vFile = oSaveBinary(&oSaved);
    const std::string sName = "oC3dParticleEmitterSettings";
    const auto it = std::search(vFile.begin(), vFile.end(), sName.begin(), sName.end());
    ASSERT_NE(it, vFile.end());
    const std::size_t uMinorAt = std::size_t(it - vFile.begin()) + sName.size() + 8;
    const uint32_t uZero = 0;
    std::memcpy(vFile.data() + uMinorAt, &uZero, 4);
    vFile.erase(vFile.end() - 4 - 16, vFile.end() - 4);
    oC3dParticleEmitterSettings oOld;
    ASSERT_TRUE(oLoadBinary(vFile, &oOld));
    EXPECT_EQ(oOld.m_fRadius, 2.5f);
    EXPECT_EQ(oOld.m_qConeOrientation.m_fW, 1.0f);
    EXPECT_EQ(oOld.m_qConeOrientation.m_fY, 0.0f);
    (void)sText;
}
