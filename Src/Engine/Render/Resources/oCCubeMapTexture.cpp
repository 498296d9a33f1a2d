#include "Engine/Render/Resources/oCCubeMapTexture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCubeMapTexture, oCCubeMapTexture::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCCubeMapTexture> s_oCubeMapTextureLibrary;
} // namespace

oCTLibrary<oCCubeMapTexture>& oCCubeMapTexture::GetLibrary()
{
    return s_oCubeMapTextureLibrary;
}
