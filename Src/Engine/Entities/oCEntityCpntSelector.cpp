/*
 * Implements two components that pick one entry from a list and run the component it names: one
 * takes the first entry whose Bool condition is true, the other the first whose case value passes
 * a comparison with an Int switch value. The settings classes store the entries and attach their
 * value pickers. At runtime _ResolveLinks binds entries to listeners and target components,
 * _FindEntry picks one, and _OnActivate starts it and then listens for changes. A change only
 * posts a message, and the choice is made again when that is delivered. Deactivation stops the
 * relay and the handlers before it drops the chosen entry.
 */
#include "Engine/Entities/oCEntityCpntSelector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSelectorEntrySettings, oCEntityCpntSelectorEntrySettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSelectorSettings, oCEntityCpntSelectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSelector, oCEntityCpntSelector::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSwitchSelectorEntrySettings, oCEntityCpntSwitchSelectorEntrySettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSwitchSelectorSettings, oCEntityCpntSwitchSelectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSwitchSelector, oCEntityCpntSwitchSelector::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

bool oEntitySwitchCasePasses(std::uint32_t a_uOperator, std::int32_t a_iSwitch, std::int32_t a_iCase)
{
    // The switch value is the left operand: with switch 5 and case 3, operator 2 passes because 5
    // > 3, and operator 3 fails.
    switch (a_uOperator)
    {
    case 0: return a_iSwitch == a_iCase;
    case 1: return a_iSwitch != a_iCase;
    case 2: return a_iSwitch > a_iCase;
    case 3: return a_iSwitch < a_iCase;
    case 4: return a_iSwitch >= a_iCase;
    case 5: return a_iSwitch <= a_iCase;
    // An entry with an operator of 6 or more is passed over by _FindEntry, which goes on to the
    // next entry.
    default: return false;
    }
}

namespace
{
// A value picker of selector settings: owned by them, its default typed
// (fields kept), its references taken.
void AttachPicker(oCEntityCpntValuePicker& a_rPicker, oIEntityCpntSettings* a_pOwner, oCEntityValueUnion::oEType a_eType)
{
    a_rPicker.m_pOwner = a_pOwner;
    a_rPicker.m_oDefaultValue.SetTag(a_eType);
    a_rPicker.ResolveRefs();
}
} // namespace

// --- component selector settings ---------------------------------------------

void oCEntityCpntSelectorEntrySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entry"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSelectorEntrySettings&
oCEntityCpntSelectorEntrySettings::operator=(const oCEntityCpntSelectorEntrySettings& a_rOther)
{
    // The members are listed by hand here and in the copy constructor, so a new one must be added
    // to both or copies of the entry will lack it.
    m_oCpntPicker.CopyFrom(a_rOther.m_oCpntPicker);
    m_oConditionPicker.CopyFrom(a_rOther.m_oConditionPicker);
    m_bInterruptible = a_rOther.m_bInterruptible;
    return *this;
}

bool oCEntityCpntSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of the calls is the stored order, and the first failure skips the rest, so a
    // failed read can leave the entry partly filled.
    return a_rSerializer.SerializeObject(&m_oCpntPicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oConditionPicker, nullptr) &&
           a_rSerializer.SerializeBool(&m_bInterruptible, nullptr);
}

void oCEntityCpntSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Component Selector"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntSelectorSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !oTSerializeVector(a_rSerializer, m_vEntries, nullptr))
        return false;
    // Version 0 data ends after the entries. Returning here avoids reading a flag that is not
    // there and leaves m_bDeactivateSelected as it was.
    if (!bWriting && uVersion == 0)
        return true;
    return a_rSerializer.SerializeBool(&m_bDeactivateSelected, nullptr);
}

oIMetaClass* oCEntityCpntSelectorSettings::GetCpntMetaClass() const { return oCEntityCpntSelector::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntSelectorSettings::CreateCpnt() const { return new oCEntityCpntSelector(this); }

void oCEntityCpntSelectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntSelectorEntrySettings& r : m_vEntries)
    {
        // The component picker only needs its owner here. It takes no references, which is why
        // ClearOwner releases the condition pickers alone.
        r.m_oCpntPicker.m_pOwner = this;
        AttachPicker(r.m_oConditionPicker, this, oCEntityValueUnion::oEType::Bool);
    }
}

void oCEntityCpntSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released before the base part clears the owner, the reverse of SetOwner.
    for (oCEntityCpntSelectorEntrySettings& r : m_vEntries)
        r.m_oConditionPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- switch selector settings ------------------------------------------------

void oCEntityCpntSwitchSelectorEntrySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entry"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSwitchSelectorEntrySettings&
oCEntityCpntSwitchSelectorEntrySettings::operator=(const oCEntityCpntSwitchSelectorEntrySettings& a_rOther)
{
    m_uOperator = a_rOther.m_uOperator;
    m_oCaseValuePicker.CopyFrom(a_rOther.m_oCaseValuePicker);
    m_oCpntPicker.CopyFrom(a_rOther.m_oCpntPicker);
    m_bInterruptible = a_rOther.m_bInterruptible;
    return *this;
}

bool oCEntityCpntSwitchSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    // The case picker is stored before the operator, although the members are declared the other
    // way round. Following the declaration order here would break existing data.
    return a_rSerializer.SerializeObject(&m_oCaseValuePicker, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uOperator, nullptr) &&
           a_rSerializer.SerializeObject(&m_oCpntPicker, nullptr) &&
           a_rSerializer.SerializeBool(&m_bInterruptible, nullptr);
}

void oCEntityCpntSwitchSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Component SwitchSelector"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntSwitchSelectorSettings::Serialize(oISerializer& a_rSerializer)
{
    // With a minor version of 0 there is a single layout, so no version is checked. A field added
    // later needs a higher VersionMinor and a branch on it when reading.
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oSwitchValuePicker, nullptr) &&
           oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntSwitchSelectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntSwitchSelector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntSwitchSelectorSettings::CreateCpnt() const { return new oCEntityCpntSwitchSelector(this); }

void oCEntityCpntSwitchSelectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The switch value and every case value are typed Int, because _FindEntry compares them as
    // Ints.
    AttachPicker(m_oSwitchValuePicker, this, oCEntityValueUnion::oEType::Int);
    for (oCEntityCpntSwitchSelectorEntrySettings& r : m_vEntries)
    {
        r.m_oCpntPicker.m_pOwner = this;
        AttachPicker(r.m_oCaseValuePicker, this, oCEntityValueUnion::oEType::Int);
    }
}

void oCEntityCpntSwitchSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Releases exactly the pickers that SetOwner attached, the switch picker and each case picker.
    // The component pickers took no references there.
    m_oSwitchValuePicker.ReleaseRefs();
    for (oCEntityCpntSwitchSelectorEntrySettings& r : m_vEntries)
        r.m_oCaseValuePicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime entries ---------------------------------------------------------

void oCEntityCpntSelectorEntry::Bind(const oCEntityCpntSelectorEntrySettings* a_pSettings, const oCEntity* a_pEntity)
{
    // The entry keeps a plain pointer into the settings' entry vector, so that vector must not be
    // resized while the entry is bound. The component is looked up once, here, and m_pCpnt stays
    // the same until Unbind or another Bind.
    m_pSettings = a_pSettings;
    m_oConditionListener.Bind(a_pEntity, a_pSettings->m_oConditionPicker);
    m_pCpnt = a_pSettings->m_oCpntPicker.Resolve(a_pEntity);
}

void oCEntityCpntSelectorEntry::Unbind()
{
    m_pSettings = nullptr;
    m_oConditionListener.Unbind();
    m_pCpnt = nullptr;
}

void oCEntityCpntSwitchSelectorEntry::Bind(const oCEntityCpntSwitchSelectorEntrySettings* a_pSettings,
                                           const oCEntity* a_pEntity)
{
    m_pSettings = a_pSettings;
    m_oCaseListener.Bind(a_pEntity, a_pSettings->m_oCaseValuePicker);
    m_pCpnt = a_pSettings->m_oCpntPicker.Resolve(a_pEntity);
}

void oCEntityCpntSwitchSelectorEntry::Unbind()
{
    // _FindEntry reads the operator through m_pSettings without a null test, so an unbound entry
    // must not be left in the list it searches.
    m_pSettings = nullptr;
    m_oCaseListener.Unbind();
    m_pCpnt = nullptr;
}

// --- component selector ------------------------------------------------------

void oCEntityCpntSelector::_ResolveLinks() { BindEntries(Settings().m_vEntries); }

void oCEntityCpntSelector::_UnresolveLinks() { UnbindEntries(); }

oCEntityCpntSelectorEntry* oCEntityCpntSelector::_FindEntry()
{
    // A held entry wins whatever the conditions now say. This is how an entry that is not
    // interruptible stays chosen until its component deactivates.
    if (oCEntityCpntSelectorEntry* pHeld = HeldEntry())
        return pHeld;
    // List order is the priority: with conditions false, true, true the second entry is returned
    // and the third is not looked at.
    for (oCEntityCpntSelectorEntry& r : m_vEntries)
        if (r.m_oConditionListener.GetValue().AsBool())
            return &r;
    return nullptr;
}

