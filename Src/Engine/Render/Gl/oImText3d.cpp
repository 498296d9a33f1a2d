// The 3D text of the OpenGL immediate renderer: glyph meshes built from the
// 2D text layout and drawn at once with the font's page texture.
#include "Engine/Render/Gl/oCGlImRenderer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"

// Turns laid-out text into a mesh with one quad per glyph and draws it with the font's page
// texture. The builder has the layout fill a shared glyph quad buffer, then copies the quads into
// vertices with Y negated. Two placements use that mesh: one faces the camera and scales with
// depth, the other aligns text inside a rectangle. Both end in the same draw step, which overrides
// part of the caller's state. The default-font variants pick a font and forward. Because the glyph
// buffer is shared, its quads must be copied out before another layout runs.
void oBuildTextMesh(const oCFont& a_rFont, oSTriangleMesh& a_rMesh, const char* a_szText,
                    const oSTextLayoutParams& a_rParams)
{
    a_rMesh.m_vVertices.Clear();
    a_rMesh.m_vTriangles.Clear();
    uint32_t uCount = 0;
    oLayoutText(a_rFont, oGetSharedGlyphQuads(), uCount, a_szText, 0.0f, 0.0f, a_rParams);
    const oS2dQuad* pQuads = oGetSharedGlyphQuads().Data();
    for (uint32_t q = 0; q < uCount; ++q)
    {
        const oS2dQuad& rQuad = pQuads[q];
        oSVertex* pVertices = a_rMesh.AddQuadVertices();
        const float afX[4] = {rQuad.m_fLeft, rQuad.m_fRight, rQuad.m_fRight, rQuad.m_fLeft};
        const float afY[4] = {-rQuad.m_fTop, -rQuad.m_fTop, -rQuad.m_fBottom, -rQuad.m_fBottom};
        for (uint32_t i = 0; i < 4; ++i)
        {
            pVertices[i].m_v3Position = oCVec3(afX[i], afY[i], 0.0f);
            pVertices[i].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
            pVertices[i].m_v2TexCoord = oCVec2(rQuad.m_afUv[i * 2], rQuad.m_afUv[i * 2 + 1]);
            pVertices[i].m_cColor = rQuad.m_cColor;
        }
    }
}

void oCGlImRenderer::DrawTextMesh(oCFont* a_pFont, oSTriangleMesh& a_rMesh, const oCMatrix4& a_m4Placement,
                                  const oSImDrawState& a_rState)
{
    oCTexture* pPage = a_pFont->m_rPage.Get();
    // A copy keeps the overrides out of the caller's state. It refers to pPage by address, so it
    // must not outlive this call.
    oSImDrawState oState(a_rState);
    oState.m_ppTexture = &pPage;
    oState.m_bDepthWrite = false;
    oState.m_bAlphaBlend = true;
    oState.m_bWireframe = false;
    oState.m_fLineWidth = 1.0f;
    DrawMeshMatrix(&a_rMesh, &a_m4Placement, &oState);
}

void oCGlImRenderer::DrawText3d(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position, float a_fSize,
                                const oSImDrawState* a_pState)
{
    if (a_szText == nullptr || a_szText[0] == 0 || a_pFont == nullptr)
        return;
    oSTriangleMesh oMesh;
    oSTextLayoutParams oParams;
    oParams.m_cColor = a_pState->m_cColor;
    oBuildTextMesh(*a_pFont, oMesh, a_szText, oParams);
    const oCBox3 b3Bounds = oMesh.ComputeBounds();
    // The view vector points from the scene back to the camera, hence the minus sign. With view
    // (0, 0, 1), the camera at z = 10 and text at the origin, the dot product is -10 and the depth
    // 10; size 2 then gives a scale of 10 * 2 * 0.0025 = 0.05. Growing with depth offsets
    // perspective shrinking.
    const float fDepth = -oCVec3::Dot(m_v3CameraView, *a_pv3Position - m_v3CameraPosition);
    const float fScale = fDepth * a_fSize * 0.0025f;
    const oCVec3 v3X = oCVec3::Cross(m_v3CameraUp, m_v3CameraView) * fScale;
    const oCVec3 v3Y = m_v3CameraUp * fScale;
    const oCVec3 v3Z = m_v3CameraView * fScale;
    // Glyphs run right and down from the mesh origin, so half the width to the left and half the
    // height up centres the text on the position. The axes are already scaled: a 40 x 10 mesh at
    // scale 0.05 moves 1 left and 0.25 up.
    const oCVec3 v3Origin = *a_pv3Position - v3X * (b3Bounds.GetExtentX() * 0.5f) + v3Y * (b3Bounds.GetExtentY() * 0.5f);
    oCMatrix4 m4;
    m4.SetRow(0, v3X);
    m4.SetRow(1, v3Y);
    m4.SetRow(2, v3Z);
    m4.SetRow(3, v3Origin);
    DrawTextMesh(a_pFont, oMesh, m4, *a_pState);
}

