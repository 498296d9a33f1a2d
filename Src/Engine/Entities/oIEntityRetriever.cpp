/*
 * Finds the entity a setting means by following a pointer to a spawner game object. The selector
 * owns one retriever and forwards labels, resolving and checks to it, while the spawner retriever
 * turns its stored path into a linked target and asks that target for its entity. Resolve has to
 * run first: it passes the relay target down and links the pointer, and Unresolve undoes both.
 * Reading replaces the held retriever only once the new object is accepted.
 */
#include "Engine/Entities/oIEntityRetriever.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityRetriever, oIEntityRetriever::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSpawnerGoEntityRetriever, oCSpawnerGoEntityRetriever::ClassId, oIEntityRetriever,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityRetrieverSelector, oCEntityRetrieverSelector::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCEntitySpawnerGo>)

// --- Retriever -----------------------------------------------------------------

void oIEntityRetriever::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Entity Retriever")); }

oIEntityRetriever::oIEntityRetriever(const oIEntityRetriever& a_rOther)
    : oISerializable(), oCGoPtrOwnerRelay(), m_uContext(a_rOther.m_uContext)
{
    // The relay base is default-constructed above, so its target has to be carried over by hand.
    m_pRelayOwner = a_rOther.m_pRelayOwner;
}

// --- Spawner retriever -----------------------------------------------------------

void oCSpawnerGoEntityRetriever::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSpawnerGoEntityRetriever;
    a_pClass->SetLabel(oSStringRef("SpawnerGo Entity Retriever"));
    AddGoPtrAttribute<oCEntitySpawnerGo, C>(SpawnerMemberId, "m_pSpawner", oMETA_OFFSETOF(C, m_pSpawner));
}

oCSpawnerGoEntityRetriever::oCSpawnerGoEntityRetriever() : m_pSpawner(static_cast<oIGoPtrOwner*>(this)) {}

// The pointer is bound to this copy as its owner, not to the source; only the path is taken over,
// so the copy finds no spawner until it is resolved itself.
oCSpawnerGoEntityRetriever::oCSpawnerGoEntityRetriever(const oCSpawnerGoEntityRetriever& a_rOther)
    : oIEntityRetriever(a_rOther), m_pSpawner(static_cast<oIGoPtrOwner*>(this))
{
    m_pSpawner.SetPath(oSStringRef(a_rOther.m_pSpawner.GetPath()));
}

bool oCSpawnerGoEntityRetriever::Serialize(oISerializer& a_rSerializer) { return m_pSpawner.Serialize(a_rSerializer); }

void oCSpawnerGoEntityRetriever::AppendLabel(oCTString<char>& a_rOut) const
{
    if (const oCEntitySpawnerGo* pSpawner = GetSpawner())
        a_rOut = pSpawner->GetName();
}

oCEntitySpawnerGo* oCSpawnerGoEntityRetriever::GetSpawner() const
{
    oCGameObject* pTarget = m_pSpawner.GetTarget();
    // The target comes back as a plain game object, so its class is checked before the downcast; a
    // path leading to another kind of object gives null here.
    if (pTarget == nullptr || !oIsKindOfMetaClass(pTarget->GetMetaClass(), oCEntitySpawnerGo::GetStaticMetaClass()))
        return nullptr;
    return static_cast<oCEntitySpawnerGo*>(pTarget);
}

oCEntity* oCSpawnerGoEntityRetriever::Retrieve() const
{
    // Looked up on each call and not cached, so a spawner that has replaced its entity answers
    // with the new one.
    const oCEntitySpawnerGo* pSpawner = GetSpawner();
    return pSpawner != nullptr ? pSpawner->GetEntity() : nullptr;
}

void oCSpawnerGoEntityRetriever::Resolve(std::uint32_t a_uContext)
{
    oIEntityRetriever::Resolve(a_uContext);
    m_pSpawner.Link(oEGoPtrLinkReason::Link);
}

void oCSpawnerGoEntityRetriever::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                           oCGameObject* a_pObject) const
{
    // The second test also catches a path that is set but has no target, or one of the wrong
    // class.
    if (a_uLevel == 0 && (!m_pSpawner.IsSet() || GetSpawner() == nullptr))
        m_pSpawner.ReportEmpty(a_rReport, oSStringRef("EntityRetriever SpawnerGo"), a_pObject);
}

// --- Selector ------------------------------------------------------------------

void oCEntityRetrieverSelector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Retriever Selector"));
}

oCEntityRetrieverSelector::oCEntityRetrieverSelector(const oCEntityRetrieverSelector& a_rOther)
    : oISerializable(), oCGoPtrOwnerRelay()
{
    m_pRelayOwner = a_rOther.m_pRelayOwner;
    // Without a source retriever the member keeps its null initialiser.
    if (a_rOther.m_pRetriever == nullptr)
        return;
    // Retrievers derive from oISerializable first: the object's address is
    // the retriever's.
    m_pRetriever = static_cast<oIEntityRetriever*>(a_rOther.m_pRetriever->GetMetaClass()->Clone(a_rOther.m_pRetriever));
}

void oCEntityRetrieverSelector::SetRetriever(oIEntityRetriever* a_pRetriever)
{
    // Setting the retriever already held must do nothing, or it would be destroyed and then kept
    // as a dangling pointer.
    if (m_pRetriever == a_pRetriever)
        return;
    if (m_pRetriever != nullptr)
        oDestroySerializable(m_pRetriever);
    m_pRetriever = a_pRetriever;
}

bool oCEntityRetrieverSelector::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        oISerializable* p = m_pRetriever;
        return a_rSerializer.SerializeReference(&p, nullptr);
    }
    // Read into a local, so a failed read leaves the held retriever in place.
    oISerializable* pRead = nullptr;
    if (!a_rSerializer.SerializeReference(&pRead, nullptr))
        return false;
    if (pRead == nullptr)
    {
        // A stored null is a valid value: it drops the held retriever and the read succeeds.
        SetRetriever(nullptr);
        return true;
    }
    // Stored data decides the class: anything but a retriever is refused
    // (left to the loader, which destroys what nobody took).
    if (!oIsKindOfMetaClass(pRead->GetMetaClass(), oIEntityRetriever::GetStaticMetaClass()) ||
        !a_rSerializer.TakeReference(pRead))
        return false;
    // Reached only after TakeReference succeeded, so the selector is now the one to destroy the
    // object.
    SetRetriever(static_cast<oIEntityRetriever*>(pRead));
    return true;
}

void oCEntityRetrieverSelector::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_pRetriever != nullptr)
        m_pRetriever->AppendLabel(a_rOut);
}

void oCEntityRetrieverSelector::Resolve(std::uint32_t a_uContext)
{
    // Once this has run, a selector that was stored as null is written with a spawner retriever.
    if (m_pRetriever == nullptr)
        m_pRetriever = oTCreateSerializable<oCSpawnerGoEntityRetriever>();
    // Must come before Resolve, because linking looks the path up through the relay target.
    m_pRetriever->SetRelayTarget(m_pRelayOwner);
    m_pRetriever->Resolve(a_uContext);
}

void oCEntityRetrieverSelector::Unresolve()
{
    if (m_pRetriever == nullptr)
        return;
    // Unlinks while the relay target is still set, the reverse of Resolve. The retriever itself
    // stays, so Resolve can run again.
    m_pRetriever->Unresolve();
    m_pRetriever->SetRelayTarget(nullptr);
}

void oCEntityRetrieverSelector::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                          oCGameObject* a_pObject) const
{
    if (m_pRetriever != nullptr)
        m_pRetriever->CheckData(a_uLevel, a_rReport, a_pObject);
}
