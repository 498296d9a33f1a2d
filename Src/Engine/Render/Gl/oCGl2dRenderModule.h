#pragma once

#include "Engine/Render/Gl/oI2dRenderModule.h"

// The OpenGL bodies of the 2D render module: batches of textured quads and
// the primitives in OpenGL's immediate mode, every state change through the
// current window's GL state cache. The primitives (lines, rectangles,
// polygons) are drawn at once and do not flush the batch. Needs the current
// context and the render module's 2D mode. One static instance exists.
class oCGl2dRenderModule : public oI2dRenderModule
{
    oMETA_CLASS_DECLARE(oCGl2dRenderModule);

public:
    oCGl2dRenderModule() = default;

    const char* GetModuleName() const override { return "GL 2D graphics engine"; }
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;

    // Culling off, blending as asked, the texture bound on unit 0 (when it
    // has a GPU object); one quad list. Render-target attachments are read
    // upside down (v becomes 1 - v).
    void DrawQuadBatch(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount, bool a_bBlend) override;
    void DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_cColor) override;
    void FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor* a_pColors) override;
    // The box covers the rectangle plus one column on its left and one row
    // below it: (x - 1, H - y - h - 1, w + 1, h + 1).
    void SetScissor(int32_t a_iWindowHeight, const oCInt2& a_rPosition, const oCInt2& a_rSize) override;
    void ClearScissor() override;
    void SetTransform(const float a_afTransform[6]) override;
    void FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor) override;
    void DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth,
                  const oCColor& a_cColor) override;
    void DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor,
                                 float a_fScale, const oCVec2& a_v2Offset) override;
    void FillPolygon(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor) override;

    const float* GetTransform() const { return m_afTransform; }

private:
    float m_afTransform[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
};

// The process-wide OpenGL 2D module.
oCGl2dRenderModule& oGetGl2dRenderModule();
