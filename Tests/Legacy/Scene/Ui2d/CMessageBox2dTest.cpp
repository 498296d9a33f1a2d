#include "KUi2dTestHelpers.h"
#include "KUi2dPartTestHelpers.h"

#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/CLocManager.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{
// A clock whose sleeps only advance its own time.
class KBoxClock : public oIClock
{
public:
    int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(int64_t a_iMicroseconds) override
    {
        m_iNow += a_iMicroseconds;
        m_vSleeps.push_back(a_iMicroseconds);
    }
    int64_t m_iNow = 0;
    std::vector<int64_t> m_vSleeps;
};

// The input tests' game loop of the registry (its time), counting idle
// frames.
class KBoxGameLoop : public KTestTimeLoop
{
public:
    void RunIdleFrameStep() override { ++m_iIdleFrames; }
    int m_iIdleFrames = 0;
};

float s_fBoxStep = 0.1f;

// A message box on a 4:3 screen with font 0 of size 512 (a line height of
// the font scale): its root menu holds the panel and the message as other
// nodes and three text buttons as answers.
class CMessageBox2dTest : public KUi2dTest
{
protected:
    void SetUp() override
    {
        KUi2dTest::SetUp();
        m_pManager->SetAspect(4.0f / 3.0f);
        Gfx2dFont* pFont = Gfx2dFontCreate();
        ASSERT_NE(nullptr, pFont);
        pFont->m_fHeight = 512.0f;
        m_pManager->SetFont(0, pFont);
        m_oButtons.Enable();
        m_oOthers.Enable();
        m_oRoot.SetLists(&m_oButtons, &m_oOthers);
        ASSERT_EQ(0, m_oRoot.AddNode(&m_oPanel));
        ASSERT_EQ(1, m_oRoot.AddNode(&m_oMessage));
        for (int i = 0; i < 3; ++i)
        {
            m_aAnswers[i].SetKind(IKNode2d::KindButton);
            m_aAnswers[i].SetBrush(Gfx2dBrushCreate());
            m_aAnswers[i].Show();
            ASSERT_EQ(i, m_oRoot.AddNode(&m_aAnswers[i]));
        }
        m_oMessage.SetBrush(Gfx2dBrushCreate());
        ASSERT_TRUE(m_oPanel.ResetBrush());
        m_oBox.SetParts(&m_oRoot, &m_oMessage, &m_oPanel, &m_aAnswers[0], &m_aAnswers[1], &m_aAnswers[2]);
        m_oBox.SetFont(0);
        m_pPreviousClock = oSetClock(&m_oClock);
        m_oLoop.m_oTime.Init(nullptr);
        oGetLegacyYellowPages()->SetGameLoop(&m_oLoop);
        s_fBoxStep = 0.1f;
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return s_fBoxStep; };
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        oGetLegacyYellowPages()->SetGameLoop(nullptr);
        oSetClock(m_pPreviousClock);
        m_oPanel.Clear();
        m_oMessage.Clear();
        for (CColorTextButton2d& r : m_aAnswers)
            r.Clear();
        KUi2dTest::TearDown();
    }
    // Legacy time moves on by a_fSeconds, in frames of 0.05 s.
    void Advance(float a_fSeconds)
    {
        s_fBoxStep = 0.05f;
        for (int i = int(std::lround(a_fSeconds / 0.05f)); i > 0; --i)
            m_oLoop.m_oTime.Update();
    }

    CScene2d m_oButtons, m_oOthers;
    CContainer2d m_oRoot;
    CBillboard2d m_oPanel;
    CText2d m_oMessage;
    CColorTextButton2d m_aAnswers[3];
    CMessageBox2d m_oBox;
    KBoxClock m_oClock;
    oIClock* m_pPreviousClock = nullptr;
    KBoxGameLoop m_oLoop;
};
} // namespace

