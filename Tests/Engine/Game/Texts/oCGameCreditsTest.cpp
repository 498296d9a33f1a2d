#include "Engine/Game/Texts/oCGameCredits.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCGameCreditsGs.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "LocalTextTestTree.h"
#include "FrontEndTestUi.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The credits table "Credits~GAM.csv" (raw texts only).
class oCGameCreditsTest : public oCLocalTextTreeTest
{
protected:
    void SetUp() override
    {
        oCLocalTextTreeTest::SetUp();
        WriteColumn("Credits~GAM.csv", {"Credits_BigTitle_01", "Credits_Title_02", "Credits_Name_03", "Credits_NAME_04",
                                        "Credits_Nam_05", "Credits_Name_Legal_06", "Other_07", "Credits_Title_Name_08"});
        WriteColumn("Credits~GAM.csv.RAW", {"Game", "Code", "Ann", "Bob", "Cid", "Dee", "Eve", "Fay"});
        Start();
    }
    static std::vector<std::string> Lines(const oCGameCredits& a_rCredits)
    {
        std::vector<std::string> vLines;
        for (const oCGameCreditsLine* pLine : a_rCredits.m_vpLines)
            vLines.push_back(Text(pLine->m_sType) + ":" + Text(pLine->m_oText.GetId()));
        return vLines;
    }
};
} // namespace

TEST(oCGameCredits, IdentifiersMatchByTheirParts)
{
    struct oSCase
    {
        const char* m_pcId;
        const char* m_pcEntry;
        bool m_bMatches;
    };
    const oSCase aCases[] = {
        {"Credits_Name_07", "Name", true},
        {"Credits_NAME_07", "Name", false}, // case counts
        {"Credits_Nam_07", "Name", true},   // a part before an underscore is a prefix of the entry
        {"Credits_07_Name", "Name", true},  // the last part equals the entry
        {"Credits_07_Nam", "Name", false},  // the last part must equal it
        {"Credits_Names_07", "Name", false},
        {"Name", "Name", true},
        {"Name", "Names", false},
        {"Credits_Name_07", "Credits", true},
        {"_X", "Title", true}, // an empty part is a prefix of every entry
        {"", "Name", false},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCGameCredits::IdentifierMatches(oSStringRef(rCase.m_pcId), oSStringRef(rCase.m_pcEntry)),
                  rCase.m_bMatches)
            << rCase.m_pcId << " " << rCase.m_pcEntry;
}

TEST(oCGameCredits, LineTypesAreAReflectedEnumeration)
{
    oIMetaClass* pClass = oTMetaClassOf<oSGameCreditsLineType>::Get();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, oFindMetaClassByName("oSGameCreditsLineType"));
    EXPECT_STREQ(pClass->GetDisplayNameText(), "Game credits line type");
    const auto* pEnum = static_cast<oCEnumMetaClass*>(pClass);
    ASSERT_EQ(pEnum->GetValueCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const oCMetaEnumValue* pValue = pEnum->FindValue(static_cast<std::int32_t>(i));
        ASSERT_NE(pValue, nullptr);
        EXPECT_EQ(pValue->GetId(), 267375284u + i);
        EXPECT_STREQ(pValue->GetNameText(), oGetGameCreditsLineTypeName(i));
        EXPECT_STREQ(pValue->GetDisplayNameText(), oGetGameCreditsLineTypeName(i));
    }
}

TEST_F(oCGameCreditsTest, LinesAreBuiltFromTheTableByTypeAndExcludedWords)
{
    oCGameCredits oCredits;
    const oCTVector<oCString> vTypes = oLocalTextTestArray({"BigTitle", "Title", "Name"});
    oCredits.SetResource(oCResourceRef(oSStringRef("Texts"), oSStringRef("Credits~GAM.csv"), nullptr), vTypes,
                         oLocalTextTestArray({"Legal"}));
    EXPECT_EQ(Lines(oCredits), (std::vector<std::string>{"BigTitle:Credits_BigTitle_01", "Title:Credits_Title_02",
                                                        "Name:Credits_Name_03", "Name:Credits_Nam_05",
                                                        "Title:Credits_Title_Name_08"}));
    EXPECT_EQ(oCredits.m_oTextRef.GetResource(), nullptr); // the table is released again
    ASSERT_EQ(oCredits.m_vpLines.Count(), 5u);
    EXPECT_EQ(Text(oCredits.m_vpLines[2]->m_oText.GetText()), oCLocalSentence::NotLoadedText);
    oCredits.ResolveLines();
    EXPECT_EQ(Text(oCredits.m_vpLines[2]->m_oText.GetText()), "Ann");
    oCString sLabel;
    oCredits.m_vpLines[2]->AppendLabel(sLabel);
    EXPECT_EQ(Text(sLabel), "Credits_Name_03");
    // Resolved credits resolve the lines they build.
    oCredits.BuildLines(vTypes, oCTVector<oCString>());
    EXPECT_EQ(oCredits.m_vpLines.Count(), 6u);
    EXPECT_EQ(Text(oCredits.m_vpLines[3]->m_oText.GetText()), "Cid");
    oCredits.ReleaseLines();
    EXPECT_EQ(Text(oCredits.m_vpLines[3]->m_oText.GetText()), oCLocalSentence::NotLoadedText);

    oCGameCreditsLine oEmpty;
    oCString sEmptyLabel;
    oEmpty.AppendLabel(sEmptyLabel);
    EXPECT_EQ(Text(sEmptyLabel), "Credits line");
}

