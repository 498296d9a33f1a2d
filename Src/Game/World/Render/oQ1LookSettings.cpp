/*
 * Keeps the look's ambient, sky, fog, directional light and level-of-detail values as settings
 * records that can be read from or written to a stream, reset to defaults and blended by weight.
 * Blending changes the record it is called on, so a result is built up by resetting one record and
 * blending others into it in turn. Records whose layout has grown read the stored minor version
 * first and fill in what an older stream lacks. The ambient record also holds textures, which must
 * be acquired before a blend can pass them on. Directional records share one static set of last
 * lit values, so blending one affects later resets of others.
 */
#include "Game/World/Render/oQ1LookSettings.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

// The two concrete sky classes are registered beneath the abstract oIQ1SkySettings and use its
// Serialize, ResetToDefaults and BlendFrom. The other records derive directly from
// oIRenderPipelineSettings.
oMETA_CLASS_DEFINE_CONCRETE(oCQ1AmbientSettings, oCQ1AmbientSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIQ1SkySettings, oIQ1SkySettings::ClassId, oIRenderPipelineSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1OriginalSkySettings, oCQ1OriginalSkySettings::ClassId, oIQ1SkySettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1RemasterSkySettings, oCQ1RemasterSkySettings::ClassId, oIQ1SkySettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1FogSettings, oCQ1FogSettings::ClassId, oIRenderPipelineSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1OriginalFogSettings, oCQ1OriginalFogSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1DirectionalSettings, oCQ1DirectionalSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1LoDSettings, oCQ1LoDSettings::ClassId, oIRenderPipelineSettings, oEMetaRoute::Virtual)

namespace oQ1LookSettingsImpl
{
// The minor version the file stores for the class (the class's own when
// writing).
std::uint32_t MinorOf(const oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uOwnMinor)
{
    // With its own minor returned when writing, a record takes the newest branch of every version
    // test, so the same Serialize body writes the full current layout and still reads older ones.
    return a_rSerializer.IsWriting() ? a_uOwnMinor : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}

bool SerializeColor(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return oSerializeVec4(a_rSerializer, a_rColor);
}

bool SerializeRotation(oISerializer& a_rSerializer, oCQuaternion& a_rRotation)
{
    // X, Y, Z, W is the stored order. The && chain stops at the first failure, leaving the
    // components already read in place.
    return a_rSerializer.SerializeFloat(&a_rRotation.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRotation.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRotation.m_fZ, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRotation.m_fW, nullptr);
}

oCVec2 Lerp(const oCVec2& a_rA, const oCVec2& a_rB, float a_fWeight)
{
    return oCVec2(oBlendSettingsValue(a_rA.m_fX, a_rB.m_fX, a_fWeight),
                  oBlendSettingsValue(a_rA.m_fY, a_rB.m_fY, a_fWeight));
}

void SetDefaultMap(oCTResourceRef<oCTexture>& a_rRef, const char* a_pPath)
{
    // The held texture goes before the path changes: AcquireResources resolves only a reference
    // without a resource, so a texture left from the former path would be used in place of the new
    // one.
    a_rRef.ReleaseResource();
    a_rRef.Set(oSStringRef("shaders"), oSStringRef(a_pPath));
}
} // namespace oQ1LookSettingsImpl

// --- ambient ----------------------------------------------------------------------

void oCQ1AmbientSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 ambient settings"));
    // The minor number is what Serialize compares against. A field added to the stream needs a
    // higher VersionMinor and a branch there for streams that lack it.
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1AmbientSettings::oCQ1AmbientSettings()
{
    oQ1LookSettingsImpl::SetDefaultMap(m_rRadianceMap, DefaultRadianceMap);
    oQ1LookSettingsImpl::SetDefaultMap(m_rIrradianceMap, DefaultIrradianceMap);
}

bool oCQ1AmbientSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oQ1LookSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = MinorOf(a_rSerializer, ClassId, VersionMinor);
    if (!m_rRadianceMap.Serialize(a_rSerializer) || !m_rIrradianceMap.Serialize(a_rSerializer) ||
        !SerializeColor(a_rSerializer, m_cColor) || !a_rSerializer.SerializeFloat(&m_fIntensity, nullptr))
        return false;
    // Minor 0 streams end after m_fIntensity. The forward intensity then copies it, so a record
    // stored with 0.6 gets 0.6 for both; reading on would take bytes that belong to whatever
    // follows.
    if (uMinor >= 1)
        return a_rSerializer.SerializeFloat(&m_fForwardIntensity, nullptr);
    m_fForwardIntensity = m_fIntensity;
    return true;
}

