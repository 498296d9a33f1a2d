#include "Common/Reflection/oCKindMetaClass.h"

#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaTrap.h"

oCKindMetaClass::oCKindMetaClass()
    : oIMetaClass(0, false)
{
}

oCKindMetaClass::~oCKindMetaClass()
{
    UnlinkClassTree();
}

void oCKindMetaClass::UnlinkClassTree()
{
    oClearListNodes(m_oDerived);
    using oCSiblingNode = oCTNodeListNode<oCKindMetaClass>;
    if (oCSiblingNode::IsLinked() && oCSiblingNode::GetList())
        oUnlinkListNode(*oCSiblingNode::GetList(), this);
}

void oCKindMetaClass::Reset()
{
    oIMetaClass::Reset();
    oClearListNodes(m_oDerived);
}

bool oCKindMetaClass::IsKindOf(oIMetaType* a_pOther)
{
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
        if (pClass == a_pOther)
            return true;
    return false;
}

bool oCKindMetaClass::IsSame(oIMetaType* a_pOther)
{
    return a_pOther == this;
}

oIMetaType* oCKindMetaClass::GetDynamicType(const void* a_pObject)
{
    if (m_pfnDynamicType)
        return m_pfnDynamicType(a_pObject);
    return this;
}

const oSMetaSizeAlign* oCKindMetaClass::GetSizeAlign()
{
    return &m_oKindSizeAlign;
}

void* oCKindMetaClass::Construct(void*)
{
    oMetaNeverRun("construct through a kind meta class");
}

void oCKindMetaClass::CopyConstruct(void*, const void*)
{
    oMetaNeverRun("copy through a kind meta class");
}

oCMetaClassList& oCKindMetaClass::GetDerivedClasses()
{
    return m_oDerived;
}

oIMetaClass* oCKindMetaClass::GetBase()
{
    return m_pBase;
}

void oCKindMetaClass::SetBase(oCKindMetaClass* a_pBase)
{
    m_pBase = a_pBase;
    if (a_pBase)
        oPushListNodeFront(a_pBase->m_oDerived, this);
}

bool oCKindMetaClass::LinkUnderIfCreated(oIMetaClass* a_pBase)
{
    if (m_pBase || !a_pBase || a_pBase == oMetaClassNotCreated())
        return false;
    oCKindMetaClass* pKindBase = dynamic_cast<oCKindMetaClass*>(a_pBase);
    if (!pKindBase)
        return false;
    SetBase(pKindBase);
    return true;
}
