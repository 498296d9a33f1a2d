/*
 * Registers the effector's class and moves its two name hashes and legacy mark through locals, so
 * a read that fails partway leaves these three members as they were.
 */
#include "Engine/Terrain/oCHmCharacterInteractionLayerEffector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCHmCharacterInteractionLayerEffector, oCHmCharacterInteractionLayerEffector::ClassId,
                            oIHmLayerEffector, oEMetaRoute::Virtual)

void oCHmCharacterInteractionLayerEffector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Character interaction"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCHmCharacterInteractionLayerEffector::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIHmLayerEffector::Serialize(a_rSerializer))
        return false;
    // The second hash is stored before the first; swapping the two calls would exchange the names
    // of stored effectors. The casts to signed and back keep the bits.
    auto iSecond = static_cast<std::int32_t>(m_oSecond.GetHash());
    auto iFirst = static_cast<std::int32_t>(m_oFirst.GetHash());
    if (!a_rSerializer.SerializeInt32(&iSecond, nullptr) || !a_rSerializer.SerializeInt32(&iFirst, nullptr))
        return false;
    bool bLegacy = m_bLegacy;
    // A 1.0 stream holds no mark, so reading one here would consume the bytes that follow.
    if (bWriting || uMinor >= 1)
    {
        if (!a_rSerializer.SerializeBool(&bLegacy, nullptr))
            return false;
    }
    else
        bLegacy = true;
    if (!bWriting)
    {
        m_oSecond.SetHashAndName(static_cast<std::uint32_t>(iSecond), oSStringRef(""));
        m_oFirst.SetHashAndName(static_cast<std::uint32_t>(iFirst), oSStringRef(""));
        m_bLegacy = bLegacy;
    }
    return true;
}
