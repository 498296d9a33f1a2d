/*
 * Reads, writes and bounds a particle tank held by a geometry's atomic. Load runs the common part,
 * then LoadBlock when FlagNoAtomic is set; Save writes the same fields in the same order, so a
 * change to one must be matched in the other. Two size tables, indexed by geometry flag bits,
 * drive the size check, the reading and the writing alike. Arrays are filled through the tank's
 * channels and handed back by CommitParticles. The stored or recomputed local sphere is the source
 * of the world sphere once UpdateRenderList has marked the particles as world-space.
 */
#include "Legacy/Scene/CParticleGeometry.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
const CKTClassRegistration<CParticleGeometry> s_oParticleGeometryRegistration(10, 1);

// Per-particle arrays: geometry flag bit 12 + k is tank channel bit k.
constexpr int s_aiParticleArraySizes[9] = {12, 4, 8, 64, 12, 4, 16, 16, 32};
// Index k of a size table is added to its first bit: the 64-byte array is k = 3, so flag bit 15,
// and the 64-byte value is k = 2, so flag bit 23. The arrays end at bit 20, just below the first
// value bit.
constexpr int ParticleFirstArrayBit = 12;
constexpr int ParticleFirstValueBit = 21;
constexpr int ParticleTextureBit = 29;
// Whole-block values, flag bits 21-27.
constexpr int s_aiParticleValueSizes[7] = {8, 4, 64, 4, 16, 16, 32};

// Maps value index k (flag bit 21 + k) to the tank member holding it; the caller copies
// s_aiParticleValueSizes[k] bytes from or to that address. The order of the cases must therefore
// stay that of the size table.
void* ParticleValueField(GfxParticleTank& a_rTank, int a_iValue)
{
    switch (a_iValue)
    {
    case 0: return a_rTank.m_afSize;
    case 1: return &a_rTank.m_oColour;
    case 2: return &a_rTank.m_oMatrix;
    case 3: return &a_rTank.m_fRotation;
    case 4: return a_rTank.m_aoCornerColours;
    default: return a_rTank.m_afTexValues; // both texture-coordinate forms share it
    }
}

// The matrix's 16 words as stored, in and out of the block's record.
void ParticleReadWords(const std::uint8_t* a_pIn, void* a_pOut, int a_iBytes)
{
    std::memcpy(a_pOut, a_pIn, std::size_t(a_iBytes));
}
} // namespace

void CParticleGeometry::Clear()
{
    // The atomic is destroyed only while the engine is started; in any other state the pointer is
    // just dropped.
    if (m_pAtomic && GfxEngineGetState() == GfxEngineStateStarted)
        GfxAtomicDestroy(m_pAtomic);
    m_pAtomic = nullptr;
}

std::int32_t CParticleGeometry::GetCapacity() const
{
    const GfxParticleTank* pTank = m_pAtomic ? GfxParticleTankGet(m_pAtomic) : nullptr;
    return pTank ? pTank->m_iCapacity : 0;
}

std::int32_t CParticleGeometry::GetActiveCount() const
{
    const GfxParticleTank* pTank = m_pAtomic ? GfxParticleTankGet(m_pAtomic) : nullptr;
    return pTank ? pTank->m_iCount : 0;
}

