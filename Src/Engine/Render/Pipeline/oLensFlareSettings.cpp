/*
 * Turns lens flare settings into screen quads: a halo whose size follows a world-space radius, and
 * an advanced quad whose position and size are worked out on the screen. Settings load themselves
 * through versioned Serialize methods, clamp the values they read and resolve their material and
 * texture. A runtime takes that pair in OnSettingsSet. When AppendQuads is called it copies the
 * light's record from its source, tests it against colour, angle and depth, projects it and
 * appends at most one quad to the mesh. The curve, clamp, projection and quad helpers are shared
 * by both kinds, so a change to one shows in both.
 */
#include "Engine/Render/Pipeline/oLensFlareSettings.h"

#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oILensFlareRsSettings, oILensFlareRsSettings::ClassId, oIRsSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCHaloLensFlareSettings, oCHaloLensFlareSettings::ClassId, oILensFlareRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAdvancedLensRenderQuadParam, oCAdvancedLensRenderQuadParam::ClassId, oCNullClass,
                            oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCAdvancedLensFlareSettings, oCAdvancedLensFlareSettings::ClassId, oILensFlareRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oILensFlareRsRuntime, oILensFlareRsRuntime::ClassId, oIRsRuntime, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCHaloLensFlareRuntime, oCHaloLensFlareRuntime::ClassId, oILensFlareRsRuntime,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAdvancedLensFlareRuntime, oCAdvancedLensFlareRuntime::ClassId, oILensFlareRsRuntime,
                            oEMetaRoute::Virtual)

namespace oLensFlareImpl
{
// Upper limit of the angle maxima, since acos gives angles from 0 to Pi.
constexpr float Pi = 3.14159265358979f;

// A float member with its identifier and, when given, its label.
template<class C>
oIMetaField* AddFloat(std::uint32_t a_uId, const char* a_pName, std::uint32_t a_uOffset, const char* a_pLabel)
{
    oIMetaField* pField = oCreateMetaAttribute<float, C>(a_uId, oSStringRef(a_pName), a_uOffset);
    if (a_pLabel != nullptr)
        pField->SetLabel(oSStringRef(a_pLabel));
    // The field is returned so that the caller can hang a min or clamp constraint on it.
    return pField;
}

// The curve in its own form, or from minor a_uOldUpTo down in the older
// ramp form.
bool SerializeCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve, bool a_bOldForm)
{
    // Callers pass a_bOldForm only while reading, so the ramp form is never written.
    return a_bOldForm ? oReadFloatRampAsCurve(a_rSerializer, a_rCurve) : a_rCurve.Serialize(a_rSerializer);
}

// The point through the matrix as a row vector with w 1, divided by w;
// false when w is (nearly) 0.
bool ProjectToScreen(const oCMatrix4& a_rm4, const oCVec3& a_rv3, oCVec3& a_rv3Out)
{
    const oCVec4 v4 = a_rm4.TransformVec4(oCVec4(a_rv3.m_fX, a_rv3.m_fY, a_rv3.m_fZ, 1.0f));
    // Written as a negated comparison so that a NaN w fails as well. A negative w passes, so
    // callers still test the depth of the result themselves. On failure a_rv3Out is left
    // untouched.
    if (!(std::fabs(v4.m_fW) > 1e-7f))
        return false;
    a_rv3Out = oCVec3(v4.m_fX / v4.m_fW, v4.m_fY / v4.m_fW, v4.m_fZ / v4.m_fW);
    return true;
}

float Clamp01(float a_fValue)
{
    // NaN fails the first comparison and gives 0, so a curve is never evaluated at NaN through
    // this helper.
    return a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f;
}
} // namespace oLensFlareImpl

// --- shared helpers

bool oReadFloatRampAsCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve)
{
    // The ramp is read completely into a local first, so a failed read leaves the curve as it was.
    oCFloatRamp oRamp;
    if (!oRamp.Serialize(a_rSerializer))
        return false;
    oCTVector<oCVec2> vPoints;
    for (std::uint32_t i = 0; i < oRamp.GetKeyCount(); ++i)
    {
        const oSTRampKey<float>& rKey = oRamp.GetKey(i);
        // Keys with an infinite or NaN coordinate are dropped and the others keep their order.
        // Three keys with one NaN value give a curve of two points.
        if (std::isfinite(rKey.m_fX) && std::isfinite(rKey.m_Value))
            vPoints.Add(oCVec2(rKey.m_fX, rKey.m_Value));
    }
    a_rCurve.SetFromPoints(vPoints.Data(), vPoints.Count());
    return true;
}

