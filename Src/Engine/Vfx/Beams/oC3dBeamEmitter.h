#pragma once

#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/Beams/oI3dBeamEmitter.h"

#include <cstdint>

// The "Direct" beam emitter's settings (class 306682513): a cubic path from
// the node to the target whose end points sit at offsets in their end
// frames and whose inner points lie along the tangents (in units of the
// beam's length) and follow their goals through a damped spring (stiffness
// 0: at once). The start frame is the node's rotation, or looks along the
// beam. A maximum segment length above 0 bounds the chord of every piece of
// the flattened path (but never below a 1024th of the length of the
// control polygon: a tiny limit would make every frame build tens of
// thousands of points).
//
// Stored form after the base's: stiffness, damping, start tangent, start
// offset, end tangent, end offset (three floats each), use node
// orientation (bool), maximum segment length.
class oC3dBeamEmitterSettings : public oI3dBeamEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEmitterSettings);

public:
    static constexpr std::uint32_t ClassId = 306682513;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fStiffness = 30.0f;
    float m_fDamping = 10.0f;
    oCVec3 m_v3StartTangent{0.0f, 0.0f, 0.5f};
    oCVec3 m_v3StartOffset;
    oCVec3 m_v3EndTangent{0.0f, 0.0f, 0.5f};
    oCVec3 m_v3EndOffset;
    bool m_bUseNodeOrientation = false;
    float m_fMaxSegmentLength = 1.0f;
};

// The "Direct" emitter's runtime (class 306682431): one beam whose points
// it rewrites every update from the flattened path (position, distance,
// direction, the setting's size and colour; the uv offset is left to the
// effectors). The path is flattened again only when a control point moved.
class oC3dBeamEmitter : public oI3dBeamEmitter
{
    oMETA_CLASS_DECLARE(oC3dBeamEmitter);

public:
    static constexpr std::uint32_t ClassId = 306682431;
    // The chord limit is never below the control polygon's length over this.
    static constexpr std::uint32_t MaxChordsPerPath = 1024;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Inner points on their goals, the chord limit taken, a beam added.
    void StartBeam(const oSBeamUpdateContext& a_rContext) override;
    // Path emptied, velocities zero, beam forgotten (the effect frees it).
    void EndBeam(oCBeamGraphic3dObject& a_rObject) override;
    void BuildPath(const oSBeamUpdateContext& a_rContext) override;

    // The four control points for the context: the ends, then the goals of
    // the inner points (before smoothing).
    void ComputeControlPoints(const oSBeamUpdateContext& a_rContext, oCVec3 (&a_av3Out)[4]) const;

    oCBezierSpline& GetPath() { return m_oPath; }
    const oCBezierSpline& GetPath() const { return m_oPath; }
    const oCVec3& GetInnerStart() const { return m_v3InnerStart; }
    const oCVec3& GetInnerEnd() const { return m_v3InnerEnd; }
    const oCVec3& GetStartVelocity() const { return m_v3StartVelocity; }
    const oCVec3& GetEndVelocity() const { return m_v3EndVelocity; }

private:
    const oC3dBeamEmitterSettings* GetDirectSettings() const
    {
        return static_cast<const oC3dBeamEmitterSettings*>(m_pSettings);
    }

    oCBezierSpline m_oPath;
    oCVec3 m_v3InnerStart;
    oCVec3 m_v3InnerEnd;
    oCVec3 m_v3StartVelocity;
    oCVec3 m_v3EndVelocity;
};

// The frame whose Z is the unit direction z: X = normalise(up × z),
// Y = Z × X; the identity when z is nearly parallel to up (0, 1, 0).
struct oSBeamLookFrame
{
    oCVec3 m_v3X{1.0f, 0.0f, 0.0f};
    oCVec3 m_v3Y{0.0f, 1.0f, 0.0f};
    oCVec3 m_v3Z{0.0f, 0.0f, 1.0f};

    static oSBeamLookFrame Of(const oCVec3& a_v3Z);
    oCVec3 operator()(const oCVec3& a_v3) const { return m_v3X * a_v3.m_fX + m_v3Y * a_v3.m_fY + m_v3Z * a_v3.m_fZ; }
};

// Whether a and b are parallel within a relative tolerance of 2^-14 (of the
// larger of |a||b| and 1, rounded down to a power of two).
bool oBeamNearlyParallel(const oCVec3& a_v3A, const oCVec3& a_v3B);
