#include "Game/World/oSQ1InputIcons.h"

#include "Engine/Input/oInputDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
const char* g_pcQ1IconTestModel = nullptr;
const char* Q1IconTestModel()
{
    return g_pcQ1IconTestModel;
}

struct oSIconSetLog
{
    oCTVector<oCGlyphAtlas*> m_vpTold;
    oSQ1InputIcons* m_pIcons = nullptr;
    bool m_bRemoveSelf = false;

    static void Told(void* a_pObject, oCGlyphAtlas* a_pCurrent)
    {
        oSIconSetLog& rLog = *static_cast<oSIconSetLog*>(a_pObject);
        rLog.m_vpTold.Add(a_pCurrent);
        if (rLog.m_bRemoveSelf)
            rLog.m_pIcons->RemoveListener(a_pObject, &Told);
    }
};
} // namespace

TEST(oSQ1InputIcons, PadAndKeyboardSetsGiveEachKeyItsCellAndOthersTheWholeTexture)
{
    oSQ1InputIcons oIcons;
    oCGlyphAtlas* pPad = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pKeyboard = oIcons.CreateKeyboardIconSet(oCResourceRef());
    oCGlyphAtlas* pUnnamed = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    EXPECT_EQ(oIcons.FindSet(oSStringRef("PAD_DS4")), pPad);
    EXPECT_EQ(oIcons.FindSet(oSStringRef("")), nullptr); // an unnamed pad set is not registered
    struct oSCase
    {
        const oCGlyphAtlas* m_pSet;
        uint32_t m_uCode;
        int m_iColumn; // -1: the whole texture
        int m_iRow;
    };
    const oSCase aCases[] = {
        {pPad, 94, 0, 0},       // first pad button 0 QuadDown
        {pPad, 97, 3, 0},       // button 3 QuadUp
        {pPad, 100, 4, 0},      // button 6 TriggerLeft
        {pPad, 98, 6, 0},       // button 4 ShoulderLeft
        {pPad, 99, 7, 0},       // button 5 ShoulderRight
        {pPad, 104, 0, 1},      // left stick thumb
        {pPad, 112, 0, 1},      // left stick left
        {pPad, 117, 1, 1},      // right stick right
        {pPad, 109, 5, 1},      // DirRight
        {pPad, 103, 0, 2},      // Start
        {pPad, 102, 1, 2},      // Back
        {pPad, 0, 5, 3},        // no key code
        {pPad, 151, -1, 0},     // the union pad has no cells of its own
        {pPad, 263, -1, 0},
        {pUnnamed, 94, 0, 0},   // every pad model has the same layout
        {pKeyboard, 263, 0, 0}, // no key: the extra quad
        {pKeyboard, 85, 3, 0},  // mouse left
        {pKeyboard, 89, 5, 0},  // mouse middle
        {pKeyboard, 93, 7, 0},  // wheel down
        {pKeyboard, 62, 3, 1},  // Right
        {pKeyboard, 71, 6, 1},  // Begin
        {pKeyboard, 81, 0, 2},  // Backspace
        {pKeyboard, 79, 4, 2},  // Tab
        {pKeyboard, 0, 5, 3},
        {pKeyboard, 91, 6, 3},  // mouse forward
        {pKeyboard, 90, 7, 3},  // mouse back
        {pKeyboard, 1, -1, 0},  // A
        {pKeyboard, 94, -1, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        const oSGlyphQuad* pCell = rCase.m_pSet->GetCell(rCase.m_uCode);
        ASSERT_NE(pCell, nullptr) << rCase.m_uCode;
        EXPECT_EQ(*pCell, rCase.m_iColumn < 0 ? oSGlyphQuad() : oMakeIconCell(rCase.m_iColumn, rCase.m_iRow))
            << rCase.m_uCode;
    }
    // Codes past the last cell have none (they would read past the cells).
    for (uint32_t uCode : {264u, 265u, 0xFFFFu, 0xFFFFFFFFu})
    {
        EXPECT_EQ(pPad->GetCell(uCode), nullptr) << uCode;
        EXPECT_EQ(pKeyboard->GetCell(uCode), nullptr) << uCode;
    }
}

TEST(oSQ1InputIcons, TheCurrentSetFollowsTheKeyboardFlagAndThePadModel)
{
    oSQ1InputIcons oIcons;
    oIcons.SetCurrentModelSource(&Q1IconTestModel);
    oCGlyphAtlas* pXOne = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_XONE"));
    oCGlyphAtlas* pDs4 = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pDefault = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oCGlyphAtlas* pKeyboard = oIcons.CreateKeyboardIconSet(oCResourceRef());
    oSIconSetLog oLog;
    oIcons.AddListener(&oLog, &oSIconSetLog::Told);
    g_pcQ1IconTestModel = "PAD_DS4";
    oIcons.SetIconSets(pDefault, pKeyboard);
    EXPECT_TRUE(oIcons.IsKeyboardActive());
    struct oSStep
    {
        const char* m_pcModel; // the active pad's model, null for none
        int m_iKeyboard;       // -1: Refresh only, else SetKeyboardActive
        oCGlyphAtlas* m_pCurrent;
        bool m_bTold;
    };
    const oSStep aSteps[] = {
        {"PAD_DS4", 1, pKeyboard, false},    // already active: nothing new
        {"PAD_DS4", 0, pDs4, true},
        {"PAD_DS4", -1, pDs4, false},        // the same set again: no one told
        {"PAD_X360", -1, pDefault, true},    // not registered: the default pad set
        {nullptr, -1, pDefault, false},      // disconnected: still the default set
        {"PAD_XONE", -1, pXOne, true},
        {"PAD_XONE", 0, pXOne, false},       // the flag did not change
        {"PAD_XONE", 1, pKeyboard, true},
    };
    uint32_t uTold = 1; // SetIconSets told the keyboard set
    ASSERT_EQ(oLog.m_vpTold.Count(), uTold);
    EXPECT_EQ(oLog.m_vpTold[0], pKeyboard);
    for (const oSStep& rStep : aSteps)
    {
        const char* pcName = rStep.m_pcModel ? rStep.m_pcModel : "-";
        g_pcQ1IconTestModel = rStep.m_pcModel;
        if (rStep.m_iKeyboard < 0)
            oIcons.Refresh();
        else
            oIcons.SetKeyboardActive(rStep.m_iKeyboard != 0);
        EXPECT_EQ(oIcons.GetCurrent(), rStep.m_pCurrent) << pcName;
        uTold += rStep.m_bTold ? 1 : 0;
        ASSERT_EQ(oLog.m_vpTold.Count(), uTold) << pcName;
        EXPECT_EQ(oLog.m_vpTold[uTold - 1], oIcons.GetCurrent()) << pcName;
    }
    struct oSName
    {
        const oCGlyphAtlas* m_pSet;
        const char* m_pcName;
    };
    for (const oSName& rName : {oSName{pKeyboard, "KEYBOARD"}, oSName{pDs4, "PAD_DS4"}, oSName{pXOne, "PAD_XONE"},
                                oSName{pDefault, ""}, oSName{nullptr, ""}})
        EXPECT_TRUE(oIcons.GetDeviceName(rName.m_pSet).Equals(oSStringRef(rName.m_pcName))) << rName.m_pcName;
    g_pcQ1IconTestModel = nullptr;
}

TEST(oSQ1InputIcons, WithTheKeyboardActiveAndNoKeyboardSetRefreshKeepsTheCurrentSet)
{
    oSQ1InputIcons oIcons;
    oIcons.SetCurrentModelSource(&Q1IconTestModel);
    oCGlyphAtlas* pDefault = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oIcons.SetDefaultPadSet(pDefault);
    EXPECT_EQ(oIcons.GetCurrent(), pDefault);
    oIcons.SetKeyboardActive(true);
    EXPECT_EQ(oIcons.GetCurrent(), pDefault);
    oIcons.Refresh();
    EXPECT_EQ(oIcons.GetCurrent(), pDefault);
}

TEST(oSQ1InputIcons, ListenersAreToldInOrderAndOneThatRemovesItselfIsNotToldAgain)
{
    oSQ1InputIcons oIcons;
    oCGlyphAtlas* pA = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("A"));
    oCGlyphAtlas* pB = oIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("B"));
    oSIconSetLog oFirst, oSecond, oThird;
    oFirst.m_pIcons = &oIcons;
    oFirst.m_bRemoveSelf = true;
    oIcons.AddListener(&oFirst, &oSIconSetLog::Told);
    oIcons.AddListener(&oSecond, &oSIconSetLog::Told);
    oIcons.AddListener(&oThird, &oSIconSetLog::Told);
    oIcons.SetCurrent(pA);
    // The first one left while being told: the two after it were still told.
    EXPECT_EQ(oFirst.m_vpTold.Count(), 1u);
    EXPECT_EQ(oSecond.m_vpTold.Count(), 1u);
    EXPECT_EQ(oThird.m_vpTold.Count(), 1u);
    oIcons.SetCurrent(pA);
    EXPECT_EQ(oSecond.m_vpTold.Count(), 1u);
    EXPECT_TRUE(oIcons.RemoveListener(&oThird, &oSIconSetLog::Told));
    EXPECT_FALSE(oIcons.RemoveListener(&oThird, &oSIconSetLog::Told));
    oIcons.SetCurrent(pB);
    EXPECT_EQ(oFirst.m_vpTold.Count(), 1u);
    ASSERT_EQ(oSecond.m_vpTold.Count(), 2u);
    EXPECT_EQ(oSecond.m_vpTold[1], pB);
    EXPECT_EQ(oThird.m_vpTold.Count(), 1u);
}

