/*
 * Checks how a glyph atlas stores its quads and how a registry picks the atlas and the colours to
 * show. The first three registry or atlas tests build local objects, while the start-up hook test
 * works on the process-wide registry and replaces it before and after. In both kinds of registry
 * test the active atlas comes from the current device's model name, looked up among the registered
 * names, with the default atlas as the fallback. The last test covers the texture coordinates of
 * single icon cells.
 */
#include "Engine/Game/oCGlyphAtlas.h"
#include "Engine/Input/oInputDevices.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The registry takes its model source as a bare function with no user pointer, so the test hands
// the model over through this variable.
const char* g_pcGlyphTestModel = nullptr;
const char* GlyphTestModel()
{
    return g_pcGlyphTestModel;
}

// Only the first coordinate differs from a default quad. Callers pass a nonzero value, because
// storing a default quad means removing the glyph.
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
    // 262 is the last code accepted and 263 the first one refused. 0xFFFFFFFF shows that a huge
    // code is refused too instead of wrapping round to a slot.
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
    // Code 0 was stored just before, and its neighbour must stay empty.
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
    // The alternate atlas has no model name. It can only show up through the mode, as the last
    // case expects.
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
    // The mode changes the applied atlas but not the active one: with "PadX" and the mode on, the
    // active atlas stays pPad while pKeyboard is applied. An unknown model and no model both end
    // at the default.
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
    // A lookup by name gives null for an unknown model. The fallback to the default belongs to
    // GetActiveAtlas alone.
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("PadY")), nullptr);
    EXPECT_EQ(oRegistry.GetAtlas(oSStringRef("PadX")), pPad);
    oRegistry.Clear();
    // The model is still "PadX" from the last case, so null here shows that Clear dropped the
    // registered name as well as the default atlas.
    EXPECT_EQ(oRegistry.GetActiveAtlas(), nullptr);
    EXPECT_EQ(oRegistry.FindAtlas(oSStringRef("PadX")), nullptr);
}

TEST(oCGlyphAtlas, ColourSetsAreFoundByExactNameAndShowTheirModeColour)
{
    oSGlyphAtlasRegistry oRegistry;
    const oCColor cRed(1, 0, 0, 1), cGreen(0, 1, 0, 1), cBlue(0, 0, 1, 1);
    // A set holds five colours: index 0 is the first colour, shown with the mode on, and these
    // four fill 1 to 4. With the mode off the display colour is index 1, here green.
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
    // The set is edited in place, so the pointer found earlier sees the new values: the first
    // colour goes to index 0 and the second reaches the last index, 4.
    EXPECT_TRUE(oRegistry.SetColourSet(oSStringRef("Prompt"), cGreen, cRed));
    EXPECT_EQ(pSet->m_aColours[0], cGreen);
    EXPECT_EQ(pSet->m_aColours[4], cRed);
    oSGlyphColourSet oCopy = *pSet;
    // The copy needs its own name before it is added, since a lookup would otherwise stop at the
    // original.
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
    // Taken after the hook has run, because the hook puts a new registry in place.
    oSGlyphAtlasRegistry& rRegistry = *oGetGlyphAtlasRegistry();
    oCGlyphAtlas* pDefault = rRegistry.CreateAtlas();
    oCGlyphAtlas* pPad = rRegistry.CreateAtlas();
    rRegistry.RegisterAtlas(oSStringRef("PadX"), pPad);
    rRegistry.SetDefaultAtlas(pDefault);
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pDefault);
    // No model source is set in this test: the hook has already tied the registry to the input
    // layer. A nonzero device makes its model count, while device 0 means none is current even
    // when a model name comes with it.
    oSetCurrentInputDevice(3, "PadX");
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pPad);
    oSetCurrentInputDevice(0, "PadX"); // none current
    EXPECT_EQ(rRegistry.GetActiveAtlas(), pDefault);
    // Leaves a registry without this test's atlases to whatever runs next.
    oGlyphAtlasHook(true);
}

namespace
{
oSGlyphQuad IconTestQuad(float a_fU0, float a_fV0, float a_fU1, float a_fV1)
{
    oSGlyphQuad oQuad;
    // Four u, v pairs going round the cell: (u0, v0), (u1, v0), (u1, v1), (u0, v1).
    const float afCoords[8] = {a_fU0, a_fV0, a_fU1, a_fV0, a_fU1, a_fV1, a_fU0, a_fV1};
    for (uint32_t i = 0; i < 8; ++i)
        oQuad.m_afCoords[i] = afCoords[i];
    return oQuad;
}
} // namespace

TEST(oCGlyphAtlas, IconCellsCutTheAtlasIntoEightColumnsAndFourRows)
{
    // Column 5 of 8 runs from 5/8 = 0.625 to 6/8 = 0.75, and row 3 of 4 from 3/4 = 0.75 to 1.
    // These fractions are exact in binary, so comparing for equality works.
    EXPECT_EQ(oMakeIconCell(5, 3), IconTestQuad(0.625f, 0.75f, 0.75f, 1.0f));
    EXPECT_EQ(oMakeIconCell(0, 0), IconTestQuad(0.0f, 0.0f, 0.125f, 0.25f));
    EXPECT_EQ(oMakeIconCell(7, 1), IconTestQuad(0.875f, 0.25f, 1.0f, 0.5f));
}

