#pragma once

#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

// A texture as far as the render modules and shader parameters use it so
// far: a resource of the texture library (so parameters and materials hold
// it through counted pointers and name it by its reference), what kind of
// texture it is and the name of its device object. The texture resource
// (pixels, size, format, sampling) grows here.
class oCTexture : public oIResource
{
    oMETA_CLASS_DECLARE(oCTexture);

public:
    static constexpr std::uint32_t ClassId = 5878;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCTexture>& GetLibrary();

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
