/*
 * Drives one clue man through messages and fixed time steps and checks the meeting, the dialogue,
 * quests, rewards, the sliding panel and the saved record. The fixture builds what he needs around
 * him: a game with level object slots, a hero component that lends the model, three text sequences
 * and a 2D manager. Tests place the hero, run frames and end or advance a dialogue by writing the
 * sequence's current line. Results are read from public state and from a shared list of recorded
 * call strings, which has to be emptied before the step under test. Services are registered
 * globally by raw pointer, so whatever a test registers or links by hand has to be undone before
 * its objects die.
 */
#include "Legacy/Gameplay/Interface/CKHkClueMan.h"

#include "Legacy/Services/Sound/KSoundTestHelpers.h"

#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"

#include "../KCharacterTestHelpers.h"
#include "../KGroundTestLevel.h"
#include "../KTrioTestHero.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyMapRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace
{
// Opens the game manager's level object table to the tests. The slots used here are 0 for the
// first group, 1 for the heroes, 2 for the mechanism group and 3 for the bonuses. The table takes
// plain pointers, so a test that puts a local object in a slot has to empty or refill the slot
// before the object goes.
class KClueTestGame : public CKTorvikGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// The heroes: a leader hook on a node, and the messages they are sent
// ("Heroes.<message>").
class KClueTestHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 49; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKHook* GetLeader() override { return m_pLeader; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        char ac[16];
        // Four upper-case hex digits, so message 0x5121 is recorded as "Heroes.5121"; the expected
        // strings in the tests rely on this form.
        std::snprintf(ac, sizeof ac, "%04X", a_iMessage);
        KRecordCall(std::string("Heroes.") + ac);
        // These two messages carry a TalkRecord, so the cast is made for them alone; the parameter
        // of another message may be of another type. The record is copied so that a test can read
        // it after the call has returned.
        if (a_pParameter && (a_iMessage == CKHkClueMan::MessageTalkOffer || a_iMessage == CKHkClueMan::MessageGoToStand))
            m_oLastRecord = *static_cast<CKHkClueMan::TalkRecord*>(a_pParameter);
        return 0;
    }
    IKHook* m_pLeader = nullptr;
    CKHkClueMan::TalkRecord m_oLastRecord;
};

// The least a concrete IKHook needs. It serves as the heroes' leader, whose node gives the hero's
// position, and its address also stands in for music tracks and beacon hooks.
class KClueTestHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A hook life that records the level freeze ("Life<n>.Freeze", ".Thaw").
class KClueTestLife : public KFwHookLife
{
public:
    void OnFreeze() override { Note("Freeze"); }
    void OnThaw() override { Note("Thaw"); }
};

// GoogleTest makes a new fixture for each test, so flags, records of the heroes and clue man state
// do not carry over from one test to the next.
class KClueManTest : public KCharacterTest
{
protected:
    // The base set-up has to come first because nodes made before the graphics library runs would
    // have no frames. A failed ASSERT here ends the set-up and skips the test body, but TearDown
    // still runs, so it has to cope with a fixture that is only partly built.
    void SetUp() override
    {
        KCharacterTest::SetUp();
        // Made once the graphics library runs, so that they have frames.
        m_pHeroNode = std::make_unique<CNode>();
        m_pModel = std::make_unique<CAnimatedNode>();
        ASSERT_EQ(1, m_oGame.Init());
        m_oGame.SetLevelObject(1, &m_oHeroes);
        m_oGame.SetLevelObject(2, &m_oMecaGroup);
        oGetLegacyYellowPages()->SetGameManager(&m_oGame);
        m_oMecaGroup.m_apCpnt[0] = &m_oHero;
        m_oHero.m_pNode = m_pModel.get();
        // The sliding panel test counts on these three values: 40 is the panel size for a quest
        // giver, 60 the size for others, and 0.5 the seconds in which the panel covers 30 units,
        // which gives a slide speed of 60.
        m_oHero.m_fNodeA = 40.0f;
        m_oHero.m_fNodeB = 60.0f;
        m_oHero.m_fNodeC = 0.5f;
        // The model starts hidden. Claiming it clears this flag and letting it go sets it again,
        // which is how several tests see whether the model is in use.
        m_pModel->m_uFlags |= CSGLeaf::FlagHidden;
        m_oLeader.m_pNode = m_pHeroNode.get();
        m_oHeroes.m_pLeader = &m_oLeader;
        for (CKZadude& rSequence : m_aSequences)
        {
            rSequence.m_vTexts = {-1, -1, -1};
            rSequence.m_vDurations = rSequence.m_vRemaining = {1.0f, 1.0f, 1.0f};
            rSequence.m_vClipNames.resize(3);
            rSequence.m_pInterface = &m_oBoxList;
            // Index 0 is the place m_oBox gets when it is appended below, so the box has to be the
            // first node of that list.
            rSequence.m_i32BoxIndex = 0;
        }
        ASSERT_GE(m_oBoxList.AppendNode2d(&m_oBox), 0);
        m_pSequences = std::make_unique<CKSrvDovizivo>();
        // The position in this list is the sequence number that Configure stores in the clue man:
        // 0, 1 and 2.
        m_pSequences->SetSequences({&m_aSequences[0], &m_aSequences[1], &m_aSequences[2]});
        m_pPlayer = m_oGame.GetCurrentPlayer();
        ASSERT_NE(m_pPlayer, nullptr);
        m_oManager2d.SetScenes(&m_oMainList, nullptr, nullptr);
        oGetLegacyYellowPages()->SetManager2d(&m_oManager2d);
        Configure(m_oClue);
        // Drops what the set-up itself recorded, so a test starts with an empty list.
        KTakeRecordedCalls();
    }
    // Takes things apart against the order of building: the sequence service goes while its box
    // list is still whole, and registered pointers are cleared before their objects are destroyed.
    // TearDown has to do this for state a test leaves behind as well.
    void TearDown() override
    {
        m_pSequences.reset();
        m_oBoxList.RemoveNode2d(&m_oBox);
        oGetLegacyYellowPages()->SetManager2d(nullptr);
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        m_oManager2d.SetScenes(nullptr, nullptr, nullptr);
        m_oMecaGroup.m_apCpnt[0] = nullptr;
        m_oHero.m_pNode = nullptr;
        m_oLeader.m_pNode = nullptr;
        // A test may end with the model still claimed, as the one for the coin quest short of its
        // target does. The clue man's node pointer is cleared before the model it may point to is
        // destroyed.
        m_oClue.m_pNode = nullptr;
        m_pModel.reset();
        m_pHeroNode.reset();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oGame.Shutdown();
        KCharacterTest::TearDown();
    }
    // Talk zone of radius 5 round the origin, near radius 3; the first place
    // at (0, 0, 2) walking to (10, 0, 2), the second at (5, 0, 5); three
    // talk lines (animations 1, 2, 3; line times 1, -1, 0.5), two not-yet
    // and two success lines; sequences 0 talk, 1 not-yet, 2 success.
    static void Configure(CKHkClueMan& a_rClue)
    {
        a_rClue.m_fTalkRadius = 5.0f;
        a_rClue.m_fNearRadius = 3.0f;
        a_rClue.m_fTalkDelay = 0.1f;
        a_rClue.m_fWalkSpeed = 1.0f;
        a_rClue.m_aPlaces[0].m_v3Position = {0.0f, 0.0f, 2.0f};
        a_rClue.m_aPlaces[0].m_v3Direction = {0.0f, 0.0f, 1.0f};
        a_rClue.m_aPlaces[0].m_v3WalkTarget = {10.0f, 0.0f, 2.0f};
        a_rClue.m_aPlaces[1].m_v3Position = {5.0f, 0.0f, 5.0f};
        a_rClue.m_aPlaces[1].m_v3Direction = {1.0f, 0.0f, 0.0f};
        a_rClue.m_aPlaces[1].m_v3WalkTarget = {5.0f, 0.0f, 5.0f};
        a_rClue.m_u32TalkSequence = 0;
        a_rClue.m_u32NotYetSequence = 1;
        a_rClue.m_u32SuccessSequence = 2;
        // Each entry is animation, music track, fade and line time in seconds. A time of -1 means
        // the animation has no limit; the 1 and 0.5 are counted down while the line is shown.
        a_rClue.m_vTalkLines = {{1, nullptr, 0.0f, 1.0f}, {2, nullptr, 0.0f, -1.0f}, {3, nullptr, 0.0f, 0.5f}};
        a_rClue.m_vNotYetLines = {{4, nullptr, 0.0f, 1.0f}, {5, nullptr, 0.0f, 1.0f}};
        a_rClue.m_vSuccessLines = {{6, nullptr, 0.0f, 1.0f}, {7, nullptr, 0.0f, 1.0f}};
        // The five events have different numbers so that a recorded raise tells which one it was.
        // The records show them in decimal: 0x40 is 64, 0x41 is 65, 0x42 is 66, 0x43 is 67 and
        // 0x44 is 68.
        a_rClue.m_u16LineEvent = 0x40;
        a_rClue.m_u16LeftEvent = 0x41;
        a_rClue.m_u16NotYetEvent = 0x42;
        a_rClue.m_u16ResetEvent = 0x43;
        a_rClue.m_u16RewardEvent = 0x44;
        // Lines count from 0, so both the event and the reward belong to the second line of their
        // dialogue.
        a_rClue.m_u8EventLine = 1;
        a_rClue.m_u8RewardLine = 1;
        // The reset comes last so that the run state starts from the values set above. It also
        // marks the first meeting as still to come.
        a_rClue.ResetClueMan();
    }
    void HeroAt(float a_fX, float a_fZ)
    {
        // Both the model and the world matrix are written, because the tests run no scene update
        // that would derive one from the other. Without a frame the call does nothing.
        if (GfxFrame* pFrame = m_pHeroNode->GetFrame())
            pFrame->m_oModel.m_vPos = pFrame->m_oWorld.m_vPos = {a_fX, 0.0f, a_fZ};
    }
    // Advances the shared clock one step of 0.02 s per round and updates just the given clue man,
    // so 10 frames are 0.2 s. The sequences are not run from here: a dialogue stays on its line,
    // however many frames pass, until a test writes m_i32CurrentLine, where -1 means the sequence
    // is over.
    void Frames(CKHkClueMan& a_rClue, int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            m_oTime.Update();
            a_rClue.Update(&m_oTime);
        }
    }
    // Runs until the dialogue is on and its delay is over.
    void Meet(CKHkClueMan& a_rClue)
    {
        HeroAt(0.0f, 0.0f);
        Frames(a_rClue, 1);
        a_rClue.OnMessage(CKHkClueMan::MessageGoToStand, nullptr);
        a_rClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
        Frames(a_rClue, 10);
    }
    // A quest giver whose first meeting is over, with the game variables
    // 1 target, 2 counter, 3 collected, 4 remaining of a localisation table.
    void QuestAfterFirstMeeting(std::uint8_t a_u8State)
    {
        oSLegacyLocGame oLoc;
        oLoc.m_vLanguages = {{1, 1}};
        // Eight variables, so that the indices 1 to 4 used below exist in the loaded table.
        for (int i = 0; i < 8; ++i)
            oLoc.m_vVariables.push_back({0, "var" + std::to_string(i)});
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        // A fatal assertion in a helper returns from the helper only; the calling test goes on,
        // with the failure recorded.
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);
        m_oClue.m_u32VarTarget = 1;
        m_oClue.m_u32VarCounter = 2;
        m_oClue.m_u32VarCollected = 3;
        m_oClue.m_u32VarRemaining = 4;
        m_oClue.m_u8Flags |= CKHkClueMan::AQuest;
        // The state is replaced as a whole while the quest flag above is added to the existing
        // flags, so a caller passes every state bit it wants.
        m_oClue.m_u8State = a_u8State;
        m_oClue.m_u32Target = 10;
        m_oClue.ResetClueMan();
        // ResetClueMan sets the first-meeting flag again, so it has to be cleared after the reset.
        // Turned round, the next meeting would play the talk dialogue in place of the not-yet or
        // success one.
        m_oClue.m_u8Flags &= std::uint8_t(~CKHkClueMan::AFirstMeeting);
    }
    // Compares whole strings, not parts, so the arguments inside a recorded call have to match
    // too.
    static bool Has(const std::vector<std::string>& a_rv, const std::string& a_r)
    {
        return std::find(a_rv.begin(), a_rv.end(), a_r) != a_rv.end();
    }

    KClueTestGame m_oGame;
    KClueTestHeroes m_oHeroes;
    KClueTestHook m_oLeader;
    std::unique_ptr<CNode> m_pHeroNode;
    CKGrpMeca m_oMecaGroup;
    CKGrpMecaCpntTorvik m_oHero;
    std::unique_ptr<CAnimatedNode> m_pModel;
    // The sequences' message box: node 0 of their interface list.
    CScene2d m_oBoxList;
    CText2d m_oBox;
    // The index is the sequence number: a test moves the talk on through element 0, the not-yet
    // dialogue through 1 and the success dialogue through 2.
    CKZadude m_aSequences[3];
    std::unique_ptr<CKSrvDovizivo> m_pSequences;
    CKTorvikPlayer* m_pPlayer = nullptr;
    // The 2D manager's main list; the sequences' line texts and the panel.
    CManager2d m_oManager2d;
    CScene2d m_oMainList;
    CText2d m_aLineTexts[3];
    CBillboard2d m_oPicture;
    CText2d m_oPanelText;
    CLocManager m_oLoc;
    // Declared last, so it is destroyed first, while the objects it may still point to among the
    // members above exist.
    CKHkClueMan m_oClue;
};
} // namespace

