/*
 * Draws 2D quads, lines and filled shapes with OpenGL's immediate mode. Untextured shapes are
 * bracketed by BeginPrimitive and EndPrimitive, which switch texturing off and on again, while
 * textured quads arrive in batches at DrawQuadBatch. Scissor and transform changes flush the
 * queued quads first, since those were added under the old state. Texturing, blending and the
 * scissor go through the current oSGlStateCache when there is one.
 */
#include "Engine/Render/Gl/oCGl2dRenderModule.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCGl2dRenderModule, 0x019FD3EB, oI2dRenderModule, oEMetaRoute::Static)

oIMetaClass* oCGl2dRenderModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oCGl2dRenderModule::GetClassHash() const { return StaticClassId; }

namespace oCGl2dRenderModuleDetail
{
// Built during static initialisation, so it is in the engine's module list
// from the start.
oCGl2dRenderModule s_oModule;

// Must run before glBegin, because GL accepts neither a line width nor an enable change between
// glBegin and glEnd. Texturing goes off because these shapes send no texture coordinates and would
// otherwise be tinted by the bound texture. The width is ignored unless a_bLine is set; width and
// colour are not restored afterwards.
void BeginPrimitive(float a_fWidth, const oCColor& a_cColor, bool a_bLine)
{
    if (a_bLine)
        glLineWidth(a_fWidth);
    glColor4f(a_cColor.m_fR, a_cColor.m_fG, a_cColor.m_fB, a_cColor.m_fA);
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->Disable2dTexturing();
    else
        glDisable(GL_TEXTURE_2D);
}

void EndPrimitive()
{
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->Enable2dTexturing();
    else
        glEnable(GL_TEXTURE_2D);
}
} // namespace oCGl2dRenderModuleDetail

oCGl2dRenderModule& oGetGl2dRenderModule() { return oCGl2dRenderModuleDetail::s_oModule; }

void oCGl2dRenderModule::DrawQuadBatch(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount,
                                       bool a_bBlend)
{
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (pCache != nullptr)
    {
        pCache->SetCullMode(0);
        pCache->SetBlending(a_bBlend);
        if (a_bBlend)
            pCache->SetBlendSourceAlpha(oSGlStateCache::OneMinusSourceAlpha, 0);
        pCache->Enable2dTexturing();
    }
    // The bind below acts on the active unit and glTexCoord2f feeds unit 0, so unit 0 has to be
    // selected first. The entry point is a pointer that can be null, hence the test.
    if (oglActiveTexture != nullptr)
        oglActiveTexture(GL_TEXTURE0);
    // Textures of any other kind than KindOrdinary are sampled upside down: a v of 0.25 reads at
    // 0.75.
    const bool bFlipV = a_pTexture != nullptr && a_pTexture->m_eRtKind != oCTexture::KindOrdinary;
    if (a_pTexture != nullptr && a_pTexture->HasGpuObject())
        glBindTexture(GL_TEXTURE_2D, a_pTexture->m_oHandle.m_uGlName);
    auto V = [bFlipV](float a_fV) { return bFlipV ? 1.0f - a_fV : a_fV; };
    glBegin(GL_QUADS);
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oS2dQuad& rQuad = a_pQuads[i];
        // The colour is GL's current state, so one call per quad covers its four vertices.
        glColor4f(rQuad.m_cColor.m_fR, rQuad.m_cColor.m_fG, rQuad.m_cColor.m_fB, rQuad.m_cColor.m_fA);
        // The corners in m_afUv run top left, top right, bottom right, bottom left, but the
        // vertices are sent top left, bottom left, bottom right, top right. That is why the index
        // pairs go 0, 6, 4, 2; changing one order without the other twists the image.
        glTexCoord2f(rQuad.m_afUv[0], V(rQuad.m_afUv[1]));
        glVertex2f(rQuad.m_fLeft, rQuad.m_fTop);
        glTexCoord2f(rQuad.m_afUv[6], V(rQuad.m_afUv[7]));
        glVertex2f(rQuad.m_fLeft, rQuad.m_fBottom);
        glTexCoord2f(rQuad.m_afUv[4], V(rQuad.m_afUv[5]));
        glVertex2f(rQuad.m_fRight, rQuad.m_fBottom);
        glTexCoord2f(rQuad.m_afUv[2], V(rQuad.m_afUv[3]));
        glVertex2f(rQuad.m_fRight, rQuad.m_fTop);
    }
    glEnd();
}

void oCGl2dRenderModule::DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth,
                                  const oCColor& a_cColor)
{
    oCGl2dRenderModuleDetail::BeginPrimitive(a_fWidth, a_cColor, true);
    glBegin(GL_LINES);
    glVertex2f(a_v2From.m_fX, a_v2From.m_fY);
    glVertex2f(a_v2To.m_fX, a_v2To.m_fY);
    glEnd();
    oCGl2dRenderModuleDetail::EndPrimitive();
}

void oCGl2dRenderModule::FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size,
                                          const oCColor* a_pColors)
{
    // This colour is only a start value, replaced at each vertex below; GL blends the four across
    // the rectangle. The array must hold four colours, in the order of afCorners.
    oCGl2dRenderModuleDetail::BeginPrimitive(1.0f, a_pColors[0], false);
    const float fX = a_v2Position.m_fX;
    const float fY = a_v2Position.m_fY;
    const float fW = a_v2Size.m_fX;
    const float fH = a_v2Size.m_fY;
    const float afCorners[8] = {fX, fY, fX, fY + fH, fX + fW, fY + fH, fX + fW, fY};
    glBegin(GL_QUADS);
    for (uint32_t i = 0; i < 4; ++i)
    {
        glColor4f(a_pColors[i].m_fR, a_pColors[i].m_fG, a_pColors[i].m_fB, a_pColors[i].m_fA);
        glVertex2f(afCorners[i * 2], afCorners[i * 2 + 1]);
    }
    glEnd();
    // Texturing stays off: the next textured draw turns it on.
}

