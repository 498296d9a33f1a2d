#include "Game/FrontEnd/oCGameLayerBounceCounter.h"
#include "Game/FrontEnd/oCGameLayerDialogueWindow.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCGameLayerMapLink.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"

#include "Engine/Game/Achievements/oCLocalAchievementsManager.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The links installed for one test and cleared after it.
class GameLayerFrontEndLinksTest : public ::testing::Test
{
protected:
    void SetUp() override { oInstallGameLayerFrontEndLinks(); }
    void TearDown() override { oUninstallGameLayerFrontEndLinks(); }
};

// Any object stands for a legacy map or gallery: the links never look into it.
IKBaseClass* FrontEndLinksFakeObject(int& a_rStorage)
{
    return reinterpret_cast<IKBaseClass*>(&a_rStorage);
}

int s_iFrontEndLinksCleared = 0;
void FrontEndLinksClearCollection(IKBaseClass*)
{
    ++s_iFrontEndLinksCleared;
}
} // namespace

TEST_F(GameLayerFrontEndLinksTest, TheMapRecordsItselfAndItsListenersHearTheReadyValueInOrder)
{
    int iMap = 0;
    oCGameLayerMapLink& rLink = oGetGameLayerMapLink();
    std::vector<std::string> vsHeard;
    int iSecond = 0;
    rLink.AddReadyListener([&](int a_i) {
        vsHeard.push_back("first " + std::to_string(a_i));
        // Removes the next listener before its turn, and adds one that this
        // walk must not reach.
        rLink.RemoveReadyListener(iSecond);
        rLink.AddReadyListener([&](int a_j) { vsHeard.push_back("late " + std::to_string(a_j)); });
    });
    iSecond = rLink.AddReadyListener([&](int) { vsHeard.push_back("second"); });
    rLink.AddReadyListener([&](int a_i) { vsHeard.push_back("third " + std::to_string(a_i)); });

    KMapLinkSetMap(FrontEndLinksFakeObject(iMap), &FrontEndLinksClearCollection);
    KMapLinkNotifyReady(1);
    EXPECT_EQ(rLink.GetMap(), FrontEndLinksFakeObject(iMap));
    EXPECT_EQ(vsHeard, (std::vector<std::string>{"first 1", "third 1"}));
    EXPECT_EQ(rLink.GetReadyListenerCount(), 3u);

    // The collection screen clears the map's collection bit while a map is
    // there, and nothing once it is released.
    s_iFrontEndLinksCleared = 0;
    rLink.OnCollectionScreenOpened();
    EXPECT_EQ(s_iFrontEndLinksCleared, 1);
    KMapLinkSetMap(nullptr, &FrontEndLinksClearCollection);
    rLink.OnCollectionScreenOpened();
    EXPECT_EQ(s_iFrontEndLinksCleared, 1);
    EXPECT_EQ(rLink.GetMap(), nullptr);
}

// A listener that clears the link (the front end going back to new) and
// adds two: the notice reaches neither the listeners it cleared nor the
// new ones, whatever handles they get; the next notice reaches the new ones.
TEST_F(GameLayerFrontEndLinksTest, AListenerThatClearsTheLinkAndAddsListenersEndsTheNotice)
{
    oCGameLayerMapLink& rLink = oGetGameLayerMapLink();
    std::vector<std::string> vsHeard;
    bool bCleared = false;
    rLink.AddReadyListener([&](int) {
        vsHeard.push_back("first");
        if (bCleared)
            return;
        bCleared = true;
        rLink.Clear();
        rLink.AddReadyListener([&](int) { vsHeard.push_back("new one"); });
        rLink.AddReadyListener([&](int) { vsHeard.push_back("new two"); });
    });
    rLink.AddReadyListener([&](int) { vsHeard.push_back("second"); });
    rLink.AddReadyListener([&](int) { vsHeard.push_back("third"); });
    rLink.NotifyReady(1);
    EXPECT_EQ(vsHeard, (std::vector<std::string>{"first"}));
    EXPECT_EQ(rLink.GetReadyListenerCount(), 2u);
    vsHeard.clear();
    rLink.NotifyReady(2);
    EXPECT_EQ(vsHeard, (std::vector<std::string>{"new one", "new two"}));
}

