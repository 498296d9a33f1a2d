/*
 * Places an entity at a destination when the component is activated. The settings own and store
 * the destination locator and create the component, which binds its own runtime locator to it
 * while the links are resolved. Activation reads the transform once, so a destination that moves
 * afterwards has no effect until the next activation.
 */
#include "Engine/Entities/Action/oCEntityCpntTeleport.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTeleportSettings, oCEntityCpntTeleportSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTeleport, oCEntityCpntTeleport::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntTeleportSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Teleport"));
}

oCEntityCpntTeleportSettings::oCEntityCpntTeleportSettings()
{
    // A virtual call made in a constructor runs this class's version, so a class derived from this
    // one would have to set its own default itself.
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
    m_oDestinationLocator.SetOwner(this);
}

bool oCEntityCpntTeleportSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oDestinationLocator, nullptr);
}

oIMetaClass* oCEntityCpntTeleportSettings::GetCpntMetaClass() const
{
    return oCEntityCpntTeleport::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntTeleportSettings::CreateCpnt() const { return new oCEntityCpntTeleport(this); }

void oCEntityCpntTeleportSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oDestinationLocator.SetOwner(this);
    // References are resolved after both the base and the locator have their owner; ClearOwner
    // releases them before the base lets go of its owner.
    m_oDestinationLocator.ResolveRefs();
}

void oCEntityCpntTeleportSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oDestinationLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntTeleport::_ResolveLinks() { m_oLocator.Bind(m_pEntity, &Settings().m_oDestinationLocator); }

void oCEntityCpntTeleport::_UnresolveLinks() { m_oLocator.Reset(); }

void oCEntityCpntTeleport::_OnActivate()
{
    if (m_pEntity == nullptr)
        return;
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    oCQuaternion q;
    q.SetFromMatrix(m4);
    (void)m_pEntity->Teleport(m4.GetTranslation(), q); // the last step: nothing follows
}
