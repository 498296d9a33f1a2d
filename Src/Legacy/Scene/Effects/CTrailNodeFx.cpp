/*
 * Keeps a history of two end points for each strip and draws it as a ribbon of vertices in the
 * node's first geometry. Load reads the strips and the history length, and Prepare must follow,
 * because it lays out the shared array the strips point into. Traverse then runs UpdateRibbon,
 * which shifts the newest pair in, carries it to world space and hands over to WriteVertices.
 * SetStripEmitting switches a strip on and off; engine entities are matched to strips by index and
 * read the newest pair back.
 */
#include "Legacy/Scene/Effects/CTrailNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <array>

namespace
{
const CKTClassRegistration<CTrailNodeFx> s_oTrailFxRegistration(11, 27);

GfxVector3 TrailLerp(const GfxVector3& a_rA, const GfxVector3& a_rB, float a_fT)
{
    return {a_rA.x + (a_rB.x - a_rA.x) * a_fT, a_rA.y + (a_rB.y - a_rA.y) * a_fT, a_rA.z + (a_rB.z - a_rA.z) * a_fT};
}

GfxMatrix TrailIdentity()
{
    GfxMatrix o{};
    o.m_vRight.x = o.m_vUp.y = o.m_vAt.z = 1.0f;
    o.m_uFlags = GfxMatrixTypeMask;
    return o;
}

// The vertex arrays of the node's first geometry: positions of its first
// morph target and the pre-lit colours.
struct STrailVertices
{
    VoRovorive* m_pData = nullptr;
    GfxVector3* m_pPositions = nullptr;
    GfxRGBA* m_pColours = nullptr;
    std::uint32_t m_uCount = 0;

    // m_uCount stays 0 when a link to the positions is missing, so callers test that one value.
    // m_pColours can be null even when the count is not 0.
    explicit STrailVertices(GfxAtomic* a_pAtomic)
    {
        m_pData = a_pAtomic ? a_pAtomic->m_pGeometry : nullptr;
        if (!m_pData || m_pData->m_iVertexCount <= 0 || m_pData->m_iMorphTargetCount <= 0 || !m_pData->m_pMorphTargets)
            return;
        m_pPositions = m_pData->m_pMorphTargets[0].m_pVertices;
        m_pColours = m_pData->m_pPreLit;
        m_uCount = m_pPositions ? std::uint32_t(m_pData->m_iVertexCount) : 0;
    }
    // The changes go to the renderer.
    void Unlock(bool a_bColours) const
    {
        if (m_uCount)
            m_pData->m_uChanged |= std::uint16_t(GfxGeometryChangedPositions | (a_bColours ? GfxGeometryChangedPreLit : 0));
    }
};
} // namespace

void CTrailNodeFx::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. The strips
    // point into the history array, so the two go together.
    std::vector<SStrip>().swap(m_vStrips);
    std::vector<GfxVector3>().swap(m_vHistoryPoints);
    m_uHistory = 0;
    CNode::Clear();
}

int CTrailNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (!LoadNodeRecord(a_pFile))
        return 0;
    if (a_iKind != 0)
        return 1;
    std::uint32_t uStrips = 0;
    // Strip indices and the fade counter are bytes.
    if (!KSceneReadValue(a_pFile, m_uStoredWord) || !KSceneReadValue(a_pFile, m_uHistory)
        || !KSceneReadValue(a_pFile, m_uVertices) || !KSceneReadValue(a_pFile, uStrips) || uStrips > MaxStrips
        || m_uHistory > MaxHistory)
        return 0;
    m_vStrips.assign(uStrips, SStrip{});
    for (SStrip& r : m_vStrips)
        if (!KSceneReadValue(a_pFile, r.m_uBoneA) || !KSceneReadValue(a_pFile, r.m_uBoneB)
            || !KSceneReadValue(a_pFile, r.m_oColour))
            return 0;
    return KReadFxName(a_pFile, m_acFxName) && KSceneReadRef(a_pFile, m_pLinked) && KSceneReadValue(a_pFile, m_uStoredByte)
               ? 1
               : 0;
}

