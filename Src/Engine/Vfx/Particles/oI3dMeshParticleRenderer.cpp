/*
 * Turns each live particle of an effect into a transformed copy of a mesh and hands the result to
 * the draw handler. The settings part reads and writes the stored values by version, then resolves
 * the geometry and material and hashes the parameter names, and drawing relies on those hashes.
 * When settings are attached, the renderer takes its own reference on the geometry, which a
 * traverser can later replace. Each draw refills member arrays of matrices, colours and UV
 * offsets, then submits either one instanced primitive or one primitive per particle and part.
 * Primitives point into those arrays, and the per-particle parameter records are kept between
 * draws until they are released.
 */
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Containers/oContainerSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

oMETA_CLASS_DEFINE_CONCRETE(oI3dMeshParticleRendererSettings, oI3dMeshParticleRendererSettings::ClassId,
                            oI3dParticleRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oI3dMeshParticleRenderer, oI3dMeshParticleRenderer::ClassId, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

namespace oMeshParticleImpl
{
// Compared with a squared length, so axes shorter than about 0.0017 count as having no direction.
constexpr float kfShortSq = 0.000003f;

bool Finite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

bool SerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3)
{
    return a_rSerializer.SerializeFloat(&a_rv3.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rv3.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rv3.m_fZ, nullptr);
}

// Reads a stored bool into a local to move the stream past it. Callers invoke it only when
// reading, because a write would emit a value the current layout does not have.
bool DropBool(oISerializer& a_rSerializer)
{
    bool bDropped = false;
    return a_rSerializer.SerializeBool(&bDropped, nullptr);
}

// The four state overrides as an engine fixed array. Reading keeps the
// first four stored words, drops any further ones, and leaves missing ones
// at 2 (no override).
bool SerializeOverrides(oISerializer& a_rSerializer, uint32_t (&a_rauWords)[4])
{
    // Writing stores exactly the four words. Only reading has to cope with other lengths.
    if (a_rSerializer.IsWriting())
        return oTSerializeArray(a_rSerializer, a_rauWords, nullptr);
    a_rSerializer.Comment("typeof(_oCArray)");
    uint32_t uLength = 0;
    // The length comes from the stream, so it is bounded before it drives the loop below.
    if (!a_rSerializer.SerializeUInt32(&uLength, "") || uLength > oVECTOR_MAX_SERIALIZED)
        return false;
    // Words are collected in a local first, so a read that fails part way leaves the caller's
    // overrides untouched. A stored length of 2 with words 1, 0 ends as {1, 0, 2, 2}.
    uint32_t auRead[4] = {2, 2, 2, 2};
    for (uint32_t i = 0; i < uLength; ++i)
    {
        uint32_t uWord = 2;
        if (!a_rSerializer.SerializeUInt32(&uWord, ""))
            return false;
        // Surplus words are still read, since the next field starts after them. With a length of
        // 6, words 4 and 5 are consumed and ignored.
        if (i < 4)
            auRead[i] = uWord;
    }
    std::copy(auRead, auRead + 4, a_rauWords);
    return true;
}

uint32_t IdOf(const oCString& a_rsName)
{
    // Zero stands for "no name" in the settings' identifiers, and Render tests for it before it
    // adds a parameter.
    return a_rsName.IsEmpty() ? 0u : oCHashId(oSStringRef(a_rsName.GetText())).GetHash();
}

oCVec3 UnitOr(const oCVec3& a_v3, const oCVec3& a_v3Fallback)
{
    const float fSq = a_v3.SquaredLength();
    // The comparison is false for a NaN length too, so such an axis also takes the fallback. An
    // axis (0, 0, 2) has a squared length of 4 and is multiplied by 0.5, giving (0, 0, 1).
    return fSq > kfShortSq ? a_v3 * (1.0f / std::sqrt(fSq)) : a_v3Fallback;
}
} // namespace oMeshParticleImpl

void oI3dMeshParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mesh spawner renderer"));
    // Serialize branches on this minor number, so a change to the stored layout needs a higher
    // VersionMinor and a matching branch there.
    a_pClass->SetVersion(1, VersionMinor);
}

bool oI3dMeshParticleRendererSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oI3dParticleRendererSetting::FixupClassName(a_rContext) ||
           oSClassAlias{"oI3dParticleRendererMeshSettings", "oI3dMeshParticleRendererSettings"}.Match(a_rContext);
}

