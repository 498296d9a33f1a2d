#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oISerializer;

// Easing curves: reshape a normalised progress t (0 at the start, 1 at the
// end) into an eased progress. Formulas are meant for 0 <= t <= 1 and are not
// clamped; every kind gives 0 at t = 0 and 1 at t = 1 except OutExpo
// (0.99609375) and InOutExpo (0.998046875). Back, elastic and bounce kinds
// leave 0..1 on the way.
struct oSEase
{
    enum EType : int32_t
    {
        InSine = 0,
        OutSine,
        InOutSine,
        InQuad,
        OutQuad,
        InOutQuad,
        InCubic,
        OutCubic,
        InOutCubic,
        InQuart,
        OutQuart,
        InOutQuart,
        InQuint,
        OutQuint,
        InOutQuint,
        InExpo,
        OutExpo,
        InOutExpo,
        InCirc,
        OutCirc,
        InOutCirc,
        InBack,
        OutBack,
        InOutBack,
        InElastic,
        OutElastic,
        InOutElastic,
        InBounce,
        OutBounce,
        InOutBounce,
        Linear,
        Count ///< number of kinds; not a kind
    };

    // Reflection identifier of a kind: 0x0FB32310 + value.
    static constexpr uint32_t IdBase = 0x0FB32310u;
};

// Address of the name of kind a_iKind ("InSine" ... "Linear"), or null when
// the value is not a kind.
const oSStringRef* oGetEaseName(int32_t a_iKind);

// Reads or writes an easing kind as a signed 32-bit integer. A loaded value
// outside 0..30 fails the read and leaves a_reKind unchanged.
bool oSerializeEaseType(oISerializer& a_rSerializer, oSEase::EType& a_reKind, const char* a_pKey);

// The eased value of t. A value that is not a kind returns t.
float oApplyEasing(oSEase::EType a_eKind, float a_fT);
// oApplyEasing clamped to 0..1.
float oApplyEasingClamped(oSEase::EType a_eKind, float a_fT);

// The eased progress of a timed transition: (duration - remaining) /
// duration clamped to [0, 1] (0/0, a zero duration with nothing left,
// counts as finished), then eased.
float oEasedProgress(oSEase::EType a_eEasing, float a_fDuration, float a_fRemaining);

float oEaseInSine(float a_fT);
float oEaseOutSine(float a_fT);
float oEaseInOutSine(float a_fT);
float oEaseInQuad(float a_fT);
float oEaseOutQuad(float a_fT);
float oEaseInOutQuad(float a_fT);
float oEaseInCubic(float a_fT);
float oEaseOutCubic(float a_fT);
float oEaseInOutCubic(float a_fT);
float oEaseInQuart(float a_fT);
float oEaseOutQuart(float a_fT);
float oEaseInOutQuart(float a_fT);
float oEaseInQuint(float a_fT);
float oEaseOutQuint(float a_fT);
float oEaseInOutQuint(float a_fT);
float oEaseInExpo(float a_fT);
float oEaseOutExpo(float a_fT);
float oEaseInOutExpo(float a_fT);
float oEaseInCirc(float a_fT);
float oEaseOutCirc(float a_fT);
float oEaseInOutCirc(float a_fT);
float oEaseInBack(float a_fT);
float oEaseOutBack(float a_fT);
float oEaseInOutBack(float a_fT);
float oEaseInElastic(float a_fT);
float oEaseOutElastic(float a_fT);
float oEaseInOutElastic(float a_fT);
float oEaseInBounce(float a_fT);
float oEaseOutBounce(float a_fT);
float oEaseInOutBounce(float a_fT);
float oEaseLinear(float a_fT);

// a when t <= 0.5, else b: the blend of values that cannot be mixed.
uint8_t oStepSelect(uint8_t a_u8A, uint8_t a_u8B, float a_fT);
// value + (target - value) t / (1 + t).
float oDampedApproach(float a_fValue, float a_fTarget, float a_fT);
// (1 - cos(pi t)) / 2 clamped to 0..1.
float oEaseCosine01(float a_fT);
// x carried from a..b to c..d along the cosine S-curve; c at or before a,
// d at or after b (for c <= d).
float oRemapCosine(float a_fX, float a_fA, float a_fB, float a_fC, float a_fD);
// x carried from a..b onto a..b along a sine ease-out, kept within a..b.
float oRemapSineOut(float a_fX, float a_fA, float a_fB);