TEST_F(GameLayerFrontEndLinksTest, TheMapReadsTheMenuFlagAndTheLeaveRequestTheFrontEndSets)
{
    oCGameLayerMapLink& rLink = oGetGameLayerMapLink();
    EXPECT_EQ(KMapLinkMenuFlag(), 0);
    EXPECT_EQ(KMapLinkLeaveRequest(), 0);
    rLink.SetMapMenuFlag(1);
    rLink.SetLeaveMapRequest(2);
    EXPECT_EQ(KMapLinkMenuFlag(), 1);
    EXPECT_EQ(KMapLinkLeaveRequest(), 2);
    // Uninstalled, the table reads 0 and the link is back to new.
    oUninstallGameLayerFrontEndLinks();
    EXPECT_EQ(KMapLinkMenuFlag(), 0);
    EXPECT_EQ(rLink.GetMapMenuFlag(), 0);
    EXPECT_EQ(rLink.GetReadyListenerCount(), 0u);
}

TEST_F(GameLayerFrontEndLinksTest, TwentyBouncesGrantTheAchievementOnceAndStartTheCountAgain)
{
    oCLocalAchievementsManager oManager(true);
    oCGameLayerBounceCounter oCounter;
    int iBumper = 0;
    for (int i = 0; i < 19; ++i)
        oCounter.Record(&iBumper);
    EXPECT_EQ(oCounter.GetRecordCount(), 19u);
    EXPECT_EQ(oCounter.GetGrantCount(), 0u);
    EXPECT_TRUE(oManager.GetUnlockedNames().IsEmpty());

    oCounter.Record(&iBumper);
    EXPECT_EQ(oCounter.GetRecordCount(), 0u);
    EXPECT_EQ(oCounter.GetGrantCount(), 1u);
    ASSERT_EQ(oManager.GetUnlockedNames().Count(), 1u);
    EXPECT_STREQ(oManager.GetUnlockedNames()[0].GetText(), oCGameLayerBounceCounter::AchievementName);

    // Twenty more fill the list again; the achieved state asks no new unlock.
    for (int i = 0; i < 20; ++i)
        oCounter.Record(&iBumper);
    EXPECT_EQ(oCounter.GetGrantCount(), 2u);
    EXPECT_EQ(oManager.GetUnlockedNames().Count(), 1u);
}

TEST_F(GameLayerFrontEndLinksTest, ABumperBounceReachesTheCounterThroughTheTable)
{
    oCGameLayerBounceCounter& rCounter = oGetGameLayerBounceCounter();
    rCounter.Clear();
    int iBumper = 0;
    KBounceRecorded(&iBumper);
    KBounceRecorded(&iBumper);
    EXPECT_EQ(rCounter.GetRecordCount(), 2u);
    oUninstallGameLayerFrontEndLinks();
    EXPECT_EQ(rCounter.GetRecordCount(), 0u);
    // Without the front end a bounce is only recorded.
    KSetCallRecording(true);
    KTakeRecordedCalls();
    KBounceRecorded(&iBumper);
    EXPECT_EQ(KTakeRecordedCalls(), (std::vector<std::string>{"FrontEnd.Bounce"}));
    KSetCallRecording(false);
    EXPECT_EQ(rCounter.GetRecordCount(), 0u);
}

TEST_F(GameLayerFrontEndLinksTest, TheGalleryReadsAndClearsTheDialogsAnswerAndItsModalState)
{
    oCGameLayerGalleryDialog& rDialog = oGetGameLayerGalleryDialog();
    int iGallery = 0;
    KGalleryDialogSetCurrent(FrontEndLinksFakeObject(iGallery));
    EXPECT_EQ(rDialog.GetCurrentGallery(), FrontEndLinksFakeObject(iGallery));

    rDialog.Open();
    EXPECT_EQ(KGalleryDialogModal(), 1);
    EXPECT_EQ(KGalleryDialogAnswer(), 0u);
    rDialog.Answer(true);
    EXPECT_EQ(KGalleryDialogModal(), 0);
    EXPECT_EQ(KGalleryDialogAnswer(), KGalleryDialogConfirmed);
    rDialog.Answer(false);
    EXPECT_EQ(KGalleryDialogAnswer(), KGalleryDialogConfirmed | KGalleryDialogDeclined);
    // Each flag is cleared on its own.
    KGalleryDialogClear(KGalleryDialogConfirmed);
    EXPECT_EQ(KGalleryDialogAnswer(), KGalleryDialogDeclined);
    KGalleryDialogClear(KGalleryDialogDeclined);
    EXPECT_EQ(KGalleryDialogAnswer(), 0u);

    KGalleryDialogSetCurrent(nullptr);
    EXPECT_EQ(rDialog.GetCurrentGallery(), nullptr);
    // The front end's bits and the table's are the same.
    EXPECT_EQ(+oCGameLayerGalleryDialog::Confirmed, +KGalleryDialogConfirmed);
    EXPECT_EQ(+oCGameLayerGalleryDialog::Declined, +KGalleryDialogDeclined);
}

