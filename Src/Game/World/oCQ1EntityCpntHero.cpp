/*
 * Links an entity with a legacy hero in both directions. Spawn finds the hero and registers this
 * component with it; the hero can then switch effects and send vectors through the methods here,
 * while the post-update makes the entity follow the hero's node and moves a shared marker object.
 * The marker belongs to other code, so it is paired with a life guard and read through
 * GetHeroMarker. The settings side handles a stored form that grew with the version and keeps the
 * marker pointer linked while there is an owner.
 */
#include "Game/World/oCQ1EntityCpntHero.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Entity.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntHeroSettings, oCQ1EntityCpntHeroSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntHero, oCQ1EntityCpntHero::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCQ1EntityCpntHeroSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Hero"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The effect pickers get the effect class in its settings form here; _ResolveLinks passes the
// component form when it looks the effects up.
oCQ1EntityCpntHeroSettings::oCQ1EntityCpntHeroSettings()
    : m_oSparePicker(this), m_oFirstFxPicker(this, oQ1FxCpntSettingsClass()),
      m_oSecondFxPicker(this, oQ1FxCpntSettingsClass()), m_oThirdFxPicker(this, oQ1FxCpntSettingsClass()),
      m_oExtraCpntPicker(this), m_pHeroMarker(static_cast<oIGoPtrOwner*>(this))
{
}

bool oCQ1EntityCpntHeroSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version; only reading asks the serializer which version the
    // data has.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The third effect is stored before the second, which joined the form only at minor 3. Sorting
    // these calls by number would misread existing data.
    if (!a_rSerializer.SerializeObject(&m_oSparePicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oFirstFxPicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oThirdFxPicker, nullptr))
        return false;
    if ((bWriting || uMinor >= 1) && !m_pHeroMarker.Serialize(a_rSerializer))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeObject(&m_oExtraCpntPicker, nullptr))
        return false;
    // Older data simply ends here, which is a success. Data of minor 2, for example, has supplied
    // the marker and the extra component by now, and the second effect keeps its default.
    if (!bWriting && uMinor < 3)
        return true;
    return a_rSerializer.SerializeObject(&m_oSecondFxPicker, nullptr);
}

oIMetaClass* oCQ1EntityCpntHeroSettings::GetCpntMetaClass() const { return oCQ1EntityCpntHero::GetStaticMetaClass(); }

oIEntityCpnt* oCQ1EntityCpntHeroSettings::CreateCpnt() const { return new oCQ1EntityCpntHero(this); }

void oCQ1EntityCpntHeroSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    if (m_pHeroMarker.IsSet() && !m_pHeroMarker.IsLinked())
        m_pHeroMarker.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntHeroSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    if (!m_pHeroMarker.IsSet())
        return;
    // A linked pointer is only resolved again; one that was set after SetOwner ran is linked here
    // for the first time.
    if (m_pHeroMarker.IsLinked())
        m_pHeroMarker.Resolve();
    else
        m_pHeroMarker.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntHeroSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    if (m_pHeroMarker.IsLinked())
        m_pHeroMarker.Unlink();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCQ1EntityCpntHero::SetFirstFxActive(bool a_bActive) { oSetEntityCpntActive(m_pFirstFx, a_bActive); }

void oCQ1EntityCpntHero::SetSecondFxActive(bool a_bActive) { oSetEntityCpntActive(m_pSecondFx, a_bActive); }

void oCQ1EntityCpntHero::ActivateThirdFx() { oRequestEntityCpntActivate(m_pThirdFx); }

void oCQ1EntityCpntHero::ActivateExtraCpnt() { oRequestEntityCpntActivate(m_pExtraCpnt); }

void oCQ1EntityCpntHero::DeactivateExtraCpnt() { oRequestEntityCpntDeactivate(m_pExtraCpnt); }

bool oCQ1EntityCpntHero::EmitFirstVector(float a_fX, float a_fY, float a_fZ)
{
    // The result goes straight back to the caller, who must not use this component again after
    // false.
    return m_oFirstVectorOutput.PublishVec3(oCVec3(a_fX, a_fY, a_fZ));
}