TEST_F(oCGameCreditsTest, StoredCreditsReadBackAndOldLinesNameTheirType)
{
    oCGameCredits oCredits;
    oCredits.SetResource(oCResourceRef(oSStringRef("Texts"), oSStringRef("Credits~GAM.csv"), nullptr),
                         oLocalTextTestArray({"Title", "Name"}), oCTVector<oCString>());
    ASSERT_EQ(oCredits.m_vpLines.Count(), 5u);
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oStream));
    ASSERT_TRUE(oSaver.Process(&oCredits, "Credits"));
    oStream.Rewind();
    oCGameCredits oRead;
    oCBinaryLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oStream) && oLoader.Process(&oRead, "Credits"));
    EXPECT_EQ(Lines(oRead), Lines(oCredits));
    EXPECT_EQ(Text(oRead.m_oTextRef.GetPath()), "Credits~GAM.csv");

    // Lines of class version 1.0 store their type as a value: 0 to 2 name
    // it, anything else fails the read.
    oCGameCredits oOne;
    oOne.m_vpLines.Add(static_cast<oCGameCreditsLine*>(oCreateSerializable(oCGameCreditsLine::GetStaticMetaClass())));
    oOne.m_vpLines[0]->m_sType = "Name";
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    ASSERT_TRUE(oTextSaver.WriteHeader(oText) && oTextSaver.Process(&oOne, "Credits"));
    const std::string sCurrent(oText.Text.GetText(), oText.Text.Length());
    const std::string sClass = "oCGameCreditsLine[267374858](1.1)";
    ASSERT_NE(sCurrent.find(sClass), std::string::npos) << sCurrent;
    ASSERT_NE(sCurrent.find("s|Type=Name"), std::string::npos) << sCurrent;
    struct oSCase
    {
        const char* m_pcValue;
        bool m_bRead;
        const char* m_pcType;
    };
    for (const oSCase& rCase : {oSCase{"2", true, "Name"}, oSCase{"0", true, "BigTitle"}, oSCase{"3", false, ""},
                                oSCase{"4294967295", false, ""}})
    {
        std::string sOld = sCurrent;
        sOld.replace(sOld.find(sClass), sClass.size(), "oCGameCreditsLine[267374858](1.0)");
        sOld.replace(sOld.find("s|Type=Name"), 11, std::string("u|Type=") + rCase.m_pcValue);
        oCMemoryTextStream oOld;
        oOld.Text.Assign(oSStringRef(sOld.data(), uint32_t(sOld.size()), false, true));
        oCTextLoader oLoader;
        oCGameCredits oRead;
        EXPECT_EQ(oLoader.ReadHeader(oOld) && oLoader.Process(&oRead, "Credits"), rCase.m_bRead) << rCase.m_pcValue;
        if (rCase.m_bRead)
        {
            ASSERT_EQ(oRead.m_vpLines.Count(), 1u);
            EXPECT_EQ(Text(oRead.m_vpLines[0]->m_sType), rCase.m_pcType);
        }
    }
}

