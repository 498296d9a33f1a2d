#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
oIMetaMethod* WindowMethod(std::uint32_t a_uId)
{
    return oCUIWindow::GetStaticMetaClass()->FindMethodById(a_uId, false);
}

// Calls a method of the window with int arguments.
void CallWithInts(oCUIWindow& a_rWindow, std::uint32_t a_uId, std::initializer_list<int> a_lValues,
                  oCVariant* a_pResult = nullptr)
{
    oIMetaMethod* pMethod = WindowMethod(a_uId);
    ASSERT_NE(pMethod, nullptr) << a_uId;
    oCTVector<oCVariant> vArguments;
    if (a_lValues.size() != 0)
    {
        oCVariant* pArguments = vArguments.InsertDefault(0, std::uint32_t(a_lValues.size()));
        int i = 0;
        for (int iValue : a_lValues)
            pArguments[i++].SetCopyOf(iValue);
    }
    pMethod->Invoke(&a_rWindow, &vArguments, a_pResult);
}

void CallWithText(oCUIWindow& a_rWindow, std::uint32_t a_uId, const char* a_pText, oCVariant* a_pResult)
{
    oIMetaMethod* pMethod = WindowMethod(a_uId);
    ASSERT_NE(pMethod, nullptr) << a_uId;
    oCTVector<oCVariant> vArguments;
    vArguments.InsertDefault(0, 1)[0].SetCopyOf(a_pText);
    pMethod->Invoke(&a_rWindow, &vArguments, a_pResult);
}
} // namespace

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
    };
    const oSRow aRows[] = {
        {44121572, "Sc_AddPicture", "Add a picture", 1}, {44144385, "Sc_AddLabel", "Add a label", 1},
        {44143981, "Sc_SetFont", "Set window font", 1},  {44143983, "Sc_SetTitle", "Set window title", 1},
        {44143985, "Sc_SetPosition", "Set position", 2}, {44143986, "Sc_SetSize", "Set size", 2},
        {44191059, "Sc_GetWidth", "Get width", 0},       {44191060, "Sc_GetHeight", "Get height", 0},
        {44191142, "Sc_Delete", "Delete this window", 0}, {44144093, "Sc_SetTextColor", "Set text color", 3},
    };
    EXPECT_EQ(pClass->GetMethods().Count(), 10u);
    for (const oSRow& rRow : aRows)
    {
        oIMetaMethod* pMethod = WindowMethod(rRow.m_uId);
        ASSERT_NE(pMethod, nullptr) << rRow.m_pName;
        EXPECT_STREQ(pMethod->GetNameText(), rRow.m_pName);
        EXPECT_STREQ(pMethod->GetLabelText(), rRow.m_pLabel);
        EXPECT_EQ(pMethod->GetArgumentCount(), rRow.m_uArguments) << rRow.m_pName;
    }
}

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
        EXPECT_EQ(oWindow.m_oTextColor.m_fA, 1.0f);
    }
}

TEST(oCUIWindowScript, PositionDoesNotLayOutButSizeDoes)
{
    oCUIWindow oParent;
    oParent.SetLayouter(&oGetUILayouters().m_oVertMini);
    oParent.SetSize(100, 100);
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
    EXPECT_EQ(pChild->m_iX, 0);
    EXPECT_EQ(pChild->m_iY, 0);
    EXPECT_EQ(pChild->m_iHeight, 20);
    oCVariant oResult;
    CallWithInts(*pChild, 44191060, {}, &oResult);
    EXPECT_EQ(oResult.As<int>(), 20);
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
    EXPECT_EQ(oResult.As<oCTypedPtr>().m_pObject, pEmpty);
    EXPECT_TRUE(pEmpty->GetText().Length() == 0);
    CallWithText(oWindow, 44144385, "Score", &oResult);
    oCUILabel* pScore = dynamic_cast<oCUILabel*>(oWindow.GetLastChild());
    ASSERT_NE(pScore, nullptr);
    EXPECT_STREQ(pScore->GetText().GetText(), "Score");
    EXPECT_EQ(pScore->m_uFlags & oCUILabel::FlagFramed, 0u);
    // Without a texture look-up the picture is still made.
    CallWithText(oWindow, 44121572, "ui/pic.png", &oResult);
    EXPECT_NE(dynamic_cast<oCUIPicture*>(oWindow.GetLastChild()), nullptr);
    EXPECT_EQ(oResult.As<oCTypedPtr>().m_pObject, oWindow.GetLastChild());
    CallWithText(oWindow, 44143983, "Title", &oResult);
    EXPECT_STREQ(oWindow.GetText().GetText(), "Title");
}

TEST(oCUIWindowScript, DeleteWaitsForTheManagersList)
{
    static oCUIWindow* s_pQueued = nullptr;
    const oSUIWindowManagerCalls oCalls{[](oCUIWindow* a_pWindow) { s_pQueued = a_pWindow; }, nullptr, nullptr,
                                        nullptr};
    oSetUIWindowManagerCalls(&oCalls);
    oCUIWindow oParent;
    oCUIWindow* pChild = new oCUIWindow;
    oParent.AddChild(pChild);
    CallWithInts(*pChild, 44191142, {});
    oSetUIWindowManagerCalls(nullptr);
    EXPECT_EQ(s_pQueued, pChild);
    EXPECT_EQ(pChild->GetParent(), &oParent);
}
