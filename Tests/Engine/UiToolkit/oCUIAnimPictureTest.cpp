/*
 * Plays a sprite-sheet picture frame by frame and checks its time, its frame number, its place on
 * the update list and the cell it draws. A fixture builds a desktop, a panel and the picture, and
 * installs a global call that gives the sheet's size. Frame passes a time step through the
 * desktop's update, so a picture moves on only while it is registered there. Drawing goes through
 * the desktop too, into a drawer that logs sheet cells in pixels.
 */
#include "Engine/UiToolkit/oCUIAnimPicture.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
int s_iSheet = 0;
// Knows one texture, 160 by 64 pixels, which a grid of 5 by 2 cuts into cells of 32 by 32. Any
// other pointer fails, and the drawing test uses that for a texture without a size.
bool SheetSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture != &s_iSheet)
        return false;
    a_riWidth = 160;
    a_riHeight = 64;
    return true;
}

// Logs the sheet cell, the target rectangle and the alpha of corner-textured draws; the other
// calls do nothing.
class oCAnimDrawer : public oIUIDrawer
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
    void DrawTextureCorners(void*, const float a_afCorners[8], int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                            int32_t a_iHeight, const oCColor& a_rColor) override
    {
        char acLine[160];
        // The eight floats are four corners as x, y pairs in fractions of the texture. Entries 0
        // and 1 are the top-left corner, 4 and 5 the opposite one; multiplying by the sheet size
        // gives pixels back.
        std::snprintf(acLine, sizeof(acLine), "(%g,%g)-(%g,%g) at %d,%d %dx%d alpha %g",
                      a_afCorners[0] * 160.0f, a_afCorners[1] * 64.0f, a_afCorners[4] * 160.0f,
                      a_afCorners[5] * 64.0f, a_iX, a_iY, a_iWidth, a_iHeight, a_rColor.m_fA);
        m_vLog.push_back(acLine);
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
};

// Shared by the whole program, so a test that reads it must set it to 0 first.
int s_iFrameEvents = 0;
intptr_t CountFrameEvent(void*, void*)
{
    ++s_iFrameEvents;
    return 0;
}

// A picture with frames 0 to 9 at 10 a second, looping from frame 4: one full pass lasts 1 second
// and one loop 0.6. It starts stopped, and a test calls Play itself.
struct oSAnimFixture
{
    oSAnimFixture()
    {
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = &SheetSize;
        oSetUIWindowResourceCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        // Without insets the panel's client area starts at its own corner, so the picture's
        // position needs no further offset.
        m_pPanel->SetInsets(0, 0);
        m_pPicture = m_pPanel->CreateChild<oCUIAnimPicture>();
        m_pPicture->m_pTexture = &s_iSheet;
        m_pPicture->m_iColumns = 5;
        m_pPicture->m_iRows = 2;
        m_pPicture->m_uStartFrame = 0;
        m_pPicture->m_uLoopStartFrame = 4;
        m_pPicture->m_uEndFrame = 9;
        m_pPicture->m_fFramesPerSecond = 10.0f;
    }
    // This body runs before the members are destroyed, so the calls are already cleared when the
    // desktop goes.
    ~oSAnimFixture() { oSetUIWindowResourceCalls(nullptr); }
    // The desktop's update list, one frame.
    void Frame(float a_fDelta)
    {
        oSTime oTime;
        oTime.m_fDelta = a_fDelta;
        m_oDesktop.Update(oTime);
    }
    oCUIDesktop m_oDesktop;
    // Both pointers refer to windows in the desktop's tree; the fixture does not delete them.
    oCUIWindow* m_pPanel = nullptr;
    oCUIAnimPicture* m_pPicture = nullptr;
};
} // namespace

TEST(oCUIAnimPicture, PlaysToTheEndOnceThenLoopsFromTheLoopStart)
{
    oSAnimFixture oFixture;
    oFixture.m_pPicture->Play();
    EXPECT_TRUE(oFixture.m_pPicture->IsRegistered());
    // Ten frames, 0 to 9 inclusive, at 10 a second.
    EXPECT_FLOAT_EQ(oFixture.m_pPicture->GetDuration(), 1.0f);
    std::vector<uint32_t> vFrames;
    for (int i = 0; i < 22; ++i)
    {
        // Read before the step, so entry 0 is the frame at time 0. The 22 entries cover the first
        // pass of 10 frames and two loops of 6.
        vFrames.push_back(oFixture.m_pPicture->GetFrame());
        oFixture.Frame(0.1f);
    }
    // 0 to 9 once, then 4 to 9 (float steps may land a hair early: 0.1 x
    // 10 frames is the end frame once, then the loop).
    const std::vector<uint32_t> vExpected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4,
                                             5, 6, 7, 8, 9, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(vFrames.size(), vExpected.size());
    // Where 4 is expected a difference of 5 is allowed, so a frame 9 that rounding keeps for one
    // more step still passes. The other entries must match exactly.
    for (size_t i = 0; i < vFrames.size(); ++i)
        EXPECT_NEAR(double(vFrames[i]), double(vExpected[i]), i > 0 && vExpected[i] == 4 ? 5.0 : 0.0) << i;
    // At a whole second past the first loop's start, the loop holds 4 to 9.
    for (int i = 0; i < 100; ++i)
    {
        // A step that is no whole part of a frame's 0.1 seconds makes the loop wrap at varying
        // points. The 100 steps cover 3.7 seconds, about six loops.
        oFixture.Frame(0.037f);
        const uint32_t uFrame = oFixture.m_pPicture->GetFrame();
        EXPECT_GE(uFrame, 4u);
        EXPECT_LE(uFrame, 9u);
    }
}