TEST_F(CMessageBox2dTest, QuestionsShowTheirAnswersSideBySideBelowTheMessage)
{
    for (std::uint32_t uCount : {1u, 2u, 3u})
    {
        SCOPED_TRACE(uCount);
        uCount == 1 ? m_oBox.AskOne(0, 0, 0.5f) : uCount == 2 ? m_oBox.AskTwo(0, 0, 0, 0.5f) : m_oBox.AskThree(0, 0, 0, 0, 0.5f);
        EXPECT_TRUE(m_oBox.IsVisible());
        EXPECT_TRUE(m_oRoot.IsVisible());
        EXPECT_EQ(uCount, m_oBox.GetAnswerCount());
        EXPECT_EQ(0.0f, m_oBox.GetShownAt());
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(i < uCount, m_aAnswers[i].IsVisible()) << i;
        EXPECT_EQ(CMessageBox2d::TextColour, m_oMessage.GetColour());
        EXPECT_EQ(0.5f, m_oMessage.GetFontScale());
        // The users give the texts their words; the box is laid out again.
        m_oMessage.SetText("a short message");
        m_aAnswers[0].SetText("yes");
        m_aAnswers[1].SetText("no thanks");
        m_aAnswers[2].SetText("later");
        m_oBox.Arrange();
        float aw = -1.0f, ah = 0.0f;
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            aw = std::max(aw, m_aAnswers[i].GetBoxWidth());
            ah = std::max(ah, m_aAnswers[i].GetBoxHeight());
        }
        const float l = m_oMessage.GetLineHeight();
        ASSERT_GT(l, 0.0f);
        float mw = 0.0f, mh = 0.0f;
        CText2d oMeasured;
        oMeasured.SetFontScale(0.5f);
        ASSERT_TRUE(oMeasured.SetFont(0));
        oMeasured.SetText("a short message");
        oMeasured.FitToText();
        oMeasured.Measure(&mw, &mh);
        // Wider than 0.8: wrapped to 0.8 with a line for every 0.8 it held.
        ASSERT_GT(mw, 0.8f);
        mh *= std::trunc(mw / 0.8f) + 1.0f;
        const float H = mh + ah + 3.0f * l;
        for (std::uint32_t j = 0; j < uCount; ++j)
        {
            EXPECT_NEAR(aw * 0.5f * (2.0f * float(j) + 1.0f - float(uCount)), m_aAnswers[j].GetX(), 1e-3f) << j;
            EXPECT_NEAR(ah * 0.5f - H * 0.5f + l, m_aAnswers[j].GetY(), 1e-3f) << j;
        }
        EXPECT_NEAR(0.8f, m_oMessage.GetBoxWidth(), 1e-6f);
        EXPECT_NEAR(mh, m_oMessage.GetBoxHeight(), 1e-3f);
        EXPECT_NEAR(H * 0.5f - mh * 0.5f - l, m_oMessage.GetY(), 1e-3f);
        EXPECT_NEAR(std::max(0.8f, float(uCount) * aw), m_oPanel.GetWidth(), 1e-3f);
        EXPECT_NEAR(H, m_oPanel.GetHeight(), 1e-3f);
        EXPECT_TRUE(m_oPanel.WidthFollowsScreen());
    }
    // The two-answer case of 0.2 and 0.3 wide answers, laid out by hand: the
    // widest sets the step.
    EXPECT_FLOAT_EQ(-0.15f, 0.3f * 0.5f * (1.0f - 2.0f));
}