TEST_F(KClueManTest, TheHeroInTheZoneBringsTheModelAndTheOfferThenTheTalkRunsLineByLine)
{
    // 20 units from the origin is well outside the talk radius of 5, so the model must not be
    // claimed.
    HeroAt(20.0f, 0.0f);
    Frames(m_oClue, 2);
    EXPECT_FALSE(m_oClue.HoldsModel());
    HeroAt(0.0f, 0.0f);
    Frames(m_oClue, 1);
    ASSERT_TRUE(m_oClue.HoldsModel());
    EXPECT_EQ(m_pModel->m_uFlags & CSGLeaf::FlagHidden, 0);
    // The z of 2 is that of the first place, which shows the model was moved there when it was
    // claimed.
    EXPECT_FLOAT_EQ(m_pModel->GetFrame()->m_oModel.m_vPos.z, 2.0f);
    // Near: the talk offer with the first place's stand points.
    EXPECT_TRUE(Has(KTakeRecordedCalls(), "Heroes.511F"));
    EXPECT_EQ(m_oHeroes.m_oLastRecord.m_pClueMan, &m_oClue);
    EXPECT_EQ(m_oClue.m_u8Animation, 8);

    m_oClue.OnMessage(CKHkClueMan::MessageGoToStand, nullptr);
    EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr), 0);
    std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_TRUE(Has(vCalls, "FrontEnd.DialogueBit(0,1)"));
    EXPECT_TRUE(Has(vCalls, "Level.Freeze"));
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagCluePanel) || (m_oClue.m_u8Flags & CKHkClueMan::APanelMoving));
    // The delay (0.1 s) runs, then the talk sequence starts at line 0.
    Frames(m_oClue, 10);
    EXPECT_EQ(m_pSequences->GetCurrentSequence(), 0);
    EXPECT_EQ(m_oClue.m_u32Line, 0u);
    EXPECT_EQ(m_oClue.m_u8Animation, 1);
    // Line 0 lasts 1 s: then animation 8 while the line stays shown.
    Frames(m_oClue, 60);
    EXPECT_EQ(m_oClue.m_u32Line, 0u);
    EXPECT_EQ(m_oClue.m_u8Animation, 8);
    // Line 1 has no limit (-1): its animation stays; its event is raised.
    KTakeRecordedCalls();
    m_aSequences[0].m_i32CurrentLine = 1;
    // 200 frames are 4 s, far longer than the other lines last. The time has to stay at exactly
    // -1, so a line without a limit must not be counted down.
    Frames(m_oClue, 200);
    EXPECT_FLOAT_EQ(m_oClue.m_fLineTime, -1.0f);
    EXPECT_EQ(m_oClue.m_u8Animation, 2);
    // The list holds one entry after 200 frames on the event's line, so the event is raised once
    // and not on each frame. Raised gives the event numbers alone and takes them out of the
    // records, so the next call sees only later ones.
    EXPECT_EQ(Raised(), (std::vector<std::string>{"64"}));
}

