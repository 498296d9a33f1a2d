#include "Engine/Render/Gl/oRenderBuiltins.h"

#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

void oSRenderBuiltins::ReleaseAll()
{
    m_pDefaultFont.Release();
    m_pDefaultTexture.Release();
    m_pWhiteTexture.Release();
    m_pBlackTexture.Release();
    for (oCTResourcePtr<oCTexture>& rRed : m_apRedTextures)
        rRed.Release();
    m_pTransparentTexture.Release();
    m_pGreyTexture.Release();
    m_pFlatNormalTexture.Release();
}

oSRenderBuiltins& oGetRenderBuiltins()
{
    // Never destroyed: the libraries the members point into may be gone by
    // the time static objects end; rendering's stop releases the members.
    static oSRenderBuiltins* s_pBuiltins = new oSRenderBuiltins;
    return *s_pBuiltins;
}

oCTResourcePtr<oCFont>* oGetDefaultFontRef() { return &oGetRenderBuiltins().m_pDefaultFont; }
oCFont* oGetDefaultFont() { return oGetRenderBuiltins().m_pDefaultFont.Get(); }
