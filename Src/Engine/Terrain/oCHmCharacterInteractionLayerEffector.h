#pragma once

#include "Engine/Terrain/oIHmLayerEffector.h"

#include "Kernel/Hash/oCHashId.h"

#include <cstdint>

// "Character interaction" (0x119AAEE3, version 1.1): two hashed names and a
// legacy mark that the height map hands to whoever asks for the effector of
// a terrain channel; it runs no behaviour of its own.
//
// Stored form: the effector's part, Int32 second name hash, Int32 first
// name hash, from 1.1 Bool legacy mark (set when reading a 1.0 effector).
// Only the hashes are stored: names read back empty.
class oCHmCharacterInteractionLayerEffector : public oIHmLayerEffector
{
    oMETA_CLASS_DECLARE(oCHmCharacterInteractionLayerEffector);

public:
    static constexpr std::uint32_t ClassId = 0x119AAEE3;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AttachToHeightMap(oIHmLayerOwner* a_pOwner) override { oIHmLayerEffector::AttachToHeightMap(a_pOwner); }
    void OnDetach() override {}
    void OnGameRegister() override {}
    void OnGameUnregister() override {}

    bool m_bLegacy = false;
    oCHashId m_oFirst;
    oCHashId m_oSecond;
};