TEST_F(KClueManTest, ALinePastTheTableUsesNoEntryAnimationEightAndKeepsTheMusic)
{
    IKBaseClass* pTrack = &m_oLeader;
    m_oClue.m_vTalkLines[0].m_pTrack = pTrack;
    Meet(m_oClue);
    ASSERT_EQ(m_oClue.m_u32Line, 0u);
    EXPECT_EQ(m_oClue.m_pMusicSet, pTrack);
    m_aSequences[0].m_i32CurrentLine = 7; // the table has three lines
    Frames(m_oClue, 1);
    EXPECT_EQ(m_oClue.m_u32Line, 7u);
    EXPECT_EQ(m_oClue.m_u8Animation, 8);
    EXPECT_EQ(m_oClue.m_pMusicSet, pTrack);
}

TEST_F(KClueManTest, TheLineEventIsRaisedAtItsLineOrWhenTheDialogueClosesIfTheSequenceNeverReachesIt)
{
    struct Case
    {
        std::uint8_t m_u8EventLine;
        std::vector<std::string> m_vDuringLines, m_vAtClose;
    };
    // The talk sequence has three lines (0 to 2).
    const Case aCases[] = {
        {1, {"64"}, {}},
        {2, {"64"}, {}},
        {3, {}, {"64"}},
        {200, {}, {"64"}},
    };
    for (const Case& r : aCases)
    {
        m_oClue.m_u8EventLine = r.m_u8EventLine;
        // Brings the event back to being due after the row before has raised it, and takes up the
        // new event line.
        m_oClue.ResetClueMan();
        Meet(m_oClue);
        KTakeRecordedCalls();
        for (std::uint32_t uLine = 1; uLine < 3; ++uLine)
        {
            m_aSequences[0].m_i32CurrentLine = std::int32_t(uLine);
            Frames(m_oClue, 1);
        }
        EXPECT_EQ(Raised(), r.m_vDuringLines) << int(r.m_u8EventLine);
        m_aSequences[0].m_i32CurrentLine = -1;
        Frames(m_oClue, 1);
        EXPECT_EQ(m_oClue.m_u8Flags & CKHkClueMan::ADialogue, 0) << int(r.m_u8EventLine);
        EXPECT_EQ(Raised(), r.m_vAtClose) << int(r.m_u8EventLine);
        EXPECT_EQ(m_oClue.m_u8State & CKHkClueMan::BLineEventDue, 0) << int(r.m_u8EventLine);
    }
}

TEST_F(KClueManTest, TheShownDialogueStartsWithTheFirstLineOfTheTableThisMeetingWillRun)
{
    // Three separate objects, so that the address found in m_pMusicSet tells which table the line
    // came from.
    KClueTestHook oTalkTrack, oNotYetTrack, oSuccessTrack;
    m_oClue.m_vTalkLines[0] = {1, &oTalkTrack, 0.0f, 1.0f};
    m_oClue.m_vNotYetLines[0] = {4, &oNotYetTrack, 0.0f, 2.0f};
    m_oClue.m_vSuccessLines[0] = {6, &oSuccessTrack, 0.0f, -1.0f};
    struct Case
    {
        const char* m_pName;
        std::uint8_t m_u8Flags, m_u8State;
        std::uint32_t m_uCollected;
        std::uint8_t m_u8Dialogue;
        float m_fLineTime;
        IKBaseClass* m_pTrack;
    };
    const std::uint8_t uQuest = CKHkClueMan::AQuest;
    // The target is 10. With 9 coins the quest is short and not-yet is chosen; with 10 it is
    // reached and success is chosen, so the comparison includes the target itself. The
    // first-meeting row also has 10 coins and still gets the talk, so that flag is looked at
    // before the count. Without BCoinQuest the count plays no part and BConditionMet decides.
    const Case aCases[] = {
        {"no quest", 0, 0, 0, CKHkClueMan::Talk, 1.0f, &oTalkTrack},
        {"first meeting", uQuest | CKHkClueMan::AFirstMeeting, CKHkClueMan::BCoinQuest, 10, CKHkClueMan::Talk, 1.0f, &oTalkTrack},
        {"coins short", uQuest, CKHkClueMan::BCoinQuest, 9, CKHkClueMan::NotYet, 2.0f, &oNotYetTrack},
        {"coins reached", uQuest, CKHkClueMan::BCoinQuest, 10, CKHkClueMan::Success, -1.0f, &oSuccessTrack},
        {"condition open", uQuest, 0, 0, CKHkClueMan::NotYet, 2.0f, &oNotYetTrack},
        {"condition met", uQuest, CKHkClueMan::BConditionMet, 0, CKHkClueMan::Success, -1.0f, &oSuccessTrack},
    };
    for (const Case& r : aCases)
    {
        // The reset has to come before the row's values, since it would set the first-meeting flag
        // over them.
        m_oClue.ResetClueMan();
        m_oClue.m_u8Flags = r.m_u8Flags;
        m_oClue.m_u8State = r.m_u8State;
        m_oClue.m_u32Target = 10;
        m_oClue.m_u32Collected = r.m_uCollected;
        EXPECT_EQ(m_oClue.ChooseDialogue(), r.m_u8Dialogue) << r.m_pName;
        ASSERT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr), 0) << r.m_pName;
        EXPECT_FLOAT_EQ(m_oClue.m_fLineTime, r.m_fLineTime) << r.m_pName;
        EXPECT_EQ(m_oClue.m_pMusicSet, r.m_pTrack) << r.m_pName;
        // The activity is chosen when the dialogue runs, not here.
        EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Talk) << r.m_pName;
    }
}

TEST_F(KClueManTest, APauseHidesTheCurrentLinesTextTheDialogueWindowAndThePanelAndResumeShowsThem)
{
    // Appended in order, so text i is node i of the main list and belongs to line i.
    for (CText2d& r : m_aLineTexts)
    {
        ASSERT_GE(m_oMainList.AppendNode2d(&r), 0);
        r.Show();
    }
    m_oClue.m_pPicture = &m_oPicture;
    m_oClue.m_pText = &m_oPanelText;
    // Without a dialogue a pause changes nothing.
    m_oClue.OnPause();
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_TRUE(m_aLineTexts[0].IsVisible());
    Meet(m_oClue);
    m_aSequences[0].m_i32CurrentLine = 1;
    Frames(m_oClue, 1);
    ASSERT_TRUE(m_oPicture.IsVisible() && m_oPanelText.IsVisible());
    KTakeRecordedCalls();
    m_oClue.OnPause();
    EXPECT_TRUE(Has(KTakeRecordedCalls(), "FrontEnd.DialogueBit(0,0)"));
    // Texts 0 and 2 were shown by the test and are not those of the current line, so the pause has
    // to leave them alone.
    EXPECT_TRUE(m_aLineTexts[0].IsVisible());
    EXPECT_FALSE(m_aLineTexts[1].IsVisible());
    EXPECT_TRUE(m_aLineTexts[2].IsVisible());
    EXPECT_FALSE(m_oPicture.IsVisible());
    EXPECT_FALSE(m_oPanelText.IsVisible());
    m_oClue.OnResume();
    EXPECT_TRUE(Has(KTakeRecordedCalls(), "FrontEnd.DialogueBit(0,1)"));
    EXPECT_TRUE(m_aLineTexts[1].IsVisible());
    EXPECT_TRUE(m_oPicture.IsVisible());
    EXPECT_TRUE(m_oPanelText.IsVisible());
}