// Builds the tank from the record in the order Save writes it. On a failure after the tank is
// created the atomic stays in m_pAtomic, where Clear finds it.
int CParticleGeometry::LoadBlock(IKFile* a_pFile)
{
    std::uint32_t uFormat = 0;
    std::int32_t iActive = 0, iCapacity = 0;
    if (!KSceneReadValue(a_pFile, uFormat) || !KSceneReadValue(a_pFile, iActive) || !KSceneReadValue(a_pFile, iCapacity))
        return 0;
    // Negative counts are refused before the casts to unsigned below, which would turn them into
    // huge sizes.
    if (iCapacity < 0 || iActive < 0 || iActive > iCapacity)
        return 0;
    // Everything the flags announce must be in the record before the block is
    // made: memory in proportion to the bytes there.
    std::uint64_t uBytes = 16;
    // With capacity 100 and flag bits 12 and 13 set, the sum is 16 for the sphere plus 100 x (12 +
    // 4), so 1616 bytes must be left. The 64-bit arithmetic keeps a large capacity from wrapping
    // to a small sum.
    for (int k = 0; k < 9; ++k)
        if (TestFlag(ParticleFirstArrayBit + k))
            uBytes += std::uint64_t(iCapacity) * std::uint64_t(s_aiParticleArraySizes[k]);
    for (int k = 0; k < 7; ++k)
        if (TestFlag(ParticleFirstValueBit + k))
            uBytes += std::uint64_t(s_aiParticleValueSizes[k]);
    if (TestFlag(ParticleTextureBit))
        uBytes += 2; // the name's length; the name is checked when read
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0 || uBytes > std::uint64_t(iLeft))
        return 0;
    m_pAtomic = GfxParticleTankCreate(iCapacity, GfxParticleTankFormat(uFormat), 0);
    GfxParticleTank* pTank = m_pAtomic ? GfxParticleTankGet(m_pAtomic) : nullptr;
    if (!pTank)
        return 0;
    pTank->m_uChanged |= GfxTankChangedCount;
    pTank->m_iCount = iActive;
    GfxSphere oSphere{};
    if (a_pFile->ReadValues(&oSphere, 4, 4) != 16)
        return 0;
    // The stored sphere serves as local and world sphere at once. Clearing the interpolator's
    // sphere flag marks it as current; Save, for one, would otherwise call GfxInterpolateKeys
    // before using it.
    m_pAtomic->m_oBoundingSphere = oSphere;
    m_pAtomic->m_oWorldSphere = oSphere;
    m_pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
    m_pAtomic->m_oHead.m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxAtomicPrivateWorldSphere);
    bool bArrays = false;
    std::uint8_t auElement[64];
    for (int k = 0; k < 9; ++k)
    {
        if (!TestFlag(ParticleFirstArrayBit + k))
            continue;
        const int iSize = s_aiParticleArraySizes[k];
        GfxTankChannel oChannel{nullptr, 0};
        // The lock taken here is released by the single CommitParticles call after all the fields
        // are read.
        GfxGetTypedArray(m_pAtomic, &oChannel, 1u << k, GfxTankLock);
        // A channel the block's format left out is read past.
        for (std::int32_t i = 0; i < iCapacity; ++i)
        {
            // All capacity entries are in the record, not just the active ones, and each goes
            // through the 64-byte buffer, which fits the largest size in either table. The copy
            // below steps by the channel's stride, which may be wider than the element.
            if (a_pFile->ReadValues(auElement, 1, iSize) != iSize)
                return 0;
            if (oChannel.m_pData)
                ParticleReadWords(auElement, static_cast<std::uint8_t*>(oChannel.m_pData) + std::size_t(i) * oChannel.m_iStride,
                                  iSize);
        }
        bArrays = true;
    }
    for (int k = 0; k < 7; ++k)
    {
        if (!TestFlag(ParticleFirstValueBit + k))
            continue;
        const int iSize = s_aiParticleValueSizes[k];
        if (a_pFile->ReadValues(auElement, 1, iSize) != iSize)
            return 0;
        ParticleReadWords(auElement, ParticleValueField(*pTank, k), iSize);
    }
    if (TestFlag(ParticleTextureBit))
    {
        // A name running past the record fails the load.
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        void* pTexture = nullptr;
        const int iRead = a_pFile->ReadNamedObject(&pTexture);
        // The count returned includes the two-byte length, so less than 2 means that even the
        // length was not read. The size check above counted only those 2 bytes.
        if (iRead < 2 || iRead > iLeft)
            return 0;
        SetTexture(static_cast<GfxTexture*>(pTexture));
    }
    if (bArrays)
        CommitParticles();
    return 1;
}

int CParticleGeometry::Load(IKFile* a_pFile, int a_iKind)
{
    if (!LoadCommon(a_pFile, a_iKind))
        return 0;
    // Tested after LoadCommon. With the bit clear there is no field-by-field block to read.
    if (!(m_uFlags & FlagNoAtomic))
        return 1;
    return LoadBlock(a_pFile);
}

