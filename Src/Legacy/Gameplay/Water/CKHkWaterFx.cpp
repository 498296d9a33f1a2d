/*
 * Keeps a fixed pool of splashes and wakes and turns them every frame into flat textured quads in
 * one particle tank. Load sizes the pools and builds two lists of pointers into them; the entries
 * below the active count are in use, the rest are free. Splashes are started and wakes borrowed
 * from the free part, and a wake emits only after its borrower has fed it a position. Step ages
 * everything, collects the quads through AddInstance, moves finished entries back behind the
 * active count and hands the quads to the tank. The life object drives this: Start and Restart
 * reset the pool, Update steps it.
 */
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Water/CKHkWater.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkWaterFx> s_oWaterFxRegistration(2, 180);
const CKTClassRegistration<CKHkWaterFxLife> s_oWaterFxLifeRegistration(3, 120);

// Both words come out as id x 64 + category: 180 x 64 + 2 = 11522 and 120 x 64 + 3 = 7683. A
// changed id stops the build here.
static_assert(CKHkWaterFx::ClassWord == 11522u && CKHkWaterFxLife::ClassWord == 7683u);

// The bytes of the record after the counts that do not depend on them
// (references, the shortest texture name, the floats and colour words);
// 10 of them (two references and the name's length) come before the name.
constexpr std::int64_t WaterFxFixedBytes = 314;
// The highest value the 16-bit drawn count can hold; AddInstance stops there so that the count
// cannot wrap to 0.
constexpr std::uint16_t WaterFxMaxInstances = 0xFFFF;
constexpr GfxRGBA WaterFxDefaultColour{255, 255, 255, 255};

// Colour words carry alpha in the top byte: 0x80FFFFFF gives 128.
std::uint8_t WaterFxAlphaByte(std::uint32_t a_u32Colour)
{
    return std::uint8_t(a_u32Colour >> 24);
}

GfxVector3 WaterFxScaled(const GfxVector3& a_rV, float a_fS)
{
    return GfxVector3{a_rV.x * a_fS, a_rV.y * a_fS, a_rV.z * a_fS};
}

// Changes the hidden bit alone and leaves the node's other flags as they are. A null node is
// accepted, since a splash may have no column and the pool no particle node.
void WaterFxShow(CSGLeaf* a_pNode, bool a_bShown)
{
    if (a_pNode)
        a_pNode->m_uFlags = a_bShown ? std::uint16_t(a_pNode->m_uFlags & ~CSGLeaf::FlagHidden)
                                     : std::uint16_t(a_pNode->m_uFlags | CSGLeaf::FlagHidden);
}

// The node's frame takes the scale (its position kept) and is refreshed.
void WaterFxScaleColumn(CNode* a_pNode, const GfxVector3& a_rScale)
{
    SetNodeScale(a_pNode, a_rScale.x, a_rScale.y, a_rScale.z);
}

// The clamp comes before the conversion because a float outside 0..255 has no defined value as a
// byte. A node without a material is left alone.
void WaterFxColumnAlpha(CNode* a_pNode, float a_fAlpha)
{
    if (GfxMaterial* pMaterial = KWaterFirstMaterial(a_pNode))
        pMaterial->m_oColour.m_uAlpha = std::uint8_t(std::clamp(a_fAlpha, 0.0f, 255.0f));
}

// Stops at the first value that cannot be read; the values before it have already been stored.
bool WaterFxReadFloats(IKFile* a_pFile, float* a_pValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!KReadValue(a_pFile, a_pValues[i]))
            return false;
    return true;
}

// Lets Load and Save treat a kind as eight consecutive floats starting at its lifetime. The struct
// must therefore hold nothing but these floats, in the order of the record; the assertion catches
// a change of size, not a change of order.
float* WaterFxKindFields(KSWaterParticleKind& a_rKind)
{
    static_assert(sizeof(KSWaterParticleKind) == 8 * sizeof(float));
    return &a_rKind.m_fLifetime;
}
} // namespace

CKHkWaterFx::CKHkWaterFx()
{
    // The particle quads lie flat: -90 degrees about x.
    GfxMatrixSetIdentity(&m_oFlatMatrix);
    m_oFlatMatrix.m_vUp = GfxVector3{0.0f, 0.0f, -1.0f};
    m_oFlatMatrix.m_vAt = GfxVector3{0.0f, 1.0f, 0.0f};
    m_oFlatMatrix.m_uFlags = GfxMatrixOrthonormal;
    // Each rectangle is left, top, right, bottom in texture coordinates. The first three are
    // half-size tiles; the last quarter of the texture is split into four smaller ones (3 to 6).
    // EmitParticle and UpdateRings pick them by index, so their order matters.
    m_aUvRects = {{{0.0f, 0.0f, 0.5f, 0.5f},
                   {0.5f, 0.0f, 1.0f, 0.5f},
                   {0.0f, 0.5f, 0.5f, 1.0f},
                   {0.5f, 0.5f, 0.75f, 0.75f},
                   {0.75f, 0.5f, 1.0f, 0.75f},
                   {0.5f, 0.75f, 0.75f, 1.0f},
                   {0.75f, 0.75f, 1.0f, 1.0f}}};
}

CKHkWaterFx::~CKHkWaterFx()
{
    CKHkWaterFx::Clear();
}

