#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oCVec2Ramp.h"
#include "Kernel/Math/oEasing.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// An eased value: from + (to - from) x ease(kind, t).
struct oCFloatEaseCurve
{
    oSEase::EType m_eKind = oSEase::Linear;
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
    float Evaluate(float a_fT) const;
    // Int32 kind (a stored kind outside the known ones fails), Float, Float.
    bool Serialize(oISerializer& a_rSerializer);
};

struct oCVec2EaseCurve
{
    oCFloatEaseCurve m_oX;
    oCFloatEaseCurve m_oY;
    bool Serialize(oISerializer& a_rSerializer) { return m_oX.Serialize(a_rSerializer) && m_oY.Serialize(a_rSerializer); }
};

// A named 2D animation of a window: over a normalised time it scales,
// rotates and moves the window about its centre, each track from its curve
// (evaluated at the sine-eased time) or from its ease (at the time itself).
// With the defaults it leaves the window unchanged.
class oC2dElementAnim : public oISerializable, public oIUIWindowAnimation
{
    oMETA_CLASS_DECLARE(oC2dElementAnim);

public:
    static constexpr std::uint32_t ClassId = 0x0FB735BB;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dElementAnim();
    oC2dElementAnim(const oC2dElementAnim&) = delete;
    oC2dElementAnim& operator=(const oC2dElementAnim&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The transform {a, b, c, d, tx, ty} of the window's drawing at t for
    // the window at (x, y) of size (w, h).
    oSUITransform Evaluate(float a_fT, float a_fX, float a_fY, float a_fWidth, float a_fHeight) const;

    float GetAnimationDuration() const override { return m_fDuration; }
    oSUITransform EvaluateAt(float a_fT, float a_fX, float a_fY, float a_fWidth, float a_fHeight) const override
    {
        return Evaluate(a_fT, a_fX, a_fY, a_fWidth, a_fHeight);
    }

    float m_fDuration = 1.0f;
    oCVec2Ramp m_oTranslationCurve;
    oCVec2EaseCurve m_oTranslationEase;
    bool m_bUseTranslationCurve = true;
    oCVec2Ramp m_oScaleCurve;
    oCVec2EaseCurve m_oScaleEase;
    bool m_bUseScaleCurve = true;
    oCFloatRamp m_oRotationCurve;
    oCFloatEaseCurve m_oRotationEase;
    bool m_bUseRotationCurve = true;
    // The key in the animation list (its game object's name); not stored.
    oCString m_sName;
};
