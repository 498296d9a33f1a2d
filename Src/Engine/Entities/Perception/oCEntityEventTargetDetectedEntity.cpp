/*
 * Sends a named event on to the entities whose nodes a GPN traverser component finds. The settings
 * store a component picker, which Bind resolves once against the bound entity and keeps as a plain
 * pointer. Send runs the traversal anew for each event, so the receivers are those found at that
 * moment. After Unbind, Send does nothing until the next Bind.
 */
#include "Engine/Entities/Perception/oCEntityEventTargetDetectedEntity.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <algorithm>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityEventTargetDetectedEntitySettings, oCEntityEventTargetDetectedEntitySettings::ClassId,
                            oIEntityEventTargetSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityEventTargetDetectedEntity, oCEntityEventTargetDetectedEntity::ClassId,
                            oIEntityEventTarget, oEMetaRoute::Virtual)

void oCEntityEventTargetDetectedEntitySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Detected Entity Event"));
}

void oCEntityEventTargetDetectedEntity::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Detected Entity Event"));
}

oCEntityEventTargetDetectedEntitySettings::oCEntityEventTargetDetectedEntitySettings()
    : m_oEntityTraverser(nullptr, oCEntityCpntGpnTraverserSettings::GetStaticMetaClass())
{
}

bool oCEntityEventTargetDetectedEntitySettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityEventTargetSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oEntityTraverser, nullptr);
}

void oCEntityEventTargetDetectedEntitySettings::ResolveRefs()
{
    oIEntityEventTargetSettings::ResolveRefs();
    // The owner pointer is copied here, so m_pOwner must be set before this runs; a later change
    // reaches the picker only through another call.
    m_oEntityTraverser.m_pOwner = m_pOwner;
}

oIMetaClass* oCEntityEventTargetDetectedEntitySettings::GetTargetMetaClass() const
{
    return oCEntityEventTargetDetectedEntity::GetStaticMetaClass();
}

void oCEntityEventTargetDetectedEntity::Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings)
{
    oIEntityEventTarget::Bind(a_pEntity, a_pSettings);
    const auto* pSettings = static_cast<const oCEntityEventTargetDetectedEntitySettings*>(a_pSettings);
    // A new Bind replaces the former traverser, and null settings leave none.
    m_pTraverser = pSettings != nullptr
                       ? oResolveEntityCpntPicker<oCEntityCpntGpnTraverser>(pSettings->m_oEntityTraverser, a_pEntity)
                       : nullptr;
}

void oCEntityEventTargetDetectedEntity::Unbind()
{
    m_pTraverser = nullptr;
    oIEntityEventTarget::Unbind();
}

bool oCEntityEventTargetDetectedEntity::Send(const oCGameNamedEvent& a_rEvent)
{
    if (m_pTraverser == nullptr)
        return false;
    oCGpnNodeArray vpNodes;
    m_pTraverser->Traverse(vpNodes, nullptr);
    // An entity's event handlers may destroy other detected entities (their
    // nodes) or this target's owner: dead nodes are skipped, and nothing of
    // this object is read after the first event.
    oCLifeGuardArray oNodes(vpNodes.Count());
    // Each guard has the index of its node, so IsAlive(u) answers for vpNodes[u]. Null entries get
    // no guard.
    for (std::uint32_t u = 0; u < vpNodes.Count(); ++u)
        if (vpNodes[u] != nullptr)
            oNodes.Guard(u, vpNodes[u]->GetLife());
    // The name is copied: the event may belong to an entity a handler
    // destroys (one forwarding its own events).
    const oCString sName = a_rEvent.GetName();
    // These pointers are only compared, never followed, so an entity destroyed after its event may
    // stay in the list.
    std::vector<oCEntity*> vpSent;
    for (std::uint32_t u = 0; u < vpNodes.Count(); ++u)
    {
        // Tested on each pass and not once up front, because a handler run by an earlier pass may
        // have destroyed this node.
        if (!oNodes.IsAlive(u))
            continue;
        const oSGpnNode* pNode = vpNodes[u];
        // The class test must come before the cast below, since static_cast does not check that
        // the owner is a component.
        if (pNode->m_pOwner == nullptr || pNode->m_pOwnerClass == nullptr ||
            !pNode->m_pOwnerClass->IsKindOf(oIEntityCpnt::GetStaticMetaClass()))
            continue;
        oCEntity* pEntity = static_cast<oIEntityCpnt*>(pNode->m_pOwner)->GetEntity();
        // Nodes owned by entities A, B and A again send to A, then to B; the third is skipped.
        if (pEntity == nullptr || std::find(vpSent.begin(), vpSent.end(), pEntity) != vpSent.end())
            continue;
        vpSent.push_back(pEntity);
        pEntity->SendNamedEvent(sName);
    }
    // True once at least one entity was sent the event, whatever it did with it.
    return !vpSent.empty();
}
