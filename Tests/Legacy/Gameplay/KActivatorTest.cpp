/*
 * Presses, commands, saves and reloads a button mechanism and checks its state, animation time,
 * walls, raised events and recorded calls. The fixture builds the parts anew for each test and
 * points the activator at them; contacts, commands and selection then reach it mostly as messages,
 * and timed updates move its animation. Activation comes before any hit, since it places the
 * button wall and turns it on when the state allows. Recorded calls pile up until they are taken,
 * so tests empty them before the step they want to observe.
 */
#include "KMecaTestHelpers.h"
#include "KSwitchTestHelpers.h"

#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkActivator.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySwitchRecords.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// The activator's events of the tests (none raised: 0xFFFF).
constexpr std::uint16_t ActivatorPress = 0x0040;
constexpr std::uint16_t ActivatorEnd = 0x0041;

// The sounds played and the heroes' messages.
KStrings ActivatorCalls()
{
    KStrings v;
    // Taking the calls also empties the record, so a second read shows only what came since. Calls
    // with other prefixes are dropped for good.
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Sound", 0) == 0 || r.rfind("Trio", 0) == 0)
            v.push_back(r);
    return v;
}
} // namespace

// The heroes' group, whose answer to a message may run a test's action
// first.
class KActivatorHeroes : public CKGrpTrio
{
public:
    // The test's action runs while the activator's hit is still on the call stack, which is how a
    // test can destroy the activator in the middle of its own press. The group itself lives in the
    // fixture's parts and can still pass the message on.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // Calling an empty std::function throws, and most tests set none.
        if (m_fnOnMessage)
            m_fnOnMessage(a_iMessage);
        return CKGrpTrio::OnMessage(a_iMessage, a_pParameter);
    }
    std::function<void(int)> m_fnOnMessage;
};