// The active lists hold pointers into the splash and wake vectors, so pools and lists are emptied
// together and the active counts go to 0 with them. Nodes and effects are only forgotten, while
// the texture reference is given up.
void CKHkWaterFx::Clear()
{
    m_vSplashes.clear();
    m_vActiveSplashes.clear();
    m_vWakes.clear();
    m_vActiveWakes.clear();
    m_vInstances.clear();
    m_u8ActiveSplashes = m_u8ActiveWakes = 0;
    m_u16DrawnCount = 0;
    m_pAuxNode = nullptr;
    m_pParticleNode = nullptr;
    m_pSplashFxA = m_pSplashFxB = m_pLaunchFx = nullptr;
    GfxTextureHold(m_pParticleTexture, nullptr);
}

// Reads in exactly the order Save writes. The record's size is checked twice, because the length
// of the texture name is known only once it has been read: with 3 splash columns, 314 + 12 = 326
// bytes must be there after the counts, and 304 + 12 = 316 after the name.
int CKHkWaterFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint8_t au8Counts[4] = {};
    if (a_pFile->ReadValues(au8Counts, 1, 4) != 4)
        return 0;
    // The splashes' column references are in the record with everything
    // else before anything is claimed.
    if (!KRecordHolds(a_pFile, WaterFxFixedBytes + std::int64_t(au8Counts[2]) * 4))
        return 0;
    m_u8WakeCount = au8Counts[0];
    m_u8WakeParticles = au8Counts[1];
    m_u8SplashCount = au8Counts[2];
    m_u8SplashRings = au8Counts[3];
    if (!KReadObjectRef(a_pFile, m_pAuxNode) || !KReadKindRef(a_pFile, m_pParticleNode, CNode::ClassWord)
        || !KWaterReadTexture(a_pFile, m_pParticleTexture)
        || !KRecordHolds(a_pFile, WaterFxFixedBytes - 10 + std::int64_t(m_u8SplashCount) * 4))
        return 0;
    // The pools get their final size here. The active lists built below point into these vectors,
    // so nothing may resize them afterwards without rebuilding the lists.
    m_vSplashes.resize(m_u8SplashCount);
    m_vWakes.resize(m_u8WakeCount);
    for (KSWaterSplash& r : m_vSplashes)
        if (!KReadKindRef(a_pFile, r.m_pColumnNode, CNode::ClassWord))
            return 0;
    float afSplash[15] = {};
    float afTriples[3 * WakeKinds] = {};
    if (!KReadKindRef(a_pFile, m_pSplashFxA, CParticlesNodeFx::ClassWord)
        || !KReadKindRef(a_pFile, m_pSplashFxB, CParticlesNodeFx::ClassWord) || !WaterFxReadFloats(a_pFile, afSplash, 15)
        || !WaterFxReadFloats(a_pFile, afTriples, 3 * WakeKinds) || !WaterFxReadFloats(a_pFile, WaterFxKindFields(m_oTrail), 8)
        || !KReadValue(a_pFile, m_u32TrailColour) || !KReadValue(a_pFile, m_u32KeptColour)
        || !KReadValue(a_pFile, m_u32Kind8Colour) || !KReadValue(a_pFile, m_u32Kind9Colour)
        || !WaterFxReadFloats(a_pFile, WaterFxKindFields(m_oKind8), 8)
        || !KReadKindRef(a_pFile, m_pLaunchFx, CParticlesNodeFx::ClassWord)
        || !WaterFxReadFloats(a_pFile, WaterFxKindFields(m_oKind9), 8))
        return 0;
    // The targets stand in the order of the record, which is also the order of the array in Save;
    // a field moved in one must be moved in the other. The values go through a local array, so
    // these fields change only after the whole record has been read.
    float* const apSplash[15] = {&m_fSplashDuration,    &m_fRingInterval,       &m_fRingIntervalJitter,
                                 &m_fRingLifetime,      &m_fRingLifetimeJitter, &m_fRingStartScale,
                                 &m_fRingEndScale,      &m_fRingFadeStart,      &m_fRingJitter,
                                 &m_fColumnLifetime,    &m_fColumnStartHeight,  &m_fColumnEndHeight,
                                 &m_fColumnRiseWidening, &m_fColumnSinkWidening, &m_fColumnRiseFraction};
    for (int i = 0; i < 15; ++i)
        *apSplash[i] = afSplash[i];
    for (int k = 0; k < WakeKinds; ++k)
    {
        m_afEmitInterval[std::size_t(k)] = afTriples[3 * k];
        m_afEmitJitter[std::size_t(k)] = afTriples[3 * k + 1];
        m_afEmitSpeedFactor[std::size_t(k)] = afTriples[3 * k + 2];
    }
    // At first each list names the pool's entries in order. Later the entries are only swapped, so
    // each list always holds every entry exactly once.
    m_vActiveSplashes.clear();
    for (KSWaterSplash& r : m_vSplashes)
        m_vActiveSplashes.push_back(&r);
    m_vActiveWakes.clear();
    for (KSWaterWake& r : m_vWakes)
        m_vActiveWakes.push_back(&r);
    return 1;
}