void oResetLensCurve(oCControlPointCurve& a_rCurve)
{
    // Both keys have the height 1, so an unedited curve leaves the size it multiplies unchanged
    // over the whole input range 0 to 1.
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, 1.0f), oCVec2(1.0f, 1.0f)};
    a_rCurve.SetFromPoints(av2Keys, 2);
    a_rCurve.SetRange(0.0f, 1.0f);
}

void oClampLensValue(float& a_rfValue, float a_fLo, float a_fHi)
{
    // The negated test sends NaN to a_fLo. Infinity ends at a_fHi, and a value equal to a limit
    // stays as it is.
    if (!(a_rfValue >= a_fLo))
        a_rfValue = a_fLo;
    else if (a_rfValue > a_fHi)
        a_rfValue = a_fHi;
}

void oILensFlareRsSettings::AppendLabel(oCTString<char>& a_rOut) const
{
    // The label of an entry is the path of its texture, so entries that share a texture read the
    // same.
    a_rOut.Append(GetTextureRef().GetPath());
}

oCMaterial* oILensFlareRsSettings::GetMaterialResource()
{
    // Resolves on demand: only a reference that names something but holds no resource is resolved.
    // If that yields nothing, null is returned and the next call tries again.
    oCTResourceRef<oCMaterial>& rRef = GetMaterialRef();
    if (rRef.GetResource() == nullptr && !rRef.IsEmpty())
        rRef.Resolve();
    return rRef.GetResource();
}

oCTexture* oILensFlareRsSettings::GetTextureResource()
{
    // Follows the same on-demand rule as the material. An empty reference is never resolved and
    // gives whatever it holds.
    oCTResourceRef<oCTexture>& rRef = GetTextureRef();
    if (rRef.GetResource() == nullptr && !rRef.IsEmpty())
        rRef.Resolve();
    return rRef.GetResource();
}

void oILensFlareRsSettings::ResolveResources()
{
    // Unlike the two getters, this resolves even when a resource is already held, because a load
    // may have just put a new path into the reference.
    if (!GetMaterialRef().IsEmpty())
        GetMaterialRef().Resolve();
    if (!GetTextureRef().IsEmpty())
        GetTextureRef().Resolve();
}

// --- halo

void oCHaloLensFlareSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using namespace oLensFlareImpl;
    using C = oCHaloLensFlareSettings;
    a_pClass->SetLabel(oSStringRef("Halo lens flare"));
    // VersionMinor is also what Serialize takes as its version when writing, so a new stored
    // member needs both the raised number and a version test in Serialize.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCColor, C>(132509485, oSStringRef("m_oColor"), oMETA_OFFSETOF(C, m_oColor));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(AddFloat<C>(132509483, "m_fSize", oMETA_OFFSETOF(C, m_fSize), nullptr),
                                                    0.0f);
    AddFloat<C>(132509487, "m_fRotation", oMETA_OFFSETOF(C, m_fRotation), nullptr);
    AddFloat<C>(132509484, "m_fAspectRatio", oMETA_OFFSETOF(C, m_fAspectRatio), "Width/height ratio");
    oCreateMetaAttribute<oCVec2, C>(149074413, oSStringRef("m_v2TextureClamp"), oMETA_OFFSETOF(C, m_v2TextureClamp))
        ->SetLabel(oSStringRef("Texture clamp"));
    oCreateMetaAttribute<oCVec3, C>(132509486, oSStringRef("m_v3WorldOffset"), oMETA_OFFSETOF(C, m_v3WorldOffset));
    oCreateMetaAttribute<oCControlPointCurve, C>(132751482, oSStringRef("m_oIntensityToRadius"),
                                                 oMETA_OFFSETOF(C, m_oIntensityToRadius));
    oCreateMetaAttribute<oCControlPointCurve, C>(197297629, oSStringRef("m_oAngleToRadius"),
                                                 oMETA_OFFSETOF(C, m_oAngleToRadius));
}