int CTrailNodeFx::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != 0)
        return 1;
    // The order is the one Load reads after the node record; a field added to one must be added to
    // the other at the same place.
    KSceneWriteValue(a_pFile, m_uStoredWord);
    KSceneWriteValue(a_pFile, m_uHistory);
    KSceneWriteValue(a_pFile, m_uVertices);
    KSceneWriteValue(a_pFile, std::uint32_t(m_vStrips.size()));
    for (const SStrip& r : m_vStrips)
    {
        KSceneWriteValue(a_pFile, r.m_uBoneA);
        KSceneWriteValue(a_pFile, r.m_uBoneB);
        KSceneWriteValue(a_pFile, r.m_oColour);
    }
    KWriteFxName(a_pFile, m_acFxName);
    KSceneWriteRef(a_pFile, m_pLinked);
    KSceneWriteValue(a_pFile, m_uStoredByte);
    return 1;
}

const CAnimatedNode* CTrailNodeFx::BoneParent() const
{
    return dynamic_cast<const CAnimatedNode*>(m_pParent);
}

GfxMatrix CTrailNodeFx::ParentWorld() const
{
    if (m_pParent && m_pParent->GetFrame())
        if (const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(m_pParent->GetFrame()))
            return *pWorld;
    return TrailIdentity();
}

int CTrailNodeFx::Prepare(int a_iKind)
{
    if (!CNode::Prepare(a_iKind))
        return 0;
    // Bones the parent's skeleton lacks would be read past its matrices.
    if (const CAnimatedNode* pBones = BoneParent(); pBones && !(m_uFlags & FlagOwnerPoints))
        for (const SStrip& r : m_vStrips)
            if (int(r.m_uBoneA) >= pBones->GetBoneCount() || int(r.m_uBoneB) >= pBones->GetBoneCount())
                return 0;
    // Each strip takes 2 * m_uHistory points, end A's and then end B's, newest first. With a
    // history of 10 and 3 strips that is 60 points, and strip 1 has A at 20 and B at 30. The
    // pointers are set after assign, which may move the array; a history of 0 leaves them null.
    m_vHistoryPoints.assign(m_uHistory ? std::size_t(m_vStrips.size()) * 2 * m_uHistory : 0, GfxVector3{});
    for (std::size_t i = 0; i < m_vStrips.size(); ++i)
        m_vStrips[i].m_pHistory = m_uHistory ? m_vHistoryPoints.data() + i * 2 * m_uHistory : nullptr;
    return 1;
}

// Owner points are handed out as world positions, bone points in the parent's space, so callers
// apply ParentWorld to the latter only. A missing bone or skeleton gives the origin of that space.
void CTrailNodeFx::GetStripEnds(const SStrip& a_rStrip, GfxVector3& a_rA, GfxVector3& a_rB) const
{
    if (m_uFlags & FlagOwnerPoints)
    {
        a_rA = a_rStrip.m_vPointA;
        a_rB = a_rStrip.m_vPointB;
        return;
    }
    const CAnimatedNode* pBones = BoneParent();
    const GfxMatrix* pA = pBones ? pBones->GetBoneMatrix(a_rStrip.m_uBoneA) : nullptr;
    const GfxMatrix* pB = pBones ? pBones->GetBoneMatrix(a_rStrip.m_uBoneB) : nullptr;
    a_rA = pA ? pA->m_vPos : GfxVector3{};
    a_rB = pB ? pB->m_vPos : GfxVector3{};
}

// Needs a non-null history, which the caller checks. Source and target overlap one place apart,
// hence copy_backward: (p0, p1, p2, p3) becomes (new, p0, p1, p2) and the oldest point drops out.
void CTrailNodeFx::Shift(SStrip& a_rStrip) const
{
    GfxVector3* pA = a_rStrip.m_pHistory;
    GfxVector3* pB = pA + m_uHistory;
    std::copy_backward(pA, pA + m_uHistory - 1, pA + m_uHistory);
    std::copy_backward(pB, pB + m_uHistory - 1, pB + m_uHistory);
    GetStripEnds(a_rStrip, pA[0], pB[0]);
}

