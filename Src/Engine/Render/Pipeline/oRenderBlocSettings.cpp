/*
 * Defines how the effect settings records are registered, saved, reset, blended and checked.
 * Reading and writing share one chain of calls per record: the base part goes first, then the
 * fields in file order, with later additions skipped when the stored minor version predates them.
 * Blending goes through a typed callback that mixes field by field, floats and counts by overload
 * and booleans by a switch near half weight. Small helpers in one namespace carry the shared work,
 * so a record's own code is mostly its field list. The distortion record has no fields and is only
 * registered here.
 */
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>
#include <cstdio>

// The ClassId registered here is the same constant that the version-dependent Serialize methods
// pass to StoredMinor, so the stored version is asked for under the id the class is known by.
oMETA_CLASS_DEFINE_CONCRETE(oCSsaoRenderBlocSettings, oCSsaoRenderBlocSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSsgiRenderBlocSettings, oCSsgiRenderBlocSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBloomRenderBlocSettings, oCBloomRenderBlocSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDof2RenderBlocSettings, oCDof2RenderBlocSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDofRenderBlocSettings, oCDofRenderBlocSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCInfiniteBlurRenderBlocSettings, oCInfiniteBlurRenderBlocSettings::ClassId,
                            oIRenderPipelineSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDistortRenderBlocSettings, oCDistortRenderBlocSettings::ClassId,
                            oIRenderPipelineSettings, oEMetaRoute::Virtual)

namespace oBlocSettingsImpl
{
// The class defaults of a record's own fields; the flags stay.
template<class T>
void Reset(T& a_rRecord)
{
    // The flags must be copied out first, because the assignment below replaces the whole object,
    // base part included.
    const bool bActive = a_rRecord.GetActive();
    const bool bOverride = a_rRecord.GetOverrideDefaultValues();
    const bool bSolo = a_rRecord.GetSolo();
    // T() carries the in-class initialisers from the header, so a new field with an initialiser
    // there is reset without any change here. T has to be the concrete class; callers get this by
    // passing *this from their own override.
    a_rRecord = T();
    a_rRecord.SetActive(bActive);
    a_rRecord.SetOverrideDefaultValues(bOverride);
    a_rRecord.SetSolo(bSolo);
}

// The minor class version the fields are read by (the current one when writing).
std::uint32_t StoredMinor(oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uCurrent)
{
    // When writing, the current minor makes every version test in the callers pass, so a saved
    // record holds the full field list whatever version it was loaded from.
    return a_rSerializer.IsWriting() ? a_uCurrent : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}

// The value goes out without a name, so only its position in the stream identifies it. The result
// is passed on so that callers can chain fields with && and stop at the first failure.
bool Float(oISerializer& a_rSerializer, float& a_rfValue)
{
    return a_rSerializer.SerializeFloat(&a_rfValue, nullptr);
}

bool Count(oISerializer& a_rSerializer, std::uint32_t& a_ruValue)
{
    return a_rSerializer.SerializeUInt32(&a_ruValue, nullptr);
}

void Blend(float& a_rfValue, float a_fOther, float a_fWeight)
{
    a_rfValue = oBlendSettingsValue(a_rfValue, a_fOther, a_fWeight);
}

// Overload resolution picks this version for unsigned fields, which lets the BlendFrom methods
// write the same call for floats and counts.
void Blend(std::uint32_t& a_ruValue, std::uint32_t a_uOther, float a_fWeight)
{
    a_ruValue = oBlendSettingsCount(a_ruValue, a_uOther, a_fWeight);
}

// "<prefix><owner><middle><value><suffix>", the value as %g.
oCString Message(const char* a_pPrefix, const oCString& a_rsOwner, const char* a_pMiddle, float a_fValue,
                 const char* a_pSuffix)
{
    // Six significant digits, a sign, a point and an exponent fit easily in 32 characters, and
    // snprintf would cut longer text rather than overrun.
    char acValue[32];
    std::snprintf(acValue, sizeof acValue, "%g", double(a_fValue));
    oCString sText(a_pPrefix);
    sText.Append(a_rsOwner);
    sText.Append(oSStringRef(a_pMiddle));
    sText.Append(oSStringRef(acValue));
    sText.Append(oSStringRef(a_pSuffix));
    return sText;
}
} // namespace oBlocSettingsImpl

std::uint32_t oBlendSettingsCount(std::uint32_t a_uValue, std::uint32_t a_uOther, float a_fWeight)
{
    // Weight 0 gives the own value and weight 1 the other. For example, 2 blended towards 6 at
    // weight 0.3 is 1.4 + 1.8 = 3.2, which ends as 3.
    const float fBlended = float(a_uValue) * (1.0f - a_fWeight) + float(a_uOther) * a_fWeight;
    // The limit is the largest float below 2 to the power 32. The test is written negated because
    // a comparison with NaN is false, so NaN takes this exit along with values at or over the
    // limit.
    if (!(fBlended < 4294967040.0f))
        return a_uValue;
    // Converting a float of -1 or less to an unsigned type is undefined in C++, so negative
    // results are turned into 0 before the cast.
    return fBlended > 0.0f ? std::uint32_t(fBlended) : 0u;
}

