#pragma once

#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

// A cube-map texture as far as shader parameters use it so far: a resource
// of its own library, held through counted pointers and named by its
// reference. Its faces and device object grow here.
class oCCubeMapTexture : public oIResource
{
    oMETA_CLASS_DECLARE(oCCubeMapTexture);

public:
    static constexpr std::uint32_t ClassId = 0xCB8F782;
    oMETA_CLASS_VIRTUALS()

    static oCTLibrary<oCCubeMapTexture>& GetLibrary();
};
