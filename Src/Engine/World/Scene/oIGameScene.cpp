/*
 * Keeps a scene's attached contexts in a linked list and its deferred calls in a queue of plain
 * records. Attaching links the node before OnAttach runs, and detaching runs OnDetach before the
 * unlink, so the context is in the list during both callbacks. Queued calls carry their argument
 * bytes by value and are taken from the front until the queue is empty.
 */
#include "Engine/World/Scene/oIGameScene.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oIGameScene, oIGameScene::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oIGameScene::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game scene"));
}

oIGameScene::~oIGameScene()
{
    // The head is read again each round because RemoveContext unlinks it; from a destructor that
    // call reaches this class's version, not an override.
    while (m_lContexts.GetCount() != 0)
        RemoveContext(m_lContexts.GetFirst());
}

bool oIGameScene::AddContext(oIGameSceneContext* a_pContext)
{
    // A context that is already in a list, this one included, is refused, so adding it twice does
    // not run OnAttach again.
    if (!a_pContext || a_pContext->GetList() != nullptr)
        return false;
    oPushListNodeFront(m_lContexts, a_pContext);
    a_pContext->OnAttach(this);
    return true;
}

void oIGameScene::RemoveContext(oIGameSceneContext* a_pContext)
{
    if (!a_pContext || a_pContext->GetList() != &m_lContexts)
        return;
    a_pContext->OnDetach(this);
    oUnlinkListNode(m_lContexts, a_pContext);
    a_pContext->m_oListEntry.Invalidate();
}

oIGameSceneContext* oIGameScene::FindContext(const oITTester<oIGameSceneContext>& a_rTester) const
{
    for (oIGameSceneContext* pContext : m_lContexts)
        if (a_rTester.Test(pContext))
            return pContext;
    return nullptr;
}

bool oIGameScene::QueueDeferredCall(oFnDeferredCall a_pfnCall, void* a_pObject, const void* a_pArgs,
                                    std::uint32_t a_uArgBytes)
{
    if (!a_pfnCall || a_uArgBytes > DeferredArgBytes || (a_uArgBytes && !a_pArgs))
        return false;
    oSDeferredCall oCall;
    oCall.m_pfnCall = a_pfnCall;
    oCall.m_pObject = a_pObject;
    if (a_uArgBytes)
        std::memcpy(oCall.m_au8Args, a_pArgs, a_uArgBytes);
    m_vDeferredCalls.Add(oCall);
    return true;
}

bool oIGameScene::RunDeferredCalls()
{
    // The queue is read afresh after each call: one it cleared or cancelled
    // is not run, one it queued runs in this run. A call may end the scene.
    const oCLifeGuard oAlive(m_oDeferredCallsLife);
    while (!m_vDeferredCalls.IsEmpty())
    {
        // Copied and removed before it runs: the call may queue, cancel or clear, which could move
        // or drop the entry that holds its arguments.
        const oSDeferredCall oCall = m_vDeferredCalls[0];
        m_vDeferredCalls.RemoveAt(0);
        oCall.m_pfnCall(oCall.m_pObject, oCall.m_au8Args);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oIGameScene::CancelDeferredCalls(const void* a_pObject)
{
    // Goes from the back, so a removal shifts just entries already tested; with three queued, i
    // takes 2, 1, 0.
    for (std::uint32_t i = m_vDeferredCalls.Count(); i-- > 0;)
        if (m_vDeferredCalls[i].m_pObject == a_pObject)
            m_vDeferredCalls.RemoveAt(i);
}