namespace
{
struct oSCreditsInput
{
    oSInputAction m_oAction;
    void Set(bool a_bHeld, bool a_bStroke)
    {
        m_oAction.m_bHeld = a_bHeld;
        m_oAction.m_bJustStroke = a_bStroke;
        m_oAction.m_bConsumed = false;
    }
};

// The credits screen over the table: a 1 s fade, a moving frame at 40 whose
// line frame sits 10 below its top, and line templates 30 (titles) or 20
// (names) high.
class oCGameCreditsGsTest : public oCGameCreditsTest
{
protected:
    void SetUp() override
    {
        oCGameCreditsTest::SetUp();
        m_oUi.Define("Credits", [this] {
            oCUIWindow* pRoot = oCFrontEndTestUi::Make(nullptr, "CREDITS");
            pRoot->m_fFadeDuration = m_fFade;
            if (m_bWithBackButton)
                oCFrontEndTestUi::Make<oCUIGameButton>(pRoot, "BACK_BUTTON");
            oCUIWindow* pMoving = oCFrontEndTestUi::Make(pRoot, "MOVING_FRAME", 40);
            oCFrontEndTestUi::Make(pMoving, "LINE_FRAME", 10);
            return pRoot;
        });
        for (const char* pcTemplate : {"TitleLine", "NameLine"})
        {
            const int32_t iHeight = pcTemplate[0] == 'T' ? 30 : 20;
            m_oUi.Define(pcTemplate, [iHeight] {
                oCUIWindow* pRoot = oCFrontEndTestUi::Make(nullptr, "LINE", 0, iHeight);
                // 10 high, 46 wide inside its spacings (2 on each side, 1 above and below).
                oCUILabel* pLabel = oCFrontEndTestUi::Make<oCUILabel>(pRoot, "LABEL", 0, 10);
                pLabel->m_iWidth = 50;
                pLabel->m_aiSpacings[oCUIWindow::SideLeft] = pLabel->m_aiSpacings[oCUIWindow::SideRight] = 2;
                pLabel->m_aiSpacings[oCUIWindow::SideTop] = pLabel->m_aiSpacings[oCUIWindow::SideBottom] = 1;
                return pRoot;
            });
        }
        m_oCredits.SetResource(oCResourceRef(oSStringRef("Texts"), oSStringRef("Credits~GAM.csv"), nullptr),
                               oLocalTextTestArray({"BigTitle", "Title", "Name"}), oCTVector<oCString>());
        m_oCredits.ResolveLines();
    }
    void TearDown() override
    {
        m_oGame.PopAllStates(m_oTime);
        m_oCredits.ReleaseLines();
        oCGameCreditsTest::TearDown();
    }
    oCGameCreditsGs* Push()
    {
        oCGameCreditsGs* pState = oMetaNew<oCGameCreditsGs>();
        pState->Setup(nullptr, nullptr, &m_oCredits);
        pState->SetInputs(&m_oBack.m_oAction, &m_oFast.m_oAction, &m_oSlow.m_oAction);
        pState->SetDescription(oCResourceRef(oSStringRef("Ui"), oSStringRef("Credits"), nullptr), 0);
        pState->m_vTemplates.Add({oCString("Title"), oCResourceRef(oSStringRef("Ui"), oSStringRef("TitleLine"), nullptr)});
        pState->m_vTemplates.Add({oCString("Name"), oCResourceRef(oSStringRef("Ui"), oSStringRef("NameLine"), nullptr)});
        pState->m_vExcludedWords.Add(oCString("Legal"));
        EXPECT_TRUE(m_oGame.PushState(m_oTime, pState));
        return pState;
    }
    void Frame(float a_fDelta)
    {
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        m_oGame.Update(m_oTime);
        m_oBack.Set(false, false);
    }

    oCFrontEndTestUi m_oUi;
    float m_fFade = 1.0f;
    bool m_bWithBackButton = true;
    oCGameCredits m_oCredits;
    oIGame m_oGame;
    oSTime m_oTime;
    oSCreditsInput m_oBack, m_oFast, m_oSlow;
};
} // namespace

TEST_F(oCGameCreditsGsTest, LinesAreStackedFromTheirTemplates)
{
    oCGameCreditsGs* pState = Push();
    // The lines: BigTitle_01, Title_02, Name_03, Nam_05, Name_Legal_06 and
    // Title_Name_08. BigTitle_01 contains "Title"; Nam_05 contains no type
    // name and Name_Legal_06 an excluded word: both are skipped; Title_Name_08
    // takes the first template its identifier contains.
    ASSERT_EQ(pState->GetLineHolderCount(), m_oCredits.m_vpLines.Count());
    std::vector<int32_t> vY;
    std::vector<std::string> vTexts;
    for (uint32_t i = 0; i < pState->GetLineHolderCount(); ++i)
    {
        oC2dWindowDescHolder* pHolder = pState->GetLineHolder(i);
        vY.push_back(pHolder->GetRootWindow() ? pHolder->GetRootWindow()->m_iY : -1);
        if (pHolder->GetRootWindow())
            vTexts.push_back(Text(static_cast<oCUILabel*>(pHolder->FindElement("LABEL"))->GetText()));
    }
    EXPECT_EQ(vY, (std::vector<int32_t>{0, 30, 60, -1, -1, 80}));
    EXPECT_EQ(vTexts, (std::vector<std::string>{"Game", "Code", "Ann", "Fay"}));
    EXPECT_EQ(pState->GetLineFrame()->m_iHeight, 110);
    EXPECT_EQ(pState->GetMovingFrame()->m_iHeight, 120);
}

