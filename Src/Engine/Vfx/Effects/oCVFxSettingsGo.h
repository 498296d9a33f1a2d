#pragma once

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"

class oCMatrix4;
class oIDebugDrawer;
class oIScheduledVfxSettings;

// An effect description placed in a level and the pool of its playing
// instances: components and other objects spawn instances from it. While
// the object is registered the pool hangs its instance nodes below the
// object's own node in the scene's graph, the object owning them; at
// unregistration every instance is stopped at once and freed.
//
// The description is handed in by code (SetVfxSettings); it is not part of
// the stored form, which is the position/rotation object's.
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

    void GameRegister() override;
    void GameUnregister() override;

    void SetVfxSettings(const oIScheduledVfxSettings* a_pSettings);
    const oIScheduledVfxSettings* GetVfxSettings() const { return m_pVfxSettings; }
    oCScheduledVfxPool& GetPool() { return m_oPool; }
    // Draws the description's runtimes at the transform (nothing yet: the
    // description has no shapes of its own to show).
    void DebugDrawAt(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_rm4Transform) const;

private:
    oCBasic3dGraphNode m_oNode;
    oCScheduledVfxPool m_oPool;
    const oIScheduledVfxSettings* m_pVfxSettings = nullptr;
};