TEST_F(KClueManTest, TheShownDialogueFreezesTheLevelsHooksSquadsCarriedTorchAndBonusPoolsAndStopThawsThem)
{
    // The first group holds a hook and a squad with a hook; the active hero
    // carries a torch; the bonus group has one pool. One life is frozen
    // already: it is not told again.
    KFwGroup oFirst;
    CKGrpSquad oSquad;
    KFwHook oHook, oSquadHook, oFrozenHook;
    KClueTestLife aLives[4];
    CKHkTorch oTorch;
    CKGrpTrio oTrio;
    KTrioTestHero oHolder;
    oTrio.m_apHero[0] = &oHolder;
    CKGrpBonus oBonuses;
    CKGrpBonusPool oPool;
    // The value is the number in the recorded names: the first life gives "Life1.Freeze", the last
    // "Life4.Freeze".
    for (std::uint32_t i = 0; i < 4; ++i)
        aLives[i].m_uValue = i + 1;
    oHook.m_pLife = &aLives[0];
    oSquadHook.m_pLife = &aLives[1];
    oTorch.m_pLife = &aLives[2];
    oFrozenHook.m_pLife = &aLives[3];
    // Marked as frozen beforehand, so the freeze passes it over while the thaw below still reaches
    // it: life 4 gets no Freeze call but does get a Thaw.
    aLives[3].m_u32Flags |= IKLife::FlagFrozen;
    oHook.m_pNextHook = &oFrozenHook;
    oFirst.m_pFirstHook = &oHook;
    oSquad.m_pFirstHook = &oSquadHook;
    oFirst.m_pFirstChild = &oSquad;
    oHolder.m_pHeld = &oTorch;
    oBonuses.m_pFirstChild = &oPool;
    m_oGame.SetLevelObject(0, &oFirst);
    // The trio takes the slot of the fixture's heroes for this test, because the carried torch is
    // found through its active hero.
    m_oGame.SetLevelObject(1, &oTrio);
    m_oGame.SetLevelObject(3, &oBonuses);

    ASSERT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr), 0);
    std::vector<std::string> vCalls = KTakeRecordedCalls();
    for (const char* p : {"Life1.Freeze", "Life2.Freeze", "Life3.Freeze"})
        EXPECT_TRUE(Has(vCalls, p)) << p;
    EXPECT_FALSE(Has(vCalls, "Life4.Freeze"));
    for (const KClueTestLife& r : aLives)
        EXPECT_NE(r.m_u32Flags & IKLife::FlagFrozen, 0u) << r.m_uValue;
    EXPECT_NE(oFirst.m_u32Flags & 0x4u, 0u);
    EXPECT_NE(0, oSquad.m_u16SquadFlags & CKGrpSquad::FlagFrozen);
    EXPECT_TRUE(oPool.IsFrozen());

    m_oClue.OnStop();
    vCalls = KTakeRecordedCalls();
    for (const char* p : {"Life1.Thaw", "Life2.Thaw", "Life3.Thaw", "Life4.Thaw"})
        EXPECT_TRUE(Has(vCalls, p)) << p;
    for (const KClueTestLife& r : aLives)
        EXPECT_EQ(r.m_u32Flags & IKLife::FlagFrozen, 0u) << r.m_uValue;
    EXPECT_EQ(oFirst.m_u32Flags & 0x4u, 0u);
    EXPECT_EQ(0, oSquad.m_u16SquadFlags & CKGrpSquad::FlagFrozen);
    EXPECT_FALSE(oPool.IsFrozen());

    // A held object that is not a torch keeps its life running.
    KFwHook oOther;
    oOther.m_pLife = &aLives[0];
    oHolder.m_pHeld = &oOther;
    // Life 1 now belongs to the held object but is still that of the group's first hook. The group
    // is emptied so that the life could be frozen through the held object alone, which must not
    // happen.
    oFirst.m_pFirstHook = nullptr;
    m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
    EXPECT_EQ(aLives[0].m_u32Flags & IKLife::FlagFrozen, 0u);
    m_oClue.OnStop();

    // The slots are given back before the local groups go out of scope, so that the game does not
    // keep pointers to them.
    m_oGame.SetLevelObject(0, nullptr);
    m_oGame.SetLevelObject(1, &m_oHeroes);
    m_oGame.SetLevelObject(3, nullptr);
    oFirst.m_pFirstHook = nullptr;
    oFirst.m_pFirstChild = nullptr;
    oSquad.m_pFirstHook = nullptr;
    oBonuses.m_pFirstChild = nullptr;
    // The lives are declared after the first three hooks and so are destroyed before them. The
    // pointers are cleared first so that no hook is destroyed while it points to a dead life.
    for (IKHook* p : {static_cast<IKHook*>(&oHook), static_cast<IKHook*>(&oSquadHook), static_cast<IKHook*>(&oFrozenHook),
                      static_cast<IKHook*>(&oTorch), static_cast<IKHook*>(&oOther)})
        p->m_pLife = nullptr;
    oHook.m_pNextHook = nullptr;
}

TEST_F(KClueManTest, AFrozenLifeThatChangesOrLetsGoTheLevelsGroupsEndsWhatItMust)
{
    // The level: hooks A, B in the root and C in a child group. A's
    // OnFreeze does the row's action; the lives told are recorded.
    struct SLife : KFwHookLife
    {
        void OnFreeze() override
        {
            KRecordCall(std::string(1, m_cName));
            // The exchange empties the member before the action runs, so the action happens once
            // and runs from a temporary, not from the member itself.
            if (m_fnAction)
                std::exchange(m_fnAction, nullptr)();
        }
        char m_cName = 0;
        std::function<void()> m_fnAction;
    };
    enum class EAction { Nothing, TakeOutNext, TakeOutChild, ReleaseRoot, DestroyRoot };
    struct SCase
    {
        const char* m_pName;
        EAction m_eAction;
        const char* m_pTold;
    };
    // The last column lists the lives told, in order. The action happens while A is being told,
    // when B and C are still to come: taking out B leaves "AC", taking out C leaves "AB", and
    // releasing or destroying the root ends the walk at "A". The walk therefore may not rely on a
    // next hook or a group it looked up before the call.
    const SCase aCases[] = {
        {"nothing", EAction::Nothing, "ABC"},
        {"take out the next hook", EAction::TakeOutNext, "AC"},
        {"take out the child group's hook", EAction::TakeOutChild, "AB"},
        {"release the root", EAction::ReleaseRoot, "A"},
        {"destroy the root", EAction::DestroyRoot, "A"},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto pRoot = std::make_unique<KFwGroup>();
        KFwGroup oChild;
        KFwHook oA, oB, oC;
        SLife aLives[3];
        KFwHook* apHooks[3] = {&oA, &oB, &oC};
        for (int i = 0; i < 3; ++i)
        {
            aLives[i].m_cName = char('A' + i);
            apHooks[i]->m_pLife = &aLives[i];
        }
        // B is added before A because a hook added later comes first in the group; the plain row
        // expects A before B.
        pRoot->AddHook(&oB);
        pRoot->AddHook(&oA);
        oChild.AddHook(&oC);
        pRoot->m_pFirstChild = &oChild;
        oChild.m_pParent = pRoot.get();
        switch (rCase.m_eAction)
        {
            case EAction::Nothing:
                break;
            case EAction::TakeOutNext:
                // A fatal assertion inside the lambda leaves the lambda only, not the test.
                aLives[0].m_fnAction = [&] { ASSERT_TRUE(pRoot->RemoveHook(&oB)); };
                break;
            case EAction::TakeOutChild:
                aLives[0].m_fnAction = [&] { ASSERT_TRUE(oChild.RemoveHook(&oC)); };
                break;
            case EAction::ReleaseRoot:
                aLives[0].m_fnAction = [&] { pRoot->Clear(); };
                break;
            case EAction::DestroyRoot:
                aLives[0].m_fnAction = [&] {
                    // The slot is emptied before the group is destroyed, so the game has no
                    // pointer to a dead group while the freeze is still under way.
                    m_oGame.SetLevelObject(0, nullptr);
                    pRoot.reset();
                };
                break;
        }
        m_oGame.SetLevelObject(0, pRoot.get());
        KTakeRecordedCalls();
        ASSERT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr), 0);
        std::string sTold;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.size() == 1)
                sTold += r;
        EXPECT_EQ(sTold, rCase.m_pTold);
        // Emptied before OnStop, so that the thaw does not go through a group this row may have
        // cleared or destroyed.
        m_oGame.SetLevelObject(0, nullptr);
        m_oClue.OnStop();
        for (KFwHook* p : apHooks)
            p->m_pLife = nullptr;
        // The last row has already destroyed the root from inside the freeze.
        if (pRoot)
            pRoot->Clear();
        oChild.Clear();
    }
}

