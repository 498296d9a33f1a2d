#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"
#include "Engine/UiToolkit/oUIPixelTextureCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
// Points at the running fixture's queue, because the delete hook is a plain function without an
// argument for its owner.
std::vector<oCUIWindow*>* s_pPickQueue = nullptr;

// Keeps the window alive instead of deleting it, so a test can still read a picker after Ok or
// Cancel. Nothing filters duplicates, and the fixture deletes each entry, so a window must be
// queued once.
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

// Asks the picker for its colour during the call, so the report holds the whole colour with the
// multiplier applied. Later calls overwrite earlier ones; only the count adds up.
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
        // The queue and the manager hook are set before the picker is made, so they are there for
        // anything it does from its constructor on.
        s_pPickQueue = &m_vpQueue;
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &PickQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        m_pPicker = new oCColorPickWindow;
        m_pPicker->m_oColorDelegate.Set(&m_oReport, &PickReport);
    }
    ~oSPickFixture() override
    {
        // A picker that closed itself is in the queue as well as in m_pPicker. Clearing the member
        // leaves it to the loop below, so it is deleted once; deleting null does nothing. The
        // hooks come out last, after the windows are gone.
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
    // The largest channel, 2, becomes the multiplier and the colour channels are divided by it: 2,
    // 1, 0.5 turn into 1, 0.5, 0.25. Alpha stays out of this.
    ExpectColor(m_pPicker->m_oColor, oCColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(m_pPicker->m_fMultiplier, 2.0f);
    ExpectColor(m_pPicker->GetColor(), oCColor(2.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_NEAR(m_pPicker->m_fValue, 1.0f, 1e-5f);
    // Saturation comes from the normalized channels: (1 - 0.25) / 1 = 0.75.
    EXPECT_NEAR(m_pPicker->m_fSaturation, 0.75f, 1e-5f);
    EXPECT_EQ(m_oReport.m_iCalls, 0); // no notification
}

TEST_F(oSPickFixture, CancelReportsTheInitialColourAsFinal)
{
    for (bool bChange : {true, false})
    {
        SCOPED_TRACE(bChange);
        m_vpQueue.clear();
        // The first round deletes its picker at the end, so the second one needs a new picker with
        // its delegate set again.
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
            // The hex text gives green with alpha 0x80, which is 128 / 255, and the multiplier 3
            // replaces the 2 taken from SetColor. The report is therefore 0, 3, 0 with the alpha
            // not multiplied.
            ExpectColor(m_oReport.m_oColor, oCColor(0.0f, 3.0f, 0.0f, 128.0f / 255.0f));
        }
        oCColorPickWindow* pPicker = m_pPicker;
        pPicker->Cancel();
        EXPECT_TRUE(m_oReport.m_bFinal);
        ExpectColor(m_oReport.m_oColor, oCColor(2.0f, 1.0f, 0.5f, 0.5f));
        ASSERT_EQ(m_vpQueue.size(), 1u);
        EXPECT_EQ(m_vpQueue[0], pPicker);
        // Deleted by hand through the local pointer; the queue and the member are then cleared so
        // that the fixture does not delete it again.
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
        // Starts from a half-transparent grey that no case expects, so a white result must have
        // been written by the text and cannot be left over.
        m_pPicker->SetNormalized(oCColor(0.5f, 0.5f, 0.5f, 0.5f), true, false);
        m_pPicker->OnHexText(rCase.m_pText);
        ExpectColor(m_pPicker->m_oColor, rCase.m_oColor);
    }
}

TEST_F(oSPickFixture, ComponentAndMultiplierTextsIgnoreWhatIsNotAFiniteNumber)
{
    // Each case starts from opaque red. Byte components are divided by 255, so 51 gives 0.2 and
    // 300 is clamped to 1. Half a turn of hue makes red into cyan, and a lightness of 0.25 at full
    // saturation gives a red of 2 x 0.25 = 0.5. ComponentCount names no component and changes
    // nothing.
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
    // 1e40 is a valid number but larger than a float can hold, so it is turned down like the
    // infinities. The multiplier is set to 2 again for each text, which shows that the old value
    // is kept.
    for (const char* pText : {"nan", "NAN", "inf", "1e40", "", "many"})
    {
        m_pPicker->m_fMultiplier = 2.0f;
        m_pPicker->OnMultiplierText(pText);
        EXPECT_FLOAT_EQ(m_pPicker->m_fMultiplier, 2.0f) << pText;
    }
    // A number at the start is enough and what follows it is ignored, unlike "x1" above, which
    // starts with no number.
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
    // Differs from red by 0.000001, so it counts as the same colour: red moves back to the front,
    // ahead of blue, and the entry after them is still white.
    m_pPicker->AddToHistory(oCColor(1.0f, 0.000001f, 0.0f, 1.0f)); // within 4e-6 of red
    EXPECT_EQ(m_pPicker->m_voHistory.Count(), 32u);
    ExpectColor(m_pPicker->m_voHistory[0], oRed);
    ExpectColor(m_pPicker->m_voHistory[1], oBlue);
    ExpectColor(m_pPicker->m_voHistory[2], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Neighbouring colours are 1/40 = 0.025 apart, far beyond the matching distance, so forty
    // separate colours go in and the count must still hold at 32.
    for (int i = 0; i < 40; ++i)
        m_pPicker->AddToHistory(oCColor(float(i) / 40.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_pPicker->m_voHistory.Count(), 32u);
    // Ok adds the picked colour (whole, multiplier included).
    m_pPicker->SetColor(oCColor(3.0f, 0.0f, 0.0f, 1.0f));
    oCColorPickWindow* pPicker = m_pPicker;
    // Ok queues the picker and does not delete it, which is why its history can be read below.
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
        // Across the zone x raises the saturation, and down it y lowers the value. The point -40,
        // 999 is clamped to 0, 255, the black bottom row.
        m_pPicker->GetZoneTexel(rCase.m_iX, rCase.m_iY, auTexel);
        EXPECT_EQ(std::vector<uint8_t>(auTexel, auTexel + 4),
                  std::vector<uint8_t>(rCase.m_auRgba, rCase.m_auRgba + 4))
            << rCase.m_iX << "," << rCase.m_iY;
    }
    // The alpha strip runs from opaque at 0 to clear at 255.
    m_pPicker->OnAlphaDrag(255);
    EXPECT_FLOAT_EQ(m_pPicker->m_oColor.m_fA, 0.0f);
    m_pPicker->OnZoneDrag(0, 0);
    ExpectColor(m_pPicker->m_oColor, oCColor(1.0f, 1.0f, 1.0f, 0.0f)); // alpha kept
    // Goes back to full saturation and value first; from white, a change of hue would leave the
    // colour white.
    m_pPicker->OnZoneDrag(255, 0);
    m_pPicker->OnHueDrag(85); // a third of a turn: green
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 1.0f, 0.0f, 0.0f));
    // One alpha drag, two zone drags and one hue drag: each reports once and none as final.
    EXPECT_EQ(m_oReport.m_iCalls, 4);
    EXPECT_FALSE(m_oReport.m_bFinal);
    m_pPicker->OnSwatchClicked(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    // A swatch brings its own alpha, so the alpha of 0 left by the drag becomes 1, unlike a zone
    // pick, which keeps it.
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    // Without a colour delegate the drags do nothing.
    m_pPicker->m_oColorDelegate = oSCallback();
    // With a delegate these three would lead to black, another hue and a rewritten alpha; the blue
    // swatch colour must survive them.
    m_pPicker->OnZoneDrag(0, 255);
    m_pPicker->OnHueDrag(0);
    m_pPicker->OnAlphaDrag(0);
    ExpectColor(m_pPicker->m_oColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
}

// An editor's settings store kept in a map.
struct oSMapBehaviour : oIEditorControlBehaviour
{
    void ShowPopupMenu(oCUIMenu*) override {}
    void RequestRefresh(bool) override {}
    void NotifyUiChanged() override {}
    bool IsObjectShown(const void*) override { return false; }
    // Counts each write, even one that stores the same text again. Tests that fill m_mValues
    // directly go round the counter.
    void SetValue(const char* a_pKey, const char* a_pText) override
    {
        m_mValues[a_pKey] = a_pText;
        ++m_iWrites;
    }
    // A missing key returns false and leaves the caller's text as it was.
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
    // Seven occurs in none of the stored texts, so a colour that was left alone can be told from
    // one that was read.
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
    // The written form is the bracketed one with four numbers and no trailing zeros, one of the
    // forms the reader accepts, so stored colours can be read back.
    EXPECT_EQ(std::string(oCUiEditorControl::FormatColorValue(oCColor(0.5f, 1.0f, 0.0f, 0.25f)).c_str()),
              "[0.5|1|0|0.25]");
}

TEST_F(oSPickFixture, TheHistoryIsReadFromAndWrittenToTheEditorsStore)
{
    oSMapBehaviour oStore;
    oCUiEditorControl oControl;
    oControl.SetBehaviour(&oStore);
    // The picker takes its history from the current control, so this has to come before the new
    // picker is constructed.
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
    // Loading the history writes nothing back, not even for entries that were missing or could not
    // be read.
    EXPECT_EQ(oStore.m_iWrites, 0);
    // A pick is written back whole: the new first entry, the others moved on.
    pPicker->AddToHistory(oCColor(0.25f, 0.5f, 0.75f, 1.0f));
    // One write for each of the 32 entries. The blue from entry 0 moves to 1, and the white that
    // entry 1 was read as moves to 2, so the unreadable text there is replaced by a clean one.
    EXPECT_EQ(oStore.m_iWrites, 32);
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.0"], "[0.25|0.5|0.75|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.1"], "[0|0|1|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.2"], "[1|1|1|1]");
    EXPECT_EQ(oStore.m_mValues["ColorPickerHistory.31"], "[1|1|1|1]"); // the old last entry left
    // A second picker sees what the first stored.
    oCColorPickWindow oSecond;
    ExpectColor(oSecond.m_voHistory[0], oCColor(0.25f, 0.5f, 0.75f, 1.0f));
    // This picker never closed, so it is in no queue and the test has to delete it.
    delete pPicker;
}
} // namespace

namespace
{
// The pixel textures the picker makes, by handle (1 on).
struct oSPixelTextures
{
    struct oSTexture
    {
        int32_t m_iWidth = 0, m_iHeight = 0;
        std::vector<uint8_t> m_vuTexels;
        int m_iUpdates = 0;
        bool m_bReleased = false;
    };
    std::vector<oSTexture> m_vTextures;
};
oSPixelTextures* s_pPixelTextures = nullptr;

// The handle is the record's index plus one, so the first texture is 1 and null never names a
// texture. Texels are copied as four bytes each, width x height x 4 in total.
void* MakePixelTexture(int32_t a_iWidth, int32_t a_iHeight, const uint8_t* a_pRgba)
{
    oSPixelTextures::oSTexture oTexture;
    oTexture.m_iWidth = a_iWidth;
    oTexture.m_iHeight = a_iHeight;
    oTexture.m_vuTexels.assign(a_pRgba, a_pRgba + size_t(a_iWidth) * size_t(a_iHeight) * 4);
    s_pPixelTextures->m_vTextures.push_back(oTexture);
    return reinterpret_cast<void*>(uintptr_t(s_pPixelTextures->m_vTextures.size()));
}

// Takes a handle this store gave out and does not check it. The reference points into a vector, so
// it must not be used after another texture is made.
oSPixelTextures::oSTexture& TextureOf(void* a_pTexture)
{
    return s_pPixelTextures->m_vTextures[reinterpret_cast<uintptr_t>(a_pTexture) - 1];
}

void UpdatePixelTexture(void* a_pTexture, const uint8_t* a_pRgba)
{
    oSPixelTextures::oSTexture& rTexture = TextureOf(a_pTexture);
    // Reads as many bytes as the texture was made with, so an update has to supply the whole
    // image.
    rTexture.m_vuTexels.assign(a_pRgba, a_pRgba + rTexture.m_vuTexels.size());
    ++rTexture.m_iUpdates;
}

void ReleasePixelTexture(void* a_pTexture)
{
    // Null and numbers beyond the store are ignored, since TextureOf would index outside the
    // vector. A release just marks the record, so the test can look at it after the picker is
    // gone.
    if (a_pTexture && reinterpret_cast<uintptr_t>(a_pTexture) <= s_pPixelTextures->m_vTextures.size())
        TextureOf(a_pTexture).m_bReleased = true;
}

struct oSPickWindowsFixture : ::testing::Test
{
    oSPickWindowsFixture()
    {
        // The picker makes its textures while it is constructed, so the stores and hooks are set
        // up first and the picker is made last.
        s_pPickQueue = &m_vpQueue;
        s_pPixelTextures = &m_oTextures;
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &PickQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        oSUIPixelTextureCalls oPixels;
        oPixels.m_pfnCreate = &MakePixelTexture;
        oPixels.m_pfnUpdate = &UpdatePixelTexture;
        oSetUIPixelTextureCalls(&oPixels);
        oSUIWindowResourceCalls oResources;
        oResources.m_pfnReleaseTexture = &ReleasePixelTexture;
        oSetUIWindowResourceCalls(&oResources);
        oSUIWindowInputState oState;
        // The capture is a member of the fixture, so a test can see which window holds the mouse.
        oState.m_ppCapture = &m_pCapture;
        oSetUIWindowInputState(&oState);
        m_pPicker = new oCColorPickWindow;
        m_pPicker->m_oColorDelegate.Set(&m_oReport, &PickReport);
    }
    ~oSPickWindowsFixture() override
    {
        for (oCUIWindow* pWindow : m_vpQueue)
            if (pWindow == m_pPicker)
                m_pPicker = nullptr;
        // The picker goes while the hooks are still installed, because its destructor releases its
        // textures through them into m_oTextures.
        delete m_pPicker;
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowInputState(nullptr);
        oSetUIWindowResourceCalls(nullptr);
        oSetUIPixelTextureCalls(nullptr);
        oSetUIWindowManagerCalls(nullptr);
        s_pPixelTextures = nullptr;
        s_pPickQueue = nullptr;
    }
    // Hands the event straight to the picker in the picker's own coordinates. A press is true,
    // true, false; a move with the button held is false, true, false; a release is false, false,
    // true.
    void Mouse(int32_t a_iX, int32_t a_iY, bool a_bPressed, bool a_bDown, bool a_bReleased)
    {
        oSUIMouseEvent oEvent;
        oEvent.m_pWindow = m_pPicker;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = a_iY;
        oSUIMouseButton& rLeft = oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left];
        rLeft.m_bPressed = a_bPressed;
        rLeft.m_bDown = a_bDown;
        rLeft.m_bReleased = a_bReleased;
        m_pPicker->OnMouseButton(oEvent);
    }
    // Setting the text alone does not reach the picker. The event's true marks the entry as
    // finished, and that makes the picker read the field.
    void Commit(oCUIWindow* a_pField, const char* a_pText)
    {
        a_pField->SetText(a_pText);
        oSUICommandEvent oEvent{a_pField, true};
        a_pField->RaiseCommand(oEvent);
    }
    std::string Text(const oCUIWindow* a_pWindow) const { return a_pWindow->GetText().GetText(); }

    oSPixelTextures m_oTextures;
    oCUIWindow* m_pCapture = nullptr;
    std::vector<oCUIWindow*> m_vpQueue;
    oCColorPickWindow* m_pPicker = nullptr;
    oSPickReport m_oReport;
};
} // namespace

TEST_F(oSPickWindowsFixture, ThePickerMakesItsAreasSwatchesFieldsAndTextures)
{
    // The checks below find the first three textures by the order in which they were made, so a
    // change of that order breaks them.
    ASSERT_EQ(m_oTextures.m_vTextures.size(), 4u);
    // The black marker texel, the hue strip from red, the alpha strip from
    // opaque to clear, and the zone.
    const oSPixelTextures::oSTexture& rMarker = m_oTextures.m_vTextures[0];
    EXPECT_EQ(rMarker.m_vuTexels, (std::vector<uint8_t>{0, 0, 0, 255}));
    const oSPixelTextures::oSTexture& rHue = m_oTextures.m_vTextures[1];
    ASSERT_EQ(rHue.m_iHeight, 256);
    EXPECT_EQ(std::vector<uint8_t>(rHue.m_vuTexels.begin(), rHue.m_vuTexels.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    const oSPixelTextures::oSTexture& rAlpha = m_oTextures.m_vTextures[2];
    EXPECT_EQ(rAlpha.m_vuTexels[0], 255);
    // Byte 4 x 255 is the first byte of texel 255, the clear end of the strip.
    EXPECT_EQ(rAlpha.m_vuTexels[4 * 255], 0);
    EXPECT_EQ(TextureOf(m_pPicker->GetZoneTexture()).m_iWidth, 256);
    EXPECT_EQ(m_pPicker->GetInnerWidth(), oCColorPickWindow::kiClientWidth);
    EXPECT_EQ(m_pPicker->GetInnerHeight(), oCColorPickWindow::kiClientHeight);
    // 17 greys and two rows of 16 hues; 32 history swatches, white.
    ASSERT_EQ(m_pPicker->GetBasicSwatches().Count(), 49u);
    // Index 16 is the last of the 17 greys and index 17 opens the first row of hues. The second
    // row starts at 17 + 16 = 33, at half the brightness.
    ExpectColor(m_pPicker->GetBasicSwatches()[16]->m_oColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    ExpectColor(m_pPicker->GetBasicSwatches()[17]->m_oColor, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    ExpectColor(m_pPicker->GetBasicSwatches()[33]->m_oColor, oCColor(0.5f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(m_pPicker->GetHistorySwatches().Count(), 32u);
    // With 16 swatches to a row, index 17 is the second one in the second row, so it lies one
    // 16-pixel step right and one down.
    EXPECT_EQ(m_pPicker->GetHistorySwatches()[17]->m_iX, 20 + 16);
    EXPECT_EQ(m_pPicker->GetHistorySwatches()[17]->m_iY, oCColorPickWindow::kiHistoryY + 16);
    // The picker goes: its four textures are released.
    delete m_pPicker;
    // The member is cleared so that the fixture does not delete the picker a second time.
    m_pPicker = nullptr;
    for (const oSPixelTextures::oSTexture& rTexture : m_oTextures.m_vTextures)
        EXPECT_TRUE(rTexture.m_bReleased);
}

TEST_F(oSPickWindowsFixture, TheFieldsSwatchesAndMarkersShowTheColour)
{
    m_pPicker->SetColor(oCColor(0.2f, 0.4f, 0.6f, 0.5f));
    // The channels times 255 are 51, 102 and 153, or 33, 66 and 99 in hex. Alpha gives 127.5 and
    // shows 7f, so the fraction is dropped.
    EXPECT_EQ(Text(m_pPicker->GetHexEdit()), "3366997f");
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentRed)), "0.20");
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentGreenByte)), "102");
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentAlpha)), "0.50");
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentValue)), "0.60");
    // Blue is the largest channel, so the hue is (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12, shown as
    // 0.58.
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentHue)), "0.58");
    EXPECT_EQ(Text(m_pPicker->GetMultiplierEdit()), "1.00");
    ExpectColor(m_pPicker->GetNewSwatch()->m_oColor, oCColor(0.2f, 0.4f, 0.6f, 0.5f));
    ExpectColor(m_pPicker->GetInitialSwatch()->m_oColor, oCColor(0.2f, 0.4f, 0.6f, 0.5f));
    // Saturation by value: the row line at 255 x (1 - 0.6), the column line
    // at 255 x 2/3, the hue marker at 255 x 7/12, alpha at 255 x 0.5.
    EXPECT_NEAR(m_pPicker->GetMarker(0)->m_iY, 102, 1);
    EXPECT_NEAR(m_pPicker->GetMarker(1)->m_iX, 170, 1);
    // 255 x 7/12 is 148.75, and the marker takes the whole part.
    EXPECT_EQ(m_pPicker->GetMarker(2)->m_iY, 148);
    EXPECT_EQ(m_pPicker->GetMarker(3)->m_iY, 127);
    // The zone texture holds the zone of the hue.
    const oSPixelTextures::oSTexture& rZone = TextureOf(m_pPicker->GetZoneTexture());
    EXPECT_GE(rZone.m_iUpdates, 1);
    uint8_t auTexel[4] = {};
    m_pPicker->GetZoneTexel(255, 0, auTexel);
    // Bytes 4 x 255 to 4 x 256 are the last texel of the top row. Comparing it with GetZoneTexel
    // shows that the uploaded picture matches what a drag there would pick.
    EXPECT_EQ(std::vector<uint8_t>(rZone.m_vuTexels.begin() + 4 * 255, rZone.m_vuTexels.begin() + 4 * 256),
              std::vector<uint8_t>(auTexel, auTexel + 4));
    // A committed field hands its text in; a brighter colour shows its
    // multiplier; an HDR colour splits.
    Commit(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentRedByte), "255");
    ExpectColor(m_oReport.m_oColor, oCColor(1.0f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(Text(m_pPicker->GetComponentSpinner(oCColorPickWindow::ComponentRed)), "1.00");
    Commit(m_pPicker->GetMultiplierEdit(), "2");
    // The multiplier scales the three colour channels and leaves alpha at 0.5.
    ExpectColor(m_pPicker->GetColor(), oCColor(2.0f, 0.8f, 1.2f, 0.5f));
    Commit(m_pPicker->GetHexEdit(), "00ff00");
    // The hex text replaces the normalized colour and keeps the multiplier of 2, so green comes
    // back as 2; six digits set alpha to 1.
    ExpectColor(m_pPicker->GetColor(), oCColor(0.0f, 2.0f, 0.0f, 1.0f));
    // Typing without a commit hands nothing in.
    const int iCalls = m_oReport.m_iCalls;
    m_pPicker->GetHexEdit()->SetText("ff0000");
    oSUICommandEvent oTyping{m_pPicker->GetHexEdit(), false};
    m_pPicker->GetHexEdit()->RaiseCommand(oTyping);
    // The event carried false, so the new text stays in the field without a report.
    EXPECT_EQ(m_oReport.m_iCalls, iCalls);
}

TEST_F(oSPickWindowsFixture, DragsCaptureTheMouseAndSwatchesPick)
{
    // A press on the zone captures; the move picks the texel and moves the
    // lines; the release lets go.
    m_pPicker->SetColor(oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    Mouse(100, 50, true, true, false);
    EXPECT_EQ(m_pCapture, m_pPicker);
    // The pointer is outside the zone, but the press began there, so the drag continues and the
    // point is clamped.
    Mouse(300, -20, false, true, false); // clamped to (255, 0)
    ExpectColor(m_pPicker->GetColor(), oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_pPicker->GetMarker(1)->m_iX, 255);
    EXPECT_EQ(m_pPicker->GetMarker(0)->m_iY, 0);
    Mouse(0, 255, false, true, false);
    ExpectColor(m_pPicker->GetColor(), oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    Mouse(0, 255, false, false, true);
    EXPECT_EQ(m_pCapture, nullptr);
    // The alpha strip: half way down is half clear.
    Mouse(oCColorPickWindow::kiAlphaX + 4, 0, true, true, false);
    Mouse(oCColorPickWindow::kiAlphaX + 4, 51, false, true, false);
    // Row 51 of 255 gives 1 - 51 / 255 = 0.8.
    EXPECT_NEAR(m_pPicker->GetColor().m_fA, 0.8f, 1e-5f);
    EXPECT_EQ(m_pPicker->GetMarker(3)->m_iY, 51);
    Mouse(oCColorPickWindow::kiAlphaX + 4, 51, false, false, true);
    // A move without a drag does nothing.
    Mouse(10, 10, false, true, false);
    // The button is down but no press started a drag, so the point inside the zone is not picked.
    EXPECT_NEAR(m_pPicker->GetColor().m_fA, 0.8f, 1e-5f);
    // The white basic swatch picks white; a colour added to the history
    // shows in the first history swatch.
    const oCUIColorZoneWindow* pWhite = m_pPicker->GetBasicSwatches()[16];
    // Two pixels in from the corner puts the press inside the swatch.
    Mouse(pWhite->m_iX + 2, pWhite->m_iY + 2, true, true, false);
    Mouse(pWhite->m_iX + 2, pWhite->m_iY + 2, false, false, true);
    ExpectColor(m_pPicker->GetColor(), oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pPicker->AddToHistory(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectColor(m_pPicker->GetHistorySwatches()[0]->m_oColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    // Ok through its button: final, and the closed picker forgets its
    // windows (a colour set now touches none of them).
    m_pPicker->SetHsv(0.0f, 1.0f, 1.0f, true);
    // Looks the button up by its text and calls its click delegate, as a click would. The loop is
    // left at once, because Ok has just closed the picker and its child list must not be walked
    // further.
    for (oCUIWindow* pChild : m_pPicker->GetChildren())
        if (std::string(pChild->GetText().GetText()) == "Ok")
        {
            oSUIMouseEvent oClick;
            oClick.m_pWindow = pChild;
            static_cast<oCUIButton*>(pChild)->m_oClickDelegate.Invoke(&oClick);
            break;
        }
    EXPECT_TRUE(m_oReport.m_bFinal);
    ExpectColor(m_pPicker->m_voHistory[0], oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    // Closing empties the swatch list and clears the pointers, so the SetColor below has to manage
    // without any child window.
    EXPECT_EQ(m_pPicker->GetHistorySwatches().Count(), 0u);
    EXPECT_EQ(m_pPicker->GetNewSwatch(), nullptr);
    m_pPicker->SetColor(oCColor(0.5f, 0.5f, 0.5f, 1.0f));
}

// A colour delegate that deletes the picker (its owner closing it on the
// news) ends what the picker was doing: no marker is moved, no close made
// on a picker that went (run under AddressSanitizer).
TEST_F(oSPickFixture, AColourDelegateThatDeletesThePickerEndsTheDragOrTheClose)
{
    // Holds the address of the fixture's own pointer. Deleting through it and then clearing it
    // keeps the fixture from deleting the picker again.
    struct oSKiller
    {
        oCColorPickWindow** m_ppPicker;
        int m_iCalls = 0;
        static intptr_t Kill(void* a_pSelf, void*)
        {
            oSKiller& rSelf = *static_cast<oSKiller*>(a_pSelf);
            ++rSelf.m_iCalls;
            delete *rSelf.m_ppPicker;
            *rSelf.m_ppPicker = nullptr;
            return 0;
        }
    };
    const struct
    {
        const char* m_pWhat;
        // Lambdas without captures convert to plain function pointers, so the actions can sit in a
        // table.
        void (*m_pfnAct)(oCColorPickWindow&);
    } aCases[] = {
        {"zone drag", [](oCColorPickWindow& a_rPicker) { a_rPicker.OnZoneDrag(10, 20); }},
        {"hue drag", [](oCColorPickWindow& a_rPicker) { a_rPicker.OnHueDrag(30); }},
        {"alpha drag", [](oCColorPickWindow& a_rPicker) { a_rPicker.OnAlphaDrag(40); }},
        {"ok", [](oCColorPickWindow& a_rPicker) { a_rPicker.Ok(); }},
        {"cancel", [](oCColorPickWindow& a_rPicker) { a_rPicker.Cancel(); }},
    };
    for (const auto& rCase : aCases)
    {
        // Every case ends with the picker deleted, so from the second one on a new picker is
        // needed.
        if (!m_pPicker)
            m_pPicker = new oCColorPickWindow;
        oSKiller oKiller{&m_pPicker};
        m_pPicker->m_oColorDelegate.Set(&oKiller, &oSKiller::Kill);
        rCase.m_pfnAct(*m_pPicker);
        // Exactly one report: the action must not call the delegate again once the picker is gone.
        EXPECT_EQ(oKiller.m_iCalls, 1) << rCase.m_pWhat;
        EXPECT_EQ(m_pPicker, nullptr) << rCase.m_pWhat;
        // For Ok and Cancel an empty queue shows that the deleted picker was not queued for a
        // second deletion.
        EXPECT_TRUE(m_vpQueue.empty()) << rCase.m_pWhat;
    }
}

// A colour from data with NaN or infinite channels: the picker shows numbers
// (NaN as 0, an infinity as the largest float) and gives back finite values;
// a NaN channel used to reach the hex text as NaN (undefined behaviour).
TEST_F(oSPickWindowsFixture, NotANumberAndInfiniteChannelsAreShownAsNumbers)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // An infinite red becomes the largest float, which the multiplier takes over, so the
    // normalized red is 1 and the hex text starts with ff. The last case has no expected text and
    // is checked for finite numbers alone.
    const struct
    {
        oCColor m_oIn;
        const char* m_pHex;
    } aCases[] = {
        {oCColor(fNaN, 0.4f, 0.6f, 0.5f), "0066997f"},
        {oCColor(0.2f, 0.4f, 0.6f, fNaN), "33669900"},
        {oCColor(fInf, 0.0f, 0.0f, 1.0f), "ff0000ff"},
        {oCColor(-fInf, 0.4f, 0.6f, -fInf), nullptr},
    };
    for (const auto& rCase : aCases)
    {
        m_pPicker->SetColor(rCase.m_oIn);
        // A null text must not reach the comparison, which would read it as a string.
        if (rCase.m_pHex)
            EXPECT_EQ(Text(m_pPicker->GetHexEdit()), rCase.m_pHex);
        const oCColor oBack = m_pPicker->GetColor();
        // GetColor multiplies by a multiplier that may be the largest float, so the product is
        // checked for overflow along with the hue, saturation, lightness and value worked out from
        // the colour.
        for (float f : {oBack.m_fR, oBack.m_fG, oBack.m_fB, oBack.m_fA, m_pPicker->m_fHue,
                        m_pPicker->m_fSaturation, m_pPicker->m_fLight, m_pPicker->m_fValue})
            EXPECT_TRUE(std::isfinite(f)) << f;
    }
}
