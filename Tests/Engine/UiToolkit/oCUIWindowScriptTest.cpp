/*
 * Calls the methods oCUIWindow offers through reflection by their numeric identifiers and checks
 * what they do to a live window. Two helpers find the method on the window's static meta class,
 * pack the arguments into variants and invoke it, so a test sees just the window's state and the
 * result variant. The tests that need a window manager or resource look-ups install a table of
 * callbacks first and set it back to null afterwards, because that setting is shared by all tests
 * of the process. The remaining tests cover the meta data itself and typed child creation.
 */
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Passing false keeps the look-up to the window's own class, so a method found here is registered
// on it and not on a base.
oIMetaMethod* WindowMethod(std::uint32_t a_uId)
{
    return oCUIWindow::GetStaticMetaClass()->FindMethodById(a_uId, false);
}

// Calls a method of the window with int arguments.
void CallWithInts(oCUIWindow& a_rWindow, std::uint32_t a_uId, std::initializer_list<int> a_lValues,
                  oCVariant* a_pResult = nullptr)
{
    oIMetaMethod* pMethod = WindowMethod(a_uId);
    // ASSERT_NE returns from this helper only, not from the calling test, and needs a void
    // function. That is why results come back through a pointer.
    ASSERT_NE(pMethod, nullptr) << a_uId;
    oCTVector<oCVariant> vArguments;
    // With an empty list nothing is inserted and the method is invoked with no arguments, as the
    // width, height and delete calls need.
    if (a_lValues.size() != 0)
    {
        // All slots are inserted in one step, so the pointer to the first of them stays good while
        // the loop fills them.
        oCVariant* pArguments = vArguments.InsertDefault(0, std::uint32_t(a_lValues.size()));
        int i = 0;
        for (int iValue : a_lValues)
            pArguments[i++].SetCopyOf(iValue);
    }
    pMethod->Invoke(&a_rWindow, &vArguments, a_pResult);
}

// The same steps for a method with exactly one text argument.
void CallWithText(oCUIWindow& a_rWindow, std::uint32_t a_uId, const char* a_pText, oCVariant* a_pResult)
{
    oIMetaMethod* pMethod = WindowMethod(a_uId);
    ASSERT_NE(pMethod, nullptr) << a_uId;
    oCTVector<oCVariant> vArguments;
    vArguments.InsertDefault(0, 1)[0].SetCopyOf(a_pText);
    pMethod->Invoke(&a_rWindow, &vArguments, a_pResult);
}
} // namespace

