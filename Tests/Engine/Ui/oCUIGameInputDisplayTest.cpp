#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "oUiRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Labels measure 10 pixels a character by 15 ("Spc" measures nothing);
// the font's line height is 20.
bool MeasureLabel(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                  float& a_rfHeight)
{
    const bool bNothing = std::strcmp(a_pText, "Spc") == 0;
    a_rfWidth = bNothing ? 0.0f : 10.0f * float(std::strlen(a_pText)) * a_fScale;
    a_rfHeight = 15.0f * a_fScale;
    return true;
}
float LineHeight(const void*)
{
    return 20.0f;
}

using oSIconTable = oCInputKeyBindingTable::oSIconTable;

void SetQuad(oSIconTable& a_rTable, uint32_t a_uCode, float a_fU)
{
    const float afQuad[8] = {a_fU, 0.0f, a_fU + 0.1f, 0.0f, a_fU + 0.1f, 0.1f, a_fU, 0.1f};
    std::memcpy(a_rTable.m_aafQuads[a_uCode], afQuad, sizeof(afQuad));
}

// The icon sets as the game keeps them: a keyboard table, pad tables by
// model and a default one, the keyboard in use or the pad of a model.
class oCTestIconSource : public oCInputKeyBindingTable::oIIconSource
{
public:
    const oSIconTable* GetKeyboardIconTable() const override { return m_pKeyboard; }
    const oSIconTable* GetPadIconTable() const override
    {
        for (const auto& rModel : m_vModels)
            if (rModel.first == m_sPadModel)
                return &rModel.second;
        return m_pDefaultPad;
    }
    const oSIconTable* GetCurrentIconTable() const override
    {
        return m_bKeyboardInUse ? GetKeyboardIconTable() : GetPadIconTable();
    }
    bool IsKeyboardInUse() const override { return m_bKeyboardInUse; }

    const oSIconTable* m_pKeyboard = nullptr;
    const oSIconTable* m_pDefaultPad = nullptr;
    std::vector<std::pair<std::string, oSIconTable>> m_vModels;
    bool m_bKeyboardInUse = true;
    std::string m_sPadModel;
};

// One action "Jump" bound as each case gives; the keyboard's atlas is
// texture 7 with pictures for A (1) and B (2) and a key cap; the default
// pad table is texture 8 with a picture for pad button 0 (94); the model
// "PAD_X360" has texture 9.
class oCInputDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oCInputKeyBindingTable::Get().Clear();
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &MeasureLabel;
        oCalls.m_pfnGetLineHeight = &LineHeight;
        m_oPreviousText = oGetUILabelTextCalls();
        oSetUILabelTextCalls(&oCalls);
        m_oKeyboard.m_pAtlas = reinterpret_cast<void*>(7);
        SetQuad(m_oKeyboard, 1, 0.1f);
        SetQuad(m_oKeyboard, 2, 0.2f);
        SetQuad(m_oKeyboard, oSIconTable::KeyCap, 0.9f);
        m_oSource.m_pKeyboard = &m_oKeyboard;
        m_oPad.m_pAtlas = reinterpret_cast<void*>(8);
        SetQuad(m_oPad, 94, 0.5f);
        m_oSource.m_pDefaultPad = &m_oPad;
        m_oSource.m_vModels.emplace_back("PAD_X360", m_oPad);
        m_oSource.m_vModels.back().second.m_pAtlas = reinterpret_cast<void*>(9);
        oCInputKeyBindingTable::Get().SetIconSource(&m_oSource);
        m_oDisplay.SetSize(200, 100);
        m_oDisplay.m_sActionName.AssignCStr("Jump");
    }
    void TearDown() override
    {
        oCInputKeyBindingTable::Get().Clear();
        oCInputKeyBindingTable::Get().SetIconSource(nullptr);
        oSetUILabelTextCalls(&m_oPreviousText);
    }
    void Bind(std::vector<uint16_t> a_vKeys, std::vector<uint16_t> a_vPad = {})
    {
        oCInputKeyBindingTable::oSEntry oEntry;
        oEntry.m_sName = "Jump";
        for (size_t i = 0; i < a_vKeys.size(); ++i)
            oEntry.m_auKeyboardKeys[i] = a_vKeys[i];
        for (size_t i = 0; i < a_vPad.size(); ++i)
            oEntry.m_auPadKeys[i] = a_vPad[i];
        oCInputKeyBindingTable::Get().Set(oEntry);
    }
    std::vector<std::string> Draw()
    {
        oCUiRecordingDrawer oDrawer;
        oDrawer.m_aiOrigin[0] = 10;
        oDrawer.m_aiOrigin[1] = 30;
        m_oDisplay.Draw(oDrawer);
        return oDrawer.m_vLog;
    }

    oSUILabelTextCalls m_oPreviousText;
    oSIconTable m_oKeyboard, m_oPad;
    oCTestIconSource m_oSource;
    oCUIWindow m_oParent;
    oCUIGameInputDisplay& m_oDisplay = *m_oParent.CreateChild<oCUIGameInputDisplay>();
};

