/*
 * Queues deferred calls in a list handed in by the caller and runs them later, first in, first
 * out. Nodes come from that list and go back to it, either just before their call runs or when
 * their receiver is withdrawn, so a pointer returned by a send is good only until then.
 */
#include "Common/Kernel/Threads/oCMessageRelay.h"

oCMessageRelay::oSMessage* oCMessageRelay::Send(oCMessageList& a_rList)
{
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

void oCMessageRelay::Dispatch(oCMessageList& a_rList)
{
    while (a_rList.m_oList.m_uCount != 0)
    {
        oSMessage* pMessage = oPopListNodeFront(a_rList.m_oList);
        oSDeferredCall oCall = pMessage->m_oCall;
        // The node is freed before the call runs, so the call works from a local copy and may
        // itself send or remove messages; those it appends run in this same loop.
        a_rList.DeleteNode(pMessage);
        oCall.Run();
    }
}

void oCMessageRelay::RemoveReceiver(oCMessageList& a_rList, const void* a_pReceiver)
{
    oSMessage* pAt = a_rList.m_oList.m_uCount ? a_rList.m_oList.m_pFirst : oListEnd<oSMessage>();
    while (pAt != oListEnd<oSMessage>())
    {
        // Read before the node can be deleted.
        oSMessage* pNext = pAt->m_pNext;
        if (pAt->m_oCall.m_pTarget == a_pReceiver)
        {
            oUnlinkListNode(a_rList.m_oList, pAt);
            a_rList.DeleteNode(pAt);
        }
        pAt = pNext;
    }
}
