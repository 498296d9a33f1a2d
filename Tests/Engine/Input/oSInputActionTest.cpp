#include "Engine/Input/oSInputAction.h"

#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr uint16_t s_uEscape = 1;
constexpr uint16_t s_uReturn = 28;

oSInputModifiers InputActionTestMods(uint8_t a_uBits)
{
    oSInputModifiers oMods;
    oMods.m_uBits = a_uBits;
    return oMods;
}

// A list of its own per test, so no test sees another's actions. Tests
// deactivate their actions before these go out of scope.
class oInputActionListTest : public ::testing::Test
{
protected:
    void DeactivateAll()
    {
        while (m_oList.m_pHead)
            m_oList.Deactivate(*m_oList.m_pHead);
    }
    oSInputActionList m_oList;
};
} // namespace

TEST(oSInputAction, SharesKeyNeedsTheSameCodeAndModifiers)
{
    oSInputAction oCtrlS(31, InputActionTestMods(oSInputModifiers::Ctrl));
    oSInputAction oCtrlShiftS(31, InputActionTestMods(oSInputModifiers::Ctrl | oSInputModifiers::Shift));
    oSInputAction oOtherCtrlS(31, InputActionTestMods(0));
    oOtherCtrlS.SetKey(2, 31, InputActionTestMods(oSInputModifiers::Ctrl));
    oSInputAction oEmpty;
    EXPECT_FALSE(oCtrlS.SharesKey(oCtrlShiftS));
    EXPECT_TRUE(oCtrlS.SharesKey(oOtherCtrlS));
    EXPECT_TRUE(oOtherCtrlS.SharesKey(oCtrlS));
    // Empty slots (code 0) never match each other.
    EXPECT_FALSE(oEmpty.SharesKey(oEmpty));
}

TEST_F(oInputActionListTest, ExclusiveHigherActionMasksTheLowerOneWhicheverComesFirst)
{
    struct oSCase
    {
        bool m_bExclusiveFirst;
    };
    for (const oSCase& rCase : {oSCase{true}, oSCase{false}})
    {
        oSInputAction oGame(s_uEscape, InputActionTestMods(0));
        oGame.m_uPriority = 5;
        oSInputAction oMenu(s_uEscape, InputActionTestMods(0));
        oMenu.m_uPriority = 10;
        oMenu.m_bMasksLower = true;
        oSInputAction& rFirst = rCase.m_bExclusiveFirst ? oMenu : oGame;
        oSInputAction& rSecond = rCase.m_bExclusiveFirst ? oGame : oMenu;
        m_oList.Activate(rFirst);
        m_oList.Activate(rSecond);
        EXPECT_TRUE(oGame.m_bMasked);
        EXPECT_FALSE(oMenu.m_bMasked);
        EXPECT_EQ(m_oList.m_uHighestPriority, 10u);
        m_oList.Deactivate(oMenu);
        EXPECT_FALSE(oGame.m_bMasked);
        EXPECT_EQ(m_oList.m_uHighestPriority, 5u);
        m_oList.Deactivate(oGame);
        EXPECT_EQ(m_oList.m_uHighestPriority, 0u);
        EXPECT_EQ(m_oList.m_uCount, 0u);
    }
}

