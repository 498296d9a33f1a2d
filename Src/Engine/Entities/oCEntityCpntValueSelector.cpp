#include "Engine/Entities/oCEntityCpntValueSelector.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntSelector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSelectorEntrySettings, oCEntityCpntValueSelectorEntrySettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSelectorSettings, oCEntityCpntValueSelectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSelector, oCEntityCpntValueSelector::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSwitchSelectorEntrySettings,
                            oCEntityCpntValueSwitchSelectorEntrySettings::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSwitchSelectorSettings, oCEntityCpntValueSwitchSelectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueSwitchSelector, oCEntityCpntValueSwitchSelector::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
bool IsValueType(std::int32_t a_iType) { return a_iType >= 0 && std::uint32_t(a_iType) < oCEntityValueUnion::TypeCount; }

// The value type as a stored field: one of the nine types, or the read
// fails (a tag no value holds would reach every listener of the output).
bool SerializeValueType(oISerializer& a_rSerializer, std::int32_t& a_riType)
{
    return a_rSerializer.SerializeInt32(&a_riType, nullptr) && IsValueType(a_riType);
}

void AttachPicker(oCEntityCpntValuePicker& a_rPicker, oIEntityCpntSettings* a_pOwner, std::int32_t a_iType)
{
    a_rPicker.m_pOwner = a_pOwner;
    if (IsValueType(a_iType))
        a_rPicker.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType(a_iType));
    a_rPicker.ResolveRefs();
}

constexpr std::int32_t BoolType = std::int32_t(oCEntityValueUnion::oEType::Bool);
constexpr std::int32_t IntType = std::int32_t(oCEntityValueUnion::oEType::Int);
} // namespace

// --- value selector settings -------------------------------------------------

void oCEntityCpntValueSelectorEntrySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Value Entry"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntValueSelectorEntrySettings&
oCEntityCpntValueSelectorEntrySettings::operator=(const oCEntityCpntValueSelectorEntrySettings& a_rOther)
{
    m_oValuePicker.CopyFrom(a_rOther.m_oValuePicker);
    m_oConditionPicker.CopyFrom(a_rOther.m_oConditionPicker);
    return *this;
}

bool oCEntityCpntValueSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oConditionPicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oValuePicker, nullptr);
}

void oCEntityCpntValueSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Value Selector"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntValueSelectorSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !SerializeValueType(a_rSerializer, m_eValueType))
        return false;
    if (!bWriting && uVersion == 0)
        return true;
    return oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntValueSelectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueSelector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntValueSelectorSettings::CreateCpnt() const { return new oCEntityCpntValueSelector(this); }

void oCEntityCpntValueSelectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValueSelectorEntrySettings& r : m_vEntries)
    {
        AttachPicker(r.m_oValuePicker, this, m_eValueType);
        AttachPicker(r.m_oConditionPicker, this, BoolType);
    }
}

void oCEntityCpntValueSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValueSelectorEntrySettings& r : m_vEntries)
    {
        r.m_oValuePicker.ReleaseRefs();
        r.m_oConditionPicker.ReleaseRefs();
    }
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- value switch selector settings ------------------------------------------

void oCEntityCpntValueSwitchSelectorEntrySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Value Entry"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntValueSwitchSelectorEntrySettings&
oCEntityCpntValueSwitchSelectorEntrySettings::operator=(const oCEntityCpntValueSwitchSelectorEntrySettings& a_rOther)
{
    m_oValuePicker.CopyFrom(a_rOther.m_oValuePicker);
    m_uOperator = a_rOther.m_uOperator;
    m_oCaseValuePicker.CopyFrom(a_rOther.m_oCaseValuePicker);
    return *this;
}

bool oCEntityCpntValueSwitchSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oCaseValuePicker, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uOperator, nullptr) &&
           a_rSerializer.SerializeObject(&m_oValuePicker, nullptr);
}

void oCEntityCpntValueSwitchSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Value Switch Selector"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntValueSwitchSelectorSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && SerializeValueType(a_rSerializer, m_eValueType) &&
           a_rSerializer.SerializeObject(&m_oSwitchValuePicker, nullptr) &&
           oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntValueSwitchSelectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueSwitchSelector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntValueSwitchSelectorSettings::CreateCpnt() const
{
    return new oCEntityCpntValueSwitchSelector(this);
}

void oCEntityCpntValueSwitchSelectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    AttachPicker(m_oSwitchValuePicker, this, IntType);
    for (oCEntityCpntValueSwitchSelectorEntrySettings& r : m_vEntries)
    {
        AttachPicker(r.m_oValuePicker, this, m_eValueType);
        AttachPicker(r.m_oCaseValuePicker, this, IntType);
    }
}

void oCEntityCpntValueSwitchSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oSwitchValuePicker.ReleaseRefs();
    for (oCEntityCpntValueSwitchSelectorEntrySettings& r : m_vEntries)
    {
        r.m_oValuePicker.ReleaseRefs();
        r.m_oCaseValuePicker.ReleaseRefs();
    }
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- value selector ----------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntValueSelector::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == oEntityValueOutputId + std::uint32_t(Settings().m_eValueType))
        return &m_vValueOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntValueSelector::_ResolveLinks()
{
    const oCEntityCpntValueSelectorSettings& rSettings = Settings();
    // Sized once before binding: the listeners' addresses are what their
    // sources call.
    m_vEntries.Clear();
    m_vEntries.InsertDefault(0, rSettings.m_vEntries.Count());
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
    {
        oSEntityCpntValueSelectorEntry& r = m_vEntries[i];
        r.m_pSettings = &rSettings.m_vEntries[i];
        r.m_oValueListener.Bind(m_pEntity, r.m_pSettings->m_oValuePicker);
        r.m_oConditionListener.Bind(m_pEntity, r.m_pSettings->m_oConditionPicker);
    }
}