int CParticleGeometry::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (!(m_uFlags & FlagNoAtomic))
        return 1;
    // Without a tank the counts are written as 0, so the arrays take no bytes, while each flagged
    // value is still written as zeros. The record then still has the layout its flags announce.
    GfxParticleTank* pTank = m_pAtomic ? GfxParticleTankGet(m_pAtomic) : nullptr;
    const std::uint32_t uFormat = pTank ? pTank->m_oChannels.m_uFormat : 0;
    const std::int32_t iActive = pTank ? pTank->m_iCount : 0, iCapacity = pTank ? pTank->m_iCapacity : 0;
    KSceneWriteValue(a_pFile, uFormat);
    KSceneWriteValue(a_pFile, iActive);
    KSceneWriteValue(a_pFile, iCapacity);
    GfxSphere oSphere{};
    if (m_pAtomic)
    {
        // A sphere marked as out of date is brought up to date first, so that the record gets the
        // current one.
        if (m_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
            GfxInterpolateKeys(m_pAtomic);
        oSphere = m_pAtomic->m_oBoundingSphere;
    }
    a_pFile->WriteValues(&oSphere, 4, 4);
    bool bArrays = false;
    const std::uint8_t auZero[64] = {};
    for (int k = 0; k < 9; ++k)
    {
        if (!TestFlag(ParticleFirstArrayBit + k))
            continue;
        const int iSize = s_aiParticleArraySizes[k];
        GfxTankChannel oChannel{nullptr, 0};
        if (m_pAtomic)
            GfxGetTypedArray(m_pAtomic, &oChannel, 1u << k, 0);
        // A flagged channel that the tank lacks is written as zeros, since LoadBlock expects
        // capacity x size bytes for each flagged array.
        for (std::int32_t i = 0; i < iCapacity; ++i)
            a_pFile->WriteValues(oChannel.m_pData ? static_cast<const std::uint8_t*>(oChannel.m_pData)
                                                        + std::size_t(i) * oChannel.m_iStride
                                                  : auZero,
                                 1, iSize);
        bArrays = true;
    }
    for (int k = 0; k < 7; ++k)
        if (TestFlag(ParticleFirstValueBit + k))
            a_pFile->WriteValues(pTank ? ParticleValueField(*pTank, k) : auZero, 1, s_aiParticleValueSizes[k]);
    if (TestFlag(ParticleTextureBit) && !a_pFile->WriteNamedObject(GetTexture()))
    {
        const std::uint16_t uNone = 0; // no writer: the field stays in place, as none
        KSceneWriteValue(a_pFile, uNone);
    }
    if (bArrays)
        CommitParticles();
    return 1;
}

// Finds the material through the atomic's geometry, and only when the atomic really carries a
// tank. GetTexture and SetTexture both go through it, so they act on the same first material.
GfxMaterial* CParticleGeometry::BlockMaterial() const
{
    const VoRovorive* pData = m_pAtomic && GfxParticleTankGet(m_pAtomic) ? m_pAtomic->m_pGeometry : nullptr;
    return pData && pData->m_oMaterials.m_iCount > 0 ? pData->m_oMaterials.m_ppMaterials[0] : nullptr;
}

GfxTexture* CParticleGeometry::GetTexture() const
{
    const GfxMaterial* pMaterial = BlockMaterial();
    return pMaterial ? pMaterial->m_pTexture : nullptr;
}

void CParticleGeometry::SetTexture(GfxTexture* a_pTexture)
{
    if (GfxMaterial* pMaterial = BlockMaterial())
        GfxMaterialSetTexture(pMaterial, a_pTexture);
}

int CParticleGeometry::Prepare(int a_iKind)
{
    (void)a_iKind;
    UpdateRenderList();
    return 1;
}

// With FlagWorldSpace set this needs an atomic; UpdateRenderList sets the bit only when there is
// one. The local sphere is copied anew at each call, so a RecomputeBounds result shows up at the
// next call.
const GfxSphere& CParticleGeometry::GetWorldBoundingSphere()
{
    if (!(m_uFlags & FlagWorldSpace))
        return CGeometry::GetWorldBoundingSphere();
    m_pAtomic->m_oWorldSphere = m_pAtomic->m_oBoundingSphere;
    m_pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
    m_pAtomic->m_oHead.m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxAtomicPrivateWorldSphere);
    return m_pAtomic->m_oWorldSphere;
}

