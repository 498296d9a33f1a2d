/*
 * Resolves a stored path, method id and optional sub-object index into a reflected method and
 * calls it. SetOwner ties the pointer to this delegate, Link resolves the target, and Invoke or
 * InvokeWithFloat then checks target, sub-object, method and signature again on each call. The
 * pointer's scope queries come back to this object and are passed to the holder, so a delegate
 * without a holder answers them with nothing. Labels and data checks use the same method search as
 * the calls.
 */
#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

// Stored inside its holders only (Serialize): never built by a loader.
oMETA_CLASS_DEFINE_CONCRETE(oCGoDelegate, oCGoDelegate::ClassId, oCNullClass, oEMetaRoute::Static)

void oCGoDelegate::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Method"));
}

oCGoDelegate::oCGoDelegate()
{
    m_pTarget.Init(nullptr, oCGameObject::GetStaticMetaClass());
}

oCGoDelegate::oCGoDelegate(const oCGoDelegate& a_rOther)
    : oIGoPtrOwner(), m_uMethodId(a_rOther.m_uMethodId), m_iSubObject(a_rOther.m_iSubObject)
{
    // Only the path is carried over, not the resolved target, so the copy must get a holder
    // through SetOwner and be linked before it can call.
    m_pTarget.Init(nullptr, oCGameObject::GetStaticMetaClass());
    m_pTarget.SetPath(a_rOther.m_pTarget.GetPath());
}

void oCGoDelegate::SetOwner(oIGoPtrOwner* a_pOwner)
{
    m_pOwner = a_pOwner;
    // Copied by value, because the pointer is unlinked and initialised again before the path is
    // put back.
    const oCString sPath = m_pTarget.GetPath();
    // A path that ends in its scope mark names no object: "level:" counts as unset and becomes the
    // default, while "level:Door" is kept. The length test comes first so that an empty path is
    // not indexed at -1.
    const bool bUnset = sPath.Length() == 0 || sPath.GetText()[sPath.Length() - 1] == ':';
    m_pTarget.Unlink();
    m_bLinked = false;
    m_pTarget.Init(this, oCGameObject::GetStaticMetaClass());
    m_pTarget.SetPath(bUnset ? oSStringRef(oIGoPtr::GetDefaultPath()) : oSStringRef(sPath));
}

void oCGoDelegate::Clear()
{
    m_pTarget.Clear();
    m_pOwner = nullptr;
    // The method id and the sub-object index stay as they were; only the pointer, the holder and
    // the linked state are reset.
    m_bLinked = false;
}

bool oCGoDelegate::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses version 3: version, method, sub-object, pointer, bool. A version 2 file has no
    // sub-object, and a file of format minor 8 holds just the method and the pointer. When the
    // index is not read, m_iSubObject keeps its value, -1 in a new delegate.
    std::uint32_t uVersion = 3;
    if ((a_rSerializer.IsWriting() || a_rSerializer.GetFormatVersion().m_u16Minor >= 9) &&
        !a_rSerializer.SerializeUInt32(&uVersion, nullptr))
        return false;
    // No version was stored in these files, so the 3 set above must not stand, or the reads below
    // would ask for fields that are not there.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetFormatVersion().m_u16Minor < 9)
        uVersion = 0;
    if (!a_rSerializer.SerializeUInt32(&m_uMethodId, nullptr))
        return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeInt32(&m_iSubObject, nullptr))
        return false;
    if (!m_pTarget.Serialize(a_rSerializer))
        return false;
    bool bUnused = false;
    return uVersion < 1 || a_rSerializer.SerializeBool(&bUnused, nullptr);
}

oISerializable* oCGoDelegate::GetSubObject() const
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    // Null means either that no sub-object is selected or that the selected one cannot be reached;
    // callers that need the difference compare m_iSubObject with -1.
    return pTarget && m_iSubObject != -1 ? pTarget->GetSubObject(m_iSubObject) : nullptr;
}

oIMetaMethod* oCGoDelegate::FindMethod(const oIGoPtr& a_rTarget, oISerializable* a_pSubObject,
                                       std::uint32_t a_uMethodId)
{
    // A null sub-object makes the search use the target's class, so a caller must first rule out a
    // selected but missing sub-object.
    oIMetaClass* pClass = a_pSubObject ? a_pSubObject->GetMetaClass() : a_rTarget.GetTargetClass();
    return pClass ? pClass->FindMethodById(a_uMethodId, true) : nullptr;
}

oIMetaMethod* oCGoDelegate::FindMethod(oISerializable* a_pSubObject) const
{
    return m_uMethodId == 0 ? nullptr : FindMethod(m_pTarget, a_pSubObject, m_uMethodId);
}

bool oCGoDelegate::IsValid() const
{
    if (!m_pTarget.GetTarget() || m_uMethodId == 0)
        return false;
    oISerializable* pSubObject = GetSubObject();
    // Without this test a missing sub-object would fall through to a search on the target, and a
    // method of the wrong object could be accepted.
    if (m_iSubObject != -1 && !pSubObject)
        return false;
    return FindMethod(m_pTarget, pSubObject, m_uMethodId) != nullptr;
}

bool oCGoDelegate::CanInvoke() const
{
    if (!IsValid())
        return false;
    // Calls pass no argument: a method with parameters would read values
    // that are not there.
    return FindMethod(GetSubObject())->GetArgumentCount() == 0;
}

