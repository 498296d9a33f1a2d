/*
 * Keeps pointer elements in a vector and gives them one shared owner and declared class. Loading
 * and changing the owner both rebuild the existing elements in place, while appending initialises
 * a fresh element directly. The linked mark follows whole-list link and unlink calls, not the
 * state of single elements.
 */
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoPtrList, oCGoPtrList::ClassId, oISerializable, oEMetaRoute::Virtual)

    void oCGoPtrList::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("GameObject Array"));
    a_pClass->SetVersion(1, 0);
}

oCGoPtrList::oCGoPtrList(const oCGoPtrList& a_rOther)
    : oISerializable(a_rOther), m_vPtrs(a_rOther.m_vPtrs), m_bAllResolved(a_rOther.m_bAllResolved),
      m_pMetaClass(a_rOther.m_pMetaClass), m_pOwner(a_rOther.m_pOwner)
{
}

oCGoPtrList::~oCGoPtrList()
{
    Clear();
}

void oCGoPtrList::Clear()
{
    m_vPtrs.Clear();
}

bool oCGoPtrList::Serialize(oISerializer& a_rSerializer)
{
    if (!oTSerializeVector(a_rSerializer, m_vPtrs, nullptr))
        return false;
    // Without an owner the loaded elements stay free until SetOwner binds them.
    if (!a_rSerializer.IsWriting() && m_pOwner)
        for (oCElement& rElement : m_vPtrs)
            Bind(rElement);
    return true;
}

void oCGoPtrList::Bind(oCElement& a_rElement)
{
    // Copied first, because Rebind destroys the element and builds it again with the default path.
    const oCString sPath(a_rElement.GetPath());
    oCElement::Rebind(&a_rElement, m_pOwner);
    // Rebind has built the element with the class oCGameObject; the list's own class replaces it
    // here.
    a_rElement.ResetToClass(m_pMetaClass);
    a_rElement.SetPath(sPath);
}

void oCGoPtrList::SetOwner(oIGoPtrOwner* a_pOwner, oIMetaClass* a_pDeclaredClass)
{
    m_pOwner = a_pOwner;
    m_pMetaClass = a_pDeclaredClass;
    for (oCElement& rElement : m_vPtrs)
        Bind(rElement);
}

void oCGoPtrList::SetOwner(oIGoPtrOwner* a_pOwner)
{
    SetOwner(a_pOwner, oCGameObject::GetStaticMetaClass());
}

oCGoPtrList::oCElement* oCGoPtrList::AddPath(const oSStringRef& a_rPath)
{
    // The path may lie in one of the elements the growth moves.
    const oCString sPath(a_rPath);
    oCElement* pElement = m_vPtrs.InsertDefault(m_vPtrs.Count(), 1);
    // Owner and class are in place before the path is set, so the element matches the ones Bind
    // produces.
    pElement->Init(m_pOwner, m_pMetaClass);
    pElement->SetPath(sPath);
    return pElement;
}

oCGoPtrList::oCElement* oCGoPtrList::Add(const oIGoPtr& a_rPointer)
{
    return AddPath(a_rPointer.GetPath());
}

void oCGoPtrList::LinkAll()
{
    for (oCElement& rElement : m_vPtrs)
        rElement.Link(oEGoPtrLinkReason::Link);
    // Set even when the list is empty.
    m_bAllResolved = true;
}

void oCGoPtrList::UnlinkAll()
{
    for (oCElement& rElement : m_vPtrs)
        rElement.Unlink();
    m_bAllResolved = false;
}

void oCGoPtrList::ResolveAll()
{
    for (oCElement& rElement : m_vPtrs)
        rElement.Resolve();
}

void oCGoPtrList::CheckAll(std::uint32_t a_uLevel, oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                           oCGameObject* a_pObject) const
{
    if (a_uLevel != 0)
        return;
    for (const oCElement& rElement : m_vPtrs)
        rElement.ReportEmpty(a_rReport, a_rContext, a_pObject);
}

void oCGoPtrList::Swap(std::uint32_t a_uA, std::uint32_t a_uB)
{
    // An index out of range, or the same index twice, leaves the list unchanged.
    if (a_uA >= m_vPtrs.Count() || a_uB >= m_vPtrs.Count() || a_uA == a_uB)
        return;
    // The next line overwrites this path, so it needs its own copy: with "x" and "y", sA keeps "x"
    // while the first element becomes "y".
    const oCString sA(m_vPtrs[a_uA].GetPath());
    m_vPtrs[a_uA].SetPath(m_vPtrs[a_uB].GetPath());
    m_vPtrs[a_uB].SetPath(sA);
}