oIMetaClass* oI3dMeshParticleRendererSettings::GetRuntimeMetaClass() const
{
    return oI3dMeshParticleRenderer::GetStaticMetaClass();
}

float oI3dMeshParticleRendererSettings::GetMaxParticleSize(float a_fSize) const
{
    // With a scale of (1, 3, 2) and a size of 4 the result is 3 * 0.5 * 4 = 6.
    return std::max({m_v3Scale.m_fX, m_v3Scale.m_fY, m_v3Scale.m_fZ}) * 0.5f * a_fSize;
}

// The identifiers are derived and not stored. Code that changes a name must call this again, or
// drawing keeps deciding by the old identifier.
void oI3dMeshParticleRendererSettings::RebuildParamIds()
{
    using namespace oMeshParticleImpl;
    m_uColorParamId = IdOf(m_sColorParam);
    m_uLifeParamId = IdOf(m_sLifeParam);
    m_uSizeParamId = IdOf(m_sSizeParam);
    m_uExtraParam1Id = IdOf(m_sExtraParam1);
    m_uExtraParam2Id = IdOf(m_sExtraParam2);
}

// A true answer rules out the instanced path in Render, because one shared draw cannot carry a
// separate parameter record for each particle.
bool oI3dMeshParticleRendererSettings::UsesPerParticleValues() const
{
    if (m_uColorParamId != 0)
        return true;
    for (uint32_t u : m_aeStateOverride)
        if (u != 2)
            return true;
    return false;
}

bool oI3dMeshParticleRendererSettings::Serialize(oISerializer& a_rSerializer)
{
    using namespace oMeshParticleImpl;
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleRendererSetting::Serialize(s))
        return false;
    // Writing uses the current minor, so every "at least" branch below runs and the dropped bools
    // are left out. The branches follow stream order and not version order: the names from minor 7
    // come before the scale from minor 6.
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rGeometry.Serialize(s))
        return false;
    if (!bWriting && uMinor <= 4 && !DropBool(s))
        return false;
    // The finite test runs after the three floats have passed through the serializer, on writing
    // as well as on reading. A NaN or infinite factor would otherwise reach the sines and cosines
    // of every particle.
    if (uMinor >= 1 && (!SerializeVec3(s, m_v3RotationFactor) || !Finite(m_v3RotationFactor) || !m_rMaterial.Serialize(s)))
        return false;
    if (uMinor >= 2 && !s.SerializeString(&m_sColorParam, nullptr))
        return false;
    if (uMinor >= 3 && !SerializeOverrides(s, m_aeStateOverride))
        return false;
    if (uMinor >= 4 && (!s.SerializeString(&m_sLifeParam, nullptr) || !s.SerializeString(&m_sSizeParam, nullptr)))
        return false;
    if (!bWriting && uMinor <= 4 && !DropBool(s))
        return false;
    if (uMinor >= 7 && (!s.SerializeString(&m_sExtraParam1, nullptr) || !s.SerializeString(&m_sExtraParam2, nullptr)))
        return false;
    if (uMinor >= 6)
    {
        if (!SerializeVec3(s, m_v3Scale) || !Finite(m_v3Scale))
            return false;
    }
    else if (!bWriting)
        m_v3Scale = oCVec3(1.0f, 1.0f, 1.0f);
    // Only reading refreshes the resources. What was held before is released first, so an empty
    // reference ends with no resource: without a geometry nothing is drawn, and without a material
    // each part falls back to its mesh's own.
    if (!bWriting)
    {
        m_rGeometry.ReleaseResource();
        if (!m_rGeometry.IsEmpty())
            m_rGeometry.Resolve();
        m_rMaterial.ReleaseResource();
        if (!m_rMaterial.IsEmpty())
            m_rMaterial.Resolve();
        // Must follow the name reads above, since the identifiers are hashed from the names just
        // loaded.
        RebuildParamIds();
    }
    return true;
}

// --- runtime -------------------------------------------------------------------

oI3dMeshParticleRenderer::oI3dMeshParticleRenderer(const oI3dMeshParticleRenderer& a_rOther)
    : oI3dParticleRenderer(a_rOther)
{
    // Only the geometry is shared, through its own counted reference. The record pointers are
    // owned and deleted by each renderer, so copying them would free the same records twice.
    m_pGeometry.Assign(a_rOther.m_pGeometry.Get());
}

oI3dMeshParticleRenderer::~oI3dMeshParticleRenderer()
{
    ReleaseParticleData();
    m_pGeometry.Release();
}

