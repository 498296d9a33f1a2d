/*
 * Checks that an editor control passes its calls on to the behaviour set on it, falls back to
 * defaults without one, and turns stored texts into typed values. A recording behaviour takes the
 * editor's place, logging the calls in order and keeping the values in a map. MakeCurrent makes a
 * control the one that RefreshIfShown and the edited data notice reach, and its destruction ends
 * that. The tests therefore keep such a control in an inner scope, with the behaviour and
 * inspector it points to declared outside so that they outlive it.
 */
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include "Common/Reflection/oEditedDataNotice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// An editor's behaviour that records what the control forwards.
struct oSRecordingBehaviour : oIEditorControlBehaviour
{
    void ShowPopupMenu(oCUIMenu* a_pMenu) override { m_vCalls.push_back(a_pMenu ? "menu" : "no menu"); }
    void RequestRefresh(bool a_bImmediate) override
    {
        // The pending flag is logged as it stands during the call, so " pending" appears only if
        // the control set it before forwarding.
        m_vCalls.push_back(std::string("refresh ") + (a_bImmediate ? "now" : "later") +
                           (m_bRefreshPending ? " pending" : ""));
    }
    void NotifyUiChanged() override { m_vCalls.push_back("ui changed"); }
    bool IsObjectShown(const void* a_pObject) override { return a_pObject == m_pShown; }
    void SetValue(const char* a_pKey, const char* a_pText) override { m_mValues[a_pKey] = a_pText; }
    // An absent key returns false and leaves the caller's text alone.
    bool GetValue(const char* a_pKey, oCString& a_rsText) override
    {
        const auto it = m_mValues.find(a_pKey);
        if (it == m_mValues.end())
            return false;
        a_rsText.AssignCStr(it->second.c_str());
        return true;
    }
    std::vector<std::string> m_vCalls;
    std::map<std::string, std::string> m_mValues;
    const void* m_pShown = nullptr;
};

TEST(oCUiEditorControl, WithoutABehaviourEveryCallTakesItsDefault)
{
    oCUiEditorControl oControl;
    oControl.ShowPopupMenu(nullptr);
    oControl.RequestRefresh(true);
    oControl.NotifyUiChanged();
    EXPECT_FALSE(oControl.IsObjectShown(&oControl));
    EXPECT_FALSE(oControl.IsRefreshPending());
    oControl.ClearRefreshPending();
    EXPECT_TRUE(oControl.GetBehaviourList().IsEmpty());
    oControl.SetValue("Key", "1");
    oCString sText("untouched");
    EXPECT_FALSE(oControl.GetValue("Key", sText));
    // The values differ from zero and false, so a reader that cleared its output on failure would
    // be noticed.
    float f = 7.0f;
    std::uint32_t u = 7;
    std::int32_t i = 7;
    bool b = true;
    oCColor c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(oControl.GetFloatValue("Key", f));
    EXPECT_FALSE(oControl.GetUIntValue("Key", u));
    EXPECT_FALSE(oControl.GetIntValue("Key", i));
    EXPECT_FALSE(oControl.GetBoolValue("Key", b));
    EXPECT_FALSE(oControl.GetColorValue("Key", c));
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(c.m_fA, 0.4f);
    // No current control: a started object asks nothing of anyone.
    oCUiEditorControl::RefreshIfShown(&oControl);
}

TEST(oCUiEditorControl, ForwardsToTheBehaviourAndMarksTheRefreshPendingFirst)
{
    oSRecordingBehaviour oBehaviour;
    // Only the address matters: the behaviour recognises a shown object by comparing pointers.
    int iShown = 0;
    oBehaviour.m_pShown = &iShown;
    oBehaviour.m_vList.Add(&iShown);
    {
        oCUiEditorControl oControl;
        oControl.SetBehaviour(&oBehaviour);
        oControl.MakeCurrent();
        oControl.ShowPopupMenu(nullptr);
        oControl.RequestRefresh(false);
        EXPECT_TRUE(oControl.IsRefreshPending());
        oControl.ClearRefreshPending();
        // The flag lives in the behaviour, and clearing it through the control has to reach it
        // there.
        EXPECT_FALSE(oBehaviour.m_bRefreshPending);
        oControl.NotifyUiChanged();
        EXPECT_EQ(oControl.GetBehaviourList().Count(), 1u);
        // A started or stopped object asks for a refresh only when the editor shows it.
        int iOther = 0;
        // This call leaves no entry in the log, while the next one, for the shown object, asks for
        // an immediate refresh.
        oCUiEditorControl::RefreshIfShown(&iOther);
        oCUiEditorControl::RefreshIfShown(&iShown);
        EXPECT_EQ(oBehaviour.m_vCalls,
                  (std::vector<std::string>{"no menu", "refresh later pending", "ui changed", "refresh now pending"}));
    }
    // The control's destruction resets the global pointer, which would otherwise point to a dead
    // object.
    EXPECT_EQ(oCurrentEditorControl, nullptr);
}

