/*
 * Collects geometries into draw lists and draws each list under its own render states. A geometry
 * is linked through its one m_pDrawLink, so it must be in no other list when added. Reset empties
 * a list and takes the camera or clone manager that Add or Flush works from, so it comes before
 * the Adds of a sorted list. Flush sets the states, then DrawList draws and empties the list; the
 * clone accumulator calls its manager instead. The lists own no geometry.
 */
#include "Legacy/Scene/Accumulators/CAccumulator.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Clones/CCloneManager.h"

namespace
{
// The program's accumulators, built before start-up.
CAccumulator s_aAccumulatorPlain[3];
CAlphaAccumulator s_aAccumulatorAlpha[2];
CShadowAccumulator s_oAccumulatorShadow;
CCloneAccumulator s_oAccumulatorClones;
CFullAlphaAccumulator s_aAccumulatorFullAlpha[4];
CParticleAccumulator s_aAccumulatorParticles[3];

// The position is the draw-list index that CGeometry::UpdateRenderList picks: 1 and 11 are plain,
// 2 sorts in buckets, 8 and 12 sort in one list. Reordering the entries would send geometries to a
// list of another kind.
CAccumulator* const s_apAccumulatorTable[KSceneAccumulatorCount] = {
    &s_aAccumulatorFullAlpha[0], &s_aAccumulatorPlain[0],     &s_aAccumulatorAlpha[1],     &s_oAccumulatorShadow,
    &s_aAccumulatorAlpha[0],     &s_oAccumulatorClones,       &s_aAccumulatorFullAlpha[1], &s_aAccumulatorParticles[0],
    &s_aAccumulatorFullAlpha[2], &s_aAccumulatorParticles[1], &s_aAccumulatorPlain[1],     &s_aAccumulatorPlain[2],
    &s_aAccumulatorFullAlpha[3], &s_aAccumulatorParticles[2],
};

int AccumulatorBlendMode(const CGeometry* a_pGeometry)
{
    return int((a_pGeometry->m_uFlags >> 4) & 3u);
}

void AccumulatorStates(int a_iDepthWrite, int a_iShading, int a_iCulling, bool a_bBlend)
{
    GfxSetRenderState(CAccumulator::StateDepthTest, 1);
    GfxSetRenderState(CAccumulator::StateDepthWrite, a_iDepthWrite);
    GfxSetRenderState(CAccumulator::StateShading, a_iShading);
    GfxSetRenderState(CAccumulator::StateCulling, a_iCulling);
    // Without a_bBlend the device keeps the blend states it had.
    if (a_bBlend)
    {
        GfxSetRenderState(CAccumulator::StateSourceBlend, 5);
        GfxSetRenderState(CAccumulator::StateDestinationBlend, 6);
    }
}
} // namespace

CAccumulator* const* KSceneAccumulatorTable()
{
    return s_apAccumulatorTable;
}

// ---------------------------------------------------------------- base

void CAccumulator::Add(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    a_pGeometry->m_pDrawLink = m_pHead;
    m_pHead = a_pGeometry;
}

void CAccumulator::ApplyRenderStates()
{
    AccumulatorStates(1, 2, 2, true);
}

void CAccumulator::DrawGeometry(CGeometry* a_pGeometry)
{
    if (GfxAtomic* pAtomic = a_pGeometry->GetAtomic(); pAtomic && pAtomic->m_pfnRender)
        pAtomic->m_pfnRender(pAtomic);
}

void CAccumulator::DrawList(CGeometry*& a_rpHead, bool a_bBlendSwitching, int& a_rPreviousMode)
{
    CGeometry* pGeometry = a_rpHead;
    a_rpHead = nullptr;
    while (pGeometry)
    {
        // Read before the link is cleared and the callback runs, so the walk goes on even if the
        // callback queues this geometry again.
        CGeometry* pNext = pGeometry->m_pDrawLink;
        pGeometry->m_pDrawLink = nullptr;
        if (a_bBlendSwitching)
        {
            const int iMode = AccumulatorBlendMode(pGeometry);
            // Only a change of mode touches the device. From the start value 3, modes 0, 0, 2 set
            // 5 and 6, then nothing, then 5 and 2.
            if (iMode != a_rPreviousMode)
            {
                GfxSetRenderState(StateSourceBlend, 5);
                GfxSetRenderState(StateDestinationBlend, iMode == 2 ? 2 : 6);
            }
            a_rPreviousMode = iMode;
        }
        DrawGeometry(pGeometry);
        pGeometry = pNext;
    }
}