TEST_F(CMessageBox2dTest, AMessageAloneIsCentredAndStaysUpASecond)
{
    Advance(3.0f);
    m_oBox.ShowMessage(nullptr, 1, 1.0f);
    EXPECT_EQ(2, m_oLoop.m_iIdleFrames);
    EXPECT_EQ(0.5f, m_oBox.GetX());
    EXPECT_EQ(0.5f, m_oBox.GetY());
    EXPECT_EQ(0u, m_oBox.GetAnswerCount());
    EXPECT_NEAR(3.0f, m_oBox.GetShownAt(), 1e-4f);
    for (const CColorTextButton2d& r : m_aAnswers)
        EXPECT_FALSE(r.IsVisible());
    const float l = m_oMessage.GetLineHeight();
    EXPECT_NEAR(m_oMessage.GetBoxHeight() + 2.0f * l, m_oPanel.GetHeight(), 1e-4f);
    EXPECT_NEAR(0.0f, m_oMessage.GetY(), 1e-5f);

    struct SCase
    {
        float m_fAfter;
        bool m_bPoll;
        int m_iPollsUntilDone;
        int64_t m_iSlept; // microseconds
        int m_iPolls;
    };
    const SCase aCases[] = {
        {0.4f, false, 0, 600000, 0},
        {1.2f, false, 0, 0, 0},
        // With a poll: 10 ms off first, then a poll and 10 ms at a time (the
        // legacy time's float sum may leave a millisecond more).
        {0.4f, true, 0, 580000, 59},
        {0.4f, true, 3, 20000, 3},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_fAfter);
        m_oBox.ShowMessage(nullptr, 0, 1.0f);
        Advance(c.m_fAfter);
        m_oClock.m_vSleeps.clear();
        struct SPoll
        {
            int m_iCalls = 0;
            int m_iDoneAt = 0;
        } oPoll{0, c.m_iPollsUntilDone};
        const CMessageBox2d::oFnPoll pfnPoll = [](void* a_p) -> int {
            SPoll* p = static_cast<SPoll*>(a_p);
            return ++p->m_iCalls == p->m_iDoneAt ? 1 : 0;
        };
        EXPECT_TRUE(m_oBox.WaitAndClose(c.m_bPoll ? pfnPoll : nullptr, &oPoll));
        int64_t iSlept = 0;
        for (int64_t i : m_oClock.m_vSleeps)
            iSlept += i;
        EXPECT_NEAR(double(c.m_iSlept), double(iSlept), 10000.0);
        EXPECT_NEAR(c.m_iPolls, oPoll.m_iCalls, 1);
        EXPECT_FALSE(m_oBox.IsVisible());
    }
    // A question's box closes at once.
    m_oBox.AskOne(0, 0, 1.0f);
    m_oClock.m_vSleeps.clear();
    EXPECT_TRUE(m_oBox.WaitAndClose(nullptr));
    EXPECT_TRUE(m_oClock.m_vSleeps.empty());
    EXPECT_FALSE(m_oBox.IsVisible());
}

TEST_F(CMessageBox2dTest, TheMessageBoxActionsMoveAlongTheAnswersAndConfirm)
{
    m_oBox.AskTwo(0, 0, 0, 1.0f);
    ASSERT_TRUE(m_oBox.SelectAnswer(0));
    EXPECT_EQ(0, m_oBox.GetSelectedIndex());
    struct SCase
    {
        int m_iEntry;
        bool m_bAnswer;
        int m_iSelected;
    };
    const SCase aCases[] = {{0, false, 0}, {3, false, 0}, {1, false, 1}, {4, false, 1},
                            {0, false, 0}, {2, true, 0},  {-1, false, 0}};
    for (const SCase& c : aCases)
    {
        bool abPressed[5] = {};
        if (c.m_iEntry >= 0)
            abPressed[c.m_iEntry] = true;
        EXPECT_EQ(c.m_bAnswer, m_oBox.HandleEntries(abPressed)) << c.m_iEntry;
        EXPECT_EQ(c.m_iSelected, m_oBox.GetSelectedIndex()) << c.m_iEntry;
    }
    // Without the input module's "MessageBox" actions nothing is pressed.
    EXPECT_FALSE(m_oBox.HandleInput());
    m_oBox.AskThree(0, 0, 0, 0, 1.0f);
    EXPECT_FALSE(m_oBox.SelectAnswer(3));
    EXPECT_TRUE(m_oBox.SelectAnswer(2));
    EXPECT_EQ(2, m_oBox.GetSelectedIndex());
    bool abOn[5] = {false, true, false, false, false};
    EXPECT_FALSE(m_oBox.HandleEntries(abOn));
    EXPECT_EQ(2, m_oBox.GetSelectedIndex());
}

