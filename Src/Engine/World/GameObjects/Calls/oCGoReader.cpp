/*
 * Reads a reflected value from a game object through a pointer with a path and a cached member
 * found by its identifier. Init attaches the reader to an owner, Link or Resolve obtains the
 * target and then looks up the member in that target's class, and Read uses this pair without
 * searching again. The cached member belongs to the current target's class, so a new target calls
 * for a new search, and OnGoPtrUnlinked drops the member on a change of path unless it fits every
 * game object.
 */
#include "Engine/World/GameObjects/Calls/oCGoReader.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

// Stored inside its holders only (Serialize): never built by a loader.
oMETA_CLASS_DEFINE_CONCRETE(oCGoReader, oCGoReader::ClassId, oCNullClass, oEMetaRoute::Static)

void oCGoReader::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Reader"));
}

oCGoReader::oCGoReader()
{
    m_pTarget.Init(nullptr, oCGameObject::GetStaticMetaClass());
}

// The cached member and the holder's word keep their null defaults, so Read fails on a fresh copy
// until Init and Link have run on it.
oCGoReader::oCGoReader(const oCGoReader& a_rOther)
    : oCGoPtrOwnerRelay(), m_uMemberId(a_rOther.m_uMemberId), m_pDeclaredClass(a_rOther.m_pDeclaredClass)
{
    m_pTarget.Init(nullptr, oCGameObject::GetStaticMetaClass());
    m_pTarget.SetPath(a_rOther.m_pTarget.GetPath());
}

void oCGoReader::Init(oIGoPtrOwner* a_pOwner, void* a_pValue)
{
    SetRelayTarget(a_pOwner);
    m_pValue = a_pValue;
    // The path is copied first, so the argument does not depend on the pointer's own storage while
    // SetPath resets it.
    const oCString sPath = m_pTarget.GetPath();
    m_pTarget.SetPath(sPath); // drops a held target (reason Link), keeps the path
    m_pTarget.Init(this, oCGameObject::GetStaticMetaClass());
}

oIMetaMember* oCGoReader::FindMember(const oCGameObject* a_pObject) const
{
    if (m_uMemberId == 0)
        return nullptr;
    if (!a_pObject)
        a_pObject = m_pTarget.LookUp();
    // An object that exists decides by its own class, even when a declared class is set. Without
    // one the declared class stands in, so a member can be found while its target is absent.
    oIMetaClass* pClass = a_pObject          ? a_pObject->GetMetaClass()
                          : m_pDeclaredClass ? m_pDeclaredClass
                                             : m_pTarget.GetTargetClass();
    if (!pClass)
        return nullptr;
    if (oIMetaMember* pMethod = pClass->FindMethodById(m_uMemberId, true))
        return pMethod;
    if (oIMetaMember* pAttribute = pClass->FindAttributeById(m_uMemberId, true))
        return pAttribute;
    return pClass->FindPropertyById(m_uMemberId, true);
}

void oCGoReader::Link()
{
    m_bLinked = true;
    if (m_pTarget.Link(oEGoPtrLinkReason::Link) && m_uMemberId != 0)
        m_pMember = FindMember(m_pTarget.GetTarget());
}

oIMetaMember* oCGoReader::Resolve()
{
    // The pointer's Resolve answers true when the target changed, so a repeated call with the same
    // target costs no class search and returns the cached member.
    if (m_pTarget.Resolve() && m_uMemberId != 0)
        m_pMember = FindMember(m_pTarget.GetTarget());
    return m_pMember;
}

void oCGoReader::Unlink()
{
    m_pTarget.Unlink();
    m_pMember = nullptr;
    m_bLinked = false;
}

void oCGoReader::Clear()
{
    // The identifier, the declared class and the linked flag stay, so IsSet can still answer true
    // after this.
    m_pTarget.Clear();
    m_pMember = nullptr;
    SetRelayTarget(nullptr);
}

void oCGoReader::RefreshMember()
{
    // Assigning the public m_uMemberId does not touch the cached member; this brings the cache in
    // line with a new identifier.
    if (m_uMemberId != 0)
        m_pMember = FindMember(m_pTarget.GetTarget());
}

