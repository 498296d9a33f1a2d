#include "Engine/Game/oCGlyphAtlas.h"
#include "Engine/Input/oInputDevices.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const char* g_pcGlyphTestModel = nullptr;
const char* GlyphTestModel()
{
    return g_pcGlyphTestModel;
}

oSGlyphQuad GlyphTestQuad(float a_fU)
{
    oSGlyphQuad oQuad;
    oQuad.m_afCoords[0] = a_fU;
    return oQuad;
}
} // namespace

TEST(oCGlyphAtlas, QuadsExistOnlyForCodesInRangeThatWereSet)
{
    oCGlyphAtlas oAtlas;
    for (uint32_t uCode = 0; uCode < oCGlyphAtlas::CodeCount; ++uCode)
        EXPECT_EQ(oAtlas.GetQuad(uCode), nullptr) << uCode;
    EXPECT_EQ(oAtlas.GetExtraQuad(), nullptr);
    struct oSCase
    {
        uint32_t m_uCode;
        bool m_bStored;
    };
    for (const oSCase& rCase : {oSCase{0, true}, oSCase{262, true}, oSCase{263, false}, oSCase{0xFFFFFFFFu, false}})
    {
        EXPECT_EQ(oAtlas.SetQuad(rCase.m_uCode, GlyphTestQuad(0.25f)), rCase.m_bStored) << rCase.m_uCode;
        const oSGlyphQuad* pQuad = oAtlas.GetQuad(rCase.m_uCode);
        EXPECT_EQ(pQuad != nullptr, rCase.m_bStored) << rCase.m_uCode;
        if (pQuad)
        {
            EXPECT_EQ(*pQuad, GlyphTestQuad(0.25f));
        }
    }
    EXPECT_EQ(oAtlas.GetQuad(1), nullptr);
    oAtlas.SetQuad(262, oSGlyphQuad()); // setting the default removes the glyph
    EXPECT_EQ(oAtlas.GetQuad(262), nullptr);
    oAtlas.SetExtraQuad(GlyphTestQuad(0.5f));
    ASSERT_NE(oAtlas.GetExtraQuad(), nullptr);
    EXPECT_EQ(oAtlas.GetExtraQuad()->m_afCoords[0], 0.5f);
    oAtlas.SetTexture(oCResourceRef()); // empty: nothing resolved
    EXPECT_EQ(oAtlas.GetTexture(), nullptr);
}

TEST(oCGlyphAtlas, ActiveAtlasFollowsTheCurrentModelAndTheMode)
{
    oSGlyphAtlasRegistry oRegistry;
    oCGlyphAtlas* pDefault = oRegistry.CreateAtlas();
    oCGlyphAtlas* pPad = oRegistry.CreateAtlas();
    oCGlyphAtlas* pKeyboard = oRegistry.CreateAtlas();
    oRegistry.RegisterAtlas(oSStringRef("PadX"), pPad);
    oRegistry.SetAlternateAtlas(pKeyboard);
    oRegistry.SetCurrentModelSource(&GlyphTestModel);
    oRegistry.SetDefaultAtlas(pDefault);
    struct oSCase
    {
        const char* m_pcModel;
        bool m_bMode;
        oCGlyphAtlas* m_pActive;
        oCGlyphAtlas* m_pApplied;
    };
    const oSCase aCases[] = {
        {nullptr, false, pDefault, pDefault}, // no current device
        {"PadX", false, pPad, pPad},
        {"padx", false, pDefault, pDefault},  // model names are exact
        {"PadY", false, pDefault, pDefault},
        {"PadX", true, pPad, pKeyboard},
    };
    for (const oSCase& rCase : aCases)
    {
        g_pcGlyphTestModel = rCase.m_pcModel;
        oRegistry.SetMode(rCase.m_bMode);
        EXPECT_EQ(oRegistry.GetActiveAtlas(), rCase.m_pActive) << (rCase.m_pcModel ? rCase.m_pcModel : "-");
        EXPECT_EQ(oRegistry.GetAppliedAtlas(), rCase.m_pApplied) << (rCase.m_pcModel ? rCase.m_pcModel : "-");
    }
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("PadY")), nullptr);
    EXPECT_EQ(oRegistry.GetAtlas(oSStringRef("PadX")), pPad);
    oRegistry.Clear();
    EXPECT_EQ(oRegistry.GetActiveAtlas(), nullptr);
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("PadX")), nullptr);
}

