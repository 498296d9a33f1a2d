#pragma once

#include <cstdint>

// Textures made from pixels, for widgets that paint their own (the colour
// picker's zone and strips), installed by the render side that owns the
// texture library. A made texture is released through the window resource
// calls' m_pfnReleaseTexture. Either may be null: no texture is made.
struct oSUIPixelTextureCalls
{
    // A texture of a_iWidth x a_iHeight texels from RGBA bytes, rows top
    // first; null when none is made.
    void* (*m_pfnCreate)(int32_t a_iWidth, int32_t a_iHeight, const uint8_t* a_pRgba) = nullptr;
    // The texels replaced by as many bytes again.
    void (*m_pfnUpdate)(void* a_pTexture, const uint8_t* a_pRgba) = nullptr;
};
void oSetUIPixelTextureCalls(const oSUIPixelTextureCalls* a_pCalls);
const oSUIPixelTextureCalls& oGetUIPixelTextureCalls();
