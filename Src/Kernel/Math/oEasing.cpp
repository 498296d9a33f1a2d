#include "Kernel/Math/oEasing.h"

#include "Kernel/Math/oScalar.h"

#include "Kernel/Serialize/oISerializer.h"

#include <cmath>

namespace
{
inline float Pow2(float a_fX)
{
    return std::pow(2.0f, a_fX);
}

using oEaseFn = float (*)(float);

const oEaseFn g_apfnEase[oSEase::Count] = {
    oEaseInSine,    oEaseOutSine,    oEaseInOutSine,    oEaseInQuad,    oEaseOutQuad,     oEaseInOutQuad,
    oEaseInCubic,   oEaseOutCubic,   oEaseInOutCubic,   oEaseInQuart,   oEaseOutQuart,    oEaseInOutQuart,
    oEaseInQuint,   oEaseOutQuint,   oEaseInOutQuint,   oEaseInExpo,    oEaseOutExpo,     oEaseInOutExpo,
    oEaseInCirc,    oEaseOutCirc,    oEaseInOutCirc,    oEaseInBack,    oEaseOutBack,     oEaseInOutBack,
    oEaseInElastic, oEaseOutElastic, oEaseInOutElastic, oEaseInBounce,  oEaseOutBounce,   oEaseInOutBounce,
    oEaseLinear};

const oSStringRef g_aEaseNames[oSEase::Count] = {
    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",
    "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic", "InBounce",
    "OutBounce", "InOutBounce", "Linear"};
} // namespace

const oSStringRef* oGetEaseName(int32_t a_iKind)
{
    if (a_iKind < 0 || a_iKind >= oSEase::Count)
        return nullptr;
    return &g_aEaseNames[a_iKind];
}

bool oSerializeEaseType(oISerializer& a_rSerializer, oSEase::EType& a_reKind, const char* a_pKey)
{
    int32_t iValue = a_reKind;
    if (!a_rSerializer.SerializeInt32(&iValue, a_pKey))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (iValue < 0 || iValue >= oSEase::Count)
        return false;
    a_reKind = oSEase::EType(iValue);
    return true;
}

float oApplyEasing(oSEase::EType a_eKind, float a_fT)
{
    const int32_t i = a_eKind;
    if (i < 0 || i >= oSEase::Count)
        return a_fT;
    return g_apfnEase[i](a_fT);
}