// Compares the registered meta data with a table written out by hand; a changed identifier, name,
// label or argument list fails here.
TEST(oCUIWindowScript, TheMetaClassIsWindowWithItsTenMethods)
{
    oCUIWindow oWindow;
    EXPECT_EQ(oWindow.GetClassId(), 5771u);
    oIMetaClass* pClass = oWindow.GetMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, oCUIWindow::GetStaticMetaClass());
    EXPECT_STREQ(pClass->GetNameText(), "oCUIWindow");
    EXPECT_STREQ(pClass->GetLabelText(), "Window");
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_pName;
        const char* m_pLabel;
        std::uint32_t m_uArguments;
        // Each argument's name and label ("" for none).
        const char* m_apArguments[3][2];
        // The arguments take the range 0 to 255.
        bool m_bByteRange;
    };
    // Rows are looked up by identifier, so their order does not matter. A new script method needs
    // a row here and a higher count below.
    const oSRow aRows[] = {
        {44121572, "Sc_AddPicture", "Add a picture", 1, {{"TexturePath", "A texture resource path like 'ui/pic.png'"}}, false},
        {44144385, "Sc_AddLabel", "Add a label", 1, {{"Text", ""}}, false},
        {44143981, "Sc_SetFont", "Set window font", 1, {{"FontPath", "A font resource path like 'ui/Arial.fnt'"}}, false},
        {44143983, "Sc_SetTitle", "Set window title", 1, {{"Title", "New title"}}, false},
        {44143985, "Sc_SetPosition", "Set position", 2, {{"X", "Horizontal position"}, {"Y", "Vertical position"}}, false},
        {44143986, "Sc_SetSize", "Set size", 2, {{"Width", ""}, {"Height", ""}}, false},
        {44191059, "Sc_GetWidth", "Get width", 0, {}, false},
        {44191060, "Sc_GetHeight", "Get height", 0, {}, false},
        {44191142, "Sc_Delete", "Delete this window", 0, {}, false},
        {44144093, "Sc_SetTextColor", "Set text color", 3, {{"Red", ""}, {"Green", ""}, {"Blue", ""}}, true},
    };
    // The loop proves that each listed method exists; only this count shows that no further one is
    // registered.
    EXPECT_EQ(pClass->GetMethods().Count(), 10u);
    for (const oSRow& rRow : aRows)
    {
        oIMetaMethod* pMethod = WindowMethod(rRow.m_uId);
        ASSERT_NE(pMethod, nullptr) << rRow.m_pName;
        EXPECT_STREQ(pMethod->GetNameText(), rRow.m_pName);
        EXPECT_STREQ(pMethod->GetLabelText(), rRow.m_pLabel);
        // This must stop the test on a mismatch, since the loop below indexes the arguments by the
        // expected count.
        ASSERT_EQ(pMethod->GetArgumentCount(), rRow.m_uArguments) << rRow.m_pName;
        for (std::uint32_t i = 0; i < rRow.m_uArguments; ++i)
        {
            const oCMetaArgument& rArgument = pMethod->GetArgument(i);
            EXPECT_STREQ(rArgument.GetNameText(), rRow.m_apArguments[i][0]) << rRow.m_pName;
            EXPECT_STREQ(rArgument.GetLabelText(), rRow.m_apArguments[i][1]) << rRow.m_pName;
            // The limits hang on the argument as optional user data held as text, which is why
            // they are compared with "0" and "255" and not with numbers.
            const oCTString<char>* pMin = oFindMetaUserData<oCTString<char>>(&rArgument, oMetaUserDataKinds::ArgumentMinimum);
            const oCTString<char>* pMax = oFindMetaUserData<oCTString<char>>(&rArgument, oMetaUserDataKinds::ArgumentMaximum);
            // Checks both directions: the colour channels must have limits and the other arguments
            // must have none. Being fatal, it also guards the pointers read below.
            ASSERT_EQ(pMin != nullptr, rRow.m_bByteRange) << rRow.m_pName;
            ASSERT_EQ(pMax != nullptr, rRow.m_bByteRange) << rRow.m_pName;
            if (rRow.m_bByteRange)
            {
                EXPECT_STREQ(pMin->c_str(), "0");
                EXPECT_STREQ(pMax->c_str(), "255");
            }
        }
    }
}