// Actions on three keys, of repeated and unordered priorities, some masking,
// activated in turn and deactivated in another order: after every step the
// highest priority, the actions listed per key and every masked flag are
// what the active actions give.
TEST_F(oInputActionListTest, PrioritiesKeysAndMaskingFollowTheActiveActionsInAnyOrder)
{
    const uint32_t auPriorities[12] = {3, 7, 7, 1, 9, 3, 5, 9, 2, 7, 4, 6};
    const uint16_t auKeys[3] = {s_uEscape, s_uReturn, 30};
    std::vector<oSInputAction> vActions(12);
    for (uint32_t i = 0; i < 12; ++i)
    {
        vActions[i].SetKey(0, auKeys[i % 3], InputActionTestMods(0));
        vActions[i].m_uPriority = auPriorities[i];
        vActions[i].m_bMasksLower = i % 4 == 1;
    }
    const auto Check = [&](const char* a_pStep, uint32_t a_uAt)
    {
        uint32_t uHighest = 0;
        for (const oSInputAction& rAction : vActions)
            if (rAction.IsActive() && rAction.m_uPriority > uHighest)
                uHighest = rAction.m_uPriority;
        EXPECT_EQ(m_oList.m_uHighestPriority, uHighest) << a_pStep << " " << a_uAt;
        for (uint32_t k = 0; k < 3; ++k)
        {
            std::vector<const oSInputAction*> vExpected, vListed;
            for (uint32_t i = k; i < 12; i += 3)
                if (vActions[i].IsActive())
                    vExpected.push_back(&vActions[i]);
            const oCTVector<oSInputAction*>& rvListed = m_oList.GetActionsWithKey(auKeys[k]);
            for (uint32_t i = 0; i < rvListed.Count(); ++i)
                vListed.push_back(rvListed[i]);
            std::sort(vListed.begin(), vListed.end());
            EXPECT_EQ(vListed, vExpected) << a_pStep << " " << a_uAt << " key " << k;
        }
        for (uint32_t i = 0; i < 12; ++i)
        {
            bool bMasked = false;
            for (uint32_t j = i % 3; j < 12 && vActions[i].IsActive(); j += 3)
                bMasked = bMasked || (vActions[j].IsActive() && vActions[j].m_bMasksLower &&
                                      vActions[j].m_uPriority > vActions[i].m_uPriority);
            EXPECT_EQ(vActions[i].m_bMasked, bMasked) << a_pStep << " " << a_uAt << " action " << i;
        }
    };
    for (uint32_t i = 0; i < 12; ++i)
    {
        m_oList.Activate(vActions[i]);
        Check("activating", i);
    }
    for (uint32_t i : {4u, 0u, 11u, 1u, 7u, 5u, 9u, 2u, 10u, 3u, 8u, 6u})
    {
        m_oList.Deactivate(vActions[i]);
        Check("deactivating", i);
    }
    EXPECT_EQ(m_oList.m_uCount, 0u);
}

TEST_F(oInputActionListTest, NonExclusiveOrUnrelatedActionsStayUnmasked)
{
    oSInputAction oLow(s_uEscape, InputActionTestMods(0));
    oLow.m_uPriority = 1;
    oSInputAction oHighShared(s_uEscape, InputActionTestMods(0));
    oHighShared.m_uPriority = 9; // not exclusive
    oSInputAction oHighOther(s_uReturn, InputActionTestMods(0));
    oHighOther.m_uPriority = 9;
    oHighOther.m_bMasksLower = true;
    m_oList.Activate(oLow);
    m_oList.Activate(oHighShared);
    m_oList.Activate(oHighOther);
    EXPECT_FALSE(oLow.m_bMasked);
    EXPECT_EQ(m_oList.m_pHead, &oHighOther);
    EXPECT_EQ(m_oList.m_pTail, &oLow);
    EXPECT_EQ(m_oList.m_uCount, 3u);
    DeactivateAll();
}

TEST_F(oInputActionListTest, ModeMaskAndKeyTableAreSeenAtActivation)
{
    oInputResetKeys();
    m_oList.m_uModeMask = 1;
    oInputSetKeyDown(s_uReturn, true, 0.016f, 1.0f);
    oInputSuppressKey(s_uReturn);
    oInputSetKeyDown(s_uEscape, true, 0.016f, 1.0f);
    oSInputAction oOff(s_uEscape, InputActionTestMods(0));
    oOff.m_uModeMask = 4;
    oSInputAction oBlocked(s_uReturn, InputActionTestMods(0));
    oSInputAction oCtrlEscape(s_uEscape, InputActionTestMods(oSInputModifiers::Ctrl));
    m_oList.Activate(oOff);
    m_oList.Activate(oBlocked);
    m_oList.Activate(oCtrlEscape);
    EXPECT_TRUE(oOff.m_bDisabledByMode);
    EXPECT_FALSE(oOff.m_bBlockedAtActivation);
    // A key already down is held, not a fresh press.
    EXPECT_TRUE(oOff.m_bHeld);
    EXPECT_FALSE(oOff.m_bJustStroke);
    EXPECT_FALSE(oOff.IsPressed()); // disabled by the mode mask
    EXPECT_FALSE(oBlocked.m_bDisabledByMode);
    EXPECT_TRUE(oBlocked.m_bBlockedAtActivation);
    EXPECT_TRUE(oBlocked.m_bConsumed);
    // Ctrl+Escape is not held while Escape alone is down.
    EXPECT_FALSE(oCtrlEscape.m_bHeld);
    DeactivateAll();
    oInputResetKeys();
}