TEST_F(KClueManTest, TheSlidingPanelJoinsTheMainListMovesByItsKindsSizeAndLeavesTheListWhenOutOrCut)
{
    m_oClue.m_pPicture = &m_oPicture;
    m_oClue.m_pText = &m_oPanelText;
    struct Case
    {
        const char* m_pName;
        std::uint8_t m_u8Quest;
        float m_fSize; // the hero component's 40 for quest givers, 60 else
    };
    for (const Case& r : {Case{"quest giver", CKHkClueMan::AQuest, 40.0f}, Case{"other", 0, 60.0f}})
    {
        // The flags are replaced as a whole, so nothing from the row before, such as a moving
        // panel, is carried over.
        m_oClue.m_u8Flags = std::uint8_t(CKHkClueMan::ASlide | r.m_u8Quest);
        m_oClue.ResetClueMan();
        m_oClue.OnStart();
        ASSERT_FLOAT_EQ(m_oClue.m_fSlide, 60.0f) << r.m_pName;
        HeroAt(20.0f, 0.0f);
        const float afStart[2] = {0.5f, 0.25f};
        m_oPanelText.SetPosition(afStart);
        m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
        EXPECT_TRUE(m_oMainList.IsNode2dInList(&m_oPicture)) << r.m_pName;
        EXPECT_TRUE(m_oMainList.IsNode2dInList(&m_oPanelText)) << r.m_pName;
        EXPECT_TRUE(m_oPicture.IsVisible() && m_oPanelText.IsVisible()) << r.m_pName;
        EXPECT_FLOAT_EQ(m_oClue.m_fDisplay, -30.0f) << r.m_pName;
        // 30 a second over the panel time of 0.5 s: 1.2 a frame.
        Frames(m_oClue, 5);
        // Five frames of 1.2 bring the display value from -30 to -24. The nodes are placed half a
        // size to the left of it: -24 - 20 = -44 for the quest giver and -24 - 30 = -54 for the
        // other. The y of 0.25 set above has to stay.
        float fX = 0.0f, fY = 0.0f;
        m_oPanelText.GetPosition(&fX, &fY);
        EXPECT_NEAR(m_oClue.m_fDisplay, -24.0f, 1e-4f) << r.m_pName;
        EXPECT_NEAR(fX, -24.0f - r.m_fSize / 2.0f, 1e-4f) << r.m_pName;
        EXPECT_FLOAT_EQ(fY, 0.25f) << r.m_pName;
        // The remaining 54 units take 45 frames, so 60 are enough for the panel to arrive at 30.
        // The picture then stands at 30 - 20 = 10 or 30 - 30 = 0.
        Frames(m_oClue, 60);
        EXPECT_EQ(m_oClue.m_u8Flags & CKHkClueMan::APanelMoving, 0) << r.m_pName;
        m_oPicture.GetPosition(&fX, &fY);
        EXPECT_FLOAT_EQ(fX, 30.0f - r.m_fSize / 2.0f) << r.m_pName;
        // Moving out: at the end the nodes leave the list, hidden.
        m_oClue.m_u8Flags |= CKHkClueMan::APanelMoving;
        // Moving with BPanelIn cleared means the panel is on its way out. The test sets this by
        // hand, so no dialogue has to end for it.
        m_oClue.m_u8State &= std::uint8_t(~CKHkClueMan::BPanelIn);
        // 20 frames cover 24 units, not yet the whole way, so the nodes must still be in the list;
        // the 60 frames after that finish it.
        Frames(m_oClue, 20);
        EXPECT_TRUE(m_oMainList.IsNode2dInList(&m_oPanelText)) << r.m_pName;
        Frames(m_oClue, 60);
        EXPECT_FALSE(m_oMainList.IsNode2dInList(&m_oPicture)) << r.m_pName;
        EXPECT_FALSE(m_oMainList.IsNode2dInList(&m_oPanelText)) << r.m_pName;
        EXPECT_FALSE(m_oPicture.IsVisible() || m_oPanelText.IsVisible()) << r.m_pName;
    }
    // A cut (health 0) takes them out at once.
    m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
    ASSERT_TRUE(m_oMainList.IsNode2dInList(&m_oPicture));
    m_pPlayer->m_u8Health = 0;
    Frames(m_oClue, 1);
    EXPECT_FALSE(m_oMainList.IsNode2dInList(&m_oPicture));
    EXPECT_FALSE(m_oMainList.IsNode2dInList(&m_oPanelText));
    EXPECT_FALSE(m_oPicture.IsVisible());
    // No node at index 0 means the list is empty, so the cut left nothing else behind.
    EXPECT_EQ(m_oMainList.GetNode2dAt(0), nullptr);
}

TEST_F(KClueManTest, TheModelTakesItsCollisionAndStandsOnTheGroundWhereItIsPutAndWhereverItWalks)
{
    // A flat ground 0.3 below the places.
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pGroundLoader;
    // Kept so that the level the fixture runs with can be put back at the end.
    IKBaseClass* pOldLevel = oGetLegacyYellowPages()->GetLevel();
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pGroundLoader, -50.0f, -50.0f, 50.0f, 50.0f, -0.3f);
    CKBoundingSphere oVolume;
    m_oHero.m_pNodeCollision = &oVolume;

    // Claimed at the first place: collision on, the shadow on the ground.
    m_oClue.m_u8Flags |= CKHkClueMan::AQuest;
    m_oClue.m_u8State |= CKHkClueMan::BCoinQuest;
    m_oClue.m_u32Target = 10;
    m_oClue.m_fWalkSpeed = 5.0f;
    m_oClue.ResetClueMan();
    HeroAt(0.0f, 0.0f);
    Frames(m_oClue, 1);
    ASSERT_TRUE(m_oClue.HoldsModel());
    EXPECT_TRUE(oVolume.m_uVolumeFlags & IKBoundingVolume::FlagActive);
    EXPECT_NEAR(m_oHero.m_oShadowPoint.m_afGroundPoint[1], -0.3f, 1e-4f);
    EXPECT_NEAR(m_oHero.m_oShadowPoint.m_afGroundPoint[2], 2.0f, 1e-4f);
    // The places have y 0 and the ground lies at -0.3, so the shadow is 0.3 below him.
    EXPECT_NEAR(m_oHero.m_oShadowPoint.m_fHeight, 0.3f, 1e-4f);

    // The walk to the second place keeps to the ground, and he is put on
    // the ground there.
    m_oClue.OnMessage(CKHkClueMan::MessageGoToStand, nullptr);
    m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
    Frames(m_oClue, 10);
    m_aSequences[0].m_i32CurrentLine = -1;
    bool bWalkedOnGround = false;
    // The walk is 10 units at speed 5, about 2 s or 100 frames. The limit of 600 frames ends the
    // loop even if the first meeting is never finished; the assertion below then reports it.
    for (int i = 0; i < 600 && (m_oClue.m_u8Flags & CKHkClueMan::AFirstMeeting); ++i)
    {
        Frames(m_oClue, 1);
        const GfxMatrix& rModel = m_pModel->GetFrame()->m_oModel;
        // An x above 1 leaves out the time he still stands at the first place, so the height is
        // checked during the walk itself.
        if (m_oClue.m_u8Activity == CKHkClueMan::WalkAway && rModel.m_vPos.x > 1.0f)
            bWalkedOnGround = bWalkedOnGround || std::fabs(rModel.m_vPos.y + 0.3f) < 1e-4f;
    }
    EXPECT_TRUE(bWalkedOnGround);
    ASSERT_EQ(m_oClue.m_u8Flags & CKHkClueMan::AFirstMeeting, 0);
    EXPECT_NEAR(m_oHero.m_v3ClueModelPosition.x, 5.0f, 1e-4f);
    // The second place was given with y 0; the value of -0.3 shows he was set down on the ground
    // and not at the height in his settings.
    EXPECT_NEAR(m_oHero.m_v3ClueModelPosition.y, -0.3f, 1e-4f);
    EXPECT_NEAR(m_oHero.m_v3ClueModelNormal.y, 1.0f, 1e-4f);
    // Released with the model: collision off.
    EXPECT_FALSE(m_oClue.HoldsModel());
    EXPECT_FALSE(oVolume.m_uVolumeFlags & IKBoundingVolume::FlagActive);

    // The volume, the level and the collision service belong to this test. Each is detached before
    // it goes: the service is unregistered before the factory destroys it, and the old level is
    // back in place before the local one ends.
    m_oHero.m_pNodeCollision = nullptr;
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pGroundLoader.reset();
    oGetLegacyYellowPages()->SetLevel(pOldLevel);
}