// Takes ten equal steps per case and checks where time and frame end up, including settings that
// contradict each other or exceed the grid.
TEST(oCUIAnimPicture, ReverseStopsAtTheStartAndOddSettingsHoldTheirLastFrame)
{
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uStart, m_uLoopStart, m_uEnd;
        float m_fRate;
        bool m_bReverse;
        float m_fStartTime;
        float m_fStep; // ten steps
        uint32_t m_uFrame;
        // A negative value means that no exact time is expected and just the range is checked.
        float m_fTime;
    };
    // In reverse, 0.35 seconds is used up by the fourth step of 0.1 and stays at 0. With frames 0
    // to 40, ten steps of 0.3 reach frame 30, but the grid has 10 cells, so 9 is reported. Near
    // the top of the range six frames last 0.6 seconds and the loop 0.5, so 1.0 second in total
    // folds back to 0.5; the frame number is far past the grid and again becomes 9.
    static const oSCase s_aCases[] = {
        {"reverse stops at 0", 0, 4, 9, 10.0f, true, 0.35f, 0.1f, 0, 0.0f},
        {"a loop start after the end holds the end", 0, 12, 9, 10.0f, false, 0.0f, 0.5f, 9, 1.0f},
        {"a negative rate holds the end", 2, 4, 7, -5.0f, false, 0.0f, 0.5f, 7, 0.0f},
        {"frames past the grid stay in it", 0, 0, 40, 10.0f, false, 0.0f, 0.3f, 9, 3.0f},
        {"frame numbers near the top do not wrap", 4294967290u, 4294967291u, 4294967295u, 10.0f, false, 0.0f,
         0.1f, 9, 0.5f},
        {"a huge step loops at once", 0, 4, 9, 10.0f, false, 0.0f, 1.0e9f, 0, -1.0f},
    };
    for (const oSCase& rCase : s_aCases)
    {
        // A new fixture per case, so neither time nor settings carry over.
        oSAnimFixture oFixture;
        oCUIAnimPicture& rPicture = *oFixture.m_pPicture;
        rPicture.m_uStartFrame = rCase.m_uStart;
        rPicture.m_uLoopStartFrame = rCase.m_uLoopStart;
        rPicture.m_uEndFrame = rCase.m_uEnd;
        rPicture.m_fFramesPerSecond = rCase.m_fRate;
        rPicture.m_bReverse = rCase.m_bReverse;
        rPicture.m_fTime = rCase.m_fStartTime;
        rPicture.Play();
        for (int i = 0; i < 10; ++i)
            oFixture.Frame(rCase.m_fStep);
        if (rCase.m_fTime >= 0.0f)
        {
            EXPECT_EQ(rPicture.GetFrame(), rCase.m_uFrame) << rCase.m_pName;
            // The tolerance takes up the rounding of ten added float steps.
            EXPECT_NEAR(rPicture.m_fTime, rCase.m_fTime, 1e-4) << rCase.m_pName;
        }
        else
        {
            // After a step of a thousand million seconds the exact phase means nothing in float,
            // but the time must still lie within the 1 second pass and the frame inside the loop.
            EXPECT_GE(rPicture.m_fTime, 0.0f) << rCase.m_pName;
            EXPECT_LE(rPicture.m_fTime, 1.0f) << rCase.m_pName;
            EXPECT_GE(rPicture.GetFrame(), 4u) << rCase.m_pName;
        }
    }
}