oCHaloLensFlareSettings::oCHaloLensFlareSettings()
{
    m_rMaterial.Set(oSStringRef(DefaultMaterialCategory), oSStringRef(DefaultMaterialPath));
    // With both curves flat at 1, the radius of a new halo is simply m_fSize, whatever the
    // intensity and angle.
    oResetLensCurve(m_oIntensityToRadius);
    oResetLensCurve(m_oAngleToRadius);
}

oIMetaClass* oCHaloLensFlareSettings::GetRuntimeMetaClass() const
{
    // The class named here must stay the halo runtime: its AppendQuads casts its settings to
    // oCHaloLensFlareSettings without a check.
    return oCHaloLensFlareRuntime::GetStaticMetaClass();
}

bool oCHaloLensFlareSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oLensFlareImpl;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Minors up to 3 hold the two curves as ramps. A minor 1 stream has ramps and no texture
    // clamp, minor 3 has ramps and the clamp, and minor 4 has curves in their own form.
    const bool bOldCurves = !bWriting && uMinor <= 3;
    // The order of these calls is the stored layout and must not change. The chain stops at the
    // first failure, and the members after it keep the values they had, as does m_v2TextureClamp
    // when the minor is below 2.
    const bool bDone = a_rSerializer.SerializeFloat(&m_fSize, nullptr) && m_rMaterial.Serialize(a_rSerializer) &&
                       m_rTexture.Serialize(a_rSerializer) && oSerializeVec4(a_rSerializer, m_oColor) &&
                       a_rSerializer.SerializeFloat(&m_fAspectRatio, nullptr) &&
                       oSerializeVec3(a_rSerializer, m_v3WorldOffset) &&
                       a_rSerializer.SerializeFloat(&m_fRotation, nullptr) &&
                       SerializeCurve(a_rSerializer, m_oIntensityToRadius, bOldCurves) &&
                       (!(bWriting || uMinor >= 2) || oSerializeVec2(a_rSerializer, m_v2TextureClamp)) &&
                       SerializeCurve(a_rSerializer, m_oAngleToRadius, bOldCurves);
    if (!bWriting)
    {
        // Runs after a failed read too. Only the lower limit matters for finite sizes: -2 and NaN
        // become 0, and infinity becomes the largest float.
        oClampLensValue(m_fSize, 0.0f, 3.4028235e38f);
        ResolveResources();
    }
    return bDone;
}

// --- advanced

void oCAdvancedLensRenderQuadParam::RegisterMembers(oCMetaClass* a_pClass)
{
    using namespace oLensFlareImpl;
    using C = oCAdvancedLensRenderQuadParam;
    a_pClass->SetLabel(oSStringRef("Advanced lens quad"));
    // The angle limits and the two size limits below are repeated in Serialize for values read
    // from a stream. Change them in both places.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(
        AddFloat<C>(239194156, "m_fEmissionAngleMax", oMETA_OFFSETOF(C, m_fEmissionAngleMax), "Emission max"), 0.01f,
        Pi);
    oCreateMetaAttribute<oCControlPointCurve, C>(239194157, oSStringRef("m_oEmissionAngleIntensity"),
                                                 oMETA_OFFSETOF(C, m_oEmissionAngleIntensity))
        ->SetLabel(oSStringRef("Emission ramp"));
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(
        AddFloat<C>(239194158, "m_fIncidenceAngleMax", oMETA_OFFSETOF(C, m_fIncidenceAngleMax), "Incidence max"),
        0.01f, Pi);
    oCreateMetaAttribute<oCControlPointCurve, C>(239194159, oSStringRef("m_oIncidenceAngleIntensity"),
                                                 oMETA_OFFSETOF(C, m_oIncidenceAngleIntensity))
        ->SetLabel(oSStringRef("Incidence ramp"));
    oCreateMetaAttribute<oCColor, C>(239194160, oSStringRef("m_cColor"), oMETA_OFFSETOF(C, m_cColor))
        ->SetLabel(oSStringRef("Color"));
    oCreateMetaAttribute<oCVec2, C>(239194161, oSStringRef("m_v2TextureClamp"), oMETA_OFFSETOF(C, m_v2TextureClamp))
        ->SetLabel(oSStringRef("Texture clamp"));
    // Half the quad's height in projected units, where the screen spans -1 to 1. With a size
    // factor of 1, a value of 1 reaches from the bottom edge to the top.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(
        AddFloat<C>(239194154, "m_fScreenHalfHeight", oMETA_OFFSETOF(C, m_fScreenHalfHeight), "Screen height"), 0.0f,
        100.0f);
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(
        AddFloat<C>(239194155, "m_fWidthHeightRatio", oMETA_OFFSETOF(C, m_fWidthHeightRatio), "Width/height ratio"),
        0.0f, 100.0f);
    AddFloat<C>(239194151, "m_fImageRotation", oMETA_OFFSETOF(C, m_fImageRotation), "Image rotation");
    AddFloat<C>(239194152, "m_fRotationOffset", oMETA_OFFSETOF(C, m_fRotationOffset), "Rotation offset");
    AddFloat<C>(239194153, "m_fDispersal", oMETA_OFFSETOF(C, m_fDispersal), "Dispersal");
}