void oCGl2dRenderModule::SetScissor(int32_t a_iWindowHeight, const oCInt2& a_rPosition, const oCInt2& a_rSize)
{
    FlushQuads();
    // GL counts scissor rows from the bottom of the window, so y is flipped. The box is also one
    // pixel larger at the left and at the bottom: for height 600 and a rectangle at (10, 100) of
    // 20 x 50, it starts at (9, 449) and measures 21 x 51, with its top edge still at 500.
    const int64_t iBottom = int64_t(a_iWindowHeight) - a_rPosition.m_iY - a_rSize.m_iY - 1;
    // The sums are made in 64 bits and clamped afterwards, because x - 1 or width + 1 would
    // overflow at the ends of the 32-bit range.
    auto Clamp = [](int64_t a_i) { return int32_t(a_i < INT32_MIN ? INT32_MIN : (a_i > INT32_MAX ? INT32_MAX : a_i)); };
    const int32_t iX = Clamp(int64_t(a_rPosition.m_iX) - 1);
    const int32_t iW = Clamp(int64_t(a_rSize.m_iX) + 1);
    const int32_t iH = Clamp(int64_t(a_rSize.m_iY) + 1);
    // glScissor rejects negative sizes, so they become 0, an empty box that lets nothing through.
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->EnableScissor(iX, Clamp(iBottom), iW < 0 ? 0 : iW, iH < 0 ? 0 : iH);
}

void oCGl2dRenderModule::ClearScissor()
{
    FlushQuads();
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->DisableScissor();
}

void oCGl2dRenderModule::SetTransform(const float a_afTransform[6])
{
    FlushQuads();
    for (uint32_t i = 0; i < 6; ++i)
        m_afTransform[i] = a_afTransform[i];
    // The six values become a column-major 4 x 4 matrix: x' = t0 x + t2 y + t4 and y' = t1 x + t3
    // y + t5, with z unchanged. For example {2, 0, 0, 2, 10, 20} sends (3, 4) to (16, 28).
    const float afMatrix[16] = {a_afTransform[0], a_afTransform[1], 0.0f, 0.0f, a_afTransform[2], a_afTransform[3],
                                0.0f,             0.0f,             0.0f, 0.0f, 1.0f,             0.0f,
                                a_afTransform[4], a_afTransform[5], 0.0f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    // The identity is loaded first so that the new transform replaces the previous one instead of
    // adding to it.
    glLoadIdentity();
    glMultMatrixf(afMatrix);
}

void oCGl2dRenderModule::FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor)
{
    oCGl2dRenderModuleDetail::BeginPrimitive(1.0f, a_cColor, false);
    const float fX = a_v2Position.m_fX;
    const float fY = a_v2Position.m_fY;
    glBegin(GL_QUADS);
    glVertex2f(fX, fY);
    glVertex2f(fX, fY + a_v2Size.m_fY);
    glVertex2f(fX + a_v2Size.m_fX, fY + a_v2Size.m_fY);
    glVertex2f(fX + a_v2Size.m_fX, fY);
    glEnd();
    oCGl2dRenderModuleDetail::EndPrimitive();
}

void oCGl2dRenderModule::DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth,
                                  const oCColor& a_cColor)
{
    oCGl2dRenderModuleDetail::BeginPrimitive(a_fWidth, a_cColor, true);
    const float fX = a_v2Position.m_fX;
    const float fY = a_v2Position.m_fY;
    glBegin(GL_LINE_STRIP);
    glVertex2f(fX, fY);
    glVertex2f(fX + a_v2Size.m_fX, fY);
    glVertex2f(fX + a_v2Size.m_fX, fY + a_v2Size.m_fY);
    glVertex2f(fX, fY + a_v2Size.m_fY);
    // A line strip does not close itself, so the first corner is sent again for the fourth side.
    glVertex2f(fX, fY);
    glEnd();
    oCGl2dRenderModuleDetail::EndPrimitive();
}

// Uses the same mapping as oC2dDrawer::Transform, scale before offset, and the two must stay alike
// for polylines to line up with other shapes. Fewer than two points draw nothing.
void oCGl2dRenderModule::DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth,
                                                 const oCColor& a_cColor, float a_fScale, const oCVec2& a_v2Offset)
{
    oCGl2dRenderModuleDetail::BeginPrimitive(a_fWidth, a_cColor, true);
    glBegin(GL_LINE_STRIP);
    for (uint32_t i = 0; i < a_uCount; ++i)
        glVertex2f(a_pPoints[i].m_fX * a_fScale + a_v2Offset.m_fX, a_pPoints[i].m_fY * a_fScale + a_v2Offset.m_fY);
    glEnd();
    oCGl2dRenderModuleDetail::EndPrimitive();
}

void oCGl2dRenderModule::FillPolygon(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth,
                                     const oCColor& a_cColor)
{
    oCGl2dRenderModuleDetail::BeginPrimitive(a_fWidth, a_cColor, true);
    // Each triangle shares point 0, so the outline must be fully visible from that point, as a
    // convex one is. The fan does not close itself: a caller that puts the centre first has to
    // repeat the first rim point at the end, as oC2dDrawer::FillCircle does.
    glBegin(GL_TRIANGLE_FAN);
    for (uint32_t i = 0; i < a_uCount; ++i)
        glVertex2f(a_pPoints[i].m_fX, a_pPoints[i].m_fY);
    glEnd();
    oCGl2dRenderModuleDetail::EndPrimitive();
}