// --- ambient occlusion ------------------------------------------------------------

void oCSsaoRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ssao Settings"));
    // The minor number here and the one passed to StoredMinor in Serialize belong together; a
    // field added under a new minor needs both raised, plus its own test in the chain.
    a_pClass->SetVersion(1, 3);
}

// A failure part way returns false but does not undo the fields already read, so the record may
// then hold a mix of old and new values.
bool oCSsaoRenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = StoredMinor(a_rSerializer, ClassId, 3);
    // Order is the file format and differs from the declaration order. A test such as uMinor < 3
    // yields true without touching the stream, so the chain carries on. With minor 2,
    // m_fCullDistance is skipped, m_fBlurRadius is read straight after m_fMinAngle, then m_fMix;
    // the cull distance keeps the value it had before the call.
    return Count(a_rSerializer, m_uKernelSeed) && Count(a_rSerializer, m_uNoiseSeed) &&
           Float(a_rSerializer, m_fPower) && Float(a_rSerializer, m_fRadius) && Count(a_rSerializer, m_uKernelSize) &&
           Float(a_rSerializer, m_fMinAngle) && (uMinor < 3 || Float(a_rSerializer, m_fCullDistance)) &&
           Float(a_rSerializer, m_fBlurRadius) && (uMinor < 1 || Float(a_rSerializer, m_fMix));
}

// Inside this override *this has the concrete type, so Reset builds a full record of this class,
// with m_uKernelSize back at 16 for instance, even when called through the base interface.
void oCSsaoRenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCSsaoRenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    // The callback receives the other record already typed as this class, and uses the weight
    // handed to it instead of the outer a_fWeight.
    BlendFromSameClass<oCSsaoRenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCSsaoRenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            // Seeds are blended as plain numbers, so 0 and 9 at weight 0.5 give 4, a seed that
            // neither record had.
            Blend(m_uKernelSeed, r.m_uKernelSeed, a_fW);
            Blend(m_uNoiseSeed, r.m_uNoiseSeed, a_fW);
            Blend(m_fPower, r.m_fPower, a_fW);
            Blend(m_fRadius, r.m_fRadius, a_fW);
            Blend(m_fMinAngle, r.m_fMinAngle, a_fW);
            Blend(m_uKernelSize, r.m_uKernelSize, a_fW);
            Blend(m_fBlurRadius, r.m_fBlurRadius, a_fW);
            Blend(m_fMix, r.m_fMix, a_fW);
            Blend(m_fCullDistance, r.m_fCullDistance, a_fW);
        });
}

// --- indirect light ---------------------------------------------------------------

void oCSsgiRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ssgi Settings"));
    a_pClass->SetVersion(1, 4);
}

bool oCSsgiRenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = StoredMinor(a_rSerializer, ClassId, 4);
    // The four later steps are each tested on their own: a file of minor 2 supplies everything up
    // to m_fNoiseScaleFactor and leaves the blur fields and m_bFlag untouched.
    const bool bRead = Count(a_rSerializer, m_uSeed) && Count(a_rSerializer, m_uNoiseSeed) &&
                       Float(a_rSerializer, m_fPower) && Float(a_rSerializer, m_fRadiusMin) &&
                       Float(a_rSerializer, m_fRadiusMax) && Count(a_rSerializer, m_uKernelCount) &&
                       Count(a_rSerializer, m_uTapsPerRay) && Float(a_rSerializer, m_fAngle) &&
                       Float(a_rSerializer, m_fDistance) && (uMinor < 1 || Float(a_rSerializer, m_fMix)) &&
                       (uMinor < 1 || Float(a_rSerializer, m_fIntersectionBias)) &&
                       (uMinor < 2 || Float(a_rSerializer, m_fNoiseScaleFactor)) &&
                       (uMinor < 3 || Count(a_rSerializer, m_uBlurTaps)) &&
                       (uMinor < 3 || Float(a_rSerializer, m_fBlurSigma)) &&
                       (uMinor < 4 || a_rSerializer.SerializeBool(&m_bFlag, nullptr));
    // Done after the chain, and only if it succeeded, so a failed read does not clear the flag
    // here. Records of minor 0 end at m_fDistance and hold no m_fMix.
    if (bRead && !a_rSerializer.IsWriting() && uMinor == 0)
        SetOverrideDefaultValues(false);
    return bRead;
}

bool oCSsgiRenderBlocSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base class gets the first try, and the alias is looked at only if it reports no match.
    if (oIRenderPipelineSettings::FixupClassName(a_rContext))
        return true;
    return oSClassAlias{"oCSsdoRenderBlocSettings", "oCSsgiRenderBlocSettings"}.Match(a_rContext);
}

void oCSsgiRenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCSsgiRenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCSsgiRenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCSsgiRenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            Blend(m_uSeed, r.m_uSeed, a_fW);
            Blend(m_uNoiseSeed, r.m_uNoiseSeed, a_fW);
            Blend(m_fPower, r.m_fPower, a_fW);
            Blend(m_fRadiusMin, r.m_fRadiusMin, a_fW);
            Blend(m_fRadiusMax, r.m_fRadiusMax, a_fW);
            Blend(m_fAngle, r.m_fAngle, a_fW);
            // Truncation makes counts lag behind the weight: going from 2 to 3, the result is
            // still 2 at weight 0.9.
            Blend(m_uKernelCount, r.m_uKernelCount, a_fW);
            Blend(m_uTapsPerRay, r.m_uTapsPerRay, a_fW);
            Blend(m_fMix, r.m_fMix, a_fW);
            Blend(m_fDistance, r.m_fDistance, a_fW);
            Blend(m_fIntersectionBias, r.m_fIntersectionBias, a_fW);
            Blend(m_fNoiseScaleFactor, r.m_fNoiseScaleFactor, a_fW);
            Blend(m_uBlurTaps, r.m_uBlurTaps, a_fW);
            Blend(m_fBlurSigma, r.m_fBlurSigma, a_fW);
            // A boolean has no in-between value, so it is taken over whole. At exactly 0.5 the
            // other record wins here.
            if (a_fW >= 0.5f)
                m_bFlag = r.m_bFlag;
        });
}

// --- bloom ------------------------------------------------------------------------

void oCBloomRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bloom Settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCBloomRenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    // These fields date from version 1.0, so no version test is needed. m_fGlowMix comes before
    // m_fExtractThreshold in the stream, the reverse of the header.
    return oIRenderPipelineSettings::Serialize(a_rSerializer) && Count(a_rSerializer, m_uKernelSize) &&
           Float(a_rSerializer, m_fGlowMix) && Float(a_rSerializer, m_fExtractThreshold);
}

void oCBloomRenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCBloomRenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCBloomRenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCBloomRenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            Blend(m_uKernelSize, r.m_uKernelSize, a_fW);
            Blend(m_fExtractThreshold, r.m_fExtractThreshold, a_fW);
            Blend(m_fGlowMix, r.m_fGlowMix, a_fW);
        });
}

void oCBloomRenderBlocSettings::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                                          std::int32_t a_iValue, const oCString& a_rsOwnerName)
{
    // The default threshold of 1 passes, and so does NaN, since the comparison is negated. A
    // threshold of 1.5 on an active record is reported with "1.5" in the text.
    if (a_uLevel != 0 || !GetActive() || !(m_fExtractThreshold > 1.0f))
        return;
    a_rReport.AddEntry(1,
                       oBlocSettingsImpl::Message("BloomRenderBlocSettings ", a_rsOwnerName,
                                                  " have an extract threshold of ", m_fExtractThreshold,
                                                  ", it should not be superior to 1, or it shoud be disabled"),
                       a_iValue, a_pObject);
}

// --- depth of field ---------------------------------------------------------------

void oCDof2RenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Dof2 Settings"));
    a_pClass->SetVersion(1, 2);
}

bool oCDof2RenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = StoredMinor(a_rSerializer, ClassId, 2);
    // Minor 1 brought two values at once, so the parentheses put both under one test; either both
    // are read or neither is.
    return Float(a_rSerializer, m_fNearBlurry) && Float(a_rSerializer, m_fNearSharp) &&
           Float(a_rSerializer, m_fFarSharp) && Float(a_rSerializer, m_fFarBlurry) &&
           Float(a_rSerializer, m_fMaxBlurSize) && Float(a_rSerializer, m_fSpeed) &&
           (uMinor < 1 || (Float(a_rSerializer, m_fWorkingScale) && a_rSerializer.SerializeBool(&m_bDebug, nullptr))) &&
           (uMinor < 2 || Float(a_rSerializer, m_fNearWeight));
}

void oCDof2RenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCDof2RenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCDof2RenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCDof2RenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            Blend(m_fNearWeight, r.m_fNearWeight, a_fW);
            Blend(m_fNearBlurry, r.m_fNearBlurry, a_fW);
            Blend(m_fNearSharp, r.m_fNearSharp, a_fW);
            Blend(m_fFarSharp, r.m_fFarSharp, a_fW);
            Blend(m_fFarBlurry, r.m_fFarBlurry, a_fW);
            Blend(m_fMaxBlurSize, r.m_fMaxBlurSize, a_fW);
            Blend(m_fSpeed, r.m_fSpeed, a_fW);
            Blend(m_fWorkingScale, r.m_fWorkingScale, a_fW);
            // Strictly greater, unlike the indirect light record: at exactly 0.5 this record keeps
            // its own switch.
            if (a_fW > 0.5f)
                m_bDebug = r.m_bDebug;
        });
}