void CTrailNodeFx::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    (void)a_pAccumulators;
    // A given time in any state but Running freezes the trail, so a pause neither ages nor fades
    // it.
    if ((m_uFlags & FlagHidden) || (a_pTime && a_pTime->GetState() != IKTime::Running))
        return;
    if (UpdateRibbon())
        UpdateGeometryVisibility();
}

bool CTrailNodeFx::UpdateRibbon()
{
    bool bColours = false;
    const SStrip* pLastMoved = nullptr;
    m_vMoved.assign(m_vStrips.size(), false);
    for (std::size_t i = 0; i < m_vStrips.size(); ++i)
    {
        SStrip& r = m_vStrips[i];
        // Strips that do not move count too, but their new colour waits until some strip moves,
        // since WriteVertices is not called otherwise.
        bColours = bColours || (r.m_uFlags & StripColourChanged);
        if (!r.m_pHistory)
            continue;
        if (r.m_uFlags & StripEmitting)
            Shift(r);
        else if (r.m_uFade > 0)
        {
            Shift(r);
            // The tail collapses onto the newer part.
            GfxVector3* pA = r.m_pHistory;
            GfxVector3* pB = pA + m_uHistory;
            // c is at least 1, so c - 1 is a valid index. With a history of 4 the counter runs 4,
            // 3, 2, 1: at 3 the last point copies the third, at 2 the last two copy the second.
            const std::uint32_t c = std::min<std::uint32_t>(r.m_uFade, m_uHistory);
            std::fill(pA + c, pA + m_uHistory, pA[c - 1]);
            std::fill(pB + c, pB + m_uHistory, pB[c - 1]);
            --r.m_uFade;
        }
        else
            continue;
        m_vMoved[i] = true;
        pLastMoved = &r;
    }
    if (pLastMoved)
    {
        // Only the pairs just put in are in the parent's space; the older
        // ones are in world space already.
        if (!(m_uFlags & FlagOwnerPoints))
        {
            const GfxMatrix oParent = ParentWorld();
            for (std::size_t i = 0; i < m_vStrips.size(); ++i)
                if (m_vMoved[i])
                {
                    GfxVector3* pA = m_vStrips[i].m_pHistory;
                    GfxVector3* pB = pA + m_uHistory;
                    const GfxVector3 vA = pA[0], vB = pB[0];
                    GfxVector3TransformPoint(&pA[0], &vA, &oParent);
                    GfxVector3TransformPoint(&pB[0], &vB, &oParent);
                }
        }
        WriteVertices(bColours, pLastMoved);
    }
    GfxAtomic* pAtomic = m_pGeometries ? m_pGeometries->GetAtomic() : nullptr;
    if (pAtomic)
        KFxFixAtomicSphere(pAtomic, GfxSphere{ParentWorld().m_vPos, 300000.0f});
    // The vertices are in world space: the node's frame stays the identity.
    if (m_pFrame)
    {
        m_pFrame->m_oWorld = TrailIdentity();
        m_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
    }
    return pLastMoved != nullptr;
}