// The counts written first tell Load how many column references follow. The splash vector must
// therefore have as many entries as the count says, as it does after a successful Load.
int CKHkWaterFx::Save(IKFile* a_pFile, int a_iKind)
{
    IKHook::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    const std::uint8_t au8Counts[4] = {m_u8WakeCount, m_u8WakeParticles, m_u8SplashCount, m_u8SplashRings};
    a_pFile->WriteValues(au8Counts, 1, 4);
    KWriteObjectRef(a_pFile, m_pAuxNode);
    KWriteObjectRef(a_pFile, m_pParticleNode);
    KWaterWriteTexture(a_pFile, m_pParticleTexture);
    for (const KSWaterSplash& r : m_vSplashes)
        KWriteObjectRef(a_pFile, r.m_pColumnNode);
    KWriteObjectRef(a_pFile, m_pSplashFxA);
    KWriteObjectRef(a_pFile, m_pSplashFxB);
    const float afSplash[15] = {m_fSplashDuration,    m_fRingInterval,       m_fRingIntervalJitter, m_fRingLifetime,
                                m_fRingLifetimeJitter, m_fRingStartScale,     m_fRingEndScale,       m_fRingFadeStart,
                                m_fRingJitter,         m_fColumnLifetime,     m_fColumnStartHeight,  m_fColumnEndHeight,
                                m_fColumnRiseWidening, m_fColumnSinkWidening, m_fColumnRiseFraction};
    a_pFile->WriteValues(afSplash, 4, 15);
    for (int k = 0; k < WakeKinds; ++k)
    {
        const float afTriple[3] = {m_afEmitInterval[std::size_t(k)], m_afEmitJitter[std::size_t(k)],
                                   m_afEmitSpeedFactor[std::size_t(k)]};
        a_pFile->WriteValues(afTriple, 4, 3);
    }
    a_pFile->WriteValues(WaterFxKindFields(m_oTrail), 4, 8);
    const std::uint32_t au32Colours[4] = {m_u32TrailColour, m_u32KeptColour, m_u32Kind8Colour, m_u32Kind9Colour};
    a_pFile->WriteValues(au32Colours, 4, 4);
    a_pFile->WriteValues(WaterFxKindFields(m_oKind8), 4, 8);
    KWriteObjectRef(a_pFile, m_pLaunchFx);
    a_pFile->WriteValues(WaterFxKindFields(m_oKind9), 4, 8);
    return 1;
}

int CKHkWaterFx::Prepare(int a_iKind)
{
    if (!IKHook::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    for (KSWaterSplash& r : m_vSplashes)
        if (r.m_pColumnNode)
        {
            // The column starts out white and opaque; from then on only the alpha is changed, by
            // the column's fade.
            if (GfxMaterial* pMaterial = KWaterFirstMaterial(r.m_pColumnNode))
                pMaterial->m_oColour = WaterFxDefaultColour;
            // A column stays hidden until StartColumn shows it for a splash.
            r.m_pColumnNode->m_uFlags |= std::uint16_t(0x80 | CSGLeaf::FlagHidden);
        }
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pParticleNode))
    {
        GfxAtomic* pAtomic = pGeometry->GetAtomic();
        // The quads are placed by their own matrices wherever the effects occur, so the atomic
        // gets a bounding sphere of radius 1000000 about the origin rather than one fitted to its
        // particles.
        KFxFixAtomicSphere(pAtomic, GfxSphere{{0.0f, 0.0f, 0.0f}, 1000000.0f});
        const std::int32_t iCapacity = pGeometry->GetCapacity();
        KFxTankChannel oColours(pAtomic, GfxTankColour, true);
        KFxTankChannel oMatrices(pAtomic, GfxTankMatrix, true);
        // Fills the whole capacity, not just the particles in use, so that every slot has a valid
        // colour and a flat matrix before the first frame writes to it.
        for (std::int32_t i = 0; i < iCapacity; ++i)
        {
            if (oColours.m_pData)
                *reinterpret_cast<GfxRGBA*>(oColours.m_pData + std::size_t(i) * std::size_t(oColours.m_iStride)) =
                    WaterFxDefaultColour;
            if (oMatrices.m_pData)
                std::memcpy(oMatrices.m_pData + std::size_t(i) * std::size_t(oMatrices.m_iStride), &m_oFlatMatrix,
                            sizeof(GfxMatrix));
        }
        GfxParticleTankUnlock(pAtomic);
        pGeometry->CommitParticles();
        pGeometry->SetTexture(m_pParticleTexture);
    }
    return 1;
}

// --- Splashes ---------------------------------------------------------------

bool CKHkWaterFx::StartSplash(float a_fStrength, const GfxVector3& a_rPosition)
{
    // The active count is also the index of the first free entry. With all splashes in use the new
    // one is refused; unlike a wake, a running splash is not reused.
    if (m_u8ActiveSplashes >= m_vActiveSplashes.size())
        return false;
    StartSplashAt(*m_vActiveSplashes[m_u8ActiveSplashes++], a_rPosition, a_fStrength);
    return true;
}

// Resets every running value, because the entry may have served an earlier splash. Strength scales
// both the sizes and the durations: a duration of 2 at strength 0.5 lasts 1.
void CKHkWaterFx::StartSplashAt(KSWaterSplash& a_rSplash, const GfxVector3& a_rPosition, float a_fStrength)
{
    a_rSplash.m_vPosition = GfxVector3{a_rPosition.x, a_rPosition.y + SurfaceLift, a_rPosition.z};
    a_rSplash.m_fStrength = a_fStrength;
    a_rSplash.m_u8Kind = 2;
    a_rSplash.m_fAge = 0.0f;
    a_rSplash.m_bDone = false;
    a_rSplash.m_fDuration = m_fSplashDuration * a_fStrength;
    a_rSplash.m_vRings.clear();
    // Strength 0 would make the column's rise time 0, by which StartColumn divides. Such a splash
    // is marked done with no column and no rings, and the next Step returns its entry to the free
    // part.
    a_rSplash.m_bFinishedAtStart = a_fStrength == 0.0f;
    if (a_rSplash.m_bFinishedAtStart)
    {
        a_rSplash.m_bDone = true;
        a_rSplash.m_fColumnEnd = -1.0f;
        a_rSplash.m_bLinked = false;
        return;
    }
    StartColumn(a_rSplash);
    // A time before age 0 makes the first ring appear on the first Step.
    a_rSplash.m_fNextRingTime = -1.0f;
    a_rSplash.m_bLinked = true;
    if (a_rSplash.m_u8Kind == 2)
        for (CParticlesNodeFx* pFx : {m_pSplashFxA, m_pSplashFxB})
            if (pFx)
            {
                // Started at its points: the node is switched on.
                pFx->EmitAt(a_rSplash.m_vPosition, nullptr);
                pFx->SetActive(true);
            }
}

