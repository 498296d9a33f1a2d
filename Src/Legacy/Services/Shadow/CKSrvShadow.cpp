/*
 * Shares a fixed pool of shadow spots among the shadow requests of scene nodes and draws the bound
 * ones as particles of one geometry. Load reads the settings and Prepare builds the pool from
 * them, after which AddShadow either binds a request to a slot or queues it in a waiting record.
 * Bound and waiting requests are kept in two lists each, chosen by the component's priority, with
 * list 0 preferred. Update moves requests between slots and records as they become eligible or
 * stop being drawn, then fills the particle arrays. m_uKnown counts bound and waiting requests
 * together, so moving one between the two must leave it unchanged.
 */
#include "Legacy/Services/Shadow/CKSrvShadow.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKSrvShadow> s_oServiceShadowRegistration(1, CKSrvShadow::ClassId);

CKSrvShadow* s_pShadowService = nullptr;

constexpr std::uint8_t ShadowTextureFilter = 2;

// A channel of the shadow particles, locked for writing: data and stride, or
// a scratch element for a channel the geometry lacks.
template<class T>
struct KShadowChannel
{
    unsigned char* m_pData = nullptr;
    std::int32_t m_iStride = 0;
    T m_oScratch{};

    void Lock(GfxAtomic* a_pAtomic, std::uint32_t a_uChannel)
    {
        GfxTankChannel oChannel{nullptr, 0};
        if (a_pAtomic)
            GfxGetTypedArray(a_pAtomic, &oChannel, a_uChannel, GfxTankLock);
        m_pData = static_cast<unsigned char*>(oChannel.m_pData);
        m_iStride = oChannel.m_iStride;
    }
    T* At(int a_iIndex)
    {
        // Index -1 also gives the scratch element, which lets Update run a spot that has no
        // particle left without touching the arrays.
        return m_pData && a_iIndex >= 0
                   ? reinterpret_cast<T*>(m_pData + std::size_t(a_iIndex) * std::size_t(m_iStride))
                   : &m_oScratch;
    }
};

// Unlinks the first record of the node from a list (slots or waiting
// records); null when absent.
template<class T>
T* ShadowUnlink(T*& a_rpHead, const CNode* a_pNode)
{
    // Walks the links rather than the records, so the head is unlinked in the same way as a later
    // record.
    for (T** ppAt = &a_rpHead; *ppAt; ppAt = &(*ppAt)->m_pNext)
        if ((*ppAt)->m_pNode == a_pNode)
        {
            T* pRecord = *ppAt;
            *ppAt = pRecord->m_pNext;
            pRecord->m_pNext = nullptr;
            return pRecord;
        }
    return nullptr;
}

// Points into the camera service's last output, so it is read at once and not kept; null without a
// camera service.
const GfxVector3* ShadowCameraTarget()
{
    const CKSrvCamera* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService);
    return pCamera ? &pCamera->m_oLastOutput.m_vTarget : nullptr;
}
} // namespace

CKSrvShadow::CKSrvShadow()
{
    m_uPriority = 0;
    s_pShadowService = this;
}

CKSrvShadow::~CKSrvShadow()
{
    Clear();
    // A service constructed later has replaced the pointer, and destroying the older one must not
    // clear it.
    if (s_pShadowService == this)
        s_pShadowService = nullptr;
}

CKSrvShadow* CKSrvShadow::GetInstance()
{
    return s_pShadowService;
}

void CKSrvShadow::FreePool()
{
    // The spots are released before their array goes, and the list heads below are cleared because
    // they point into the slots and records freed here.
    for (std::uint32_t i = 0; i < m_uPoolSize; ++i)
        m_pSpots[i].Release();
    m_pSpots.reset();
    m_uPoolSize = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<KSSlot>().swap(m_vSlots);
    std::vector<KSWaiting>().swap(m_vWaiting);
    m_pFreeSlots = nullptr;
    m_apActive[0] = m_apActive[1] = nullptr;
    m_pFreeWaiting = nullptr;
    m_apWaiting[0] = m_apWaiting[1] = nullptr;
    m_uKnown = 0;
    m_iDrawn = 0;
}