bool oCGoDelegate::Invoke(oCVariant* a_pResult)
{
    if (!CanInvoke())
        return false;
    oISerializable* pSubObject = GetSubObject();
    oIMetaMethod* pMethod = FindMethod(pSubObject);
    // The reflected call takes an untyped object pointer. It must be the same object whose class
    // was searched: the sub-object if there is one, else the target.
    void* pObject = pSubObject ? static_cast<void*>(pSubObject) : static_cast<void*>(m_pTarget.GetTarget());
    pMethod->Invoke(pObject, nullptr, a_pResult);
    return true;
}

bool oCGoDelegate::CanInvokeWithFloat() const
{
    if (!IsValid())
        return false;
    // Any other signature would read the float as what it is not.
    const oIMetaMethod* pMethod = FindMethod(GetSubObject());
    // The count is tested first, so argument 0 is only asked for when it exists.
    return pMethod->GetArgumentCount() == 1 && pMethod->GetArgument(0).GetType() == oGetValueMetaType<float>();
}

bool oCGoDelegate::InvokeWithFloat(float a_fValue)
{
    if (!CanInvokeWithFloat())
        return false;
    oISerializable* pSubObject = GetSubObject();
    oIMetaMethod* pMethod = FindMethod(pSubObject);
    void* pObject = pSubObject ? static_cast<void*>(pSubObject) : static_cast<void*>(m_pTarget.GetTarget());
    oCTVector<oCVariant> vArguments;
    vArguments.Add(oCVariant());
    // The variant refers to the parameter a_fValue itself, which lives until this function returns
    // and so outlasts the call.
    vArguments[0].SetRefTo(a_fValue);
    pMethod->Invoke(pObject, &vArguments, nullptr);
    return true;
}

void oCGoDelegate::Link()
{
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    // Set whether or not a target was found: IsLinked tells that Link ran, not that Invoke will
    // succeed.
    m_bLinked = true;
}

void oCGoDelegate::Unlink()
{
    m_pTarget.Unlink();
    m_bLinked = false;
}

void oCGoDelegate::Relink()
{
    Unlink();
    Link();
}

void oCGoDelegate::AppendLabel(oCString& a_rsOut) const
{
    // The mark is a prefix and the rest still follows. A level object Door that is not found, with
    // method Open, can read "<not found>Door.Open".
    if (!m_pTarget.LookUp())
        a_rsOut.AppendCStr("<not found>");
    a_rsOut.Append(m_pTarget.IsLevelPath() ? oSStringRef(m_pTarget.GetName()) : oSStringRef(m_pTarget.GetPath()));
    oISerializable* pSubObject = nullptr;
    if (m_iSubObject != -1)
    {
        a_rsOut.AppendChar('.');
        if (oCGameObject* pTarget = m_pTarget.GetTarget())
        {
            pSubObject = pTarget->GetSubObject(m_iSubObject);
            pTarget->GetSubObjectName(m_iSubObject, a_rsOut);
        }
        else
            oFormat(a_rsOut, "Sub Object ({0})", m_iSubObject);
    }
    // The dot is added even when no method is found, so the label then ends in it, as in "Door.".
    a_rsOut.AppendChar('.');
    if (const oIMetaMethod* pMethod = FindMethod(pSubObject))
        a_rsOut.Append(pMethod->GetName());
}

void oCGoDelegate::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                             const oSStringRef& a_rCaption) const
{
    if (a_uLevel != 0)
        return;
    oCString sLabel;
    AppendLabel(sLabel);
    oCString sContext;
    oFormat(sContext, "{0} {1} target error", a_rCaption, sLabel);
    m_pTarget.ReportSceneScope(a_rReport, a_pObject);
    m_pTarget.ReportEmpty(a_rReport, sContext, a_pObject);
    oCGameObject* pTarget = m_pTarget.GetTarget();
    if (!pTarget)
        return;
    oISerializable* pSubObject = nullptr;
    const char* pProblem = nullptr;
    // The assignment inside the condition also supplies the sub-object for the method search
    // below. The first problem found is the only one reported: with caption "Int Game Test" and
    // target Door, an unknown method gives "Int Game Test Door. method not found".
    if (m_iSubObject != -1 && !(pSubObject = pTarget->GetSubObject(m_iSubObject)))
        pProblem = "{0} {1} Sub Object Invalid";
    else if (m_uMethodId == 0)
        pProblem = "{0} {1} method not set";
    else if (!FindMethod(pSubObject))
        pProblem = "{0} {1} method not found";
    if (!pProblem)
        return;
    oCString sText;
    oFormat(sText, pProblem, a_rCaption, sLabel);
    a_rReport.AddEntry(2, sText, 0, a_pObject);
}

const oCTVector<oCGameObject*>& oCGoDelegate::GetScopeRoot(const oSStringRef& a_rScope)
{
    // The function returns a reference, so the answer without a holder has to be a shared array
    // and not a local one.
    return m_pOwner ? m_pOwner->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oCGoDelegate::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return m_pOwner ? m_pOwner->FindGo(a_rName, a_rScope) : nullptr;
}

void oCGoDelegate::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (m_pOwner)
        m_pOwner->ListContexts(a_rLister);
}
