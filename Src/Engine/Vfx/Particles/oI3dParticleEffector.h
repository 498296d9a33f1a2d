#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/oSParticle.h"

#include <cmath>
#include <cstdint>

class oCColorRamp;
class oCControlPointCurve;
class oCGameScene;
class oI3dGraphNode;
class oIDebugDrawer;
class oISerializer;

// The particles an effector changes in one update: the live records of a
// tank, first to last.
struct oSParticleStorage
{
    oSParticle* m_pParticles = nullptr;
    std::uint32_t m_uCount = 0;
    // The tank's offset towards the camera that renderers apply to every
    // particle (the camera-offset effector sets it), or null.
    oCVec3* m_pv3CameraOffset = nullptr;
};

// What an effect hands its effectors each update: the frame time, the
// scene it runs in and the effect's placement.
struct oSParticleUpdateContext
{
    oSTime m_oTime;
    oCGameScene* m_pScene = nullptr;
    // The effect's world matrix (rows 0 to 2: its axes, row 3: its position).
    oCMatrix4 m_m4World;
    // The particle of another effect this one follows (sub-effects), or null.
    const oSParticle* m_pParentParticle = nullptr;
    // The node the effect is attached to, or null.
    oI3dGraphNode* m_pNode = nullptr;
    // The effect's target position.
    oCVec3 m_v3TargetPosition;
    // Where the stored particle positions are in the world: the node's world
    // matrix for an effect simulated in its node's space, else the identity.
    oCMatrix4 m_m4ParticleFrame;
};

// Where a colour effector's result goes ("Color output", class 0x11C8CDC8;
// value v has the identifier 0x11C8CDC9 + v). The colour ramp, colour
// constant and alpha ramp settings store it as an unsigned word
// ("m_uOutput"); no effector reads it.
enum oSEffectorOutput : std::uint32_t
{
    oSEffectorOutput_VertexColor = 0,
    oSEffectorOutput_Custom01 = 1,
    oSEffectorOutput_Custom02 = 2,
};
oMETA_ENUM_DECLARE(oSEffectorOutput);

// The stored side of a particle effector (class 0x04BC30AA): its active
// flag, then what each kind adds. Stored form: the flag (bool), then each
// kind's values without keys in a fixed order, the values a later version
// added read only when the file's version of that kind has them.
class oI3dParticleEffectorSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dParticleEffectorSetting);