// Works out the column's rates so that it grows from start to end height during the rise, then
// sinks and fades to nothing in the rest of its lifetime. With lifetime 2, rise fraction 0.25 and
// strength 1 it rises for 0.5 and sinks for 1.5, so the alpha falls by 255 / 1.5 = 170 per unit of
// time. The splash's age must be set beforehand, as the end of the rise is counted from it.
void CKHkWaterFx::StartColumn(KSWaterSplash& a_rSplash)
{
    const float fS = a_rSplash.m_fStrength;
    const float fStart = m_fColumnStartHeight * fS;
    a_rSplash.m_vColumnScale = GfxVector3{m_fColumnRiseWidening * fStart, fStart, m_fColumnRiseWidening * fStart};
    a_rSplash.m_fColumnAlpha = 255.0f;
    const float fRise = m_fColumnRiseFraction * m_fColumnLifetime * fS;
    a_rSplash.m_fColumnEnd = fRise + a_rSplash.m_fAge;
    a_rSplash.m_fRiseRate = (m_fColumnEndHeight * fS - fStart) / fRise;
    const float fK = 1.0f / ((1.0f - m_fColumnRiseFraction) * m_fColumnLifetime * fS);
    a_rSplash.m_fSinkRate = fK * m_fColumnEndHeight * fS;
    a_rSplash.m_fFadeRate = 255.0f * fK;
    if (CNode* pNode = a_rSplash.m_pColumnNode)
    {
        SetNodeMatrixPosition(pNode, a_rSplash.m_vPosition);
        WaterFxScaleColumn(pNode, a_rSplash.m_vColumnScale);
        WaterFxColumnAlpha(pNode, 255.0f);
        WaterFxShow(pNode, true);
    }
}

void CKHkWaterFx::UpdateColumn(KSWaterSplash& a_rSplash, float a_fStep)
{
    // A negative end marks a splash without a column, or one whose column has finished. Step reads
    // the same sign to decide whether the splash may be freed.
    if (a_rSplash.m_fColumnEnd < 0.0f)
        return;
    GfxVector3& rScale = a_rSplash.m_vColumnScale;
    if (a_rSplash.m_fAge <= a_rSplash.m_fColumnEnd)
    {
        const float fGrow = a_rSplash.m_fRiseRate * a_fStep;
        // The width follows the change in height, not the height itself. With a rise widening of
        // 0.5, growing by 2 in height adds 1 to each horizontal scale; while sinking, the column
        // gets wider as it gets lower.
        rScale.y += fGrow;
        rScale.x += m_fColumnRiseWidening * fGrow;
        rScale.z += m_fColumnRiseWidening * fGrow;
    }
    else
    {
        const float fSink = a_rSplash.m_fSinkRate * a_fStep;
        rScale.y -= fSink;
        rScale.x += m_fColumnSinkWidening * fSink;
        rScale.z += m_fColumnSinkWidening * fSink;
        a_rSplash.m_fColumnAlpha -= a_rSplash.m_fFadeRate * a_fStep;
        // A fade that is not a number (no lifetime) ends the column too.
        if (!(a_rSplash.m_fColumnAlpha > 0.0f))
        {
            a_rSplash.m_fColumnAlpha = 0.0f;
            a_rSplash.m_fColumnEnd = -1.0f;
            WaterFxShow(a_rSplash.m_pColumnNode, false);
        }
    }
    if (CNode* pNode = a_rSplash.m_pColumnNode)
    {
        WaterFxScaleColumn(pNode, rScale);
        WaterFxColumnAlpha(pNode, a_rSplash.m_fColumnAlpha);
    }
}