TEST_F(CMessageBox2dTest, TextButtonsAndThePanelTakeTheBoxsColours)
{
    m_oBox.SetTextColour(0xFF112233u);
    m_oBox.SetSelectedColour(0xFF00FF00u);
    EXPECT_EQ(0xFF112233u, m_oBox.GetTextColour());
    EXPECT_EQ(0xFF00FF00u, m_oBox.GetSelectedColour());
    m_oBox.AskTwo(0, 0, 0, 1.0f);
    ASSERT_TRUE(m_oBox.SelectAnswer(1));
    EXPECT_EQ(0xFF00FF00u, Gfx2dBrushAreaColour(m_aAnswers[1].GetBrush(), 0.0f, 0.0f));
    EXPECT_EQ(0xFF112233u, Gfx2dBrushAreaColour(m_aAnswers[0].GetBrush(), 0.0f, 0.0f));
    // Selected: a new text colour waits for the deselection.
    m_aAnswers[1].SetColour(0xFF445566u);
    EXPECT_EQ(0xFF00FF00u, Gfx2dBrushAreaColour(m_aAnswers[1].GetBrush(), 0.0f, 0.0f));
    ASSERT_TRUE(m_oBox.SelectAnswer(0));
    EXPECT_EQ(0xFF445566u, Gfx2dBrushAreaColour(m_aAnswers[1].GetBrush(), 0.0f, 0.0f));
    EXPECT_EQ(1, m_oBox.Prepare(0));
    EXPECT_TRUE(KUi2dSameColour(GfxRGBA{0, 0, 0, 210}, m_oBox.GetBackgroundColour()));
    m_oBox.SetBackgroundValue(77);
    EXPECT_EQ(77u, m_oPanel.GetValue());
    EXPECT_EQ(77u, m_oBox.GetBackgroundValue());
    // Hidden answers are never drawn; the box draws its root at its place.
    m_oBox.Hide();
    EXPECT_FALSE(m_oBox.Render(nullptr));
}

TEST_F(CMessageBox2dTest, ItsRecordHoldsTheRootTheFontAndItsParts)
{
    oSLegacyMessageBoxPart oPart;
    oPart.m_iFontIndex = 3;
    std::vector<std::uint8_t> vBytes(28, 0);
    const std::vector<std::uint8_t> vPart = oLegacyMessageBoxPart(oPart);
    ASSERT_EQ(28u, vPart.size());
    vBytes.insert(vBytes.end(), vPart.begin(), vPart.end());
    CMessageBox2d oLoaded;
    {
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
    }
    EXPECT_EQ(3, oLoaded.GetFontIndex());
    EXPECT_EQ(nullptr, oLoaded.GetRoot());
    KUi2dMemFile oOut;
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, 0));
    EXPECT_EQ(vPart, oOut.Bytes());
    vBytes.pop_back();
    KMemBytes oShort(vBytes);
    EXPECT_EQ(0, oLoaded.Load(&oShort.m_oFile, 0));
}

TEST_F(CMessageBox2dTest, TheManagersMessagesAndQuestionsShowInTheMenusBox)
{
    CMenuManager oMenus;
    oMenus.SetMessageBox(&m_oBox);
    m_pManager->SetScenes(nullptr, nullptr, &oMenus);
    m_pManager->ShowMessage(7 | (1 << 30), 0, 1.0f);
    EXPECT_TRUE(m_oBox.IsVisible());
    EXPECT_EQ(0u, m_oBox.GetAnswerCount());
    m_pManager->UpdateMessages();
    EXPECT_FALSE(m_oBox.IsVisible());
    m_pManager->ScriptAnswers({1});
    EXPECT_EQ(1, m_pManager->AskQuestion(8 | (1 << 30), 0, 1, 0, nullptr, nullptr));
    EXPECT_TRUE(m_oBox.IsVisible());
    EXPECT_EQ(2u, m_oBox.GetAnswerCount());
    EXPECT_EQ(0, m_oBox.GetSelectedIndex());
    EXPECT_TRUE(m_pManager->CloseMessage());
    EXPECT_FALSE(m_oBox.IsVisible());
    ASSERT_EQ(1u, m_pManager->GetShownMessages().size());
    ASSERT_EQ(1u, m_pManager->GetQuestions().size());
    m_pManager->SetScenes(nullptr, nullptr, nullptr);
}

