#pragma once

#include "GfxTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxAnimCompressed.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

#include <cmath>
#include <vector>

// The library started as the legacy graphics module starts it for
// animation: the hierarchy extension and the keyframe module attached, the
// compressed scheme registered.
class GfxAnimatedEngine
{
public:
    GfxAnimatedEngine()
    {
        m_bStarted = GfxEngineInit(nullptr) && GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxAnimCompressedRegister()
                     && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        GfxTakeError();
    }
    ~GfxAnimatedEngine()
    {
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
        GfxTakeError();
    }
    GfxAnimatedEngine(const GfxAnimatedEngine&) = delete;
    GfxAnimatedEngine& operator=(const GfxAnimatedEngine&) = delete;
    bool Started() const { return m_bStarted; }

private:
    int m_iWindow = 0;
    bool m_bStarted = false;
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