TEST_F(KClueManTest, TheShownDialogueDucksTheMusicThroughTheSoundManagerAndACutRestoresIt)
{
    CKSoundManager oSound;
    oSound.Init(nullptr);
    oGetLegacyYellowPages()->SetSoundModule(&oSound);
    CSStreamPlayer& rMusic = *oSound.m_pStreamPlayer;
    CSStreamSlot& rSlot = rMusic.GetSlot(0);
    // The slot is made to look like playing music at full volume by hand, without a stream being
    // opened.
    rSlot.m_uFlags = CSStreamSlot::FlagPlaying | CSStreamSlot::FlagInUse;
    rSlot.m_fTarget = rSlot.m_fCurrent = rSlot.m_fLimit = 1.0f;
    // A restore while nothing is ducked changes nothing.
    oSound.RestoreMusic(1.0f);
    EXPECT_FLOAT_EQ(rSlot.m_fLimit, 1.0f);
    EXPECT_EQ(rSlot.m_uFlags, CSStreamSlot::FlagPlaying | CSStreamSlot::FlagInUse);

    m_oClue.OnMessage(CKHkClueMan::MessageShowDialogue, nullptr);
    EXPECT_EQ(rMusic.m_uDucked, 1);
    EXPECT_FLOAT_EQ(rSlot.m_fLimit, rMusic.m_fDuckLevel);
    // The speed is the distance to the duck level divided by the duck time. With a level of 0.4
    // and a time of 0.5 s, for example, it would be 0.6 / 0.5 = 1.2 a second.
    EXPECT_FLOAT_EQ(rSlot.m_fSpeed, (1.0f - rMusic.m_fDuckLevel) / rMusic.m_fDuckTime);
    rMusic.Advance(0, 2.0f); // the duck's fade ends
    ASSERT_FLOAT_EQ(rSlot.m_fCurrent, rMusic.m_fDuckLevel);
    // A health of 0 cuts the dialogue at the next update, without the sequence having ended, and
    // the cut has to undo the ducking as well.
    m_pPlayer->m_u8Health = 0;
    Frames(m_oClue, 1);
    EXPECT_EQ(rMusic.m_uDucked, 0);
    EXPECT_FLOAT_EQ(rSlot.m_fLimit, 1.0f);
    EXPECT_NE(rSlot.m_uFlags & CSStreamSlot::FlagFadingIn, 0u);
    EXPECT_FLOAT_EQ(rSlot.m_fSpeed, 1.0f - rSlot.m_fCurrent); // over one second
    // Unregistered before it is shut down, so that nothing looked up later finds a sound manager
    // that has ended.
    oGetLegacyYellowPages()->SetSoundModule(nullptr);
    oSound.Shutdown();
}

TEST_F(KClueManTest, ACoinQuestShortOfItsTargetPlaysNotYetRaisesItsEventDropsThePendingCoinsAndClearsTheBeacons)
{
    QuestAfterFirstMeeting(CKHkClueMan::BCoinQuest);
    m_oClue.m_u8Flags |= CKHkClueMan::ADropPending | CKHkClueMan::AClearBeacons;
    // One of the beacon hooks is set so that the clue man has a beacon set to clear at the close.
    m_oClue.m_pBeaconHooks[2] = &m_oLeader;
    m_pPlayer->m_uMoney = 100;
    m_oGame.m_u32PendingCoins = 3; // picked up while the quest runs
    Meet(m_oClue);
    EXPECT_EQ(m_pSequences->GetCurrentSequence(), 1);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::NotYet);
    EXPECT_EQ(m_oClue.m_u8Animation, 4);
    EXPECT_EQ(m_oGame.m_u32QuestTarget, 10u);
    // The meeting writes the numbers for the texts: 100 coins owned, 3 collected and 10 - 3 = 7
    // remaining.
    EXPECT_EQ(m_oLoc.GetVariable(2), 100);
    EXPECT_EQ(m_oLoc.GetVariable(3), 3);
    EXPECT_EQ(m_oLoc.GetVariable(4), 7);
    KTakeRecordedCalls();
    m_aSequences[1].m_i32CurrentLine = -1;
    Frames(m_oClue, 1);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_TRUE(Has(vCalls, "Service5.Raise(66)"));
    EXPECT_TRUE(Has(vCalls, "Beacons.ClearSet"));
    EXPECT_TRUE(Has(vCalls, "Heroes.5121"));
    // With ADropPending set the 3 pending coins are lost when the not-yet dialogue closes, and
    // they are not paid in: the money stays at 100 and does not become 103.
    EXPECT_EQ(m_oGame.m_u32PendingCoins, 0u);
    EXPECT_EQ(m_pPlayer->m_uMoney, 100u);
    EXPECT_EQ(m_oClue.m_u8Flags & CKHkClueMan::ADialogue, 0);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Talk);
    EXPECT_TRUE(m_oClue.HoldsModel());
}

TEST_F(KClueManTest, AConditionQuestPlaysNotYetUntilTheLevelSignalsItThenSuccessAndTheQuestGiverLeaves)
{
    // State 0 means no BCoinQuest, so coins do not count and the quest waits for
    // MessageConditionMet.
    QuestAfterFirstMeeting(0);
    m_oClue.m_u8RewardKind[0] = 2;
    Meet(m_oClue);
    EXPECT_EQ(m_pSequences->GetCurrentSequence(), 1);
    m_aSequences[1].m_i32CurrentLine = -1;
    Frames(m_oClue, 1);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"66"}));
    EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageConditionMet, nullptr), 0);
    EXPECT_NE(m_oClue.m_u8State & CKHkClueMan::BConditionMet, 0);
    // Met: the success dialogue, its reward at line 1, then he leaves for
    // good from his second place (its walk target is where he stands).
    Meet(m_oClue);
    EXPECT_EQ(m_pSequences->GetCurrentSequence(), 2);
    EXPECT_EQ(m_oClue.m_u8Animation, 6);
    m_aSequences[2].m_i32CurrentLine = 1;
    Frames(m_oClue, 1);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"68"}));
    m_aSequences[2].m_i32CurrentLine = -1;
    // Three frames are enough to close the dialogue and finish the walk, since there is no
    // distance to cover. 65 is the event for having left.
    Frames(m_oClue, 3);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"65"}));
    EXPECT_NE(m_oClue.m_u8State & CKHkClueMan::BDone, 0);
    EXPECT_NE(m_oClue.m_u8State & CKHkClueMan::BGone, 0);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Idle);
    EXPECT_FALSE(m_oClue.HoldsModel());
}

TEST_F(KClueManTest, AFullResetForgetsTheQuestAndItsCoinsRaisesTheResetEventAndLetsTheModelGo)
{
    QuestAfterFirstMeeting(CKHkClueMan::BCoinQuest | CKHkClueMan::BConditionMet);
    m_oClue.m_pBeaconHooks[0] = &m_oLeader;
    // The model has to be claimed first, or the check that the reset lets it go would prove
    // nothing.
    HeroAt(0.0f, 0.0f);
    Frames(m_oClue, 1);
    ASSERT_TRUE(m_oClue.HoldsModel());
    m_oGame.m_u32PendingCoins = 4;
    m_oGame.SetGameFlag(CKTorvikGameManager::FlagCoinQuest, true);
    KTakeRecordedCalls();
    EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageFullReset, nullptr), 0);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_TRUE(Has(vCalls, "Service5.Raise(67)"));
    EXPECT_TRUE(Has(vCalls, "Beacons.ClearSet"));
    // The reset leaves him at activity 1; the full reset's own activity 0
    // comes first.
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Talk);
    EXPECT_EQ(m_oGame.m_u32PendingCoins, 0u);
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagCoinQuest));
    EXPECT_NE(m_oClue.m_u8Flags & CKHkClueMan::AFirstMeeting, 0);
    EXPECT_EQ(m_oClue.m_u8State & CKHkClueMan::BConditionMet, 0);
    EXPECT_FALSE(m_oClue.HoldsModel());
    EXPECT_NE(m_pModel->m_uFlags & CSGLeaf::FlagHidden, 0);
}