// An activator on an animated node (no skeleton: the button wall hangs
// under the node itself) with a one-second animation, a sound list, a
// button wall and a base wall, in the test mechanism scene with the heroes'
// group whose leader owns a sphere that may press.
class KActivatorTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        // The parts sit on the heap so that TearDown can destroy them at a chosen moment, before
        // the base fixture goes.
        m_pParts = std::make_unique<SParts>();
        SParts& r = *m_pParts;
        {
            // The key-frame scheme the animation reads with (the hierarchy
            // module registers it when the library starts with it).
            GfxAnimRegisterScheme(GfxAnimKeyFrameScheme());
            KMemBytes oAnimations(oLegacyAnimationManagerData({ActivatorAnimation(1.0f)}));
            ASSERT_EQ(1, r.m_oAnimations.Load(&oAnimations.m_oFile, KSaveLevel));
            // This shared pointer leads into the parts, so TearDown has to reset it before it
            // frees them.
            oGetLegacyYellowPages()->SetAnimationManager(&r.m_oAnimations);
            KMemBytes oPairs(oLegacyAnimationDictionaryData({{0, -1}}));
            ASSERT_EQ(1, r.m_oAnim.Load(&oPairs.m_oFile, KSaveLevel));
            ASSERT_EQ(1, r.m_oAnim.Prepare(0));
        }
        // One sound gives slot 0, the one a press plays and the tests see as Sound(0).
        r.m_oSounds.Resize(1);
        m_oActivator.m_pNode = &r.m_oNode;
        m_oActivator.m_pAnim = &r.m_oAnim;
        m_oActivator.m_pSounds = &r.m_oSounds;
        m_oActivator.m_pButtonWall = &r.m_oButton;
        m_oActivator.m_pBaseWall = &r.m_oBase;
        m_oActivator.m_fSize = 1.0f;
        m_oActivator.m_u16PressEvent = ActivatorPress;
        m_oActivator.m_u16EndEvent = ActivatorEnd;
        // With the group in the level's objects, a press by the leader can reach it, which the
        // tests see as message 0x0907.
        m_pScene->m_oManager.SetLevelObject(1, &r.m_oTrio);
        r.m_oTrio.m_apHero[0] = &r.m_oLeader;
        // The kind lets this volume press at all; the owner set next makes its press count as the
        // leader's.
        r.m_oHitter.m_uKindMask = CKHkActivator::KindPresses;
        r.m_oHitter.m_pOwner = &r.m_oLeader;
        // Node and base wall share x and z but differ in height, 0 against 0.5, so a check on y
        // tells which of the two was used.
        SetNodeMatrixPosition(&r.m_oNode, {2.0f, 0.0f, 3.0f});
        SetNodeMatrixPosition(&r.m_oBase, {2.0f, 0.5f, 3.0f});
        GfxFrameGetWorldMatrix(r.m_oNode.GetFrame());
        GfxFrameGetWorldMatrix(r.m_oBase.GetFrame());
        // Whatever the set-up itself recorded is thrown away.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // Activation hangs the button wall under the node, so the link is undone while both
        // objects still exist.
        if (m_pParts->m_oButton.m_pParent)
            m_pParts->m_oButton.m_pParent->RemoveChild(&m_pParts->m_oButton);
        oGetLegacyYellowPages()->SetAnimationManager(nullptr);
        m_pParts.reset();
        KMecaTest::TearDown();
    }
    static std::vector<std::uint8_t> ActivatorAnimation(float a_fDuration)
    {
        // One node with two keys of the same pose: the animation has a length but moves nothing,
        // so the position checks see only what the activator does.
        const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
            {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}}};
        return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
    }
    // Settings bits 5 and 6, the state and the done bit.
    void Set(bool a_bRunBack, bool a_bReArm, int a_iState = 0)
    {
        // The plain assignment also wipes the selected and done bits of an earlier case. The state
        // is set after it because it is kept in the same flags word.
        m_oActivator.m_u32Flags = (a_bRunBack ? CKHkActivator::FlagRunBack : 0u) | (a_bReArm ? CKHkActivator::FlagReArm : 0u);
        m_oActivator.SetState(a_iState);
    }
    void Frames(int a_iCount, float a_fDt = 0.1f)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oActivator.UpdateBy(a_fDt);
    }
    bool ButtonOn() const { return (m_pParts->m_oButton.m_uVolumeFlags & IKBoundingVolume::FlagActive) != 0; }
    bool BaseOn() const { return (m_pParts->m_oBase.m_uVolumeFlags & IKBoundingVolume::FlagActive) != 0; }
    // A pair contact of the button wall with a volume.
    int HitByPair(IKBoundingVolume* a_pOther)
    {
        // Pair and link live on the stack and are valid only during the call.
        CSCollisionPair oPair;
        oPair.m_pFirst = a_pOther;
        oPair.m_pSecond = &m_pParts->m_oButton;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        return m_oActivator.OnMessage(0x0300, &oLink);
    }

    struct SParts
    {
        CAnimationManager m_oAnimations;
        CAnimationDictionary m_oAnim;
        CKSoundDictionaryID m_oSounds;
        CAnimatedNode m_oNode;
        CKBoundingSphere m_oButton;
        CKBoundingSphere m_oBase;
        CKBoundingSphere m_oHitter;
        // It gets no owner here, so its hits never count as the leader's.
        CKBoundingSphere m_oStranger;
        KActivatorHeroes m_oTrio;
        KTestMeca m_oLeader;
        KSwitchEvents m_oEvents;
    };
    std::unique_ptr<SParts> m_pParts;
    CKHkActivator m_oActivator;
};

