/*
 * Keeps a path to a settings game object and turns it into the template inside that object.
 * Resolve links the path, asking the relay owner for the object; GetSettingsGo then checks the
 * target's class, and GetSettings and IsLinked both rest on its answer. The relay owner therefore
 * has to be set before Resolve.
 */
#include "Engine/Entities/oCEntitySettingsGoPtr.h"

#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySettingsGoPtr, oCEntitySettingsGoPtr::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCEntitySettingsGoPtr::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Pointer to entity settings GO"));
}

oCEntitySettingsGoPtr::oCEntitySettingsGoPtr() : m_oPointer(static_cast<oIGoPtrOwner*>(this)) {}

oCEntitySettingsGoPtr::oCEntitySettingsGoPtr(const oCGameObject* a_pObject) : oCEntitySettingsGoPtr()
{
    SetFromGo(a_pObject);
}

// The new pointer gets this object as its owner, not the source: a pointer asking the source would
// be left with a dead owner once the source is destroyed.
oCEntitySettingsGoPtr::oCEntitySettingsGoPtr(const oCEntitySettingsGoPtr& a_rOther)
    : oISerializable(), oCGoPtrOwnerRelay(), m_oPointer(static_cast<oIGoPtrOwner*>(this))
{
    m_pRelayOwner = a_rOther.m_pRelayOwner;
    m_oPointer.SetPath(oSStringRef(a_rOther.m_oPointer.GetPath()));
}

// Unlinked in the body, while the relay base is still whole, since the pointer reports the unlink
// through it.
oCEntitySettingsGoPtr::~oCEntitySettingsGoPtr() { m_oPointer.Unlink(); }

bool oCEntitySettingsGoPtr::Serialize(oISerializer& a_rSerializer) { return m_oPointer.Serialize(a_rSerializer); }

void oCEntitySettingsGoPtr::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut = oCString(oGoPtrPathName(oSStringRef(m_oPointer.GetPath())));
}

bool oCEntitySettingsGoPtr::Resolve()
{
    m_oPointer.Link(oEGoPtrLinkReason::Link);
    return IsLinked();
}

bool oCEntitySettingsGoPtr::Refresh() { return m_oPointer.IsLinked() && m_oPointer.Resolve(); }

void oCEntitySettingsGoPtr::Clear()
{
    m_oPointer.Unlink();
    m_oPointer.SetPath(oSStringRef(""));
}

bool oCEntitySettingsGoPtr::operator==(const oCEntitySettingsGoPtr& a_rOther) const
{
    // Without a target neither side compares equal, so two unresolved pointers with the same path
    // differ, and an unresolved one differs even from itself.
    return IsLinked() && a_rOther.IsLinked() && GetSettingsGo() == a_rOther.GetSettingsGo();
}

void oCEntitySettingsGoPtr::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, const oSStringRef& a_rLabel,
                                      oCGameObject* a_pObject) const
{
    if (a_uLevel != 0)
        return;
    m_oPointer.ReportSceneScope(a_rReport, a_pObject);
    oCString sContext;
    oFormat(sContext, "{} Entity settings", a_rLabel);
    if (!m_oPointer.IsSet() || m_oPointer.GetTarget() == nullptr)
        m_oPointer.ReportEmpty(a_rReport, oSStringRef(sContext), a_pObject);
}

void oCEntitySettingsGoPtr::SetFromGo(const oCGameObject* a_pObject)
{
    m_oPointer.Unlink();
    // An object Door in a level with the scope name Main gives Main:Door; without a scope name the
    // default prefix is put before Door as it is. For a null object the default prefix is the
    // whole path.
    oCString sPath = a_pObject != nullptr ? oGetGoLevelScopeName(a_pObject->GetScene(), a_pObject->GetLevel())
                                          : oCString();
    if (sPath.Length() != 0)
        sPath.AppendChar(':');
    else
        sPath = oIGoPtr::GetDefaultPrefix();
    if (a_pObject != nullptr)
        sPath.Append(a_pObject->GetName());
    m_oPointer.SetPath(oSStringRef(sPath));
}

void oCEntitySettingsGoPtr::SetOwnerGo(oCGameObject* a_pObject)
{
    m_pRelayOwner = a_pObject != nullptr ? static_cast<oIGoPtrOwner*>(a_pObject) : nullptr;
}

oCEntitySettingsGo* oCEntitySettingsGoPtr::GetSettingsGo() const
{
    oCGameObject* pTarget = m_oPointer.GetTarget();
    if (pTarget == nullptr || !oIsKindOfMetaClass(pTarget->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
        return nullptr;
    return static_cast<oCEntitySettingsGo*>(pTarget);
}

oCEntitySettings* oCEntitySettingsGoPtr::GetSettings() const
{
    oCEntitySettingsGo* pGo = GetSettingsGo();
    return pGo != nullptr ? &pGo->GetSettings() : nullptr;
}