const std::string s_sA = "[0.1,0,0.2,0,0.2,0.1,0.1,0.1]";
const std::string s_sB = "[0.2,0,0.3,0,0.3,0.1,0.2,0.1]";
const std::string s_sCap = "[0.9,0,1,0,1,0.1,0.9,0.1]";
} // namespace

// The cells of one to four bindings in a 200 x 100 rectangle at (10, 30)
// with the default ratios; codes 263 and above leave their slot empty and
// keep its place.
TEST_F(oCInputDisplayTest, TheCellsFollowTheCountOfBindings)
{
    const struct
    {
        const char* m_pName;
        std::vector<uint16_t> m_vKeys;
        std::vector<std::string> m_vDrawn;
    } aCases[] = {
        {"one binding fills the rectangle", {1}, {"tex7 10,30 200x100 " + s_sA + " (100,100,100,100)"}},
        {"two side by side", {1, 2},
         {"tex7 10,55 100x50 " + s_sA + " (100,100,100,100)", "tex7 110,55 100x50 " + s_sB + " (100,100,100,100)"}},
        {"an empty first slot keeps its place", {263, 73, 263, 263},
         {"tex7 110,55 100x50 " + s_sCap + " (0,0,0,100)", "text \"Esc\" 110,55 100x50 a11 s2 (0,0,0,100)"}},
        {"three in a falling row with plus signs", {1, 2, 1},
         {"tex7 10,43 80x40 " + s_sA + " (100,100,100,100)", "text \"+\" 23,55 80x40 a00 s2 (0,0,0,100)",
          "tex7 76,61 80x40 " + s_sB + " (100,100,100,100)", "text \"+\" 89,74 80x40 a00 s2 (0,0,0,100)",
          "tex7 142,80 80x40 " + s_sA + " (100,100,100,100)"}},
        {"four in a cross", {1, 2, 2, 2},
         {"tex7 76,46 66x33 " + s_sA + " (100,100,100,100)", "tex7 10,79 66x33 " + s_sB + " (100,100,100,100)",
          "tex7 76,79 66x33 " + s_sB + " (100,100,100,100)", "tex7 142,79 66x33 " + s_sB + " (100,100,100,100)"}},
        {"codes past 263 are empty slots", {300, 1, 65535},
         {"tex7 110,55 100x50 " + s_sA + " (100,100,100,100)"}},
        {"nothing bound", {263, 263, 263, 263}, {}},
    };
    for (const auto& rCase : aCases)
    {
        Bind(rCase.m_vKeys);
        EXPECT_EQ(Draw(), rCase.m_vDrawn) << rCase.m_pName;
    }
}

// A code without a picture is its key cap with its short label, scaled to
// 0.6 of the cell when the text scale is automatic; without a key cap only
// the label; a label that measures nothing is not drawn.
TEST_F(oCInputDisplayTest, KeysWithoutPicturesShowTheirKeyCapAndLabel)
{
    m_oDisplay.SetSize(60, 30);
    Bind({73});
    // "Esc" measures 30 x 15 at scale 1 in a 60 x 30 cell: 0.6 x 2.
    EXPECT_EQ(Draw(), (std::vector<std::string>{"tex7 10,30 60x30 " + s_sCap + " (0,0,0,100)",
                                                "text \"Esc\" 10,30 60x30 a11 s1.2 (0,0,0,100)"}));
    m_oDisplay.m_fTextScale = 0.5f;
    m_oDisplay.m_eHorizontalAlign = oEGfxAlign::Left;
    EXPECT_EQ(Draw().back(), "text \"Esc\" 10,30 60x30 a01 s0.5 (0,0,0,100)");
    m_oDisplay.m_fTextScale = 0.0f;
    m_oDisplay.m_eHorizontalAlign = oEGfxAlign::Center;
    Bind({78});
    EXPECT_EQ(Draw(), (std::vector<std::string>{"tex7 10,30 60x30 " + s_sCap + " (0,0,0,100)"}));

    oSIconTable oPlain;
    oPlain.m_pAtlas = reinterpret_cast<void*>(7);
    m_oSource.m_pKeyboard = &oPlain;
    Bind({73});
    EXPECT_EQ(Draw(), (std::vector<std::string>{"text \"Esc\" 10,30 60x30 a11 s1.2 (0,0,0,100)"}));
}

