/*
 * Picks one of several typed values at run time and publishes it from an entity component. Two
 * variants run side by side: one takes the first entry whose Bool condition is true, the other the
 * first entry whose Int case passes against a shared switch value. Settings objects load and save
 * the pickers, attach them when an owner is set, and create the runtime component. That component
 * binds listeners to the pickers, selects an entry on activation, and only then installs handlers
 * that repeat the search when an input changes. Deactivation removes the handlers before it drops
 * the selection.
 */
#include "Engine/Entities/oCEntityCpntValueSelector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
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
// Tests a raw integer before it is cast to oEType: -1 and TypeCount itself fail, 0 and TypeCount -
// 1 pass.
bool IsValueType(std::int32_t a_iType) { return a_iType >= 0 && std::uint32_t(a_iType) < oCEntityValueUnion::TypeCount; }

// The value type as a stored field: one of the nine types, or the read
// fails (a tag no value holds would reach every listener of the output).
bool SerializeValueType(oISerializer& a_rSerializer, std::int32_t& a_riType)
{
    // The check has to follow the transfer, because on reading a_riType holds the new number only
    // then. It also runs on writing, so settings with an out-of-range type fail to save.
    return a_rSerializer.SerializeInt32(&a_riType, nullptr) && IsValueType(a_riType);
}

// Makes a picker ready for use by these settings; each call made from SetOwner is paired with a
// ReleaseRefs in ClearOwner.
void AttachPicker(oCEntityCpntValuePicker& a_rPicker, oIEntityCpntSettings* a_pOwner, std::int32_t a_iType)
{
    a_rPicker.m_pOwner = a_pOwner;
    // With an out-of-range type the default value keeps the tag it had, so no invalid tag is ever
    // cast in.
    if (IsValueType(a_iType))
        a_rPicker.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType(a_iType));
    a_rPicker.ResolveRefs();
}

// Kept as std::int32_t because AttachPicker takes the stored form of the type, the same form as
// m_eValueType.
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
    // Assignment uses the pickers' CopyFrom, while the copy constructor in the header lists the
    // members itself. A new field must be added in both places or one kind of copy loses it.
    m_oValuePicker.CopyFrom(a_rOther.m_oValuePicker);
    m_oConditionPicker.CopyFrom(a_rOther.m_oConditionPicker);
    return *this;
}

bool oCEntityCpntValueSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    // The fields carry no names, so their order alone identifies them, and it differs from the
    // order of declaration. A failure in the condition stops the chain before the value picker is
    // touched.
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
    // Writing uses the current layout; reading follows the minor version recorded with the data.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !SerializeValueType(a_rSerializer, m_eValueType))
        return false;
    // Version 0 data ends after the value type. Reading a vector here would consume bytes that
    // belong to whatever comes next.
    if (!bWriting && uVersion == 0)
        return true;
    return oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntValueSelectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueSelector::GetStaticMetaClass();
}

// The component works from this pointer and not from a copy, so the settings must outlive it.
oIEntityCpnt* oCEntityCpntValueSelectorSettings::CreateCpnt() const { return new oCEntityCpntValueSelector(this); }

// Value pickers take the type held in m_eValueType at this moment, while conditions are Bool
// whatever that type is. An entry added to the list afterwards is not attached until SetOwner runs
// again.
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
    // Undoes SetOwner in reverse: the pickers give up their references while the base part still
    // has its owner.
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
    // Position alone identifies these fields as well. The operator is stored as a plain number and
    // gets its meaning only in oEntitySwitchCasePasses, called from _FindEntry.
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
    // The value type is checked before any picker is read, so a bad type ends the read with the
    // switch picker and the entries untouched.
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
    // The switch and case pickers are both typed Int because _FindEntry compares them through
    // AsInt. Only the entries' value pickers follow m_eValueType.
    AttachPicker(m_oSwitchValuePicker, this, IntType);
    for (oCEntityCpntValueSwitchSelectorEntrySettings& r : m_vEntries)
    {
        AttachPicker(r.m_oValuePicker, this, m_eValueType);
        AttachPicker(r.m_oCaseValuePicker, this, IntType);
    }
}

void oCEntityCpntValueSwitchSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References go first and the base owner last, the reverse of SetOwner.
    m_oSwitchValuePicker.ReleaseRefs();
    for (oCEntityCpntValueSwitchSelectorEntrySettings& r : m_vEntries)
    {
        r.m_oValuePicker.ReleaseRefs();
        r.m_oCaseValuePicker.ReleaseRefs();
    }
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime entries ---------------------------------------------------------