void oCDof2RenderBlocSettings::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                                         std::int32_t a_iValue, const oCString& a_rsOwnerName)
{
    using oBlocSettingsImpl::Message;
    // The active flag is not consulted, so inactive records are checked too. The three tests below
    // are independent, and one record can add up to three entries.
    if (a_uLevel != 0)
        return;
    // An exact comparison works because 0.5 has an exact float representation.
    if (m_fWorkingScale != 0.5f)
        a_rReport.AddEntry(1,
                           Message("DofRenderSettings ", a_rsOwnerName, " has invalid working scale of ",
                                   m_fWorkingScale, ", it should be 50%"),
                           a_iValue, a_pObject);
    // The bound itself passes, as does the default of 3; a speed of 0.25 is reported.
    if (m_fSpeed < 0.5f)
        a_rReport.AddEntry(1,
                           Message("DofRenderSettings ", a_rsOwnerName, " has dangerous speed value of ", m_fSpeed,
                                   ", it should be as high as possible"),
                           a_iValue, a_pObject);
    if (m_bDebug)
    {
        // Built by hand because Message always inserts a number and this text has none.
        oCString sText("DofRenderSettings ");
        sText.Append(a_rsOwnerName);
        sText.Append(oSStringRef(" is in debug mod"));
        a_rReport.AddEntry(1, sText, a_iValue, a_pObject);
    }
}

void oCDofRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Dof Settings"));
    a_pClass->SetVersion(1, 1);
}

bool oCDofRenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = StoredMinor(a_rSerializer, ClassId, 1);
    // Only m_fFarMixFactor depends on the version; being last, it leaves the position of the other
    // fields the same in both minors.
    return Float(a_rSerializer, m_fNearBlurry) && Float(a_rSerializer, m_fNearSharp) &&
           Float(a_rSerializer, m_fFarSharp) && Float(a_rSerializer, m_fFarBlurry) &&
           Float(a_rSerializer, m_fMaxCocRadius) && (uMinor < 1 || Float(a_rSerializer, m_fFarMixFactor));
}

void oCDofRenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCDofRenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCDofRenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCDofRenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            Blend(m_fNearBlurry, r.m_fNearBlurry, a_fW);
            Blend(m_fNearSharp, r.m_fNearSharp, a_fW);
            Blend(m_fFarSharp, r.m_fFarSharp, a_fW);
            Blend(m_fFarBlurry, r.m_fFarBlurry, a_fW);
            Blend(m_fMaxCocRadius, r.m_fMaxCocRadius, a_fW);
            Blend(m_fFarMixFactor, r.m_fFarMixFactor, a_fW);
        });
}

// --- multi-level blur and distortion ---------------------------------------------

void oCInfiniteBlurRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Infinite Blur Settings"));
    a_pClass->SetVersion(1, 2);
}

bool oCInfiniteBlurRenderBlocSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oBlocSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = StoredMinor(a_rSerializer, ClassId, 2);
    // m_fSpare has to stay in the chain although it is only saved and blended: without it,
    // m_fThreshold would be read from the wrong place in files of minor 2.
    return Float(a_rSerializer, m_fWeightOffset) && Float(a_rSerializer, m_fWeightExponent) &&
           Float(a_rSerializer, m_fWeightScale) && (uMinor < 1 || Float(a_rSerializer, m_fSpare)) &&
           (uMinor < 2 || Float(a_rSerializer, m_fThreshold));
}

void oCInfiniteBlurRenderBlocSettings::ResetToDefaults()
{
    oBlocSettingsImpl::Reset(*this);
}

void oCInfiniteBlurRenderBlocSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCInfiniteBlurRenderBlocSettings>(
        a_rOther, a_fWeight, [this](const oCInfiniteBlurRenderBlocSettings& r, float a_fW) {
            using oBlocSettingsImpl::Blend;
            Blend(m_fWeightOffset, r.m_fWeightOffset, a_fW);
            Blend(m_fWeightExponent, r.m_fWeightExponent, a_fW);
            Blend(m_fWeightScale, r.m_fWeightScale, a_fW);
            Blend(m_fThreshold, r.m_fThreshold, a_fW);
            Blend(m_fSpare, r.m_fSpare, a_fW);
        });
}

// With no Serialize override in this class, a distortion record is stored as the base part alone.
void oCDistortRenderBlocSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Distort Settings"));
    a_pClass->SetVersion(1, 0);
}
