#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
std::vector<oCUIWindow*>* s_pPickQueue = nullptr;

void PickQueueDelete(oCUIWindow* a_pWindow)
{
    s_pPickQueue->push_back(a_pWindow);
}

struct oSPickReport
{
    int m_iCalls = 0;
    bool m_bFinal = false;
    oCColor m_oColor;
};

intptr_t PickReport(void* a_pReport, void* a_pEvent)
{
    oSPickReport& rReport = *static_cast<oSPickReport*>(a_pReport);
    const oSUIColorPickEvent& rEvent = *static_cast<oSUIColorPickEvent*>(a_pEvent);
    ++rReport.m_iCalls;
    rReport.m_bFinal = rEvent.m_bFinal;
    rReport.m_oColor = static_cast<oCColorPickWindow*>(rEvent.m_pWindow)->GetColor();
    return 0;
}

void ExpectColor(const oCColor& a_rActual, const oCColor& a_rExpected)
{
    EXPECT_NEAR(a_rActual.m_fR, a_rExpected.m_fR, 1e-5f);
    EXPECT_NEAR(a_rActual.m_fG, a_rExpected.m_fG, 1e-5f);
    EXPECT_NEAR(a_rActual.m_fB, a_rExpected.m_fB, 1e-5f);
    EXPECT_NEAR(a_rActual.m_fA, a_rExpected.m_fA, 1e-5f);
}

struct oSPickFixture : ::testing::Test
{
    oSPickFixture()
    {
        s_pPickQueue = &m_vpQueue;
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &PickQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        m_pPicker = new oCColorPickWindow;
        m_pPicker->m_oColorDelegate.Set(&m_oReport, &PickReport);
    }
    ~oSPickFixture() override
    {
        for (oCUIWindow* pWindow : m_vpQueue)
            if (pWindow == m_pPicker)
                m_pPicker = nullptr;
        delete m_pPicker;
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        s_pPickQueue = nullptr;
    }
    std::vector<oCUIWindow*> m_vpQueue;
    oCColorPickWindow* m_pPicker = nullptr;
    oSPickReport m_oReport;
};