void oCEntityCpntSelector::_OnActivate()
{
    // A null entry is passed on too, so _Select also handles the case where no condition is true.
    // If it returns false, this method leaves at once without installing a handler or starting the
    // relay.
    if (!_Select(_FindEntry()))
        return;
    // The handlers go in after the first choice, so a condition that changes while the chosen
    // component is being activated does not reach OnConditionChanged.
    for (oCEntityCpntSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.SetHandler(this, &OnConditionThunk);
    StartRelay();
}

void oCEntityCpntSelector::_OnDeactivate()
{
    // The relay and the handlers are shut off before the entry is dropped. Deactivating its
    // component may change a condition, and with a handler still set that would post a new choice
    // from a selector that is closing.
    StopRelay();
    for (oCEntityCpntSelectorEntry& r : m_vEntries)
        r.m_oConditionListener.ClearHandler();
    // When the flag is false the chosen component is let go but keeps running.
    DropSelected(Settings().m_bDeactivateSelected);
}

void oCEntityCpntSelector::OnConditionThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // The listener hands back the untyped pointer given to SetHandler. The cast is valid because
    // that pointer was an oCEntityCpntSelector, so any new SetHandler call with this thunk must
    // pass the same type. The changed value is not used: _FindEntry reads the conditions again.
    static_cast<oCEntityCpntSelector*>(a_pThis)->OnConditionChanged(a_rValue);
}

// --- switch selector ---------------------------------------------------------

void oCEntityCpntSwitchSelector::_ResolveLinks()
{
    BindEntries(Settings().m_vEntries);
    m_oSwitchListener.Bind(m_pEntity, Settings().m_oSwitchValuePicker);
}

void oCEntityCpntSwitchSelector::_UnresolveLinks()
{
    // Unbinds in the reverse order of _ResolveLinks.
    m_oSwitchListener.Unbind();
    UnbindEntries();
}

oCEntityCpntSwitchSelectorEntry* oCEntityCpntSwitchSelector::_FindEntry()
{
    if (oCEntityCpntSwitchSelectorEntry* pHeld = HeldEntry())
        return pHeld;
    // The switch value is read once, so all entries are tested against the same number. With
    // switch 5 and the entries "= 3", ">= 4" and "= 5", the second is chosen, and the third cannot
    // win while the second passes.
    const std::int32_t iSwitch = m_oSwitchListener.GetValue().AsInt();
    for (oCEntityCpntSwitchSelectorEntry& r : m_vEntries)
        if (oEntitySwitchCasePasses(r.m_pSettings->m_uOperator, iSwitch, r.m_oCaseListener.GetValue().AsInt()))
            return &r;
    return nullptr;
}

void oCEntityCpntSwitchSelector::_OnActivate()
{
    // Unlike the component selector, this handler is set before the choice, so a switch value
    // changed by the chosen component's activation already calls OnInputChanged. The case handlers
    // follow only after the choice.
    m_oSwitchListener.SetHandler(this, &OnInputThunk);
    oCEntityCpntSwitchSelectorEntry* pEntry = _FindEntry();
    // The chosen component's activation may destroy the selector.
    const oCLifeGuard oAlive(GetLife());
    // There are two modes. A selector that stays active goes through _Select, which records the
    // choice so it can be held or dropped later. One that deactivates itself only requests
    // activation of the matching component and records nothing, and with no match it does nothing.
    if (!IsAutoDeactivate())
    {
        if (!_Select(pEntry))
            return;
    }
    else if (pEntry != nullptr)
        oRequestEntityCpntActivate(pEntry->m_pCpnt);
    // This test must come before any further use of a member, since the object may be gone by now.
    // The guard is a local, so it can still be asked.
    if (!oAlive.IsAlive())
        return;
    for (oCEntityCpntSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.SetHandler(this, &OnInputThunk);
    StartRelay();
}

void oCEntityCpntSwitchSelector::_OnDeactivate()
{
    // Same order as in the component selector: no change may post a new choice while the chosen
    // component is being deactivated.
    StopRelay();
    for (oCEntityCpntSwitchSelectorEntry& r : m_vEntries)
        r.m_oCaseListener.ClearHandler();
    m_oSwitchListener.ClearHandler();
    // These settings have no deactivate-selected flag, so the chosen component is always
    // deactivated along with the selector.
    DropSelected(true);
}

void oCEntityCpntSwitchSelector::OnInputThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // As with the other thunk, the pointer must have been passed to SetHandler as an
    // oCEntityCpntSwitchSelector. The switch listener and the case listeners share it, because
    // either kind of change leads to the same new search.
    static_cast<oCEntityCpntSwitchSelector*>(a_pThis)->OnInputChanged(a_rValue);
}