TEST(oCUiEditorControl, TypedReadersParseTheStoredTexts)
{
    oSRecordingBehaviour oBehaviour;
    oCUiEditorControl oControl;
    oControl.SetBehaviour(&oBehaviour);
    struct oSCase
    {
        const char* m_pText;
        float m_fFloat;
        std::uint32_t m_uUInt;
        std::int32_t m_iInt;
        bool m_bBool;
    };
    // Numbers are read as far as they parse, so "12abc" gives 12. A float cannot hold 4294967295
    // exactly and rounds it to 4294967296. The signed reader stops at its limits, while the
    // unsigned one gives 0 for what it cannot hold, -3 included. The lowest signed value is
    // written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int before it is
    // negated.
    const oSCase aCases[] = {
        {"7", 7.0f, 7u, 7, true},
        {"0", 0.0f, 0u, 0, false},
        {"1", 1.0f, 1u, 1, true},
        {"true", 0.0f, 0u, 0, true},
        {"false", 0.0f, 0u, 0, false},
        {"TRUE", 0.0f, 0u, 0, false}, // neither the exact word nor a number other than 0
        {"", 0.0f, 0u, 0, false},
        {"0.5 0.25", 0.5f, 0u, 0, false},
        {"4294967295", 4294967296.0f, 4294967295u, 2147483647, true},
        {"4294967296", 4294967296.0f, 0u, 2147483647, true}, // unsigned: does not fit, 0
        {"-3", -3.0f, 0u, -3, true},
        {"-99999999999", -99999999999.0f, 0u, -2147483647 - 1, true}, // saturated, never wrapped
        {"12abc", 12.0f, 12u, 12, true},
        {"abc", 0.0f, 0u, 0, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pText);
        oControl.SetValue("Key", rCase.m_pText);
        // The start values match no expected result, and the bool starts as the opposite of its
        // own, so a reader that returns true without writing fails.
        float f = -1.0f;
        std::uint32_t u = 99;
        std::int32_t i = 99;
        bool b = !rCase.m_bBool;
        // A stored text that is no number still returns true and reads as 0; false is kept for an
        // absent key, as checked after the loop.
        ASSERT_TRUE(oControl.GetFloatValue("Key", f));
        ASSERT_TRUE(oControl.GetUIntValue("Key", u));
        ASSERT_TRUE(oControl.GetIntValue("Key", i));
        ASSERT_TRUE(oControl.GetBoolValue("Key", b));
        EXPECT_FLOAT_EQ(f, rCase.m_fFloat);
        EXPECT_EQ(u, rCase.m_uUInt);
        EXPECT_EQ(i, rCase.m_iInt);
        EXPECT_EQ(b, rCase.m_bBool);
    }
    float f = 3.0f;
    EXPECT_FALSE(oControl.GetFloatValue("Absent", f));
    EXPECT_EQ(f, 3.0f);
}

// Records the mode of each refresh. It claims to show no object, so a refresh after a data change
// cannot depend on ShowsObject.
struct oSCountingInspector : oIUiPropertyInspector
{
    bool ShowsObject(const void*) const override { return false; }
    void Refresh(std::int32_t a_iMode) override { m_viRefreshes.push_back(a_iMode); }
    std::vector<std::int32_t> m_viRefreshes;
};

// A change of edited data reaches the current control's inspector and the
// control's editor, and nothing once the control is gone.
TEST(oCUiEditorControl, TheCurrentControlHearsEditedDataChange)
{
    oSCountingInspector oInspector;
    oSRecordingBehaviour oBehaviour;
    {
        oCUiEditorControl oControl;
        oControl.SetPropertyInspector(&oInspector);
        oControl.SetBehaviour(&oBehaviour);
        // The control has an inspector and a behaviour but is not current yet, so the notice
        // reaches neither.
        oNotifyEditedDataChanged();
        EXPECT_TRUE(oInspector.m_viRefreshes.empty());
        oControl.MakeCurrent();
        oNotifyEditedDataChanged();
        // The inspector is marked as changed as well as refreshed with mode 1, and the editor is
        // asked for an immediate refresh.
        EXPECT_EQ(oInspector.m_u8Changed, 1u);
        EXPECT_EQ(oInspector.m_viRefreshes, (std::vector<std::int32_t>{1}));
        EXPECT_EQ(oBehaviour.m_vCalls, (std::vector<std::string>{"refresh now pending"}));
    }
    // The control is gone by now, so the count stays at the one refresh from before.
    oNotifyEditedDataChanged();
    EXPECT_EQ(oInspector.m_viRefreshes.size(), 1u);
}
} // namespace