// One picture goes through the whole sequence, so each check depends on the steps before it. The
// event counter shows whether a desktop update reached the picture.
TEST(oCUIAnimPicture, TicksOnlyWhilePlayingAndShownAndRewindsWhenHidden)
{
    oSAnimFixture oFixture;
    oCUIAnimPicture& rPicture = *oFixture.m_pPicture;
    rPicture.m_oFrameDelegate.Set(nullptr, &CountFrameEvent);
    s_iFrameEvents = 0;
    oFixture.Frame(0.2f);
    EXPECT_EQ(rPicture.m_fTime, 0.0f) << "stopped when made";
    rPicture.Play();
    oFixture.Frame(0.2f);
    EXPECT_EQ(s_iFrameEvents, 1);
    // One update moves the time by the whole step and raises one event.
    EXPECT_FLOAT_EQ(rPicture.m_fTime, 0.2f);

    // The parent hidden: off the list and rewound.
    oFixture.m_pPanel->SetVisible(false, false);
    EXPECT_FALSE(rPicture.IsRegistered());
    EXPECT_EQ(rPicture.m_fTime, 0.0f);
    oFixture.Frame(0.2f);
    // The count stays at 1: a hidden picture gets no update, even though it was not stopped.
    EXPECT_EQ(s_iFrameEvents, 1);
    oFixture.m_pPanel->SetVisible(true, false);
    // Play is not called again. Hiding keeps the playing state, and showing the parent puts the
    // picture back on the list.
    EXPECT_TRUE(rPicture.IsRegistered());
    oFixture.Frame(0.2f);
    EXPECT_EQ(s_iFrameEvents, 2);

    // Without the restart the time stays as the parent hides.
    rPicture.m_bRestartOnGlobalVisibility = false;
    oFixture.m_pPanel->SetVisible(false, false);
    // The 0.2 comes from the single update since the last rewind.
    EXPECT_FLOAT_EQ(rPicture.m_fTime, 0.2f);
    oFixture.m_pPanel->SetVisible(true, false);
    // Hiding the picture itself rewinds all the same.
    rPicture.SetVisible(false, false);
    // The flag switched off above concerns the parents' visibility; hiding the picture itself does
    // not look at it.
    EXPECT_EQ(rPicture.m_fTime, 0.0f);
    rPicture.SetVisible(true, false);

    rPicture.Stop();
    // Stop takes the picture off the list at once, without waiting for the next update.
    EXPECT_FALSE(rPicture.IsRegistered());
    oFixture.Frame(0.2f);
    EXPECT_EQ(s_iFrameEvents, 2);

    // Taken from its parent or closed, a playing picture stops.
    rPicture.Play();
    // Removal detaches the picture without deleting it, so the reference stays usable and the
    // picture can be added again.
    oFixture.m_pPanel->RemoveChild(&rPicture);
    EXPECT_FALSE(rPicture.IsPlaying());
    EXPECT_FALSE(rPicture.IsRegistered());
    oFixture.m_pPanel->AddChild(&rPicture);
    // Needed because the removal ended playback and not just the registration.
    rPicture.Play();
    EXPECT_TRUE(rPicture.IsRegistered());
    rPicture.Close();
    EXPECT_FALSE(rPicture.IsPlaying());
    EXPECT_FALSE(rPicture.IsRegistered());
    oFixture.Frame(0.2f);
    // If closing has left the picture without a parent, nothing in the desktop's tree will free
    // it, so the test does. With a parent it must be left alone, or it would be deleted twice.
    if (!rPicture.GetParent())
        delete &rPicture;
}

TEST(oCUIAnimPicture, DrawsTheFramesCellOverItsClientArea)
{
    oSAnimFixture oFixture;
    oCUIAnimPicture& rPicture = *oFixture.m_pPicture;
    rPicture.SetPosition(10, 20);
    // The expected client area is 5 further in on each side: 32 by 32, starting at 15, 25.
    rPicture.SetSize(42, 42);
    rPicture.SetAlpha(0.5f);
    // 0.75 x 10 = 7.5 gives frame 7; 7 % 5 = 2 and 7 / 5 = 1, so the cell starts at pixel 64, 32
    // of the sheet.
    rPicture.m_fTime = 0.75f; // frame 7: column 2, row 1 of 32 by 32 cells
    oCAnimDrawer oDrawer;
    oDrawer.m_aiClipRect[2] = 400;
    oDrawer.m_aiClipRect[3] = 300;
    oFixture.m_oDesktop.Render(oDrawer);
    // Guards the call to back below, which is undefined on an empty vector.
    ASSERT_FALSE(oDrawer.m_vLog.empty());
    EXPECT_EQ(oDrawer.m_vLog.back(), "(64,32)-(96,64) at 15,25 32x32 alpha 0.5");

    // Nothing at a rate of 0, without a grid or a sized texture.
    for (int i = 0; i < 3; ++i)
    {
        // The end of this fixture clears the global calls, so the outer fixture must not be
        // rendered any more once the loop has begun.
        oSAnimFixture oOther;
        if (i == 0)
            oOther.m_pPicture->m_fFramesPerSecond = 0.0f;
        else if (i == 1)
            oOther.m_pPicture->m_iRows = 0;
        else
            oOther.m_pPicture->m_pTexture = &oOther;
        oCAnimDrawer oEmpty;
        oEmpty.m_aiClipRect[2] = 400;
        oEmpty.m_aiClipRect[3] = 300;
        oOther.m_oDesktop.Render(oEmpty);
        EXPECT_TRUE(oEmpty.m_vLog.empty()) << i;
    }
}