void CKSrvShadow::Clear()
{
    FreePool();
    // Gives back the reference that Load took.
    if (m_pTexture)
        GfxTextureRelease(m_pTexture);
    m_pTexture = nullptr;
    std::vector<KSShadowShape>().swap(m_vShapes);
    m_uSpotCount = 0;
    m_uRequestCapacity = 0;
    m_pShadowNode = nullptr;
    m_pGeometry = nullptr;
    m_uPrepared = 0;
    m_oPool = KSShadowPool{};
}

int CKSrvShadow::Load(IKFile* a_pFile, int a_iKind)
{
    // Other kinds of load succeed without reading anything.
    if (a_iKind != KSaveLevel)
        return 1;
    // Emptied before the first read, and the members are set only after the last one, so a failed
    // load leaves an empty service rather than a mix of two levels.
    Clear();
    std::uint32_t uSpots = 0, uRequests = 0;
    CNode* pNode = nullptr;
    CParticleGeometry* pGeometry = nullptr;
    if (!KRecordHolds(a_pFile, 16) || !KSceneReadValue(a_pFile, uSpots) || !KSceneReadValue(a_pFile, uRequests)
        || !KSceneReadRef(a_pFile, pNode) || !KSceneReadRef(a_pFile, pGeometry))
        return 0;
    // The texture's name must lie in the record.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    void* pTexture = nullptr;
    const int iRead = a_pFile->ReadNamedObject(&pTexture);
    if (iRead < 2 || (iLeft >= 0 && iRead > iLeft))
        return 0;
    // One byte, so at most 255 shapes; for 3 of them the record must still hold 3 * 16 + 6 = 54
    // bytes.
    std::uint8_t uShapes = 0;
    // The shapes, two bytes and the bias.
    if (!KSceneReadValue(a_pFile, uShapes) || !KRecordHolds(a_pFile, std::int64_t(uShapes) * 16 + 6))
        return 0;
    std::vector<KSShadowShape> vShapes(uShapes);
    // Read straight into the structure as four 4-byte values, so its layout has to match the
    // record.
    for (KSShadowShape& rShape : vShapes)
        if (a_pFile->ReadValues(&rShape, 4, 4) != 16)
            return 0;
    std::uint8_t auBytes[2] = {};
    float fBias = 0.0f;
    if (a_pFile->ReadValues(auBytes, 1, 2) != 2 || !KSceneReadValue(a_pFile, fBias))
        return 0;
    m_uSpotCount = uSpots;
    m_uRequestCapacity = uRequests;
    m_pShadowNode = pNode;
    m_pGeometry = pGeometry;
    m_pTexture = static_cast<GfxTexture*>(pTexture);
    // The service keeps its own reference for as long as it holds the pointer.
    if (m_pTexture)
        ++m_pTexture->m_iRefCount;
    m_vShapes = std::move(vShapes);
    m_auBytes[0] = auBytes[0];
    m_auBytes[1] = auBytes[1];
    m_oPool.m_fCameraBias = fBias;
    return 1;
}

int CKSrvShadow::Prepare(int a_iKind)
{
    (void)a_iKind;
    // Replaces the low byte and leaves the other bits as they are. It stands before the prepared
    // test, so it is applied again on repeated calls.
    if (m_pTexture)
        m_pTexture->m_uFilterAddressing = (m_pTexture->m_uFilterAddressing & ~0xFFu) | ShadowTextureFilter;
    // The pool is made once a load.
    if (m_uPrepared)
        return 1;
    // Every spot draws one particle of the geometry; requests come from the
    // level's objects.
    if (m_uRequestCapacity > CKLoadingManager::MaxLevelObjects)
        return 0;
    // Compared in 64 bits, so a huge count cannot turn negative and pass. Both refusals come
    // before m_uPrepared is set, so nothing has been allocated and a later call tests again.
    if (m_uSpotCount > 0
        && (!m_pGeometry || std::int64_t(m_uSpotCount) > std::int64_t(m_pGeometry->GetCapacity())))
        return 0;
    m_uPrepared = 1;
    m_pSpots.reset(new CKShadowSpot[m_uSpotCount]);
    m_uPoolSize = m_uSpotCount;
    // The lists link slots and waiting records by address, so neither vector may be resized after
    // this until FreePool has dropped the lists.
    m_vSlots.resize(m_uSpotCount);
    for (std::uint32_t i = 0; i < m_uSpotCount; ++i)
    {
        m_pSpots[i].SetPool(&m_oPool);
        KSSlot& rSlot = m_vSlots[i];
        rSlot.m_pSpot = &m_pSpots[i];
        // Pushed at the head, so the last slot is given out first: with 3 spots the order is 2, 1,
        // 0.
        rSlot.m_pNext = m_pFreeSlots;
        m_pFreeSlots = &rSlot;
    }
    m_vWaiting.resize(m_uRequestCapacity);
    for (KSWaiting& rRecord : m_vWaiting)
        PushFreeWaiting(&rRecord);
    // The pool borrows the shape array; Clear resets the pool as well when it frees the shapes.
    m_oPool.m_pShapes = m_vShapes.data();
    m_oPool.m_iShapeCount = int(m_vShapes.size());
    m_oPool.m_pTexture = m_pTexture;
    m_oPool.m_pShadowNode = m_pShadowNode;
    return 1;
}

