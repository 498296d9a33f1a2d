#pragma once

#include <cstdint>

// A texture as far as the render modules read it so far: what kind of
// texture it is and the name of its device object. The texture resource
// (pixels, size, format, sampling) grows here.
class oCTexture
{
public:
    // What owns the texture's pixels: an ordinary texture, or one of the two
    // textures of a render target (the immediate renderer binds kind 1 as a
    // 2D texture).
    enum EKind : uint32_t
    {
        KindOrdinary = 0,
        KindTarget2d = 1,
        KindTargetOther = 2,
    };

    uint32_t m_uKind = KindOrdinary;
    uint32_t m_uGlName = 0; // the device texture, 0 before the render module created it
};