void oSEntityCpntValueSelectorEntry::Bind(const oCEntityCpntValueSelectorEntrySettings* a_pSettings,
                                          const oCEntity* a_pEntity)
{
    // Held as a plain pointer, so the settings entry must stay alive and in place for as long as
    // this runtime entry uses it.
    m_pSettings = a_pSettings;
    m_oValueListener.Bind(a_pEntity, a_pSettings->m_oValuePicker);
    m_oConditionListener.Bind(a_pEntity, a_pSettings->m_oConditionPicker);
}

void oSEntityCpntValueSelectorEntry::Unbind()
{
    // Only the listeners are undone; m_pSettings keeps its last value until the next Bind.
    m_oValueListener.Unbind();
    m_oConditionListener.Unbind();
}

void oSEntityCpntValueSwitchSelectorEntry::Bind(const oCEntityCpntValueSwitchSelectorEntrySettings* a_pSettings,
                                                const oCEntity* a_pEntity)
{
    // _FindEntry needs this pointer for the operator, which has no listener and is read straight
    // from the settings.
    m_pSettings = a_pSettings;
    m_oValueListener.Bind(a_pEntity, a_pSettings->m_oValuePicker);
    m_oCaseListener.Bind(a_pEntity, a_pSettings->m_oCaseValuePicker);
}

void oSEntityCpntValueSwitchSelectorEntry::Unbind()
{
    m_oValueListener.Unbind();
    m_oCaseListener.Unbind();
}

// --- value selector ----------------------------------------------------------

void oCEntityCpntValueSelector::_ResolveLinks() { BindEntries(Settings().m_vEntries); }

void oCEntityCpntValueSelector::_UnresolveLinks() { UnbindEntries(); }

// Scans in list order, so earlier entries have priority: conditions false, true, true give the
// second entry. An empty list or no true condition gives nullptr, which callers pass to _Select as
// "no choice".
oSEntityCpntValueSelectorEntry* oCEntityCpntValueSelector::_FindEntry()
{
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        if (r.m_oConditionListener.GetValue().AsBool())
            return &r;
    return nullptr;
}

void oCEntityCpntValueSelector::_OnActivate()
{
    // The first selection is made before the condition handlers are set. If _Select returns false,
    // activation stops here and no condition is watched.
    if (!_Select(_FindEntry()))
        return;
    // Every condition is watched, not just the chosen one. With the third entry chosen, the first
    // entry's condition turning true must move the choice to the first.
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.SetHandler(this, &OnConditionThunk);
}

void oCEntityCpntValueSelector::_OnDeactivate()
{
    // Handlers go first, so a condition change can no longer start a new selection once the
    // current one is dropped. This also runs when _OnActivate returned early and never set them.
    for (oSEntityCpntValueSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.ClearHandler();
    DropSelected();
}

void oCEntityCpntValueSelector::OnConditionThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // The cast is valid only because _OnActivate registers this with exactly this class type. The
    // listener must already hold the new value when it calls, since the search rereads the
    // listeners and ignores a_rValue.
    static_cast<oCEntityCpntValueSelector*>(a_pThis)->OnConditionChanged(a_rValue);
}

// --- value switch selector ---------------------------------------------------

void oCEntityCpntValueSwitchSelector::_ResolveLinks()
{
    BindEntries(Settings().m_vEntries);
    m_oSwitchListener.Bind(m_pEntity, Settings().m_oSwitchValuePicker);
}

void oCEntityCpntValueSwitchSelector::_UnresolveLinks()
{
    m_oSwitchListener.Unbind();
    UnbindEntries();
}

oSEntityCpntValueSwitchSelectorEntry* oCEntityCpntValueSwitchSelector::_FindEntry()
{
    // The switch value is read once, so all cases in one search are compared with the same number.
    const std::int32_t iSwitch = m_oSwitchListener.GetValue().AsInt();
    // The switch value is passed before the case value, and the order matters for any comparison
    // that is not symmetric. With equality operators, switch 5 and cases 3, 5, 5, the second entry
    // wins.
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        if (oEntitySwitchCasePasses(r.m_pSettings->m_uOperator, iSwitch, r.m_oCaseListener.GetValue().AsInt()))
            return &r;
    return nullptr;
}

void oCEntityCpntValueSwitchSelector::_OnActivate()
{
    if (!_Select(_FindEntry()))
        return;
    // One thunk serves the switch and all the cases, because a change in any of them can alter
    // which entry comes first and the whole list is searched again.
    m_oSwitchListener.SetHandler(this, &OnInputThunk);
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.SetHandler(this, &OnInputThunk);
}

void oCEntityCpntValueSwitchSelector::_OnDeactivate()
{
    // Cases and switch are all silenced before DropSelected, so none of them can select again
    // during the drop.
    for (oSEntityCpntValueSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.ClearHandler();
    m_oSwitchListener.ClearHandler();
    DropSelected();
}

void oCEntityCpntValueSwitchSelector::OnInputThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntValueSwitchSelector*>(a_pThis)->OnInputChanged(a_rValue);
}