// Resolves the two map references and points both ends of each map pair at the result. A reference
// that already has its resource is not resolved again, and one that still has none afterwards
// leaves its pair as it was.
void oCQ1AmbientSettings::AcquireResources()
{
    if (m_rRadianceMap.GetResource() == nullptr)
        m_rRadianceMap.Resolve();
    if (oCTexture* pRadiance = m_rRadianceMap.GetResource())
    {
        // From and To start as the same texture, so mixing them gives that texture at whatever
        // m_fMapMix holds until a blend brings in another map.
        m_pRadianceMapFrom.Assign(pRadiance);
        m_pRadianceMapTo.Assign(pRadiance);
    }
    if (m_rIrradianceMap.GetResource() == nullptr)
        m_rIrradianceMap.Resolve();
    if (oCTexture* pIrradiance = m_rIrradianceMap.GetResource())
    {
        m_pIrradianceMapFrom.Assign(pIrradiance);
        m_pIrradianceMapTo.Assign(pIrradiance);
    }
}

void oCQ1AmbientSettings::ReleaseResources()
{
    // The pairs hold the textures separately from the map references, so both have to be let go.
    // After this, a blend from this record has no maps to hand over until AcquireResources runs
    // again.
    m_pRadianceMapFrom.Release();
    m_pRadianceMapTo.Release();
    m_pIrradianceMapFrom.Release();
    m_pIrradianceMapTo.Release();
    m_rRadianceMap.ReleaseResource();
    m_rIrradianceMap.ReleaseResource();
}

void oCQ1AmbientSettings::ResetToDefaults()
{
    // Only the references return to the default paths here. The From and To pairs keep their
    // textures until the next AcquireResources or blend.
    oQ1LookSettingsImpl::SetDefaultMap(m_rRadianceMap, DefaultRadianceMap);
    oQ1LookSettingsImpl::SetDefaultMap(m_rIrradianceMap, DefaultIrradianceMap);
    m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_fIntensity = 1.0f;
    m_fForwardIntensity = 1.0f;
}

void oCQ1AmbientSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCQ1AmbientSettings>(
        a_rOther, a_fWeight, [this](const oCQ1AmbientSettings& a_rTheirs, float a_fW) {
            m_cColor = oCColor::Lerp(m_cColor, a_rTheirs.m_cColor, a_fW);
            m_fIntensity = oBlendSettingsValue(m_fIntensity, a_rTheirs.m_fIntensity, a_fW);
            m_fForwardIntensity = oBlendSettingsValue(m_fForwardIntensity, a_rTheirs.m_fForwardIntensity, a_fW);
            // Textures are not mixed here: the record keeps two maps and the weight between them.
            // One pair is all it can hold, so a later blend replaces To and the mix. Blending B at
            // 0.5 and then C at 0.25 into A leaves From as A, To as C and the mix at 0.25.
            m_fMapMix = a_fW;
            // At full weight the other record replaces this one, so its map becomes From as well
            // and a following blend starts from it. The comparison is exact: at 0.99 From stays
            // and only To changes.
            if (a_fW == 1.0f)
            {
                m_pIrradianceMapFrom.Assign(a_rTheirs.m_pIrradianceMapFrom.Get());
                m_pRadianceMapFrom.Assign(a_rTheirs.m_pRadianceMapFrom.Get());
            }
            // To takes the other record's From, its own map, not its To, which may be left over
            // from a blend made into that record.
            m_pIrradianceMapTo.Assign(a_rTheirs.m_pIrradianceMapFrom.Get());
            m_pRadianceMapTo.Assign(a_rTheirs.m_pRadianceMapFrom.Get());
        });
}

// --- sky --------------------------------------------------------------------------

void oIQ1SkySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 sky settings"));
    a_pClass->SetVersion(1, 0);
}

void oCQ1OriginalSkySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 original sky settings"));
    a_pClass->SetVersion(1, 0);
}

void oCQ1RemasterSkySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 remaster sky settings"));
    a_pClass->SetVersion(1, 0);
}

bool oIQ1SkySettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oQ1LookSettingsImpl;
    return oIRenderPipelineSettings::Serialize(a_rSerializer) && SerializeColor(a_rSerializer, m_cSkyColor) &&
           SerializeColor(a_rSerializer, m_cCloudColor) && a_rSerializer.SerializeFloat(&m_fCloudSpeed, nullptr);
}

void oIQ1SkySettings::ResetToDefaults()
{
    m_cSkyColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_cCloudColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_fCloudSpeed = 1.0f;
}