public:
    static constexpr std::uint32_t ClassId = 0x04BC30AA;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // How far a particle of half size a_fExtent reaches once this effector
    // changed it (a size ramp may enlarge it); the base leaves it.
    virtual float AdjustMaxParticleExtent(float a_fExtent) const { return a_fExtent; }

    bool GetActive() const { return m_bActive; }
    void UiSetActive(bool a_bActive) { m_bActive = a_bActive; }

    // The minor version of class a_uClassId the serialiser stores (writing:
    // a_uCurrent; reading: what the file recorded for the class).
    static std::uint32_t StoredMinor(oISerializer& a_rSerializer, std::uint32_t a_uClassId,
                                     std::uint32_t a_uCurrent);
    // The largest magnitude a stored value may have. Forces, factors and
    // curve values multiply each other, the frame time and the placement's
    // scale, and add up every step: a bound of 1e7 keeps a particle's speed
    // and position finite for any life it can have, where a finite but huge
    // value (1e30) made them infinite within a step or two.
    static constexpr float MaxValue = 1.0e7f;
    // a_fValue brought within +/- MaxValue (NaN becomes 0): what a setter
    // stores, so a record it changed saves a file that loads again.
    // The effectors also read their values through it where they use them:
    // the tools write a setting's fields without the reader's check, so a
    // value written there past the bound (or not a number) changes the
    // particles as the value at the bound does.
    static float Bounded(float a_fValue);
    static oCVec3 Bounded(const oCVec3& a_v3Value);
    static oCQuaternion Bounded(const oCQuaternion& a_qValue);
    static oCColor Bounded(const oCColor& a_oValue);
    // The curve's value at a_fX, bounded.
    static float BoundedAt(const oCControlPointCurve& a_rCurve, float a_fX);
    // One float, a vector or a quaternion (x, y, z, w); a value read that is
    // not finite or beyond +/- MaxValue fails, so no file puts one into the
    // particles.
    static bool SerializeFinite(oISerializer& a_rSerializer, float& a_rfValue);
    static bool SerializeFinite(oISerializer& a_rSerializer, oCVec3& a_rv3Value);
    static bool SerializeFinite(oISerializer& a_rSerializer, oCQuaternion& a_rqValue);
    // The curve flat at a_fValue over [0, 1]: keys (0, v) and (1, v).
    static void SetFlatCurve(oCControlPointCurve& a_rCurve, float a_fValue);
    // Older kinds stored a constant where the curve is now: reads one float
    // and makes the curve flat at it.
    static bool ReadConstantAsCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve);
    // Older kinds stored a float ramp where the curve is now: reads the ramp
    // and makes the curve of its keys (range kept).
    static bool ReadRampAsCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve);
    // Whether every key of a loaded curve (position and handles) or colour
    // ramp is finite and within +/- MaxValue: a load that finds one that is
    // not fails, so no file puts a non-finite or overflowing force, colour,
    // size or frame into the particles.
    static bool IsFiniteCurve(const oCControlPointCurve& a_rCurve);
    static bool IsFiniteRamp(const oCColorRamp& a_rRamp);
    // Reads a value an older version stored and the current one dropped.
    static bool SkipBool(oISerializer& a_rSerializer);
    static bool SkipRamp(oISerializer& a_rSerializer);

    bool m_bActive = true;
};

// Whether a particle belongs to the subset "a_uCount out of every a_uModulo
// identifiers": its identifier modulo a_uModulo is below a_uCount. A modulo
// of 0 selects nothing (there is no such subset).
inline bool oParticleInIdSubset(std::uint32_t a_uId, std::uint32_t a_uCount, std::uint32_t a_uModulo)
{
    return a_uModulo != 0 && a_uId % a_uModulo < a_uCount;
}

// The normalised age of a particle: 0 at birth, 1 at death; a life time
// below 1e-7 counts as 1e-7 (a particle of no life is at its end).
inline float oParticleAge(const oSParticle& a_rParticle)
{
    const float fLifeTime = a_rParticle.m_fLifeTime > 1e-7f ? a_rParticle.m_fLifeTime : 1e-7f;
    return 1.0f - a_rParticle.m_fLife / fLifeTime;
}

// a_v3 made unit length, or a_v3Fallback when a_v3 is too short to have a
// direction (squared length 3e-6 or less).
inline oCVec3 oEffectorDirectionOr(const oCVec3& a_v3, const oCVec3& a_v3Fallback)
{
    const float fSquared = a_v3.SquaredLength();
    return fSquared > 3e-6f ? a_v3 * (1.0f / std::sqrt(fSquared)) : a_v3Fallback;
}

// The unit axes turned by a quaternion taken as it is (a quaternion that is
// not of unit length also scales and skews them).
inline oCVec3 oQuaternionAxisX(const oCQuaternion& q)
{
    return {1.0f - 2.0f * (q.m_fY * q.m_fY + q.m_fZ * q.m_fZ), 2.0f * (q.m_fX * q.m_fY + q.m_fW * q.m_fZ),
            2.0f * (q.m_fX * q.m_fZ - q.m_fW * q.m_fY)};
}
inline oCVec3 oQuaternionAxisY(const oCQuaternion& q)
{
    return {2.0f * (q.m_fX * q.m_fY - q.m_fW * q.m_fZ), 1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fZ * q.m_fZ),
            2.0f * (q.m_fY * q.m_fZ + q.m_fW * q.m_fX)};
}
inline oCVec3 oQuaternionAxisZ(const oCQuaternion& q)
{
    return {2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY), 2.0f * (q.m_fY * q.m_fZ - q.m_fW * q.m_fX),
            1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY)};
}