oCAdvancedLensRenderQuadParam::oCAdvancedLensRenderQuadParam()
{
    m_rMaterial.Set(oSStringRef(oILensFlareRsSettings::DefaultMaterialCategory),
                    oSStringRef(oILensFlareRsSettings::DefaultMaterialPath));
    oResetLensCurve(m_oEmissionAngleIntensity);
    oResetLensCurve(m_oIncidenceAngleIntensity);
}

bool oCAdvancedLensRenderQuadParam::Serialize(oISerializer& a_rSerializer)
{
    using namespace oLensFlareImpl;
    const bool bWriting = a_rSerializer.IsWriting();
    // The stream starts with this record's own version. When writing, the preset value goes out;
    // when reading, it is replaced by the stored one, which steers the branches below.
    std::uint32_t uVersion = Version;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
        return false;
    // A later form than this code writes cannot be read field by field.
    if (!bWriting && uVersion > Version)
        return false;
    // Versions up to 5 store both curves as ramps. The texture is present from version 1, the
    // texture clamp from 4 and the rotation offset from 5; a member that is not stored keeps its
    // present value.
    const bool bOldCurves = !bWriting && uVersion <= 5;
    bool bDone = m_rMaterial.Serialize(a_rSerializer) &&
                 (!(bWriting || uVersion >= 1) || m_rTexture.Serialize(a_rSerializer)) &&
                 a_rSerializer.SerializeFloat(&m_fEmissionAngleMax, nullptr) &&
                 SerializeCurve(a_rSerializer, m_oEmissionAngleIntensity, bOldCurves) &&
                 a_rSerializer.SerializeFloat(&m_fIncidenceAngleMax, nullptr) &&
                 SerializeCurve(a_rSerializer, m_oIncidenceAngleIntensity, bOldCurves) &&
                 oSerializeVec4(a_rSerializer, m_cColor);
    // Versions 0 and 1 hold a width and a height where later ones hold the half height and the
    // ratio. Width 2 and height 0.5 become a half height of 0.5 and a ratio of 4.
    if (bDone && !bWriting && uVersion < 2)
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        bDone = a_rSerializer.SerializeFloat(&fWidth, nullptr) && a_rSerializer.SerializeFloat(&fHeight, nullptr);
        if (bDone)
        {
            m_fScreenHalfHeight = fHeight;
            // A flat pair keeps the default ratio rather than dividing by 0.
            if (fHeight != 0.0f)
                m_fWidthHeightRatio = fWidth / fHeight;
        }
    }
    else if (bDone)
        bDone = a_rSerializer.SerializeFloat(&m_fScreenHalfHeight, nullptr) &&
                a_rSerializer.SerializeFloat(&m_fWidthHeightRatio, nullptr);
    bDone = bDone && a_rSerializer.SerializeFloat(&m_fImageRotation, nullptr) &&
            a_rSerializer.SerializeFloat(&m_fDispersal, nullptr);
    if (bDone && (bWriting || uVersion >= 3))
    {
        // No member backs this value: it is written as true and discarded on reading. It has to
        // stay, because from version 3 on it holds a place in the stream ahead of the texture
        // clamp and rotation offset.
        bool bDropped = true;
        bDone = a_rSerializer.SerializeBool(&bDropped, nullptr);
    }
    bDone = bDone && (!(bWriting || uVersion >= 4) || oSerializeVec2(a_rSerializer, m_v2TextureClamp)) &&
            (!(bWriting || uVersion >= 5) || a_rSerializer.SerializeFloat(&m_fRotationOffset, nullptr));
    if (!bWriting)
    {
        // The edit constraints hold for stored values too: a maximum of 0
        // would divide the angles by 0.
        oClampLensValue(m_fEmissionAngleMax, 0.01f, Pi);
        // NaN is raised to the lower limit as well, so both maxima are at least 0.01 when
        // AppendQuads divides by them.
        oClampLensValue(m_fIncidenceAngleMax, 0.01f, Pi);
        oClampLensValue(m_fScreenHalfHeight, 0.0f, 100.0f);
        oClampLensValue(m_fWidthHeightRatio, 0.0f, 100.0f);
    }
    // Reached when writing as well as reading, and after a failed field, but not after the early
    // returns for the version.
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
    if (!m_rTexture.IsEmpty())
        m_rTexture.Resolve();
    return bDone;
}

void oCAdvancedLensFlareSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAdvancedLensFlareSettings;
    a_pClass->SetLabel(oSStringRef("Advanced lens flare"));
    oCreateMetaAttribute<oCAdvancedLensRenderQuadParam, C>(6754, oSStringRef("m_oParam"), oMETA_OFFSETOF(C, m_oParam))
        ->SetLabel(oSStringRef("Lens quad parameters"));
}

oIMetaClass* oCAdvancedLensFlareSettings::GetRuntimeMetaClass() const
{
    // Must name the advanced runtime, whose AppendQuads casts its settings to this class
    // unchecked.
    return oCAdvancedLensFlareRuntime::GetStaticMetaClass();
}

// --- runtimes

void oILensFlareRsRuntime::RequestSource(oSLensFlareSource& a_rSource) const
{
    // The record is reset first, so nothing from an earlier request survives. A runtime without a
    // source works with the default record.
    a_rSource = oSLensFlareSource();
    if (m_pSource != nullptr)
        m_pSource->ReadSource(a_rSource);
}

void oILensFlareRsRuntime::OnSettingsSet()
{
    // Needs m_pSettings to be set already. The getters may resolve the references at this point.
    oILensFlareRsSettings* pSettings = static_cast<oILensFlareRsSettings*>(m_pSettings);
    oCMaterial* pMaterial = pSettings->GetMaterialResource();
    oCTexture* pTexture = pSettings->GetTextureResource();
    // The lens layer groups quads by material and texture, so an unchanged pair is left alone.
    if (pMaterial != GetMaterial() || pTexture != GetTexture())
        SetMaterialAndTexture(pMaterial, pTexture);
}

oCVec3 oLensCameraForward(const oCCamera& a_rCamera)
{
    oCVec3 v3Forward = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    // Position and target closer than about 0.0003 give no usable direction; the positive z axis
    // stands in, so that no zero vector is normalized.
    if (v3Forward.SquaredLength() < 1e-7f)
        return oCVec3(0.0f, 0.0f, 1.0f);
    v3Forward.Normalize();
    return v3Forward;
}

bool oIsLensQuadOnScreen(float a_fX, float a_fY, float a_fHalfX, float a_fHalfY)
{
    // Overlap test of an upright box with the -1 to 1 screen, touching edges included. A centre at
    // x 1.2 with half width 0.3 reaches back to 0.9 and passes; with 0.1 it stops at 1.1 and
    // fails. Any NaN fails too.
    return a_fX - a_fHalfX <= 1.0f && a_fY - a_fHalfY <= 1.0f && a_fX + a_fHalfX >= -1.0f && a_fY + a_fHalfY >= -1.0f;
}

void oAppendLensQuad(oSTriangleMesh& a_rMesh, float a_fX, float a_fY, float a_fHalfX, float a_fHalfY,
                     const oCVec2& a_rv2Clamp, float a_fRotation, const oCColor& a_cColor)
{
    const float u = a_rv2Clamp.m_fX, v = a_rv2Clamp.m_fY;
    // The clamp shrinks the quad and its texture window together, which crops the image instead of
    // squeezing it. A clamp of 0.5 halves both half sizes and takes u from 0.25 to 0.75 and v from
    // 0.75 to 0.25; a clamp of 1 shows the whole texture.
    oSVertex* pVertices =
        a_rMesh.AddTexturedQuad(a_fRotation, oCVec2(a_fX, a_fY), oCVec2(a_fHalfX * u, a_fHalfY * v),
                                oCVec4(0.5f - u * 0.5f, 0.5f + v * 0.5f, 0.5f + u * 0.5f, 0.5f - v * 0.5f));
    // The quad call takes no colour, so the tint goes into its four vertices here.
    for (std::uint32_t i = 0; i < 4; ++i)
        pVertices[i].m_cColor = a_cColor;
}