void oIQ1SkySettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    // Both sky classes share the layout; a record blends only with its own
    // class.
    if (!IsSameClass(a_rOther))
        return;
    // static_cast checks nothing at run time, so the class test above has to come first. An
    // original sky record therefore never takes values from a remaster one.
    const auto& rTheirs = static_cast<const oIQ1SkySettings&>(a_rOther);
    m_cSkyColor = oCColor::Lerp(m_cSkyColor, rTheirs.m_cSkyColor, a_fWeight);
    m_cCloudColor = oCColor::Lerp(m_cCloudColor, rTheirs.m_cCloudColor, a_fWeight);
    m_fCloudSpeed = oBlendSettingsValue(m_fCloudSpeed, rTheirs.m_fCloudSpeed, a_fWeight);
}

// --- fog --------------------------------------------------------------------------

void oCQ1FogSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 fog settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCQ1FogSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oQ1LookSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = MinorOf(a_rSerializer, ClassId, VersionMinor);
    if (!SerializeColor(a_rSerializer, m_cColor) || !a_rSerializer.SerializeFloat(&m_fFarDistance, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fNearDistance, nullptr) || !oSerializeVec2(a_rSerializer, m_v2HeightRange))
        return false;
    // The height colour arrived in minor 2 but sits before the falloff, which arrived in minor 1,
    // so the tests must run in this order. A minor 1 stream goes straight from the height range to
    // the falloff; its height colour is copied from m_cColor, giving one colour throughout.
    if (uMinor >= 2)
    {
        if (!SerializeColor(a_rSerializer, m_cHeightColor))
            return false;
    }
    else
        m_cHeightColor = m_cColor;
    if (uMinor >= 1)
        return oSerializeVec2(a_rSerializer, m_v2FalloffPower);
    // Reached only for minor 0, which stores no falloff: m_v2FalloffPower keeps the value it had
    // before the read, (1, 1) after a reset.
    return true;
}

void oCQ1FogSettings::ResetToDefaults()
{
    m_cColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_fFarDistance = 5000.0f;
    m_fNearDistance = 0.0f;
    m_cHeightColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_v2HeightRange = oCVec2(-1000.0f, -100.0f);
    m_v2FalloffPower = oCVec2(1.0f, 1.0f);
}

void oCQ1FogSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCQ1FogSettings>(a_rOther, a_fWeight, [this](const oCQ1FogSettings& a_rTheirs, float a_fW) {
        using oQ1LookSettingsImpl::Lerp;
        m_cColor = oCColor::Lerp(m_cColor, a_rTheirs.m_cColor, a_fW);
        m_fFarDistance = oBlendSettingsValue(m_fFarDistance, a_rTheirs.m_fFarDistance, a_fW);
        m_fNearDistance = oBlendSettingsValue(m_fNearDistance, a_rTheirs.m_fNearDistance, a_fW);
        m_cHeightColor = oCColor::Lerp(m_cHeightColor, a_rTheirs.m_cHeightColor, a_fW);
        // Both ends of the height range are blended separately, as are the two falloff powers.
        m_v2HeightRange = Lerp(m_v2HeightRange, a_rTheirs.m_v2HeightRange, a_fW);
        m_v2FalloffPower = Lerp(m_v2FalloffPower, a_rTheirs.m_v2FalloffPower, a_fW);
    });
}

void oCQ1OriginalFogSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 original fog settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCQ1OriginalFogSettings::Serialize(oISerializer& a_rSerializer)
{
    // The far distance is stored before the near one, as in oCQ1FogSettings. Swapping the two
    // calls would exchange the distances of existing records without any read failing.
    return oIRenderPipelineSettings::Serialize(a_rSerializer) &&
           oQ1LookSettingsImpl::SerializeColor(a_rSerializer, m_cColor) &&
           a_rSerializer.SerializeFloat(&m_fFarDistance, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fNearDistance, nullptr);
}

void oCQ1OriginalFogSettings::ResetToDefaults()
{
    m_cColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_fFarDistance = 5000.0f;
    m_fNearDistance = 0.0f;
}

void oCQ1OriginalFogSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCQ1OriginalFogSettings>(
        a_rOther, a_fWeight, [this](const oCQ1OriginalFogSettings& a_rTheirs, float a_fW) {
            m_cColor = oCColor::Lerp(m_cColor, a_rTheirs.m_cColor, a_fW);
            m_fFarDistance = oBlendSettingsValue(m_fFarDistance, a_rTheirs.m_fFarDistance, a_fW);
            m_fNearDistance = oBlendSettingsValue(m_fNearDistance, a_rTheirs.m_fNearDistance, a_fW);
        });
}

// --- directional ------------------------------------------------------------------

oCQ1DirectionalSettings::oSLitValues& oCQ1DirectionalSettings::LastLitValues()
{
    // One instance, made on the first call and shared by all directional records. BlendFrom writes
    // it and ResetToDefaults reads it, without locking, so both belong on one thread.
    static oSLitValues s_oValues;
    return s_oValues;
}