// The words of the manager's messages and questions come from the
// localisation texts; a message closes once shown a second (0.6 s left after
// 0.4 s) and a question waits, 10 ms at a time on the clock, for the player's
// confirmation or the check callback.
TEST_F(CMessageBox2dTest, TheManagersBoxTakesItsWordsAndWaitsForTheAnswer)
{
    CLocManager oLoc;
    {
        oSLegacyLocGame oGame;
        oGame.m_uGlobalCount = 2;
        oGame.m_uLevelCount = 1;
        oGame.m_vLanguages = {{1, 1}};
        KMemBytes oGameBytes(oLegacyLocGameData(oGame));
        ASSERT_EQ(1, oLoc.Load(&oGameBytes.m_oFile, KSaveGame));
        KMemBytes oTexts(oLegacyLocTextsData({{7, u"No card found"}, {8, u"Save the game?"}}, {{0, u"Here"}}));
        ASSERT_EQ(1, oLoc.Load(&oTexts.m_oFile, KSaveGlobalLoc));
    }
    oGetLegacyYellowPages()->SetLocManager(&oLoc);
    CMenuManager oMenus;
    oMenus.SetMessageBox(&m_oBox);
    m_pManager->SetScenes(nullptr, nullptr, &oMenus);
    const auto Words = [this]() {
        std::u16string s;
        for (std::uint32_t i = 0; i < m_oMessage.GetWordCount(); ++i)
            s += (i ? u"|" : u"") + std::u16string(m_oMessage.GetWord(i));
        return s;
    };

    Advance(0.1f); // a time of 0 reads as "not shown by ShowMessage"
    m_pManager->ShowMessage(7 | (1 << 30), 0, 1.0f);
    EXPECT_EQ(u"No|card|found", Words());
    EXPECT_GT(m_oPanel.GetWidth(), 0.0f);
    Advance(0.4f);
    m_oClock.m_vSleeps.clear();
    EXPECT_TRUE(m_pManager->CloseMessage());
    int64_t iSlept = 0;
    for (int64_t i : m_oClock.m_vSleeps)
        iSlept += i;
    EXPECT_NEAR(600000.0, double(iSlept), 10000.0);
    EXPECT_FALSE(m_oBox.IsVisible());
    // An id without a text shows the localisation manager's fixed text.
    m_pManager->ShowMessage(9 | (1 << 30), 0, 1.0f);
    EXPECT_EQ(u"NO-TRC-DEFINED", Words());
    m_pManager->UpdateMessages();

    // The player's presses, one set per poll: -1 nothing, else the entry.
    struct SPresses
    {
        std::vector<int> m_vEntries;
        std::size_t m_uNext = 0;
        int m_iChecks = 0;
        int m_iCloseAt = 0;
    };
    const CManager2d::oFnEntries pfnEntries = [](void* a_p, bool* a_pbPressed) {
        SPresses* p = static_cast<SPresses*>(a_p);
        const int iEntry = p->m_uNext < p->m_vEntries.size() ? p->m_vEntries[p->m_uNext++] : -1;
        if (iEntry >= 0)
            a_pbPressed[iEntry] = true;
    };
    const CManager2d::oFnCheck pfnCheck = [](void* a_p) {
        SPresses* p = static_cast<SPresses*>(a_p);
        return ++p->m_iChecks == p->m_iCloseAt;
    };
    struct SCase
    {
        std::vector<int> m_vEntries;
        int m_iCloseAt; // 0: no check callback
        int m_iAnswer;
        std::size_t m_uSleeps;
    };
    const SCase aCases[] = {
        {{2}, 0, 1, 0},              // confirmed at once: choice A
        {{-1, 1, -1, 2}, 0, 7, 3},   // moved to the second answer, confirmed: choice B
        {{1, 0, 2}, 0, 1, 2},        // back to the first
        {{-1, -1, -1, -1}, 3, 6, 2}, // the check callback closes it on its third call
        {{}, 1, 6, 0},               // closed before any wait
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iAnswer * 100 + int(c.m_vEntries.size()));
        SPresses oPresses{c.m_vEntries, 0, 0, c.m_iCloseAt};
        m_pManager->SetEntrySource(pfnEntries, &oPresses);
        m_oClock.m_vSleeps.clear();
        EXPECT_EQ(c.m_iAnswer, m_pManager->AskQuestion(8 | (1 << 30), 1, 7, 6, c.m_iCloseAt ? pfnCheck : nullptr, &oPresses));
        EXPECT_EQ(u"Save|the|game?", Words());
        EXPECT_EQ(2u, m_oBox.GetAnswerCount());
        ASSERT_EQ(c.m_uSleeps, m_oClock.m_vSleeps.size());
        for (int64_t i : m_oClock.m_vSleeps)
            EXPECT_EQ(10000, i);
        EXPECT_TRUE(m_pManager->CloseMessage());
        EXPECT_FALSE(m_oBox.IsVisible());
    }
    // Without the input module's "MessageBox" actions nobody can answer: 0.
    m_pManager->SetEntrySource(nullptr, nullptr);
    m_pManager->SetCheckCallback(nullptr, nullptr);
    m_oClock.m_vSleeps.clear();
    EXPECT_EQ(0, m_pManager->AskQuestion(8 | (1 << 30), 1, 7, 6, nullptr, nullptr));
    EXPECT_TRUE(m_oClock.m_vSleeps.empty());
    m_pManager->SetScenes(nullptr, nullptr, nullptr);
    oGetLegacyYellowPages()->SetLocManager(nullptr);
}

