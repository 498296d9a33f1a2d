#pragma once

#include <cstdint>

class oCDebugDrawFlagsMgr;

// The process's debug-draw registry and its built-in switches: one static
// registry, built before the program's entry point; a start/stop hook of
// priority 1750 registers the ten built-in switches (all off) at start and
// destroys every switch at stop.

inline constexpr std::int32_t oDebugDrawFlagsHookPriority = 1750;

// The built-in switches in their registration order.
struct oSBuiltInDebugDrawFlag
{
    std::uint32_t m_uId;
    const char* m_pName;
    const char* m_pIconPath;
};
inline constexpr oSBuiltInDebugDrawFlag oBuiltInDebugDrawFlags[] = {
    {264442687, "WorldOBox", ""},
    {264442688, "Mesh Wireframe", "Editor\\Icon\\icon_geometry.png"},
    {264442689, "Light", "Editor\\Icon\\icon_omnilight.png"},
    {264442690, "Sound", "Editor\\Icon\\speaker-yellow.png"},
    {278977177, "Fx", "Editor\\Icon\\icon_vfx.png"},
    {278977178, "Cinematic", "Editor\\Icon\\cine-go.png"},
    {302440769, "3d Lines", "Editor\\Icon\\icon_line3dgo_64.png"},
    {302440770, "Entity Spawner", "Editor\\Icon\\icon_entity_spawner_16.png"},
    {302440771, "Camera", "Editor\\Icon\\camera-go.png"},
    {302440772, "Dummy", "Editor\\Icon\\icon_dummy.png"},
};

// What the hook does on the given registry: at start the built-ins, at stop
// every switch destroyed.
void oRunDebugDrawFlagsHook(oCDebugDrawFlagsMgr& a_rManager, bool a_bStart);