TEST(oCGlyphAtlas, ColourSetsAreFoundByExactNameAndShowTheirModeColour)
{
    oSGlyphAtlasRegistry oRegistry;
    const oCColor cRed(1, 0, 0, 1), cGreen(0, 1, 0, 1), cBlue(0, 0, 1, 1);
    const oCColor aOthers[4] = {cGreen, cBlue, cBlue, cBlue};
    oRegistry.AddColourSet(oSStringRef("Prompt"), cRed, aOthers);
    oRegistry.AddColourSet(oSStringRef("Prompt"), cBlue, cBlue); // a second set of the same name is never found
    EXPECT_FALSE(oRegistry.SetColourSetFirst(oSStringRef("prompt"), cBlue));
    EXPECT_EQ(oRegistry.FindColourSet(oSStringRef("prompt")), nullptr);
    oSGlyphColourSet* pSet = oRegistry.FindColourSet(oSStringRef("Prompt"));
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->m_aColours[0], cRed);
    EXPECT_EQ(oRegistry.GetDisplayColour(*pSet), cGreen);
    oRegistry.SetMode(true);
    EXPECT_EQ(oRegistry.GetDisplayColour(*pSet), cRed);
    EXPECT_TRUE(oRegistry.SetColourSet(oSStringRef("Prompt"), cGreen, cRed));
    EXPECT_EQ(pSet->m_aColours[0], cGreen);
    EXPECT_EQ(pSet->m_aColours[4], cRed);
    oSGlyphColourSet oCopy = *pSet;
    oCopy.m_sName = "Copy";
    oRegistry.AddColourSet(oCopy);
    EXPECT_TRUE(oRegistry.SetColourSetFirst(oSStringRef("Copy"), cBlue));
    EXPECT_EQ(oRegistry.FindColourSet(oSStringRef("Copy"))->m_aColours[0], cBlue);
}

TEST(oCGlyphAtlas, TheStartUpHookMakesTheRegistryThatFollowsTheCurrentDevice)
{
    // The test process has run the start-up hooks.
    ASSERT_NE(oGetGlyphAtlasRegistry(), nullptr);
    oGlyphAtlasHook(true); // a fresh registry for this test
    oSGlyphAtlasRegistry& rRegistry = *oGetGlyphAtlasRegistry();
    oCGlyphAtlas* pDefault = rRegistry.CreateAtlas();
    oCGlyphAtlas* pPad = rRegistry.CreateAtlas();
    rRegistry.RegisterAtlas(oSStringRef("PadX"), pPad);
    rRegistry.SetDefaultAtlas(pDefault);
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pDefault);
    oSetCurrentInputDevice(3, "PadX");
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pPad);
    oSetCurrentInputDevice(0, "PadX"); // none current
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pDefault);
    oGlyphAtlasHook(true);
}

namespace
{
oSGlyphQuad IconTestQuad(float a_fU0, float a_fV0, float a_fU1, float a_fV1)
{
    oSGlyphQuad oQuad;
    const float afCoords[8] = {a_fU0, a_fV0, a_fU1, a_fV0, a_fU1, a_fV1, a_fU0, a_fV1};
    for (uint32_t i = 0; i < 8; ++i)
        oQuad.m_afCoords[i] = afCoords[i];
    return oQuad;
}

struct oSIconSetLog
{
    oCTVector<oCGlyphAtlas*> m_vpTold;
    oSGlyphAtlasRegistry* m_pRegistry = nullptr;
    bool m_bRemoveSelf = false;