TEST(oCUIWindowScript, EachToolkitClassHasItsOwnMetaClassOnTheWindows)
{
    // Identifier, name and base of each class; none registers members of
    // its own (the window's label and methods stay the window's).
    oCUIDesktop oDesktop;
    oCUILayoutWindow oLayout;
    oCUILabel oLabel;
    oCUIPicture oPicture;
    struct oSCase
    {
        oCUIWindow* m_pWindow;
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_pName;
    };
    // Each object is held as a plain oCUIWindow pointer, so the identifier and meta class checked
    // below must come from the object's real class.
    const oSCase aCases[] = {
        {&oDesktop, oCUIDesktop::GetStaticMetaClass(), 0x0221A128u, "oCUIDesktop"},
        {&oLayout, oCUILayoutWindow::GetStaticMetaClass(), 5736u, "oCUILayoutWindow"},
        {&oLabel, oCUILabel::GetStaticMetaClass(), 5765u, "oCUILabel"},
        {&oPicture, oCUIPicture::GetStaticMetaClass(), 5737u, "oCUIPicture"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_NE(rCase.m_pClass, nullptr);
        EXPECT_EQ(rCase.m_pWindow->GetClassId(), rCase.m_uId);
        EXPECT_EQ(rCase.m_pWindow->GetMetaClass(), rCase.m_pClass);
        EXPECT_STREQ(rCase.m_pClass->GetNameText(), rCase.m_pName);
        EXPECT_EQ(rCase.m_pClass->GetBase(), oCUIWindow::GetStaticMetaClass());
        EXPECT_STREQ(rCase.m_pClass->GetLabelText(), "");
        // The class's own method list is empty, so the identifier found next, with true as the
        // second argument, can only come from the base.
        EXPECT_EQ(static_cast<oCMetaClass*>(rCase.m_pClass)->GetMethods().Count(), 0u);
        // The window's methods are found through the base.
        EXPECT_NE(rCase.m_pClass->FindMethodById(44143986, true), nullptr);
    }
}

// Four children are made through script calls, but only the two made on the plain oCUIDesktop may
// reach the third callback.
TEST(oCUIWindowScript, WindowsMadeOnADesktopJoinTheManagersScriptWindows)
{
    // The callback is a lambda without captures, to fit a plain function pointer, so it can only
    // reach static storage. Clearing it first drops entries left by an earlier run in the same
    // process.
    static std::vector<oCUIWindow*> s_vpScript;
    s_vpScript.clear();
    const oSUIWindowManagerCalls oCalls{nullptr, nullptr, [](oCUIWindow* a_pWindow) { s_vpScript.push_back(a_pWindow); }};
    oSetUIWindowManagerCalls(&oCalls);
    // A desktop of a class of its own is no plain desktop.
    struct oCOwnDesktop : oCUIDesktop
    {
        // Reporting another identifier is all that sets this class apart from oCUIDesktop.
        uint32_t GetClassId() const override { return 77; }
    };
    oCUIDesktop oDesktop;
    oCOwnDesktop oOwnDesktop;
    oCUIWindow oWindow;
    oCVariant oResult;
    CallWithText(oDesktop, 44144385, "Score", &oResult);
    CallWithText(oDesktop, 44121572, "ui/pic.png", &oResult);
    // A plain window as parent, and after it the desktop with identifier 77: neither child may be
    // reported.
    CallWithText(oWindow, 44144385, "Score", &oResult);
    CallWithText(oOwnDesktop, 44121572, "ui/pic.png", &oResult);
    oSetUIWindowManagerCalls(nullptr);
    // The label was made first and the picture second, so they are the desktop's first and last
    // child, reported in that order.
    EXPECT_EQ(s_vpScript, (std::vector<oCUIWindow*>{oDesktop.GetFirstChild(), oDesktop.GetLastChild()}));
    // Rules out that both entries are one and the same child.
    EXPECT_NE(oDesktop.GetFirstChild(), oDesktop.GetLastChild());
}

TEST(oCUIWindowScript, PicturesAndFontsComeFromTheResourceCalls)
{
    // A texture the look-up knows is 64 by 32 when loaded; "ui/new.png" is
    // known but not loaded yet; anything else gives none.
    static int s_aiTextures[2] = {};
    static int s_iFont = 0;
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnFindTexture = [](const char* a_pPath) -> void*
    {
        const std::string sPath(a_pPath);
        return sPath == "ui/pic.png" ? &s_aiTextures[0] : sPath == "ui/new.png" ? &s_aiTextures[1] : nullptr;
    };
    oCalls.m_pfnGetTextureSize = [](const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
    {
        // Returning false leaves both references untouched, which is how a texture that is known
        // but has no size yet is presented.
        if (a_pTexture != &s_aiTextures[0])
            return false;
        a_riWidth = 64;
        a_riHeight = 32;
        return true;
    };
    oCalls.m_pfnFindFont = [](const char* a_pPath) -> void* { return std::string(a_pPath) == "ui/Arial.fnt" ? &s_iFont : nullptr; };
    oSetUIWindowResourceCalls(&oCalls);
    oCUIWindow oWindow;
    oCVariant oResult;
    struct oSCase
    {
        const char* m_pPath;
        void* m_pTexture;
        int32_t m_iWidth, m_iHeight, m_iMinWidth;
    };
    // Only a texture with a size changes the picture: 64 by 32, with the width also becoming the
    // minimum width. The other two keep 5 by 5 and a minimum of 0, but "ui/new.png" still gets its
    // texture pointer.
    const oSCase aCases[] = {
        {"ui/pic.png", &s_aiTextures[0], 64, 32, 64},
        {"ui/new.png", &s_aiTextures[1], 5, 5, 0},
        {"ui/none.png", nullptr, 5, 5, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pPath);
        CallWithText(oWindow, 44121572, rCase.m_pPath, &oResult);
        // New children go to the end of the list, so the last child is the picture this round
        // made.
        oCUIPicture* pPicture = dynamic_cast<oCUIPicture*>(oWindow.GetLastChild());
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pPicture->GetTexture(), rCase.m_pTexture);
        EXPECT_EQ(pPicture->m_iWidth, rCase.m_iWidth);
        EXPECT_EQ(pPicture->m_iHeight, rCase.m_iHeight);
        EXPECT_EQ(pPicture->m_iMinWidth, rCase.m_iMinWidth);
    }
    // The font is the window's and its children's; a path without one
    // gives the parent's back.
    oCUILabel* pLabel = oWindow.AddLabel("Score", true);
    // The second argument of AddLabel turns the frame on; a label made through the script method
    // has none.
    EXPECT_TRUE(pLabel->GetDrawFrame());
    CallWithText(oWindow, 44143981, "ui/Arial.fnt", &oResult);
    EXPECT_EQ(oWindow.GetFont(), &s_iFont);
    EXPECT_EQ(pLabel->GetFont(), &s_iFont);
    int iOwn = 0;
    // A font of the label's own wins over the one inherited from the window.
    pLabel->SetFont(&iOwn);
    EXPECT_EQ(pLabel->GetFont(), &iOwn);
    CallWithText(*pLabel, 44143981, "ui/Missing.fnt", &oResult);
    EXPECT_EQ(pLabel->GetFont(), &s_iFont);
    // The callbacks table is a local of this test, so it is taken out before the test ends.
    oSetUIWindowResourceCalls(nullptr);
}

TEST(oCUIWindowScript, TypedCreationAddsTheChildAtTheTop)
{
    oCUIWindow oWindow;
    oCUILayoutWindow* pLayout = oWindow.CreateChild<oCUILayoutWindow>();
    // Arguments of CreateChild go on to the new child, here as the label's text.
    oCUILabel* pEmpty = oWindow.CreateChild<oCUILabel>("");
    oCUILabel* pNamed = oWindow.CreateChild<oCUILabel>("Name");
    EXPECT_EQ(oWindow.GetFirstChild(), pLayout);
    EXPECT_EQ(oWindow.GetLastChild(), pNamed);
    EXPECT_EQ(pEmpty->GetParent(), &oWindow);
    EXPECT_EQ(pEmpty->GetText().Length(), 0u);
    EXPECT_STREQ(pNamed->GetText().GetText(), "Name");
}

// A channel is limited to 0 to 255 and then divided by 255: 128 gives 0.50196, 51 gives 0.2, 1000
// gives 1 and -1 gives 0. The range in the meta data does not make the call refuse such values.
TEST(oCUIWindowScript, SetTextColorScalesAndClampsEachChannel)
{
    struct oSCase
    {
        int m_iRed, m_iGreen, m_iBlue;
        float m_fRed, m_fGreen, m_fBlue;
    };
    const oSCase aCases[] = {
        {255, 128, 0, 1.0f, 0.50196f, 0.0f},
        {256, 0, 0, 1.0f, 0.0f, 0.0f}, // clamped to full, not wrapped to none
        {-1, 1000, 51, 0.0f, 1.0f, 0.2f},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIWindow oWindow;
        CallWithInts(oWindow, 44144093, {rCase.m_iRed, rCase.m_iGreen, rCase.m_iBlue});
        EXPECT_NEAR(oWindow.m_oTextColor.m_fR, rCase.m_fRed, 1e-5f) << rCase.m_iRed;
        EXPECT_NEAR(oWindow.m_oTextColor.m_fG, rCase.m_fGreen, 1e-5f) << rCase.m_iGreen;
        EXPECT_NEAR(oWindow.m_oTextColor.m_fB, rCase.m_fBlue, 1e-5f) << rCase.m_iBlue;
        // The method takes no alpha, so the colour must stay fully opaque.
        EXPECT_EQ(oWindow.m_oTextColor.m_fA, 1.0f);
    }
}

// Setting a position leaves the layout alone, so the values last until the next layout; setting a
// size runs the parent's layouter, which may override both position and width.
TEST(oCUIWindowScript, PositionDoesNotLayOutButSizeDoes)
{
    oCUIWindow oParent;
    oParent.SetLayouter(&oGetUILayouters().m_oVertMini);
    oParent.SetSize(100, 100);
    // The parent owns the child once it is added and deletes it at the end of the test.
    oCUIWindow* pChild = new oCUIWindow;
    oParent.AddChild(pChild);
    pChild->SetSize(10, 10);
    oParent.RequestLayout();
    // The parent's client width: 100 less its insets of 5.
    EXPECT_EQ(pChild->m_iWidth, 90);
    CallWithInts(*pChild, 44143985, {7, 8});
    EXPECT_EQ(pChild->m_iX, 7);
    EXPECT_EQ(pChild->m_iY, 8);
    // The size change lays out the parent, which places the child again.
    CallWithInts(*pChild, 44143986, {30, 20});
    // The layouter resets the position from 7, 8 to 0, 0 and stretches the width again, so of the
    // requested 30 by 20 only the height survives.
    EXPECT_EQ(pChild->m_iX, 0);
    EXPECT_EQ(pChild->m_iY, 0);
    EXPECT_EQ(pChild->m_iHeight, 20);
    oCVariant oResult;
    CallWithInts(*pChild, 44191060, {}, &oResult);
    EXPECT_EQ(oResult.As<int>(), 20);
    // The getter reports the width after layout, 90, not the 30 that was asked for.
    CallWithInts(*pChild, 44191059, {}, &oResult);
    EXPECT_EQ(oResult.As<int>(), 90);
}

TEST(oCUIWindowScript, AddLabelAndPictureCreateChildren)
{
    oCUIWindow oWindow;
    oCVariant oResult;
    CallWithText(oWindow, 44144385, "", &oResult);
    ASSERT_EQ(oWindow.GetChildCount(), 1u);
    oCUILabel* pEmpty = dynamic_cast<oCUILabel*>(oWindow.GetFirstChild());
    ASSERT_NE(pEmpty, nullptr);
    // The script result is a typed pointer to the very child that was added, so a script can go on
    // working with it.
    EXPECT_EQ(oResult.As<oCTypedPtr>().m_pObject, pEmpty);
    EXPECT_TRUE(pEmpty->GetText().Length() == 0);
    CallWithText(oWindow, 44144385, "Score", &oResult);
    oCUILabel* pScore = dynamic_cast<oCUILabel*>(oWindow.GetLastChild());
    ASSERT_NE(pScore, nullptr);
    EXPECT_STREQ(pScore->GetText().GetText(), "Score");
    EXPECT_FALSE(pScore->GetDrawFrame());
    // Without a texture look-up the picture is still made.
    CallWithText(oWindow, 44121572, "ui/pic.png", &oResult);
    EXPECT_NE(dynamic_cast<oCUIPicture*>(oWindow.GetLastChild()), nullptr);
    EXPECT_EQ(oResult.As<oCTypedPtr>().m_pObject, oWindow.GetLastChild());
    // The title is the window's own text; no child is made for it.
    CallWithText(oWindow, 44143983, "Title", &oResult);
    EXPECT_STREQ(oWindow.GetText().GetText(), "Title");
}

// The script's delete only hands the window to the manager's first callback. The child must still
// be attached afterwards, so a script can delete the window it is running on.
TEST(oCUIWindowScript, DeleteWaitsForTheManagersList)
{
    static oCUIWindow* s_pQueued = nullptr;
    const oSUIWindowManagerCalls oCalls{[](oCUIWindow* a_pWindow) { s_pQueued = a_pWindow; }, nullptr, nullptr};
    oSetUIWindowManagerCalls(&oCalls);
    oCUIWindow oParent;
    oCUIWindow* pChild = new oCUIWindow;
    oParent.AddChild(pChild);
    CallWithInts(*pChild, 44191142, {});
    oSetUIWindowManagerCalls(nullptr);
    EXPECT_EQ(s_pQueued, pChild);
    // The callback merely records the pointer, so the child still belongs to oParent, which
    // deletes it.
    EXPECT_EQ(pChild->GetParent(), &oParent);
}