void CKSrvShadow::Start()
{
    if (m_pShadowNode && m_pShadowNode->GetFrame())
        GfxFrameSetIdentity(m_pShadowNode->GetFrame());
}

int CKSrvShadow::Init()
{
    KFileInPages(&CKYellowPages::SetShadowService, this);
    return 1;
}

void CKSrvShadow::Shutdown()
{
    KWithdrawFromPages(&CKYellowPages::GetShadowService, &CKYellowPages::SetShadowService, this);
}

const KSShadowShape* CKSrvShadow::GetShape(int a_iShape) const
{
    return a_iShape >= 0 && a_iShape < int(m_vShapes.size()) ? &m_vShapes[std::size_t(a_iShape)] : nullptr;
}

// Reaches bound requests in both lists, and several slots of one component all change. A request
// that is still waiting is not affected.
void CKSrvShadow::SetBoundColour(const CKShadowCpnt* a_pComponent, std::uint32_t a_uColour)
{
    for (KSSlot* pHead : m_apActive)
        for (KSSlot* pSlot = pHead; pSlot; pSlot = pSlot->m_pNext)
            if (pSlot->m_pComponent == a_pComponent)
                pSlot->m_pSpot->SetTargetColour(a_uColour);
}

CKSrvShadow::KSWaiting* CKSrvShadow::PopFreeWaiting()
{
    KSWaiting* pRecord = m_pFreeWaiting;
    if (pRecord)
        m_pFreeWaiting = pRecord->m_pNext;
    return pRecord;
}

// Blanks the record before linking it, so a caller that still needs its contents has to copy them
// first, as HandOver and Update do.
void CKSrvShadow::PushFreeWaiting(KSWaiting* a_pRecord)
{
    *a_pRecord = KSWaiting{};
    a_pRecord->m_pNext = m_pFreeWaiting;
    m_pFreeWaiting = a_pRecord;
}

// The distance runs from the node to the camera's target, not to its eye. The three tests differ
// in what m_uAlways excuses: a near node out of view with it set passes Promote but not TakeOver,
// while a visible node beyond its maximum distance passes TakeOver but neither of the others.
bool CKSrvShadow::IsEligible(const CNode* a_pNode, const CKShadowCpnt* a_pComponent, EKEligible a_eTest) const
{
    const GfxMatrix* pWorld = a_pNode ? a_pNode->GetWorldMatrix() : nullptr;
    if (!pWorld || !a_pComponent)
        return false;
    // Without a camera the distance is measured from the world origin.
    const GfxVector3* pTarget = ShadowCameraTarget();
    const GfxVector3 vTarget = pTarget ? *pTarget : GfxVector3{0.0f, 0.0f, 0.0f};
    const float fDistance = V3dDistance(KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z},
                                        KV3d{vTarget.x, vTarget.y, vTarget.z});
    const bool bSeen = a_pNode->IsVisibleThisFrame();
    const bool bAlways = a_pComponent->m_uAlways == 1;
    const bool bNear = fDistance < a_pComponent->m_fMaximumDistance;
    switch (a_eTest)
    {
    case EKEligible::Promote: return (bSeen || bAlways) && bNear;
    case EKEligible::TakeOver: return bSeen && (bNear || bAlways);
    case EKEligible::Displace: return bSeen && bNear;
    }
    return false;
}

