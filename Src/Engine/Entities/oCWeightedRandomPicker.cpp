/*
 * Loads, saves and labels one entry of a weighted random, a component picker followed by its
 * weight. Serialize branches on the stored minor version, and GetDisplayName turns the same two
 * members into one line of text.
 */
#include "Engine/Entities/oCWeightedRandomPicker.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"

oMETA_CLASS_DEFINE_CONCRETE(oCWeightedRandomPicker, oCWeightedRandomPicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCWeightedRandomPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Weighted Random Picker"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCWeightedRandomPicker::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the current layout, so the bare-integer branch below runs on reading old data
    // alone.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeObject(&m_oCpnt, nullptr))
        return false;
    if (uVersion == 0)
    {
        // A stored 5 becomes the constant Int 5, and 0xFFFFFFFF becomes -1.
        std::uint32_t uWeight = 1;
        if (!a_rSerializer.SerializeUInt32(&uWeight, nullptr))
            return false;
        // The stored bits as an Int: past 2^31 a negative weight, which
        // weighs nothing.
        m_oWeight.m_oDefaultValue.SetInt(std::int32_t(uWeight));
        return true;
    }
    return a_rSerializer.SerializeObject(&m_oWeight, nullptr);
}

void oCWeightedRandomPicker::GetDisplayName(oCString& a_rOut) const
{
    const oCString& rsName = m_oCpnt.GetEffectiveName().GetNameString();
    oCString sWeight;
    // A weight taken from another component has no fixed number to show, so that component's name
    // stands in for it.
    if (m_oWeight.NamesOutput())
        sWeight = m_oWeight.m_sCpntName.GetNameString();
    else
        oFormat(sWeight, "{}", m_oWeight.m_oDefaultValue.AsInt());
    a_rOut = oCString();
    oFormat(a_rOut, "{} (w : {})", rsName.Length() != 0 ? rsName.GetText() : "<None>", sWeight.GetText());
}