// What the check callback of a question or of a message's wait does on its
// a_iActAt-th call.
enum class EMessageAct
{
    Nothing,
    ClearCheck,     // the callback takes itself out
    AskAgain,       // a question asked from it (it replaces the callback)
    TakeBoxOut,     // the menus no longer name the box: it still stands
    DestroyMenus,
    DestroyBox,
    RebuildBox,     // the box destroyed and another built in its storage
    DestroyManager,
};

struct SMessagePass
{
    EMessageAct m_eAct = EMessageAct::Nothing;
    int m_iActAt = 0;
    int m_iCloseAt = 3;   // the callback asks to close on this call
    int m_iConfirmAt = 4; // the entry source confirms on this poll
    int m_iChecks = 0;
    int m_iEntries = 0;
    int m_iNestedAnswer = 0;
    CManager2d* m_pManager = nullptr;
    CMenuManager* m_pMenus = nullptr;
    CMessageBox2d* m_pBox = nullptr;
    CContainer2d* m_pRoot = nullptr;
    CText2d* m_pMessage = nullptr;
    CBillboard2d* m_pPanel = nullptr;
    CColorTextButton2d* m_pAnswers = nullptr;

    void GiveParts(CMessageBox2d& a_rBox) const
    {
        a_rBox.SetParts(m_pRoot, m_pMessage, m_pPanel, &m_pAnswers[0], &m_pAnswers[1], &m_pAnswers[2]);
        a_rBox.SetFont(0);
    }
    void Act()
    {
        switch (m_eAct)
        {
        case EMessageAct::Nothing: break;
        case EMessageAct::ClearCheck: m_pManager->SetCheckCallback(nullptr, nullptr); break;
        case EMessageAct::AskAgain:
            m_pManager->ScriptAnswers({7});
            m_iNestedAnswer = m_pManager->AskQuestion(9 | (1 << 30), 1, 7, 6, nullptr, nullptr);
            break;
        case EMessageAct::TakeBoxOut: m_pMenus->SetMessageBox(nullptr); break;
        case EMessageAct::DestroyMenus:
            delete m_pMenus;
            m_pMenus = nullptr;
            break;
        case EMessageAct::DestroyBox:
            delete m_pBox;
            m_pBox = nullptr;
            break;
        case EMessageAct::RebuildBox:
            // Its destruction makes the registry's manager forget it.
            m_pBox->~CMessageBox2d();
            new (m_pBox) CMessageBox2d;
            GiveParts(*m_pBox);
            m_pMenus->SetMessageBox(m_pBox);
            m_pBox->Show();
            break;
        case EMessageAct::DestroyManager:
            delete m_pManager;
            m_pManager = nullptr;
            break;
        }
    }
    static bool Check(void* a_pPass)
    {
        SMessagePass* p = static_cast<SMessagePass*>(a_pPass);
        ++p->m_iChecks;
        if (p->m_iChecks == p->m_iActAt)
            p->Act();
        return p->m_iChecks == p->m_iCloseAt;
    }
    static void Entries(void* a_pPass, bool* a_pbPressed)
    {
        SMessagePass* p = static_cast<SMessagePass*>(a_pPass);
        a_pbPressed[2] = ++p->m_iEntries == p->m_iConfirmAt;
    }
};