void CAccumulator::Flush()
{
    ApplyRenderStates();
    int iMode = 3;
    DrawList(m_pHead, false, iMode);
}

void CAccumulator::Reset(CRenderer* a_pRenderer)
{
    (void)a_pRenderer;
    Clear();
}

void CAccumulator::Clear()
{
    while (CGeometry* pGeometry = m_pHead)
    {
        m_pHead = pGeometry->m_pDrawLink;
        pGeometry->m_pDrawLink = nullptr;
    }
}

float CAccumulator::SquaredDistance(const GfxVector3* a_pCamera, const CGeometry* a_pGeometry)
{
    const GfxAtomic* pAtomic = a_pGeometry->GetAtomic();
    if (!a_pCamera || !pAtomic)
        return 0.0f;
    const GfxVector3& c = pAtomic->m_oWorldSphere.m_vCentre;
    const float x = c.x - a_pCamera->x, y = c.y - a_pCamera->y, z = c.z - a_pCamera->z;
    return x * x + y * y + z * z;
}

const GfxVector3* CAccumulator::CameraPosition(CRenderer* a_pRenderer)
{
    GfxCamera* pCamera = a_pRenderer && a_pRenderer->GetScreen() ? a_pRenderer->GetScreen()->GetMainCamera() : nullptr;
    GfxFrame* pFrame = pCamera ? GfxCameraGetFrame(pCamera) : nullptr;
    // The pointer leads into the frame itself, so later changes of the matrix are seen without
    // another Reset, and the frame must live as long as the pointer is used.
    return pFrame ? &pFrame->m_oWorld.m_vPos : nullptr;
}

// ---------------------------------------------------------------- full alpha

void CFullAlphaAccumulator::Reset(CRenderer* a_pRenderer)
{
    Clear();
    m_pCamera = CameraPosition(a_pRenderer);
}

void CFullAlphaAccumulator::Add(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    a_pGeometry->m_fSortKey = SquaredDistance(m_pCamera, a_pGeometry);
    if (!m_pHead || a_pGeometry->m_fSortKey > m_pHead->m_fSortKey)
    {
        a_pGeometry->m_pDrawLink = m_pHead;
        m_pHead = a_pGeometry;
        return;
    }
    CGeometry* pAfter = m_pHead;
    // Stops at the first key that is not larger, which keeps the list descending: adding 5 to 9,
    // 4, 1 passes 9 and gives 9, 5, 4, 1.
    while (pAfter->m_pDrawLink && pAfter->m_pDrawLink->m_fSortKey > a_pGeometry->m_fSortKey)
        pAfter = pAfter->m_pDrawLink;
    a_pGeometry->m_pDrawLink = pAfter->m_pDrawLink;
    pAfter->m_pDrawLink = a_pGeometry;
}

void CFullAlphaAccumulator::ApplyRenderStates()
{
    // The blend states are left to DrawList, which sets them at the first geometry of mode 0, 1 or
    // 2.
    AccumulatorStates(0, 2, 2, false);
}

void CFullAlphaAccumulator::Flush()
{
    ApplyRenderStates();
    int iMode = 3;
    DrawList(m_pHead, true, iMode);
}

// ---------------------------------------------------------------- alpha buckets

void CAlphaAccumulator::Reset(CRenderer* a_pRenderer)
{
    Clear();
    m_pCamera = CameraPosition(a_pRenderer);
    GfxCamera* pCamera = a_pRenderer && a_pRenderer->GetScreen() ? a_pRenderer->GetScreen()->GetMainCamera() : nullptr;
    m_pFar = pCamera ? &pCamera->m_fFarPlane : nullptr;
    UpdateFactor();
}

