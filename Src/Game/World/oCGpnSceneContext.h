#pragma once

#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

// The scene context of the position network, in its least form: its identity. The
// game scene makes it, attaches it and destroys it; it holds nothing yet.
class oCGpnSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCGpnSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xFB6D509;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
};