bool oCQ1EntityCpntHero::EmitSecondVector(float a_fX, float a_fY, float a_fZ)
{
    return m_oSecondVectorOutput.PublishVec3(oCVec3(a_fX, a_fY, a_fZ));
}

oCEntityCpntOutput* oCQ1EntityCpntHero::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == FirstVectorOutputId)
        return &m_oFirstVectorOutput;
    if (a_uId == SecondVectorOutputId)
        return &m_oSecondVectorOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCQ1EntityCpntHero::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    m_pLegacyHero = static_cast<IKHkTrio*>(oQ1LegacyObjectOfKind(&a_rEntity, LegacyClassWord));
    if (m_pLegacyHero)
        m_pLegacyHero->SetEngineCpnt(this);
}

void oCQ1EntityCpntHero::_OnDespawn()
{
    // The hero drops its link while m_pLegacyHero still names it, so it is not left pointing at a
    // component that has despawned.
    if (m_pLegacyHero)
        m_pLegacyHero->ClearEngineCpnt();
    m_pLegacyHero = nullptr;
    oIEntityCpnt::_OnDespawn();
}

void oCQ1EntityCpntHero::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCQ1EntityCpntHeroSettings& r = Settings();
    oIMetaClass* pFx = oQ1FxCpntClass();
    m_pFirstFx = r.m_oFirstFxPicker.Resolve(m_pEntity, pFx);
    m_pSecondFx = r.m_oSecondFxPicker.Resolve(m_pEntity, pFx);
    m_pThirdFx = r.m_oThirdFxPicker.Resolve(m_pEntity, pFx);
    m_pExtraCpnt = r.m_oExtraCpntPicker.Resolve(m_pEntity);
    // The old guard goes first, so that a second resolve which finds no marker does not keep the
    // guard of an earlier one. An empty guard makes GetHeroMarker return null.
    m_oHeroMarkerAlive.reset();
    m_pHeroMarker = r.m_pHeroMarker.Get();
    if (m_pHeroMarker)
        m_oHeroMarkerAlive.emplace(m_pHeroMarker->GetObjectLife());
}

void oCQ1EntityCpntHero::_UnresolveLinks()
{
    m_pFirstFx = nullptr;
    m_pSecondFx = nullptr;
    m_pThirdFx = nullptr;
    m_pExtraCpnt = nullptr;
    m_pHeroMarker = nullptr;
    m_oHeroMarkerAlive.reset();
    oIEntityCpnt::_UnresolveLinks();
}

void oCQ1EntityCpntHero::_OnActivate() { _RegisterPostUpdate(PostUpdatePriority); }

void oCQ1EntityCpntHero::_OnDeactivate() { _UnregisterPostUpdate(); }

void oCQ1EntityCpntHero::OnPostUpdate(const oSTime&)
{
    if (m_pLegacyHero == nullptr || m_pEntity == nullptr)
        return;
    // A hero without a node skips the placement but can still move the marker, to wherever the
    // entity stands. A failed placement ends the step before anything else is read.
    if (m_pLegacyHero->m_pNode && !oQ1PlaceOnLegacyNode(*m_pEntity, *m_pLegacyHero->m_pNode))
        return;
    const CKGrpTrio* pGroup = m_pLegacyHero->m_pGroup;
    // A marker destroyed since the links were resolved counts as none.
    oCDummyGo* pMarker = GetHeroMarker();
    // Only the hero in front moves the marker: with m_u8Leader at 1, the component of the hero
    // with index 1 goes on and those of the group's other heroes return here.
    if (pMarker == nullptr || pGroup == nullptr || int(pGroup->m_u8Leader) != m_pLegacyHero->GetHeroIndex())
        return;
    // The marker's own setter may destroy it or this component: it is then
    // not told of the move.
    const oCLifeGuard oAlive(GetLife()), oMarkerAlive(pMarker->GetObjectLife());
    // The entity was placed above, so the marker receives the position of this step and not that
    // of the previous one.
    pMarker->SetWorldPosition(m_pEntity->GetPosition());
    // Both guards are locals, so they can be tested even when the setter has destroyed this
    // component or the marker.
    if (!oAlive.IsAlive() || !oMarkerAlive.IsAlive())
        return;
    (void)pMarker->NotifyTransformListeners(oCGameObject::PositionChanged); // the last thing done
}
