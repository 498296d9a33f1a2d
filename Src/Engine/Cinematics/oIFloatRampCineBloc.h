#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"

// A bloc carrying a curve over its normalised time (class 0x726AD78,
// version 1.1, abstract; 1 s long, the curve (0, 0)-(1, 1) over 0..1;
// editor member: the curve).
// Stored form: the duration bloc's, then the curve (files of 1.0 hold it in
// the older float-ramp form, converted to linear keys).
class oIFloatRampCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oIFloatRampCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x726AD78;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIFloatRampCineBloc();

    bool Serialize(oISerializer& a_rSerializer) override;

    // The curve's y at x = local time / duration. A duration that is not
    // above 0 (or a quotient that is not finite) reads the curve's end,
    // x = 1: such a ramp is over as soon as it starts.
    float EvaluateAtLocalTime(float a_fLocalTime) const;
    // The value at a time of the cinematic: local time = time - start,
    // clamped to [0, duration].
    float EvaluateAtCinematicTime(float a_fTime) const;

    // One point per key of the curve, in key order: (key x * duration, key y).
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    oCControlPointCurve m_oRamp;
};
