#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/Beams/oI3dBeamEffector.h"

#include <cstdint>

// The beam effectors. Each runs after the emitters rebuilt the beams, in
// the order of the effect's group, and sees what the earlier ones wrote in
// the same update. Along-beam effectors sample their curve at t = the
// point's distance over the beam's length (0 for every point of a beam of
// length 0). Stored forms follow the active flag of the base, in the order
// given with each class.

// Paints every point with its colour ramp at t (all four channels; class
// 0x124B494C, "Color ramp"). Stored: the ramp. Default: white at 0 and 1.
class oC3dBeamEffectorColorRampSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorColorRampSetting);

public:
    static constexpr std::uint32_t ClassId = 0x124B494C;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dBeamEffectorColorRampSetting();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCColorRamp m_oColorAlongBeam;
};

class oC3dBeamEffectorColorRamp : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorColorRamp);

public:
    static constexpr std::uint32_t ClassId = 0x124B4B6B;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Apply(const oSBeamUpdateContext& a_rContext) override;
};

// Sets every point's alpha to the curve at t (class 0x124B59E5, "Alpha
// ramp"). Stored: the curve. Default: 1 at 0 and 1.
class oC3dBeamEffectorAlphaRampSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorAlphaRampSetting);

public:
    static constexpr std::uint32_t ClassId = 0x124B59E5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dBeamEffectorAlphaRampSetting() { m_oAlphaAlongBeam.ResetToOne(); }
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oAlphaAlongBeam;
};

class oC3dBeamEffectorAlphaRamp : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorAlphaRamp);

public:
    static constexpr std::uint32_t ClassId = 0x124B59E9;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Apply(const oSBeamUpdateContext& a_rContext) override;
};

// Multiplies every point's size by the curve at t (class 0x124B5BD9, "Size
// ramp"). Stored: the curve. Default: 1 at 0 and 1.
class oC3dBeamEffectorSizeRampSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorSizeRampSetting);

public:
    static constexpr std::uint32_t ClassId = 0x124B5BD9;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dBeamEffectorSizeRampSetting() { m_oSizeAlongBeam.ResetToOne(); }
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oSizeAlongBeam;
};

class oC3dBeamEffectorSizeRamp : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorSizeRamp);

public:
    static constexpr std::uint32_t ClassId = 0x124B5BDD;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Apply(const oSBeamUpdateContext& a_rContext) override;
};

// Sets every point's uv offset to the two curves at t (class 0x1251DE7F,
// "Uv offset"); it does not scroll by itself. Stored: u curve, v curve.
// Default: 0 at 0 and 1 for both.
class oC3dBeamEffectorUvOffsetSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorUvOffsetSetting);

public:
    static constexpr std::uint32_t ClassId = 0x1251DE7F;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dBeamEffectorUvOffsetSetting()
    {
        m_oUAlongBeam.ResetToZero();
        m_oVAlongBeam.ResetToZero();
    }
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oUAlongBeam;
    oCControlPointCurve m_oVAlongBeam;
};

class oC3dBeamEffectorUvOffset : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorUvOffset);

public:
    static constexpr std::uint32_t ClassId = 0x1251E1BC;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Apply(const oSBeamUpdateContext& a_rContext) override;
};

// "Beam fade type": the whole beam at once, or a front along it.
enum oSBeamEffectorFadeType : std::int32_t
{
    oBEAM_FADE_APPEAR = 0,
    oBEAM_FADE_SLIDE = 1,
};

// Fades the effect in from its start and out from a stop request,
// replacing the alpha (so it belongs after the ramps; class 0x124B8B9D,
// "Fade in and out"). Stored: fade-in time, fade-out time, type (i32, 0 or
// 1 only).
class oC3dBeamEffectorFadeSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorFadeSetting);

public:
    static constexpr std::uint32_t ClassId = 0x124B8B9D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.0f;
    std::int32_t m_eFadeType = oBEAM_FADE_APPEAR;
};

// Fading in from Start, idle, fading out from RequestStop, finished once
// the fade-out time has passed (a fade-out time that is not a number ends
// at the stop, as the fade itself does).
class oC3dBeamEffectorFade : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorFade);

public:
    static constexpr std::uint32_t ClassId = 0x124B8BA9;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Start(const oSBeamUpdateContext& a_rContext) override;
    void Apply(const oSBeamUpdateContext& a_rContext) override;
    void RequestStop() override;
    bool IsFinished() const override;

    float GetTimer() const { return m_fTimer; }
    bool IsFadingIn() const { return m_bFadingIn; }
    bool IsFadingOut() const { return m_bFadingOut; }

private:
    float m_fTimer = 0.0f;
    bool m_bFadingIn = false;
    bool m_bFadingOut = false;
};

// Adds offsets drawn in two boxes to every beam's start and end offsets,
// held between draws that come after a delay drawn between the minimum and
// the maximum (class 0x1251CFFC, "Random offset"). Stored: start range,
// end range (three floats each), delay minimum and maximum.
class oC3dBeamEffectorRandomOffsetSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorRandomOffsetSetting);

public:
    static constexpr std::uint32_t ClassId = 0x1251CFFC;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCVec3 m_v3StartOffsetRange;
    oCVec3 m_v3EndOffsetRange;
    oCVec2 m_v2RedrawDelay;
};

class oC3dBeamEffectorRandomOffset : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorRandomOffset);

public:
    static constexpr std::uint32_t ClassId = 0x1251D00C;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Start(const oSBeamUpdateContext& a_rContext) override;
    void Apply(const oSBeamUpdateContext& a_rContext) override;

    float GetTimer() const { return m_fTimer; }
    const oCVec3& GetCurrentStartOffset() const { return m_v3CurrentStartOffset; }
    const oCVec3& GetCurrentEndOffset() const { return m_v3CurrentEndOffset; }

private:
    float m_fTimer = 0.0f;
    oCVec3 m_v3CurrentStartOffset;
    oCVec3 m_v3CurrentEndOffset;
};

// Adds the curve's value over one period, along one axis, to every beam's
// start offset (on start) or end offset (class 0x12536AC6, "Oscillation
// offset"); a period not above 0 turns it off. Stored: curve, period,
// axis (i32, 0 X, 1 Y, 2 Z only), on start. Default curve: 0 at 0 and 1,
// ends linked.
class oC3dBeamEffectorOscillationSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorOscillationSetting);

public:
    static constexpr std::uint32_t ClassId = 0x12536AC6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dBeamEffectorOscillationSetting()
    {
        m_oOffsetOverPeriod.ResetToZero();
        m_oOffsetOverPeriod.m_bLinkEnds = true;
    }
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oOffsetOverPeriod;
    std::int32_t m_eAxis = 0;
    float m_fPeriod = 1.0f;
    bool m_bOnStart = true;
};

// The phase time runs in (0, period]: a phase equal to the period reads
// the curve at 1. A time step that leaves the phase not finite starts the
// period again.
class oC3dBeamEffectorOscillation : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oC3dBeamEffectorOscillation);

public:
    static constexpr std::uint32_t ClassId = 0x12536ACA;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void Start(const oSBeamUpdateContext& a_rContext) override;
    void Apply(const oSBeamUpdateContext& a_rContext) override;

    float GetPhaseTime() const { return m_fPhaseTime; }

private:
    float m_fPhaseTime = 0.0f;
};