// A strip has m_uVertices vertices, the first half along end A and the second along end B; with
// 16, strip 2 starts at 32 and its B half at 40. a_pLastMoved must be non-null and have a history,
// as UpdateRibbon ensures.
void CTrailNodeFx::WriteVertices(bool a_bColours, const SStrip* a_pLastMoved)
{
    STrailVertices oVertices(m_pGeometries ? m_pGeometries->GetAtomic() : nullptr);
    if (!oVertices.m_uCount)
        return;
    const std::uint32_t uHalf = m_uVertices / 2;
    for (std::size_t j = 0; j < m_vStrips.size(); ++j)
    {
        SStrip& r = m_vStrips[j];
        // Only strips whose vertices the geometry holds are written.
        const std::uint64_t uFirst = std::uint64_t(j) * m_uVertices;
        // Leaving the loop is enough, because later strips begin further on. The 64-bit sum keeps
        // a large stored vertex count from wrapping past this test.
        if (uFirst + m_uVertices > oVertices.m_uCount)
            break;
        GfxVector3* pOut = oVertices.m_pPositions + uFirst;
        if ((r.m_uFlags & StripColourChanged) && oVertices.m_pColours)
        {
            std::fill(oVertices.m_pColours + uFirst, oVertices.m_pColours + uFirst + m_uVertices, r.m_oColour);
            r.m_uFlags &= std::uint8_t(~StripColourChanged);
        }
        // Emitting strips pass this test as well: SetStripEmitting fills the counter, and
        // UpdateRibbon lowers it only once the strip is off.
        if (r.m_uFade > 0 && r.m_pHistory)
        {
            SampleBezier(r.m_pHistory, m_uHistory, uHalf, pOut);
            SampleBezier(r.m_pHistory + m_uHistory, m_uHistory, uHalf, pOut + uHalf);
        }
        else
        {
            // No area: the newest pair of the last strip that moved.
            std::fill(pOut, pOut + uHalf, a_pLastMoved->m_pHistory[0]);
            std::fill(pOut + uHalf, pOut + 2 * uHalf, a_pLastMoved->m_pHistory[m_uHistory]);
        }
    }
    oVertices.Unlock(a_bColours);
}

// Samples one Bezier curve with the history as control points, by repeated interpolation (de
// Casteljau): 0, 2, 4 at t = 0.5 become 1, 3 and then 2. The curve starts at the newest point and
// is only drawn toward the inner ones. With 8 samples t ends at 0.875, so the oldest point is not
// sampled.
void CTrailNodeFx::SampleBezier(const GfxVector3* a_pPoints, std::uint32_t a_uCount, std::uint32_t a_uSamples,
                                GfxVector3* a_pOut)
{
    if (a_uCount == 0 || a_uSamples == 0)
        return;
    // A trail's curves have at most 255 control points.
    std::array<GfxVector3, MaxHistory> aScratch;
    std::vector<GfxVector3> vLarger(a_uCount > MaxHistory ? a_uCount : 0);
    GfxVector3* pScratch = vLarger.empty() ? aScratch.data() : vLarger.data();
    const float fStep = 1.0f / float(a_uSamples);
    float fT = 0.0f;
    for (std::uint32_t k = 0; k < a_uSamples; ++k)
    {
        // The interpolation overwrites its points, so each sample starts from a fresh copy.
        std::copy(a_pPoints, a_pPoints + a_uCount, pScratch);
        for (std::uint32_t uLevel = a_uCount - 1; uLevel > 0; --uLevel)
            for (std::uint32_t i = 0; i < uLevel; ++i)
                pScratch[i] = TrailLerp(pScratch[i], pScratch[i + 1], fT);
        a_pOut[k] = pScratch[0];
        fT += fStep;
    }
}

void CTrailNodeFx::SetStripEmitting(std::uint8_t a_uStrip, bool a_bOn, bool a_bImmediate)
{
    if (a_uStrip >= m_vStrips.size())
        return;
    SStrip& r = m_vStrips[a_uStrip];
    if (bool(r.m_uFlags & StripEmitting) != a_bOn)
    {
        r.m_uFlags = a_bOn ? std::uint8_t(r.m_uFlags | StripEmitting) : std::uint8_t(r.m_uFlags & ~StripEmitting);
        // Switched on, a full counter makes WriteVertices draw the strip; switched off, it is the
        // number of updates the tail takes to shrink, 10 for a history of 10.
        r.m_uFade = std::uint8_t(m_uHistory);
        if (a_bOn)
            ResetStrip(a_uStrip);
        else if (a_bImmediate)
        {
            // The history collapses to the present ends, so the old ribbon goes at once, while the
            // counter still runs down.
            ResetStrip(a_uStrip);
            RestartStripFx(a_uStrip, 0);
            return;
        }
    }
    if (a_bOn)
        StartStripFx(a_uStrip);
    else
        RestartStripFx(a_uStrip, 0);
}

