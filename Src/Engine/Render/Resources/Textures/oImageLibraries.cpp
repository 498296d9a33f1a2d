// The libraries of the image resources live in one file, textures first:
// static objects of one file end in reverse order, so the cube maps, render
// targets and fonts, which hold textures, release them while the texture
// library still exists.
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

namespace
{
oCTLibrary<oCTexture> s_oTextureLibrary;
oCTLibrary<oCCubeMapTexture> s_oCubeMapLibrary;
oCTLibrary<oCRenderTarget> s_oRenderTargetLibrary;
oCTLibrary<oCFont> s_oFontLibrary;
// After the libraries: it ends first, while the font library still exists.
oCTGlobalResourceRef<oCFont, 0> s_oSystemFontRef(oSStringRef("Ui"), oSStringRef("SystemFont.fnt"));
} // namespace

oCTLibrary<oCTexture>& oCTexture::GetLibrary()
{
    return s_oTextureLibrary;
}

oCTLibrary<oCCubeMapTexture>& oCCubeMapTexture::GetLibrary()
{
    return s_oCubeMapLibrary;
}

oCTLibrary<oCRenderTarget>& oCRenderTarget::GetLibrary()
{
    return s_oRenderTargetLibrary;
}

oCTLibrary<oCFont>& oCFont::GetLibrary()
{
    return s_oFontLibrary;
}

oCTGlobalResourceRef<oCFont, 0>& oCFont::GetSystemFontRef()
{
    return s_oSystemFontRef;
}
