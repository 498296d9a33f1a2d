/*
 * Decides which entity a cinematic bloc acts on: the one that owns the cinematic or the one the
 * inherited retriever finds. One flag steers the lookup, the label and the check alike. The
 * holding bloc calls Bind when it registers, Retrieve when it needs the entity and Release when it
 * unregisters; the cinematic pointer is borrowed and not owned.
 */
#include "Engine/Cinematics/Entity/oCCineEntityRetrieverSelector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCineEntityRetrieverSelector, oCCineEntityRetrieverSelector::ClassId,
                            oCEntityRetrieverSelector, oEMetaRoute::Virtual)

const std::uint32_t oCCineEntityRetrieverSelector::NoOwnerEntityMessageId = 0x11A9192D;

void oCCineEntityRetrieverSelector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("CineBloc Entity Retriever Selector"));
    a_pClass->SetVersion(1, 0);
}

oCCineEntityRetrieverSelector::oCCineEntityRetrieverSelector(const oCCineEntityRetrieverSelector& a_rOther)
    : oCEntityRetrieverSelector(a_rOther), m_pCinematic(a_rOther.m_pCinematic),
      m_bUseOwnerEntity(a_rOther.m_bUseOwnerEntity)
{
}

bool oCCineEntityRetrieverSelector::Serialize(oISerializer& a_rSerializer)
{
    return oCEntityRetrieverSelector::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bUseOwnerEntity, nullptr);
}

void oCCineEntityRetrieverSelector::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_bUseOwnerEntity)
        a_rOut.AppendCStr("This entity");
    else
        oCEntityRetrieverSelector::AppendLabel(a_rOut);
}

oCEntity* oCCineEntityRetrieverSelector::Retrieve() const
{
    if (!m_bUseOwnerEntity)
        return oCEntityRetrieverSelector::Retrieve();
    if (!m_pCinematic)
        return nullptr;
    // The class test is what permits the cast below. The first component owner decides, and later
    // owners are not looked at.
    for (const oCCinematic::oSOwner& rOwner : m_pCinematic->GetOwners())
        if (oIsKindOfMetaClass(rOwner.m_pClass, oIEntityCpnt::GetStaticMetaClass()))
            return static_cast<oIEntityCpnt*>(rOwner.m_pObject)->GetEntity();
    return nullptr;
}

void oCCineEntityRetrieverSelector::Check(std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                          oCGameObject* a_pObject) const
{
    if (!m_bUseOwnerEntity)
    {
        CheckData(a_uLevel, a_rReport, a_pObject);
        return;
    }
    if (a_uLevel != 0)
        return;
    // Component settings count as owners here, whereas Retrieve looks for runtime components. A
    // null cinematic falls through to the warning as well.
    if (m_pCinematic)
        for (const oCCinematic::oSOwner& rOwner : m_pCinematic->GetOwners())
            if (oIsKindOfMetaClass(rOwner.m_pClass, oIEntityCpntSettings::GetStaticMetaClass()))
                return;
    // The entry holds the address of the identifier and not its value, so the constant needs
    // static storage.
    a_rReport.AddEntry(1, oCString("Cine is not owned by an entity"), 0, a_pObject).m_pSource = &NoOwnerEntityMessageId;
}

void oCCineEntityRetrieverSelector::Bind(oCCinematic* a_pCinematic, oIGoPtrOwner* a_pRelayTarget)
{
    // "This entity" needs only the cinematic's owners; the retriever needs
    // the scene.
    m_pCinematic = a_pCinematic;
    if (a_pCinematic == nullptr || a_pCinematic->GetContext().m_pScene == nullptr)
        return;
    // The relay target is in place before the retriever resolves.
    SetRelayTarget(a_pRelayTarget);
    Resolve(0);
}

void oCCineEntityRetrieverSelector::Release()
{
    // Undoes Bind: the retriever is unbound first, while the relay target is still set.
    Unresolve();
    SetRelayTarget(nullptr);
    m_pCinematic = nullptr;
}