void oI3dMeshParticleRenderer::OnSettingsSet()
{
    oI3dParticleRenderer::OnSettingsSet();
    const auto* pSetting = static_cast<const oI3dMeshParticleRendererSettings*>(GetRendererSetting());
    // Render draws this member and not the setting's reference, which lets SetGeometry change one
    // renderer without touching the shared settings. The material, in contrast, is looked up in
    // the settings on each draw.
    m_pGeometry.Assign(pSetting->m_rGeometry.GetResource());
}

void oI3dMeshParticleRenderer::OnEffectStop(bool a_bClear)
{
    // A stop that does not clear keeps the records, so later draws can go on using them.
    if (a_bClear)
        ReleaseParticleData();
}

void oI3dMeshParticleRenderer::ReleaseParticleData()
{
    // The vector holds plain pointers and does not free what they point to. The handle arrays are
    // emptied along with it because their entries belong to the deleted records' parameter sets
    // and are matched to records by index.
    for (oSParticleRecord* p : m_vpRecords)
        delete p;
    m_vpRecords.Clear();
    m_vpColorParams.Clear();
    m_vpLifeParams.Clear();
    m_vpSizeParams.Clear();
}

namespace oMeshParticleImpl
{
// The particle's own unit frame: Z and Y0 from its axes (normalised, or the
// unit axes when too short), X = Y0 x Z, Y = Z x X.
inline void LocalFrame(const oSParticle& a_rParticle, oCVec3& a_rX, oCVec3& a_rY, oCVec3& a_rZ)
{
    a_rZ = UnitOr(a_rParticle.m_v3AxisZ, oCVec3(0.0f, 0.0f, 1.0f));
    const oCVec3 y0 = UnitOr(a_rParticle.m_v3AxisY, oCVec3(0.0f, 1.0f, 0.0f));
    // The cross products are not normalised again, so X and Y have unit length only if the two
    // axes are perpendicular. With the fallbacks Y0 = (0, 1, 0) and Z = (0, 0, 1), X is (1, 0, 0)
    // and Y is (0, 1, 0).
    a_rX = oCVec3::Cross(y0, a_rZ);
    a_rY = oCVec3::Cross(a_rZ, a_rX);
}

// The node's matrix w as four rows whose fourth lanes are 0, 0, 0 and 1: a
// frame stored through them gets the last column of an affine matrix
// whatever w holds there. Read once per draw; the particles' rows are then
// sums of these rows scaled by their three components (the translation
// adds the fourth), four lanes at a time.
struct oSNodeRows
{
#if defined(__SSE2__)
    __m128 m_av[4];
#else
    float m_aaf[4][4];
#endif
};

inline oSNodeRows NodeRows(const float* w)
{
    oSNodeRows oRows;
#if defined(__SSE2__)
    for (int r = 0; r < 4; ++r)
        oRows.m_av[r] = _mm_setr_ps(w[4 * r], w[4 * r + 1], w[4 * r + 2], r == 3 ? 1.0f : 0.0f);
#else
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            oRows.m_aaf[r][c] = c < 3 ? w[4 * r + c] : (r == 3 ? 1.0f : 0.0f);
#endif
    return oRows;
}

// Rows X, Y, Z (directions) and T (a point) of a frame, placed by the node,
// into the 16 floats at a_pOut.
inline void StoreFrame(const oSNodeRows& a_rNode, const oCVec3& a_rX, const oCVec3& a_rY, const oCVec3& a_rZ,
                       const oCVec3& a_rT, float* a_pOut)
{
#if defined(__SSE2__)
    const __m128* n = a_rNode.m_av;
    auto Row = [n](const oCVec3& a_v3) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a_v3.m_fX), n[0]), _mm_mul_ps(_mm_set1_ps(a_v3.m_fY), n[1])),
                          _mm_mul_ps(_mm_set1_ps(a_v3.m_fZ), n[2]));
    };
    // Unaligned stores, so the output floats need no 16-byte alignment.
    _mm_storeu_ps(a_pOut, Row(a_rX));
    _mm_storeu_ps(a_pOut + 4, Row(a_rY));
    _mm_storeu_ps(a_pOut + 8, Row(a_rZ));
    // Only the position row adds the node's translation; directions must not move with it. With an
    // unrotated node at (10, 0, 0), the position (1, 2, 3) becomes (11, 2, 3, 1), the last 1
    // coming from the node's fourth row.
    _mm_storeu_ps(a_pOut + 12, _mm_add_ps(Row(a_rT), n[3]));
