/*
 * Gives the fog, gamma and shadow settings records their class registration, stored form, defaults
 * and blending. Each record reads or writes its base part first and its own values after it, so
 * that order is the stored layout. Blending goes through BlendFromSameClass, which hands a lambda
 * the other record as the same concrete class, and the lambda changes this record in place. The
 * two fog records share one value struct and differ only in their defaults and in what its two
 * floats mean. The shadow record also reports an unwanted filtering level to the data check.
 */
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCDepthFogSettings, oCDepthFogSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCHeightFogSettings, oCHeightFogSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGammaRenderSettings, oCGammaRenderSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCShadowRenderSettings, oCShadowRenderSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)

// --- fog values -----------------------------------------------------------------

bool oSFogSettingsValues::Serialize(oISerializer& a_rSerializer)
{
    // The && chain stops at the first failure, and fields handled before it keep what was read, so
    // a false result can leave the struct partly updated. Both fog records store their values
    // through this line, so a reordered or added field changes the stored form of both.
    return oSerializeVec4(a_rSerializer, m_cColor) && a_rSerializer.SerializeFloat(&m_fFirst, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fSecond, nullptr) && oSerializeVec2(a_rSerializer, m_v2Falloff);
}

void oSFogSettingsValues::BlendFrom(const oSFogSettingsValues& a_rOther, float a_fWeight)
{
    // Each component is computed from its own old value alone, so the order of these lines does
    // not matter. Alpha is blended like the colour channels. A field added to the struct needs its
    // own line here, or it keeps this record's value through every blend.
    m_cColor.m_fR = oBlendSettingsValue(m_cColor.m_fR, a_rOther.m_cColor.m_fR, a_fWeight);
    m_cColor.m_fG = oBlendSettingsValue(m_cColor.m_fG, a_rOther.m_cColor.m_fG, a_fWeight);
    m_cColor.m_fB = oBlendSettingsValue(m_cColor.m_fB, a_rOther.m_cColor.m_fB, a_fWeight);
    m_cColor.m_fA = oBlendSettingsValue(m_cColor.m_fA, a_rOther.m_cColor.m_fA, a_fWeight);
    m_fFirst = oBlendSettingsValue(m_fFirst, a_rOther.m_fFirst, a_fWeight);
    m_fSecond = oBlendSettingsValue(m_fSecond, a_rOther.m_fSecond, a_fWeight);
    m_v2Falloff.m_fX = oBlendSettingsValue(m_v2Falloff.m_fX, a_rOther.m_v2Falloff.m_fX, a_fWeight);
    m_v2Falloff.m_fY = oBlendSettingsValue(m_v2Falloff.m_fY, a_rOther.m_v2Falloff.m_fY, a_fWeight);
}

// --- depth fog ------------------------------------------------------------------

void oCDepthFogSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Depth Fog Settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCDepthFogSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIRenderPipelineSettings::Serialize(a_rSerializer) && m_oValues.Serialize(a_rSerializer);
}

void oCDepthFogSettings::ResetToDefaults()
{
    // The fresh struct brings back the opaque black colour and the falloff of 1 and 1. It also
    // zeroes both distances, so the record's own defaults have to be assigned after it. The
    // constructor relies on this method as well, which keeps a new record and a reset one
    // identical.
    m_oValues = oSFogSettingsValues{};
    m_oValues.m_fFirst = DefaultStart;
    m_oValues.m_fSecond = DefaultEnd;
}

void oCDepthFogSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCDepthFogSettings>(
        a_rOther, a_fWeight, [this](const oCDepthFogSettings& a_rTheirs, float a_fW) {
            // Uses the weight handed to the lambda, not the outer a_fWeight, so whatever
            // BlendFromSameClass passes on is what takes effect.
            m_oValues.BlendFrom(a_rTheirs.m_oValues, a_fW);
        });
}

// --- height fog -----------------------------------------------------------------

void oCHeightFogSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Height Fog Settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCHeightFogSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIRenderPipelineSettings::Serialize(a_rSerializer) && m_oValues.Serialize(a_rSerializer);
}

void oCHeightFogSettings::ResetToDefaults()
{
    // Same order as for depth fog: the struct's zero heights are replaced right after. The
    // defaults put the fog's whole transition between -5001 and -5000, with full fog at the lower
    // value.
    m_oValues = oSFogSettingsValues{};
    m_oValues.m_fFirst = DefaultLow;
    m_oValues.m_fSecond = DefaultHigh;
}

void oCHeightFogSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCHeightFogSettings>(
        a_rOther, a_fWeight, [this](const oCHeightFogSettings& a_rTheirs, float a_fW) {
            m_oValues.BlendFrom(a_rTheirs.m_oValues, a_fW);
        });
}

// --- gamma ----------------------------------------------------------------------

void oCGammaRenderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gamma Settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCGammaRenderSettings::Serialize(oISerializer& a_rSerializer)
{
    // The gamma is stored as it stands, with no range check on reading.
    return oIRenderPipelineSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fGamma, nullptr);
}

void oCGammaRenderSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCGammaRenderSettings>(
        a_rOther, a_fWeight, [this](const oCGammaRenderSettings& a_rTheirs, float a_fW) {
            m_fGamma = oBlendSettingsValue(m_fGamma, a_rTheirs.m_fGamma, a_fW);
        });
}

// --- shadows --------------------------------------------------------------------

void oCShadowRenderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shadow Settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCShadowRenderSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIRenderPipelineSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeInt32(&m_iFilteringLevel, nullptr);
}

void oCShadowRenderSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCShadowRenderSettings>(
        a_rOther, a_fWeight, [this](const oCShadowRenderSettings& a_rTheirs, float a_fW) {
            // The level is an integer, so both sides are widened to float for the blend and the
            // fraction is dropped at the end. Going from level 3 towards 1 with weight 0.25 gives
            // 1 * 0.25 + 0.75 * 3 = 2.5, which is stored as 2.
            const float fOther = static_cast<float>(a_rTheirs.m_iFilteringLevel);
            // The limit tested below is the largest float under 2^31. The test is written as a
            // negated "less than" because comparisons with NaN are false, so NaN also takes the
            // early return and the current level stays unchanged.
            const float fBlended = fOther * a_fW + (1.0f - a_fW) * static_cast<float>(m_iFilteringLevel);
            // Levels from files and weights from callers: a value outside the
            // integer range (or not a number) would make the conversion undefined.
            if (!(std::fabs(fBlended) < 2147483520.0f))
                return;
            m_iFilteringLevel = static_cast<std::int32_t>(fBlended);
        });
}

void oCShadowRenderSettings::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                                       std::int32_t /*a_iValue*/, const oCString& a_rsOwnerName)
{
    // Only an exact level of 4 at check level 0 gets past this line; in every other case the
    // report is left untouched.
    if (a_uLevel != 0 || m_iFilteringLevel != 4)
        return;
    // The first piece ends with a space and the last begins with one, so the owner's name stands
    // apart in the finished sentence.
    oCString sText("ShadowRenderSettings ");
    sText.Append(a_rsOwnerName);
    sText.Append(oSStringRef(" has invalid filtering level of 16X PCF, it should never be this high"));
    a_rReport.AddEntry(1, sText, 0, a_pObject);
}