TEST_F(GameLayerFrontEndLinksTest, TheDialogueWindowsShowWhileAnyBitOfTheWordIsSet)
{
    oCUIWindow oFirst, oSecond;
    oFirst.m_fFadeDuration = oSecond.m_fFadeDuration = 0.5f;
    oFirst.SetVisible(false, true);
    oSecond.SetVisible(false, true);
    oCGameLayerDialogueWindow& rWindow = oGetGameLayerDialogueWindow();
    rWindow.SetWindows(&oFirst, &oSecond);

    struct Step
    {
        int m_iBit;
        bool m_bSet;
        std::uint32_t m_uWord;
        bool m_bShown;
    };
    const Step aSteps[] = {
        {0, true, 0x1, true},   // the clue man shows the window
        {3, true, 0x9, true},   //
        {0, false, 0x8, true},  // still one bit set
        {40, true, 0x8, true},  // no such bit: nothing changes
        {-1, false, 0x8, true}, //
        {3, false, 0x0, false}, // the last bit hides both
    };
    for (const Step& rStep : aSteps)
    {
        KDialogueWindowBit(rStep.m_iBit, rStep.m_bSet);
        EXPECT_EQ(rWindow.GetWord(), rStep.m_uWord) << rStep.m_iBit;
        EXPECT_EQ(oFirst.IsVisible(), rStep.m_bShown) << rStep.m_iBit;
        EXPECT_EQ(oSecond.IsVisible(), rStep.m_bShown) << rStep.m_iBit;
        // Immediately: the opacity is there at once, no fade.
        EXPECT_FLOAT_EQ(oFirst.m_fAlpha, rStep.m_bShown ? oFirst.m_fFullAlpha : 0.0f) << rStep.m_iBit;
    }

    KDialogueWindowBit(5, true);
    KDialogueWindowBit(6, true);
    KDialogueWindowHide();
    EXPECT_EQ(rWindow.GetWord(), 0u);
    EXPECT_FALSE(oFirst.IsVisible());

    // Windows handed over while the word is set are shown at once.
    KDialogueWindowBit(0, true);
    oCUIWindow oThird;
    oThird.SetVisible(false, true);
    rWindow.SetWindows(&oThird, nullptr);
    EXPECT_TRUE(oThird.IsVisible());

    KDialogueWindowPanel(0x80FF0000u, -12.5f);
    EXPECT_EQ(rWindow.GetPanelColour(), 0x80FF0000u);
    EXPECT_FLOAT_EQ(rWindow.GetPanelOffset(), -12.5f);
    rWindow.SetWindows(nullptr, nullptr);
}

TEST(GameLayerFrontEndLinksUninstalledTest, TheLegacySideRecordsItsCallsAndReadsZeroWithoutTheFrontEnd)
{
    int iObject = 0;
    KSetCallRecording(true);
    KTakeRecordedCalls();
    KMapLinkSetMap(FrontEndLinksFakeObject(iObject), nullptr);
    KMapLinkNotifyReady(1);
    KMapLinkSetMap(nullptr, nullptr);
    KGalleryDialogSetCurrent(FrontEndLinksFakeObject(iObject));
    KGalleryDialogClear(KGalleryDialogConfirmed);
    KDialogueWindowBit(0, true);
    KDialogueWindowHide();
    EXPECT_EQ(KTakeRecordedCalls(),
              (std::vector<std::string>{"FrontEnd.SetMap", "FrontEnd.MapReady(1)", "FrontEnd.ClearMap",
                                        "FrontEnd.SetGallery", "FrontEnd.GalleryClear(1)", "FrontEnd.DialogueBit(0,1)",
                                        "FrontEnd.DialogueHide"}));
    KSetCallRecording(false);
    EXPECT_EQ(KGalleryDialogAnswer(), 0u);
    EXPECT_EQ(KGalleryDialogModal(), 0);
    EXPECT_EQ(oGetGameLayerMapLink().GetMap(), nullptr);
}