#else
    const oCVec3* apRows[4] = {&a_rX, &a_rY, &a_rZ, &a_rT};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const oCVec3& v = *apRows[r];
            const float f = v.m_fX * a_rNode.m_aaf[0][c] + v.m_fY * a_rNode.m_aaf[1][c] + v.m_fZ * a_rNode.m_aaf[2][c];
            a_pOut[4 * r + c] = r == 3 ? f + a_rNode.m_aaf[3][c] : f;
        }
#endif
}
} // namespace oMeshParticleImpl

// Gives the placed frame before the setting's rotation and scale and the particle's size are
// applied. It shares its two helpers with Render, so both agree on axes and position.
oCMatrix4 oI3dMeshParticleRenderer::ParticleFrame(const oSParticle& a_rParticle, const oCMatrix4& a_rWorld)
{
    using namespace oMeshParticleImpl;
    oCVec3 x, y, z;
    LocalFrame(a_rParticle, x, y, z);
    oCMatrix4 m4Out;
    StoreFrame(NodeRows(a_rWorld.m_afValues), x, y, z, a_rParticle.m_v3Position, m4Out.m_afValues);
    return m4Out;
}

bool oC3dMeshParticleRendererGeomTraverser::Visit(oIRsRuntime* a_pRuntime)
{
    // The exact class hash is what makes the static cast valid. A runtime reporting another hash
    // is passed over.
    if (a_pRuntime != nullptr && a_pRuntime->GetClassHash() == oI3dMeshParticleRenderer::ClassId)
        static_cast<oI3dMeshParticleRenderer*>(a_pRuntime)->SetGeometry(m_pGeometry.Get());
    return true;
}

