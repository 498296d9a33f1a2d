#pragma once

#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The input test game object, companion of the input tester game test: the
// class identity only; its members and behaviour belong to the editor tools.
class oCInputTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCInputTestGo);

public:
    static constexpr std::uint32_t ClassId = 9954;
    oMETA_CLASS_VIRTUALS()
};