void CParticleGeometry::UpdateRenderList()
{
    if (!m_pAtomic)
        return;
    if (!(m_uFlags & FlagDrawListFixed))
        SetDrawList((m_uFlags & FlagLateLists) ? 13 : 7);
    // Set even when the draw list is fixed, because GetWorldBoundingSphere depends on it.
    m_uFlags |= FlagWorldSpace;
}

bool CParticleGeometry::CommitParticles()
{
    if (!m_pAtomic)
        return false;
    GfxParticleTankUnlock(m_pAtomic);
    return true;
}

// Takes two passes over the active particles: the first finds the box and its middle, the second
// the farthest point from that middle. The offset is where the position lies inside one element of
// the channel.
void CParticleGeometry::RecomputeBounds(std::uint32_t a_uChannel, int a_iOffset)
{
    GfxParticleTank* pTank = m_pAtomic ? GfxParticleTankGet(m_pAtomic) : nullptr;
    if (!pTank)
        return;
    GfxSphere& rSphere = m_pAtomic->m_oBoundingSphere;
    GfxTankChannel oChannel{nullptr, 0};
    const std::int32_t iCount = std::min(pTank->m_iCount, pTank->m_iCapacity);
    // With no active particles, or without the channel, the sphere becomes a point of radius 0 at
    // the origin, without the margin added below.
    if (iCount <= 0 || !GfxGetTypedArray(m_pAtomic, &oChannel, a_uChannel, 0) || !oChannel.m_pData)
    {
        rSphere = GfxSphere{{0.0f, 0.0f, 0.0f}, 0.0f};
        return;
    }
    // Copies the vector out byte by byte, so the stride and offset need not respect float
    // alignment.
    const auto Point = [&oChannel, a_iOffset](std::int32_t a_i) {
        GfxVector3 v{};
        std::memcpy(&v, static_cast<const std::uint8_t*>(oChannel.m_pData) + std::size_t(a_i) * oChannel.m_iStride + a_iOffset,
                    sizeof v);
        return v;
    };
    GfxVector3 vMin = Point(0), vMax = vMin;
    for (std::int32_t i = 1; i < iCount; ++i)
    {
        const GfxVector3 v = Point(i);
        vMin = {std::min(vMin.x, v.x), std::min(vMin.y, v.y), std::min(vMin.z, v.z)};
        vMax = {std::max(vMax.x, v.x), std::max(vMax.y, v.y), std::max(vMax.z, v.z)};
    }
    const GfxVector3 vCentre{(vMin.x + vMax.x) * 0.5f, (vMin.y + vMax.y) * 0.5f, (vMin.z + vMax.z) * 0.5f};
    float fRadius2 = 0.0f;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        const GfxVector3 v = Point(i);
        const float dx = v.x - vCentre.x, dy = v.y - vCentre.y, dz = v.z - vCentre.z;
        fRadius2 = std::max(fRadius2, dx * dx + dy * dy + dz * dz);
    }
    // Moves the locked bits to the changed ones directly, without going through CommitParticles.
    pTank->m_uChanged |= pTank->m_uLocked;
    pTank->m_uLocked = 0;
    rSphere.m_vCentre = vCentre;
    // For positions (0, 0, 0) and (4, 0, 0) the centre is (2, 0, 0), the largest squared distance
    // 4 and the radius (2 + 1) x 1.1 = 3.3. A single particle gets 1.1, so the sphere is never
    // empty here.
    rSphere.m_fRadius = ((fRadius2 > 0.0f ? GfxSqrt(fRadius2) : 0.0f) + 1.0f) * 1.1f;
    m_pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
}

void CParticleGeometry::RecomputeBoundsFromPositions()
{
    RecomputeBounds(GfxTankPosition, 0);
}

void CParticleGeometry::RecomputeBoundsFromMatrices()
{
    // The position is one row inside each matrix, hence the offset into the element.
    RecomputeBounds(GfxTankMatrix, int(offsetof(GfxMatrix, m_vPos)));
}