TEST(oSInputAction, DescribeKeysJoinsTheBoundKeysWithTheirModifiers)
{
    struct oSSlot
    {
        uint16_t m_uCode;
        uint8_t m_uModifiers;
    };
    struct oSCase
    {
        oSSlot m_aSlots[3];
        bool m_bAllKeys;
        const char* m_pText;
    };
    const uint8_t uCtrl = oSInputModifiers::Ctrl, uShift = oSInputModifiers::Shift, uAlt = oSInputModifiers::Alt;
    const oSCase aCases[] = {
        {{{19, uCtrl}, {0, 0}, {0, 0}}, false, "Ctrl+S"},
        {{{73, 0}, {0, 0}, {85, uShift | uAlt}}, false, "Escape / Alt+Shift+Mouse left button"}, // empty slots skipped
        {{{76, uCtrl}, {1, 0}, {2, 0}}, true, "Ctrl + A + B"},
        {{{263, 0}, {0, 0}, {0, 0}}, false, ""}, // no key is no binding
        {{{0, 0}, {0, 0}, {0, 0}}, true, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        oSInputAction oAction;
        for (uint32_t i = 0; i < oSInputAction::KeySlotCount; ++i)
            oAction.SetKey(i, rCase.m_aSlots[i].m_uCode, InputActionTestMods(rCase.m_aSlots[i].m_uModifiers));
        oAction.m_bAllKeys = rCase.m_bAllKeys;
        oCString sText("Save (");
        oAction.DescribeKeys(sText);
        EXPECT_EQ(std::string(sText.GetText()), std::string("Save (") + rCase.m_pText);
    }
}

namespace
{
// Frames of the input module as the actions see them: keys set in the key
// table, the modifier set from keys 75-77, then the list's update.
class oInputActionFrameTest : public oInputActionListTest
{
protected:
    void SetUp() override { oInputResetKeys(); }
    void TearDown() override
    {
        DeactivateAll();
        oInputResetKeys();
    }
    void Frame(std::initializer_list<uint32_t> a_lDown, float a_fDelta = 0.1f)
    {
        m_fTotal += a_fDelta;
        for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
        {
            bool bDown = false;
            for (uint32_t uDown : a_lDown)
                bDown = bDown || uDown == uCode;
            oInputSetKeyDown(uCode, bDown, a_fDelta, m_fTotal);
        }
        uint8_t uModifiers = 0;
        uModifiers |= oGetInputKeyState(75).IsHeld() ? oSInputModifiers::Shift : 0;
        uModifiers |= oGetInputKeyState(76).IsHeld() ? oSInputModifiers::Ctrl : 0;
        uModifiers |= oGetInputKeyState(77).IsHeld() ? oSInputModifiers::Alt : 0;
        oInputSetModifiers(uModifiers);
        m_oList.Update(a_fDelta, m_fTotal);
    }
    float m_fTotal = 0.0f;
};

struct oSInputActionTestCounter
{
    uint32_t m_uPressed = 0, m_uHeld = 0, m_uReleased = 0;
    static void Pressed(void* a_p, oSInputAction&) { ++static_cast<oSInputActionTestCounter*>(a_p)->m_uPressed; }
    static void Held(void* a_p, oSInputAction&) { ++static_cast<oSInputActionTestCounter*>(a_p)->m_uHeld; }
    static void Released(void* a_p, oSInputAction&) { ++static_cast<oSInputActionTestCounter*>(a_p)->m_uReleased; }
};
} // namespace

TEST_F(oInputActionFrameTest, ModifierSetsMustBeEqual)
{
    oSInputAction oCtrlS;
    oCtrlS.SetKey(0, 19, false, true, false);
    oSInputAction oShift; // a binding to a modifier key has that modifier
    oShift.SetKey(0, 75, false, false, false);
    m_oList.Activate(oCtrlS);
    m_oList.Activate(oShift);
    Frame({76, 75, 19});
    EXPECT_FALSE(oCtrlS.IsPressed()); // Ctrl+Shift+S is not Ctrl+S
    Frame({76, 19});
    EXPECT_TRUE(oCtrlS.IsJustStroke());
    Frame({19});
    EXPECT_TRUE(oCtrlS.IsJustReleased());
    Frame({75});
    EXPECT_TRUE(oShift.IsJustStroke());
}

TEST_F(oInputActionFrameTest, RepeatStrokesEveryDelayWhileHeld)
{
    oSInputAction oAction(78, oSInputModifiers());
    oAction.SetRepeatDelay(0.5f);
    oSInputActionTestCounter oCounter;
    oAction.m_oOnPressed = {&oCounter, &oSInputActionTestCounter::Pressed};
    oAction.m_oOnHeld = {&oCounter, &oSInputActionTestCounter::Held};
    oAction.m_oOnReleased = {&oCounter, &oSInputActionTestCounter::Released};
    m_oList.Activate(oAction);
    std::vector<int> vStrokes, vReleases;
    // Held from 0 s to 1.2 s in frames of 0.1 s (13 frames), then released.
    for (int iFrame = 0; iFrame <= 13; ++iFrame)
    {
        if (iFrame < 13)
            Frame({78});
        else
            Frame({});
        if (oAction.IsJustStroke())
            vStrokes.push_back(iFrame);
        if (oAction.IsJustReleased())
            vReleases.push_back(iFrame);
    }
    EXPECT_EQ(vStrokes, (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(vReleases, (std::vector<int>{5, 10, 13}));
    EXPECT_EQ(oCounter.m_uPressed, 3u);
    EXPECT_EQ(oCounter.m_uHeld, 13u);
    EXPECT_EQ(oCounter.m_uReleased, 3u);
}

TEST_F(oInputActionFrameTest, MaskingWithTwoAndThreeActions)
{
    oSInputAction oGame(73, oSInputModifiers());
    oSInputAction oMenu(73, oSInputModifiers());
    oSInputAction oPopup(73, oSInputModifiers());
    oMenu.SetMasksLower(true);
    oPopup.SetMasksLower(true);
    oGame.m_uPriority = 1;
    m_oList.Activate(oGame);
    m_oList.m_uHighestPriority = 1;
    oMenu.m_uPriority = m_oList.m_uHighestPriority + 1;
    m_oList.Activate(oMenu);
    Frame({73});
    EXPECT_TRUE(oMenu.IsJustStroke());
    EXPECT_FALSE(oGame.IsJustStroke());
    // A third masking action on top: leaving the middle one keeps the game
    // masked while the top one still shares the key.
    oPopup.m_uPriority = 3;
    m_oList.Activate(oPopup);
    EXPECT_TRUE(oMenu.m_bMasked);
    m_oList.Deactivate(oMenu);
    EXPECT_TRUE(oGame.m_bMasked);
    m_oList.Deactivate(oPopup);
    EXPECT_FALSE(oGame.m_bMasked);
    // Priority and masks-lower changes of an active action keep masking right.
    m_oList.Activate(oMenu);
    EXPECT_TRUE(oGame.m_bMasked);
    oMenu.SetMasksLower(false);
    EXPECT_FALSE(oGame.m_bMasked);
    oMenu.SetMasksLower(true);
    EXPECT_TRUE(oGame.m_bMasked);
    oMenu.SetPriority(0);
    EXPECT_FALSE(oGame.m_bMasked);
    EXPECT_EQ(m_oList.m_uHighestPriority, 1u);
    // A key changed while active is the one masking looks at.
    oMenu.SetPriority(5);
    oMenu.SetKey(0, 74, oSInputModifiers());
    oMenu.SetMasksLower(false); // unmasks only what shares Return: the game keeps its flag
    EXPECT_TRUE(oGame.m_bMasked);
    oMenu.SetMasksLower(true);
    oGame.SetKey(1, 74, oSInputModifiers());
    m_oList.Unmask(oMenu);
    EXPECT_FALSE(oGame.m_bMasked);
    m_oList.Mask(oMenu);
    EXPECT_TRUE(oGame.m_bMasked);
    oSInputAction oLate(74, oSInputModifiers());
    m_oList.Activate(oLate);
    EXPECT_TRUE(oLate.m_bMasked);
    m_oList.Deactivate(oLate);
}

TEST_F(oInputActionFrameTest, ConsumeReachesEverySlotWithTheKeyForOneFrame)
{
    oSInputAction oMenu(74, oSInputModifiers());
    oSInputAction oOther(1, oSInputModifiers());
    oOther.SetKey(2, 74, false, true, false); // Ctrl+Return
    oSInputAction oUnrelated(2, oSInputModifiers());
    m_oList.Activate(oMenu);
    m_oList.Activate(oOther);
    m_oList.Activate(oUnrelated);
    Frame({74});
    oMenu.Consume();
    EXPECT_TRUE(oMenu.m_bConsumed && oOther.m_bConsumed);
    EXPECT_FALSE(oUnrelated.m_bConsumed);
    EXPECT_FALSE(oMenu.IsPressed());
    Frame({74});
    EXPECT_FALSE(oOther.m_bConsumed);
    EXPECT_TRUE(oMenu.IsPressed());
    oInputSuppressKey(74);
    m_oList.Update(0.1f, m_fTotal);
    EXPECT_TRUE(oMenu.m_bConsumed);
}

TEST_F(oInputActionFrameTest, ModeMaskSilencesWithoutDeactivating)
{
    oSInputAction oAction(78, oSInputModifiers());
    oAction.SetModeMask(4);
    oSInputActionTestCounter oCounter;
    oAction.m_oOnPressed = {&oCounter, &oSInputActionTestCounter::Pressed};
    m_oList.Activate(oAction);
    m_oList.SetModeBits(4, false);
    Frame({78});
    EXPECT_TRUE(oAction.IsActive());
    EXPECT_FALSE(oAction.IsJustStroke());
    EXPECT_EQ(oCounter.m_uPressed, 0u);
    m_oList.SetModeBits(4, true);
    EXPECT_TRUE(oAction.IsPressed());
    // The state text of an active, held action on a later frame.
    Frame({78});
    oCString sText;
    oFormat(sText, "{}", oAction);
    EXPECT_STREQ(sText.GetText(), "[P:true|JS:false|JR:false]");
}

TEST_F(oInputActionFrameTest, ActivatingTwiceIsRefusedAndDestroyingDeactivates)
{
    oSInputAction oFirst(1, oSInputModifiers());
    m_oList.Activate(oFirst);
    {
        oSInputAction oSecond(2, oSInputModifiers());
        EXPECT_TRUE(m_oList.Activate(oSecond));
        EXPECT_FALSE(m_oList.Activate(oSecond));
        EXPECT_EQ(m_oList.m_uCount, 2u);
        EXPECT_EQ(oSecond.m_pNext, &oFirst); // still linked once
    }
    EXPECT_EQ(m_oList.m_uCount, 1u);
    EXPECT_EQ(m_oList.m_pHead, &oFirst);
    EXPECT_EQ(oFirst.m_pPrev, nullptr);
    Frame({1}); // walks the list: nothing freed in it
    EXPECT_TRUE(oFirst.IsJustStroke());
}

TEST_F(oInputActionFrameTest, ADelegateMayDeactivateTheNextAction)
{
    struct oSKiller
    {
        oSInputAction* m_pVictim;
        static void Call(void* a_p, oSInputAction&)
        {
            oSKiller* pKiller = static_cast<oSKiller*>(a_p);
            pKiller->m_pVictim->Deactivate();
        }
    };
    oSInputAction oVictim(1, oSInputModifiers());
    oSInputAction oKillerAction(1, oSInputModifiers());
    oSKiller oKiller{&oVictim};
    oKillerAction.m_oOnPressed = {&oKiller, &oSKiller::Call};
    m_oList.Activate(oVictim);
    m_oList.Activate(oKillerAction); // head: runs first
    Frame({1});
    EXPECT_FALSE(oVictim.IsActive());
    EXPECT_EQ(m_oList.m_uCount, 1u);
}

namespace
{
// Destroys the action it holds when called.
struct oSInputActionTestDestroyer
{
    std::unique_ptr<oSInputAction>* m_ppVictim;
    static void Call(void* a_p, oSInputAction&) { static_cast<oSInputActionTestDestroyer*>(a_p)->m_ppVictim->reset(); }
};
} // namespace

// Three actions on one key, walked 2, 1, 0; the middle one's pressed, held
// or released delegate destroys itself, the one after it or the one before
// it. Nothing freed is touched (the sanitizer sees to that) and the others
// keep their calls.
TEST_F(oInputActionFrameTest, ADelegateMayDestroyItsOwnActionOrAnother)
{
    const char* const apWhich[3] = {"pressed", "held", "released"};
    for (uint32_t uVictim : {1u, 0u, 2u})
        for (int iDelegate = 0; iDelegate < 3; ++iDelegate)
        {
            std::unique_ptr<oSInputAction> apActions[3];
            oSInputActionTestCounter aoCounters[3];
            for (uint32_t i = 0; i < 3; ++i)
            {
                apActions[i] = std::make_unique<oSInputAction>(1, oSInputModifiers());
                apActions[i]->m_oOnPressed = {&aoCounters[i], &oSInputActionTestCounter::Pressed};
                apActions[i]->m_oOnHeld = {&aoCounters[i], &oSInputActionTestCounter::Held};
                apActions[i]->m_oOnReleased = {&aoCounters[i], &oSInputActionTestCounter::Released};
                m_oList.Activate(*apActions[i]);
            }
            oSInputActionTestDestroyer oDestroyer{&apActions[uVictim]};
            oSInputAction::oSDelegate* apDelegates[3] = {&apActions[1]->m_oOnPressed, &apActions[1]->m_oOnHeld,
                                                         &apActions[1]->m_oOnReleased};
            *apDelegates[iDelegate] = {&oDestroyer, &oSInputActionTestDestroyer::Call};
            Frame({1});
            Frame({1});
            Frame({});
            Frame({});
            const std::string sCase = std::string(apWhich[iDelegate]) + " destroys " + std::to_string(uVictim);
            EXPECT_EQ(apActions[uVictim], nullptr) << sCase;
            EXPECT_EQ(m_oList.m_uCount, 2u) << sCase;
            for (uint32_t i = 0; i < 3; ++i)
            {
                if (i == uVictim || i == 1)
                    continue;
                EXPECT_EQ(aoCounters[i].m_uPressed, 1u) << sCase << ", action " << i;
                EXPECT_EQ(aoCounters[i].m_uReleased, 1u) << sCase << ", action " << i;
            }
        }
}

namespace
{
// A list of its own on the heap (a delegate may destroy it) with three
// actions on one key, walked A, B, C; A's pressed delegate runs the case's
// act once. B lives in storage of its own so that a case may build another
// action in it.
struct oSInputWalkRig
{
    oSInputWalkRig()
    {
        m_pB = new (&m_oBStorage) oSInputAction(1, oSInputModifiers());
        for (uint32_t i = 0; i < 3; ++i)
        {
            oSInputAction& rAction = Action(i);
            rAction.m_oOnPressed = {&m_aoCounters[i], &oSInputActionTestCounter::Pressed};
            rAction.m_oOnHeld = {&m_aoCounters[i], &oSInputActionTestCounter::Held};
        }
        m_pList->Activate(m_oC);
        m_pList->Activate(*m_pB);
        m_pList->Activate(m_oA); // head: walked first
        m_oA.m_oOnPressed = {this, &oSInputWalkRig::OnPressedA};
    }
    ~oSInputWalkRig()
    {
        m_pList.reset();
        m_pB->~oSInputAction();
    }
    oSInputAction& Action(uint32_t a_uIndex) { return a_uIndex == 0 ? m_oA : a_uIndex == 1 ? *m_pB : m_oC; }
    static void OnPressedA(void* a_p, oSInputAction&)
    {
        auto* pRig = static_cast<oSInputWalkRig*>(a_p);
        ++pRig->m_aoCounters[0].m_uPressed;
        if (pRig->m_bActed)
            return;
        pRig->m_bActed = true;
        pRig->m_fnAct(*pRig);
    }
    void Update(float a_fTotal) { m_pList->Update(0.1f, a_fTotal); }

    std::unique_ptr<oSInputActionList> m_pList = std::make_unique<oSInputActionList>();
    oSInputAction m_oA{1, oSInputModifiers()};
    alignas(oSInputAction) unsigned char m_oBStorage[sizeof(oSInputAction)];
    oSInputAction* m_pB = nullptr;
    oSInputAction m_oC{1, oSInputModifiers()};
    oSInputAction m_oD{1, oSInputModifiers()};
    oSInputActionTestCounter m_aoCounters[4];
    std::function<void(oSInputWalkRig&)> m_fnAct;
    bool m_bActed = false;
    float m_fTotal = 0.0f;
};
} // namespace

// The list's walk while A's delegate changes the list: an action that left
// before its turn is passed over (also when it came back, or another was
// built in its storage), one activated waits for the next update, a nested
// update runs in full and the outer one goes on, a destroyed list ends it.
TEST_F(oInputActionFrameTest, TheListsWalkSurvivesDelegatesThatChangeTheList)
{
    struct oSCase
    {
        const char* m_szName;
        std::function<void(oSInputWalkRig&)> m_fnAct;
        // Pressed and held calls of A, B (or what was built in its place), C
        // and D after the first update, then whether the list still lives.
        uint32_t m_auPressed[4];
        uint32_t m_auHeld[4];
        bool m_bListAfter;
    };
    const oSCase aCases[] = {
        {"nothing", [](oSInputWalkRig&) {}, {1, 1, 1, 0}, {1, 1, 1, 0}, true},
        {"A deactivates itself", [](oSInputWalkRig& a_r) { a_r.m_pList->Deactivate(a_r.m_oA); }, {1, 1, 1, 0},
         {1, 1, 1, 0}, true},
        {"A deactivates B", [](oSInputWalkRig& a_r) { a_r.m_pList->Deactivate(*a_r.m_pB); }, {1, 0, 1, 0},
         {1, 0, 1, 0}, true},
        {"A deactivates B and activates it again",
         [](oSInputWalkRig& a_r) {
             a_r.m_pList->Deactivate(*a_r.m_pB);
             a_r.m_pList->Activate(*a_r.m_pB);
         },
         {1, 0, 1, 0}, {1, 0, 1, 0}, true},
        {"A activates D",
         [](oSInputWalkRig& a_r) {
             a_r.m_oD.m_oOnPressed = {&a_r.m_aoCounters[3], &oSInputActionTestCounter::Pressed};
             a_r.m_oD.m_oOnHeld = {&a_r.m_aoCounters[3], &oSInputActionTestCounter::Held};
             a_r.m_pList->Activate(a_r.m_oD);
         },
         {1, 1, 1, 0}, {1, 1, 1, 0}, true},
        {"A destroys B and builds another in its storage",
         [](oSInputWalkRig& a_r) {
             a_r.m_pB->~oSInputAction();
             a_r.m_pB = new (&a_r.m_oBStorage) oSInputAction(1, oSInputModifiers());
             a_r.m_pB->m_oOnPressed = {&a_r.m_aoCounters[3], &oSInputActionTestCounter::Pressed};
             a_r.m_pB->m_oOnHeld = {&a_r.m_aoCounters[3], &oSInputActionTestCounter::Held};
             a_r.m_pList->Activate(*a_r.m_pB);
         },
         {1, 0, 1, 0}, {1, 0, 1, 0}, true},
        // The nested update presses B and C (held too), and A is held; the
        // outer one then goes on with B and C, held again.
        {"A updates the list again", [](oSInputWalkRig& a_r) { a_r.Update(a_r.m_fTotal); }, {1, 1, 1, 0},
         {2, 2, 2, 0}, true},
        {"A destroys the list", [](oSInputWalkRig& a_r) { a_r.m_pList.reset(); }, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oInputResetKeys(); // each rig's actions start with the key up
        oSInputWalkRig oRig;
        oRig.m_fnAct = rCase.m_fnAct;
        Frame({1});
        oRig.m_fTotal = m_fTotal;
        oRig.Update(m_fTotal);
        for (uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(oRig.m_aoCounters[i].m_uPressed, rCase.m_auPressed[i]) << "action " << i;
            EXPECT_EQ(oRig.m_aoCounters[i].m_uHeld, rCase.m_auHeld[i]) << "action " << i;
        }
        EXPECT_EQ(oRig.m_pList != nullptr, rCase.m_bListAfter);
        if (!oRig.m_pList)
        {
            // Its actions were let go with it.
            EXPECT_FALSE(oRig.m_oA.IsActive());
            EXPECT_FALSE(oRig.m_pB->IsActive());
            EXPECT_FALSE(oRig.m_oC.IsActive());
            continue;
        }
        // The next update reaches every action active then, what waited
        // included, once (the key is held: each is held once more).
        uint32_t uHeldBefore = 0;
        for (const oSInputActionTestCounter& r : oRig.m_aoCounters)
            uHeldBefore += r.m_uHeld;
        Frame({1});
        oRig.Update(m_fTotal);
        uint32_t uHeldAfter = 0;
        for (const oSInputActionTestCounter& r : oRig.m_aoCounters)
            uHeldAfter += r.m_uHeld;
        EXPECT_EQ(uHeldAfter - uHeldBefore, oRig.m_pList->m_uCount);
    }
}
