#include "Engine/Render/Resources/Fonts/oCTextStyle.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI2dElementStyle, oI2dElementStyle::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTextStyle, oCTextStyle::ClassId, oI2dElementStyle, oEMetaRoute::Virtual)

void oI2dElementStyle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Element Style"));
}

void oCTextStyle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Text Style"));
    a_pClass->SetVersion(1, 1);
}

bool oCTextStyle::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!m_rFont.Serialize(s) || !s.SerializeFloat(&m_oColor.m_fR, nullptr) ||
        !s.SerializeFloat(&m_oColor.m_fG, nullptr) || !s.SerializeFloat(&m_oColor.m_fB, nullptr) ||
        !s.SerializeFloat(&m_oColor.m_fA, nullptr) || !s.SerializeFloat(&m_fSize, nullptr) ||
        !s.SerializeBool(&m_bNoWrap, nullptr) ||
        !s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eHAlign), nullptr) ||
        !s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eVAlign), nullptr))
        return false;
    if (bWriting || s.GetClassVersion(ClassId).m_uMinor >= 1)
    {
        std::int32_t iFit = static_cast<std::int32_t>(m_eFit);
        if (!s.SerializeInt32(&iFit, nullptr) || static_cast<std::uint32_t>(iFit) > 3)
            return false;
        m_eFit = static_cast<oETextFit>(iFit);
    }
    if (!bWriting)
    {
        // The names were just read: whatever was resolved before goes.
        m_rFont.ReleaseResource();
        AcquireResources();
    }
    return true;
}

void oCTextStyle::AcquireResources()
{
    if (!m_rFont.IsEmpty())
        m_rFont.Resolve();
}

void oCTextStyle::ReleaseResources()
{
    m_rFont.ReleaseResource();
}

float oTextStyleGlyphScale(const oCTextStyle& a_rStyle, float a_fReferenceHeight, std::uint32_t a_uLineHeight)
{
    if (a_uLineHeight == 0)
        return 0.0f;
    // A reference height in pixels gives the line height in pixels; the UI
    // works in world units of 0.02 per pixel.
    return a_fReferenceHeight * a_rStyle.m_fSize / static_cast<float>(a_uLineHeight) * 0.02f;
}

float oTextStyleFitScale(oETextFit a_eFit, float a_fScale, float a_fBoxWidth, float a_fTextWidth)
{
    if (!(a_fTextWidth > 0.0f))
        return a_fScale;
    const float fRatio = a_fBoxWidth / a_fTextWidth;
    switch (a_eFit)
    {
    case oETextFit::Grow:
        return a_fBoxWidth > a_fTextWidth ? a_fScale * fRatio : a_fScale;
    case oETextFit::Shrink:
        return a_fTextWidth > a_fBoxWidth ? a_fScale * fRatio : a_fScale;
    case oETextFit::Fit:
        return a_fScale * fRatio;
    default:
        return a_fScale;
    }
}