float oApplyEasingClamped(oSEase::EType a_eKind, float a_fT)
{
    const float f = oApplyEasing(a_eKind, a_fT);
    if (f <= 0.0f)
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

float oEaseInSine(float t) { return std::sin(t * oHALF_PI); }
float oEaseOutSine(float t) { return std::sin((t - 1.0f) * oHALF_PI) + 1.0f; }
float oEaseInOutSine(float t) { return (std::sin((t - 0.5f) * oPI) + 1.0f) * 0.5f; }
float oEaseInQuad(float t) { return t * t; }
float oEaseOutQuad(float t) { return (2.0f - t) * t; }
float oEaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }
float oEaseInCubic(float t) { return t * t * t; }
float oEaseOutCubic(float t)
{
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float oEaseInOutCubic(float t)
{
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, 3.0f);
}
float oEaseInQuart(float t) { return t * t * t * t; }
float oEaseOutQuart(float t)
{
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}
float oEaseInOutQuart(float t)
{
    const float u = t - 1.0f;
    return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
}
float oEaseInQuint(float t) { return t * t * t * t * t; }
float oEaseOutQuint(float t)
{
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float oEaseInOutQuint(float t)
{
    const float u = t - 1.0f;
    return t < 0.5f ? 16.0f * t * t * t * t * t : 16.0f * u * u * u * u * u + 1.0f;
}
float oEaseInExpo(float t) { return (Pow2(8.0f * t) - 1.0f) / 255.0f; }
float oEaseOutExpo(float t) { return 1.0f - Pow2(-8.0f * t); }
float oEaseInOutExpo(float t)
{
    return t < 0.5f ? (Pow2(16.0f * t) - 1.0f) / 510.0f : 1.0f - 0.5f * Pow2(-16.0f * (t - 0.5f));
}
float oEaseInCirc(float t) { return 1.0f - std::sqrt(1.0f - t); }
float oEaseOutCirc(float t) { return std::sqrt(t); }
float oEaseInOutCirc(float t)
{
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - 2.0f * t)) * 0.5f : (std::sqrt(2.0f * t - 1.0f) + 1.0f) * 0.5f;
}
float oEaseInBack(float t) { return t * t * (2.70158f * t - 1.70158f); }
float oEaseOutBack(float t)
{
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}
float oEaseInOutBack(float t)
{
    const float u = t - 1.0f;
    return t < 0.5f ? 2.0f * t * t * (7.0f * t - 2.5f) : 2.0f * u * u * (7.0f * u + 2.5f) + 1.0f;
}
float oEaseInElastic(float t) { return t * t * t * t * std::sin(4.5f * oPI * t); }
float oEaseOutElastic(float t)
{
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u * std::cos(4.5f * oPI * t);
}
float oEaseInOutElastic(float t)
{
    if (t < 0.45f)
        return 8.0f * t * t * t * t * std::sin(9.0f * oPI * t);
    if (t < 0.55f)
        return 0.5f + 0.75f * std::sin(4.0f * oPI * t);
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u * std::sin(9.0f * oPI * t);
}
float oEaseInBounce(float t) { return std::fabs(std::sin(3.5f * oPI * t)) * Pow2(6.0f * (t - 1.0f)); }
float oEaseOutBounce(float t) { return 1.0f - std::fabs(std::cos(3.5f * oPI * t)) * Pow2(-6.0f * t); }
float oEaseInOutBounce(float t)
{
    if (t < 0.5f)
        return 8.0f * std::fabs(std::sin(7.0f * oPI * t)) * Pow2(8.0f * (t - 1.0f));
    return 1.0f - 8.0f * std::fabs(std::sin(7.0f * oPI * t)) * Pow2(-8.0f * t);
}
float oEaseLinear(float t) { return t; }

uint8_t oStepSelect(uint8_t a_u8A, uint8_t a_u8B, float a_fT)
{
    return a_fT <= 0.5f ? a_u8A : a_u8B;
}

float oDampedApproach(float a_fValue, float a_fTarget, float a_fT)
{
    return a_fValue + (a_fTarget - a_fValue) * a_fT / (1.0f + a_fT);
}

float oEaseCosine01(float a_fT)
{
    const float f = (1.0f - std::cos(oPI * a_fT)) * 0.5f;
    if (f <= 0.0f)
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

namespace
{
// Progress of x through a..b kept within 0..1: past either end the curves
// would turn back, and an empty a..b range gives 0 instead of NaN.
inline float Progress(float a_fX, float a_fA, float a_fB)
{
    const float t = (a_fX - a_fA) / (a_fB - a_fA);
    if (!(t > 0.0f))
        return 0.0f;
    return t < 1.0f ? t : 1.0f;
}
} // namespace

float oRemapCosine(float a_fX, float a_fA, float a_fB, float a_fC, float a_fD)
{
    const float t = Progress(a_fX, a_fA, a_fB);
    const float s = (1.0f - std::cos(oPI * t)) * 0.5f;
    const float r = a_fC * (1.0f - s) + a_fD * s;
    if (r <= a_fC)
        return a_fC;
    return r < a_fD ? r : a_fD;
}

float oRemapSineOut(float a_fX, float a_fA, float a_fB)
{
    const float t = Progress(a_fX, a_fA, a_fB);
    const float s = std::sin(t * oHALF_PI);
    const float r = a_fA * (1.0f - s) + a_fB * s;
    if (r <= a_fA)
        return a_fA;
    return r < a_fB ? r : a_fB;
}

float oEasedProgress(oSEase::EType a_eEasing, float a_fDuration, float a_fRemaining)
{
    float r = (a_fDuration - a_fRemaining) / a_fDuration;
    if (r != r)
        r = 1.0f;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return oApplyEasingClamped(a_eEasing, r);
}
