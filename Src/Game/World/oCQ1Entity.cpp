/*
 * Ties an engine entity to a legacy object through one raw pointer that arrives with the spawn
 * data and is dropped at despawn. Free functions lead from an entity back to that object, checking
 * the entity's class first and, on request, the object's own class word. A separate helper copies
 * a legacy node's place and facing onto an entity of any kind.
 */
#include "Game/World/oCQ1Entity.h"

#include "Engine/Entities/Visual/oCEntityCpntFx.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Scene/CSGMovable.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1Entity, oCQ1Entity::ClassId, oCEntity, oEMetaRoute::Virtual)

void oCQ1Entity::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

void oCQ1Entity::Spawn(const oCSpawnData* a_pData)
{
    if (a_pData && oIsKindOfMetaClass(a_pData->GetMetaClass(), oCQ1EntitySpawnData::GetStaticMetaClass()))
        m_pLegacyObject = static_cast<const oCQ1EntitySpawnData*>(a_pData)->m_pLegacyObject;
    oCEntity::Spawn(a_pData);
}

void oCQ1Entity::Despawn()
{
    oCEntity::Despawn();
    m_pLegacyObject = nullptr;
}

IKBaseClass* oQ1LegacyObjectOf(const oCEntity* a_pEntity)
{
    // Only an oCQ1Entity has the pointer, so this kind check is what makes the downcast below
    // valid.
    if (a_pEntity == nullptr || !oIsKindOfMetaClass(a_pEntity->GetMetaClass(), oCQ1Entity::GetStaticMetaClass()))
        return nullptr;
    return static_cast<const oCQ1Entity*>(a_pEntity)->GetLegacyObject();
}

IKBaseClass* oQ1LegacyObjectOfKind(const oCEntity* a_pEntity, std::uint32_t a_uClassWord)
{
    IKBaseClass* pObject = oQ1LegacyObjectOf(a_pEntity);
    return pObject && pObject->IsKindOf(a_uClassWord) ? pObject : nullptr;
}

bool oQ1PlaceOnLegacyNode(oCEntity& a_rEntity, const CSGMovable& a_rNode)
{
    // A node without a matrix counts as success, since false is kept for an entity that was lost.
    if (a_rNode.GetWorldMatrix() == nullptr)
        return true;
    const GfxVector3 vPosition = a_rNode.GetPosition();
    const GfxVector3 vAt = a_rNode.GetAt();
    // After a false return a_rEntity must not be touched again, here or in the caller.
    if (!a_rEntity.SetPosition(oCVec3(vPosition.x, vPosition.y, vPosition.z), ""))
        return false;
    oCQuaternion qOrientation;
    qOrientation.SetFromDirectionAndUp(oCVec3(vAt.x, vAt.y, vAt.z), oCVec3(0.0f, 1.0f, 0.0f));
    return a_rEntity.SetOrientation(qOrientation);
}

oIMetaClass* oQ1FxCpntClass() { return oCEntityCpntFx::GetStaticMetaClass(); }

oIMetaClass* oQ1FxCpntSettingsClass() { return oCEntityCpntFxSettings::GetStaticMetaClass(); }