void CKHkWaterFx::UpdateRings(KSWaterSplash& a_rSplash, float a_fStep)
{
    if (!a_rSplash.m_bLinked)
        return;
    const float fS = a_rSplash.m_fStrength;
    const float fAge = a_rSplash.m_fAge;
    // The next ring time is counted from the present age, so as long as the jittered interval is
    // not negative a frame adds one ring at most, however long its step. When the ring limit is
    // reached, the next ring waits until another has faded out.
    while (!a_rSplash.m_bDone && fAge > a_rSplash.m_fNextRingTime && a_rSplash.m_vRings.size() < m_u8SplashRings)
    {
        KSWaterRing oRing;
        oRing.m_vPosition = a_rSplash.m_vPosition;
        oRing.m_vPosition.x += m_fRingJitter * KWaterRandomSymmetric();
        oRing.m_vPosition.z += m_fRingJitter * KWaterRandomSymmetric();
        oRing.m_fScale = m_fRingStartScale * fS;
        oRing.m_fAlpha = WaterFxAlphaByte(m_u32TrailColour);
        // The ring's own lifetime, from which its growth and fade follow. With a lifetime of 2 and
        // a fade start of 0.5, the fade begins 1 after birth and runs at 255 / 2 / 0.5 = 255 per
        // unit of time; a ring that starts at alpha 128 is gone after about half of the remaining
        // time.
        const float fD = m_fRingLifetime * fS * (1.0f + m_fRingLifetimeJitter * KWaterRandomSymmetric());
        oRing.m_fFadeStart = m_fRingFadeStart * fD + fAge;
        oRing.m_fGrowth = (m_fRingEndScale - m_fRingStartScale) * fS / fD;
        oRing.m_fFadeRate = 255.0f / fD / (1.0f - m_fRingFadeStart);
        a_rSplash.m_fNextRingTime = (1.0f + m_fRingIntervalJitter * KWaterRandomSymmetric()) * m_fRingInterval + fAge;
        a_rSplash.m_vRings.push_back(oRing);
    }
    std::vector<KSWaterRing>& rRings = a_rSplash.m_vRings;
    // A ring is drawn before its alpha is lowered, so a new one shows at full alpha in its first
    // frame. A finished ring is overwritten by the last one, and the index stays put so that the
    // moved ring is handled too; the order of the rings is not kept.
    for (std::size_t i = 0; i < rRings.size();)
    {
        KSWaterRing& r = rRings[i];
        r.m_fScale += r.m_fGrowth * a_fStep;
        AddInstance(WaterFxScaled(m_oFlatMatrix.m_vRight, r.m_fScale), WaterFxScaled(m_oFlatMatrix.m_vUp, r.m_fScale),
                    r.m_vPosition, 1, m_u32TrailColour, r.m_fAlpha);
        if (fAge > r.m_fFadeStart)
        {
            r.m_fAlpha -= r.m_fFadeRate * a_fStep;
            if (!(r.m_fAlpha > 0.0f))
            {
                r = rRings.back();
                rRings.pop_back();
                continue;
            }
        }
        ++i;
    }
}

// Puts a splash back into its resting state: age -1, no column, no rings. It does not touch the
// active list or count; Step and ResetPool take care of those.
void CKHkWaterFx::FreeSplash(KSWaterSplash& a_rSplash)
{
    if (a_rSplash.m_pColumnNode && !(a_rSplash.m_pColumnNode->m_uFlags & CSGLeaf::FlagHidden))
        WaterFxShow(a_rSplash.m_pColumnNode, false);
    a_rSplash.m_fColumnEnd = -1.0f;
    a_rSplash.m_fAge = -1.0f;
    a_rSplash.m_bLinked = false;
    a_rSplash.m_vRings.clear();
}

// --- Wakes ------------------------------------------------------------------

void CKHkWaterFx::BorrowWake(float a_fLifetime, KSWaterWake** a_ppSlot, int a_iReuseDepth)
{
    if (!a_ppSlot)
        return;
    KSWaterWake* pWake = nullptr;
    // A fresh wake gets age -1, which Step passes over until the first UpdateWake. The last
    // emission at -1 and the interval scale of 0 make it emit on its first Step after that.
    if (m_u8ActiveWakes < m_vActiveWakes.size())
    {
        pWake = m_vActiveWakes[m_u8ActiveWakes++];
        pWake->m_fAge = -1.0f;
        pWake->m_fEmission = 0.0625f;
        pWake->m_vParticles.clear();
        pWake->m_fLastEmission = -1.0f;
        pWake->m_fIntervalScale = 0.0f;
        pWake->m_bLinked = true;
    }
    else if (a_iReuseDepth >= 0 && a_iReuseDepth <= 2 && int(m_u8ActiveWakes) - a_iReuseDepth - 1 >= 0)
        pWake = m_vActiveWakes[std::size_t(int(m_u8ActiveWakes) - a_iReuseDepth - 1)];
    if (!pWake)
        return;
    pWake->m_fLifetime = a_fLifetime;
    pWake->m_ppSlot = a_ppSlot;
    *a_ppSlot = pWake;
}

// Called by the borrower to feed the wake its current place and motion; the particles themselves
// are made later, in Step. The first call after borrowing sets the age to 0 and so starts the
// wake.
void CKHkWaterFx::UpdateWake(KSWaterWake& a_rWake, const GfxVector3& a_rPosition, const GfxVector3& a_rDirection,
                             const GfxVector3& a_rUp, float a_fSpeed, float a_fStrength, std::uint8_t a_u8Kind)
{
    a_rWake.m_vPosition = GfxVector3{a_rPosition.x, a_rPosition.y + SurfaceLift, a_rPosition.z};
    a_rWake.m_vDirection = a_rDirection;
    a_rWake.m_vUp = a_rUp;
    a_rWake.m_fSpeed = a_fSpeed;
    a_rWake.m_fStrength = a_fStrength;
    a_rWake.m_u8Kind = a_u8Kind;
    if (a_u8Kind == 8 && a_fSpeed > LaunchSpeed && m_pLaunchFx)
    {
        // Backwards and upwards.
        GfxVector3 vLaunch{-a_rDirection.x, 1.0f, -a_rDirection.z};
        const float fLength = std::sqrt(vLaunch.x * vLaunch.x + vLaunch.y * vLaunch.y + vLaunch.z * vLaunch.z);
        vLaunch = WaterFxScaled(vLaunch, 1.0f / fLength);
        m_pLaunchFx->EmitAt(a_rWake.m_vPosition, &vLaunch);
    }
    if (a_rWake.m_fAge < 0.0f)
    {
        a_rWake.m_fAge = 0.0f;
        a_rWake.m_bDone = false;
    }
}