// Binds the request to the given slot, else to a free one, else queues it. A given slot must
// already be off all lists, since it is linked into an active list here. a_iForce 1 is for
// requests that are already registered and are only being moved.
void CKSrvShadow::AddShadow(CKShadowCpnt* a_pComponent, CNode* a_pNode, KSShadowRequest* a_pRequest, int a_iForce,
                            KSSlot* a_pSlot)
{
    // A request is listed by its component's priority list: one on neither
    // list would hold its spot or record for good.
    if (!a_pComponent || !a_pNode || !a_pRequest || a_pComponent->m_uPriorityList > 1)
        return;
    const int iList = a_pComponent->m_uPriorityList;
    // The limit covers bound and waiting requests together. A request refused here is not marked
    // as registered by this call, so it can be offered again.
    if (m_uKnown >= m_uRequestCapacity)
        return;
    // Keeps a request from being listed twice. HandOver and Update force their way past it because
    // their requests stay registered during the move.
    if (a_pRequest->m_uRegistered == 1 && a_iForce != 1)
        return;
    a_pRequest->m_uRegistered = 1;
    // Shadowed objects go to the first depth-sorted transparency list.
    for (CGeometry* pGeometry = a_pNode->m_pGeometries; pGeometry; pGeometry = pGeometry->m_pNext)
    {
        // Of the low four flag bits, 0, 1 and 3 are cleared and 2 is set. This happens before a
        // slot is looked for, so the nodes of waiting requests are changed too.
        pGeometry->m_uFlags = (pGeometry->m_uFlags & ~0xBu) | 0x4u | CGeometry::FlagDrawListFixed;
        pGeometry->SetDrawList(4);
    }
    KSSlot* pSlot = a_pSlot;
    if (!pSlot && m_pFreeSlots)
    {
        pSlot = m_pFreeSlots;
        m_pFreeSlots = pSlot->m_pNext;
    }
    if (pSlot)
    {
        pSlot->m_pSpot->Bind(a_pComponent, a_pNode, a_pRequest);
        pSlot->m_pComponent = a_pComponent;
        pSlot->m_pNode = a_pNode;
        pSlot->m_pRequest = a_pRequest;
        // Starts as active so that the first update that does not draw it sends the request back
        // to waiting; Update suspends only spots marked 1.
        pSlot->m_pSpot->m_uActive = 1;
        pSlot->m_pNext = m_apActive[iList];
        m_apActive[iList] = pSlot;
        ++m_uKnown;
        return;
    }
    // Once Prepare has run, a record is free here: there are as many records as
    // m_uRequestCapacity, and m_uKnown, which includes the waiting ones, was found to be below
    // that.
    KSWaiting* pRecord = PopFreeWaiting();
    if (!pRecord)
        return;
    pRecord->m_pComponent = a_pComponent;
    pRecord->m_pNode = a_pNode;
    pRecord->m_pRequest = a_pRequest;
    pRecord->m_pNext = m_apWaiting[iList];
    m_apWaiting[iList] = pRecord;
    ++m_uKnown;
}

// Offers a slot that is on no list to the head of one waiting list. If the head is not eligible
// the answer is false, even when a later record would be.
bool CKSrvShadow::HandOver(int a_iList, KSSlot* a_pSlot)
{
    KSWaiting* pHead = m_apWaiting[a_iList];
    if (!pHead || !IsEligible(pHead->m_pNode, pHead->m_pComponent, EKEligible::TakeOver))
        return false;
    m_apWaiting[a_iList] = pHead->m_pNext;
    // AddShadow counts the request again and refuses it at the limit. With a capacity of 4 and 4
    // known, the count must drop to 3 first for the request to get in.
    --m_uKnown;
    // Copied because PushFreeWaiting blanks the record.
    const KSWaiting oRequest = *pHead;
    PushFreeWaiting(pHead);
    AddShadow(oRequest.m_pComponent, oRequest.m_pNode, oRequest.m_pRequest, 1, a_pSlot);
    // Bound unless the component moved off the two lists meanwhile.
    return a_pSlot->m_pNode == oRequest.m_pNode;
}

