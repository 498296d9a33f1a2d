#include "Engine/Ui/Game/oCUIGameButtonFModEventAction.h"

#include "Engine/Audio/oFModEventTestTree.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/Ui/oCUIGameButton.h"

#include <gtest/gtest.h>

#include <string>

// A button's FMOD event action on the test bank set (oEventTestWriteMain):
// the event starts once, in a holder of pool A, when the button enters the
// action's trigger state, with the event's parameter values; a 3D event or
// an event not loaded plays nothing, and other states start nothing.
TEST(oCUIGameButtonFModEventAction, ATwoDEventPlaysInPoolAOnEnteringItsTriggerState)
{
    struct oSCase
    {
        const char* m_pcWhat;
        std::uint32_t m_uEvent;
        std::uint32_t m_uTrigger;
        bool m_bLoad;
        std::uint32_t m_uAfterHover; // holders in pool A after the hover
        std::uint32_t m_uAfterPress; // and after the press
    };
    const oSCase aCases[] = {
        {"2D, on activation", 1, oCUIGameButton::Active, true, 0, 1},
        {"2D, on hover", 1, oCUIGameButton::Hovered, true, 1, 1},
        {"2D with parameters", 3, oCUIGameButton::Active, true, 0, 1},
        {"3D", 2, oCUIGameButton::Active, true, 0, 0},
        {"not loaded", 1, oCUIGameButton::Active, false, 0, 0},
    };
    int iCase = 0;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcWhat);
        oSFModEventTestTree oTree(("buttonaction" + std::to_string(iCase++)).c_str());
        oEventTestWriteMain(oTree, false);
        oCUIGameButtonFModEventAction oAction;
        oAction.m_uTriggerState = rCase.m_uTrigger;
        oAction.m_oEvent.SetProject(oEventTestMainRef());
        oAction.m_oEvent.SetId(oTestEventId(rCase.m_uEvent));
        // "A" is the event's own parameter, "Gone" one it lacks.
        oAction.m_oEvent.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "A"));
        oAction.m_oEvent.m_vParameters[0].m_fValue = 4.0f;
        oAction.m_oEvent.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "Gone"));
        if (rCase.m_bLoad)
            oAction.Load();
        oCUIGameButton oButton;
        oButton.AddAction(&oAction);
        oCFModEventProject* pSet = oAction.m_oEvent.GetProject();
        if (!pSet)
        {
            // Never loaded, the event has no bank set: the press plays nothing.
            EXPECT_FALSE(rCase.m_bLoad);
            oButton.Hover(true);
            oButton.Validate();
            EXPECT_EQ(oFModTestPeak(oTree.Run(2)), 0.0f);
            continue;
        }
        oButton.Hover(true);
        EXPECT_EQ(pSet->GetPool(0).m_lNodes.GetCount(), rCase.m_uAfterHover);
        oButton.Validate();
        EXPECT_EQ(pSet->GetPool(0).m_lNodes.GetCount(), rCase.m_uAfterPress);
        EXPECT_EQ(pSet->GetPool(1).m_lNodes.GetCount(), 0u) << "pool B is the entities'";
        const float fPeak = oFModTestPeak(oTree.Run(2));
        if (rCase.m_uAfterPress != 0)
        {
            EXPECT_GT(fPeak, 0.1f);
            const oSFModPooledInstance* pNode = pSet->GetPool(0).m_lNodes.GetFirst();
            ASSERT_NE(pNode, nullptr);
            ASSERT_NE(pNode->m_oHolder.m_pInstance, nullptr);
            if (rCase.m_uEvent == 3)
            {
                float fValue = -1.0f;
                EXPECT_EQ(pNode->m_oHolder.m_pInstance->GetParameterByName("A", &fValue), oEAudioResult::Ok);
                EXPECT_FLOAT_EQ(fValue, 4.0f);
            }
        }
        else
            EXPECT_EQ(fPeak, 0.0f);
        EXPECT_TRUE(pSet->Unload());
        oAction.Unload();
    }
}

// Stored: the trigger state, then the event.
TEST(oCUIGameButtonFModEventAction, TheTriggerStateAndTheEventRoundTrip)
{
    oSFModEventTestTree oTree("buttonactionsave");
    oEventTestWriteMain(oTree);
    oCUIGameButtonFModEventAction oWritten;
    oWritten.m_uTriggerState = oCUIGameButton::Pressed;
    oWritten.m_oEvent.SetProject(oEventTestMainRef());
    oWritten.m_oEvent.SetId(oTestEventId(3));
    oWritten.m_oEvent.m_fVolume = 0.5f;
    const std::string sText = oEventTestSave(oWritten);
    ASSERT_NE(sText, "<failed>");
    oCUIGameButtonFModEventAction oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_EQ(oRead.m_uTriggerState, std::uint32_t(oCUIGameButton::Pressed));
    EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(3));
    EXPECT_FLOAT_EQ(oRead.m_oEvent.m_fVolume, 0.5f);
    EXPECT_EQ(oEventTestSave(oRead), sText);
}