// Takes each pair of settings through a hit, the way forward and, where set, the way back, and
// then tries a second press.
TEST_F(KActivatorTest, SettingsDecideWhereAPressEnds)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bRunBack, m_bReArm;
        int m_iEndState;
        bool m_bDone, m_bPressableAgain, m_bButtonOn;
        float m_fEndTime;
    };
    // Running back decides whether the time ends at 0 or 1, and re-arming whether the activator is
    // left not done. Only both together return it to idle with the button wall on, so re-arming
    // alone does not make it pressable again.
    const SCase aCases[] = {
        {"one-shot", false, false, CKHkActivator::StatePressed, true, false, false, 1.0f},
        {"stays pressed, re-armed", false, true, CKHkActivator::StatePressed, false, false, false, 1.0f},
        {"runs back", true, false, CKHkActivator::StateReleased, true, false, false, 0.0f},
        {"runs back and re-arms", true, true, CKHkActivator::StateIdle, false, true, true, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        Set(c.m_bRunBack, c.m_bReArm);
        m_oActivator.Activate();
        ASSERT_TRUE(ButtonOn()) << c.m_pWhat;
        EXPECT_TRUE(BaseOn());
        EXPECT_EQ(0.0f, m_oActivator.GetTime());
        // The answer 0 means the message was handled, not that it pressed; a refused hit answers 0
        // as well.
        EXPECT_EQ(0, HitByPair(&m_pParts->m_oHitter));
        EXPECT_EQ(CKHkActivator::StatePressing, m_oActivator.GetState()) << c.m_pWhat;
        // The leader pressed: the heroes hear of it; the button wall is off.
        EXPECT_EQ(KStrings({"Sound(0)", "Trio.OnMessage(0x0907)"}), ActivatorCalls()) << c.m_pWhat;
        EXPECT_FALSE(ButtonOn());
        EXPECT_TRUE(m_pParts->m_oEvents.Raised(ActivatorPress));
        // The end event waits for the animation to reach its end.
        EXPECT_FALSE(m_pParts->m_oEvents.Raised(ActivatorEnd));
        // Forward over the duration (0.1 s steps), then back when it runs
        // back.
        Frames(5);
        // A tolerance is needed, since adding 0.1 in floats is not exact.
        EXPECT_NEAR(0.5f, m_oActivator.GetTime(), 1e-5f);
        EXPECT_NEAR(0.5f, m_pParts->m_oNode.m_fAnimationTime, 1e-5f);
        Frames(5);
        // After ten steps an activator that runs back has only just turned round, while the others
        // are already in their final state.
        EXPECT_EQ(c.m_bRunBack ? CKHkActivator::StateReleasing : c.m_iEndState, m_oActivator.GetState()) << c.m_pWhat;
        // The exact comparison holds because the time is stopped at the duration and does not keep
        // the rounding of ten added steps.
        EXPECT_EQ(1.0f, m_oActivator.GetTime());
        EXPECT_TRUE(m_pParts->m_oEvents.Raised(ActivatorEnd));
        // The commands clear the events.
        EXPECT_EQ(0, m_oActivator.OnMessage(0x099A, nullptr));
        // Between them the two commands clear both events, which also lets the next case check
        // that its end event is not raised too early.
        EXPECT_EQ(0, m_oActivator.OnMessage(0x099B, nullptr));
        EXPECT_FALSE(m_pParts->m_oEvents.Raised(ActivatorPress));
        EXPECT_FALSE(m_pParts->m_oEvents.Raised(ActivatorEnd));
        // The way back needs ten steps of 0.1; the eleventh makes up for rounding.
        Frames(11);
        EXPECT_EQ(c.m_iEndState, m_oActivator.GetState()) << c.m_pWhat;
        EXPECT_EQ(c.m_bDone, m_oActivator.IsDone()) << c.m_pWhat;
        EXPECT_EQ(c.m_fEndTime, m_oActivator.GetTime()) << c.m_pWhat;
        EXPECT_EQ(c.m_bButtonOn, ButtonOn()) << c.m_pWhat;
        EXPECT_EQ(c.m_bPressableAgain, m_oActivator.CanBePressed()) << c.m_pWhat;
        // Further hits and presses change nothing unless it re-armed.
        m_oActivator.OnMessage(0x0996, nullptr);
        EXPECT_EQ(c.m_bPressableAgain ? CKHkActivator::StatePressing : c.m_iEndState, m_oActivator.GetState());
        m_oActivator.Deactivate();
        // The re-armed case was just pressed again, and calls from such a press must not show up
        // in a later case.
        KTakeRecordedCalls();
    }
}

