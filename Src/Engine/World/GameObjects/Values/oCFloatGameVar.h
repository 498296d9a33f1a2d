#pragma once

#include "Engine/World/GameObjects/Values/oCTGameVar.h"

// A float game variable (initial value 0 unless given).
class oCFloatGameVar : public oCTGameVar<float>
{
    oMETA_CLASS_DECLARE(oCFloatGameVar);

public:
    static constexpr std::uint32_t ClassId = 45513959;

    oMETA_CLASS_VIRTUALS()
    // The label "Float game variable".
    static void RegisterMembers(oCMetaClass* a_pClass);

    using oCTGameVar<float>::oCTGameVar;
};
