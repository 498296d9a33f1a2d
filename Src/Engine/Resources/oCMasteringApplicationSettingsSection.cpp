#include "Engine/Resources/oCMasteringApplicationSettingsSection.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMasteringApplicationSettingsSection, oCMasteringApplicationSettingsSection::ClassId,
                            oIApplicationSettingsSection, oEMetaRoute::Virtual)

namespace
{
void oMasteringDestroyActions(oCTVector<oIMasteringAction*>& a_rvpActions)
{
    for (oIMasteringAction* pAction : a_rvpActions)
        oDestroySerializable(pAction);
    a_rvpActions.Clear();
}
} // namespace

void oCMasteringApplicationSettingsSection::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mastering Section"));
    // The stored minor number gates the fields (the major must match).
    a_pClass->SetVersion(1, 4);
}

void oCMasteringApplicationSettingsSection::Reset()
{
    m_vsProductNames.Clear();
    m_vSkuGroups.Clear();
    oMasteringDestroyActions(m_vpActionsA);
    oMasteringDestroyActions(m_vpActionsB);
    m_bFlag1 = true;
    m_bFlag2 = false;
    m_uNumber = 0;
    m_bFlag3 = false;
    for (oCString& rs : m_asTexts1To3)
        rs.Reset();
    for (oCString& rs : m_asTexts4To6)
        rs.Reset();
    for (oCString& rs : m_asExtraTexts)
        rs.Reset();
}

bool oCMasteringApplicationSettingsSection::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        Reset();
    if (!oIApplicationSettingsSection::Serialize(a_rSerializer)
        || !oTSerializeVector(a_rSerializer, m_vSkuGroups, "m_vSkuGroups")
        || !oTSerializeVector(a_rSerializer, m_vsProductNames, "m_vsProductNames"))
        return false;
    // Actions are taken even when their read fails, so the section destroys
    // whatever was read.
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpActionsA, "m_vpActionsA")
        || !oTSerializeOwnedVector(a_rSerializer, m_vpActionsB, "m_vpActionsB"))
        return false;
    const std::uint32_t uVersion = bWriting ? 4 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bFlag1, "m_bFlag1"))
        return false;
    if (uVersion >= 2)
    {
        if (!a_rSerializer.SerializeBool(&m_bFlag2, "m_bFlag2"))
            return false;
        for (oCString& rs : m_asTexts1To3)
            if (!a_rSerializer.SerializeString(&rs, "m_sText"))
                return false;
        if (!a_rSerializer.SerializeUInt32(&m_uNumber, "m_uNumber") || !a_rSerializer.SerializeBool(&m_bFlag3, "m_bFlag3"))
            return false;
        for (oCString& rs : m_asTexts4To6)
            if (!a_rSerializer.SerializeString(&rs, "m_sText"))
                return false;
    }
    if (uVersion >= 3 && !oTSerializeArray(a_rSerializer, m_asExtraTexts, "m_asExtraTexts"))
        return false;
    if (!bWriting && uVersion == 3)
    {
        oCString asDropped[ExtraTextCount];
        if (!oTSerializeArray(a_rSerializer, asDropped, "m_asDroppedTexts"))
            return false;
    }
    return true;
}

oCMasteringApplicationSettingsSection* oCMasteringApplicationSettingsSection::GetInstance()
{
    oIApplicationSettingsSection* pSection = oCApplicationSettings::GetInstance().GetSection(ClassId);
    if (!pSection || pSection->GetClassId() != ClassId)
        return nullptr;
    return static_cast<oCMasteringApplicationSettingsSection*>(pSection);
}