TEST_F(KActivatorTest, HitsPressOnlyWhenTheyMayAndNotWhileSelected)
{
    Set(true, true);
    m_oActivator.Activate();
    // A volume that may not press turns nothing, nor does a pair without
    // the button wall.
    m_pParts->m_oStranger.m_uKindMask = 0x2;
    // This volume's kind lacks the pressing bit, so the contact is handled but changes nothing.
    EXPECT_EQ(0, HitByPair(&m_pParts->m_oStranger));
    EXPECT_EQ(CKHkActivator::StateIdle, m_oActivator.GetState());
    EXPECT_TRUE(ButtonOn());
    // The hitter may press, but it touches the base wall, and only a contact of the button wall
    // counts.
    CSCollisionPair oOther;
    oOther.m_pFirst = &m_pParts->m_oHitter;
    oOther.m_pSecond = &m_pParts->m_oBase;
    CSPairContactLink oLink;
    oLink.m_pPair = &oOther;
    EXPECT_EQ(0, m_oActivator.OnMessage(0x0300, &oLink));
    EXPECT_EQ(CKHkActivator::StateIdle, m_oActivator.GetState());
    // Selected: ignored.
    EXPECT_EQ(0, m_oActivator.OnMessage(0x090D, nullptr));
    EXPECT_TRUE(m_oActivator.IsSelected());
    // This is the same leader's hit that would press otherwise, so only the selection holds it
    // back. The wall stays on, ready for a hit after deselection.
    EXPECT_EQ(0, HitByPair(&m_pParts->m_oHitter));
    EXPECT_EQ(CKHkActivator::StateIdle, m_oActivator.GetState());
    EXPECT_TRUE(ButtonOn());
    m_oActivator.OnMessage(0x090A, nullptr);
    EXPECT_FALSE(m_oActivator.IsSelected());
    // Another pressing volume than the leader's presses without telling
    // the heroes.
    m_pParts->m_oStranger.m_uKindMask = CKHkActivator::KindPresses;
    KTakeRecordedCalls();
    EXPECT_EQ(0, HitByPair(&m_pParts->m_oStranger));
    EXPECT_EQ(CKHkActivator::StatePressing, m_oActivator.GetState());
    // The sound is played for any press; message 0x0907 is missing because the stranger does not
    // belong to the leader.
    EXPECT_EQ(KStrings({"Sound(0)"}), ActivatorCalls());
    // While pressing it cannot be pressed: a further hit plays nothing.
    EXPECT_EQ(0, HitByPair(&m_pParts->m_oHitter));
    // The contact is sent straight to the activator, not through the collision service, so it is
    // the activator that refuses and not merely a wall that is off.
    EXPECT_EQ(KStrings{}, ActivatorCalls());
}

