/*
 * Stands in for a 2D device and keeps what it is asked to draw. Quad batches and lines end here,
 * while most other calls are noted and then passed to the base, whose resulting quads and lines
 * come back through DrawQuadBatch and DrawLine. A test can therefore check both the request and
 * what it turned into. m_vEvents puts batches, lines and scissor changes in one common order;
 * fills, rectangles and shapes have lists of their own and don't appear there.
 */
#pragma once

#include "Engine/Render/Gl/oI2dRenderModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A 2D render module that records what reaches its device operations and
// the scissor calls, with the generic batching and drawing of the base.
// While it lives it is the process-wide 2D module; the module that was
// the instance before comes back when it goes.
class oCRecording2dModule : public oI2dRenderModule
{
public:
    struct oSBatch
    {
        oCTexture* m_pTexture = nullptr;
        std::vector<oS2dQuad> m_vQuads;
        bool m_bBlend = false;
    };
    struct oSLine
    {
        oCVec2 m_v2From;
        oCVec2 m_v2To;
        float m_fWidth = 0.0f;
        oCColor m_cColor;
    };

    oCRecording2dModule() : m_pPrevious(nullptr) {}
    explicit oCRecording2dModule(oI2dRenderModule* a_pPrevious) : m_pPrevious(a_pPrevious) {}
    // The flush has to happen in this body: a virtual call made here still reaches the override
    // below while its vectors exist, which would no longer be so in the base's destructor. The
    // instance is cleared before the previous module is set, so that clearing can't undo the
    // restore. With no previous module the instance stays cleared.
    ~oCRecording2dModule() override
    {
        FlushQuads();
        ClearInstance();
        if (m_pPrevious != nullptr)
            m_pPrevious->SetInstance();
    }

    void DrawQuadBatch(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount, bool a_bBlend) override
    {
        // The quads are copied because the caller's array is only borrowed for the call. The
        // texture is kept as a bare pointer and not owned.
        m_vBatches.push_back(oSBatch{a_pTexture, std::vector<oS2dQuad>(a_pQuads, a_pQuads + a_uCount), a_bBlend});
        m_vEvents.push_back("batch");
    }
    void DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_cColor) override
    {
        m_vLines.push_back(oSLine{a_v2From, a_v2To, a_fWidth, a_cColor});
        m_vEvents.push_back("line");
    }
    void SetScissor(int32_t a_iHeight, const oCInt2& a_rPosition, const oCInt2& a_rSize) override
    {
        // The base runs first, so a batch it sends out during the call is logged ahead of the
        // scissor. Position (10, 20) and size (30, 40) are logged as "scissor 10 20 30 40"; the
        // height isn't part of the text.
        oI2dRenderModule::SetScissor(a_iHeight, a_rPosition, a_rSize);
        m_vEvents.push_back("scissor " + std::to_string(a_rPosition.m_iX) + " " + std::to_string(a_rPosition.m_iY) +
                            " " + std::to_string(a_rSize.m_iX) + " " + std::to_string(a_rSize.m_iY));
    }
    void ClearScissor() override
    {
        oI2dRenderModule::ClearScissor();
        m_vEvents.push_back("clear scissor");
    }
    void FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor) override
    {
        // Noted as x, y, width, height, with the colour at the same index in m_vFillColors.
        m_vFills.push_back({a_v2Position.m_fX, a_v2Position.m_fY, a_v2Size.m_fX, a_v2Size.m_fY});
        m_vFillColors.push_back(a_cColor);
        oI2dRenderModule::FillRect(a_v2Position, a_v2Size, a_cColor);
    }
    void DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth, const oCColor& a_cColor) override
    {
        m_vRects.push_back({a_v2Position.m_fX, a_v2Position.m_fY, a_v2Size.m_fX, a_v2Size.m_fY, a_fWidth});
        m_vRectColors.push_back(a_cColor);
        oI2dRenderModule::DrawRect(a_v2Position, a_v2Size, a_fWidth, a_cColor);
    }

    // Shapes built from points: the operation's name, its points and its
    // float arguments (width, head size, scale, offset as they apply).
    struct oSShape
    {
        std::string m_sName;
        std::vector<oCVec2> m_vPoints;
        std::vector<float> m_vValues;
    };
    void FillPolygon(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor) override
    {
        // Noted before the base runs, so a shape that the base builds from another one stands
        // ahead of it in the list. Shape entries hold no colour.
        m_vShapes.push_back({"fill polygon", std::vector<oCVec2>(a_pPoints, a_pPoints + a_uCount), {a_fWidth}});
        oI2dRenderModule::FillPolygon(a_pPoints, a_uCount, a_fWidth, a_cColor);
    }
    void DrawPolyline(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"polyline", std::vector<oCVec2>(a_pPoints, a_pPoints + a_uCount), {a_fWidth}});
        oI2dRenderModule::DrawPolyline(a_pPoints, a_uCount, a_fWidth, a_cColor);
    }
    void DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor,
                                 float a_fScale, const oCVec2& a_v2Offset) override
    {
        // The points are kept as passed in, before scale and offset are applied.
        m_vShapes.push_back({"polyline transformed", std::vector<oCVec2>(a_pPoints, a_pPoints + a_uCount),
                             {a_fWidth, a_fScale, a_v2Offset.m_fX, a_v2Offset.m_fY}});
        oI2dRenderModule::DrawPolylineTransformed(a_pPoints, a_uCount, a_fWidth, a_cColor, a_fScale, a_v2Offset);
    }
    void DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadSize, float a_fWidth,
                   const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"arrow", {a_v2From, a_v2To}, {a_fHeadSize, a_fWidth}});
        oI2dRenderModule::DrawArrow(a_v2From, a_v2To, a_fHeadSize, a_fWidth, a_cColor);
    }
    void FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor* a_pColors) override
    {
        // Not passed to the base, so a gradient leaves no quads or lines. Only the red of colours
        // 0 and 3 is kept, and a_pColors must hold at least four entries.
        m_vShapes.push_back({"gradient", {a_v2Position, a_v2Size}, {a_pColors[0].m_fR, a_pColors[3].m_fR}});
    }

    // Gives a look at the base's batch array before it is flushed. No count comes with it, so the
    // caller has to know how many entries are current.
    const oS2dQuad* PendingQuads() const { return m_aBatch; }

    // Not owned: it must outlive this module, because the destructor calls it.
    oI2dRenderModule* m_pPrevious;
    std::vector<oSBatch> m_vBatches;
    std::vector<oSLine> m_vLines;
    std::vector<std::string> m_vEvents;
    std::vector<std::vector<float>> m_vFills;
    std::vector<oCColor> m_vFillColors;
    std::vector<std::vector<float>> m_vRects;
    std::vector<oCColor> m_vRectColors;
    std::vector<oSShape> m_vShapes;
};