void oCEntityCpntValueSelector::_UnresolveLinks()
{
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
    {
        r.m_oValueListener.Unbind();
        r.m_oConditionListener.Unbind();
    }
    m_pSelected = nullptr;
    m_vEntries.Clear();
}

oSEntityCpntValueSelectorEntry* oCEntityCpntValueSelector::_FindEntry()
{
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        if (r.m_oConditionListener.GetValue().AsBool())
            return &r;
    return nullptr;
}

void oCEntityCpntValueSelector::_Select(oSEntityCpntValueSelectorEntry* a_pEntry)
{
    if (a_pEntry == m_pSelected)
        return;
    if (m_pSelected != nullptr)
        m_pSelected->m_oValueListener.ClearHandler();
    m_pSelected = a_pEntry;
    if (a_pEntry == nullptr)
        return;
    a_pEntry->m_oValueListener.SetHandler(this, &OnValueThunk);
    m_vValueOutput.Publish(a_pEntry->m_oValueListener.GetValue());
}

void oCEntityCpntValueSelector::_OnActivate()
{
    _Select(_FindEntry());
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.SetHandler(this, &OnConditionThunk);
}

void oCEntityCpntValueSelector::_OnDeactivate()
{
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.ClearHandler();
    if (m_pSelected != nullptr)
        m_pSelected->m_oValueListener.ClearHandler();
    m_pSelected = nullptr;
}

void oCEntityCpntValueSelector::OnConditionThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueSelector*>(a_pThis)->OnConditionChanged(a_rValue);
}

void oCEntityCpntValueSelector::OnValueThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueSelector*>(a_pThis)->OnValueChanged(a_rValue);
}

// --- value switch selector ---------------------------------------------------

oCEntityCpntOutput* oCEntityCpntValueSwitchSelector::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == oEntityValueOutputId + std::uint32_t(Settings().m_eValueType))
        return &m_vValueOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntValueSwitchSelector::_ResolveLinks()
{
    const oCEntityCpntValueSwitchSelectorSettings& rSettings = Settings();
    m_vEntries.Clear();
    m_vEntries.InsertDefault(0, rSettings.m_vEntries.Count());
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
    {
        oSEntityCpntValueSwitchSelectorEntry& r = m_vEntries[i];
        r.m_pSettings = &rSettings.m_vEntries[i];
        r.m_oValueListener.Bind(m_pEntity, r.m_pSettings->m_oValuePicker);
        r.m_oCaseListener.Bind(m_pEntity, r.m_pSettings->m_oCaseValuePicker);
    }
    m_oSwitchListener.Bind(m_pEntity, rSettings.m_oSwitchValuePicker);
}

void oCEntityCpntValueSwitchSelector::_UnresolveLinks()
{
    m_oSwitchListener.Unbind();
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
    {
        r.m_oValueListener.Unbind();
        r.m_oCaseListener.Unbind();
    }
    m_pSelected = nullptr;
    m_vEntries.Clear();
}

oSEntityCpntValueSwitchSelectorEntry* oCEntityCpntValueSwitchSelector::_FindEntry()
{
    const std::int32_t iSwitch = m_oSwitchListener.GetValue().AsInt();
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        if (oEntitySwitchCasePasses(r.m_pSettings->m_uOperator, iSwitch, r.m_oCaseListener.GetValue().AsInt()))
            return &r;
    return nullptr;
}

void oCEntityCpntValueSwitchSelector::_Select(oSEntityCpntValueSwitchSelectorEntry* a_pEntry)
{
    if (a_pEntry == m_pSelected)
        return;
    if (m_pSelected != nullptr)
        m_pSelected->m_oValueListener.ClearHandler();
    m_pSelected = a_pEntry;
    if (a_pEntry == nullptr)
        return;
    a_pEntry->m_oValueListener.SetHandler(this, &OnValueThunk);
    m_vValueOutput.Publish(a_pEntry->m_oValueListener.GetValue());
}

void oCEntityCpntValueSwitchSelector::_OnActivate()
{
    _Select(_FindEntry());
    m_oSwitchListener.SetHandler(this, &OnInputThunk);
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.SetHandler(this, &OnInputThunk);
}

void oCEntityCpntValueSwitchSelector::_OnDeactivate()
{
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.ClearHandler();
    m_oSwitchListener.ClearHandler();
    if (m_pSelected != nullptr)
        m_pSelected->m_oValueListener.ClearHandler();
    m_pSelected = nullptr;
}

void oCEntityCpntValueSwitchSelector::OnInputThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueSwitchSelector*>(a_pThis)->OnInputChanged(a_rValue);
}

void oCEntityCpntValueSwitchSelector::OnValueThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueSwitchSelector*>(a_pThis)->OnValueChanged(a_rValue);
}
