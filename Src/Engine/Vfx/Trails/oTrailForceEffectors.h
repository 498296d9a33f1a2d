#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/Trails/oI3dTrailEffector.h"

#include <cstdint>

struct oSClassRenameContext;

// The trail effectors that move nodes: five change each node's velocity
// (gravity point and axis, force field, random force, constant speed, which
// overwrites it), one rescales it (speed norm) and one moves the positions
// (noise). The trail object's step then damps the velocities and moves the
// nodes in the same frame. Every record stores its values keyless, in the
// order of its members below; a stored float that is not finite fails the
// read (it would reach the ribbon's vertices).

// "Gravity point" (class 290416823): pulls every node towards the point (in
// the effect's coordinates) at force x the emit scale, times the curve at
// the node's age; a node on the point is pushed along -Z.
class oC3dTrailEffectorGravityPointSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorGravityPointSettings);

public:
    static constexpr uint32_t ClassId = 290416823;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorGravityPointSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fForce = 1.0f;
    oCVec3 m_v3Point;
    oCControlPointCurve m_oForceOverAge; // constant 1
};

// "Gravity axis" (class 290416833): pulls every node towards the line
// through the point along the direction (not normalised: a direction that
// is not of unit length pulls off the perpendicular); a node on the line is
// pushed along -Z.
class oC3dTrailEffectorGravityAxisSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorGravityAxisSettings);

public:
    static constexpr uint32_t ClassId = 290416833;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorGravityAxisSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fForce = 1.0f;
    oCVec3 m_v3AxisDirection{0.0f, 1.0f, 0.0f};
    oCVec3 m_v3AxisPoint;
    oCControlPointCurve m_oForceOverAge; // constant 1
};

// "Force field" (class 290416851, version 1.0): a constant acceleration,
// turned (and scaled) by the emit matrix's 3x3 part when the flag is set.
class oC3dTrailEffectorForceFieldSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorForceFieldSettings);

public:
    static constexpr uint32_t ClassId = 290416851;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCVec3 m_v3Force;
    bool m_bUseEmitMatrix = false;
};

// "Random force" (class 290416841, version 1.0): each frame every node is
// kicked with a chance of about dt / average time, by an impulse drawn in
// force +- spread on each axis (a negative spread counts as 0). An average
// time of 0 or below, or one so short that the chance passes 1, kicks every
// node of a frame with time.
class oC3dTrailEffectorRandomForceSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorRandomForceSettings);

public:
    static constexpr uint32_t ClassId = 290416841;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fAverageTime = 0.25f;
    oCVec3 m_v3Force;
    oCVec3 m_v3ForceSpread;
};

// "Noise" (class 290416905, version 1.0): moves every node through a
// simplex noise field at its position, amplitude x dt a frame. Stores the
// amplitude only: a loaded record is always active.
class oC3dTrailEffectorNoiseSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorNoiseSettings);

public:
    static constexpr uint32_t ClassId = 290416905;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fAmplitude = 1.0f;
};

// "Constant speed" (class 297251408, version 1.1): every node's velocity
// becomes the speed (through the emit matrix's 3x3 part with the flag, which
// minor-0 files do not hold). Files may name the class by its former name
// "oC3dTrailEffectorForceSpeedNormSetting" (exactly).
class oC3dTrailEffectorConstantSpeedSetting : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorConstantSpeedSetting);

public:
    static constexpr uint32_t ClassId = 297251408;
    static constexpr uint16_t VersionMinor = 1;
    static constexpr const char* FormerName = "oC3dTrailEffectorForceSpeedNormSetting";
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCVec3 m_v3Speed{0.0f, 0.0f, 1.0f};
    bool m_bUseEmitMatrix = false;
};

// "Speed norm" (class 297702587, version 1.0): every moving node (squared
// speed above 3e-6) is given the norm as its speed.
class oC3dTrailEffectorSpeedNormSetting : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorSpeedNormSetting);

public:
    static constexpr uint32_t ClassId = 297702587;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fNorm = 1.0f;
};

// The runtimes: each reads its record every frame.
#define oTRAIL_EFFECTOR_RUNTIME(NAME, ID, EXTRA)                                                                      \
    class NAME : public oI3dTrailEffector                                                                            \
    {                                                                                                                \
        oMETA_CLASS_DECLARE(NAME);                                                                                   \
                                                                                                                     \
    public:                                                                                                          \
        static constexpr uint32_t ClassId = ID;                                                                      \
        static void RegisterMembers(oCMetaClass*) {}                                                                 \
        oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }                                  \
        uint32_t GetClassHash() const override { return ClassId; }                                                   \
        void Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext) override;                         \
        EXTRA                                                                                                        \
    };

#define oTRAIL_EFFECTOR_GIZMO                                                                                         \
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, const oI3dGraphNode* a_pNode,                        \
                   const oCMatrix4& a_m4Emit) const override;

// The point as a white marker (0.1 and 0.2) through the node and the matrix.
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorGravityPoint, 290416815, oTRAIL_EFFECTOR_GIZMO)
// The axis as a white arrow (0.3) through the node and the matrix.
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorGravityAxis, 290421559, oTRAIL_EFFECTOR_GIZMO)
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorForceField, 290416846, )
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorRandomForce, 290416838, )
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorNoise, 290416901, )
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorConstantSpeed, 297251412, )
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorSpeedNorm, 297702594, )

// How many of 32768 draws kick a node in a frame of a_fDt: -1 for every
// node (an average time of 0, or a chance past 1), 0 for a frame without
// time or a negative average time (its chance is below every draw).
int32_t oTrailRandomKickThreshold(float a_fDt, float a_fAverageTime);

// The scale of the emit matrix: the length of its third row.
float oTrailEmitScale(const oCMatrix4& a_m4Emit);

// Stores a float keyless; a value that is not finite or beyond the bound of
// the particle effectors' stored values (+/- 1e7: a force, factor or curve
// value past it overflows a node's speed) fails.
bool oWithinTrailEffectorBound(float a_f);
bool oSerializeFiniteFloat(oISerializer& a_rSerializer, float& a_rf);
bool oSerializeFiniteVec3(oISerializer& a_rSerializer, oCVec3& a_rv3);