void oCHaloLensFlareRuntime::AppendQuads(oSTriangleMesh& a_rMesh, const oCMatrix4& a_rm4ViewProjection,
                                         const oCCamera& a_rCamera, float a_fAspect, oCTexture*, std::uint8_t)
{
    using namespace oLensFlareImpl;
    oCHaloLensFlareSettings* pSettings = static_cast<oCHaloLensFlareSettings*>(m_pSettings);
    if (pSettings == nullptr)
        return;
    oSLensFlareSource oSource;
    // Comes before the material test, so the source is read even when the runtime has no material
    // and draws nothing.
    RequestSource(oSource);
    if (GetMaterial() == nullptr)
        return;
    const oCColor& rColor = pSettings->m_oColor;
    const float fAlpha = rColor.m_fA * oSource.m_fIntensity;
    // A quad without alpha, or whose colour channels add up to 0, is skipped before any curve or
    // projection work.
    if (fAlpha == 0.0f || rColor.m_fR + rColor.m_fG + rColor.m_fB == 0.0f)
        return;
    // The cosine between the light's direction and the reverse of the view direction, given a unit
    // light direction: 1 when the light shines straight against the view, 0 from the side,
    // negative from behind. m_oAngleToRadius is thus evaluated on a cosine, not on an angle: 60
    // degrees reads it at 0.5, and everything past 90 degrees at 0.
    const float c = -oCVec3::Dot(oSource.m_v3Direction, oLensCameraForward(a_rCamera));
    // A world-space radius: size 2 with curve values 0.5 and 1 gives 1.
    const float fRadius = pSettings->m_fSize * pSettings->m_oIntensityToRadius.Evaluate(Clamp01(oSource.m_fIntensity)).m_fY *
                          pSettings->m_oAngleToRadius.Evaluate(Clamp01(c)).m_fY;
    // Also drops a NaN radius.
    if (!(fRadius > 0.0f))
        return;
    const oCVec3 v3Position = oSource.m_v3Position + pSettings->m_v3WorldOffset;
    oCVec3 v3Centre, v3Side;
    // A centre that cannot be projected or lies beyond depth 1 gives no quad.
    if (!ProjectToScreen(a_rm4ViewProjection, v3Position, v3Centre) || v3Centre.m_fZ > 1.0f)
        return;
    oCVec3 v3Left;
    a_rCamera.GetLeft(v3Left);
    // Projects a second point one radius to the side of the centre. Its distance from the
    // projected centre is the half width, so the halo shrinks with distance under a perspective
    // matrix. Only the length is used, so either side would do.
    if (!ProjectToScreen(a_rm4ViewProjection, v3Position - v3Left * fRadius, v3Side))
        return;
    const float fHalfX = (v3Side - v3Centre).Length();
    // Both screen axes run from -1 to 1 whatever the view's shape, so the height is scaled by the
    // aspect. A half width of 0.1 at aspect 1.5 and ratio 1 gives a half height of 0.15.
    const float fHalfY = fHalfX * a_fAspect * pSettings->m_fAspectRatio;
    if (!oIsLensQuadOnScreen(v3Centre.m_fX, v3Centre.m_fY, fHalfX, fHalfY))
        return;
    oAppendLensQuad(a_rMesh, v3Centre.m_fX, v3Centre.m_fY, fHalfX, fHalfY, pSettings->m_v2TextureClamp,
                    pSettings->m_fRotation, oCColor(rColor.m_fR, rColor.m_fG, rColor.m_fB, fAlpha));
}

