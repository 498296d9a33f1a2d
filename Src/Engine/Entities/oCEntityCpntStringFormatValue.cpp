/*
 * Runs a value component that builds a text from a format and six argument texts and sends it on
 * its output. The settings choose between the localised and the typed-in format and give each
 * entry an owner and a type; the runtime binds one listener per entry when links resolve.
 * Activation installs the change handlers and formats once, and after that a change in an entry
 * formats the whole text again. The argument texts and the result live in buffers of the
 * component, reused from one recompute to the next.
 */
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntStringFormatValueSettings, oCEntityCpntStringFormatValueSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntStringFormatValue, oCEntityCpntStringFormatValue::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCStringFormatEntryListener::GetText(oCString& a_rsOut) const
{
    // Emptied before the unbound check, so a slot without settings yields an empty text and not
    // the one left from the last recompute.
    oEmptyKeepingBuffer(a_rsOut);
    if (m_pSettings == nullptr)
        return;
    const oCEntityValueUnion& rValue = m_oValueListener.GetValue();
    // The entry's configured type picks the formatting, not the tag of the value received.
    switch (m_pSettings->m_eType)
    {
    case std::uint32_t(oCEntityValueUnion::oEType::Float):
        FormatFloat(a_rsOut, m_pSettings->m_eFloatDisplay, rValue.AsFloat());
        return;
    case std::uint32_t(oCEntityValueUnion::oEType::Int):
        oAppendFormatted(a_rsOut, rValue.AsInt());
        return;
    default:
        oFormat(a_rsOut, "{}", rValue.GetText());
        return;
    }
}

void oCEntityCpntStringFormatValueSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("String format"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntStringFormatValueSettings::oCEntityCpntStringFormatValueSettings()
{
    // Set here because a virtual call made in a base constructor would not reach this class's
    // override, which returns true.
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
}

bool oCEntityCpntStringFormatValueSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of the calls is the stored order, and the first failure stops the chain.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && m_oFormat.Serialize(a_rSerializer) &&
           oTSerializeArray(a_rSerializer, m_aEntries, nullptr) && a_rSerializer.SerializeString(&m_sFormat, nullptr);
}

oIMetaClass* oCEntityCpntStringFormatValueSettings::GetCpntMetaClass() const
{
    return oCEntityCpntStringFormatValue::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntStringFormatValueSettings::CreateCpnt() const
{
    return new oCEntityCpntStringFormatValue(this);
}

void oCEntityCpntStringFormatValueSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oFormat.Resolve();
    for (oCStringFormatEntryPicker& rEntry : m_aEntries)
    {
        rEntry.m_oValue.m_pOwner = this;
        // A type outside the nine is shown by its text: the String slot.
        const bool bKnown = rEntry.m_eType < oCEntityValueUnion::TypeCount;
        // With nine types, a stored type of 12 fails the test and takes the String tag, matching
        // the default case of GetText.
        rEntry.m_oValue.m_oDefaultValue.SetTag(bKnown ? oCEntityValueUnion::oEType(rEntry.m_eType)
                                                      : oCEntityValueUnion::oEType::String);
        rEntry.m_oValue.ResolveRefs();
    }
}

void oCEntityCpntStringFormatValueSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are let go before the base clears the owner, the reverse of SetOwner.
    m_oFormat.Release();
    for (oCStringFormatEntryPicker& rEntry : m_aEntries)
        rEntry.m_oValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntStringFormatValueSettings::GetFormat(oCString& a_rsOut) const
{
    // The typed-in text stands in only for a missing table name. A sentence that names a table but
    // has index -1 gives an empty format, even when m_sFormat holds text.
    if (m_oFormat.IsEmpty())
        a_rsOut = m_sFormat;
    else if (m_oFormat.GetIndex() == -1)
        a_rsOut.Reset();
    else
        a_rsOut = oCString(m_oFormat.GetText());
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntStringFormatValue::GetOutput(std::uint32_t a_uId)
{
    return a_uId == TextOutputId ? &m_oTextOutput : oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntStringFormatValue::_ResolveLinks()
{
    // Slot i takes entry i, which fixes the argument numbering. No handler is installed yet, so
    // changes before activation do not recompute.
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
        m_aSlots[i].Bind(m_pEntity, Settings().m_aEntries[i]);
}

void oCEntityCpntStringFormatValue::_UnresolveLinks()
{
    for (oCStringFormatEntryListener& rSlot : m_aSlots)
        rSlot.Unbind();
}

void oCEntityCpntStringFormatValue::_OnActivate()
{
    // Recompute comes last because publishing can end with this component destroyed; no member may
    // be touched after it.
    for (oCStringFormatEntryListener& rSlot : m_aSlots)
        rSlot.m_oValueListener.SetHandler(this, &OnEntryChanged);
    (void)Recompute(); // nothing follows
}

void oCEntityCpntStringFormatValue::_OnDeactivate()
{
    // The slots stay bound, so a later activation only has to install the handlers again.
    for (oCStringFormatEntryListener& rSlot : m_aSlots)
        rSlot.m_oValueListener.ClearHandler();
}

void oCEntityCpntStringFormatValue::OnEntryChanged(void* a_pThis, const oCEntityValueUnion&)
{
    (void)static_cast<oCEntityCpntStringFormatValue*>(a_pThis)->Recompute(); // nothing follows
}

bool oCEntityCpntStringFormatValue::Recompute()
{
    // With nothing on the output the formatting is skipped and m_sText keeps its former content.
    // True here means that the component still exists.
    if (m_oTextOutput.Count() == 0)
        return true;
    // The texts are built in buffers the component keeps, so that a
    // recompute allocates only when a text outgrows its buffer.
    for (std::uint32_t i = oCEntityCpntStringFormatValueSettings::EntryCount; i-- > 0;)
        m_aSlots[i].GetText(m_asTexts[i]);
    const oCEntityCpntStringFormatValueSettings& rSettings = Settings();
    oEmptyKeepingBuffer(m_sText);
    if (rSettings.m_oFormat.IsEmpty())
        oFormat(m_sText, rSettings.m_sFormat.GetText(), m_asTexts[0], m_asTexts[1], m_asTexts[2], m_asTexts[3],
                m_asTexts[4], m_asTexts[5]);
    else
    {
        // The localised format goes through a local string; the typed-in one above is used in
        // place, without a copy.
        oCString sFormat;
        rSettings.GetFormat(sFormat);
        oFormat(m_sText, sFormat.GetText(), m_asTexts[0], m_asTexts[1], m_asTexts[2], m_asTexts[3], m_asTexts[4],
                m_asTexts[5]);
    }
    const oCEntityValueUnion oValue{oSStringRef(m_sText)};
    // The result must be passed on untouched: after false, m_sText and the other members are gone.
    return m_oTextOutput.Publish(oValue);
}
