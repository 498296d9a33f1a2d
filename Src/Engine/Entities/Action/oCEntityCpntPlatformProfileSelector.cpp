/*
 * Publishes one of several values according to the current platform profile. The settings hold a
 * default picker and a list of entries, each pairing a picker with a profile mask; the component
 * mirrors them with one listener for the default and one per entry. Resolving the links or a
 * change on a listener leads to SelectAndEmit, which picks the entry anew and publishes its
 * listener's value. Entries and listeners are matched by index, so the two arrays must keep the
 * same order.
 */
#include "Engine/Entities/Action/oCEntityCpntPlatformProfileSelector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPlatformProfileSelectorEntrySettings,
                            oCEntityCpntPlatformProfileSelectorEntrySettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPlatformProfileSelectorSettings,
                            oCEntityCpntPlatformProfileSelectorSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFloatPlatformProfileSelectorSettings,
                            oCEntityCpntFloatPlatformProfileSelectorSettings::ClassId,
                            oCEntityCpntPlatformProfileSelectorSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntIntPlatformProfileSelectorSettings,
                            oCEntityCpntIntPlatformProfileSelectorSettings::ClassId,
                            oCEntityCpntPlatformProfileSelectorSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBoolPlatformProfileSelectorSettings,
                            oCEntityCpntBoolPlatformProfileSelectorSettings::ClassId,
                            oCEntityCpntPlatformProfileSelectorSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPlatformProfileSelector, oCEntityCpntPlatformProfileSelector::ClassId,
                            oIEntityCpnt, oEMetaRoute::Virtual)

namespace
{
// The profiles a mask has a bit for.
constexpr std::uint32_t s_uMaskProfiles = 16;
} // namespace

void oCEntityCpntPlatformProfileSelectorEntrySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entry"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntPlatformProfileSelectorEntrySettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeObject(&m_oValuePicker, nullptr))
        return false;
    if (uVersion < 1)
    {
        // A 1.0 entry stores no mask. It is set here rather than left alone because the object
        // being read into may already hold a narrower one; 0xFFFF covers all sixteen profiles, 0
        // to 15.
        m_oProfiles.SetMask(0xFFFF);
        return true;
    }
    return a_rSerializer.SerializeObject(&m_oProfiles, nullptr);
}

void oCEntityCpntPlatformProfileSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Platform profile selector"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The three typed kinds differ from their base only in class id, label, version and the value type
// passed at construction. They do not override Serialize, so their stored data is the base
// class's.
void oCEntityCpntFloatPlatformProfileSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float platform profile selector"));
    a_pClass->SetVersion(1, 0);
}

void oCEntityCpntIntPlatformProfileSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Int platform profile selector"));
    a_pClass->SetVersion(1, 0);
}

void oCEntityCpntBoolPlatformProfileSelectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bool platform profile selector"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntPlatformProfileSelectorSettings::oCEntityCpntPlatformProfileSelectorSettings(
    oCEntityValueUnion::oEType a_eType)
    : m_oDefaultValuePicker(this)
{
    // This tag is the only record of the selector's value type: GetValueType reads it back, and
    // SetOwner copies it to the entries.
    m_oDefaultValuePicker.m_oDefaultValue.SetTag(a_eType);
}

bool oCEntityCpntPlatformProfileSelectorSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oDefaultValuePicker, nullptr) &&
           oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntPlatformProfileSelectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPlatformProfileSelector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPlatformProfileSelectorSettings::CreateCpnt() const
{
    return new oCEntityCpntPlatformProfileSelector(this);
}

void oCEntityCpntPlatformProfileSelectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The owner is set before the references are resolved, here and in the loop. The entries need
    // it most, as their pickers are constructed without one.
    m_oDefaultValuePicker.m_pOwner = this;
    m_oDefaultValuePicker.ResolveRefs();
    const oCEntityValueUnion::oEType eType = GetValueType();
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
    {
        oCEntityCpntValuePicker& rPicker = m_vEntries[i].m_oValuePicker;
        rPicker.m_pOwner = this;
        // Forces the entry to the selector's type whatever tag it had: in an Int selector, an
        // entry tagged Float becomes Int.
        rPicker.m_oDefaultValue.SetTag(eType);
        rPicker.ResolveRefs();
    }
}

void oCEntityCpntPlatformProfileSelectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Releases in the reverse order of SetOwner, entries first and the base class last.
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        m_vEntries[i].m_oValuePicker.ReleaseRefs();
    m_oDefaultValuePicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// The listeners were bound with a raw pointer to this component, so they must be unbound before it
// goes. After _UnresolveLinks the array is already empty and the loop does nothing.
oCEntityCpntPlatformProfileSelector::~oCEntityCpntPlatformProfileSelector()
{
    for (std::uint32_t i = 0; i < m_vEntryListeners.Count(); ++i)
        m_vEntryListeners[i].Unbind();
    m_oDefaultListener.Unbind();
}

oCEntityCpntOutput* oCEntityCpntPlatformProfileSelector::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == ValueOutputId)
        return &m_oValueOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

std::int32_t oCEntityCpntPlatformProfileSelector::ChooseEntry(std::uint32_t a_uProfile) const
{
    // Keeps HasProfile from being asked about a profile the mask has no bit for.
    if (a_uProfile >= s_uMaskProfiles)
        return -1;
    const oCEntityCpntPlatformProfileSelectorSettings& rSettings = Settings();
    // The result is used as an index into the listeners, so the search stops at the shorter array.
    // With three entries but two listeners only entries 0 and 1 can be chosen; before the links
    // resolve there are no listeners, and the default is chosen.
    const std::uint32_t uCount = std::min(rSettings.m_vEntries.Count(), m_vEntryListeners.Count());
    // The first match wins, so order matters. With entry 0 for profile 1 only and entry 1 for
    // every profile, profile 1 gives 0 and profile 3 gives 1; in the opposite order the general
    // entry would hide the other.
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (rSettings.m_vEntries[i].m_oProfiles.HasProfile(a_uProfile))
            return std::int32_t(i);
    return -1;
}

bool oCEntityCpntPlatformProfileSelector::SelectAndEmit()
{
    // The profile is asked for on each call and not kept, so a changed profile takes effect at the
    // next publication.
    const std::int32_t iEntry = ChooseEntry(oGetCurrentPlatformProfile());
    // Publishing comes last because a receiver may destroy this component. A caller that gets
    // false must not touch any member afterwards.
    return m_oValueOutput.Publish(iEntry < 0 ? m_oDefaultListener.GetValue()
                                             : m_vEntryListeners[std::uint32_t(iEntry)].GetValue());
}

void oCEntityCpntPlatformProfileSelector::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntPlatformProfileSelectorSettings& rSettings = Settings();
    m_oDefaultListener.BindWithHandler(m_pEntity, this, &oCEntityCpntPlatformProfileSelector::OnInputChanged,
                                       rSettings.m_oDefaultValuePicker);
    // The array takes its final size before any listener binds.
    m_vEntryListeners.Clear();
    m_vEntryListeners.InsertDefault(0, rSettings.m_vEntries.Count());
    // Listener i follows entry i, which is what lets SelectAndEmit use the index from ChooseEntry
    // directly.
    for (std::uint32_t i = 0; i < m_vEntryListeners.Count(); ++i)
        m_vEntryListeners[i].BindWithHandler(m_pEntity, this, &oCEntityCpntPlatformProfileSelector::OnInputChanged,
                                             rSettings.m_vEntries[i].m_oValuePicker);
    (void)SelectAndEmit(); // nothing follows
}

void oCEntityCpntPlatformProfileSelector::_UnresolveLinks()
{
    // Undoes _ResolveLinks backwards: the entry listeners are unbound before Clear removes them,
    // and the base class comes last.
    for (std::uint32_t i = 0; i < m_vEntryListeners.Count(); ++i)
        m_vEntryListeners[i].Unbind();
    m_vEntryListeners.Clear();
    m_oDefaultListener.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

// The new value is ignored, since the input that changed need not be the chosen one. The selection
// is run again, so a change to an unchosen entry passes the chosen value to Publish once more.
void oCEntityCpntPlatformProfileSelector::OnInputChanged(void* a_pThis, const oCEntityValueUnion&)
{
    (void)static_cast<oCEntityCpntPlatformProfileSelector*>(a_pThis)->SelectAndEmit(); // nothing follows
}