TEST_F(KClueManTest, ActivityMessagesAndTheOfferFollowTheActivity)
{
    struct Case
    {
        std::uint8_t m_u8Activity, m_u8AfterActivate;
        bool m_bOffer;
    };
    // Near him and no dialogue on: every activity but 0 offers the stand
    // points; 0x5196 wakes only activity 0; 0x5197 sends each to 0.
    const Case aCases[] = {
        {CKHkClueMan::Idle, CKHkClueMan::Talk, false},
        {CKHkClueMan::Talk, CKHkClueMan::Talk, true},
        {CKHkClueMan::NotYet, CKHkClueMan::NotYet, true},
        {CKHkClueMan::Success, CKHkClueMan::Success, true},
        {CKHkClueMan::WalkAway, CKHkClueMan::WalkAway, true},
    };
    // One unit from the origin, inside the near radius of 3.
    HeroAt(0.0f, 1.0f);
    for (const Case& r : aCases)
    {
        m_oClue.m_u8Activity = r.m_u8Activity;
        KTakeRecordedCalls();
        Frames(m_oClue, 1);
        EXPECT_EQ(Has(KTakeRecordedCalls(), "Heroes.511F"), r.m_bOffer) << int(r.m_u8Activity);
        EXPECT_EQ(m_oClue.m_u8Animation, r.m_bOffer ? 8 : 0) << int(r.m_u8Activity);
        // Set again because the frame above may have changed the activity, and the message has to
        // meet the row's own.
        m_oClue.m_u8Activity = r.m_u8Activity;
        EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageActivate, nullptr), 0);
        EXPECT_EQ(m_oClue.m_u8Activity, r.m_u8AfterActivate) << int(r.m_u8Activity);
        EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageDeactivate, nullptr), 0);
        EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Idle) << int(r.m_u8Activity);
    }
    // Messages the clue man does not know answer 1.
    EXPECT_EQ(m_oClue.OnMessage(0x5100, nullptr), 1);
}

TEST_F(KClueManTest, AClueManWhoLeavesForGoodWalksAwayAtMostEightSecondsAndStaysGone)
{
    m_oClue.m_u8State |= CKHkClueMan::BLeaves;
    m_oClue.m_fWalkSpeed = 0.5f; // 10 units to walk: 20 s at this speed
    Meet(m_oClue);
    KTakeRecordedCalls();
    m_aSequences[0].m_i32CurrentLine = -1;
    // One frame is enough for him to see that the sequence is over. BLeaves then sends him on the
    // walk.
    Frames(m_oClue, 1);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::WalkAway);
    int iFrames = 0;
    // 8 s are 400 frames; the bound of 1000 only keeps the loop from running on if the walk never
    // ends.
    while (m_oClue.m_u8Activity == CKHkClueMan::WalkAway && iFrames < 1000)
    {
        Frames(m_oClue, 1);
        ++iFrames;
    }
    // 8 s of 0.02 s frames, give or take the frame that ends it.
    EXPECT_NEAR(float(iFrames) * KCharacterTest::Step, CKHkClueMan::WalkAwayLimit, 0.05f);
    // In 8 s at 0.5 he covers about 4 of the 10 units, so an x below 9 shows that the time limit
    // ended the walk and not the arrival.
    EXPECT_LT(m_pModel->GetFrame()->m_oModel.m_vPos.x, 9.0f);
    EXPECT_NE(m_oClue.m_u8State & CKHkClueMan::BGone, 0);
    EXPECT_FALSE(m_oClue.HoldsModel());
    EXPECT_NE(m_pModel->m_uFlags & CSGLeaf::FlagHidden, 0);
    EXPECT_TRUE(Has(KTakeRecordedCalls(), "Heroes.5121"));
    // Gone: messages and updates are ignored.
    EXPECT_EQ(m_oClue.OnMessage(CKHkClueMan::MessageActivate, nullptr), 1);
    Frames(m_oClue, 5);
    EXPECT_FALSE(m_oClue.HoldsModel());

    // The done state goes into the save image and comes back as gone.
    KMemBytes oOut({});
    ASSERT_EQ(m_oClue.Save(&oOut.m_oFile, KSaveCheckpoint), 1);
    // The checkpoint image is a single byte with the done state. Places, lines and radii are not
    // in it, so they have to be in the object already when it is loaded.
    EXPECT_EQ(oOut.Used(), (std::vector<std::uint8_t>{CKHkClueMan::BDone}));
    CKHkClueMan oAgain;
    // The leaving bit is one of the settings the image does not hold, so it is set before the
    // load, which then turns done into gone.
    oAgain.m_u8State = CKHkClueMan::BLeaves;
    KMemBytes oIn(oOut.Used());
    ASSERT_EQ(oAgain.Load(&oIn.m_oFile, KSaveCheckpoint), 1);
    EXPECT_NE(oAgain.m_u8State & CKHkClueMan::BGone, 0);
}

TEST_F(KClueManTest, ACoinQuestGiverWalksToHisSecondPlaceThenCountsTheCoins)
{
    m_oClue.m_u8Flags |= CKHkClueMan::AQuest;
    m_oClue.m_u8State |= CKHkClueMan::BCoinQuest;
    m_oClue.ResetClueMan();
    m_oClue.m_u32Target = 10;
    m_oClue.m_fWalkSpeed = 5.0f;
    m_pPlayer->m_uMoney = 100;
    Meet(m_oClue);
    m_aSequences[0].m_i32CurrentLine = -1;
    for (int i = 0; i < 600 && (m_oClue.m_u8Flags & CKHkClueMan::AFirstMeeting); ++i)
        Frames(m_oClue, 1);
    EXPECT_EQ(m_oClue.m_u8Flags & CKHkClueMan::AFirstMeeting, 0);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Talk);
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagCoinQuest));
    // The money owned when the quest opens is kept as the starting count.
    EXPECT_EQ(m_oClue.m_u32CounterAtStart, 100u);
    // Quest open: deactivated, the hero away; the coins come in while he
    // is away: the clue man is active again.
    m_oClue.OnMessage(CKHkClueMan::MessageDeactivate, nullptr);
    HeroAt(30.0f, 0.0f);
    Frames(m_oClue, 2);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Idle);
    // While the quest runs the coins picked up wait as pending coins.
    m_oGame.m_u32PendingCoins = 10;
    // He is idle and the hero is 30 units away, yet the update still compares the pending coins
    // with the target and wakes him when 10 of 10 are in.
    Frames(m_oClue, 1);
    EXPECT_EQ(m_oClue.m_u32Collected, 10u);
    EXPECT_EQ(m_oClue.m_u8Activity, CKHkClueMan::Talk);

    // The next meeting is the success dialogue: the pending coins are banked
    // and the reward (kind 2: an event) comes at its line.
    m_oClue.m_u8RewardKind[0] = 2;
    KTakeRecordedCalls();
    Meet(m_oClue);
    EXPECT_EQ(m_pSequences->GetCurrentSequence(), 2);
    // The 10 pending coins are added to the 100 owned when the success dialogue starts, before its
    // reward line is reached.
    EXPECT_EQ(m_pPlayer->m_uMoney, 110u);
    EXPECT_EQ(m_oGame.m_u32PendingCoins, 0u);
    m_aSequences[2].m_i32CurrentLine = 1;
    Frames(m_oClue, 1);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"68"}));
}

TEST_F(KClueManTest, ASecondClueManIgnoresEverythingWhileTheModelIsShown)
{
    CKHkClueMan oOther;
    Configure(oOther);
    HeroAt(0.0f, 0.0f);
    Frames(m_oClue, 1);
    ASSERT_TRUE(m_oClue.HoldsModel());
    Frames(oOther, 3);
    EXPECT_FALSE(oOther.HoldsModel());
    // 1 is the same answer as for an unknown message: while another holds the model, this one
    // takes no part.
    EXPECT_EQ(oOther.OnMessage(CKHkClueMan::MessageGoToStand, nullptr), 1);
    EXPECT_EQ(oOther.m_u8Flags & CKHkClueMan::ADialogue, 0);
    // Once the first lets it go, the other may take it.
    HeroAt(30.0f, 0.0f);
    Frames(m_oClue, 1);
    EXPECT_FALSE(m_oClue.HoldsModel());
    HeroAt(0.0f, 0.0f);
    Frames(oOther, 1);
    EXPECT_TRUE(oOther.HoldsModel());
}

