#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCAutoPopPictureGs.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A game whose engine desktop is 800 x 600, with a clock the test moves.
class oCAutoPopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oDesktop.SetSize(800, 600);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        for (uint32_t uKey : {73u, 78u})
            oGetInputKeyState(uKey).Reset();
    }
    void TearDown() override
    {
        m_oGame.PopAllStates(m_oTime);
        m_oManager.m_vpDesktops.Clear();
        for (uint32_t uKey : {73u, 78u})
            oGetInputKeyState(uKey).Reset();
    }
    oCAutoPopPictureGs* PushPicture(float a_fFadeIn = 1.0f, float a_fHold = 1.0f, float a_fFadeOut = 1.0f)
    {
        auto* pState = oMetaNew<oCAutoPopPictureGs>();
        pState->SetFadeInTime(a_fFadeIn);
        pState->SetHoldTime(a_fHold);
        pState->SetFadeOutTime(a_fFadeOut);
        m_oGame.PushState(m_oTime, pState);
        return pState;
    }
    // One frame of a_fDelta seconds; the keys' frame flags are cleared
    // first, as the input module does.
    void Frame(float a_fDelta)
    {
        for (uint32_t uKey : {73u, 78u})
            oGetInputKeyState(uKey).Refresh(a_fDelta);
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        m_oGame.Update(m_oTime);
    }
    float ContentAlpha(oIAutoPopGs* a_pState) const { return a_pState->GetContentWindow()->m_fAlpha; }

    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    oIGame m_oGame;
    oSTime m_oTime;
};
} // namespace

// With the default second each, the picture fades in over 1 s, holds 1 s,
// fades out over 1 s and the stack pops the state in the frame it ends;
// the windows go with it.
TEST_F(oCAutoPopTest, ThePictureFadesInHoldsFadesOutAndEnds)
{
    oCAutoPopPictureGs* pState = PushPicture();
    ASSERT_NE(pState->GetBackground(), nullptr);
    EXPECT_EQ(pState->GetBackground()->GetParent(), &m_oDesktop);
    EXPECT_EQ(pState->GetContentWindow()->GetParent(), pState->GetBackground());
    EXPECT_EQ(ContentAlpha(pState), 0.0f);
    EXPECT_EQ(pState->GetBackground()->m_oTint, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    const float afAlphas[] = {0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (const float fAlpha : afAlphas)
    {
        Frame(0.5f);
        ASSERT_EQ(m_oGame.GetStateCount(), 1u);
        EXPECT_FLOAT_EQ(ContentAlpha(pState), fAlpha) << m_oTime.m_fTotal;
    }
    Frame(0.5f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(m_oDesktop.GetChildCount(), 0u);
}

// Phases of 0 are skipped: all three 0 end on the first update.
TEST_F(oCAutoPopTest, PhasesOfZeroAreSkipped)
{
    PushPicture(0.0f, 0.0f, 0.0f);
    Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    oCAutoPopPictureGs* pState = PushPicture(0.0f, 1.0f, 0.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(ContentAlpha(pState), 1.0f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

// A dismiss key must go down in a frame after the first one and after the
// minimum time: one held from before the push never dismisses.
TEST_F(oCAutoPopTest, ADismissKeyMustGoDownAfterTheFirstUpdateAndTheMinimumTime)
{
    oGetInputKeyState(73).ForcePress(0.0f); // Escape goes down as the pop-up comes
    oCAutoPopPictureGs* pState = PushPicture(10.0f, 10.0f, 10.0f);
    pState->SetMinimumTime(0.25f);
    m_oGame.Update(m_oTime); // the first update, Escape still stroke this frame
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    Frame(0.1f); // Escape held, not stroke
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    oGetInputKeyState(73).ForceRelease();
    Frame(0.1f);
    oGetInputKeyState(78).ForcePress(m_oTime.m_fTotal); // Space, before the minimum time
    m_oGame.Update(m_oTime);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    Frame(0.1f);
    oGetInputKeyState(78).ForcePress(m_oTime.m_fTotal); // Space again, past it
    m_oGame.Update(m_oTime);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

// A set dismiss query answers instead of the keys.
TEST_F(oCAutoPopTest, TheDismissQueryAnswersInsteadOfTheKeys)
{
    static bool s_bAnswer = false;
    oCAutoPopPictureGs* pState = PushPicture(10.0f, 10.0f, 10.0f);
    pState->SetDismissQuery({nullptr, [](void*) { return s_bAnswer; }});
    Frame(0.1f);
    oGetInputKeyState(73).ForcePress(m_oTime.m_fTotal);
    m_oGame.Update(m_oTime);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    s_bAnswer = true;
    Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

// Covered by another state, the pop-up keeps its alpha until it is the top
// again.
TEST_F(oCAutoPopTest, ACoveredPopUpKeepsItsAlpha)
{
    oCAutoPopPictureGs* pState = PushPicture();
    Frame(0.5f);
    oCAutoPopPictureGs* pAbove = PushPicture(10.0f, 10.0f, 10.0f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(ContentAlpha(pState), 0.5f);
    pAbove->RequestClose();
    Frame(0.5f); // the state above is popped; the pop-up is the top again
    Frame(0.25f);
    EXPECT_FLOAT_EQ(ContentAlpha(pState), 0.75f);
}

// The picture is fitted at the stored aspect ratio; one that names the
// default archive, or no desktop to show it on, ends the state at once.
TEST_F(oCAutoPopTest, ThePictureFitsItsRatioAndTheDefaultArchiveShowsNothing)
{
    oCAutoPopPictureGs* pState = oMetaNew<oCAutoPopPictureGs>();
    pState->SetAspectRatio(2.0f);
    m_oGame.PushState(m_oTime, pState);
    const oCUIWindow* pContent = pState->GetContentWindow();
    EXPECT_EQ(pContent->m_iWidth, 800);
    EXPECT_EQ(pContent->m_iHeight, 400);
    EXPECT_EQ(pContent->m_iY, 100);
    m_oGame.PopAllStates(m_oTime);

    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    pState = oMetaNew<oCAutoPopPictureGs>();
    pState->m_rPicture = oCResourceRef(oSStringRef(">DEFARCHIVE"), oSStringRef(">DEFRSC"), nullptr);
    m_oGame.PushState(m_oTime, pState);
    Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(m_oDesktop.GetChildCount(), 0u);
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();

    m_oManager.m_vpDesktops.Clear();
    PushPicture();
    Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}
