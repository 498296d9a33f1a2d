#pragma once

#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

class oCBasic3dGraphNode;
class oC3dParticleEffect;

// A particle effect owned by a game object ("Particle component", class
// 97598990, version 1.1): while registered, one effect of its setting on a
// node of its own below the scene graph's root, not emitting. It neither
// starts by itself nor follows its owner: the editor's "Emit one" places
// it at the owner and runs one frame of it. A node that something else
// deleted (a listener of the graph, the graph's end) is forgotten: it is not
// used or deleted again.
//
// Stored form (keyless): the component's; 1.0 files then hold a flag and a
// float, read and dropped; then the setting.
class oCGoCptParticleEffect : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptParticleEffect);

public:
    static constexpr std::uint32_t ClassId = 97598990;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptParticleEffect() = default;
    oCGoCptParticleEffect(const oCGoCptParticleEffect&) = delete;
    oCGoCptParticleEffect& operator=(const oCGoCptParticleEffect&) = delete;
    // Unregisters when still registered.
    ~oCGoCptParticleEffect() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // Nothing while unregistered. Otherwise the node takes the owner's
    // position and rotation, and the effect starts and emits for the scene's
    // frame time.
    void UiTestEmitOneFrame();

    oC3dParticleEffect* GetEffect() const { return m_pEffect; }
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }

    oC3dParticleEffectSetting m_oParticleSetting;

private:
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    oC3dParticleEffect* m_pEffect = nullptr;
};
