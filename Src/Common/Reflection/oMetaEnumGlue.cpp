#include "Common/Reflection/oMetaEnumGlue.h"

#include "Common/Reflection/oMetaAlloc.h"

void oCreateEnumMetaClass(const oSMetaEnumDesc& a_rDesc, std::uintptr_t& a_ruStaticMetaClass)
{
    oEnsureMetaRegistries();
    if (oIMetaClass* pFound = oFindMetaClassById(a_rDesc.m_uClassId))
    {
        a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oCEnumMetaClass* pEnum = oMetaNew<oCEnumMetaClass>(a_rDesc.m_uClassId);
    pEnum->SetSizeAlign(4, 4);
    oRegisterMetaClass(pEnum, a_rDesc.m_pfnRegisterMembers);
    a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pEnum));
    oCompleteLateMetaClass(pEnum, a_rDesc.m_pfnRegisterMembers);
}

void oAddMetaEnumTable(oCEnumMetaClass* a_pEnum, std::uint32_t a_uFirstId, std::uint32_t a_uCount,
                       oSStringRef (*a_pfnName)(std::uint32_t), oSStringRef (*a_pfnLabel)(std::uint32_t))
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const oSStringRef sName = a_pfnName ? a_pfnName(i) : a_pfnLabel(i);
        const oSStringRef sLabel = a_pfnLabel ? a_pfnLabel(i) : sName;
        a_pEnum->AddValue(a_uFirstId + i, static_cast<std::int32_t>(i), sName, sLabel);
    }
}

void oRegisterMetaEnumNames(oIMetaClass* a_pClass, const char* a_szName, const char* a_szLabel,
                            std::uint32_t a_uFirstId, std::span<const char* const> a_aNames)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName(a_szName);
    pEnum->SetLabel(a_szLabel);
    for (std::uint32_t i = 0; i < a_aNames.size(); ++i)
    {
        const oSStringRef sName(a_aNames[i]);
        pEnum->AddValue(a_uFirstId + i, static_cast<std::int32_t>(i), sName, sName);
    }
}
