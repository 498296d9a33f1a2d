#pragma once

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"

class oCMatrix4;
class oIDebugDrawer;
class oIScheduledVfxSettings;

// An effect description placed in a level and the pool of its playing
// instances: components and other objects spawn instances from it. While
// the object is registered the pool hangs its instance nodes below the
// object's own node in the scene's graph, the object owning them; at
// unregistration every instance is stopped at once and freed.
//
// Its stored description ("Effect", m_oVfxSettings) is what VFX instances
// play and what the pool's copies play; code may hand the pool runtime
// settings of its own instead (SetVfxSettings). Class 0x529929, version
// 1.1, "VFX Settings".
//
// Stored form (keyless): the position-rotation object's (1.0 files: the
// game object's only), then the description. A stored base class named
// "oIImmaterialGo" reads as the position-rotation object.
class oCVFxSettingsGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCVFxSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 0x529929;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVFxSettingsGo() = default;
    oCVFxSettingsGo(const oCVFxSettingsGo&) = delete;
    ~oCVFxSettingsGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The base registration, the pool bound below the object's node, the
    // description's blocs registered.
    void GameRegister() override;
    // Every copy stopped and freed, the blocs unregistered.
    void GameUnregister() override;
    // The base check, then the description's.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // A new object's content: the description's default.
    void InitDefault() { m_oVfxSettings.InitDefault(); }

    void SetVfxSettings(const oIScheduledVfxSettings* a_pSettings);
    const oIScheduledVfxSettings* GetVfxSettings() const { return m_pVfxSettings; }
    oCScheduledVfxPool& GetPool() { return m_oPool; }
    // Draws the description's runtimes at the transform (nothing yet: the
    // description has no shapes of its own to show).
    void DebugDrawAt(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_rm4Transform) const;

    oCScheduledVfxSettings m_oVfxSettings;

private:
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    oCScheduledVfxPool m_oPool;
    const oIScheduledVfxSettings* m_pVfxSettings = nullptr;
};
