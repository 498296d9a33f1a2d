#pragma once

#include "GfxTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxAnimCompressed.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

#include <cmath>
#include <vector>

// The extensions the legacy graphics module attaches for animation: the
// hierarchy extension and the keyframe module, and the compressed scheme.
inline int GfxAttachAnimation()
{
    return GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxAnimCompressedRegister();
}

// The library started with them for one test.
class GfxAnimatedEngine : public GfxStartedEngine
{
public:
    GfxAnimatedEngine() : GfxStartedEngine(&GfxAttachAnimation) {}
};

// Reads an animation chunk held in bytes (header included).
inline GfxAnimation* GfxReadAnimationBytes(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oStream(a_vBytes);
    return GfxStreamFindChunk(oStream.Get(), GfxChunkAnimation, nullptr, nullptr) ? GfxAnimationStreamRead(oStream.Get()) : nullptr;
}

inline GfxQuat GfxTurnZ(float a_fDegrees)
{
    const float fHalf = a_fDegrees * 3.14159265f / 360.0f;
    return GfxQuat{0.0f, 0.0f, std::sin(fHalf), std::cos(fHalf)};
}

inline const GfxAnimInterpFrame* GfxNodeFrame(const GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iNode)
{
    return static_cast<const GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(a_pInterpolator, a_iNode));
}