bool oI3dMeshParticleRenderer::Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder)
{
    const auto* pSetting = static_cast<const oI3dMeshParticleRendererSettings*>(GetRendererSetting());
    oCParticleTank& rTank = a_rHolder.GetTank();
    oI3dGraphNode* pNode = a_rHolder.GetNode();
    oCGeometry* pGeometry = m_pGeometry.Get();
    const uint32_t n = rTank.GetLiveCount();
    if (pSetting == nullptr || n == 0 || pGeometry == nullptr || pNode == nullptr)
        return false;
    const uint32_t uParts = pGeometry->m_vpMeshes.Count();
    if (uParts == 0)
        return false;
    // n is at most the tank cap and parts are counted in 32 bits: the
    // product fits 64 bits, and a frame that would pass 32 bits draws nothing.
    const uint64_t uBounds = uint64_t(n) * uParts;
    if (uBounds > 0xFFFFFFFFu)
        return false;
    // Primitives carry addresses of elements in these arrays, so all sizes are set before the
    // loop. Growing an array later could move elements that submitted primitives already point to.
    m_vMatrices.Resize(n);
    m_vColors.Resize(n);
    m_vUvOffsets.Resize(n);
    m_vPartBounds.Resize(uint32_t(uBounds));

    const bool bPerParticle = pSetting->UsesPerParticleValues();
    // Five particles of a one-part mesh make one draw of 5 instances, while five of a three-part
    // mesh make 15 primitives. A single particle takes the plain path.
    const bool bInstanced = n >= 2 && !bPerParticle && uParts == 1;
    if (bInstanced || !bPerParticle)
        ReleaseParticleData();
    else
    {
        uint32_t uMask = 0;
        bool bOverrides = false;
        for (uint32_t i = 0; i < 4; ++i)
        {
            // Word 2 means no override, and any other word counts as one, but only word 1 sets a
            // bit. Overrides {2, 1, 0, 1} give the mask 2 + 8 = 10.
            bOverrides = bOverrides || pSetting->m_aeStateOverride[i] != 2;
            if (pSetting->m_aeStateOverride[i] == 1)
                uMask |= 1u << i;
        }
        // Records are only added here, so a draw with fewer particles leaves spare ones for reuse.
        // Parameters and mask are set when a record is created; a change to them takes effect only
        // after the records have been released.
        while (m_vpRecords.Count() < n)
        {
            auto* pRecord = new oSParticleRecord();
            m_vpRecords.Add(pRecord);
            oCShaderParamSet& rSet = pRecord->m_oOverride.m_oPxParams;
            // Each named parameter adds one handle per record, so handle i belongs to record i. An
            // unnamed parameter leaves its array empty.
            if (pSetting->m_uColorParamId != 0)
                m_vpColorParams.Add(rSet.AddVec4Param(oCHashId(oSStringRef(pSetting->m_sColorParam.GetText()))));
            if (pSetting->m_uLifeParamId != 0)
                m_vpLifeParams.Add(rSet.AddFloatParam(oCHashId(oSStringRef(pSetting->m_sLifeParam.GetText()))));
            if (pSetting->m_uSizeParamId != 0)
                m_vpSizeParams.Add(rSet.AddFloatParam(oCHashId(oSStringRef(pSetting->m_sSizeParam.GetText()))));
            if (bOverrides)
                pRecord->m_uOverrideMask = uMask;
        }
    }

    const uint8_t uNodeFlags = pNode->m_uFlags;
    auto Fill = [&](oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart) {
        const oCMesh* pMesh = pGeometry->m_vpMeshes[a_uPart].Get();
        // The setting's material replaces that of every part; without one, the mesh's own is used.
        // If neither exists, the lighting and shadow flags all stay false.
        oCMaterial* pMaterial = pSetting->m_rMaterial.GetResource();
        if (pMaterial == nullptr && pMesh != nullptr)
            pMaterial = pMesh->m_pMaterial.Get();
        a_rPrimitive.m_pPartGeometry = pMesh;
        a_rPrimitive.m_pMaterial = pMaterial;
        a_rPrimitive.m_bUnlit = pMaterial != nullptr && pMaterial->m_eLightingMode == 1;
        a_rPrimitive.m_bReceivesShadows = pMaterial != nullptr &&
                                          (uNodeFlags & oI3dGraphNode::FlagReceivesShadows) != 0 &&
                                          pMaterial->m_eReceiveShadows != 0;
        a_rPrimitive.m_bCastsShadows = pMaterial != nullptr && (uNodeFlags & oI3dGraphNode::FlagCastsShadows) != 0 &&
                                       pMaterial->m_eCastShadows != 0 && pMaterial->CastsShadows();
        a_rPrimitive.m_fMaxDistance = 3.4028235e38f;
    };

    const oCVec3& v3Scale = pSetting->m_v3Scale;
    const oCVec3& v3Rotation = pSetting->m_v3RotationFactor;
    // An all-zero factor turns nothing, so the sines and cosines are skipped for the whole draw.
    const bool bRotates = !(v3Rotation.m_fX == 0.0f && v3Rotation.m_fY == 0.0f && v3Rotation.m_fZ == 0.0f);
    // Turning and scaling act on the particle's own rows, before the node's
    // matrix places them (the same rows as turning and scaling the placed
    // ones: the product is linear in each row).
    const oMeshParticleImpl::oSNodeRows oNode = oMeshParticleImpl::NodeRows(pNode->GetWorldTransform().m_afValues);
    const oSParticle* pParticles = rTank.GetParticles();
    oCMatrix4* pMatrices = m_vMatrices.Data();
    oCColor* pColors = m_vColors.Data();
    oCVec4* pUvOffsets = m_vUvOffsets.Data();
    bool bAccepted = false;
    oSDrawPrimitive oPrimitive;
    for (uint32_t i = 0; i < n; ++i)
    {
        const oSParticle& p = pParticles[i];
        pColors[i] = p.m_oColor;
        pUvOffsets[i] = oCVec4(p.m_v2UvOffset.m_fX, p.m_v2UvOffset.m_fY, 0.0f, 0.0f);
        oCVec3 x, y, z;
        oMeshParticleImpl::LocalFrame(p, x, y, z);
        if (bRotates && p.m_fAngle != 0.0f)
        {
            const oCVec3 v3Angles = v3Rotation * p.m_fAngle;
            const float sx = std::sin(v3Angles.m_fX), cx = std::cos(v3Angles.m_fX);
            const float sy = std::sin(v3Angles.m_fY), cy = std::cos(v3Angles.m_fY);
            const float sz = std::sin(v3Angles.m_fZ), cz = std::cos(v3Angles.m_fZ);
            // Each new row mixes all three old ones, so the old rows are copied before any is
            // overwritten.
            const oCVec3 x0 = x, y0 = y, z0 = z;
            // The turn goes about X, then Y, then Z of the particle's frame. With a factor of (0,
            // 0, 1) and an angle of a quarter turn, x becomes y0, y becomes -x0 and z stays z0.
            x = x0 * (cz * cy) + y0 * (sz * cy) + z0 * (-sy);
            y = x0 * (sy * sx * cz - sz * cx) + y0 * (sy * sx * sz + cz * cx) + z0 * (cy * sx);
            z = x0 * (sy * cx * cz + sz * sx) + y0 * (sy * cx * sz - cz * sx) + z0 * (cy * cx);
        }
        // Size is a half extent, hence the doubling. The width also scales depth, as a particle
        // has only two sizes: size (0.5, 1), factor (1, 1) and scale (1, 2, 1) give row scales 1,
        // 4 and 1.
        const float fWidth = 2.0f * p.m_v2Size.m_fX * p.m_v2SizeFactor.m_fX;
        const float fHeight = 2.0f * p.m_v2Size.m_fY * p.m_v2SizeFactor.m_fY;
        // Scaling comes after the turn, so it acts along the mesh's own turned axes. Scaling first
        // would mix unequal scales between the rows and shear the mesh.
        x *= fWidth * v3Scale.m_fX;
        y *= fHeight * v3Scale.m_fY;
        z *= fWidth * v3Scale.m_fZ;
        oMeshParticleImpl::StoreFrame(oNode, x, y, z, p.m_v3Position, pMatrices[i].m_afValues);
        if (bInstanced)
            continue;
        oSParticleRecord* pRecord = nullptr;
        if (bPerParticle)
        {
            pRecord = m_vpRecords[i];
            // The index test also covers an unnamed parameter, whose handle array is empty.
            if (i < m_vpColorParams.Count())
                m_vpColorParams[i]->SetValue(oCVec4(p.m_oColor.m_fR, p.m_oColor.m_fG, p.m_oColor.m_fB, p.m_oColor.m_fA));
            // A life of 1.5 in a lifetime of 6 passes 0.25. A zero lifetime passes 0 and avoids
            // the division.
            if (i < m_vpLifeParams.Count())
                m_vpLifeParams[i]->SetValue(p.m_fLifeTime != 0.0f ? p.m_fLife / p.m_fLifeTime : 0.0f);
            if (i < m_vpSizeParams.Count())
                m_vpSizeParams[i]->SetValue(p.m_v2Size.m_fX);
        }
        for (uint32_t j = 0; j < uParts; ++j)
        {
            // The same local is reused for every primitive, so it is reset first and no field
            // carries over from the previous part.
            oPrimitive = koDefaultDrawPrimitive;
            Fill(oPrimitive, j);
            oPrimitive.m_pOverride = pRecord ? &pRecord->m_oOverride : nullptr;
            oPrimitive.m_pForwardLights = a_rHandler.GetForwardLights();
            oPrimitive.m_pTransform = &m_vMatrices[i];
            // Boxes are laid out particle by particle: with three parts, part 1 of particle 2 uses
            // element 2 * 3 + 1 = 7.
            oCBox3& rBounds = m_vPartBounds[i * uParts + j];
            const oCMesh* pMesh = pGeometry->m_vpMeshes[j].Get();
            const oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr;
            if (pBuffer)
                rBounds.Transform(pBuffer->m_b3Bounds, m_vMatrices[i]);
            else
                rBounds = oCBox3::Empty();
            oPrimitive.m_pBounds = &rBounds;
            // The handler call must stay on the left of the "or". On the right it would be skipped
            // once one primitive had been accepted, and the remaining ones would never be
            // submitted.
            bAccepted = a_rHandler.HandlePrimitive(oPrimitive) || bAccepted;
        }
    }
    if (bInstanced)
    {
        // One box serves the whole instanced draw and starts from the holder's world bounds, since
        // the loop computes no part bounds on this path. It is a member because the primitive
        // keeps its address.
        m_b3Scaled = a_rHolder.GetWorldBounds();
        if (!(v3Scale.m_fX == 1.0f && v3Scale.m_fY == 1.0f && v3Scale.m_fZ == 1.0f))
            m_b3Scaled.ScaleFromMin(v3Scale);
        oPrimitive = koDefaultDrawPrimitive;
        Fill(oPrimitive, 0);
        oPrimitive.m_pBounds = &m_b3Scaled;
        // Points at the first of n matrices. The colour and UV arrays run parallel to it, so
        // element i of all three describes the same particle.
        oPrimitive.m_pTransform = m_vMatrices.Data();
        oPrimitive.m_apInstanceData[0] = m_vColors.Data();
        oPrimitive.m_apInstanceData[1] = m_vUvOffsets.Data();
        oPrimitive.m_uInstanceCount = n;
        bAccepted = a_rHandler.HandlePrimitive(oPrimitive);
    }
    return bAccepted;
}
