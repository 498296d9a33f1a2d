#pragma once

#include "Engine/Entities/oCEntitySceneContext.h"

#include <cstdint>

// The game scene's entity context, in its least form: its identity. It runs
// the entity phases of the scene like the engine's context; the game's own
// entities come with the entity class of the game layer. Game objects find
// it by its exact class among the contexts of their scene.
class oCQ1EntitySceneContext : public oCEntitySceneContext
{
    oMETA_CLASS_DECLARE(oCQ1EntitySceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xE955053;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
};