TEST_F(KActivatorTest, CommandsMoveTheStateAsTheirTableSays)
{
    struct SCase
    {
        int m_iFrom;
        bool m_bRunBack;
        int m_iMessage, m_iTo;
    };
    // 0x0997 interrupts a press, going to releasing when the activator runs back and to held when
    // it does not. 0x0998 presses even from the two end states, and 0x0999 sends a pressed one
    // back. 0x0996 picks up a held or releasing one but leaves a pressed one alone.
    const SCase aCases[] = {
        {CKHkActivator::StatePressing, true, 0x0997, CKHkActivator::StateReleasing},
        {CKHkActivator::StatePressing, false, 0x0997, CKHkActivator::StateHeld},
        {CKHkActivator::StateIdle, false, 0x0997, CKHkActivator::StateIdle},
        {CKHkActivator::StatePressed, false, 0x0998, CKHkActivator::StatePressing},
        {CKHkActivator::StateReleased, true, 0x0998, CKHkActivator::StatePressing},
        {CKHkActivator::StatePressed, false, 0x0999, CKHkActivator::StateReleasing},
        {CKHkActivator::StateHeld, false, 0x0996, CKHkActivator::StatePressing},
        {CKHkActivator::StateReleasing, false, 0x0996, CKHkActivator::StatePressing},
        {CKHkActivator::StatePressed, false, 0x0996, CKHkActivator::StatePressed},
    };
    for (const SCase& c : aCases)
    {
        // The state is set directly and the activator is never activated in this test, so each row
        // shows the command's effect alone.
        Set(c.m_bRunBack, false, c.m_iFrom);
        EXPECT_EQ(0, m_oActivator.OnMessage(c.m_iMessage, nullptr));
        EXPECT_EQ(c.m_iTo, m_oActivator.GetState()) << c.m_iFrom << " " << std::hex << c.m_iMessage;
    }
    // 0x0998 presses silently and takes the button wall off.
    Set(false, false, CKHkActivator::StateIdle);
    // Turned on first, or the check that the command takes it off would prove nothing.
    KMecaSwitchVolume(&m_pParts->m_oButton, true);
    KTakeRecordedCalls();
    m_oActivator.OnMessage(0x0998, nullptr);
    EXPECT_EQ(KStrings{}, ActivatorCalls());
    EXPECT_FALSE(ButtonOn());
    // No-event ids are never raised.
    Set(false, false, CKHkActivator::StateIdle);
    m_oActivator.m_u16PressEvent = 0xFFF8;
    // Comparing the count before and after leaves out the events raised by the earlier cases.
    const std::uint32_t uRaised = m_pParts->m_oEvents.Count();
    m_oActivator.OnMessage(0x0996, nullptr);
    EXPECT_EQ(CKHkActivator::StatePressing, m_oActivator.GetState());
    EXPECT_EQ(uRaised, m_pParts->m_oEvents.Count());
    // The ids just outside 0x0996 to 0x099B, and one that shares only its low byte with 0x0996,
    // answer 1 for not handled.
    for (int iMessage : {0x0995, 0x099C, 0x0A96})
        EXPECT_EQ(1, m_oActivator.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
}

TEST_F(KActivatorTest, ActivationPutsTheAnimationWhereTheStateLeftIt)
{
    struct SCase
    {
        int m_iState;
        bool m_bRunBack;
        float m_fTime;
        bool m_bDone, m_bButtonOn;
    };
    // Idle begins at 0 and pressed at the full second, while the three states on the way restart
    // at half of it. Released depends on the setting: 0 when the activator runs back, otherwise 1.
    // The button wall is on only where a hit could press, in idle and held.
    const SCase aCases[] = {
        {CKHkActivator::StateIdle, false, 0.0f, false, true},
        {CKHkActivator::StatePressing, false, 0.5f, false, false},
        {CKHkActivator::StateHeld, false, 0.5f, false, true},
        {CKHkActivator::StateReleasing, true, 0.5f, false, false},
        {CKHkActivator::StatePressed, false, 1.0f, false, false},
        {CKHkActivator::StateReleased, true, 0.0f, true, false},
        {CKHkActivator::StateReleased, false, 1.0f, true, false},
    };
    for (const SCase& c : aCases)
    {
        Set(c.m_bRunBack, false, c.m_iState);
        // The selected bit is on and the done bit is the opposite of what is expected, so
        // activation has to work out both from the state and cannot just leave them.
        m_oActivator.m_u32Flags |= CKHkActivator::FlagSelected | (c.m_bDone ? 0u : CKHkActivator::FlagDone);
        m_oActivator.Activate();
        EXPECT_EQ(c.m_fTime, m_oActivator.GetTime()) << c.m_iState;
        // The time has to arrive at the node too, not only in the activator's own value.
        EXPECT_EQ(c.m_fTime, m_pParts->m_oNode.m_fAnimationTime) << c.m_iState;
        EXPECT_EQ(c.m_bDone, m_oActivator.IsDone()) << c.m_iState;
        EXPECT_FALSE(m_oActivator.IsSelected());
        EXPECT_EQ(c.m_bButtonOn, ButtonOn()) << c.m_iState;
        EXPECT_TRUE(BaseOn());
        // The button wall hangs under the node at its origin.
        EXPECT_EQ(&m_pParts->m_oNode, m_pParts->m_oButton.m_pParent);
        // This matrix is relative to the parent, so 0 here means exactly at the node.
        EXPECT_EQ(0.0f, KMecaNodeMatrix(&m_pParts->m_oButton)->m_vPos.x);
        m_oActivator.Deactivate();
        EXPECT_FALSE(ButtonOn());
        EXPECT_FALSE(BaseOn());
        // Under the scene root (none here: detached) at the node's place.
        EXPECT_NE(&m_pParts->m_oNode, m_pParts->m_oButton.m_pParent);
        // Once detached, an offset of 0 would put the wall at the world's origin, so it has to
        // take over the node's 2 and 3.
        EXPECT_EQ(2.0f, KMecaNodeMatrix(&m_pParts->m_oButton)->m_vPos.x);
        EXPECT_EQ(3.0f, KMecaNodeMatrix(&m_pParts->m_oButton)->m_vPos.z);
    }
}

TEST_F(KActivatorTest, SelectionPlacesTheMarkerByThePlacementBits)
{
    struct SCase
    {
        std::uint32_t m_uPlacement;
        KV3d m_vBranch;
    };
    // The node faces +z with up +y; the base wall stands at (2, 0.5, 3).
    const SCase aCases[] = {
        {0, {2.0f, 2.0f, 4.7f}}, {1, {2.0f, 2.2f, 3.0f}}, {2, {2.0f, 2.2f, 3.0f}}, {3, {-9.0f, -9.0f, -9.0f}},
    };
    for (const SCase& c : aCases)
    {
        // A place no placement yields, so an untouched branch can be told from one that was set.
        Group().SetMarkerBranchPosition({-9.0f, -9.0f, -9.0f});
        // The placement sits in the lowest bits of the flags, and assigning the whole word clears
        // everything else.
        m_oActivator.m_u32Flags = c.m_uPlacement;
        m_oActivator.OnSelected();
        EXPECT_TRUE(m_oActivator.IsSelected());
        const KV3d v = Group().GetMarkerBranchPosition();
        EXPECT_NEAR(c.m_vBranch.x, v.x, 1e-5f) << c.m_uPlacement;
        EXPECT_NEAR(c.m_vBranch.y, v.y, 1e-5f) << c.m_uPlacement;
        EXPECT_NEAR(c.m_vBranch.z, v.z, 1e-5f) << c.m_uPlacement;
        const KV3d vMarker = Group().GetMarkerPosition();
        // The marker itself stands at the base wall's height in all four cases, not at the node's
        // height of 0.
        EXPECT_EQ(0.5f, vMarker.y);
        m_oActivator.OnDeselected();
        EXPECT_FALSE(m_oActivator.IsSelected());
    }
}

TEST_F(KActivatorTest, RecordsSavedStatesAndRequiredReferences)
{
    KTestReader oReader;
    // References in the record count from 0x100 in the order of this list; the writer gets the
    // same list, so saving yields the same numbers.
    oReader.m_vObjects = {&m_pParts->m_oAnim, &m_pParts->m_oSounds, &m_pParts->m_oButton, &m_pParts->m_oBase};
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    oSLegacyActivatorRecord oRecord;
    // The shift binds tighter than the or, so this is the run-back setting plus a 3 in the state
    // bits.
    oRecord.m_oHook.m_uFlags = CKHkActivator::FlagRunBack | 3u << CKHkActivator::StateShift;
    oRecord.m_uAnim = 0x100;
    oRecord.m_uSounds = 0x101;
    oRecord.m_uButtonWall = 0x102;
    oRecord.m_uBaseWall = 0x103;
    oRecord.m_fSize = 2.5f;
    oRecord.m_uPressEvent = 7;
    oRecord.m_uEndEvent = 9;
    const std::vector<std::uint8_t> vRecord = oLegacyActivatorData(oRecord);
    CKHkActivator oLoaded;
    {
        KMemBytes oIn(vRecord);
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oLoaded.Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&m_pParts->m_oAnim, oLoaded.m_pAnim);
    EXPECT_EQ(&m_pParts->m_oSounds, oLoaded.m_pSounds);
    EXPECT_EQ(&m_pParts->m_oButton, oLoaded.m_pButtonWall);
    EXPECT_EQ(&m_pParts->m_oBase, oLoaded.m_pBaseWall);
    EXPECT_EQ(2.5f, oLoaded.m_fSize);
    EXPECT_EQ(7, oLoaded.m_u16PressEvent);
    EXPECT_EQ(9, oLoaded.m_u16EndEvent);
    // The 3 stored in the state bits is not taken over: a level load starts at idle and keeps the
    // settings.
    EXPECT_EQ(CKHkActivator::StateIdle, oLoaded.GetState());
    EXPECT_TRUE(oLoaded.m_u32Flags & CKHkActivator::FlagRunBack);
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
        // Save does not write the record's first 16 bytes, so the comparison begins behind them.
        EXPECT_EQ(std::vector<std::uint8_t>(vRecord.begin() + 16, vRecord.end()), oOut.Used());
    }
    // The cuts fall where the part that Save writes begins, a little inside it, and one byte
    // before the end.
    for (std::size_t uCut : {std::size_t(16), std::size_t(24), vRecord.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        oCut.m_oFile.SetReader(&oReader);
        CKHkActivator oBack;
        EXPECT_EQ(0, oBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    // The saved state (kind 4): states 0-5 come back, others fail the load
    // and leave the state.
    for (int iState = 0; iState < 8; ++iState)
    {
        CKHkActivator oSaved;
        // The remainder keeps the saved state valid, so 7 saves as 1, while the load below is
        // given the raw 6 and 7.
        oSaved.SetState(iState % 6);
        KMemBytes oOut({});
        EXPECT_EQ(1, oSaved.Save(&oOut.m_oFile, KSaveCheckpoint));
        // A checkpoint is a single byte that holds the state and nothing else.
        EXPECT_EQ(std::vector<std::uint8_t>{std::uint8_t(iState % 6)}, oOut.Used());
        KMemBytes oIn({std::uint8_t(iState)});
        CKHkActivator oBack;
        // Held is set beforehand so that a refused load can be seen to have changed nothing.
        oBack.SetState(CKHkActivator::StateHeld);
        EXPECT_EQ(iState < 6 ? 1 : 0, oBack.Load(&oIn.m_oFile, KSaveCheckpoint)) << iState;
        EXPECT_EQ(iState < 6 ? iState : int(CKHkActivator::StateHeld), oBack.GetState()) << iState;
    }
    // The animation and both walls are required.
    struct SCase
    {
        // This name also has to appear in the error text, so it must match the wording of the
        // check.
        const char* m_pWhat;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*m_pfnDrop)(CKHkActivator&);
    };
    const SCase aCases[] = {
        {"animation", [](CKHkActivator& r) { r.m_pAnim = nullptr; }},
        {"button wall", [](CKHkActivator& r) { r.m_pButtonWall = nullptr; }},
        {"base wall", [](CKHkActivator& r) { r.m_pBaseWall = nullptr; }},
    };
    // The node does not come from the record read above and is set by hand before Prepare.
    oLoaded.m_pNode = &m_pParts->m_oNode;
    EXPECT_EQ(1, oLoaded.Prepare(KSaveLevel));
    oLoaded.m_pSounds = nullptr;
    EXPECT_EQ(1, oLoaded.Prepare(KSaveLevel)); // the sounds are not
    for (const SCase& c : aCases)
    {
        // Each case damages its own copy, so exactly one part is missing at a time.
        CKHkActivator oDamaged = oLoaded;
        c.m_pfnDrop(oDamaged);
        EXPECT_EQ(0, oDamaged.Prepare(KSaveLevel)) << c.m_pWhat;
        EXPECT_NE(std::string::npos, KFrameworkLastError().find(c.m_pWhat)) << KFrameworkLastError();
        // The parts are demanded only for a level; the same damaged copy passes for a checkpoint.
        EXPECT_EQ(1, oDamaged.Prepare(KSaveCheckpoint)) << c.m_pWhat;
    }
    // Kind 0 registers the activator and declares the animation; kind 4
    // only registers.
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    oLoaded.m_pSounds = &m_pParts->m_oSounds;
    oLoaded.DeclareSave(KSaveLevel);
    // The count after the level call is the base for the last check: the checkpoint and save-game
    // calls together may add just one entry.
    const std::size_t uLevel = oWriter.m_vRegistered.size();
    oLoaded.DeclareSave(KSaveCheckpoint);
    oLoaded.DeclareSave(KSaveGame);
    // The writer is a local object, so the shared pointer is cleared before it goes.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    EXPECT_GE(uLevel, 2u);
    EXPECT_EQ(&oLoaded, oWriter.m_vRegistered.front().first);
    EXPECT_EQ(uLevel + 1, oWriter.m_vRegistered.size());
}

// The heroes' answer to the leader's press (a call of the hit, inside the
// contact walk) destroys the activator: the hit touches nothing of it after
// and the walk ends; an answer that leaves it goes on as before.
TEST_F(KActivatorTest, AHeroesAnswerThatDestroysTheActivatorEndsTheHit)
{
    for (const bool bDestroy : {false, true})
    {
        SCOPED_TRACE(bDestroy ? "destroyed" : "kept");
        SParts& r = *m_pParts;
        // This test needs an activator it can delete in mid-call, which the fixture's member is
        // not; it borrows the fixture's parts, and they outlive it.
        auto pActivator = std::make_unique<CKHkActivator>();
        pActivator->m_pNode = &r.m_oNode;
        pActivator->m_pAnim = &r.m_oAnim;
        pActivator->m_pSounds = &r.m_oSounds;
        pActivator->m_pButtonWall = &r.m_oButton;
        pActivator->m_pBaseWall = &r.m_oBase;
        pActivator->m_fSize = 1.0f;
        pActivator->Activate();
        ASSERT_TRUE(ButtonOn());
        int iAsked = 0;
        r.m_oTrio.m_fnOnMessage = [&](int a_iMessage)
        {
            // Only the message about the leader's press counts, so any other message to the group
            // passes through untouched.
            if (a_iMessage != 0x0907)
                return;
            ++iAsked;
            if (bDestroy)
                pActivator.reset();
        };
        // Two contacts: the second is not walked once the activator went.
        CSCollisionPair oPair;
        oPair.m_pFirst = &r.m_oHitter;
        oPair.m_pSecond = &r.m_oButton;
        CSPairContactLink aLinks[2];
        // Both links carry the same pressing contact, so a walk that went on would meet a second
        // valid hit.
        aLinks[0].m_pPair = aLinks[1].m_pPair = &oPair;
        aLinks[0].m_pNext = &aLinks[1];
        // The owning pointer is emptied during the call when the activator is destroyed, so this
        // raw one must not be used after it.
        CKHkActivator* pRaw = pActivator.get();
        EXPECT_EQ(0, pRaw->OnMessage(0x0300, &aLinks[0]));
        // Once in both rounds, for different reasons: either the walk ended with the activator, or
        // the second contact met one that was already pressing and could not be pressed.
        EXPECT_EQ(1, iAsked);
        EXPECT_EQ(!bDestroy, pActivator != nullptr);
        // Kept: the press turned the button wall off; destroyed: nothing of
        // the activator switched it after the heroes' answer.
        EXPECT_EQ(bDestroy, ButtonOn());
        // The action refers to locals of this round and must not outlive them.
        r.m_oTrio.m_fnOnMessage = nullptr;
        KMecaSwitchVolume(&r.m_oButton, true);
        KTakeRecordedCalls();
    }
}
