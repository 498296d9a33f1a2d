/*
 * Holds a switch position and passes a chosen state on to the apply objects attached to the store.
 * Registration puts the store in the scene's list and unregistration takes it out, while apply
 * objects come and go through attach and detach. Select, in the header, only records the position;
 * Apply walks the attached objects and leaves the position as it is.
 */
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"

#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/States/oCMultiStateApplyGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMultiStateStoreGo, oCMultiStateStoreGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCMultiStateStoreGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMultiStateStoreGo;
    oSetMetaClassCategory(a_pClass, oGetScriptStructureMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Multi State Store"));
    oCreateMetaAttribute<oCString, C>(0x06ADF2CA, "m_sStateName0", oMETA_OFFSETOF(C, m_sStateName0));
    oCreateMetaAttribute<oCString, C>(0x06ADF2CB, "m_sStateName1", oMETA_OFFSETOF(C, m_sStateName1));
}

oCMultiStateStoreGo::oCMultiStateStoreGo() : m_sStateName0("Off"), m_sStateName1("On") {}

oCMultiStateStoreGo::~oCMultiStateStoreGo()
{
    if (oCTNodeList<oCMultiStateStoreGo, 0>* pList = oListNodeOf<0>(this).m_pList)
        oUnlinkListNode(*pList, this);
    // Each apply object is popped before ForgetStore is called, so it is already out of the list
    // when it drops its store, and the loop ends because the list shrinks by one each time.
    while (!m_lApplyObjects.IsEmpty())
    {
        oCMultiStateApplyGo* pApply = oPopListNodeFront(m_lApplyObjects);
        pApply->ForgetStore();
    }
    m_lApplyObjects.Reset();
}

bool oCMultiStateStoreGo::Serialize(oISerializer& a_rSerializer)
{
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sStateName0, nullptr) &&
           a_rSerializer.SerializeString(&m_sStateName1, nullptr);
}

void oCMultiStateStoreGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // The link test keeps a repeated registration from pushing the store into the list twice.
    if (m_pScene && !oListNodeOf<0>(this).IsLinked())
        oPushListNodeFront<0>(m_pScene->GetMultiStateStores(), this);
}

void oCMultiStateStoreGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    // The list is taken from the store's own node, so the removal does not depend on m_pScene
    // after the base class has unregistered.
    if (oCTNodeList<oCMultiStateStoreGo, 0>* pList = oListNodeOf<0>(this).m_pList)
        oUnlinkListNode(*pList, this);
}

void oCMultiStateStoreGo::Apply(std::uint32_t a_uState)
{
    // An applied state may start, unregister or destroy objects, apply
    // objects and this store among them (see the header). Nothing of the
    // store follows the walk.
    (void)oWalkLinkedElements(m_lApplyObjects, m_oLife,
                              [a_uState](oCMultiStateApplyGo& a_rApply) { a_rApply.ApplyState(a_uState); });
}

void oCMultiStateStoreGo::AttachApplyObject(oCMultiStateApplyGo* a_pApply)
{
    // An apply object has one node for this kind of list, so it can be attached to one store at a
    // time; a second attach is ignored until it is detached.
    if (a_pApply && !oListNodeOf<0>(a_pApply).IsLinked())
        oPushListNodeFront<0>(m_lApplyObjects, a_pApply);
}

void oCMultiStateStoreGo::DetachApplyObject(oCMultiStateApplyGo* a_pApply)
{
    if (a_pApply && oListNodeOf<0>(a_pApply).m_pList == &m_lApplyObjects)
    {
        oUnlinkListNode(m_lApplyObjects, a_pApply);
        // Ending the list entry's anchor tells a running Apply that this attachment is over, even
        // if the object is attached again before the walk reaches it.
        a_pApply->m_oListEntry.Invalidate();
    }
}