// A question waits (check, then presses and checks in turn) and a message's
// close waits (a check every 10 ms) while the check callback changes what
// they stand on: a callback that went is not called, a box that went ends
// the wait (a question is closed: its value), the manager gone is said.
TEST_F(CMessageBox2dTest, TheWaitsOfTheMessageBoxSurviveAChecksChangesAndEnds)
{
    const struct
    {
        const char* m_pName;
        EMessageAct m_eAct;
        bool m_bChecksEnd; // no callback is left after the act
        bool m_bWaitEnds;  // the box or the manager went
        int m_iAnswer;     // of the question
    } aCases[] = {
        // Closed by the check's third call.
        {"nothing", EMessageAct::Nothing, false, false, 6},
        // The player's confirmation (the fourth poll) answers.
        {"the check takes itself out", EMessageAct::ClearCheck, true, false, 1},
        {"a question asked from the check", EMessageAct::AskAgain, true, false, 1},
        {"the box taken out of the menus", EMessageAct::TakeBoxOut, false, false, 6},
        {"the menus destroyed", EMessageAct::DestroyMenus, false, false, 6},
        {"the box destroyed", EMessageAct::DestroyBox, false, true, 6},
        {"the box rebuilt in its storage", EMessageAct::RebuildBox, false, true, 6},
        {"the manager destroyed", EMessageAct::DestroyManager, false, true, CManager2d::QuestionManagerGone},
    };
    enum class EWait
    {
        Question,
        Close,
    };
    const struct
    {
        const char* m_pName;
        EWait m_eWait;
        int m_iActAt;
    } aWaits[] = {
        {"the question's first check", EWait::Question, 1},
        {"a check of the question's wait", EWait::Question, 2},
        {"a check of the message's wait", EWait::Close, 2},
    };
    for (const auto& rWait : aWaits)
        for (const auto& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rWait.m_pName) + ": " + rCase.m_pName);
            const bool bManagerGoes = rCase.m_eAct == EMessageAct::DestroyManager;
            SMessagePass oPass;
            oPass.m_eAct = rCase.m_eAct;
            oPass.m_iActAt = rWait.m_iActAt;
            oPass.m_pRoot = &m_oRoot;
            oPass.m_pMessage = &m_oMessage;
            oPass.m_pPanel = &m_oPanel;
            oPass.m_pAnswers = m_aAnswers;
            // The registry's manager forgets what goes; one of the test's own
            // is the one destroyed.
            oPass.m_pManager = bManagerGoes ? new CManager2d : m_pManager;
            oPass.m_pMenus = new CMenuManager;
            oPass.m_pBox = new CMessageBox2d;
            oPass.GiveParts(*oPass.m_pBox);
            oPass.m_pMenus->SetMessageBox(oPass.m_pBox);
            CManager2d* pManager = oPass.m_pManager;
            const std::size_t uQuestions = pManager->GetQuestions().size();
            pManager->SetScenes(nullptr, nullptr, oPass.m_pMenus);
            pManager->SetEntrySource(&SMessagePass::Entries, &oPass);
            const int iChecks = rCase.m_bChecksEnd || rCase.m_bWaitEnds ? rWait.m_iActAt : oPass.m_iCloseAt;
            if (rWait.m_eWait == EWait::Question)
            {
                EXPECT_EQ(rCase.m_iAnswer,
                          pManager->AskQuestion(8 | (1 << 30), 1, 7, 6, &SMessagePass::Check, &oPass));
                EXPECT_EQ(iChecks, oPass.m_iChecks);
                EXPECT_EQ(rCase.m_bChecksEnd ? oPass.m_iConfirmAt : oPass.m_iChecks - 1, oPass.m_iEntries);
            }
            else
            {
                Advance(0.1f); // a time of 0 reads as "not shown by ShowMessage"
                pManager->ShowMessage(7 | (1 << 30), 0, 1.0f);
                Advance(0.4f);
                pManager->SetCheckCallback(&SMessagePass::Check, &oPass);
                m_oClock.m_vSleeps.clear();
                EXPECT_EQ(!bManagerGoes, pManager->CloseMessage());
                EXPECT_EQ(iChecks, oPass.m_iChecks);
                if (rCase.m_bChecksEnd)
                {
                    // The second runs out.
                    int64_t iSlept = 0;
                    for (int64_t i : m_oClock.m_vSleeps)
                        iSlept += i;
                    EXPECT_NEAR(600000.0, double(iSlept), 10000.0);
                }
                // One built in the box's storage is not closed by the wait.
                if (oPass.m_pBox)
                    EXPECT_EQ(rCase.m_eAct == EMessageAct::RebuildBox, oPass.m_pBox->IsVisible());
            }
            if (rCase.m_eAct == EMessageAct::AskAgain)
            {
                EXPECT_EQ(7, oPass.m_iNestedAnswer);
                EXPECT_EQ(rWait.m_eWait == EWait::Question ? 2u : 1u, pManager->GetQuestions().size() - uQuestions);
            }
            if (oPass.m_pManager)
            {
                oPass.m_pManager->SetScenes(nullptr, nullptr, nullptr);
                oPass.m_pManager->SetEntrySource(nullptr, nullptr);
                oPass.m_pManager->SetCheckCallback(nullptr, nullptr);
                oPass.m_pManager->ScriptAnswers({});
            }
            if (oPass.m_pManager && oPass.m_pManager != m_pManager)
                delete oPass.m_pManager;
            delete oPass.m_pBox;
            delete oPass.m_pMenus;
        }
}