void CAlphaAccumulator::UpdateFactor()
{
    const float fFar = m_pFar ? *m_pFar : 0.0f;
    // Maps a squared distance to a bucket: a far plane of 100 gives 50 / 10000 = 0.005, so a
    // distance of 50 (key 2500) gives 12.5, bucket 12. Without a far plane above 0 the factor is 0
    // and every finite key goes to bucket 0.
    m_fFactor = fFar > 0.0f ? float(Buckets) / (fFar * fFar) : 0.0f;
}

// The result is always a valid index into m_apBuckets, which Add relies on: a key at the far
// distance gives 50 and is put into bucket 49.
int CAlphaAccumulator::BucketOf(float a_fKey) const
{
    const float fBucket = a_fKey * m_fFactor;
    // Compared in floats first: a huge or undefined key lands in the last.
    if (!(fBucket < float(Buckets)))
        return fBucket >= 0.0f || fBucket != fBucket ? Buckets - 1 : 0;
    return fBucket > 0.0f ? int(fBucket) : 0;
}

void CAlphaAccumulator::Add(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    a_pGeometry->m_fSortKey = SquaredDistance(m_pCamera, a_pGeometry);
    CGeometry*& rpHead = m_apBuckets[BucketOf(a_pGeometry->m_fSortKey)];
    if (!rpHead || a_pGeometry->m_fSortKey > rpHead->m_fSortKey)
    {
        a_pGeometry->m_pDrawLink = rpHead;
        rpHead = a_pGeometry;
        return;
    }
    CGeometry* pAfter = rpHead;
    while (pAfter->m_pDrawLink && pAfter->m_pDrawLink->m_fSortKey > a_pGeometry->m_fSortKey)
        pAfter = pAfter->m_pDrawLink;
    a_pGeometry->m_pDrawLink = pAfter->m_pDrawLink;
    pAfter->m_pDrawLink = a_pGeometry;
}

void CAlphaAccumulator::Flush()
{
    // Takes up a changed far plane for the Adds that follow; geometries already queued stay in
    // their buckets.
    UpdateFactor();
    ApplyRenderStates();
    // One mode runs through all buckets, so a new bucket sets the blend states again only if its
    // mode differs.
    int iMode = 3;
    for (int b = Buckets - 1; b >= 0; --b)
        DrawList(m_apBuckets[b], true, iMode);
}

void CAlphaAccumulator::Clear()
{
    CAccumulator::Clear();
    for (CGeometry*& rpHead : m_apBuckets)
        while (CGeometry* pGeometry = rpHead)
        {
            rpHead = pGeometry->m_pDrawLink;
            pGeometry->m_pDrawLink = nullptr;
        }
}

// ---------------------------------------------------------------- particles, shadows

void CParticleAccumulator::ApplyRenderStates()
{
    AccumulatorStates(0, 1, 1, false);
}

void CParticleAccumulator::Flush()
{
    ApplyRenderStates();
    // Fog is a device state that other lists share, so the old value is kept and put back after
    // drawing.
    const std::intptr_t iFog = GfxGetRenderState(StateFog);
    if (iFog)
        GfxSetRenderState(StateFog, 0);
    int iMode = 3;
    DrawList(m_pHead, false, iMode);
    GfxSetRenderState(StateFog, iFog);
}

void CShadowAccumulator::ApplyRenderStates()
{
    AccumulatorStates(0, 2, 3, true);
}

// ---------------------------------------------------------------- clones

void CCloneAccumulator::ApplyRenderStates()
{
    AccumulatorStates(1, 2, 1, true);
}

void CCloneAccumulator::Reset(CRenderer* a_pRenderer)
{
    Clear();
    m_pClones = a_pRenderer ? a_pRenderer->GetCloneManager() : nullptr;
}

void CCloneAccumulator::Flush()
{
    ApplyRenderStates();
    // Null until a Reset with a renderer, and again after one without; Flush then only sets the
    // states.
    if (m_pClones)
        m_pClones->PrepareInstancesForDrawing();
}