// The keyboard's codes while the keyboard is in use, else the pad's with
// the current pad's table; the two flags force one, the keyboard first.
TEST_F(oCInputDisplayTest, TheDeviceInUseOrTheForcedOneGivesTheCodes)
{
    Bind({1}, {94});
    const std::string sPad = " 10,30 200x100 [0.5,0,0.6,0,0.6,0.1,0.5,0.1] (100,100,100,100)";
    const std::string sKey = "tex7 10,30 200x100 " + s_sA + " (100,100,100,100)";
    const struct
    {
        const char* m_pName;
        bool m_bKeyboardInUse;
        const char* m_pPadModel;
        bool m_bKeyboardOnly;
        bool m_bPadOnly;
        std::string m_sDrawn;
    } aCases[] = {
        {"keyboard in use", true, "", false, false, sKey},
        {"a pad without its own table", false, "PAD_XONE", false, false, "tex8" + sPad},
        {"a pad with its own table", false, "PAD_X360", false, false, "tex9" + sPad},
        {"pad only while the keyboard is in use", true, "PAD_X360", false, true, "tex9" + sPad},
        {"keyboard only while a pad is in use", false, "PAD_X360", true, false, sKey},
        {"both flags: the keyboard", false, "", true, true, sKey},
    };
    for (const auto& rCase : aCases)
    {
        m_oSource.m_bKeyboardInUse = rCase.m_bKeyboardInUse;
        m_oSource.m_sPadModel = rCase.m_pPadModel;
        m_oDisplay.m_bKeyboardOnly = rCase.m_bKeyboardOnly;
        m_oDisplay.m_bPadOnly = rCase.m_bPadOnly;
        EXPECT_EQ(Draw(), (std::vector<std::string>{rCase.m_sDrawn})) << rCase.m_pName;
    }
}

// Nothing for an empty action name, an action not in the table or a
// missing icon table.
TEST_F(oCInputDisplayTest, UnknownActionsAndMissingTablesDrawNothing)
{
    Bind({1});
    m_oDisplay.m_sActionName.AssignCStr("");
    EXPECT_TRUE(Draw().empty());
    m_oDisplay.m_sActionName.AssignCStr("Jum");
    EXPECT_TRUE(Draw().empty());
    m_oDisplay.m_sActionName.AssignCStr("Jump");
    Bind({1});
    m_oSource.m_pKeyboard = nullptr;
    EXPECT_TRUE(Draw().empty());
    oCInputKeyBindingTable::Get().SetIconSource(nullptr);
    EXPECT_TRUE(Draw().empty());
}

// The tints carry the accumulated alpha; SetTextColor sets the picture
// colour too.
TEST_F(oCInputDisplayTest, TintsCarryTheAlphaAndSetTextColorSetsBothColours)
{
    Bind({1, 73});
    m_oParent.m_fAlpha = 0.5f;
    m_oDisplay.SetTextColor(oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_oDisplay.m_oPictureColor.m_fG, 0.0f);
    EXPECT_EQ(Draw(), (std::vector<std::string>{"tex7 10,55 100x50 " + s_sA + " (100,0,0,50)",
                                                "tex7 110,55 100x50 " + s_sCap + " (100,0,0,50)",
                                                "text \"Esc\" 110,55 100x50 a11 s2 (100,0,0,50)"}));
    EXPECT_EQ(m_oDisplay.m_aiSpacings[0], 0);
    EXPECT_EQ(m_oDisplay.m_iBindingIndex, -1);
}
