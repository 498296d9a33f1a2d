#pragma once

#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

// The scene context of the camera system, in its least form: its identity. The
// game scene makes it, attaches it and destroys it; it holds nothing yet.
class oCCameraSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCCameraSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x3641BB3;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
};
