#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntitySceneContext.h"

#include <cstdint>

// The game scene's entity context: it runs the entity phases of the scene
// like the engine's context, and its entity factory makes remaster entities
// (oCQ1Entity), so that every entity of the game scene can keep the legacy
// object that spawns it. Game objects find it by its exact class among the
// contexts of their scene.
class oCQ1EntityCpntAmpoule;

class oCQ1EntitySceneContext : public oCEntitySceneContext
{
    oMETA_CLASS_DECLARE(oCQ1EntitySceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xE955053;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oCQ1EntitySceneContext() = default;
    // Ampoules still listed are unlinked first: the entities the base
    // context despawns afterwards no longer reach this list.
    ~oCQ1EntitySceneContext() override;

    // A new oCQ1Entity of the template (null: none), whatever components it
    // holds; not yet spawned, owned by the caller until the spawner takes it.
    oCEntity* CreateEntity(oCEntitySettings* a_pSettings) override;

    // The active ampoules, newest first: the game scene turns their entities
    // to face the camera every frame. Ampoules link and unlink themselves;
    // one destroyed while listed leaves the list.
    oCTNodeList<oCQ1EntityCpntAmpoule, 0>& GetAmpoules() { return m_lAmpoules; }
    const oCTNodeList<oCQ1EntityCpntAmpoule, 0>& GetAmpoules() const { return m_lAmpoules; }
    // Each listed ampoule's entity faces the point (oQ1FaceRotation's rule).
    void FaceAmpoules(const oCVec3& a_rCamera);

private:
    oCTNodeList<oCQ1EntityCpntAmpoule, 0> m_lAmpoules;
};
