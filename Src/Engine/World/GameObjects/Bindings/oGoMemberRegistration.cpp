/*
 * Turns rows of the member tables into settings on meta classes and their fields. A class is found
 * by its meta class's name and its identity is applied; the returned row is then the key for
 * finding the rows of its members, which supply label and unit. A missing row is asserted and
 * handed on as null, so the member lookup accepts a null class row, while oApplyGoMemberSettings
 * takes a reference and needs a row that was found.
 */
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCGameObjectEdition.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <cstring>

namespace oGoMemberRegistrationDetail
{
// The shared category record of that name; the default category for a name
// the reflection core does not define (asserted: the tables use only these).
const oCMetaClassCategory& CategoryNamed(const char* a_szName)
{
    // Compared by the record's own name, so a row's category text has to equal it exactly, case
    // included.
    const oCMetaClassCategory* aShared[] = {&oGetScriptStructureMetaClassCategory(), &oGetRenderMetaClassCategory(),
                                            &oGetLevelBuildingMetaClassCategory(), &oGetAudioMetaClassCategory()};
    for (const oCMetaClassCategory* pCategory : aShared)
        if (std::strcmp(pCategory->m_sName.c_str(), a_szName) == 0)
            return *pCategory;
    oASSERT(false, "unknown editor category in the member tables");
    return oGetDefaultMetaClassCategory();
}

// None gives null, which the caller takes as "set no unit".
const oSUnit* UnitOf(oEGoMemberUnit a_eUnit)
{
    switch (a_eUnit)
    {
    case oEGoMemberUnit::Seconds:
        return oSUnit::Find("Duration", "s");
    case oEGoMemberUnit::Meters:
        return oSUnit::Find("Distance", "m");
    case oEGoMemberUnit::MetersPerSecond:
        return oSUnit::Find("Speed", "m/s");
    case oEGoMemberUnit::None:
        break;
    }
    return nullptr;
}
} // namespace oGoMemberRegistrationDetail

const oSGoClassRow* oGetGoClassRowOf(oIMetaClass* a_pClass)
{
    const oSGoClassRow* pRow = a_pClass ? oFindGoClassRow(a_pClass->GetNameText()) : nullptr;
    oASSERT(pRow != nullptr, "a game-object class without a row in the member tables");
    return pRow;
}

const oSGoClassRow* oRegisterGoClassIdentity(oCMetaClass* a_pClass)
{
    const oSGoClassRow* pRow = oGetGoClassRowOf(a_pClass);
    if (!pRow)
        return nullptr;
    if (pRow->m_szCategory)
        oSetMetaClassCategory(a_pClass, oGoMemberRegistrationDetail::CategoryNamed(pRow->m_szCategory));
    // The row's text is tested for presence only; the record attached is the internal edition.
    if (pRow->m_szEdition)
        oAddMetaUserData<oCGameObjectEdition>(a_pClass, oMetaUserDataKinds::GameObjectEdition,
                                              oGetInternalGameObjectEdition());
    if (pRow->m_szLabel)
        a_pClass->SetLabel(oSStringRef(pRow->m_szLabel, true, true));
    // Flags are only switched on here; a row without the bit leaves the flag as it was.
    if (pRow->m_uFlags & oGoClassFlagScript)
        a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    if (pRow->m_uFlags & oGoClassFlagHidden)
        a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    // Version 0.0 stands for "none given"; 0.1 or 1.0 is set, since one non-zero part is enough.
    if (pRow->m_u16Major != 0 || pRow->m_u16Minor != 0)
        a_pClass->SetVersion(pRow->m_u16Major, pRow->m_u16Minor);
    return pRow;
}

const oSGoMemberRow* oGetGoMemberRowOf(const oSGoClassRow* a_pRow, const char* a_szMember)
{
    const oSGoMemberRow* pMember = a_pRow ? oFindGoMemberRow(*a_pRow, a_szMember) : nullptr;
    oASSERT(pMember != nullptr, "a member without a row in the member tables");
    return pMember;
}

void oApplyGoMemberSettings(oIMetaField* a_pField, const oSGoMemberRow& a_rRow)
{
    if (a_rRow.m_szLabel)
        a_pField->SetLabel(oSStringRef(a_rRow.m_szLabel, true, true));
    if (const oSUnit* pUnit = oGoMemberRegistrationDetail::UnitOf(a_rRow.m_eUnit))
        oSetMetaFieldUnit(a_pField, pUnit);
}
