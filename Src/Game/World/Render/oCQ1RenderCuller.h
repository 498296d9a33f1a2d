#pragma once

#include "Engine/Render/Pipeline/oIOccludersRenderCuller.h"

#include <cstdint>

// The culler of every view, lights and shadow-map layer of the game's
// pipeline: the engine's occluders culler with the quad occluders of the
// running game. Its source is looked up again at every SetFromSource (no
// reference to it is kept between frames): the occlusion context of the
// current game scene. Without a scene or without that context it culls by
// the frustum alone. The pipeline sets at most one of the base's two
// restrictions: the camera-culling one for its view layers, the second one
// for shadow-map layers (the levels' quad occluders never carry the second
// flag, so those cull by the frustum). Main thread only.
class oCQ1RenderCuller : public oIOccludersRenderCuller
{
    oMETA_CLASS_DECLARE(oCQ1RenderCuller);

public:
    static constexpr std::uint32_t ClassId = 0x135B32F8;
    oMETA_CLASS_VIRTUALS()

    std::uint32_t GetClassHash() const { return ClassId; }

    const oCTVector<oCRenderOccluder*>& GetOccluders() override;
};
