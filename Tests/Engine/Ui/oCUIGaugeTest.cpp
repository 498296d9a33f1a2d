#include "Engine/Ui/oCUIGauge.h"

#include "Engine/UiToolkit/oIUIDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Records the filled rectangles.
class oCGaugeDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override
    {
        m_vLog.push_back(std::to_string(a_iX) + "," + std::to_string(a_iY) + " " + std::to_string(a_iWidth) + "x" +
                         std::to_string(a_iHeight) + " a" + std::to_string(int(a_rColor.m_fA * 100.0f + 0.5f)));
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&, const void*,
                       float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
};
} // namespace

// The value stays in [0, 1] (not a number counts as 0) and the fill covers
// that part of the width from the left edge.
TEST(oCUIGauge, TheValueIsClampedAndFillsThatPartOfTheWidth)
{
    const struct
    {
        float m_fValue;
        float m_fKept;
        const char* m_pFill;
    } aCases[] = {
        {0.5f, 0.5f, "10,20 100x8 a100"},
        {1.0f, 1.0f, "10,20 200x8 a100"},
        {2.0f, 1.0f, "10,20 200x8 a100"},
        {0.0f, 0.0f, nullptr},
        {-1.0f, 0.0f, nullptr},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, nullptr},
        {std::numeric_limits<float>::infinity(), 1.0f, "10,20 200x8 a100"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fValue);
        oCUIGauge oGauge;
        oGauge.m_iWidth = 200;
        oGauge.m_iHeight = 8;
        oGauge.SetValue(rCase.m_fValue);
        EXPECT_EQ(oGauge.GetValue(), rCase.m_fKept);
        oCGaugeDrawer oDrawer;
        oDrawer.m_aiOrigin[0] = 10;
        oDrawer.m_aiOrigin[1] = 20;
        oGauge.Draw(oDrawer);
        if (rCase.m_pFill)
        {
            ASSERT_EQ(oDrawer.m_vLog.size(), 1u);
            EXPECT_EQ(oDrawer.m_vLog[0], rCase.m_pFill);
        }
        else
            EXPECT_TRUE(oDrawer.m_vLog.empty());
    }
}
