#include "Kernel/Threads/oCMessageRelay.h"

#include <new>

namespace
{
void*& oNextSpare(void* a_pNode)
{
    return *static_cast<void**>(a_pNode);
}
} // namespace

oCMessageRelay::oCMessageList::~oCMessageList()
{
    if (m_uSpareCount != 0)
        oNodePoolReleaseChain(m_oAllocator.m_pPool, m_pSpares, m_pSparesLast, m_uSpareCount);
    if (m_pReserve)
        oNodePoolReleaseChain(m_oAllocator.m_pPool, m_pReserve, m_pReserveLast, SpareBatch);
}

void oCMessageRelay::oCMessageList::TakeBatch()
{
    if (m_pReserve)
    {
        m_pSpares = m_pReserve;
        m_pSparesLast = m_pReserveLast;
        m_pReserve = m_pReserveLast = nullptr;
    }
    else
        m_pSpares = oNodeAllocatorTakeChain(m_oAllocator, SpareBatch, &m_pSparesLast);
    m_uSpareCount = SpareBatch;
}

void oCMessageRelay::oCMessageList::KeepBatch()
{
    // The whole chain when it is one full batch; past a full chain, the
    // batch under the node just given back, which stays in use alone.
    if (m_pReserve)
        oNodePoolReleaseChain(m_oAllocator.m_pPool, m_pReserve, m_pReserveLast, SpareBatch);
    m_pReserveLast = m_pSparesLast;
    if (m_uSpareCount == SpareBatch)
    {
        m_pReserve = m_pSpares;
        m_pSpares = m_pSparesLast = nullptr;
        m_uSpareCount = 0;
        return;
    }
    void* pNode = m_pSpares;
    m_pReserve = oNextSpare(pNode);
    oNextSpare(pNode) = nullptr;
    m_pSparesLast = pNode;
    m_uSpareCount = 1;
}

oCMessageRelay::oCSentLists::~oCSentLists()
{
    while (m_pFirst)
    {
        oSSentList* pSent = m_pFirst;
        m_pFirst = pSent->m_pNext;
        delete pSent;
    }
}

void oCMessageRelay::oCSentLists::TakeOut(const void* a_pReceiver)
{
    while (m_pFirst)
    {
        oSSentList* pSent = m_pFirst;
        m_pFirst = pSent->m_pNext;
        if (pSent->m_oAlive.IsAlive())
            RemoveReceiver(*pSent->m_pList, a_pReceiver);
        delete pSent;
    }
}

void oCMessageRelay::oCSentLists::NoteAnew(oCMessageList& a_rList)
{
    // Told apart by their life: a list built in a gone one's storage is
    // another list.
    oSSentList* pFound = nullptr;
    for (oSSentList** ppAt = &m_pFirst; *ppAt;)
    {
        oSSentList* pAt = *ppAt;
        if (!pAt->m_oAlive.IsAlive())
        {
            *ppAt = pAt->m_pNext;
            delete pAt;
            continue;
        }
        if (pAt->m_pList == &a_rList)
        {
            *ppAt = pAt->m_pNext;
            pFound = pAt;
            continue;
        }
        ppAt = &pAt->m_pNext;
    }
    if (pFound)
    {
        pFound->m_pNext = m_pFirst;
        m_pFirst = pFound;
    }
    else
        m_pFirst = new oSSentList(a_rList, m_pFirst);
}

oCMessageRelay::~oCMessageRelay()
{
    m_oSentLists.TakeOut(this);
}

oCMessageRelay::oSMessage* oCMessageRelay::Send(oCMessageList& a_rList)
{
    m_oSentLists.Note(a_rList);
    oSMessage* pMessage = a_rList.NewNode();
    pMessage->m_oCall.SetForward(this);
    oPushListNodeBack(a_rList.m_oList, pMessage);
    return pMessage;
}

oCMessageRelay::oSMessage* oCMessageRelay::Send(oCMessageList& a_rList, const uint32_t a_auArguments[3])
{
    oSMessage* pMessage = Send(a_rList);
    pMessage->m_oCall.m_auArguments[0] = a_auArguments[0];
    pMessage->m_oCall.m_auArguments[1] = a_auArguments[1];
    pMessage->m_oCall.m_auArguments[2] = a_auArguments[2];
    return pMessage;
}

bool oCMessageRelay::Dispatch(oCMessageList& a_rList)
{
    const oCLifeGuard oAlive(a_rList.GetLife());
    while (a_rList.m_oList.m_uCount != 0)
    {
        oSMessage* pMessage = oPopListNodeFront(a_rList.m_oList);
        oSDeferredCall oCall = pMessage->m_oCall;
        a_rList.DeleteNode(pMessage);
        oCall.Run();
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCMessageRelay::RemoveReceiver(oCMessageList& a_rList, const void* a_pReceiver)
{
    oSMessage* pAt = a_rList.m_oList.m_uCount ? a_rList.m_oList.m_pFirst : oListEnd<oSMessage>();
    while (pAt != oListEnd<oSMessage>())
    {
        oSMessage* pNext = pAt->m_pNext;
        if (pAt->m_oCall.m_pTarget == a_pReceiver)
        {
            oUnlinkListNode(a_rList.m_oList, pAt);
            a_rList.DeleteNode(pAt);
        }
        pAt = pNext;
    }
}