// The input displays draw through the key-binding table, whose icon source
// is the hook's tracker: its current set, the keyboard set and the pad
// set of the current device, with the cells the sets were made with.
TEST(oSQ1InputIcons, TheKeyBindingTableDrawsTheTrackersSets)
{
    oQ1InputIconsHook(true);
    oSQ1InputIcons& rIcons = *GetInputIcons();
    oCInputKeyBindingTable& rBindings = oCInputKeyBindingTable::Get();
    ASSERT_EQ(rBindings.GetIconSource(), &rIcons);
    EXPECT_EQ(rBindings.GetCurrentIconTable(), nullptr); // no set yet
    oCGlyphAtlas* pDs4 = rIcons.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pDefault = rIcons.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oCGlyphAtlas* pKeyboard = rIcons.CreateKeyboardIconSet(oCResourceRef());
    rIcons.SetIconSets(pDefault, pKeyboard);
    oSetCurrentInputDevice(3, "PAD_DS4");

    const oCInputKeyBindingTable::oSIconTable* pCurrent = rBindings.GetCurrentIconTable();
    ASSERT_EQ(pCurrent, &pKeyboard->GetIconTable());
    EXPECT_TRUE(rBindings.IsKeyboardInUse());
    const float* pfMouseLeft = pCurrent->FindQuad(85);
    ASSERT_NE(pfMouseLeft, nullptr);
    EXPECT_EQ(std::memcmp(pfMouseLeft, oMakeIconCell(3, 0).m_afCoords, sizeof(float) * 8), 0);
    const float* pfKeyCap = pCurrent->FindQuad(oCInputKeyBindingTable::oSIconTable::KeyCap);
    ASSERT_NE(pfKeyCap, nullptr); // the keyboard set's cell of code 263
    EXPECT_EQ(std::memcmp(pfKeyCap, oMakeIconCell(0, 0).m_afCoords, sizeof(float) * 8), 0);
    EXPECT_EQ(pCurrent->FindQuad(1), nullptr); // A has no picture
    EXPECT_EQ(pCurrent->m_pAtlas, nullptr);    // no texture was given

    rIcons.SetKeyboardActive(false);
    EXPECT_FALSE(rBindings.IsKeyboardInUse());
    EXPECT_EQ(rBindings.GetCurrentIconTable(), &pDs4->GetIconTable());
    EXPECT_EQ(rBindings.GetPadIconTable(), &pDs4->GetIconTable());
    EXPECT_EQ(rBindings.GetKeyboardIconTable(), &pKeyboard->GetIconTable());
    ASSERT_NE(rBindings.GetCurrentIconTable()->FindQuad(94), nullptr); // pad button 0
    oSetCurrentInputDevice(0, "PAD_DS4");
    EXPECT_EQ(rBindings.GetPadIconTable(), &pDefault->GetIconTable());

    // Clearing the bindings (a new profile) keeps the pictures.
    rBindings.Clear();
    EXPECT_EQ(rBindings.GetIconSource(), &rIcons);
    oQ1InputIconsHook(false);
    EXPECT_EQ(rBindings.GetIconSource(), nullptr);
    EXPECT_EQ(rBindings.GetCurrentIconTable(), nullptr);
    EXPECT_TRUE(rBindings.IsKeyboardInUse());
    oQ1InputIconsHook(true);
}

