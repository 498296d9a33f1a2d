#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"

// The scene's scheduled visual effects: every attached scheduled effect,
// newest first. The effects link and unlink themselves; the context owns
// none of them.
class oCScheduledVfxSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCScheduledVfxSceneContext);

public:
    static constexpr std::uint32_t ClassId = 306593144;

    oCScheduledVfxSceneContext() = default;
    // Effects still listed are unlinked (they then hold no context).
    ~oCScheduledVfxSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // The scene's context of exactly this class; null without a scene or
    // without one.
    static oCScheduledVfxSceneContext* Find(oIGameScene* a_pScene);

    const oCTNodeList<oCScheduledVfx, 0>& GetEffects() const { return m_oEffects; }
    oCTNodeList<oCScheduledVfx, 0>& GetEffects() { return m_oEffects; }

private:
    oCTNodeList<oCScheduledVfx, 0> m_oEffects;
};
