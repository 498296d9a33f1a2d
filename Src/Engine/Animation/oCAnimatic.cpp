#include "Engine/Animation/oCAnimatic.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Engine/UiToolkit/oCEventTrack.h"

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
    // Files up to 1.4 hold an event track: read and dropped.
    if (!bWriting && uVersion <= 4)
    {
        oCEventTrack oFormerTrack;
        if (!s.SerializeObject(&oFormerTrack, nullptr))
            return false;
    }
    if ((bWriting || uVersion >= 1) && !s.SerializeObject(&m_oCinematic, nullptr))
        return false;
    if ((bWriting || uVersion >= 3) && !s.SerializeFloat(&m_fPlaySpeed, nullptr))
        return false;
    return (!bWriting && uVersion < 4) || s.SerializeBool(&m_bRevertAnimation, nullptr);
}