// Looks in the active list of the component's current priority first, then in the waiting list of
// the same priority. A node found in neither is ignored.
void CKSrvShadow::RemoveShadow(CNode* a_pNode, CKShadowCpnt* a_pComponent)
{
    if (!a_pComponent || a_pComponent->m_uPriorityList > 1)
        return;
    const int iList = a_pComponent->m_uPriorityList;
    KSSlot* pSlot = ShadowUnlink(m_apActive[iList], a_pNode);
    if (!pSlot)
    {
        if (KSWaiting* pRecord = ShadowUnlink(m_apWaiting[iList], a_pNode))
        {
            --m_uKnown;
            if (pRecord->m_pRequest)
                pRecord->m_pRequest->m_uRegistered = 0;
            PushFreeWaiting(pRecord);
        }
        return;
    }
    --m_uKnown;
    // Lets the owner add the same request again later without force.
    if (pSlot->m_pRequest)
        pSlot->m_pRequest->m_uRegistered = 0;
    // Cleared before the hand-over, which compares the slot's node with the request's to tell
    // whether AddShadow has bound it.
    pSlot->m_pComponent = nullptr;
    pSlot->m_pNode = nullptr;
    pSlot->m_pRequest = nullptr;
    pSlot->m_pSpot->m_pComponent = nullptr;
    // The preferred list is asked first. A slot taken over stays in use, so its spot is hidden
    // only when both lists decline.
    if (HandOver(0, pSlot) || HandOver(1, pSlot))
        return;
    pSlot->m_pSpot->HideEntity();
    pSlot->m_pNext = m_pFreeSlots;
    m_pFreeSlots = pSlot;
}

// Moves a bound request back to the head of its waiting list and frees the slot. The request stays
// registered and m_uKnown stays the same, since it is still known to the service.
void CKSrvShadow::SuspendShadow(CNode* a_pNode, CKShadowCpnt* a_pComponent)
{
    if (!a_pComponent || a_pComponent->m_uPriorityList > 1)
        return;
    const int iList = a_pComponent->m_uPriorityList;
    // The request needs a waiting record to go back to.
    if (!m_pFreeWaiting)
        return;
    KSSlot* pSlot = ShadowUnlink(m_apActive[iList], a_pNode);
    if (!pSlot)
        return;
    // Not null: the free list was tested above and nothing has taken from it since.
    KSWaiting* pRecord = PopFreeWaiting();
    pRecord->m_pComponent = pSlot->m_pComponent;
    pRecord->m_pNode = pSlot->m_pNode;
    pRecord->m_pRequest = pSlot->m_pRequest;
    pRecord->m_pNext = m_apWaiting[iList];
    m_apWaiting[iList] = pRecord;
    pSlot->m_pComponent = nullptr;
    pSlot->m_pNode = nullptr;
    pSlot->m_pRequest = nullptr;
    pSlot->m_pSpot->HideEntity();
    pSlot->m_pNext = m_pFreeSlots;
    m_pFreeSlots = pSlot;
}