    static void Told(void* a_pObject, oCGlyphAtlas* a_pCurrent)
    {
        oSIconSetLog& rLog = *static_cast<oSIconSetLog*>(a_pObject);
        rLog.m_vpTold.Add(a_pCurrent);
        if (rLog.m_bRemoveSelf)
            rLog.m_pRegistry->RemoveListener(a_pObject, &Told);
    }
};
} // namespace

TEST(oCGlyphAtlas, IconCellsCutTheAtlasIntoEightColumnsAndFourRows)
{
    EXPECT_EQ(oMakeIconCell(5, 3), IconTestQuad(0.625f, 0.75f, 0.75f, 1.0f));
    EXPECT_EQ(oMakeIconCell(0, 0), IconTestQuad(0.0f, 0.0f, 0.125f, 0.25f));
    EXPECT_EQ(oMakeIconCell(7, 1), IconTestQuad(0.875f, 0.25f, 1.0f, 0.5f));
}

TEST(oCGlyphAtlas, PadAndKeyboardSetsGiveEachKeyItsCellAndOthersTheWholeTexture)
{
    oSGlyphAtlasRegistry oRegistry;
    oCGlyphAtlas* pPad = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pKeyboard = oRegistry.CreateKeyboardIconSet(oCResourceRef());
    oCGlyphAtlas* pUnnamed = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("PAD_DS4")), pPad);
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("")), nullptr); // an unnamed pad set is not registered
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

TEST(oCGlyphAtlas, TheCurrentSetFollowsTheKeyboardFlagAndThePadModel)
{
    oSGlyphAtlasRegistry oRegistry;
    oRegistry.SetCurrentModelSource(&GlyphTestModel);
    oCGlyphAtlas* pXOne = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_XONE"));
    oCGlyphAtlas* pDs4 = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pDefault = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oCGlyphAtlas* pKeyboard = oRegistry.CreateKeyboardIconSet(oCResourceRef());
    oSIconSetLog oLog;
    oRegistry.AddListener(&oLog, &oSIconSetLog::Told);
    g_pcGlyphTestModel = "PAD_DS4";
    oRegistry.SetIconSets(pDefault, pKeyboard);
    EXPECT_TRUE(oRegistry.GetMode());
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
        g_pcGlyphTestModel = rStep.m_pcModel;
        if (rStep.m_iKeyboard < 0)
            oRegistry.Refresh();
        else
            oRegistry.SetKeyboardActive(rStep.m_iKeyboard != 0);
        EXPECT_EQ(oRegistry.GetAppliedAtlas(), rStep.m_pCurrent) << pcName;
        uTold += rStep.m_bTold ? 1 : 0;
        ASSERT_EQ(oLog.m_vpTold.Count(), uTold) << pcName;
        EXPECT_EQ(oLog.m_vpTold[uTold - 1], oRegistry.GetAppliedAtlas()) << pcName;
    }
    struct oSName
    {
        const oCGlyphAtlas* m_pSet;
        const char* m_pcName;
    };
    for (const oSName& rName : {oSName{pKeyboard, "KEYBOARD"}, oSName{pDs4, "PAD_DS4"}, oSName{pXOne, "PAD_XONE"},
                                oSName{pDefault, ""}, oSName{nullptr, ""}})
        EXPECT_TRUE(oRegistry.GetDeviceName(rName.m_pSet).Equals(oSStringRef(rName.m_pcName))) << rName.m_pcName;
    g_pcGlyphTestModel = nullptr;
}

TEST(oCGlyphAtlas, WithTheKeyboardActiveAndNoKeyboardSetRefreshKeepsTheCurrentSet)
{
    oSGlyphAtlasRegistry oRegistry;
    oRegistry.SetCurrentModelSource(&GlyphTestModel);
    oCGlyphAtlas* pDefault = oRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oRegistry.SetDefaultAtlas(pDefault);
    EXPECT_EQ(oRegistry.GetAppliedAtlas(), pDefault);
    oRegistry.SetKeyboardActive(true);
    EXPECT_EQ(oRegistry.GetAppliedAtlas(), pDefault);
    oRegistry.Refresh();
    EXPECT_EQ(oRegistry.GetAppliedAtlas(), pDefault);
}