namespace
{
// A measure that makes a text 4 pixels high per character and remembers the
// widths it was asked to fit.
struct oSCreditsTextMeasure
{
    static inline std::vector<float> s_vfMaxWidths;
    static bool Measure(const oCUIWindow&, const char* a_pText, float a_fMaxWidth, float& a_rfWidth,
                        float& a_rfHeight)
    {
        s_vfMaxWidths.push_back(a_fMaxWidth);
        a_rfWidth = a_fMaxWidth;
        a_rfHeight = 4.0f * float(std::strlen(a_pText));
        return true;
    }
    oSCreditsTextMeasure() : m_pfnPrevious(oSetUiTextMeasure(&Measure)) { s_vfMaxWidths.clear(); }
    ~oSCreditsTextMeasure() { oSetUiTextMeasure(m_pfnPrevious); }
    oFnUiTextMeasure m_pfnPrevious;
};
} // namespace

TEST_F(oCGameCreditsGsTest, LinesGrowWithTheTextOfTheirLabels)
{
    oSCreditsTextMeasure oMeasure;
    oCGameCreditsGs* pState = Push();
    // "Game" and "Code" (Title lines, 30) need labels of 16 + 2: both lines
    // grow by 8; "Ann" (Name line, 20) and "Fay" (Title line) by 4.
    std::vector<int32_t> vY, vLabelHeights;
    for (uint32_t i = 0; i < pState->GetLineHolderCount(); ++i)
        if (oCUIWindow* pLine = pState->GetLineHolder(i)->GetRootWindow())
        {
            vY.push_back(pLine->m_iY);
            vLabelHeights.push_back(pState->GetLineHolder(i)->FindElement("LABEL")->m_iHeight);
        }
    EXPECT_EQ(vY, (std::vector<int32_t>{0, 38, 76, 100}));
    EXPECT_EQ(vLabelHeights, (std::vector<int32_t>{18, 18, 14, 14}));
    EXPECT_EQ(pState->GetLineFrame()->m_iHeight, 134);
    EXPECT_EQ(pState->GetMovingFrame()->m_iHeight, 144);
    EXPECT_EQ(oSCreditsTextMeasure::s_vfMaxWidths, (std::vector<float>(4, 46.0f)));
}

