#include "Engine/Input/Module/oCInputApplicationSettingsSection.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oIDocWriter.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"

oMETA_CLASS_DEFINE_CONCRETE(oCInputApplicationSettingsSection, oCInputApplicationSettingsSection::ClassId,
                            oIApplicationSettingsSection, oEMetaRoute::Virtual)

namespace
{
// With the application's own registrations.
void InputSettingsSectionHook(bool a_bStart)
{
    if (a_bStart)
        oRegisterInputApplicationSettingsSection(true);
}
const oSInitHook s_oInputSettingsSectionHook(&InputSettingsSectionHook, 1751);
} // namespace

void oCInputApplicationSettingsSection::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCInputApplicationSettingsSection;
    a_pClass->SetLabel(oSStringRef("Inputs"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaProperty<C>(151769, "GetWinEnableHid/SetWinEnableHid", &C::GetWinEnableHid, &C::SetWinEnableHid);
    oCreateMetaProperty<C>(151770, "GetWinEnableWinmm/SetWinEnableWinmm", &C::GetWinEnableWinmm,
                           &C::SetWinEnableWinmm);
    oCreateMetaProperty<C>(151771, "GetSwitchEnableSixAxis/SetSwitchEnableSixAxis", &C::GetSwitchEnableSixAxis,
                           &C::SetSwitchEnableSixAxis);
    oCreateMetaProperty<C>(151772, "GetSwitchEnableStyleJoyLeft/SetSwitchEnableStyleJoyLeft",
                           &C::GetSwitchEnableStyleJoyLeft, &C::SetSwitchEnableStyleJoyLeft);
    oCreateMetaProperty<C>(151773, "GetSwitchEnableStyleJoyRight/SetSwitchEnableStyleJoyRight",
                           &C::GetSwitchEnableStyleJoyRight, &C::SetSwitchEnableStyleJoyRight);
}

oCInputApplicationSettingsSection::oCInputApplicationSettingsSection(const oCInputApplicationSettingsSection& a_rOther)
    : oIApplicationSettingsSection(a_rOther), m_bWinEnableHid(a_rOther.m_bWinEnableHid),
      m_bWinEnableWinmm(a_rOther.m_bWinEnableWinmm), m_bSwitchEnableSixAxis(a_rOther.m_bSwitchEnableSixAxis),
      m_bSwitchEnableStyleJoyLeft(a_rOther.m_bSwitchEnableStyleJoyLeft),
      m_bSwitchEnableStyleJoyRight(a_rOther.m_bSwitchEnableStyleJoyRight)
{
}

bool oCInputApplicationSettingsSection::Serialize(oISerializer& a_rSerializer)
{
    if (!oIApplicationSettingsSection::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeBool(&m_bWinEnableHid, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bWinEnableWinmm, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bSwitchEnableSixAxis, nullptr))
        return false;
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    return a_rSerializer.SerializeBool(&m_bSwitchEnableStyleJoyLeft, nullptr) &&
           a_rSerializer.SerializeBool(&m_bSwitchEnableStyleJoyRight, nullptr);
}

bool oIsInputApplicationSettingsSectionRegistered()
{
    return oCApplicationSettings::GetInstance().HasSection(oCInputApplicationSettingsSection::ClassId);
}

void oRegisterInputApplicationSettingsSection(bool a_bNamed)
{
    if (oIsInputApplicationSettingsSectionRegistered())
        return;
    oISerializable* pObject = oCreateSerializable(oCInputApplicationSettingsSection::GetStaticMetaClass());
    if (!pObject)
        return;
    auto* pSection = static_cast<oCInputApplicationSettingsSection*>(pObject);
    oCApplicationSettings::GetInstance().AddSection(oCInputApplicationSettingsSection::ClassId, pSection);
    if (a_bNamed)
        pSection->m_sName.AssignCStr("Input");
}

void oWriteInputActionTable(oIDocWriter& a_rWriter)
{
    const oSInputActionList& rList = oGetActiveInputActions();
    oCTVector<const oCString*> vpGroups;
    for (const oSInputAction* pAction = rList.m_pHead; pAction; pAction = pAction->m_pNext)
    {
        bool bSeen = false;
        for (uint32_t i = 0; i < vpGroups.Count() && !bSeen; ++i)
            bSeen = vpGroups[i]->Equals(pAction->m_sGroup);
        if (!bSeen)
            vpGroups.Add(&pAction->m_sGroup);
    }
    for (uint32_t i = 0; i < vpGroups.Count(); ++i)
    {
        const oCString& rsGroup = *vpGroups[i];
        if (rsGroup.Equals(oSStringRef("GameObject specific")))
            continue;
        a_rWriter.Heading2(rsGroup.IsEmpty() ? oSStringRef("Others") : oSStringRef(rsGroup.GetText()));
        const oSStringRef aTitles[2] = {oSStringRef("Action"), oSStringRef("Keys")};
        a_rWriter.TableHeader(aTitles, 2);
        for (const oSInputAction* pAction = rList.m_pHead; pAction; pAction = pAction->m_pNext)
        {
            if (!pAction->m_sGroup.Equals(rsGroup))
                continue;
            const oSInputAction::oSKeySlot& rSlot = pAction->m_aKeys[0];
            const uint8_t uBits = rSlot.m_oModifiers.m_uBits;
            oCString sKeys;
            oAppendInputKeyText(sKeys, (uBits & oSInputModifiers::Ctrl) ? oEInputKey_Ctrl : 0,
                                (uBits & oSInputModifiers::Alt) ? oEInputKey_Alt : 0,
                                (uBits & oSInputModifiers::Shift) ? oEInputKey_Shift : 0, rSlot.m_uCode);
            const oSStringRef aCells[2] = {oSStringRef(pAction->m_sName.GetText()), oSStringRef(sKeys.GetText())};
            a_rWriter.WriteRow(aCells, 2);
        }
        a_rWriter.EndTable();
    }
}