TEST_F(KClueManTest, RewardsTakeTheFirstSlotThatApplies)
{
    struct Case
    {
        const char* m_pName;
        std::uint8_t m_auKinds[3], m_auAmounts[3];
        std::uint8_t m_u8Health, m_u8Hearts;
        std::uint32_t m_uMoney;
        std::uint8_t m_u8HealthAfter, m_u8HeartsAfter;
        std::uint32_t m_uMoneyAfter;
    };
    // Kind 0 is health, 1 a heart container and 3 coins. Health 12 + 9 would be 21 but stops at 3
    // x 5 = 15. A container takes 3 to 4 and fills health to 20. With six containers the second
    // slot pays, 50 + 9 = 59, and the third slot's 8 shows it was not used. 9,999,995 + 9 stops at
    // 9,999,999. In the last row no slot applies, health being 30 already, so 50 + 7 = 57.
    const Case aCases[] = {
        {"health below 30", {0, 3, 3}, {4, 9, 9}, 10, 3, 50, 14, 3, 50},
        {"health up to five per container", {0, 3, 3}, {9, 9, 9}, 12, 3, 50, 15, 3, 50},
        {"no health for the dead: nothing else either", {0, 3, 3}, {9, 9, 9}, 0, 3, 50, 0, 3, 50},
        {"a container fills the health", {1, 3, 3}, {1, 9, 9}, 7, 3, 50, 20, 4, 50},
        {"six containers: the next slot", {1, 3, 3}, {1, 9, 8}, 7, 6, 50, 7, 6, 59},
        {"coins stop at 9,999,999", {3, 3, 3}, {9, 9, 9}, 7, 3, 9999995, 7, 3, 9999999},
        {"none applies: the third amount as coins", {1, 1, 0}, {1, 1, 7}, 30, 6, 50, 30, 6, 57},
    };
    for (const Case& r : aCases)
    {
        std::copy(r.m_auKinds, r.m_auKinds + 3, m_oClue.m_u8RewardKind);
        std::copy(r.m_auAmounts, r.m_auAmounts + 3, m_oClue.m_u8RewardAmount);
        m_pPlayer->m_u8Health = r.m_u8Health;
        m_pPlayer->m_u8Hearts = r.m_u8Hearts;
        m_pPlayer->m_uMoney = r.m_uMoney;
        // Called directly, so the choice of slot is tested without a dialogue or a quest.
        m_oClue.GiveReward();
        EXPECT_EQ(m_pPlayer->m_u8Health, r.m_u8HealthAfter) << r.m_pName;
        EXPECT_EQ(m_pPlayer->m_u8Hearts, r.m_u8HeartsAfter) << r.m_pName;
        EXPECT_EQ(m_pPlayer->m_uMoney, r.m_uMoneyAfter) << r.m_pName;
    }
}

TEST_F(KClueManTest, TheRecordReadsBackAndACountTheRecordCannotHoldFails)
{
    KSoundTestReferences oRefs;
    // A record as a reset leaves it (the first meeting to come).
    m_oClue.m_u8Flags = CKHkClueMan::AQuest | CKHkClueMan::ASlide | CKHkClueMan::AFirstMeeting;
    m_oClue.m_u32FinalWord = 0xABCD;
    m_oClue.m_fTalkRadius = 4.5f;
    m_oClue.m_aPlaces[1].m_v3StandB = {7.0f, 0.0f, -3.0f};
    KMemBytes oOut({});
    ASSERT_EQ(m_oClue.Save(&oOut.m_oFile, KSaveLevel), 1);
    // Save writes the clue man's own fields, while Load expects the common hook part in front of
    // them. That part is built here by hand: all 0xFF, apart from bytes 4 to 7, the hook flags,
    // which are 0.
    std::vector<std::uint8_t> vRecord(IKHook::RecordSize, 0xFF);
    std::fill(vRecord.begin() + 4, vRecord.begin() + 8, 0);
    const std::vector<std::uint8_t> vFields = oOut.Used();
    vRecord.insert(vRecord.end(), vFields.begin(), vFields.end());
    // The record builder writes the same record.
    {
        oSLegacyClueManRecord oClue;
        oClue.m_oHook.m_uFlags = 0;
        oClue.m_uFlags = m_oClue.m_u8Flags;
        oClue.m_uState = m_oClue.m_u8State;
        oClue.m_fNearRadius = 3.0f;
        oClue.m_fTalkDelay = 0.1f;
        oClue.m_fWalkSpeed = 1.0f;
        oClue.m_auSequences = {0, 1, 2};
        for (const auto& rLine : m_oClue.m_vTalkLines)
            oClue.m_vTalk.push_back({rLine.m_u8Animation, oLegacyNoRef, rLine.m_fFade, rLine.m_fLineTime});
        for (const auto& rLine : m_oClue.m_vNotYetLines)
            oClue.m_vNotYet.push_back({rLine.m_u8Animation, oLegacyNoRef, rLine.m_fFade, rLine.m_fLineTime});
        for (const auto& rLine : m_oClue.m_vSuccessLines)
            oClue.m_vSuccess.push_back({rLine.m_u8Animation, oLegacyNoRef, rLine.m_fFade, rLine.m_fLineTime});
        // The record keeps the events in its own order: reward, line, reset, not-yet, left. It is
        // not the order in which Configure sets them.
        oClue.m_auEvents = {0x44, 0x40, 0x43, 0x42, 0x41};
        oClue.m_uEventLine = 1;
        oClue.m_uRewardLine = 1;
        for (int i = 0; i < 2; ++i)
        {
            const CKHkClueMan::Place& r = m_oClue.m_aPlaces[i];
            oSLegacyCluePlace& rOut = oClue.m_aPlaces[std::size_t(i)];
            rOut.m_afPosition = {r.m_v3Position.x, r.m_v3Position.y, r.m_v3Position.z};
            // Directions, walk targets and stand points are stored with x and z only; the position
            // is the one that keeps its y.
            rOut.m_afFacing = {r.m_v3Direction.x, r.m_v3Direction.z};
            rOut.m_afWalkTarget = {r.m_v3WalkTarget.x, r.m_v3WalkTarget.z};
            rOut.m_afStandA = {r.m_v3StandA.x, r.m_v3StandA.z};
            rOut.m_afStandB = {r.m_v3StandB.x, r.m_v3StandB.z};
        }
        oClue.m_fTalkRadius = 4.5f;
        oClue.m_uFinalWord = 0xABCD;
        EXPECT_EQ(oLegacyClueManData(oClue), vRecord);
    }
    CKHkClueMan oLoaded;
    {
        KMemBytes oIn(vRecord);
        // The end of the record gives the loader a bound to check a count against before it makes
        // room for the entries.
        oIn.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(oLoaded.Load(&oIn.m_oFile, KSaveLevel), 1);
    }
    EXPECT_EQ(oLoaded.m_vTalkLines.size(), 3u);
    EXPECT_FLOAT_EQ(oLoaded.m_vTalkLines[1].m_fLineTime, -1.0f);
    EXPECT_EQ(oLoaded.m_u32FinalWord, 0xABCDu);
    // The run copy is filled from the stored final word during the load.
    EXPECT_EQ(oLoaded.m_u32RunWord, 0xABCDu);
    EXPECT_FLOAT_EQ(oLoaded.m_aPlaces[1].m_v3StandB.z, -3.0f);
    // Reset after the load: the first meeting is to come.
    EXPECT_NE(oLoaded.m_u8Flags & CKHkClueMan::AFirstMeeting, 0);
    {
        KMemBytes oAgain({});
        oLoaded.Save(&oAgain.m_oFile, KSaveLevel);
        // Writing the loaded object gives the same bytes again, so nothing was lost or changed by
        // the load and the reset that follows it.
        EXPECT_EQ(oAgain.Used(), vFields);
    }
    // A talk-line count of 65,535 in a record of a few hundred bytes fails
    // before anything is claimed for it; so does a record cut short.
    std::vector<std::uint8_t> vHuge = vRecord;
    // The offset of the talk-line count: the hook part, one byte each for flags and state, 12
    // bytes for near radius, talk delay and walk speed, and 12 for the three sequence numbers.
    // Both bytes of the count become 0xFF, which is 65,535. A field added in front of the count
    // has to be added here too.
    const std::size_t uCount = IKHook::RecordSize + 1 + 1 + 12 + 12;
    vHuge[uCount] = 0xFF;
    vHuge[uCount + 1] = 0xFF;
    const std::vector<std::uint8_t> vCut(vRecord.begin(), vRecord.end() - 1);
    for (const std::vector<std::uint8_t>* pBad : {static_cast<const std::vector<std::uint8_t>*>(&vHuge), &vCut})
    {
        CKHkClueMan oBad;
        KMemBytes oIn(*pBad);
        oIn.m_oFile.SetRecordEnd(std::int64_t(pBad->size()));
        EXPECT_EQ(oBad.Load(&oIn.m_oFile, KSaveLevel), 0);
        // The short record may read its three talk lines properly before it fails at the end, so
        // up to three entries are allowed. A larger capacity would mean that room was made for the
        // false count.
        EXPECT_LE(oBad.m_vTalkLines.capacity(), 3u);
    }
}