TEST_F(oCGameCreditsGsTest, ScrollsAtTheChosenSpeedThenFadesOutAndFinishes)
{
    oCGameCreditsGs* pState = Push();
    oCUIWindow* pMoving = pState->GetMovingFrame();
    Frame(1.0f); // the fade-in
    EXPECT_EQ(pMoving->m_iY, 40);
    struct oSStep
    {
        bool m_bFast;
        bool m_bSlow;
        int32_t m_iY;
    };
    // 0.1 s steps: 5 units normal, 30 fast (fast wins over slow), 1 slow.
    for (const oSStep& rStep : {oSStep{false, false, 35}, oSStep{true, false, 5}, oSStep{true, true, -25},
                                oSStep{false, true, -26}, oSStep{false, false, -31}})
    {
        m_oFast.Set(rStep.m_bFast, false);
        m_oSlow.Set(rStep.m_bSlow, false);
        Frame(0.1f);
        EXPECT_EQ(pMoving->m_iY, rStep.m_iY);
    }
    m_oFast.Set(true, false);
    Frame(0.1f);
    EXPECT_EQ(pMoving->m_iY, -61);
    Frame(0.1f);
    EXPECT_EQ(pMoving->m_iY, 40 - 120); // stopped at the limit: the fade-out runs
    EXPECT_TRUE(pState->IsInState(&oCGameCreditsGs::Ending));
    EXPECT_FLOAT_EQ(pState->GetTimer(), 1.0f);
    EXPECT_FALSE(pState->GetHolder().GetRootWindow()->IsVisible());
    Frame(0.6f);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    Frame(0.6f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(m_oUi.m_iLoads, m_oUi.m_iReleases);
}

TEST_F(oCGameCreditsGsTest, BackDuringTheFadeInEndsWithoutScrolling)
{
    oCGameCreditsGs* pState = Push();
    m_oBack.Set(true, true);
    Frame(0.1f);
    EXPECT_TRUE(pState->IsInState(&oCGameCreditsGs::Ending));
    EXPECT_EQ(pState->GetMovingFrame()->m_iY, 40);
    Frame(1.0f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

TEST_F(oCGameCreditsGsTest, WithoutAScreenTheCreditsEndAtOnce)
{
    oCGameCreditsGs* pState = oMetaNew<oCGameCreditsGs>();
    pState->Setup(nullptr, nullptr, &m_oCredits);
    pState->SetDescription(oCResourceRef(oSStringRef("Ui"), oSStringRef("Missing"), nullptr), 0);
    m_oGame.PushState(m_oTime, pState);
    EXPECT_EQ(pState->GetLineHolderCount(), 0u);
    Frame(0.1f);
    EXPECT_TRUE(pState->IsInState(&oCGameCreditsGs::Ending));
    Frame(0.1f);
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

TEST(oCGameCreditsGs, SpeedsDefaultFromTheNormalOne)
{
    oCGameCreditsGs* pState = oMetaNew<oCGameCreditsGs>();
    EXPECT_EQ(pState->GetNormalSpeed(), 50.0f);
    EXPECT_EQ(pState->GetFastSpeed(), 300.0f);
    EXPECT_EQ(pState->GetSlowSpeed(), 10.0f);
    pState->SetScrollSpeeds(40.0f);
    EXPECT_EQ(pState->GetFastSpeed(), 120.0f);
    EXPECT_EQ(pState->GetSlowSpeed(), -80.0f); // scrolls back
    pState->SetScrollSpeeds(40.0f, 100.0f, 5.0f);
    EXPECT_EQ(pState->GetFastSpeed(), 100.0f);
    EXPECT_EQ(pState->GetSlowSpeed(), 5.0f);
    oMetaDelete(pState);
}

namespace
{
class oCStateObjectProbe : public oCTStateObject<oCStateObjectProbe, int, 0>
{
public:
    void A(int32_t a_iEvent, int) { m_vsLog.push_back("A" + std::to_string(a_iEvent)); }
    void B(int32_t a_iEvent, int) { m_vsLog.push_back("B" + std::to_string(a_iEvent)); }
    // Moves on to B from its own update.
    void C(int32_t a_iEvent, int a_iArgument)
    {
        m_vsLog.push_back("C" + std::to_string(a_iEvent));
        if (a_iEvent == EventUpdate)
            SetState(a_iArgument, &oCStateObjectProbe::B);
    }
    std::vector<std::string> m_vsLog;
};
} // namespace

TEST(oCTStateObject, SetsLeavesAndEntersInOrder)
{
    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnRun)(oCStateObjectProbe& a_rProbe);
        std::vector<std::string> m_vsLog;
    };
    const oSCase aCases[] = {
        {"from no state only enters", [](oCStateObjectProbe& r) { r.SetState(0, &oCStateObjectProbe::A); }, {"A0"}},
        {"the current state again calls nothing",
         [](oCStateObjectProbe& r) {
             r.SetState(0, &oCStateObjectProbe::A);
             r.SetState(0, &oCStateObjectProbe::A);
         },
         {"A0"}},
        {"another state leaves then enters",
         [](oCStateObjectProbe& r) {
             r.SetState(0, &oCStateObjectProbe::A);
             r.UpdateState(0);
             r.SetState(0, &oCStateObjectProbe::B);
         },
         {"A0", "A2", "A1", "B0"}},
        {"exit twice leaves once",
         [](oCStateObjectProbe& r) {
             r.SetState(0, &oCStateObjectProbe::A);
             r.ExitState(0);
             r.ExitState(0);
             r.UpdateState(0);
         },
         {"A0", "A1"}},
        {"a state that changes itself in its update",
         [](oCStateObjectProbe& r) {
             r.SetState(0, &oCStateObjectProbe::C);
             r.UpdateState(0);
             r.UpdateState(0);
         },
         {"C0", "C2", "C1", "B0", "B2"}},
        {"setting no state leaves the current one",
         [](oCStateObjectProbe& r) {
             r.SetState(0, &oCStateObjectProbe::A);
             r.SetState(0, nullptr);
         },
         {"A0", "A1"}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCStateObjectProbe oProbe;
        rCase.m_pfnRun(oProbe);
        EXPECT_EQ(oProbe.m_vsLog, rCase.m_vsLog) << rCase.m_pName;
    }
}