bool oCGoReader::Read(oCVariant& a_rValue) const
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    if (!pTarget || !m_pMember)
        return false;
    const oEMetaItemKind eKind = m_pMember->GetKind();
    // The kind is tested before each static_cast, because the member is held by its base type and
    // only the kind tells which cast is valid.
    if (eKind == oEMetaItemKind::Attribute || eKind == oEMetaItemKind::Property)
    {
        static_cast<oIMetaField*>(m_pMember)->GetValue(pTarget, a_rValue, -1, 0);
        return true;
    }
    if (eKind != oEMetaItemKind::Method)
        return false;
    auto* pMethod = static_cast<oIMetaMethod*>(m_pMember);
    // Read with no argument: one that needs some would read values that are
    // not there.
    if (pMethod->GetArgumentCount() != 0)
        return false;
    pMethod->Invoke(pTarget, nullptr, &a_rValue);
    return true;
}

void oCGoReader::AppendLabel(oCString& a_rsOut) const
{
    // The marker is a prefix: a path "door" that finds nothing, with a cached member "Open", gives
    // "<not found>door.Open". Without a cached member the label ends at the dot.
    if (!m_pTarget.LookUp())
        a_rsOut.AppendCStr("<not found>");
    a_rsOut.Append(m_pTarget.IsLevelPath() ? oSStringRef(m_pTarget.GetName()) : oSStringRef(m_pTarget.GetPath()));
    a_rsOut.AppendChar('.');
    if (m_pMember)
        a_rsOut.Append(m_pMember->GetName());
}

void oCGoReader::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                           const oSStringRef& a_rContext) const
{
    if (a_uLevel != 0)
        return;
    oCString sLabel;
    AppendLabel(sLabel);
    m_pTarget.ReportSceneScope(a_rReport, a_pObject);
    oCString sContext;
    oFormat(sContext, "{0} {1} target error", a_rContext, sLabel);
    m_pTarget.ReportEmpty(a_rReport, sContext, a_pObject);
    // ReportEmpty has already dealt with the pointer, so a member message is added only when the
    // pointer can resolve.
    if (!m_pTarget.CanResolve())
        return;
    const char* pProblem = nullptr;
    if (m_uMemberId == 0)
        pProblem = "{0} {1} method not set";
    else if (const oCGameObject* pFound = m_pTarget.LookUp(); pFound && !FindMember(pFound))
        pProblem = "{0} {1} method not found";
    if (!pProblem)
        return;
    oCString sText;
    oFormat(sText, pProblem, a_rContext, sLabel);
    a_rReport.AddEntry(2, sText, 0, a_pObject);
}

bool oCGoReader::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uWord = 0;
    std::uint32_t uClassId = m_pDeclaredClass ? m_pDeclaredClass->GetId() : 0;
    // The chain stops at the first failure, so a failed read can leave the identifier replaced
    // while the declared class is still the earlier one.
    if (!a_rSerializer.SerializeUInt32(&uWord, nullptr) || !a_rSerializer.SerializeUInt32(&uClassId, nullptr) ||
        !a_rSerializer.SerializeUInt32(&m_uMemberId, nullptr) || !m_pTarget.Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting())
        m_pDeclaredClass = uClassId ? oFindMetaClassById(uClassId) : nullptr;
    return true;
}

void oCGoReader::OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* /*a_pPointer*/)
{
    // Other reasons keep the cached member.
    if (a_eReason != oEGoPtrLinkReason::PathChanged || m_uMemberId == 0 || !m_pMember)
        return;
    // A member every game object has stays valid for the next target.
    oIMetaClass* pDeclaring = m_pMember->GetOwner();
    // The test runs from oCGameObject towards its bases: a member declared there or in
    // oCGameObject itself passes, while one declared in a derived class is dropped because the
    // next target may be of another class.
    if (!pDeclaring || !oCGameObject::GetStaticMetaClass()->IsKindOf(pDeclaring))
        m_pMember = nullptr;
}