void CKHkWaterFx::ReturnWake(KSWaterWake** a_ppSlot)
{
    // The wake is only marked done here. It stops emitting, and Step keeps it active until its
    // last particle has faded. The slot comparison matters after a reuse, when the wake already
    // belongs to another slot that must stay registered.
    if (a_ppSlot && *a_ppSlot)
    {
        (*a_ppSlot)->m_bDone = true;
        // The pool no longer reaches a slot given back (its owner may go).
        if ((*a_ppSlot)->m_ppSlot == a_ppSlot)
            (*a_ppSlot)->m_ppSlot = nullptr;
        *a_ppSlot = nullptr;
    }
}

const KSWaterParticleKind& CKHkWaterFx::KindParameters(std::uint8_t a_u8Kind) const
{
    return a_u8Kind == 8 ? m_oKind8 : (a_u8Kind == 9 ? m_oKind9 : m_oTrail);
}

std::uint32_t CKHkWaterFx::KindColour(std::uint8_t a_u8Kind) const
{
    if (a_u8Kind == 8)
        return m_u32Kind8Colour;
    // Kind 9 takes its alpha from kind 8: 0x11AABBCC with a kind 8 colour of 0x80112233 gives
    // 0x80AABBCC.
    if (a_u8Kind == 9)
        return (m_u32Kind9Colour & 0x00FFFFFFu) | (m_u32Kind8Colour & 0xFF000000u);
    return m_u32TrailColour;
}

// The kind passed in selects the particle's look, while the wake's own kind selects the emission
// jitter; the two differ when a wake of kind 8 or 9 also emits a trail particle. With the particle
// list full nothing is added, but the emission time still moves on, so a full wake does not try
// again every frame.
void CKHkWaterFx::EmitParticle(KSWaterWake& a_rWake, std::uint8_t a_u8Kind, float a_fEmission)
{
    const KSWaterParticleKind& rK = KindParameters(a_u8Kind);
    const std::size_t uKind = a_rWake.m_u8Kind;
    if (a_rWake.m_vParticles.size() < m_u8WakeParticles)
    {
        const GfxVector3& d = a_rWake.m_vDirection;
        const float fS = a_rWake.m_fStrength;
        KSWaterParticle oP;
        oP.m_u8Kind = a_u8Kind;
        oP.m_vRight = GfxVector3{d.z, 0.0f, -d.x};
        oP.m_vForward = GfxVector3{d.x, 0.0f, d.z};
        oP.m_vPosition = a_rWake.m_vPosition;
        oP.m_vPosition.x += rK.m_fPosJitter * KWaterRandomSymmetric();
        oP.m_vPosition.z += rK.m_fPosJitter * KWaterRandomSymmetric();
        oP.m_fScale = rK.m_fStartScale * fS;
        oP.m_fStretch = rK.m_fStretch * a_fEmission;
        const float fShift = rK.m_fShift * a_fEmission * 0.5f;
        // Sets the quad back along the direction of travel by an amount that grows with its
        // stretched length. With shift 1, emission 1, direction x 1, stretch 1 and scale 2 this is
        // 0.5 x ((1 + 1) x 2 - 1) = 1.5. It is fixed at birth and does not follow the later
        // growth.
        oP.m_fShiftX = fShift * d.x * ((oP.m_fStretch * std::fabs(d.x) + 1.0f) * oP.m_fScale - 1.0f);
        oP.m_fShiftZ = fShift * d.z * ((oP.m_fStretch * std::fabs(d.z) + 1.0f) * oP.m_fScale - 1.0f);
        const float fD = rK.m_fLifetime * fS * (1.0f + rK.m_fJitter * KWaterRandomSymmetric());
        oP.m_fFadeStart = rK.m_fFadeStart * fD + a_rWake.m_fAge;
        // A slow wake of kind 8 ends at its start scale, so its growth is 0 and its particles keep
        // their size.
        const float fEnd = a_u8Kind == 8 && a_rWake.m_fSpeed < LaunchSpeed ? rK.m_fStartScale : rK.m_fEndScale;
        oP.m_fGrowth = (fEnd * fS - oP.m_fScale) / fD;
        const float fAlpha = WaterFxAlphaByte(KindColour(a_u8Kind));
        oP.m_fAlpha = fAlpha;
        // Unlike a ring's, this rate starts from the particle's own alpha, so the alpha reaches 0
        // at the end of the lifetime whatever the colour: 128 with lifetime 2 and fade start 0.5
        // falls by 128 per unit of time over the last 1.
        oP.m_fFadeRate = fAlpha / fD / (1.0f - rK.m_fFadeStart);
        oP.m_u8Rect = a_u8Kind == 8 ? 3 : (a_u8Kind == 9 ? 0 : (uKind == 5 ? 0 : 1));
        a_rWake.m_vParticles.push_back(oP);
    }
    a_rWake.m_fLastEmission = a_rWake.m_fAge;
    a_rWake.m_fIntervalScale = 1.0f + m_afEmitJitter[uKind] * KWaterRandomSymmetric();
}