void oCGlImRenderer::DrawText3dDefaultFont(const char* a_szText, oCFont* const* a_ppFont,
                                           const oCVec3* a_pv3Position, float a_fSize, const oSImDrawState* a_pState)
{
    // A null holder and a holder of null both select the default font. If that is null too,
    // DrawText3d returns without drawing.
    oCFont* pFont = a_ppFont != nullptr && *a_ppFont != nullptr ? *a_ppFont : oGetDefaultFont();
    DrawText3d(a_szText, pFont, a_pv3Position, a_fSize, a_pState);
}

void oCGlImRenderer::DrawText3dColor(const char* a_szText, oCFont* a_pFont, const oCVec3* a_pv3Position,
                                     float a_fSize, const oCColor* a_pColor)
{
    if (a_szText == nullptr || a_szText[0] == 0)
        return;
    const oSImDrawState oState(oSImDrawState::Default, *a_pColor);
    DrawText3d(a_szText, a_pFont, a_pv3Position, a_fSize, &oState);
}

void oCGlImRenderer::DrawText3dColorDefaultFont(const char* a_szText, oCFont* const* a_ppFont,
                                                const oCVec3* a_pv3Position, float a_fSize, const oCColor* a_pColor)
{
    oCFont* pFont = a_ppFont != nullptr && *a_ppFont != nullptr ? *a_ppFont : oGetDefaultFont();
    DrawText3dColor(a_szText, pFont, a_pv3Position, a_fSize, a_pColor);
}

void oCGlImRenderer::DrawTextInRect(const char* a_szText, const oCVec3* a_pv3CornerA, const oCVec3* a_pv3CornerB,
                                    uint32_t a_uLayout1, uint32_t a_uLayout2, uint32_t, oCFont* a_pFont, float a_fSize,
                                    bool a_bAsIs, const oSImDrawState* a_pState)
{
    if (a_szText == nullptr || a_szText[0] == 0 || a_pFont == nullptr)
        return;
    // The corners may come in any order, and Y grows upward: (10, 5) and (2, 20) give left 2,
    // right 10, top 20, bottom 5. Their Z is not used.
    const float fLeft = a_pv3CornerA->m_fX < a_pv3CornerB->m_fX ? a_pv3CornerA->m_fX : a_pv3CornerB->m_fX;
    const float fRight = a_pv3CornerA->m_fX < a_pv3CornerB->m_fX ? a_pv3CornerB->m_fX : a_pv3CornerA->m_fX;
    const float fTop = a_pv3CornerA->m_fY > a_pv3CornerB->m_fY ? a_pv3CornerA->m_fY : a_pv3CornerB->m_fY;
    const float fBottom = a_pv3CornerA->m_fY > a_pv3CornerB->m_fY ? a_pv3CornerB->m_fY : a_pv3CornerA->m_fY;
    oCString sStorage;
    const char* pText = a_bAsIs ? a_szText : oFitTextToWidth(*a_pFont, a_szText, fRight - fLeft, a_fSize, sStorage);
    // The layout values are the style's alignments (horizontal, vertical);
    // values past the last alignment are taken as Left/Top.
    oSTextLayoutParams oParams;
    oParams.m_cColor = a_pState->m_cColor;
    // Here the size goes into the layout and the matrix only translates, whereas DrawText3d scales
    // through its matrix.
    oParams.m_fScale = a_fSize;
    oParams.m_fMaxWidth = fRight - fLeft;
    oParams.m_eHAlign = a_uLayout1 <= 2 ? oEGfxAlign(a_uLayout1) : oEGfxAlign::Left;
    oParams.m_eVAlign = a_uLayout2 <= 2 ? oEGfxAlign(a_uLayout2) : oEGfxAlign::Left;
    oSTriangleMesh oMesh;
    oBuildTextMesh(*a_pFont, oMesh, pText, oParams);
    // The mesh was laid out from (0, 0). The origin must come from the same text and parameters,
    // or the alignment would not match the glyphs.
    const oCVec2 v2Origin = oGetTextOriginInRectV(pText, *a_pFont, oParams, fLeft, fTop, fRight, fBottom);
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(v2Origin.m_fX, v2Origin.m_fY, 0.0f));
    oSImDrawState oState(*a_pState);
    // The text colour already went to the layout through oParams, so the state carries plain
    // white.
    oState.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    DrawTextMesh(a_pFont, oMesh, m4, oState);
}

void oCGlImRenderer::DrawTextInRectDefaultFont(const char* a_szText, const oCVec3* a_pv3CornerA,
                                               const oCVec3* a_pv3CornerB, uint32_t a_uLayout1, uint32_t a_uLayout2,
                                               uint32_t a_uIgnored, oCFont* const* a_ppFont, float a_fSize,
                                               bool a_bAsIs, const oSImDrawState* a_pState)
{
    oCFont* pFont = a_ppFont != nullptr && *a_ppFont != nullptr ? *a_ppFont : oGetDefaultFont();
    DrawTextInRect(a_szText, a_pv3CornerA, a_pv3CornerB, a_uLayout1, a_uLayout2, a_uIgnored, pFont, a_fSize, a_bAsIs,
                   a_pState);
}
