/*
 * Exercises the 2D interface descriptions from placement arithmetic through storage, window
 * building, behaviour attachment, click handlers and tree edits, and ends with language variants
 * of a window. Most tests build a small tree with NewChild, run one walk over it and compare the
 * result as text, so a failure prints the whole difference. Descriptions and windows are separate
 * trees: CreateWindows and BindWindows link them, DestroyWindows and ForgetWindows cut the links,
 * and Build makes windows without any link. The counters and the log of the test classes are
 * static, so a test has to reset them before it relies on their contents.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oGameUiLanguageVariant.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// A description with a chosen aspect ratio and an element class that counts
// its attachments and detachments.
class oCTestAspectDesc : public oC2dElementDesc
{
public:
    // ComputeRect reads the ratio through this override, which lets a table row feed it values
    // such as 0, infinity or not-a-number.
    float GetAspectRatio() const override { return m_fAspect; }
    float m_fAspect = 1.0f;
};

// The counters are static because the test reads them after the instances are gone; the
// description pointer and the refresh count belong to one instance.
class oCTestElementClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oCTestElementClass);

public:
    // A description whose m_uClassId holds this value gets an instance of this class when its
    // windows are created.
    static constexpr std::uint32_t ClassId = 0x7E57C1A5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    // The counter rises and the pointer is stored even when the answer is a refusal, so
    // s_iAttached counts attempts. The name REFUSE is the one way to get false here.
    bool Attach(oC2dElementDesc* a_pDesc) override
    {
        m_pDesc = a_pDesc;
        ++s_iAttached;
        return a_pDesc->m_sName != oCString("REFUSE");
    }
    void Refresh() override { ++m_iRefreshes; }
    // Clearing the pointer lets the test see that destroying the windows reached this instance
    // while it is still alive.
    void Detach() override { m_pDesc = nullptr; }
    ~oCTestElementClass() override { ++s_iDestroyed; }

    oC2dElementDesc* m_pDesc = nullptr;
    int m_iRefreshes = 0;
    // Both counters run on across tests and cases; each use sets them to 0 first.
    static inline int s_iAttached = 0;
    static inline int s_iDestroyed = 0;
};
// The class has to be concrete, since CreateWindows makes instances from the identifier alone and
// an abstract element class gives none.
oMETA_CLASS_DEFINE_CONCRETE(oCTestElementClass, oCTestElementClass::ClassId, oI2dElementClass, oEMetaRoute::Virtual)

namespace
{
// Adds a named child at the end of the parent's children; a null class means a plain
// oC2dElementDesc. The result of AddNewChild is used unchecked, and it is null for a class that is
// not a description, so callers must pass a description class.
oC2dElementDesc* NewChild(oC2dElementDesc& a_rParent, const char* a_pName, oIMetaClass* a_pClass = nullptr)
{
    oC2dElementDesc* pChild = a_rParent.AddNewChild(a_pClass ? a_pClass : oC2dElementDesc::GetStaticMetaClass());
    pChild->m_sName = oCString(a_pName);
    return pChild;
}

// Gives "x,y,width,height", so a 50 x 25 rectangle at 25,12 becomes "25,12,50,25".
std::string RectText(const oCIntRect& a_rRect)
{
    return std::to_string(a_rRect.m_i2TopLeft.m_iX) + "," + std::to_string(a_rRect.m_i2TopLeft.m_iY) + "," +
           std::to_string(a_rRect.m_i2Size.m_iX) + "," + std::to_string(a_rRect.m_i2Size.m_iY);
}
} // namespace

// Each row sets all inputs of one placement. The position is the anchor point minus the pivot's
// share of the size. In the second row the width is 0.5 * 100 = 50, the height 50 / 2 = 25, and y
// = 0.5 * 50 - 0.5 * 25 = 12.5, which gives 12.
TEST(oC2dElementDesc, ComputeRectFollowsTheRulesAndRounding)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        // The rows below fill these members by position, so a member added or moved here shifts
        // the meaning of every row.
        const char* m_pName;
        float m_fAnchorX, m_fAnchorY, m_fWidth, m_fHeight, m_fPivotX, m_fPivotY, m_fAspect;
        // In the rows below, the first flag scales both anchors by the screen height (0.1 * 1080 =
        // 108), the second takes sizes from the screen (0.5 * 1920 = 960), and the third scales
        // the width by the reference height (2 * 50 = 100).
        bool m_bPosFromScreenHeight, m_bSizeFromScreen, m_bWidthFromHeight;
        oCIntRect m_oScreen, m_oParent;
        const char* m_pExpected;
    };
    // The screen and the parent differ in some rows, which shows which of the two a factor was
    // applied to: 0.5 gives 960 against oFull and 50 against oSmall.
    const oCIntRect oHd(0, 0, 1280, 720);
    const oCIntRect oFull(0, 0, 1920, 1080);
    const oCIntRect oSmall(0, 0, 100, 50);
    const oSCase aCases[] = {
        {"defaults fill the parent", 0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, false, false, false, oHd, oHd, "0,0,1280,720"},
        {"height from width and aspect 2, 12.5 rounds down", 0.5f, 0.5f, 0.5f, 0, 0.5f, 0.5f, 2, false, false, false,
         oSmall, oSmall, "25,12,50,25"},
        {"width from height and aspect 2", 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 2, false, false, false, oSmall, oSmall,
         "25,12,50,25"},
        {"both factors 0", 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 1, false, false, false, oSmall, oSmall, "50,25,0,0"},
        {"anchor in screen heights", 0.1f, 0.1f, 0.5f, 0.5f, 0, 0, 1, true, false, false, oFull, oSmall,
         "108,108,50,25"},
        {"size from the screen", 0, 0, 0.5f, 0.5f, 0, 0, 1, false, true, false, oFull, oSmall, "0,0,960,540"},
        {"width from the reference height", 0, 0, 2, 1, 0, 0, 1, false, false, true, oFull, oSmall, "0,0,100,50"},
        {"2.51 rounds up, -2.6 to -2", 0.0251f, -0.052f, 1, 1, 0, 0, 1, false, false, false, oFull, oSmall,
         "3,-2,100,50"},
        // Aspect ratios that cannot divide count as 1.
        {"aspect 0", 0, 0, 0.5f, 0, 0, 0, 0, false, false, false, oSmall, oSmall, "0,0,50,50"},
        {"aspect below 0", 0, 0, 0.5f, 0, 0, 0, -2, false, false, false, oSmall, oSmall, "0,0,50,50"},
        {"aspect not a number", 0, 0, 0, 0.5f, 0, 0, fNan, false, false, false, oSmall, oSmall, "0,0,25,25"},
        {"aspect infinite", 0, 0, 0.5f, 0, 0, 0, std::numeric_limits<float>::infinity(), false, false, false,
         oSmall, oSmall, "0,0,50,50"},
        // Sizes beyond 32 bits clamp.
        {"huge factor", 0, 0, 1e30f, 1, 0, 0, 1, false, false, false, oSmall, oSmall, "0,0,2147483647,50"},
        {"tiny aspect", 0, 0, 0.5f, 0, 0, 0, 1e-30f, false, false, false, oSmall, oSmall, "0,0,50,2147483647"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTestAspectDesc oDesc;
        oDesc.m_fAnchorX = rCase.m_fAnchorX;
        oDesc.m_fAnchorY = rCase.m_fAnchorY;
        oDesc.m_fWidth = rCase.m_fWidth;
        oDesc.m_fHeight = rCase.m_fHeight;
        oDesc.m_fPivotX = rCase.m_fPivotX;
        oDesc.m_fPivotY = rCase.m_fPivotY;
        oDesc.m_fAspect = rCase.m_fAspect;
        oDesc.m_bPosFromScreenHeight = rCase.m_bPosFromScreenHeight;
        oDesc.m_bSizeFromScreen = rCase.m_bSizeFromScreen;
        oDesc.m_bWidthFromHeight = rCase.m_bWidthFromHeight;
        EXPECT_EQ(RectText(oDesc.ComputeRect(rCase.m_oScreen, rCase.m_oParent)), rCase.m_pExpected) << rCase.m_pName;
    }
    // An exact half goes down, while 2.51 goes up to 3 and -2.6 goes towards zero to -2. This is
    // not ordinary rounding to nearest, and swapping in a library rounding call would move
    // elements by a pixel.
    EXPECT_EQ(oElementRound(2.5), 2);
    // Values beyond the 32-bit range clamp to its ends, since converting such a double to an
    // integer directly is undefined in C++.
    EXPECT_EQ(oElementRound(-1e300), std::numeric_limits<std::int32_t>::min());
}

namespace
{
// A description tree of every kind with values away from the defaults.
void FillTree(oC2dElementDesc& a_rRoot)
{
    // A member left at its default would survive a round trip even if reading skipped it, so a
    // newly stored member needs a different value here. The children and the grandchild give the
    // rows LABEL 1, BUTTON 2, PICTURE 3, SHEET 4 and SPLIT 5, which the round-trip test relies on.
    a_rRoot.m_sName = oCString("ROOT");
    a_rRoot.m_fAnchorX = 0.25f;
    a_rRoot.m_fAnchorY = 0.75f;
    a_rRoot.m_bPosFromScreenHeight = true;
    a_rRoot.m_fWidth = 0.5f;
    a_rRoot.m_fHeight = 0.0f;
    a_rRoot.m_bSizeFromScreen = true;
    a_rRoot.m_bWidthFromHeight = true;
    a_rRoot.m_fPivotX = 0.1f;
    a_rRoot.m_fPivotY = 0.9f;
    a_rRoot.m_bPivotFromScreenHeight = true;
    a_rRoot.m_fRotation = 0.5f;
    a_rRoot.m_bVisible = false;
    a_rRoot.m_bClipChildren = true;
    a_rRoot.m_fFadeTime = 0.3f;
    a_rRoot.m_sLayerName = oCString("LAYER");
    a_rRoot.m_sAnimName = oCString("ANIM");
    a_rRoot.m_sStyleName = oCString("STYLE");
    // The number is only stored and compared: no windows are created from this tree, so it need
    // not name a class.
    a_rRoot.m_uClassId = 1234;
    a_rRoot.m_bSpare1 = a_rRoot.m_bSpare2 = a_rRoot.m_bSpare3 = true;
    // NewChild returns the base type, so the cast must name the same class as the metaclass passed
    // in the call.
    auto* pLabel = static_cast<oC2dLabelDesc*>(NewChild(a_rRoot, "LABEL", oC2dLabelDesc::GetStaticMetaClass()));
    pLabel->m_sFixedText = oCString("Hello");
    pLabel->m_oLocalStyle.m_fSize = 0.03f;
    pLabel->m_oLocalStyle.m_oColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    auto* pButton = static_cast<oC2dButtonDesc*>(NewChild(a_rRoot, "BUTTON", oC2dButtonDesc::GetStaticMetaClass()));
    pButton->m_sTempText = oCString("Press");
    pButton->m_fTextZoom = 0.7f;
    pButton->m_oPictureUvs = oCFloatRect(0.5f, 0.0f, 0.5f, 1.0f);
    pButton->m_oTextColorHover = oCColor(0.0f, 1.0f, 0.0f, 0.5f);
    // Placed under the button and not the root, so that the tree has a second level and parent
    // links are checked below the top.
    auto* pPicture =
        static_cast<oC2dPictureDesc*>(NewChild(*pButton, "PICTURE", oC2dPictureDesc::GetStaticMetaClass()));
    pPicture->m_oSourceRect = oCFloatRect(0.25f, 0.0f, 0.5f, 1.0f);
    pPicture->m_bReceivesPointer = true;
    pPicture->m_bStored2 = true;
    auto* pAnim =
        static_cast<oC2dAnimPictureDesc*>(NewChild(a_rRoot, "SHEET", oC2dAnimPictureDesc::GetStaticMetaClass()));
    // The grid comes first: 8 x 2 gives 16 frames, which leaves room for the end frame 11, the
    // start 2, the loop start 5 and the debug frame 7. The loop start lies between start and end.
    pAnim->Ui_SetGridSize(8, 2);
    pAnim->Ui_SetEndFrame(11);
    pAnim->Ui_SetStartFrame(2);
    pAnim->Ui_SetStartLoopFrame(5);
    pAnim->Ui_SetDebugFrame(7);
    pAnim->SetFps(24.0f);
    pAnim->m_bRestartOnGlobalVisibility = false;
    auto* pSplit =
        static_cast<oCUISplitPictureDesc*>(NewChild(a_rRoot, "SPLIT", oCUISplitPictureDesc::GetStaticMetaClass()));
    pSplit->m_oLocalStyle.m_iBorderX = 16;
    pSplit->m_oLocalStyle.m_uTilesX = 0;
    pSplit->m_oLocalStyle.m_oScreenBorder.m_fX = 0.2f;
}
} // namespace

// Saving what was loaded must give the same text and the same bytes as the first save, which
// catches a member that is written but not read back. The checks on single members cover what such
// a comparison can't see: a member missing from both saves.
TEST(oC2dElementDesc, EveryKindRoundTripsInBothFormats)
{
    oC2dElementDesc oSaved;
    FillTree(oSaved);
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    // Each format reads into a fresh root, so nothing left by one load can hide a gap in the
    // other.
    oC2dElementDesc oFromText, oFromBinary;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    EXPECT_EQ(oSaveText(&oFromText), sText);
    EXPECT_EQ(oSaveBinary(&oFromBinary), vBinary);
    for (oC2dElementDesc* pRead : {&oFromText, &oFromBinary})
    {
        ASSERT_EQ(pRead->m_vpChildren.Count(), 4u);
        EXPECT_EQ(pRead->CountDescendants(), 5u);
        EXPECT_EQ(pRead->m_sStyleName, oCString("STYLE"));
        EXPECT_EQ(pRead->m_uClassId, 1234u);
        // The dynamic_cast succeeds only if loading created the stored class again and not a plain
        // oC2dElementDesc.
        auto* pSheet = dynamic_cast<oC2dAnimPictureDesc*>(pRead->FindChild("SHEET"));
        ASSERT_NE(pSheet, nullptr);
        EXPECT_EQ(pSheet->GetStartLoopFrame(), 5u);
        EXPECT_EQ(pSheet->GetEndFrame(), 11u);
        oC2dElementDesc* pPicture = pRead->FindByName("PICTURE");
        ASSERT_NE(pPicture, nullptr);
        // The parent link has to be restored on loading, and it must point into the tree just
        // read.
        EXPECT_EQ(pPicture->GetParent(), pRead->FindChild("BUTTON"));
        // GetTreeRow counts in depth-first order with the root at 0, so the picture inside the
        // button comes before SHEET and pushes SPLIT to 5. GetIndexInParent counts siblings alone,
        // which makes SPLIT 3.
        EXPECT_EQ(pPicture->GetTreeRow(), 3u);
        EXPECT_EQ(pRead->FindChild("SPLIT")->GetTreeRow(), 5u);
        EXPECT_EQ(pRead->FindChild("SPLIT")->GetIndexInParent(), 3u);
    }
}

// Old files are made by saving a default root, keeping its header, and putting an older version
// number and that version's values in place of the current ones. The expected values show how each
// old layout maps to today's members.
TEST(oC2dElementDesc, OlderStoredVersionsReadTheirLayouts)
{
    // A text file of the root alone, whose stored version and values each
    // case replaces.
    oC2dElementDesc oSaved;
    const std::string sText = oSaveText(&oSaved);
    const std::string sVersion = "oC2dElementDesc[126437069](1.12)";
    // Without this check a change of the current version would make the replacement below find
    // nothing, and every row would be read as the current layout.
    ASSERT_NE(sText.find(sVersion), std::string::npos) << sText;
    // Keeps everything up to and including the first opening brace and its line break, hence the
    // 2.
    const std::string sHead = sText.substr(0, sText.find("{\n") + 2);
    struct oSCase
    {
        const char* m_pName;
        int m_iVersion;
        // The values in stored order, one "kind=value" per line.
        const char* m_pValues;
        float m_fPivotX, m_fPivotY;
        bool m_bWidthFromHeight;
        bool m_bVisible;
    };
    // Old alignment codes become pivots: 0 gives 0.0, 1 gives 0.5, 2 gives 1.0, and anything above
    // gives 0.5. In the version 0 row the first two words, 1 and 2, are dropped, and the next two,
    // 2 and 1, give the pivot 1.0, 0.5.
    const oSCase aCases[] = {
        {"version 5, alignment codes 0 and 2", 5,
         "b=1 b=1 f=0.1 f=0.2 b=1 f=0.5 f=0.5 u=0 u=2 s=A b=1 f=7 u=0 u|Vector.Length=0", 0.0f, 1.0f, false, true},
        {"version 5, codes above 2 centre", 5,
         "b=0 b=0 f=0.1 f=0.2 b=0 f=0.5 f=0.5 u=9 u=4000000000 s=A b=0 f=7 u=0 u|Vector.Length=0", 0.5f, 0.5f, false,
         false},
        {"version 7, the second spare flag sets width from height", 7,
         "b=0 b=0 f=0.1 f=0.2 b=0 b=1 b=0 f=0.5 f=0.5 b=0 b=0 f=0.3 f=0.4 s=A b=1 b=0 f=0 u=0 u|Vector.Length=0", 0.3f,
         0.4f, true, true},
        {"version 0, two dropped words and no visibility", 0, "f=0.1 f=0.2 f=0.5 f=0.5 u=1 u=2 u=2 u=1 s=A u|Vector.Length=0",
         1.0f, 0.5f, false, true},
    };
    for (const oSCase& rCase : aCases)
    {
        std::string sBody;
        std::string sValues = rCase.m_pValues;
        // Cuts the row at its spaces and writes one value per line. After the last value uAt is
        // one past the size, which ends the loop.
        for (std::size_t uAt = 0; uAt < sValues.size();)
        {
            std::size_t uEnd = sValues.find(' ', uAt);
            if (uEnd == std::string::npos)
                uEnd = sValues.size();
            std::string sValue = sValues.substr(uAt, uEnd - uAt);
            // A value without a member name gets the placeholder behind its one-letter kind, so
            // "b=1" becomes "b|(null)=1". "u|Vector.Length=0" already has its name and goes
            // through unchanged.
            if (sValue.find('|') == std::string::npos)
                sValue.insert(1, "|(null)");
            sBody += sValue + "\n";
            uAt = uEnd + 1;
        }
        const std::string sOld = oReplaceFirst(sHead + sBody + "}\n", sVersion,
                                               "oC2dElementDesc[126437069](1." + std::to_string(rCase.m_iVersion) + ")");
        oC2dElementDesc oRead;
        // Set before loading, so that a false afterwards can only come from the load itself.
        oRead.m_bSizeFromScreen = oRead.m_bPosFromScreenHeight = oRead.m_bPivotFromScreenHeight = true;
        ASSERT_TRUE(oLoadText(sOld, &oRead)) << rCase.m_pName << "\n" << sOld;
        EXPECT_EQ(oRead.m_sName, oCString("A")) << rCase.m_pName;
        EXPECT_FLOAT_EQ(oRead.m_fPivotX, rCase.m_fPivotX) << rCase.m_pName;
        EXPECT_FLOAT_EQ(oRead.m_fPivotY, rCase.m_fPivotY) << rCase.m_pName;
        EXPECT_EQ(oRead.m_bWidthFromHeight, rCase.m_bWidthFromHeight) << rCase.m_pName;
        EXPECT_EQ(oRead.m_bVisible, rCase.m_bVisible) << rCase.m_pName;
        // The first row stores each of its flags as 1, yet these three members must end up false
        // in versions below 6.
        if (rCase.m_iVersion < 6)
            EXPECT_FALSE(oRead.m_bSizeFromScreen || oRead.m_bPosFromScreenHeight || oRead.m_bPivotFromScreenHeight)
                << rCase.m_pName;
        EXPECT_TRUE(oRead.m_sStyleName.IsEmpty()) << rCase.m_pName;
    }
}

namespace
{
// A screen root window of 1280 x 720 under which trees are built.
struct oSTestScreen
{
    oSTestScreen()
    {
        // The window's size and zero insets must agree with Rect(): CreateWindows works from the
        // window, while Build and Relayout are given the rectangle.
        m_oRoot.SetSize(1280, 720);
        m_oRoot.SetInsets(0, 0);
    }
    oCIntRect Rect() const { return oCIntRect(0, 0, 1280, 720); }
    oCUIWindow m_oRoot;
};

struct oSHandlerLog
{
    std::string m_sCalls;
    static void Call(void* a_pObject, oC2dElementDesc* a_pDesc, float a_fX, float a_fY)
    {
        // snprintf cuts an entry that does not fit; the names used in these tests are far shorter
        // than the buffer.
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%s@%.2f,%.2f;", a_pDesc->m_sName.GetText(), a_fX, a_fY);
        static_cast<oSHandlerLog*>(a_pObject)->m_sCalls += acText;
    }
};
} // namespace

// Follows one description tree through windows built without links, windows bound later, trees
// that do not match, and windows created with links.
TEST(oC2dElementDesc, BuildMakesIndependentTreesAndCreateWindowsKeepsLinks)
{
    oSTestScreen oScreen;
    oC2dElementDesc oRoot;
    oRoot.m_sName = oCString("ROOT");
    oC2dElementDesc* pPanel = NewChild(oRoot, "PANEL");
    pPanel->m_fWidth = 0.5f;
    pPanel->m_fHeight = 0.25f;
    NewChild(*pPanel, "TITLE")->m_bVisible = false;
    oCUIWindow* pFirst = oRoot.Build(&oScreen.m_oRoot, oScreen.Rect());
    oCUIWindow* pSecond = oRoot.Build(&oScreen.m_oRoot, oScreen.Rect());
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_NE(pFirst, pSecond);
    // Build leaves the descriptions unlinked, which is what allows the same tree to be built a
    // second time beside the first.
    EXPECT_EQ(oRoot.GetWindow(), nullptr);
    EXPECT_EQ(pPanel->GetWindow(), nullptr);
    oCUIWindow* pPanelWindow = pSecond->FindChild("PANEL");
    ASSERT_NE(pPanelWindow, nullptr);
    // The width is 0.5 * 1280 = 640 and the height 0.25 * 720 = 180. The default anchor and pivot
    // centre it: x = 640 - 320 and y = 360 - 90.
    EXPECT_EQ(RectText(oCIntRect(pPanelWindow->m_iX, pPanelWindow->m_iY, pPanelWindow->m_iWidth,
                                 pPanelWindow->m_iHeight)),
              "320,270,640,180");
    EXPECT_FALSE(pPanelWindow->FindChild("TITLE")->IsVisible());
    pFirst->CloseAndDelete();
    EXPECT_EQ(pSecond->FindChild("PANEL"), pPanelWindow);
    EXPECT_EQ(oScreen.m_oRoot.GetChildCount(), 1u);

    // A linked tree: bound again to the second tree after a change of size,
    // a relayout moves its windows.
    pPanel->m_fWidth = 0.25f;
    // Binding pairs the descriptions with windows that already exist, so the panel gets the very
    // window found above and no new one is made.
    ASSERT_TRUE(oRoot.BindWindows(pSecond));
    EXPECT_EQ(pPanel->GetWindow(), pPanelWindow);
    oRoot.Relayout(oScreen.Rect());
    // Drops the links and leaves the windows alive, as the reads of pPanelWindow below need. The
    // new width is 0.25 * 1280 = 320, and x = 640 - 160 = 480.
    oRoot.ForgetWindows();
    EXPECT_EQ(pPanelWindow->m_iWidth, 320);
    EXPECT_EQ(pPanelWindow->m_iX, 480);
    // A tree that does not match: another name at the root, or a window
    // without a description at its index.
    pPanelWindow->AddChild(new oCUIWindow);
    pPanelWindow->AddChild(new oCUIWindow);
    EXPECT_FALSE(oRoot.BindWindows(pSecond));
    // Clears any links the refused binding may have left before the next attempt.
    oRoot.ForgetWindows();
    pSecond->SetName("OTHER");
    EXPECT_FALSE(oRoot.BindWindows(pSecond));
    // The tree built by Build is closed by hand, as no description holds a link through which
    // DestroyWindows could reach it. It must go before the count of 0 at the end.
    pSecond->CloseAndDelete();

    oRoot.CreateWindows(&oScreen.m_oRoot);
    ASSERT_NE(oRoot.GetWindow(), nullptr);
    EXPECT_EQ(pPanel->GetWindow()->GetParent(), oRoot.GetWindow());
    EXPECT_FALSE(oRoot.GetWindow()->TakesMouse());
    // Removes the windows from the screen and clears the link at every level, not just at the
    // root.
    oRoot.DestroyWindows(false);
    EXPECT_EQ(oRoot.GetWindow(), nullptr);
    EXPECT_EQ(pPanel->GetWindow(), nullptr);
    EXPECT_EQ(oScreen.m_oRoot.GetChildCount(), 0u);
}

// An element class instance belongs to its description and not to the windows: destroying windows
// detaches it, and it is deleted together with the description.
TEST(oC2dElementDesc, ElementClassesComeFromConcreteClassesAndLiveWithTheDescription)
{
    oSTestScreen oScreen;
    oCTestElementClass::s_iAttached = oCTestElementClass::s_iDestroyed = 0;
    {
        // The inner scope ends the description's life before the counters are read.
        oC2dElementDesc oDesc;
        oDesc.m_uClassId = oCTestElementClass::ClassId;
        oDesc.CreateWindows(&oScreen.m_oRoot);
        auto* pFirst = static_cast<oCTestElementClass*>(oDesc.GetElementClass());
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(pFirst->m_pDesc, &oDesc);
        oDesc.Relayout(oScreen.Rect());
        EXPECT_EQ(pFirst->m_iRefreshes, 1);
        // The windows go: the behaviour lets them go too, and a second build
        // attaches a second instance while the first stays alive.
        oDesc.DestroyWindows(false);
        EXPECT_EQ(pFirst->m_pDesc, nullptr);
        oDesc.CreateWindows(&oScreen.m_oRoot);
        // Instances add up with each creation of windows, and GetElementClass gives the newest
        // one.
        EXPECT_EQ(oDesc.GetElementClassCount(), 2u);
        EXPECT_NE(oDesc.GetElementClass(), pFirst);
        EXPECT_EQ(oCTestElementClass::s_iDestroyed, 0);
        oDesc.DestroyWindows(false);
    }
    // One attachment for each of the two CreateWindows calls, and both instances deleted when the
    // description left its scope.
    EXPECT_EQ(oCTestElementClass::s_iAttached, 2);
    EXPECT_EQ(oCTestElementClass::s_iDestroyed, 2);

    // Identifiers that name no concrete element class, and a refused
    // description, leave the element without behaviour.
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uClassId;
        const char* m_pElementName;
    };
    const oSCase aCases[] = {
        {"a window class", oCUIWindow::kuClassId, ""},
        {"a description class", oC2dLabelDesc::ClassId, ""},
        {"the abstract element class", oI2dElementClass::ClassId, ""},
        {"no class", 0x7E57FFFF, ""},
        {"a refusal", oCTestElementClass::ClassId, "REFUSE"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTestElementClass::s_iDestroyed = 0;
        oC2dElementDesc oDesc;
        oDesc.m_uClassId = rCase.m_uClassId;
        oDesc.m_sName = oCString(rCase.m_pElementName);
        oDesc.CreateWindows(&oScreen.m_oRoot);
        EXPECT_EQ(oDesc.GetElementClass(), nullptr) << rCase.m_pName;
        // The window itself is made even when no behaviour could be attached.
        EXPECT_EQ(oScreen.m_oRoot.GetChildCount(), 1u) << rCase.m_pName;
        oDesc.DestroyWindows(false);
        // Only the refusal row has a name. There an instance was made and turned down, and it must
        // already be deleted although oDesc is still alive.
        if (rCase.m_pElementName[0])
            EXPECT_EQ(oCTestElementClass::s_iDestroyed, 1) << rCase.m_pName;
    }
}

// The tree is LEFT(OK(ICON)), RIGHT(OK), ICON, with OK and ICON each present twice so that search
// order and handler reach can be told apart.
TEST(oC2dElementDesc, HandlersAndSearchesFollowTheTree)
{
    oC2dElementDesc oRoot;
    oC2dElementDesc* pLeft = NewChild(oRoot, "LEFT");
    oC2dElementDesc* pRight = NewChild(oRoot, "RIGHT");
    oC2dElementDesc* pLeftOk = NewChild(*pLeft, "OK");
    oC2dElementDesc* pLeftOkIcon = NewChild(*pLeftOk, "ICON");
    oC2dElementDesc* pRightOk = NewChild(*pRight, "OK");
    oC2dElementDesc* pDirectIcon = NewChild(oRoot, "ICON");
    // A direct child is found before a deeper description of the same name.
    EXPECT_EQ(oRoot.FindByName("ICON"), pDirectIcon);
    // Neither OK is a direct child, so the first one in tree order wins, the one under LEFT.
    // FindChild looks at direct children alone and finds none, and names are compared with their
    // case.
    EXPECT_EQ(oRoot.FindByName("OK"), pLeftOk);
    EXPECT_EQ(oRoot.FindChild("OK"), nullptr);
    EXPECT_EQ(oRoot.FindByName("ok"), nullptr);

    oSHandlerLog oFirst, oSecond;
    // With true the handler goes to every description of that name and to what lies below it, so
    // the ICON inside LEFT's OK reports as well. A call carries the description that was clicked
    // and not the one named here.
    oRoot.AttachHandler({&oFirst, &oSHandlerLog::Call}, "OK", true);
    // A handler already in place is kept: this second attachment changes nothing, which the empty
    // log of oSecond shows.
    oRoot.AttachHandler({&oSecond, &oSHandlerLog::Call}, "OK", true);
    for (oC2dElementDesc* pDesc : {pLeftOk, pLeftOkIcon, pRightOk})
        pDesc->ReportClick(0.5f, 0.25f);
    EXPECT_EQ(oFirst.m_sCalls, "OK@0.50,0.25;ICON@0.50,0.25;OK@0.50,0.25;");
    EXPECT_EQ(oSecond.m_sCalls, "");
    EXPECT_FALSE(oRoot.GetHandler().IsSet());
    EXPECT_FALSE(pDirectIcon->GetHandler().IsSet());
    // The empty name means the description itself.
    pRight->AttachHandler({&oSecond, &oSHandlerLog::Call}, "", false);
    pRight->ReportClick(1.0f, 0.0f);
    EXPECT_EQ(oSecond.m_sCalls, "RIGHT@1.00,0.00;");
}

// Descriptions as deep as a level may make them: every walk keeps its path
// on the heap. Recursive walks overflowed the stack here (destruction alone
// went about 105,000 frames deep for 50,000 levels).
TEST(oC2dElementDesc, TreesNestedFiftyThousandDeepAreWalkedWithoutRecursion)
{
    // A single chain from E1 down to E50000. Each level has one child, so the number of
    // descendants, the row of the leaf and the nesting depth of the root all equal uDepth.
    constexpr std::uint32_t uDepth = 50000;
    oSTestScreen oScreen;
    oSHandlerLog oLog;
    {
        // Created through oCreateSerializable, so it has to be released with oDestroySerializable
        // at the end.
        auto* pRoot =
            static_cast<oC2dElementDesc*>(oCreateSerializable(oC2dElementDesc::GetStaticMetaClass()));
        pRoot->m_sName = oCString("ROOT");
        oC2dElementDesc* pAt = pRoot;
        // The last level is a label, so that the walks also end on a derived class.
        for (std::uint32_t i = 1; i <= uDepth; ++i)
            pAt = NewChild(*pAt, ("E" + std::to_string(i)).c_str(),
                           i == uDepth ? oC2dLabelDesc::GetStaticMetaClass() : nullptr);
        oC2dElementDesc* pLeaf = pAt;
        EXPECT_EQ(pRoot->CountDescendants(), uDepth);
        EXPECT_EQ(pRoot->FindByName("E50000"), pLeaf);
        EXPECT_EQ(pLeaf->GetTreeRow(), uDepth);
        pRoot->Unload();
        EXPECT_FALSE(pLeaf->IsLoaded());
        pRoot->Load();
        EXPECT_TRUE(pLeaf->IsLoaded());
        // Nothing is compared here; the call has to come back without exhausting the stack.
        pRoot->SetGoPtrOwner(nullptr);
        // The handler covers E49990 and the ten levels below it, down to the leaf. Its parent
        // E49989 must stay without one.
        pRoot->AttachHandler({&oLog, &oSHandlerLog::Call}, "E49990", true);
        pLeaf->ReportClick(0.5f, 0.5f);
        EXPECT_EQ(oLog.m_sCalls, "E50000@0.50,0.50;");
        EXPECT_FALSE(pRoot->FindByName("E49989")->GetHandler().IsSet());

        EXPECT_EQ(pRoot->GetNestingDepth(), uDepth);
        EXPECT_EQ(pLeaf->GetNestingDepth(), 0u);

        // Windows for the deepest screen shown (the toolkit's windows walk up
        // to their root in each change: deeper screens are refused at load).
        oC2dElementDesc* pShown =
            pRoot->FindByName(("E" + std::to_string(uDepth - oC2dElementDesc::MaxShownDepth)).c_str());
        ASSERT_NE(pShown, nullptr);
        EXPECT_EQ(pShown->GetNestingDepth(), oC2dElementDesc::MaxShownDepth);
        pShown->CreateWindows(&oScreen.m_oRoot);
        ASSERT_NE(pLeaf->GetWindow(), nullptr);
        pShown->Relayout(oScreen.Rect());
        pShown->DestroyWindows(false);
        EXPECT_EQ(pLeaf->GetWindow(), nullptr);
        EXPECT_EQ(oScreen.m_oRoot.GetChildCount(), 0u);

        // A copy clones every level; both go without recursion.
        auto* pCopy =
            static_cast<oC2dElementDesc*>(static_cast<oISerializable*>(pRoot->GetMetaClass()->Clone(pRoot)));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->CountDescendants(), uDepth);
        oC2dElementDesc* pCopyLeaf = pCopy->FindByName("E50000");
        ASSERT_NE(pCopyLeaf, nullptr);
        EXPECT_NE(pCopyLeaf, pLeaf);
        // Two steps up from E50000 is E49998. Comparing with the copy's own search result shows
        // that the parent links stay inside the copy.
        EXPECT_EQ(pCopyLeaf->GetParent()->GetParent(), pCopy->FindByName("E49998"));
        oDestroySerializable(pCopy);
        oDestroySerializable(pRoot);
    }
}

// A kind that writes each step of the walks in one log, as the real kinds do
// them: its own part of Load after the base call, of Unload before it; and a
// behaviour that writes its attachments and refreshes in the same log.
class oCTestOrderDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCTestOrderDesc);

public:
    static constexpr std::uint32_t ClassId = 0x7E570DE5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    // The base call comes first, so the entry appears after whatever the base does; Unload has the
    // reverse order. Changing either would change the expected strings of the order test.
    void Load() override
    {
        oC2dElementDesc::Load();
        Log("load");
    }
    void Unload() override
    {
        Log("unload");
        oC2dElementDesc::Unload();
    }
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override
    {
        // Written before the base call, so the entry marks the start of this element's creation.
        Log("create");
        return oC2dElementDesc::CreateWindow(a_pParent);
    }
    void ApplyRect(const oCIntRect& a_rScreen) override
    {
        Log("place");
        oC2dElementDesc::ApplyRect(a_rScreen);
    }
    // Appends "step:name " with a trailing space, which the expected strings below repeat exactly.
    void Log(const char* a_pStep) const { s_sLog += std::string(a_pStep) + ":" + m_sName.GetText() + " "; }
    // Shared by all instances and by oCTestOrderClass, so that steps of descriptions and of
    // behaviours interleave in one sequence.
    static inline std::string s_sLog;
};
oMETA_CLASS_DEFINE_CONCRETE(oCTestOrderDesc, oCTestOrderDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

class oCTestOrderClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oCTestOrderClass);

public:
    static constexpr std::uint32_t ClassId = 0x7E570DE6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool Attach(oC2dElementDesc* a_pDesc) override
    {
        m_pDesc = a_pDesc;
        oCTestOrderDesc::s_sLog += std::string("attach:") + a_pDesc->m_sName.GetText() + " ";
        return true;
    }
    // Reads m_pDesc without a check, so Attach must have run first. The pointer is not cleared
    // when windows go, as this class does not override Detach.
    void Refresh() override { oCTestOrderDesc::s_sLog += std::string("refresh:") + m_pDesc->m_sName.GetText() + " "; }
    oC2dElementDesc* m_pDesc = nullptr;
};
oMETA_CLASS_DEFINE_CONCRETE(oCTestOrderClass, oCTestOrderClass::ClassId, oI2dElementClass, oEMetaRoute::Virtual)

namespace
{
// The names of a window's children in order, each followed by its own
// children in brackets.
std::string WindowTreeText(const oCUIWindow& a_rWindow)
{
    // Gives "A(A1 ) B " for A with a child A1, followed by B. It calls itself per level, so it
    // suits the small trees of the order test and not the deep one.
    std::string sText;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        sText += pChild->GetName().GetText();
        if (pChild->GetChildCount() != 0)
            sText += "(" + WindowTreeText(*pChild) + ")";
        sText += " ";
    }
    return sText;
}

std::string DescTreeText(const oC2dElementDesc& a_rDesc)
{
    // Uses the same format as WindowTreeText, so that a description tree and its windows can be
    // compared with one string.
    std::string sText;
    for (const oC2dElementDesc* pChild : a_rDesc.GetChildren())
    {
        sText += pChild->m_sName.GetText();
        if (pChild->GetChildren().Count() != 0)
            sText += "(" + DescTreeText(*pChild) + ")";
        sText += " ";
    }
    return sText;
}
} // namespace

// Screens depend on the order of the walks: a navigable zone lists its rows
// in the order their windows are made, and siblings are drawn and hit in
// their order. Each walk keeps the order of a recursive walk: an element's
// window made before its children's, in their order, and its behaviour
// attached after theirs; placed before its children and refreshed after
// them; loaded after its children, unloaded before them; a copy keeps every
// level's order.
TEST(oC2dElementDesc, WalksKeepTheOrderOfTheTree)
{
    oSTestScreen oScreen;
    auto* pRoot = static_cast<oC2dElementDesc*>(oCreateSerializable(oCTestOrderDesc::GetStaticMetaClass()));
    pRoot->m_sName = oCString("R");
    // Returns the new child, which allows nested calls: the inner Add makes A2 and the outer one
    // puts A21 below it.
    auto Add = [](oC2dElementDesc& a_rParent, const char* a_pName)
    {
        oC2dElementDesc* pChild = NewChild(a_rParent, a_pName, oCTestOrderDesc::GetStaticMetaClass());
        pChild->m_uClassId = oCTestOrderClass::ClassId;
        return pChild;
    };
    pRoot->m_uClassId = oCTestOrderClass::ClassId;
    oC2dElementDesc* pA = Add(*pRoot, "A");
    Add(*pA, "A1");
    Add(*Add(*pA, "A2"), "A21");
    Add(*Add(*pRoot, "B"), "B1");
    Add(*pRoot, "C");
    const std::string sTree = "A(A1 A2(A21 ) ) B(B1 ) C ";
    ASSERT_EQ(DescTreeText(*pRoot), sTree);

    // Compares the log and then empties it, so each expectation covers only the steps since the
    // last one.
    auto Expect = [](const char* a_pWhat, const std::string& a_sExpected)
    {
        EXPECT_EQ(oCTestOrderDesc::s_sLog, a_sExpected) << a_pWhat;
        oCTestOrderDesc::s_sLog.clear();
    };
    oCTestOrderDesc::s_sLog.clear();
    pRoot->Load();
    Expect("load", "load:A1 load:A21 load:A2 load:A load:B1 load:B load:C load:R ");
    pRoot->Unload();
    Expect("unload", "unload:R unload:A unload:A1 unload:A2 unload:A21 unload:B unload:B1 unload:C ");

    // The braced list is evaluated before the first pass, so the copy is taken while the original
    // has no windows. The second pass then shows that a copy walks in the same order.
    for (oC2dElementDesc* pTop : {pRoot, static_cast<oC2dElementDesc*>(
                                             static_cast<oISerializable*>(pRoot->GetMetaClass()->Clone(pRoot)))})
    {
        const bool bCopy = pTop != pRoot;
        ASSERT_NE(pTop, nullptr);
        EXPECT_EQ(DescTreeText(*pTop), sTree) << bCopy;
        // Cloning and the earlier pass may have written entries of their own.
        oCTestOrderDesc::s_sLog.clear();
        pTop->CreateWindows(&oScreen.m_oRoot);
        // An element is attached only once its children are complete: A2 is created, then A21 is
        // created and attached, and then A2 itself is attached.
        Expect("windows", "create:R create:A create:A1 attach:A1 create:A2 create:A21 attach:A21 attach:A2 "
                          "attach:A create:B create:B1 attach:B1 attach:B create:C attach:C attach:R ");
        ASSERT_NE(pTop->GetWindow(), nullptr);
        EXPECT_EQ(WindowTreeText(oScreen.m_oRoot), "R(" + sTree + ") ") << bCopy;
        pTop->Relayout(oScreen.Rect());
        Expect("relayout", "place:R place:A place:A1 refresh:A1 place:A2 place:A21 refresh:A21 refresh:A2 "
                           "refresh:A place:B place:B1 refresh:B1 refresh:B place:C refresh:C refresh:R ");
        pTop->DestroyWindows(false);
        // The screen must be empty again, or the next pass would find two trees in its window
        // text.
        EXPECT_EQ(oScreen.m_oRoot.GetChildCount(), 0u);
        // Only the copy goes here; the original is still needed and is destroyed after the loop.
        if (bCopy)
            oDestroySerializable(pTop);
    }
    oCTestOrderDesc::s_sLog.clear();
    oDestroySerializable(pRoot);
}

// A child named in an edit must be a direct child of the description that is asked. A description
// from another tree and a grandchild are both refused, and a refusal leaves the trees as they
// were.
TEST(oC2dElementDesc, EditsNamingANonChildAreRefused)
{
    oC2dElementDesc oRoot, oOther;
    oC2dElementDesc* pA = NewChild(oRoot, "A");
    oC2dElementDesc* pB = NewChild(oRoot, "B");
    oC2dElementDesc* pStranger = NewChild(oOther, "S");
    oC2dElementDesc* pGrandChild = NewChild(*pA, "G");
    EXPECT_EQ(oRoot.DuplicateChild(pStranger), nullptr);
    EXPECT_EQ(oRoot.DuplicateChild(pGrandChild), nullptr);
    EXPECT_FALSE(oRoot.DeleteChild(pStranger));
    EXPECT_FALSE(oRoot.MoveChildBefore(pStranger, pA));
    // The position has to be a direct child too, not only the description being moved.
    EXPECT_FALSE(oRoot.MoveChildBefore(pB, pGrandChild));
    EXPECT_EQ(oRoot.AddNewChild(oCUIWindow::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(oOther.m_vpChildren.Count(), 1u);
    ASSERT_EQ(oRoot.m_vpChildren.Count(), 2u);

    // Edits of children keep parents and order.
    EXPECT_TRUE(oRoot.MoveChildBefore(pB, pA));
    EXPECT_EQ(oRoot.m_vpChildren[0], pB);
    oC2dElementDesc* pCopy = oRoot.DuplicateChild(pA);
    ASSERT_NE(pCopy, nullptr);
    // The copy takes index 1, where A stood, so it comes before its original.
    EXPECT_EQ(oRoot.m_vpChildren[1], pCopy);
    EXPECT_EQ(pCopy->GetParent(), &oRoot);
    // The copy is deep: it has its own G, whose parent is the copy and not A.
    ASSERT_NE(pCopy->FindChild("G"), nullptr);
    EXPECT_NE(pCopy->FindChild("G"), pGrandChild);
    EXPECT_EQ(pCopy->FindChild("G")->GetParent(), pCopy);
    EXPECT_TRUE(pCopy->IsLoaded());
    bool bBefore = false;
    // The return value says whether the two can be compared, and the order itself arrives in
    // bBefore. A description of another tree gives false.
    EXPECT_TRUE(pB->IsBefore(pA, bBefore));
    EXPECT_TRUE(bBefore);
    EXPECT_FALSE(pB->IsBefore(pStranger, bBefore));
    // The first argument is the new parent and the second the description to move. A cannot go
    // under its own child G, nor the root under A, as either would close a loop; G may go under B.
    EXPECT_FALSE(oC2dElementDesc::CanReparent(pGrandChild, pA));
    EXPECT_FALSE(oC2dElementDesc::CanReparent(pA, &oRoot));
    EXPECT_TRUE(oC2dElementDesc::CanReparent(pB, pGrandChild));
    pB->Reparent(pGrandChild);
    EXPECT_EQ(pGrandChild->GetParent(), pB);
    EXPECT_TRUE(pA->m_vpChildren.IsEmpty());
    EXPECT_TRUE(oRoot.DeleteChild(pCopy));
    EXPECT_EQ(oRoot.m_vpChildren.Count(), 2u);
}

// Variants are siblings of the element, named after it with ".LOC=" and a language code. The slot
// GAM decides which languages count and which one is current.
TEST(oGameUiLanguageVariant, TheCurrentLanguagesVariantIsShownInPlaceOfTheElement)
{
    const std::uint32_t auOffered[] = {oLanguageFromCode(oSStringRef("FR")), oLanguageFromCode(oSStringRef("DE"))};
    // Offers French and German with French as the current language. The count must match the
    // length of the array.
    oRegisterLanguageSlot(oSStringRef("GAM"), auOffered, 2, auOffered[0]);
    oCUIWindow oRoot;
    oCUIWindow* pPanel = oRoot.CreateChild<oCUIWindow>();
    pPanel->SetName("PANEL");
    oCUIWindow* pLogo = pPanel->CreateChild<oCUIWindow>();
    pLogo->SetName("LOGO");
    oCUIWindow* apVariants[3];
    const char* apNames[3] = {"LOGO.LOC=FR", "LOGO.LOC=DE", "LOGO.LOC=IT"};
    for (int i = 0; i < 3; ++i)
    {
        apVariants[i] = pPanel->CreateChild<oCUIWindow>();
        apVariants[i]->SetName(apNames[i]);
    }
    // Hidden beforehand to show that a variant in a language not offered is left untouched.
    apVariants[2]->SetVisible(false, true);
    oShowLanguageVariant(&oRoot, "LOGO");
    EXPECT_TRUE(apVariants[0]->IsVisible());
    EXPECT_FALSE(apVariants[1]->IsVisible());
    EXPECT_FALSE(apVariants[2]->IsVisible()) << "Italian is not offered: left as it was";
    EXPECT_FALSE(pLogo->IsVisible());
    // A language without a variant: every variant goes, the element shows.
    const std::uint32_t auWithEnglish[] = {oLanguageFromCode(oSStringRef("FR")), oLanguageFromCode(oSStringRef("DE")),
                                           oLanguageFromCode(oSStringRef("EN"))};
    // Registering the same slot again replaces its languages. English is now current and has no
    // LOGO.LOC=EN window, so the plain element has to serve.
    oRegisterLanguageSlot(oSStringRef("GAM"), auWithEnglish, 3, auWithEnglish[2]);
    oShowLanguageVariant(&oRoot, "LOGO");
    EXPECT_FALSE(apVariants[0]->IsVisible());
    EXPECT_FALSE(apVariants[1]->IsVisible());
    EXPECT_TRUE(pLogo->IsVisible());
    // The registration is not tied to this test's scope, so it is removed by hand; the last check
    // below also depends on it being gone.
    oUnregisterLanguageSlot(oSStringRef("GAM"));
    // Without the slot nothing is a variant and the element shows.
    pLogo->SetVisible(false, true);
    oShowLanguageVariant(&oRoot, "LOGO");
    EXPECT_TRUE(pLogo->IsVisible());
}