// Whether the particle was emitted in this step: its effectors see it with
// its whole life still left.
inline bool oParticleJustEmitted(const oSParticle& a_rParticle)
{
    return a_rParticle.m_fLife == a_rParticle.m_fLifeTime;
}

// The running side of a particle effector (class 0x001DA1D4): once an update
// it changes the particles of its effect's storage. Inactive runtimes are
// skipped by their effect.
class oI3dParticleEffector : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dParticleEffector);

public:
    static constexpr std::uint32_t ClassId = 0x001DA1D4;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    virtual void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) = 0;
    // Gives a particle just born in the effect its first values; nothing here.
    virtual void InitParticle(oSParticle& /*a_rParticle*/) {}
    // The effect stopped (its particles cleared when a_bClear); nothing here.
    virtual void OnStop(bool /*a_bClear*/) {}
    // Whether the effect's update may run on a worker thread.
    virtual bool IsParallelSafe() const { return true; }
    // Draws the effector's guide; a_m4World is the effect's placement, which
    // the guide's point goes through after the node's world matrix.
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, oI3dGraphNode* /*a_pNode*/,
                           const oCMatrix4& /*a_m4World*/)
    {
    }
    // Takes the colour a caller gives every colour-constant effector of a
    // running effect (oC3dParticleEffectorConstantColorTraverser) in place
    // of its setting's, until another setting is applied; the others ignore
    // it.
    virtual void OverrideConstantColor(const oCColor& /*a_oColor*/) {}

    bool IsActive() const { return m_bActive; }

    // The generator state the effector draws from: the calling thread's
    // shared effector word (1 on each thread's first use) unless its effect
    // points it at the effect's own. Null points it back at the shared word.
    void SetRandomState(std::uint32_t* a_puState) { m_puRandomState = a_puState; }
    std::uint32_t* GetRandomState() const { return m_puRandomState ? m_puRandomState : &SharedRandomState(); }
    static std::uint32_t& SharedRandomState();
    // One 15-bit draw (0 to 32767) of the effects' generator.
    std::uint32_t DrawRaw()
    {
        std::uint32_t& ruState = *GetRandomState();
        ruState = ruState * 214013u + 2531011u;
        return (ruState >> 16) & 0x7FFFu;
    }
    // One draw as a unit value, 0 to 1 both included.
    float DrawUnit() { return float(DrawRaw()) * (1.0f / 32767.0f); }
    // a_fLo + u (a_fHi - a_fLo), u a unit draw.
    float DrawBetween(float a_fLo, float a_fHi) { return a_fLo + DrawUnit() * (a_fHi - a_fLo); }

protected:
    // Where a guide's local point is drawn: through the node's world matrix
    // (when there is a node), then through the effect's placement.
    static oCVec3 GuidePoint(const oCVec3& a_v3Local, const oI3dGraphNode* a_pNode,
                             const oCMatrix4& a_m4World);
    // A cross of arms 0.2 long about the point, with a dot of 0.1.
    static void DrawCross(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Point);
    static oCColor GuideColor() { return oCColor(0.3f, 0.8f, 1.0f, 1.0f); }

    // Takes the settings' active flag.
    void OnSettingsSet() override;

    bool m_bActive = true;
    std::uint32_t* m_puRandomState = nullptr;
};

// Recolours the colour-constant effectors (class 0x081D6783) of a runtime
// pool without touching their shared settings; every other runtime is
// passed by. The walk goes on over the whole pool.
class oC3dParticleEffectorConstantColorTraverser : public oIRsRuntimeTraverser
{
public:
    static constexpr std::uint32_t ColorConstantClassId = 0x081D6783;
    explicit oC3dParticleEffectorConstantColorTraverser(const oCColor& a_oColor) : m_oColor(a_oColor) {}
    bool Visit(oIRsRuntime* a_pRuntime) override;

    oCColor m_oColor;
};
