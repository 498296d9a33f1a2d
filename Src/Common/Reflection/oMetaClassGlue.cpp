#include "Common/Reflection/oMetaClassGlue.h"

#include "Common/Reflection/oMetaAlloc.h"

void oCreateStaticMetaClass(const oSMetaClassDesc& a_rDesc, std::uintptr_t& a_ruStaticMetaClass)
{
    oEnsureMetaRegistries();
    oSMetaTypeKey oKey;
    oKey.Push(a_rDesc.m_uClassId, false);
    if (oIMetaClass* pFound = oFindMetaClassByKey(oKey))
    {
        a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oCKindMetaClass* pClass;
    if (a_rDesc.m_eForm == oEMetaClassForm::Kind)
        pClass = oMetaNew<oCKindMetaClass>();
    else
        pClass = oMetaNew<oCMetaClass>();
    // Stored at once, so that anything that runs from here on sees it.
    a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
    if (a_rDesc.m_pfnCreateBase)
        a_rDesc.m_pfnCreateBase();
    else
        oGetNullMetaClass();
    oInitStaticMetaClass(a_rDesc, pClass);
}

void oInitStaticMetaClass(const oSMetaClassDesc& a_rDesc, oIMetaClass* a_pClass)
{
    oCKindMetaClass* pKind = static_cast<oCKindMetaClass*>(a_pClass);
    oFnRegisterMembers pfnRegisterMembers = nullptr;
    if (a_rDesc.m_eForm != oEMetaClassForm::Kind)
    {
        oCMetaClass* pClass = static_cast<oCMetaClass*>(pKind);
        pClass->SetSizeAlign(a_rDesc.m_uSize, a_rDesc.m_uAlign);
        pClass->SetValueCallbacks(a_rDesc.m_pfnConstruct, a_rDesc.m_pfnCopyConstruct, a_rDesc.m_pfnDestroy);
        pfnRegisterMembers = a_rDesc.m_pfnRegisterMembers;
    }

    pKind->SetName(a_rDesc.m_pfnTypeName());
    pKind->SetFlag(oEMetaItemFlag::Native, false);
    pKind->SetFlag(oEMetaItemFlag::Abstract, a_rDesc.m_eForm != oEMetaClassForm::Concrete);
    pKind->SetId(a_rDesc.m_uClassId);
    oRegisterMetaClass(pKind, pfnRegisterMembers);

    if (a_rDesc.m_pfnGetBase)
        pKind->LinkUnderIfCreated(a_rDesc.m_pfnGetBase());
    pKind->SetDynamicTypeCallback(a_rDesc.m_pfnDynamicType, a_rDesc.m_eRoute);
    oCompleteLateMetaClass(pKind, pfnRegisterMembers);
}
