#pragma once

// The graphics library started once for a fuzz target as the legacy
// graphics module starts it for animation: the hierarchy extension and the
// keyframe module attached, the compressed key scheme registered.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxAnimCompressed.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

#include <cstddef>
#include <cstdint>

inline bool GfxFuzzStartAnimation()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxAnimCompressedRegister()
           && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// A read stream over the input; null never happens once the library started.
inline GfxStream* GfxFuzzOpenAnimation(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    return GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
}

// The bytes a writer produced (the caller frees them with GfxFree).
template <typename Write>
GfxStreamMemory GfxFuzzWritten(Write&& a_rWrite)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!a_rWrite(pStream))
        __builtin_trap(); // what was read must write
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pStream, &oOut);
    return oOut;
}