void CKHkWaterFx::EmitWake(KSWaterWake& a_rWake)
{
    // The range check protects the per-kind tables, which are indexed here and in EmitParticle.
    // Kinds 0, 2, 6 and 7 emit nothing.
    const std::uint8_t u8Kind = a_rWake.m_u8Kind;
    if (!a_rWake.m_bLinked || a_rWake.m_bDone || u8Kind >= WakeKinds || u8Kind == 0 || u8Kind == 2 || u8Kind == 6
        || u8Kind == 7)
        return;
    // The faster the wake, the shorter the wait. With a factor of 1, the borrowed emission of
    // 0.0625 and speed 8, this is 0.5, which halves the interval; from speed 16 on it is 1 and the
    // wait drops to 0.
    const float fE = std::min(1.0f, m_afEmitSpeedFactor[u8Kind] * a_rWake.m_fSpeed * a_rWake.m_fEmission);
    if (!(a_rWake.m_fAge
          > (1.0f - fE) * a_rWake.m_fIntervalScale * m_afEmitInterval[u8Kind] + a_rWake.m_fLastEmission))
        return;
    // The wake's own particle comes first, so it gets the last free place if only one is left. The
    // trail particle follows in either case, and the interval jitter drawn with it is the one that
    // counts.
    if (u8Kind == 9 || u8Kind == 8)
        EmitParticle(a_rWake, u8Kind, fE);
    EmitParticle(a_rWake, 0, fE);
}

// Fades are timed by the wake's age, which is why Step goes on ageing a finished wake while
// particles remain. Drawing and removal work as for the rings.
void CKHkWaterFx::UpdateParticles(KSWaterWake& a_rWake, float a_fStep)
{
    std::vector<KSWaterParticle>& rParticles = a_rWake.m_vParticles;
    for (std::size_t i = 0; i < rParticles.size();)
    {
        KSWaterParticle& r = rParticles[i];
        r.m_fScale += r.m_fGrowth * a_fStep;
        const GfxVector3 vAt{r.m_vPosition.x - r.m_fShiftX, r.m_vPosition.y, r.m_vPosition.z - r.m_fShiftZ};
        AddInstance(WaterFxScaled(r.m_vRight, r.m_fScale), WaterFxScaled(r.m_vForward, (1.0f + r.m_fStretch) * r.m_fScale),
                    vAt, r.m_u8Rect, KindColour(r.m_u8Kind), r.m_fAlpha);
        if (a_rWake.m_fAge > r.m_fFadeStart)
        {
            r.m_fAlpha -= r.m_fFadeRate * a_fStep;
            if (!(r.m_fAlpha > 0.0f))
            {
                r = rParticles.back();
                rParticles.pop_back();
                continue;
            }
        }
        ++i;
    }
}

// --- The frame --------------------------------------------------------------

void CKHkWaterFx::AddInstance(const GfxVector3& a_rRight, const GfxVector3& a_rForward, const GfxVector3& a_rPosition,
                              std::uint8_t a_u8Rect, std::uint32_t a_u32Colour, float a_fAlpha)
{
    // Beyond the limit further quads are dropped for this frame. Below it, entries left from the
    // last frame are overwritten and the vector grows only when it is too short.
    if (m_u16DrawnCount >= WaterFxMaxInstances)
        return;
    if (m_vInstances.size() <= m_u16DrawnCount)
        m_vInstances.emplace_back();
    KSWaterInstance& r = m_vInstances[m_u16DrawnCount++];
    r.m_oMatrix = m_oFlatMatrix;
    r.m_oMatrix.m_vRight = a_rRight;
    r.m_oMatrix.m_vUp = a_rForward;
    r.m_oMatrix.m_vPos = a_rPosition;
    // The axes are scaled, so the orthonormal flag copied from the flat matrix no longer holds.
    r.m_oMatrix.m_uFlags = 0;
    r.m_afRect = m_aUvRects[a_u8Rect < RectCount ? a_u8Rect : 0];
    // The fading alpha replaces the one in the colour word and loses its fraction: 127.9 becomes
    // 127.
    const std::uint32_t u32Alpha = std::uint32_t(std::clamp(a_fAlpha, 0.0f, 255.0f));
    r.m_u32Colour = (a_u32Colour & 0x00FFFFFFu) | (u32Alpha << 24);
}

void CKHkWaterFx::CommitInstances()
{
    m_vInstances.resize(m_u16DrawnCount);
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pParticleNode))
    {
        GfxAtomic* pAtomic = pGeometry->GetAtomic();
        // The tank may hold fewer particles than were collected. Those past its capacity are not
        // shown; as Step collects wakes before splashes, the rings are the first to go missing.
        const std::int32_t iCount = std::min<std::int32_t>(m_u16DrawnCount, pGeometry->GetCapacity());
        KFxTankChannel oMatrices(pAtomic, GfxTankMatrix, true);
        KFxTankChannel oColours(pAtomic, GfxTankColour, true);
        KFxTankChannel oRects(pAtomic, GfxTankTexRect, true);
        for (std::int32_t i = 0; i < iCount; ++i)
        {
            const KSWaterInstance& r = m_vInstances[std::size_t(i)];
            if (oMatrices.m_pData)
                std::memcpy(oMatrices.m_pData + std::size_t(i) * std::size_t(oMatrices.m_iStride), &r.m_oMatrix,
                            sizeof(GfxMatrix));
            if (oColours.m_pData)
                std::memcpy(oColours.m_pData + std::size_t(i) * std::size_t(oColours.m_iStride), &r.m_u32Colour, 4);
            if (oRects.m_pData)
                std::memcpy(oRects.m_pData + std::size_t(i) * std::size_t(oRects.m_iStride), r.m_afRect.data(),
                            sizeof(float) * 4);
        }
        GfxParticleTankUnlock(pAtomic);
        pGeometry->CommitParticles();
        // The count is set after the data has been written and the tank unlocked, so that it
        // covers only slots filled in this frame. The change flag goes with it.
        GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
        pTank->m_iCount = iCount;
        pTank->m_uChanged |= GfxTankChangedCount;
    }
    WaterFxShow(m_pParticleNode, m_u16DrawnCount != 0);
}