// The order of the steps matters: slots freed by displacement in step 2 can be filled in step 3,
// and requests bound there are drawn in step 4 of the same frame.
void CKSrvShadow::Update(IKTime* a_pTime)
{
    GfxAtomic* pAtomic = m_pGeometry ? m_pGeometry->GetAtomic() : nullptr;
    GfxParticleTank* pTank = pAtomic ? GfxParticleTankGet(pAtomic) : nullptr;
    const int iCapacity = pTank ? pTank->m_iCapacity : 0;
    // Without a camera service the pool keeps the eye of an earlier frame.
    if (const auto* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService))
        m_oPool.m_vEye = pCamera->m_oLastOutput.m_vEye;
    // 1: the particle arrays, the cursor at 0.
    KShadowChannel<GfxMatrix> oMatrices;
    KShadowChannel<KSShadowShape> oRectangles;
    KShadowChannel<GfxRGBA> oColours;
    oMatrices.Lock(pAtomic, GfxTankMatrix);
    oRectangles.Lock(pAtomic, GfxTankTexRect);
    oColours.Lock(pAtomic, GfxTankColour);
    // 2: preferred waiting requests displace displaceable shadows when no
    // spot is free.
    if (m_apWaiting[0] && m_apActive[1] && !m_pFreeSlots)
    {
        KSWaiting* pWaiting = m_apWaiting[0];
        KSSlot* pActive = m_apActive[1];
        while (pWaiting && pActive)
        {
            // Both successors are read first, because SuspendShadow relinks the active slot into
            // the free list.
            KSWaiting* pNextWaiting = pWaiting->m_pNext;
            KSSlot* pNextActive = pActive->m_pNext;
            // The lists are walked in pairs, so a waiting request that is not eligible uses up its
            // partner. With A and B waiting against X and Y, and only B eligible, Y is suspended
            // and X stays. Whatever passes Displace also passes Promote in step 3.
            if (IsEligible(pWaiting->m_pNode, pWaiting->m_pComponent, EKEligible::Displace))
                SuspendShadow(pActive->m_pNode, pActive->m_pComponent);
            pWaiting = pNextWaiting;
            pActive = pNextActive;
        }
    }
    // 3: waiting requests that may be shadowed take free spots (one that
    // finds none goes back to the head of its list; the walk goes on after
    // it).
    if (m_uPoolSize > 0)
        for (int iList = 0; iList < 2; ++iList)
        {
            KSWaiting* pPrevious = nullptr;
            for (KSWaiting* pRecord = m_apWaiting[iList]; pRecord;)
            {
                KSWaiting* pNext = pRecord->m_pNext;
                if (!IsEligible(pRecord->m_pNode, pRecord->m_pComponent, EKEligible::Promote))
                {
                    pPrevious = pRecord;
                    pRecord = pNext;
                    continue;
                }
                (pPrevious ? pPrevious->m_pNext : m_apWaiting[iList]) = pNext;
                // Taken off the count before AddShadow, which would otherwise refuse the request
                // when the service is full.
                --m_uKnown;
                const KSWaiting oRequest = *pRecord;
                PushFreeWaiting(pRecord);
                AddShadow(oRequest.m_pComponent, oRequest.m_pNode, oRequest.m_pRequest, 1, nullptr);
                // A changed head means the request was queued again in front of pNext. It becomes
                // the predecessor, so that unlinking the next record does not drop it from the
                // list.
                if (!pPrevious && m_apWaiting[iList] != pNext)
                    pPrevious = m_apWaiting[iList];
                pRecord = pNext;
            }
        }
    // 4: every bound spot draws its particle.
    int iDrawn = 0;
    for (int iList = 0; iList < 2; ++iList)
        for (KSSlot* pSlot = m_apActive[iList]; pSlot;)
        {
            // Read before the update, since suspending or removing relinks the slot. A slot handed
            // over to the head of the list being walked is first updated in the next frame.
            KSSlot* pNext = pSlot->m_pNext;
            CKShadowSpot* pSpot = pSlot->m_pSpot;
            // Never more particles than the geometry holds.
            const bool bRoom = iDrawn < iCapacity;
            const int iAnswer = pSpot->Update(a_pTime, oMatrices.At(bRoom ? iDrawn : -1), oRectangles.At(bRoom ? iDrawn : -1),
                                              oColours.At(bRoom ? iDrawn : -1));
            if (iAnswer == IKShadow::Drawn && bRoom)
            {
                // Advances only for drawn spots, which keeps the particles packed: drawn, not
                // drawn, drawn fills elements 0 and 1, the second spot's element being reused by
                // the third.
                ++iDrawn;
                pSpot->m_uActive = 1;
            }
            else if (iAnswer == IKShadow::NotDrawn || iAnswer == IKShadow::Drawn)
            {
                // Also reached by a spot that would draw but has no particle left. Without a tank
                // the capacity is 0, so no spot counts as drawn.
                if (pSpot->m_uActive == 1)
                {
                    pSpot->m_uActive = 0;
                    SuspendShadow(pSlot->m_pNode, pSlot->m_pComponent);
                }
            }
            else if (iAnswer == IKShadow::Ended)
                RemoveShadow(pSlot->m_pNode, pSlot->m_pComponent);
            pSlot = pNext;
        }
    m_iDrawn = iDrawn;
    // 5: the particle count.
    if (pTank)
    {
        // Elements beyond the new count may still hold data of earlier frames; the count is what
        // leaves them out.
        pTank->m_uChanged |= GfxTankChangedCount;
        pTank->m_iCount = iDrawn;
    }
    if (m_pGeometry)
        m_pGeometry->CommitParticles();
    // 6: the shadow node shows only with shadows.
    if (m_pShadowNode)
        m_pShadowNode->m_uFlags = iDrawn == 0 ? std::uint16_t(m_pShadowNode->m_uFlags | CSGLeaf::FlagHidden)
                                              : std::uint16_t(m_pShadowNode->m_uFlags & ~CSGLeaf::FlagHidden);
}
