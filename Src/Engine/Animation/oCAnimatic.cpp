#include "Engine/Animation/oCAnimatic.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimatic, oCAnimatic::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCAnimatic::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animatic"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCAnimatic::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rAnimation.Serialize(s))
        return false;
    // The event track of these files is a class this program does not have.
    if (!bWriting && uVersion <= 4)
        return false;
    if (!s.SerializeObject(&m_oCinematic, nullptr) || !s.SerializeFloat(&m_fPlaySpeed, nullptr))
        return false;
    return s.SerializeBool(&m_bRevertAnimation, nullptr);
}