void CKHkWaterFx::Step(float a_fStep)
{
    // All quads are collected anew each frame, so the count must be 0 before the first wake is
    // drawn.
    m_u16DrawnCount = 0;
    for (std::size_t i = 0; i < m_u8ActiveWakes;)
    {
        KSWaterWake& r = *m_vActiveWakes[i];
        if (r.m_fAge < 0.0f)
        {
            ++i;
            continue;
        }
        // Tested before EmitWake, so a wake past its end emits nothing more in this frame.
        if (r.m_fAge > r.m_fEndTime)
            r.m_bDone = true;
        EmitWake(r);
        UpdateParticles(r, a_fStep);
        if (!r.m_bDone || !r.m_vParticles.empty())
        {
            r.m_fAge += a_fStep;
            ++i;
            continue;
        }
        r.m_bLinked = false;
        r.m_fAge = -1.0f;
        // Swaps the finished wake with the last active one and shortens the active part; it
        // becomes the first free entry. The index is not advanced, because the wake swapped in has
        // not been handled yet.
        std::swap(m_vActiveWakes[i], m_vActiveWakes[std::size_t(m_u8ActiveWakes) - 1]);
        --m_u8ActiveWakes;
    }
    for (std::size_t i = 0; i < m_u8ActiveSplashes;)
    {
        KSWaterSplash& r = *m_vActiveSplashes[i];
        if (r.m_fAge < 0.0f)
        {
            ++i;
            continue;
        }
        if (r.m_fAge > r.m_fDuration)
            r.m_bDone = true;
        UpdateColumn(r, a_fStep);
        UpdateRings(r, a_fStep);
        // A splash stays active until its time is over, its column has finished and its last ring
        // has faded, whichever comes last.
        if (!r.m_bDone || r.m_fColumnEnd >= 0.0f || !r.m_vRings.empty())
        {
            r.m_fAge += a_fStep;
            ++i;
            continue;
        }
        FreeSplash(r);
        std::swap(m_vActiveSplashes[i], m_vActiveSplashes[std::size_t(m_u8ActiveSplashes) - 1]);
        --m_u8ActiveSplashes;
    }
    CommitInstances();
}

// Makes every entry free again without rebuilding the lists: with both counts at 0, any order of
// the pointers will do. Only a real start also hides the particle node and switches on the launch
// effect.
void CKHkWaterFx::ResetPool(bool a_bStart)
{
    for (KSWaterWake& r : m_vWakes)
    {
        // Clears the borrower's slot only if it still names this wake, since it may have been
        // given another one meanwhile. The slot is read through a stored pointer, so it must still
        // exist; an owner that goes away has to return its wake first.
        if (r.m_ppSlot && *r.m_ppSlot == &r)
            *r.m_ppSlot = nullptr;
        r.m_ppSlot = nullptr;
        r.m_bLinked = false;
        r.m_fAge = -1.0f;
        r.m_fEndTime = KSWaterWake::FreeEndTime;
        r.m_vParticles.clear();
    }
    m_u8ActiveWakes = 0;
    for (KSWaterSplash& r : m_vSplashes)
        FreeSplash(r);
    m_u8ActiveSplashes = 0;
    m_u16DrawnCount = 0;
    m_vInstances.clear();
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pParticleNode))
    {
        // The tank is emptied directly, because CommitInstances runs only with the next Step and
        // the old quads would stay until then.
        GfxParticleTankGet(pGeometry->GetAtomic())->m_iCount = 0;
        GfxParticleTankGet(pGeometry->GetAtomic())->m_uChanged |= GfxTankChangedCount;
    }
    if (a_bStart)
    {
        WaterFxShow(m_pParticleNode, false);
        if (m_pLaunchFx)
            m_pLaunchFx->SetActive(true);
    }
}

// --- Life -------------------------------------------------------------------

int CKHkWaterFxLife::Prepare(int a_iKind)
{
    if (!IKHookLife::Prepare(a_iKind))
        return 0;
    // Refuses a hook of another kind at level load; the methods below test the cast again and do
    // nothing when it fails.
    if (a_iKind == KSaveLevel && !KCastRef<CKHkWaterFx>(m_pHook))
    {
        KFrameworkReport(this, "m_pHook is no water-effects pool");
        return 0;
    }
    return 1;
}

void CKHkWaterFxLife::Start()
{
    if (CKHkWaterFx* pFx = KCastRef<CKHkWaterFx>(m_pHook))
        pFx->ResetPool(true);
}

// Empties the pool as Start does, but leaves the particle node's visibility and the launch effect
// as they are.
void CKHkWaterFxLife::Restart()
{
    if (CKHkWaterFx* pFx = KCastRef<CKHkWaterFx>(m_pHook))
        pFx->ResetPool(false);
}

void CKHkWaterFxLife::Update(IKTime* a_pTime)
{
    Step(KWaterTimeStep(a_pTime));
}

void CKHkWaterFxLife::Step(float a_fStep)
{
    if (CKHkWaterFx* pFx = KCastRef<CKHkWaterFx>(m_pHook))
        pFx->Step(a_fStep);
}