void oCQ1DirectionalSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 directional settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1DirectionalSettings::oCQ1DirectionalSettings()
{
    // The starting values depend on when the record is made: colour, rotation and extent come from
    // the last lit values at that moment.
    ResetToDefaults();
}

bool oCQ1DirectionalSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oQ1LookSettingsImpl;
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = MinorOf(a_rSerializer, ClassId, VersionMinor);
    if (!SerializeColor(a_rSerializer, m_cColor) || !SerializeRotation(a_rSerializer, m_qRotation) ||
        !a_rSerializer.SerializeFloat(&m_fIntensity, nullptr))
        return false;
    // Minor 0 has no extent. The read still succeeds and m_fExtent keeps its present value.
    return uMinor < 1 || a_rSerializer.SerializeFloat(&m_fExtent, nullptr);
}

void oCQ1DirectionalSettings::ResetToDefaults()
{
    // A reset record has intensity 0 but keeps the colour, direction and extent last stored by a
    // blend. A light fading out towards it dims in place instead of turning to some fixed default
    // direction.
    const oSLitValues& rLast = LastLitValues();
    m_cColor = rLast.m_cColor;
    m_qRotation = rLast.m_qRotation;
    m_fExtent = rLast.m_fExtent;
    m_fIntensity = 0.0f;
}

void oCQ1DirectionalSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCQ1DirectionalSettings>(
        a_rOther, a_fWeight, [this](const oCQ1DirectionalSettings& a_rTheirs, float a_fW) {
            // Both tests are taken before m_fIntensity is blended below, since the choice of
            // branch and the storing at the end must see the intensity from before this blend.
            const bool bMineDark = m_fIntensity < DarkIntensity;
            const bool bTheirsDark = a_rTheirs.m_fIntensity < DarkIntensity;
            // A dark light has no visible colour or direction worth blending, so the other's are
            // taken whole, whatever the weight. From intensity 0 towards a light of 2, the new
            // direction applies at once and only the intensity fades in. If only the other is
            // dark, neither branch runs and this record's values stay.
            if (bMineDark)
            {
                m_cColor = a_rTheirs.m_cColor;
                m_qRotation = a_rTheirs.m_qRotation;
                m_fExtent = a_rTheirs.m_fExtent;
            }
            else if (!bTheirsDark)
            {
                m_cColor = oCColor::Lerp(m_cColor, a_rTheirs.m_cColor, a_fW);
                m_fExtent = oBlendSettingsValue(m_fExtent, a_rTheirs.m_fExtent, a_fW);
                // Slerp writes into m_qRotation, so the start rotation is passed as a copy that
                // the result cannot overwrite while it is being computed.
                oCQuaternion qFrom = m_qRotation;
                m_qRotation.Slerp(qFrom, a_rTheirs.m_qRotation, a_fW);
            }
            m_fIntensity = oBlendSettingsValue(m_fIntensity, a_rTheirs.m_fIntensity, a_fW);
            // Stored only when one side is dark, that is while a light fades in or out. By now the
            // fields hold the lit side's values, or the other record's if both are dark. A blend
            // between two lit records leaves the shared values alone.
            if (bMineDark || bTheirsDark)
            {
                oSLitValues& rLast = LastLitValues();
                rLast.m_cColor = m_cColor;
                rLast.m_qRotation = m_qRotation;
                rLast.m_fExtent = m_fExtent;
            }
        });
}

// --- level of detail --------------------------------------------------------------

void oCQ1LoDSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 LoD settings"));
    a_pClass->SetVersion(1, 0);
}

bool oCQ1LoDSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIRenderPipelineSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fStartDistance, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fEndDistance, nullptr);
}

void oCQ1LoDSettings::ResetToDefaults()
{
    // The same 5 and 35 that oCQ1RenderPipeline starts m_v2LoDDistances with, so a reset record
    // matches a pipeline no settings have reached yet.
    m_fStartDistance = 5.0f;
    m_fEndDistance = 35.0f;
}

void oCQ1LoDSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    BlendFromSameClass<oCQ1LoDSettings>(a_rOther, a_fWeight, [this](const oCQ1LoDSettings& a_rTheirs, float a_fW) {
        // Start and end are blended independently; nothing here enforces that the start stays
        // below the end, so the records supplying them must keep that order.
        m_fStartDistance = oBlendSettingsValue(m_fStartDistance, a_rTheirs.m_fStartDistance, a_fW);
        m_fEndDistance = oBlendSettingsValue(m_fEndDistance, a_rTheirs.m_fEndDistance, a_fW);
    });
}