TEST(oCGlyphAtlas, ListenersAreToldInOrderAndOneThatRemovesItselfIsNotToldAgain)
{
    oSGlyphAtlasRegistry oRegistry;
    oCGlyphAtlas* pA = oRegistry.CreateAtlas();
    oCGlyphAtlas* pB = oRegistry.CreateAtlas();
    oSIconSetLog oFirst, oSecond, oThird;
    oFirst.m_pRegistry = &oRegistry;
    oFirst.m_bRemoveSelf = true;
    oRegistry.AddListener(&oFirst, &oSIconSetLog::Told);
    oRegistry.AddListener(&oSecond, &oSIconSetLog::Told);
    oRegistry.AddListener(&oThird, &oSIconSetLog::Told);
    oRegistry.SetCurrent(pA);
    // The first one left while being told: the two after it were still told.
    EXPECT_EQ(oFirst.m_vpTold.Count(), 1u);
    EXPECT_EQ(oSecond.m_vpTold.Count(), 1u);
    EXPECT_EQ(oThird.m_vpTold.Count(), 1u);
    oRegistry.SetCurrent(pA);
    EXPECT_EQ(oSecond.m_vpTold.Count(), 1u);
    EXPECT_TRUE(oRegistry.RemoveListener(&oThird, &oSIconSetLog::Told));
    EXPECT_FALSE(oRegistry.RemoveListener(&oThird, &oSIconSetLog::Told));
    oRegistry.SetCurrent(pB);
    EXPECT_EQ(oFirst.m_vpTold.Count(), 1u);
    ASSERT_EQ(oSecond.m_vpTold.Count(), 2u);
    EXPECT_EQ(oSecond.m_vpTold[1], pB);
    EXPECT_EQ(oThird.m_vpTold.Count(), 1u);
}

// The input displays draw through the key-binding table, whose icon source
// is the hook's registry: its current set, the keyboard set and the pad
// set of the current device, with the cells the sets were made with.
TEST(oCGlyphAtlas, TheKeyBindingTableDrawsTheRegistrysSets)
{
    oGlyphAtlasHook(true);
    oSGlyphAtlasRegistry& rRegistry = *oGetGlyphAtlasRegistry();
    oCInputKeyBindingTable& rBindings = oCInputKeyBindingTable::Get();
    ASSERT_EQ(rBindings.GetIconSource(), &rRegistry);
    EXPECT_EQ(rBindings.GetCurrentIconTable(), nullptr); // no set yet
    oCGlyphAtlas* pDs4 = rRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef("PAD_DS4"));
    oCGlyphAtlas* pDefault = rRegistry.CreatePadIconSet(oCResourceRef(), oSStringRef(""));
    oCGlyphAtlas* pKeyboard = rRegistry.CreateKeyboardIconSet(oCResourceRef());
    rRegistry.SetIconSets(pDefault, pKeyboard);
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

    rRegistry.SetKeyboardActive(false);
    EXPECT_FALSE(rBindings.IsKeyboardInUse());
    EXPECT_EQ(rBindings.GetCurrentIconTable(), &pDs4->GetIconTable());
    EXPECT_EQ(rBindings.GetPadIconTable(), &pDs4->GetIconTable());
    EXPECT_EQ(rBindings.GetKeyboardIconTable(), &pKeyboard->GetIconTable());
    ASSERT_NE(rBindings.GetCurrentIconTable()->FindQuad(94), nullptr); // pad button 0
    oSetCurrentInputDevice(0, "PAD_DS4");
    EXPECT_EQ(rBindings.GetPadIconTable(), &pDefault->GetIconTable());

    // Clearing the bindings (a new profile) keeps the pictures.
    rBindings.Clear();
    EXPECT_EQ(rBindings.GetIconSource(), &rRegistry);
    oGlyphAtlasHook(false);
    EXPECT_EQ(rBindings.GetIconSource(), nullptr);
    EXPECT_EQ(rBindings.GetCurrentIconTable(), nullptr);
    EXPECT_TRUE(rBindings.IsKeyboardInUse());
    oGlyphAtlasHook(true);
}