void oCAdvancedLensFlareRuntime::AppendQuads(oSTriangleMesh& a_rMesh, const oCMatrix4& a_rm4ViewProjection,
                                             const oCCamera& a_rCamera, float a_fAspect, oCTexture*, std::uint8_t)
{
    using namespace oLensFlareImpl;
    oCAdvancedLensFlareSettings* pSettings = static_cast<oCAdvancedLensFlareSettings*>(m_pSettings);
    if (pSettings == nullptr)
        return;
    const oCAdvancedLensRenderQuadParam& p = pSettings->m_oParam;
    oSLensFlareSource oSource;
    RequestSource(oSource);
    // Rejects zero, negative and NaN intensity in one test.
    if (!(oSource.m_fIntensity > 0.0f))
        return;
    const float fAlpha = p.m_cColor.m_fA * oSource.m_fIntensity;
    if (fAlpha == 0.0f || p.m_cColor.m_fR + p.m_cColor.m_fG + p.m_cColor.m_fB == 0.0f)
        return;
    // Points from the light to the camera. Closer than about 0.0017 it has no reliable direction,
    // and the flare is dropped before the normalize.
    oCVec3 n = a_rCamera.m_v3Position - oSource.m_v3Position;
    if (!(n.SquaredLength() > 3e-6f))
        return;
    n.Normalize();
    // The emission angle: 0 when the light points straight at the camera. Rounding can push the
    // dot product of unit vectors just past 1, where acos gives NaN, hence the clamp.
    const float e = std::acos(std::clamp(oCVec3::Dot(oSource.m_v3Direction, n), -1.0f, 1.0f));
    if (!(e <= p.m_fEmissionAngleMax))
        return;
    // The curve is read at the share of the maximum: an angle of 0.5 with a maximum of 2 reads it
    // at 0.25. The test above keeps the share at 1 or below.
    const float E = p.m_oEmissionAngleIntensity.Evaluate(e / p.m_fEmissionAngleMax).m_fY;
    // The incidence angle lies between the view direction and the direction from the camera to the
    // light, so it is 0 for a light in the middle of the view.
    const float i = std::acos(std::clamp(-oCVec3::Dot(n, oLensCameraForward(a_rCamera)), -1.0f, 1.0f));
    if (!(i <= p.m_fIncidenceAngleMax))
        return;
    const float F = p.m_oIncidenceAngleIntensity.Evaluate(i / p.m_fIncidenceAngleMax).m_fY;
    // Intensity acts twice, on the alpha above and on the size here, while the two curves change
    // only the size. Intensity 0.5 with curve values 1 and 0.5 gives a size factor of 0.25 but
    // halves the alpha.
    const float fSize = oSource.m_fIntensity * E * F;
    oCVec3 v3Light;
    if (!ProjectToScreen(a_rm4ViewProjection, oSource.m_v3Position, v3Light) || v3Light.m_fZ > 1.0f)
        return;
    // Only the light's depth has been tested, not its x and y: a light outside the screen can
    // still have a quad inside it once dispersal has moved the position.
    float x = v3Light.m_fX, y = v3Light.m_fY;
    if (p.m_fRotationOffset != 0.0f)
    {
        const float fCos = std::cos(p.m_fRotationOffset), fSin = std::sin(p.m_fRotationOffset);
        // The old x is needed for both results, so the new one waits in fX until y is done.
        const float fX = x * fCos - y * fSin;
        y = x * fSin + y * fCos;
        x = fX;
    }
    // Dispersal slides the quad along the line through the screen centre: 1 leaves it on the
    // light's (possibly rotated) position, 0 puts it in the centre, and negative values go to the
    // opposite side. A light at (0.6, 0.2) with -0.5 gives (-0.3, -0.1).
    x *= p.m_fDispersal;
    y *= p.m_fDispersal;
    const float fHalfY = p.m_fScreenHalfHeight * fSize;
    // Here the height leads and the width follows, divided by the aspect: half height 0.3 with
    // ratio 1 at aspect 1.5 gives half width 0.2. An aspect of 0 gives width 0 instead of a
    // division by zero.
    const float fHalfX = a_fAspect != 0.0f ? p.m_fWidthHeightRatio * fHalfY / a_fAspect : 0.0f;
    if (!oIsLensQuadOnScreen(x, y, fHalfX, fHalfY))
        return;
    oAppendLensQuad(a_rMesh, x, y, fHalfX, fHalfY, p.m_v2TextureClamp, p.m_fImageRotation,
                    oCColor(p.m_cColor.m_fR, p.m_cColor.m_fG, p.m_cColor.m_fB, fAlpha));
}
