#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUISlider.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
bool s_bSliderShift = false;
bool SliderKeyHeld(uint32_t a_uKey)
{
    return a_uKey == oUIKey_Shift && s_bSliderShift;
}
int s_iSliderTexture = 0;
void* SliderFindTexture(const char*)
{
    return &s_iSliderTexture;
}
bool SliderTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture != &s_iSliderTexture)
        return false;
    a_riWidth = a_riHeight = 16;
    return true;
}
intptr_t SnapToTens(void* a_pCalls, void* a_pValue)
{
    ++*static_cast<int*>(a_pCalls);
    float& rfValue = *static_cast<float*>(a_pValue);
    rfValue = std::round(rfValue / 10.0f) * 10.0f;
    return 0;
}
intptr_t CountSliderCommand(void* a_pCount, void* a_pEvent)
{
    EXPECT_TRUE(static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted);
    ++*static_cast<int*>(a_pCount);
    return 0;
}

// Keeps the right edge of every green slice.
class oCSliderDrawer : public oIUIDrawer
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
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t a_iX, int32_t, int32_t a_iWidth, int32_t,
                            const oCColor& a_rColor) override
    {
        if (a_rColor.m_fR == 0.0f && a_rColor.m_fG == 1.0f)
            m_iGreenRight = a_iX + a_iWidth > m_iGreenRight ? a_iX + a_iWidth : m_iGreenRight;
        else
            m_iBackgroundRight = a_iX + a_iWidth > m_iBackgroundRight ? a_iX + a_iWidth : m_iBackgroundRight;
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    int32_t m_iGreenRight = 0;
    int32_t m_iBackgroundRight = 0;
};

struct oSSliderFixture : ::testing::Test
{
    oSSliderFixture()
    {
        oSUIShellCalls oCalls;
        oCalls.m_pfnIsKeyHeld = &SliderKeyHeld;
        oSetUIShellCalls(&oCalls);
        oSUIWindowResourceCalls oResources;
        oResources.m_pfnFindTexture = &SliderFindTexture;
        oResources.m_pfnGetTextureSize = &SliderTextureSize;
        oSetUIWindowResourceCalls(&oResources);
        oSUIWindowInputState oState;
        oState.m_ppCapture = &m_pCapture;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(400, 300);
        m_pSlider = m_oDesktop.CreateChild<oCUISlider>();
        m_pSlider->SetSize(100, 20);
        m_pSlider->m_oCommandDelegate.Set(&m_iCommands, &CountSliderCommand);
    }
    ~oSSliderFixture() override
    {
        s_bSliderShift = false;
        oSetUIWindowInputState(nullptr);
        oSetUIWindowResourceCalls(nullptr);
        oSetUIShellCalls(nullptr);
    }
    void Mouse(int32_t a_iX, bool a_bPressed, bool a_bDown, bool a_bReleased)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_bPressed;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_bDown;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_bReleased;
        m_pSlider->DispatchMouse(a_iX, 5, oMouse);
    }

    oCUIWindow* m_pCapture = nullptr;
    oCUIDesktop m_oDesktop;
    oCUISlider* m_pSlider = nullptr;
    int m_iCommands = 0;
};

TEST_F(oSSliderFixture, PressAndDragMapTheMouseToTheRange)
{
    const struct
    {
        int32_t m_iX;
        float m_fValue;
    } aCases[] = {{1, 0.0f}, {101, 100.0f}, {51, 50.0f}, {-40, 0.0f}, {900, 100.0f}, {0, 0.0f}};
    Mouse(1, true, true, false);
    EXPECT_EQ(m_pCapture, m_pSlider);
    for (const auto& rCase : aCases)
    {
        Mouse(rCase.m_iX, false, true, false);
        EXPECT_FLOAT_EQ(m_pSlider->GetValue(), rCase.m_fValue) << rCase.m_iX;
    }
    EXPECT_EQ(m_iCommands, 7);
    Mouse(30, false, false, true);
    EXPECT_EQ(m_pCapture, nullptr);
    // Without the button the mouse changes nothing.
    Mouse(60, false, false, false);
    EXPECT_FLOAT_EQ(m_pSlider->GetValue(), 0.0f);
    EXPECT_EQ(m_iCommands, 7);
}

TEST_F(oSSliderFixture, TheAdjustDelegateRunsOnlyWithShift)
{
    int iAdjusts = 0;
    const struct
    {
        bool m_bShift, m_bDelegate;
        float m_fValue;
        int m_iAdjusts;
    } aCases[] = {{false, true, 34.0f, 0}, {true, true, 30.0f, 1}, {true, false, 34.0f, 0}};
    for (const auto& rCase : aCases)
    {
        iAdjusts = 0;
        s_bSliderShift = rCase.m_bShift;
        m_pSlider->m_oAdjustDelegate = oSCallback();
        if (rCase.m_bDelegate)
            m_pSlider->m_oAdjustDelegate.Set(&iAdjusts, &SnapToTens);
        Mouse(35, true, true, false);
        EXPECT_FLOAT_EQ(m_pSlider->GetValue(), rCase.m_fValue);
        EXPECT_EQ(iAdjusts, rCase.m_iAdjusts);
    }
}

TEST_F(oSSliderFixture, TheFilledPartFollowsTheValue)
{
    const struct
    {
        float m_fValue, m_fMaximum;
        int32_t m_iGreenRight;
    } aCases[] = {{100.0f, 100.0f, 100}, {50.0f, 100.0f, 50}, {0.0f, 100.0f, 0}, {5.0f, 0.0f, 0},
                  {500.0f, 100.0f, 100}, {NAN, 100.0f, 0}};
    for (const auto& rCase : aCases)
    {
        m_pSlider->SetValue(rCase.m_fValue);
        m_pSlider->m_fMaximum = rCase.m_fMaximum;
        oCSliderDrawer oDrawer;
        m_pSlider->Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_iBackgroundRight, 100);
        EXPECT_EQ(oDrawer.m_iGreenRight, rCase.m_iGreenRight) << rCase.m_fValue << "/" << rCase.m_fMaximum;
    }
}

TEST_F(oSSliderFixture, ASliderWithoutWidthKeepsItsValue)
{
    m_pSlider->SetSize(0, 20);
    m_pSlider->SetValue(42.0f);
    Mouse(10, true, true, false);
    EXPECT_FLOAT_EQ(m_pSlider->GetValue(), 42.0f);
    m_pSlider->UpdateContentSize();
    EXPECT_EQ(m_pSlider->m_iContentWidth, 50);
    EXPECT_EQ(m_pSlider->m_iContentHeight, 20);
}
} // namespace