void CTrailNodeFx::SetStripPoints(std::uint8_t a_uStrip, const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    if (a_uStrip >= m_vStrips.size())
        return;
    // Read only while FlagOwnerPoints is set, at the next shift or reset; of several calls in
    // between, the last counts.
    m_vStrips[a_uStrip].m_vPointA = a_rA;
    m_vStrips[a_uStrip].m_vPointB = a_rB;
}

// Fills the whole history with the present ends in world space, so that a strip switched on does
// not stretch from where it last was. A strip without a history is left alone.
void CTrailNodeFx::ResetStrip(std::uint8_t a_uStrip)
{
    if (a_uStrip >= m_vStrips.size() || !m_vStrips[a_uStrip].m_pHistory)
        return;
    SStrip& r = m_vStrips[a_uStrip];
    GfxVector3 vA, vB;
    GetStripEnds(r, vA, vB);
    if (!(m_uFlags & FlagOwnerPoints))
    {
        const GfxMatrix oParent = ParentWorld();
        const GfxVector3 vLocalA = vA, vLocalB = vB;
        GfxVector3TransformPoint(&vA, &vLocalA, &oParent);
        GfxVector3TransformPoint(&vB, &vLocalB, &oParent);
    }
    std::fill(r.m_pHistory, r.m_pHistory + m_uHistory, vA);
    std::fill(r.m_pHistory + m_uHistory, r.m_pHistory + 2 * m_uHistory, vB);
}

void CTrailNodeFx::ResetAllStrips()
{
    for (std::size_t i = 0; i < m_vStrips.size(); ++i)
        ResetStrip(std::uint8_t(i));
}

void CTrailNodeFx::StartStripFx(std::uint8_t a_uStrip)
{
    // Strip 2 asks for three entities, even if strips 0 and 1 were never started, because the
    // index must match.
    if (m_bFailed || !SpawnFxEntitiesUpTo(std::size_t(a_uStrip) + 1, GetWorldTransform()))
        return;
    if (KFxEntity* pEntity = m_vEntities[a_uStrip])
    {
        KFxSetFollowStrip(pEntity, true);
        KFxRequestActivate(pEntity);
    }
}

void CTrailNodeFx::RestartStripFx(std::uint8_t a_uStrip, std::uint8_t a_uMode)
{
    if (a_uStrip < m_vEntities.size())
        if (KFxEntity* pEntity = m_vEntities[a_uStrip])
            KFxRequestRestart(pEntity, a_uMode);
}

int CTrailNodeFx::StripOfEntity(const KFxEntity* a_pEntity) const
{
    const int iIndex = a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    // A strip without a history gives -1 too, so the two point getters can index m_pHistory
    // without a test.
    return iIndex >= 0 && std::size_t(iIndex) < m_vStrips.size() && m_vStrips[std::size_t(iIndex)].m_pHistory ? iIndex
                                                                                                           : -1;
}

GfxVector3 CTrailNodeFx::GetStripPointA(const KFxEntity* a_pEntity) const
{
    const int i = StripOfEntity(a_pEntity);
    return i < 0 ? GfxVector3{} : m_vStrips[std::size_t(i)].m_pHistory[0];
}

GfxVector3 CTrailNodeFx::GetStripPointB(const KFxEntity* a_pEntity) const
{
    const int i = StripOfEntity(a_pEntity);
    // Index m_uHistory is the first entry of the second half, end B's newest point.
    return i < 0 ? GfxVector3{} : m_vStrips[std::size_t(i)].m_pHistory[m_uHistory];
}

GfxRGBA CTrailNodeFx::GetStripColour(const KFxEntity* a_pEntity) const
{
    // The colour needs no history, so StripOfEntity is not used and the strip's colour is given
    // even when it has none.
    const int iIndex = a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    return iIndex >= 0 && std::size_t(iIndex) < m_vStrips.size() ? m_vStrips[std::size_t(iIndex)].m_oColour
                                                                 : GfxRGBA{255, 255, 255, 255};
}
