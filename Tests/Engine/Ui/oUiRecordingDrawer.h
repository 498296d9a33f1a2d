/*
 * Stands in for a real drawer and turns drawing calls into text lines, so a test can compare what
 * was drawn, and in which order, as strings. Transforms and scissor resets do nothing, the scale
 * is 1 and the offsets are 0, so coordinates are logged exactly as the caller passed them. Skin
 * frames leave no line. The static helpers give rectangles, numbers and tints one fixed spelling.
 */
#pragma once

#include "Engine/UiToolkit/oIUIDrawer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// A drawer that writes each call as a line: the rectangles, the texture
// handles (as their numbers), the tint in hundredths, the clip applied.
class oCUiRecordingDrawer : public oIUIDrawer
{
public:
    // Logs the clip rectangle held in the base class at the time of the call, so the caller has to
    // set it first.
    void ApplyClip() override
    {
        m_vLog.push_back("clip " + Rect(m_aiClipRect[0], m_aiClipRect[1], m_aiClipRect[2], m_aiClipRect[3]));
    }
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override
    {
        m_vLog.push_back("fill " + Rect(a_iX, a_iY, a_iWidth, a_iHeight) + " " + Tint(a_rColor));
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    // The handle is printed as a number and never dereferenced, so small made-up handles work:
    // handle 3 gives "tex3" and null gives "tex0".
    void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                     const oCColor& a_rColor) override
    {
        m_vLog.push_back("tex" + std::to_string(reinterpret_cast<uintptr_t>(a_pTexture)) + " " +
                         Rect(a_iX, a_iY, a_iWidth, a_iHeight) + " " + Tint(a_rColor));
    }
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                            int32_t a_iHeight, const oCColor& a_rColor) override
    {
        std::string sCorners;
        for (int i = 0; i < 8; ++i)
        {
            // Rounding to hundredths hides small float differences: 0.333 becomes 0.33. A value
            // such as -0.001 rounds to minus zero, which would print as "-0"; it compares equal to
            // zero and is replaced by plain 0.
            const float f = std::round(a_afCorners[i] * 100.0f) / 100.0f;
            sCorners += (i ? "," : "") + Number(f == 0.0f ? 0.0f : f);
        }
        m_vLog.push_back("tex" + std::to_string(reinterpret_cast<uintptr_t>(a_pTexture)) + " " +
                         Rect(a_iX, a_iY, a_iWidth, a_iHeight) + " [" + sCorners + "] " + Tint(a_rColor));
    }
    void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float a_fWidth,
                         const oCColor& a_rColor) override
    {
        m_vLog.push_back("line " + std::to_string(a_iX0) + "," + std::to_string(a_iY0) + "-" + std::to_string(a_iX1) +
                         "," + std::to_string(a_iY1) + " w" + Number(a_fWidth) + " " + Tint(a_rColor));
    }
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor, const void*,
                       float a_fScale, bool, const oIUICharFilter*) override
    {
        // The text must not be null. The two alignments are written side by side, so horizontal 1
        // and vertical 2 read "a12". The font pointer, the flag and the character filter are not
        // logged.
        m_vLog.push_back("text \"" + std::string(a_pText) + "\" " + Rect(a_iX, a_iY, a_iWidth, a_iHeight) + " a" +
                         std::to_string(a_iHorzAlign) + std::to_string(a_iVertAlign) + " s" + Number(a_fScale) + " " +
                         Tint(a_rColor));
    }

    static std::string Rect(int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH)
    {
        return std::to_string(a_iX) + "," + std::to_string(a_iY) + " " + std::to_string(a_iW) + "x" +
               std::to_string(a_iH);
    }
    static std::string Number(float a_f)
    {
        char ac[32];
        // %g keeps six significant digits and drops trailing zeros, so 1.0 prints "1" and 0.5
        // prints "0.5"; 32 characters are ample for that.
        std::snprintf(ac, sizeof(ac), "%g", double(a_f));
        return ac;
    }
    static std::string Tint(const oCColor& a_rColor)
    {
        // Rounds to the nearest hundredth without clamping: 0.5 gives 50 and a channel of 2.0
        // gives 200.
        auto C = [](float a_f) { return std::to_string(int(std::lround(a_f * 100.0f))); };
        return "(" + C(a_rColor.m_fR) + "," + C(a_rColor.m_fG) + "," + C(a_rColor.m_fB) + "," + C(a_rColor.m_fA) + ")";
    }

    // Lines are added in call order and nothing here clears them; a test that draws twice sees
    // both passes unless it empties the log.
    std::vector<std::string> m_vLog;
};
