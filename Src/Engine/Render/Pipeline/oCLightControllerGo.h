#pragma once

#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// The class a light's controller pointer ("m_pController") names: the
// abstract base of the objects that decide a light's visibility. It adds no
// members; only derived classes are ever made.
class oCLightControllerGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCLightControllerGo);

public:
    static constexpr std::uint32_t ClassId = 0x0877FE18;

    oMETA_CLASS_VIRTUALS()
};
