/*
 * Turns a normalised time into a window's 2D transform and stores the tracks behind it. Scale,
 * rotation and translation each choose by their own flag between a key curve and a from-to ease,
 * so the two kinds can be mixed. Evaluate works in that order and changes no member.
 */
#include "Engine/Ui/Game/oC2dElementAnim.h"

#include "Kernel/Serialize/oISerializer.h"

#include <cmath>
#include <numbers>

oMETA_CLASS_DEFINE_CONCRETE(oC2dElementAnim, oC2dElementAnim::ClassId, oISerializable, oEMetaRoute::Virtual)

void oC2dElementAnim::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Element Anim"));
    a_pClass->SetVersion(1, 1);
}

float oCFloatEaseCurve::Evaluate(float a_fT) const
{
    // With from 2, to 6 and an eased fraction of 0.25 this gives 3.
    return m_fFrom + (m_fTo - m_fFrom) * oApplyEasing(m_eKind, a_fT);
}

bool oCFloatEaseCurve::Serialize(oISerializer& a_rSerializer)
{
    return oSerializeEaseType(a_rSerializer, m_eKind, nullptr) && a_rSerializer.SerializeFloat(&m_fFrom, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fTo, nullptr);
}

oC2dElementAnim::oC2dElementAnim()
{
    // The neutral keys: no move, scale 1, angle 0. A scale of 0 would collapse the window into its
    // centre.
    m_oTranslationCurve.SetKey(0.0f, oCVec2(0.0f, 0.0f));
    m_oScaleCurve.SetKey(0.0f, oCVec2(1.0f, 1.0f));
    m_oRotationCurve.SetKey(0.0f, 0.0f);
}

bool oC2dElementAnim::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The number used for writing must match the minor version set in RegisterMembers.
    const std::uint32_t uVersion = s.IsWriting() ? 1u : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeFloat(&m_fDuration, nullptr) || !m_oTranslationCurve.Serialize(s) || !m_oScaleCurve.Serialize(s) ||
        !m_oRotationCurve.Serialize(s))
        return false;
    // Minor version 0 ends after the three curves; the flags and eases keep the values they had.
    if (uVersion < 1)
        return true;
    return s.SerializeBool(&m_bUseScaleCurve, nullptr) && s.SerializeBool(&m_bUseTranslationCurve, nullptr) &&
           s.SerializeBool(&m_bUseRotationCurve, nullptr) && m_oScaleEase.Serialize(s) &&
           m_oTranslationEase.Serialize(s) && m_oRotationEase.Serialize(s);
}

oSUITransform oC2dElementAnim::Evaluate(float a_fT, float a_fX, float a_fY, float a_fWidth, float a_fHeight) const
{
    // Half a cosine wave: 0 gives 0, 0.25 about 0.146, 0.5 gives 0.5 and 1 gives 1. The clamp
    // below also turns a NaN into 0.
    float fEased = float((std::cos((double(a_fT) - 1.0) * std::numbers::pi) + 1.0) * 0.5);
    fEased = fEased > 1.0f ? 1.0f : fEased > 0.0f ? fEased : 0.0f;
    const float fCX = a_fX + a_fWidth * 0.5f;
    const float fCY = a_fY + a_fHeight * 0.5f;
    oSUITransform oScale;
    bool bScale = true;
    float fSX = 1.0f, fSY = 1.0f;
    if (m_bUseScaleCurve)
    {
        if (m_oScaleCurve.GetKeyCount() == 0)
            bScale = false;
        else
        {
            const oCVec2 v2 = m_oScaleCurve.Evaluate(fEased);
            fSX = v2.m_fX;
            fSY = v2.m_fY;
        }
    }
    else
    {
        fSX = m_oScaleEase.m_oX.Evaluate(a_fT);
        fSY = m_oScaleEase.m_oY.Evaluate(a_fT);
    }
    if (bScale)
    {
        oScale.m_afValues[0] = fSX;
        oScale.m_afValues[3] = fSY;
        // Keeps the centre in place: with a centre at 100 and a scale of 2 the offset is -100, and
        // 2 * 100 - 100 is 100 again.
        oScale.m_afValues[4] = fCX - fCX * fSX;
        oScale.m_afValues[5] = fCY - fCY * fSY;
    }
    oSUITransform oResult = oScale;
    bool bRotate = true;
    float fAngle = 0.0f;
    if (m_bUseRotationCurve)
    {
        if (m_oRotationCurve.GetKeyCount() == 0)
            bRotate = false;
        else
            fAngle = m_oRotationCurve.Evaluate(fEased);
    }
    else
        fAngle = m_oRotationEase.Evaluate(a_fT);
    // The rotation applies first, the scale after it.
    if (bRotate)
        oResult = oScale * oSUITransform::Rotation(fAngle, fCX, fCY);
    float fOX = 0.0f, fOY = 0.0f;
    if (m_bUseTranslationCurve)
    {
        if (m_oTranslationCurve.GetKeyCount() == 0)
            return oResult;
        const oCVec2 v2 = m_oTranslationCurve.Evaluate(fEased);
        fOX = v2.m_fX;
        fOY = v2.m_fY;
    }
    else
    {
        fOX = m_oTranslationEase.m_oX.Evaluate(a_fT);
        fOY = m_oTranslationEase.m_oY.Evaluate(a_fT);
    }
    // Offsets are fractions of the window's size: 0.5 at a width of 200 moves it by 100. Added
    // last, they are neither scaled nor rotated.
    oResult.m_afValues[4] += fOX * a_fWidth;
    oResult.m_afValues[5] += fOY * a_fHeight;
    return oResult;
}
