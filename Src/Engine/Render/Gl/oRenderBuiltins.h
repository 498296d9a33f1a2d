#pragma once

#include "Engine/Resources/oCTResourcePtr.h"

class oCFont;
class oCTexture;

// The resources the render module builds when rendering starts and that the
// rest of the engine borrows instead of loading: the default font (of every
// text drawn without a font) and the 1 x 1 textures of fixed colours. Each
// member holds one reference; all are null outside the rendering window.
// Main thread only.
struct oSRenderBuiltins
{
    oCTResourcePtr<oCFont> m_pDefaultFont;
    oCTResourcePtr<oCTexture> m_pDefaultTexture;
    oCTResourcePtr<oCTexture> m_pGreyTexture;
    oCTResourcePtr<oCTexture> m_pBlackTexture;
    oCTResourcePtr<oCTexture> m_apRedTextures[3];
    oCTResourcePtr<oCTexture> m_pTransparentTexture;
    oCTResourcePtr<oCTexture> m_pWhiteTexture;
    oCTResourcePtr<oCTexture> m_pFlatNormalTexture;

    // Drops every reference.
    void ReleaseAll();
};

oSRenderBuiltins& oGetRenderBuiltins();
// The holder of the default font (text drawn with no font uses it).
oCTResourcePtr<oCFont>* oGetDefaultFontRef();
oCFont* oGetDefaultFont();