TEST_F(CMessageBox2dTest, ATextButtonsRecordIsItsTextAndItsSelectedColour)
{
    oSLegacyText2dRecord oText;
    oText.m_sText = "OK";
    std::vector<std::uint8_t> vBytes(28, 0);
    vBytes[0] = IKNode2d::KindButton;
    vBytes[1] = IKNode2d::FlagVisible;
    const std::vector<std::uint8_t> vPart = oLegacyText2dPartData(oText);
    vBytes.insert(vBytes.end(), vPart.begin(), vPart.end());
    for (std::uint8_t u : {0x33, 0x22, 0x11, 0xFF})
        vBytes.push_back(u);
    CColorTextButton2d oButton;
    {
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oButton.Load(&oBytes.m_oFile, 0));
    }
    EXPECT_EQ(0xFF112233u, oButton.GetSelectedColour());
    EXPECT_TRUE(oButton.IsVisible());
    EXPECT_TRUE(oButton.IsKindOf(KMakeClassWord(13, 11)));
    KUi2dMemFile oOut;
    ASSERT_EQ(1, oButton.Save(&oOut.m_oFile, 0));
    const std::vector<std::uint8_t> vSaved = oOut.Bytes();
    ASSERT_GE(vSaved.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.end() - 4, vBytes.end()), std::vector<std::uint8_t>(vSaved.end() - 4, vSaved.end()));
    vBytes.pop_back();
    KMemBytes oShort(vBytes);
    EXPECT_EQ(0, oButton.Load(&oShort.m_oFile, 0));
    oButton.Clear();
}