TEST_F(oSPickFixture, AColourBrighterThanOneIsSplitAndGivenBackWhole)
{
    m_pPicker->SetColor(oCColor(2.0f, 1.0f, 0.5f, 1.0f));
    ExpectColor(m_pPicker->m_oColor, oCColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(m_pPicker->m_fMultiplier, 2.0f);
    ExpectColor(m_pPicker->GetColor(), oCColor(2.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_NEAR(m_pPicker->m_fValue, 1.0f, 1e-5f);
    EXPECT_NEAR(m_pPicker->m_fSaturation, 0.75f, 1e-5f);
    EXPECT_EQ(m_oReport.m_iCalls, 0); // no notification
}

TEST_F(oSPickFixture, CancelReportsTheInitialColourAsFinal)
{
    for (bool bChange : {true, false})
    {
        SCOPED_TRACE(bChange);
        m_vpQueue.clear();
        if (!m_pPicker)
        {
            m_pPicker = new oCColorPickWindow;
            m_pPicker->m_oColorDelegate.Set(&m_oReport, &PickReport);
        }
        m_oReport = oSPickReport();
        m_pPicker->SetColor(oCColor(2.0f, 1.0f, 0.5f, 0.5f));
        if (bChange)
        {
            m_pPicker->OnHexText("00ff0080");
            m_pPicker->OnMultiplierText("3");
            EXPECT_FALSE(m_oReport.m_bFinal);
            ExpectColor(m_oReport.m_oColor, oCColor(0.0f, 3.0f, 0.0f, 128.0f / 255.0f));
        }
        oCColorPickWindow* pPicker = m_pPicker;
        pPicker->Cancel();
        EXPECT_TRUE(m_oReport.m_bFinal);
        ExpectColor(m_oReport.m_oColor, oCColor(2.0f, 1.0f, 0.5f, 0.5f));
        ASSERT_EQ(m_vpQueue.size(), 1u);
        EXPECT_EQ(m_vpQueue[0], pPicker);
        delete pPicker;
        m_vpQueue.clear();
        m_pPicker = nullptr;
    }
}

TEST_F(oSPickFixture, HexadecimalTexts)
{
    const struct
    {
        const char* m_pText;
        oCColor m_oColor;
    } aCases[] = {
        {"ff000080", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
        {"00FF00", {0.0f, 1.0f, 0.0f, 1.0f}},  // six digits: alpha 1
        {"ff00", {1.0f, 1.0f, 1.0f, 1.0f}},    // two channels: white
        {"", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"zz112233", {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pText);
        m_pPicker->SetNormalized(oCColor(0.5f, 0.5f, 0.5f, 0.5f), true, false);
        m_pPicker->OnHexText(rCase.m_pText);
        ExpectColor(m_pPicker->m_oColor, rCase.m_oColor);
    }
}

TEST_F(oSPickFixture, ComponentAndMultiplierTextsIgnoreWhatIsNotAFiniteNumber)
{
    const struct
    {
        uint32_t m_uComponent;
        const char* m_pText;
        oCColor m_oColor;
    } aCases[] = {
        {oCColorPickWindow::ComponentGreen, "0.5", {1.0f, 0.5f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentGreenByte, "51", {1.0f, 0.2f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentBlueByte, "300", {1.0f, 0.0f, 1.0f, 1.0f}}, // clamped to 1
        {oCColorPickWindow::ComponentAlpha, "-2", {1.0f, 0.0f, 0.0f, 0.0f}},
        {oCColorPickWindow::ComponentRed, "nan", {1.0f, 0.0f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentRed, "-inf", {1.0f, 0.0f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentRed, "x1", {1.0f, 0.0f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentValue, "0.5", {0.5f, 0.0f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentHue, "0.5", {0.0f, 1.0f, 1.0f, 1.0f}},
        {oCColorPickWindow::ComponentLight, "0.25", {0.5f, 0.0f, 0.0f, 1.0f}},
        {oCColorPickWindow::ComponentCount, "0", {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pText);
        m_pPicker->SetNormalized(oCColor(1.0f, 0.0f, 0.0f, 1.0f), true, false);
        m_pPicker->OnComponentText(rCase.m_uComponent, rCase.m_pText);
        ExpectColor(m_pPicker->m_oColor, rCase.m_oColor);
    }
    for (const char* pText : {"nan", "NAN", "inf", "1e40", "", "many"})
    {
        m_pPicker->m_fMultiplier = 2.0f;
        m_pPicker->OnMultiplierText(pText);
        EXPECT_FLOAT_EQ(m_pPicker->m_fMultiplier, 2.0f) << pText;
    }
    m_pPicker->OnMultiplierText("4.5x");
    EXPECT_FLOAT_EQ(m_pPicker->m_fMultiplier, 4.5f);
}

TEST_F(oSPickFixture, TheHistoryKeepsOneEntryPerColourMostRecentFirst)
{
    ASSERT_EQ(m_pPicker->m_voHistory.Count(), 32u);
    ExpectColor(m_pPicker->m_voHistory[31], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    const oCColor oRed(1.0f, 0.0f, 0.0f, 1.0f), oBlue(0.0f, 0.0f, 1.0f, 1.0f);
    m_pPicker->AddToHistory(oRed);
    m_pPicker->AddToHistory(oBlue);
    m_pPicker->AddToHistory(oCColor(1.0f, 0.000001f, 0.0f, 1.0f)); // within 4e-6 of red
    EXPECT_EQ(m_pPicker->m_voHistory.Count(), 32u);
    ExpectColor(m_pPicker->m_voHistory[0], oRed);
    ExpectColor(m_pPicker->m_voHistory[1], oBlue);
    ExpectColor(m_pPicker->m_voHistory[2], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    for (int i = 0; i < 40; ++i)
        m_pPicker->AddToHistory(oCColor(float(i) / 40.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_pPicker->m_voHistory.Count(), 32u);
    // Ok adds the picked colour (whole, multiplier included).
    m_pPicker->SetColor(oCColor(3.0f, 0.0f, 0.0f, 1.0f));
    oCColorPickWindow* pPicker = m_pPicker;
    pPicker->Ok();
    ExpectColor(pPicker->m_voHistory[0], oCColor(3.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(m_oReport.m_bFinal);
    EXPECT_EQ(m_vpQueue.size(), 1u);
}
TEST_F(oSPickFixture, DragsOverTheZoneAndTheStripsPickFromTheTexels)
{
    m_pPicker->SetNormalized(oCColor(1.0f, 0.0f, 0.0f, 1.0f), true, false);
    uint8_t auTexel[4] = {};
    const struct
    {
        int32_t m_iX, m_iY;
        uint8_t m_auRgba[4];
    } aCases[] = {
        {255, 0, {255, 0, 0, 255}},     // full saturation and value
        {0, 0, {255, 255, 255, 255}},   // no saturation: white
        {128, 255, {0, 0, 0, 255}},     // the bottom row: black
        {-40, 999, {0, 0, 0, 255}},     // points are clamped
    };
    for (const auto& rCase : aCases)
    {
        m_pPicker->GetZoneTexel(rCase.m_iX, rCase.m_iY, auTexel);
        EXPECT_EQ(std::vector<uint8_t>(auTexel, auTexel + 4),
                  std::vector<uint8_t>(rCase.m_auRgba, rCase.m_auRgba + 4))
            << rCase.m_iX << "," << rCase.m_iY;
    }
    m_pPicker->OnAlphaDrag(255);
    EXPECT_FLOAT_EQ(m_pPicker->m_oColor.m_fA, 0.0f);
    m_pPicker->OnZoneDrag(0, 0);
    ExpectColor(m_pPicker->m_oColor, oCColor(1.0f, 1.0f, 1.0f, 0.0f)); // alpha kept
    m_pPicker->OnZoneDrag(255, 0);
    m_pPicker->OnHueDrag(85); // a third of a turn: green
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_oReport.m_iCalls, 4);
    EXPECT_FALSE(m_oReport.m_bFinal);
    m_pPicker->OnSwatchClicked(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    // Without a colour delegate the drags do nothing.
    m_pPicker->m_oColorDelegate = oSCallback();
    m_pPicker->OnZoneDrag(0, 255);
    m_pPicker->OnHueDrag(0);
    m_pPicker->OnAlphaDrag(0);
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
}

// An editor's settings store kept in a map.
struct oSMapBehaviour : oIEditorControlBehaviour
{
    void SetValue(const char* a_pKey, const char* a_pText) override
    {
        m_mValues[a_pKey] = a_pText;
        ++m_iWrites;
    }
    bool GetValue(const char* a_pKey, oCString& a_rsText) override
    {
        const auto it = m_mValues.find(a_pKey);
        if (it == m_mValues.end())
            return false;
        a_rsText.AssignCStr(it->second.c_str());
        return true;
    }
    std::map<std::string, std::string> m_mValues;
    int m_iWrites = 0;
};

TEST(oCUiEditorControlValues, ColourTextsReadInTheirThreeFormsOrLeaveTheColourAlone)
{
    oCUiEditorControl oControl;
    oCColor oColor(7.0f, 7.0f, 7.0f, 7.0f);
    // No behaviour: writes are dropped, reads fail.
    oControl.SetValue("k", "[1|1|1|1]");
    EXPECT_FALSE(oControl.GetColorValue("k", oColor));
    oSMapBehaviour oStore;
    oControl.SetBehaviour(&oStore);
    EXPECT_FALSE(oControl.GetColorValue("missing", oColor));
    const struct
    {
        const char* m_pText;
        bool m_bRead;
        oCColor m_oColor;
    } aCases[] = {
        {"0.5 0.25 1", true, oCColor(0.5f, 0.25f, 1.0f, 1.0f)},
        {"[0.1|0.2|0.3|0.4]", true, oCColor(0.1f, 0.2f, 0.3f, 0.4f)},
        {"0.1 0.2 0.3 0.4", true, oCColor(0.1f, 0.2f, 0.3f, 0.4f)},
        {"[2|0|0]", false, oCColor(7.0f, 7.0f, 7.0f, 7.0f)},
        {"0.5 0.25", false, oCColor(7.0f, 7.0f, 7.0f, 7.0f)},
        {"", false, oCColor(7.0f, 7.0f, 7.0f, 7.0f)},
    };
    for (const auto& rCase : aCases)
    {
        oColor = oCColor(7.0f, 7.0f, 7.0f, 7.0f);
        oStore.m_mValues["k"] = rCase.m_pText;
        EXPECT_EQ(oControl.GetColorValue("k", oColor), rCase.m_bRead) << rCase.m_pText;
        ExpectColor(oColor, rCase.m_oColor);
    }
    EXPECT_EQ(std::string(oCUiEditorControl::FormatColorValue(oCColor(0.5f, 1.0f, 0.0f, 0.25f)).c_str()),
              "[0.5|1|0|0.25]");
}

TEST_F(oSPickFixture, TheHistoryIsReadFromAndWrittenToTheEditorsStore)
{
    oSMapBehaviour oStore;
    oCUiEditorControl oControl;
    oControl.SetBehaviour(&oStore);
    oControl.MakeCurrent();
    oStore.m_mValues["ColorPickerHistory.0"] = "[0|0|1|1]";
    oStore.m_mValues["ColorPickerHistory.1"] = "[nan|0|0|1]";  // not a finite number: white
    oStore.m_mValues["ColorPickerHistory.2"] = "inf 0 0";      // the same
    oStore.m_mValues["ColorPickerHistory.3"] = "0.5 0.5 0.5";  // alpha 1
    oStore.m_mValues["ColorPickerHistory.31"] = "[1|0|0|0.5]";
    oStore.m_mValues["ColorPickerHistory.32"] = "[0|1|0|1]";   // past the history
    oCColorPickWindow* pPicker = new oCColorPickWindow;
    ASSERT_EQ(pPicker->m_voHistory.Count(), 32u);
    ExpectColor(pPicker->m_voHistory[0], oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectColor(pPicker->m_voHistory[1], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    ExpectColor(pPicker->m_voHistory[2], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    ExpectColor(pPicker->m_voHistory[3], oCColor(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(pPicker->m_voHistory[4], oCColor(1.0f, 1.0f, 1.0f, 1.0f)); // nothing stored
    ExpectColor(pPicker->m_voHistory[31], oCColor(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(oStore.m_iWrites, 0);
    // A pick is written back whole: the new first entry, the others moved on.
    pPicker->AddToHistory(oCColor(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(oStore.m_iWrites, 32);
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.0"], "[0.25|0.5|0.75|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.1"], "[0|0|1|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.2"], "[1|1|1|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.31"], "[1|1|1|1]"); // the old last entry left
    // A second picker sees what the first stored.
    oCColorPickWindow oSecond;
    ExpectColor(oSecond.m_voHistory[0], oCColor(0.25f, 0.5f, 0.75f, 1.0f));
    delete pPicker;
}
} // namespace
