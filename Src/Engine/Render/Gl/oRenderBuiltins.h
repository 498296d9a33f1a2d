#pragma once

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

class oCArchive;
class oCFont;
class oCMaterial;
class oCMeshBuffer;
class oCTexture;
class oIRenderModule;

// The resources the render module builds when rendering starts and that the
// rest of the engine borrows instead of loading: the default font (of every
// text drawn without a font), the default texture, the 1 x 1 textures of
// fixed colours, flat-colour materials of the "u_EmissiveColor" shader, the
// "time" shader parameter (the render module's frame step writes the clock
// into it) and the "shaders" archive. Each resource member holds one
// reference; all are null outside the rendering window. Main thread only.
//
// The device library registers Start and Stop with the render module, which
// runs them first in its OnRenderingStarted and OnRenderingStopping.
struct oSRenderBuiltins
{
    // Pixel words of the dynamic textures, stored little-endian (R, G, B, A).
    static constexpr uint32_t kuWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kuBlack = 0xFF000000u;
    static constexpr uint32_t kuRed = 0xFF0000FFu;
    static constexpr uint32_t kuTransparent = 0x00000000u;
    static constexpr uint32_t kuGrey = 0xFF888888u;
    static constexpr uint32_t kuFlatNormal = 0xFFFF8080u;
    // Creation flags of the dynamic textures.
    static constexpr uint32_t kuTextureFlags = 0x25;

    oCTResourcePtr<oCFont> m_pDefaultFont;
    oCTResourcePtr<oCTexture> m_pDefaultTexture;
    oCTResourcePtr<oCTexture> m_pGreyTexture;
    oCTResourcePtr<oCTexture> m_pBlackTexture;
    oCTResourcePtr<oCTexture> m_apRedTextures[3];
    oCTResourcePtr<oCTexture> m_pTransparentTexture;
    oCTResourcePtr<oCTexture> m_pWhiteTexture;
    oCTResourcePtr<oCTexture> m_pFlatNormalTexture;
    oCTResourcePtr<oCMaterial> m_pWhiteMaterial;
    oCTResourcePtr<oCMaterial> m_pBlackMaterial;
    oCTResourcePtr<oCMaterial> m_pSecondWhiteMaterial;
    oCTResourcePtr<oCMaterial> m_pRedMaterial;
    oCTResourcePtr<oCMaterial> m_pWireframeMaterial;
    oCTResourcePtr<oCMaterial> m_pEmissiveMaterial;
    oCTResourcePtr<oCMaterial> m_pBareMaterial;
    // The "time" parameter, owned by the global shader parameter set.
    oCFloatShaderParam* m_pTimeParam = nullptr;
    // Two quads (four vertices, triangles 0 1 3 and 1 2 3) that textured
    // quads alternate between by the render counter, and the full-screen
    // quad (-1..1, default quad corners) with the render item that draws it
    // with the white material (the module's full-screen item while it lives).
    oCTResourcePtr<oCMeshBuffer> m_apDynamicQuads[2];
    oCTResourcePtr<oCMeshBuffer> m_pFullScreenQuad;
    oSDrawItem m_oFullScreenItem;
    // The last archive of the "shaders" override chain; null when missing
    // (shader compilation must then be refused).
    oCArchive* m_pShadersArchive = nullptr;
    // Set by a start that found no "shaders" archive, until the stop: shader
    // variants are then not compiled (their sources and includes live there).
    bool m_bShadersArchiveMissing = false;

    // Builds everything (replacing what the members held) and points the
    // module's time target at the "time" parameter. A missing "shaders"
    // archive shows its message (unless message boxes are off).
    static void Start(oIRenderModule& a_rModule);
    // (Re)creates the full-screen quad and points the full-screen item (and
    // the module's) at it and at the white material.
    static void CreateFullScreenQuad(oIRenderModule& a_rModule);
    // Frees everything and clears the time target.
    static void Stop(oIRenderModule& a_rModule);
    // Drops every reference.
    void ReleaseAll();
};

oSRenderBuiltins& oGetRenderBuiltins();
// The holder of the default font (text drawn with no font uses it).
oCTResourcePtr<oCFont>* oGetDefaultFontRef();
oCFont* oGetDefaultFont();
// The texture the reference holds, or the default texture when the
// reference is empty or holds none (null outside the rendering window).
oCTexture* oGetTextureOrDefault(const oCTResourceRef<oCTexture>& a_rTexture);
