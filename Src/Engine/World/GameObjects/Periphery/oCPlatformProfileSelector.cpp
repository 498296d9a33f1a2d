/*
 * Stores a signed 16-bit index as a 32-bit word and moves records saved under the former class id
 * to the current one.
 */
#include "Engine/World/GameObjects/Periphery/oCPlatformProfileSelector.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPlatformProfileSelector, oCPlatformProfileSelector::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCPlatformProfileSelector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Platform profile selector"));
}

bool oCPlatformProfileSelector::Serialize(oISerializer& a_rSerializer)
{
    // Going through the unsigned type stops sign extension: -1 is written as 65535, and the low 16
    // bits turn it back into -1 on reading.
    std::uint32_t uStored = static_cast<std::uint16_t>(m_i16Index);
    if (!a_rSerializer.SerializeUInt32(&uStored, nullptr))
        return false;
    m_i16Index = static_cast<std::int16_t>(static_cast<std::uint16_t>(uStored & 0xFFFFu));
    return true;
}

bool oCPlatformProfileSelector::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    // Both ids must match, so other renames are left alone and answered with false.
    if (a_rContext.m_uStoredId == FormerClassId && a_rContext.m_uCurrentId == ClassId)
    {
        a_rContext.m_uStoredId = ClassId;
        a_rContext.m_sStoredName.Assign(a_rContext.m_sCurrentName);
        return true;
    }
    return false;
}
