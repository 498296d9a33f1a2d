#pragma once

#include "Engine/Scene/oCLmSettings.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// The game object that holds a level's light-map and global-illumination
// bake settings. Its "ComputeLightmap" method is the entry point of a bake,
// which this engine does not perform: it does nothing. It draws nothing and
// keeps the game object's life cycle.
//
// Stored: the game object's part, then the settings' nine bake values in
// their reflected order (the image size is not stored).
class oCLightmapGO : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLightmapGO);

public:
    static constexpr std::uint32_t ClassId = 15722;
    static constexpr std::uint16_t VersionMinor = 9;

    oMETA_CLASS_VIRTUALS()
    // Label "Lightmaps", category "Render", its icon, the settings (2322) and
    // the method (0x030BBC63, shown in the editor).
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLightmapGO() = default;
    oCLightmapGO(const oCLightmapGO&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Nothing: the bake is not part of this engine.
    void ComputeLightmap() {}

    oCLmSettings m_oLightmapSettings;
};
