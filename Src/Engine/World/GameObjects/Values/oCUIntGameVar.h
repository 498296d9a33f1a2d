#pragma once

#include "Engine/World/GameObjects/Values/oCTGameVar.h"

// A 32-bit unsigned game variable (initial value 0 unless given). Its
// reflected base is oISerializable, not oIGameVar: files record that chain.
class oCUIntGameVar : public oCTGameVar<std::uint32_t>
{
    oMETA_CLASS_DECLARE(oCUIntGameVar);

public:
    static constexpr std::uint32_t ClassId = 45513961;

    oMETA_CLASS_VIRTUALS()
    // The label "UInt game variable".
    static void RegisterMembers(oCMetaClass* a_pClass);

    using oCTGameVar<std::uint32_t>::oCTGameVar;
};