// Listeners told of a change may change the listeners or end the tracker
// (the hook stopped, or started again: a fresh tracker in its place).
TEST(oSQ1InputIcons, ListenersMayChangeTheListOrEndTheTrackerWhileTheyAreTold)
{
    struct oSWorld;
    struct oSProbe
    {
        oSWorld* m_pWorld = nullptr;
        int m_iIndex = 0;
        int m_iTold = 0;
        std::function<void(oSQ1InputIcons&)> m_fnAct;
        static void Told(void* a_pObject, oCGlyphAtlas*)
        {
            oSProbe& rProbe = *static_cast<oSProbe*>(a_pObject);
            ++rProbe.m_iTold;
            if (rProbe.m_fnAct)
                rProbe.m_fnAct(*GetInputIcons());
        }
    };
    struct oSWorld
    {
        oSProbe m_aoProbes[4];
    };
    struct oSCase
    {
        const char* m_pcName;
        std::function<void(oSWorld&, oSQ1InputIcons&)> m_fnAct; // the first probe's act
        int m_aiTold[4];                                       // after the change
        bool m_bTrackerKept;
    };
    const oSCase aCases[] = {
        {"removes itself", [](oSWorld& w, oSQ1InputIcons& r) { r.RemoveListener(&w.m_aoProbes[0], &oSProbe::Told); },
         {1, 1, 1, 0}, true},
        {"removes the next", [](oSWorld& w, oSQ1InputIcons& r) { r.RemoveListener(&w.m_aoProbes[1], &oSProbe::Told); },
         {1, 0, 1, 0}, true},
        {"adds another", [](oSWorld& w, oSQ1InputIcons& r) { r.AddListener(&w.m_aoProbes[3], &oSProbe::Told); },
         {1, 1, 1, 0}, true},
        {"stops the tracker", [](oSWorld&, oSQ1InputIcons&) { oQ1InputIconsHook(false); }, {1, 0, 0, 0}, false},
        {"starts a fresh tracker", [](oSWorld&, oSQ1InputIcons&) { oQ1InputIconsHook(true); }, {1, 0, 0, 0}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oQ1InputIconsHook(true);
        oSQ1InputIcons* pIcons = GetInputIcons();
        oCGlyphAtlas* pA = pIcons->CreatePadIconSet(oCResourceRef(), oSStringRef("A"));
        auto pWorld = std::make_unique<oSWorld>();
        for (int i = 0; i < 4; ++i)
        {
            pWorld->m_aoProbes[i].m_pWorld = pWorld.get();
            pWorld->m_aoProbes[i].m_iIndex = i;
        }
        oSWorld* pW = pWorld.get();
        const auto fnAct = rCase.m_fnAct;
        bool bActed = false;
        pWorld->m_aoProbes[0].m_fnAct = [pW, fnAct, &bActed](oSQ1InputIcons& a_rIcons) {
            if (!bActed)
            {
                bActed = true;
                fnAct(*pW, a_rIcons);
            }
        };
        for (int i = 0; i < 3; ++i)
            pIcons->AddListener(&pWorld->m_aoProbes[i], &oSProbe::Told);
        pIcons->SetCurrent(pA);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pWorld->m_aoProbes[i].m_iTold, rCase.m_aiTold[i]) << rCase.m_pcName << " probe " << i;
        EXPECT_EQ(GetInputIcons() == pIcons, rCase.m_bTrackerKept) << rCase.m_pcName;
        if (rCase.m_bTrackerKept)
        {
            // A second change: an added listener is told now, a removed one not.
            oCGlyphAtlas* pB = pIcons->CreatePadIconSet(oCResourceRef(), oSStringRef("B"));
            pIcons->SetCurrent(pB);
            const int iAddedTold = std::string(rCase.m_pcName) == "adds another" ? 1 : 0;
            EXPECT_EQ(pWorld->m_aoProbes[3].m_iTold, iAddedTold) << rCase.m_pcName;
        }
    }
    oQ1InputIconsHook(true);
}
