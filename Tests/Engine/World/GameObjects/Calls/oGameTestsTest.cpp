/*
 * Checks how game tests combine, negate, copy, load, label and register, and how the probe holding
 * one answers for it. Test objects write their tag to one shared journal when evaluated or
 * registered, so a case clears the journal, acts, and compares its text to learn which ran and in
 * what order. AddTest and SetTest hand an object to its new holder; a root that no probe took is
 * released with oDestroySerializable. A probe passes itself down as context in SetTest, and
 * registration is a separate step. Game variables lose their list link and owner word when copied.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oCIconMetaItemUserDataBase.h"
#include "Engine/World/GameObjects/Calls/oCCombinerGameTest.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"
#include "Engine/World/GameObjects/Calls/oIGameVar.h"
#include "GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace
{
// One child to build: answer 1 is true and 0 is false, before m_bNegate turns it round.
struct oSChild
{
    std::int32_t m_iAnswer; // -1 cannot be evaluated
    bool m_bNegate;
};

// Each child is tagged with its index, so "eval1 " in the journal or "1" in a label means the
// second entry. The caller must destroy the result or hand it to a probe.
oCCombinerGameTest* NewCombiner(bool a_bAnd, const std::vector<oSChild>& a_rvChildren)
{
    auto* pCombiner = NewGameCallObject<oCCombinerGameTest>();
    pCombiner->m_bAnd = a_bAnd;
    for (std::size_t i = 0; i < a_rvChildren.size(); ++i)
    {
        const std::string sTag = std::to_string(i);
        pCombiner->AddTest(NewTestTest(sTag.c_str(), a_rvChildren[i].m_iAnswer, a_rvChildren[i].m_bNegate));
    }
    return pCombiner;
}

// AppendLabel adds to what the string holds, so it starts from an empty one. The result is a
// std::string so that comparisons go by content and not by pointer.
std::string TestLabelOf(const oISerializable& a_rObject)
{
    oCString sLabel;
    a_rObject.AppendLabel(sLabel);
    return sLabel.GetText();
}
} // namespace

TEST(oCCombinerGameTest, CombinesChildrenInOrderAndStopsAtTheDecidingOne)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bAnd;
        std::vector<oSChild> m_vChildren;
        // What Evaluate must return: false means no answer could be given, and m_bResult is then
        // not looked at.
        bool m_bEvaluated;
        bool m_bResult;
        std::string m_sEvaluations;
    };
    // With no child to decide, AND gives true and OR gives false. An unevaluable child matters
    // only if it is reached: AND {0, -1} is settled by the 0 and succeeds, while OR {-1, 1} fails
    // at once although the second child is true.
    const oSCase aCases[] = {
        {"empty AND", true, {}, true, true, ""},
        {"empty OR", false, {}, true, false, ""},
        {"AND of trues", true, {{1, false}, {1, false}}, true, true, "eval0 eval1 "},
        {"AND stops at a false child", true, {{0, false}, {-1, false}}, true, false, "eval0 "},
        {"AND with an unevaluable child fails", true, {{1, false}, {-1, false}}, false, false, "eval0 eval1 "},
        {"a negated passing child is false", true, {{1, true}, {1, false}}, true, false, "eval0 "},
        {"OR fails at an unevaluable first child", false, {{-1, false}, {1, false}}, false, false, "eval0 "},
        {"OR stops at a true child", false, {{0, false}, {1, false}, {-1, false}}, true, true, "eval0 eval1 "},
        {"OR of falses", false, {{0, false}, {1, true}}, true, false, "eval0 eval1 "},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCombinerGameTest* pCombiner = NewCombiner(rCase.m_bAnd, rCase.m_vChildren);
        // The journal is shared between cases, so text left from the previous one would be counted
        // here.
        GameCallJournal().clear();
        // Starts as the opposite of the expected answer, so an Evaluate that returns true without
        // writing the result is caught.
        bool bResult = !rCase.m_bResult;
        EXPECT_EQ(pCombiner->Evaluate(bResult), rCase.m_bEvaluated) << rCase.m_pName;
        if (rCase.m_bEvaluated)
            EXPECT_EQ(bResult, rCase.m_bResult) << rCase.m_pName;
        EXPECT_EQ(GameCallJournal(), rCase.m_sEvaluations) << rCase.m_pName;
        oDestroySerializable(pCombiner);
    }
}

// A combiner without children has an empty label even when negated, so no bare "NOT()" appears.
// The label is built from the flags as they are at the call: switching the same object to AND and
// negated turns "0 OR 1" into "NOT(0 AND 1)".
TEST(oCCombinerGameTest, LabelsJoinChildrenAndShowNegation)
{
    oCCombinerGameTest* pCombiner = NewCombiner(true, {});
    pCombiner->m_bNegate = true;
    EXPECT_EQ(TestLabelOf(*pCombiner), "");
    oDestroySerializable(pCombiner);
    pCombiner = NewCombiner(false, {{1, false}, {1, false}});
    EXPECT_EQ(TestLabelOf(*pCombiner), "0 OR 1");
    pCombiner->m_bAnd = true;
    pCombiner->m_bNegate = true;
    EXPECT_EQ(TestLabelOf(*pCombiner), "NOT(0 AND 1)");
    oDestroySerializable(pCombiner);
}

TEST(oCCombinerGameTest, ACopyAndAStoredCombinerOwnTheirChildren)
{
    oCCombinerGameTest* pCombiner = NewCombiner(false, {{0, false}, {1, true}});
    pCombiner->m_bNegate = true;
    // The copy lives on the stack and outlasts pCombiner, which is destroyed at the end of the
    // test. If the two shared children, the copy would be left with freed ones.
    oCCombinerGameTest oCopy(*pCombiner);
    ASSERT_EQ(oCopy.GetTests().Count(), 2u);
    EXPECT_NE(oCopy.GetTests()[0], pCombiner->GetTests()[0]);
    EXPECT_FALSE(oCopy.m_bAnd);
    EXPECT_TRUE(oCopy.GetTests()[1]->m_bNegate);

    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pCombiner, vBytes));
    auto* pRead = NewGameCallObject<oCCombinerGameTest>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    // One label checks the combiner's negation, its OR, and the children's tags and order. The
    // second child is negated too, but its own label shows only the tag.
    EXPECT_EQ(TestLabelOf(*pRead), "NOT(0 OR 1)");
    oDestroySerializable(pRead);
    oDestroySerializable(pCombiner);
}

// A child that cannot be copied is not left out of the copy (which would
// make an AND or a negated OR easier to satisfy): the copy, its own copies and
// what is stored of it cannot be evaluated.
TEST(oCCombinerGameTest, ACopyMissingAChildCannotBeEvaluated)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bAnd;
        bool m_bNegate;
        std::vector<const char*> m_vpTags; // each child answers true
    };
    // The negated OR shows the danger best. Its source is OR {true} = true, negated to false; if
    // the lost child were simply dropped, an empty OR would give false, negated to true.
    const oSCase aCases[] = {
        {"an AND", true, false, {"unreadable", "1"}},
        {"an AND, the lost child last", true, false, {"1", "unreadable"}},
        {"a negated OR", false, true, {"unreadable"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto* pSource = NewGameCallObject<oCCombinerGameTest>();
        pSource->m_bAnd = rCase.m_bAnd;
        pSource->m_bNegate = rCase.m_bNegate;
        for (const char* pTag : rCase.m_vpTags)
            pSource->AddTest(NewTestTest(pTag, 1));
        bool bSource = false;
        // The source itself can be evaluated, so the failures below come from copying.
        // EvaluateEffective includes the combiner's own negation, which is why the expected answer
        // is !m_bNegate with children that are true.
        ASSERT_TRUE(pSource->EvaluateEffective(bSource));
        EXPECT_EQ(bSource, !rCase.m_bNegate);

        oCCombinerGameTest oCopy(*pSource);
        // The lost child still counts as a place in the list, so the count alone does not reveal
        // an incomplete copy.
        EXPECT_EQ(oCopy.GetTests().Count(), pSource->GetTests().Count());
        bool bResult = false;
        EXPECT_FALSE(oCopy.EvaluateEffective(bResult));
        oCCombinerGameTest oCopyOfCopy(oCopy);
        EXPECT_FALSE(oCopyOfCopy.EvaluateEffective(bResult));
        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oCopy, vBytes));
        auto* pRead = NewGameCallObject<oCCombinerGameTest>();
        // The return value is left unchecked on purpose of the test's scope: what matters is that
        // the object read, however far the load got, gives no answer.
        LoadFromBinaryBuffer(vBytes, pRead);
        EXPECT_FALSE(pRead->EvaluateEffective(bResult));
        oDestroySerializable(pRead);
        oDestroySerializable(pSource);
    }
}

TEST(oCCombinerGameTest, AChildAddedToARegisteredProbesCombinerIsRegistered)
{
    oCGameProbe oProbe;
    oCCombinerGameTest* pCombiner = NewCombiner(true, {});
    // The probe owns the combiner from here on, so the test does not destroy it.
    oProbe.SetTest(pCombiner);
    oProbe.Register();
    GameCallJournal().clear();
    // The holder is already registered, so AddTest must itself give the child its context and
    // register it; no later Register call would do so.
    pCombiner->AddTest(NewTestTest("late", 1));
    EXPECT_EQ(GameCallJournal(), "treg:late ");
    EXPECT_EQ(pCombiner->GetTests()[0]->GetContext(), &oProbe);
    EXPECT_FALSE(pCombiner->AddTest(nullptr));
    oProbe.Unregister();
}

TEST(oCCombinerGameTest, NestedCombinersKeepTheOrderOfLabelsAndRegistration)
{
    // a AND NOT(b OR c) AND d, with an empty combiner that shows nothing.
    auto* pRoot = NewGameCallObject<oCCombinerGameTest>();
    pRoot->AddTest(NewTestTest("a", 1));
    auto* pInner = NewGameCallObject<oCCombinerGameTest>();
    pInner->m_bAnd = false;
    pInner->m_bNegate = true;
    // Added while still empty, so the children that follow join a combiner that is already part of
    // a tree.
    pRoot->AddTest(pInner);
    pInner->AddTest(NewTestTest("b", 0));
    auto* pEmptyOr = NewGameCallObject<oCCombinerGameTest>();
    pEmptyOr->m_bAnd = false; // false
    pInner->AddTest(pEmptyOr);
    pInner->AddTest(NewTestTest("c", 0));
    pRoot->AddTest(NewTestTest("d", 1));
    // The empty OR adds no text but still gets its separator, which leaves two spaces in a row
    // between the two ORs.
    EXPECT_EQ(TestLabelOf(*pRoot), "a AND NOT(b OR  OR c) AND d");

    oCGameProbe oProbe;
    oProbe.SetTest(pRoot);
    // The context arrives with SetTest, before Register. Index 2 is "c", after "b" and the empty
    // combiner.
    EXPECT_EQ(pInner->GetTests()[2]->GetContext(), &oProbe) << "the context reaches nested children";
    GameCallJournal().clear();
    oProbe.Register();
    EXPECT_EQ(GameCallJournal(), "treg:a treg:b treg:c treg:d ");
    bool bResult = false;
    // The inner OR of 0, false and 0 is false and is negated to true, so the root sees true for
    // all three of its children.
    EXPECT_TRUE(pRoot->Evaluate(bResult));
    EXPECT_TRUE(bResult);
    oProbe.Unregister();
}

TEST(oCCombinerGameTest, CombinersNestedDeeperThanTheCallStackAreLabelledRegisteredAndDestroyed)
{
    // Root plus 99999 nested children. Labelling, registering and destroying must work without one
    // stack frame per level, or a tree this deep would overflow the stack.
    constexpr int iDepth = 100000;
    auto* pRoot = NewGameCallObject<oCCombinerGameTest>();
    pRoot->m_bNegate = true;
    oCCombinerGameTest* pLast = pRoot;
    for (int i = 1; i < iDepth; ++i) // built from the top, so each child is empty when added
    {
        auto* pChild = NewGameCallObject<oCCombinerGameTest>();
        pChild->m_bNegate = true;
        pLast->AddTest(pChild);
        pLast = pChild;
    }
    oCTestGameTest* pLeaf = NewTestTest("deep", 1);
    pLast->AddTest(pLeaf);

    oCGameProbe oProbe;
    oProbe.SetTest(pRoot);
    EXPECT_EQ(pLeaf->GetContext(), &oProbe);
    std::string sExpected;
    for (int i = 0; i < iDepth; ++i)
        sExpected += "NOT(";
    sExpected += "deep";
    // One closing bracket per combiner: 400000 characters of "NOT(", 4 of "deep" and 100000
    // brackets make 500004.
    sExpected.append(iDepth, ')');
    EXPECT_EQ(TestLabelOf(*pRoot), sExpected);
    GameCallJournal().clear();
    oProbe.Register();
    EXPECT_EQ(GameCallJournal(), "treg:deep ");
    bool bResult = false;
    // False here means "not evaluated", not a negative answer: unlike labels and registration,
    // evaluation gives up beyond a certain depth.
    EXPECT_FALSE(pRoot->Evaluate(bResult)) << "evaluation stops at the depth limit";
    oProbe.Unregister();
    // The probe destroys the tree.
}

TEST(oCGameProbe, CarriesItsEditorIcon)
{
    oIMetaItemUserData* pRecord = oCGameProbe::GetStaticMetaClass()->GetIconUserData();
    ASSERT_NE(pRecord, nullptr);
    const oCTString<char>* pName =
        oGetIconMetaItemUserDataApi().GetIconName(static_cast<oCIconMetaItemUserDataBase*>(pRecord));
    EXPECT_EQ(std::string(pName->c_str()), "Editor\\Icon\\icon_probe_32.png");
}

// IsTrue and Evaluate differ on purpose here: a probe without a test lets things pass, yet
// Evaluate returns false because there was nothing to ask. A caller of Evaluate must not read that
// as a "no".
TEST(oCGameProbe, WithoutATestItIsTrueButNotEvaluated)
{
    oCGameProbe oProbe;
    EXPECT_TRUE(oProbe.IsTrue());
    bool bResult = false;
    EXPECT_FALSE(oProbe.Evaluate(bResult));
    EXPECT_EQ(TestLabelOf(oProbe), "None");
}

TEST(oCGameProbe, EvaluatesItsTestWithNegation)
{
    struct oSCase
    {
        std::int32_t m_iAnswer;
        bool m_bNegate;
        bool m_bEvaluated;
        // Expected both as Evaluate's result and from IsTrue. For answer -1 IsTrue is false,
        // unlike for a probe without a test, which is true.
        bool m_bTrue;
    };
    for (const oSCase& rCase : {oSCase{1, false, true, true}, oSCase{1, true, true, false},
                                oSCase{0, true, true, true}, oSCase{-1, false, false, false}})
    {
        oCGameProbe oProbe;
        oProbe.SetTest(NewTestTest("t", rCase.m_iAnswer, rCase.m_bNegate));
        bool bResult = false;
        EXPECT_EQ(oProbe.Evaluate(bResult), rCase.m_bEvaluated);
        if (rCase.m_bEvaluated)
            EXPECT_EQ(bResult, rCase.m_bTrue);
        EXPECT_EQ(oProbe.IsTrue(), rCase.m_bTrue);
    }
}

// A probe whose source's test cannot be copied is not taken for a probe
// without test: it answers false until it is given a test.
TEST(oCGameProbe, AProbeWhoseTestCannotBeCopiedIsNotTrue)
{
    oCGameProbe oSource;
    oSource.SetTest(NewTestTest("unreadable", 1));
    ASSERT_TRUE(oSource.IsTrue());
    struct oSCase
    {
        const char* m_pName;
        bool m_bAssigned; // else copied
    };
    for (const oSCase& rCase : {oSCase{"copied", false}, oSCase{"assigned over a test", true}})
    {
        SCOPED_TRACE(rCase.m_pName);
        std::unique_ptr<oCGameProbe> pProbe;
        if (rCase.m_bAssigned)
        {
            pProbe = std::make_unique<oCGameProbe>();
            // Gives the target a true test of its own, which the assignment must drop: keeping it
            // would let the probe go on answering for a test the source does not have.
            pProbe->SetTest(NewTestTest("own", 1));
            *pProbe = oSource;
        }
        else
            pProbe = std::make_unique<oCGameProbe>(oSource);
        EXPECT_EQ(pProbe->GetTest(), nullptr);
        EXPECT_FALSE(pProbe->IsTrue());
        bool bResult = true;
        EXPECT_FALSE(pProbe->Evaluate(bResult));
        // Given a test (none is one too), it answers again.
        pProbe->SetTest(NewTestTest("given", 1));
        EXPECT_TRUE(pProbe->IsTrue());
        *pProbe = oSource;
        // The assignment above brought the failed state back. Setting null states that no test is
        // wanted, which ends that state and makes the probe true again.
        pProbe->SetTest(nullptr);
        EXPECT_TRUE(pProbe->IsTrue());
    }
}

TEST(oCGameProbe, ACopiedProbeOwnsItsOwnTest)
{
    oCGameProbe oSource;
    oSource.SetTest(NewTestTest("src", 0, true));
    oCGameProbe oCopy(oSource);
    ASSERT_NE(oCopy.GetTest(), nullptr);
    EXPECT_NE(oCopy.GetTest(), oSource.GetTest());
    // The copied test must point back at the copy; a context still naming oSource would tie it to
    // a probe that may go first.
    EXPECT_EQ(oCopy.GetTest()->GetContext(), &oCopy);
    EXPECT_TRUE(oCopy.GetTest()->m_bNegate);
    oCGameProbe oAssigned;
    oAssigned = oSource;
    EXPECT_NE(oAssigned.GetTest(), oSource.GetTest());
    // Assigning from an empty probe must also remove the test already held.
    oAssigned = oCGameProbe();
    EXPECT_EQ(oAssigned.GetTest(), nullptr);
}

TEST(oCGameProbe, AProbeOfClassVersionOneZeroDropsItsOldDelegate)
{
    // The older probe held a method delegate: version 3, method 77, sub
    // object -1, the target pointer {2, "level:Door"}, an unused bool.
    const char* pOld = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n"
                       "*Class0=oCGameProbe[8219](1.0)<[1941868]\n*Class1=oISerializable[1941868](1.0)\n"
                       "*Objects=0\nObject=C0\n{\nu|(null)=3\nu|(null)=77\ni|(null)=-1\ni|(null)=2\n"
                       "s|(null)=level:Door\nb|(null)=0\n}\n";
    oCGameProbe oRead;
    // A test is set beforehand so that the null checked after loading shows that the read replaced
    // it.
    oRead.SetTest(NewTestTest("old", 1));
    EXPECT_TRUE(LoadFromText(oCString(pOld), &oRead));
    EXPECT_EQ(oRead.GetTest(), nullptr);
    // Cut short inside the delegate: the read fails.
    std::string sShort = pOld;
    // Drops the path, the bool and the closing brace; the brace is put back, so the text is closed
    // properly and only values are missing.
    sShort.erase(sShort.find("s|(null)"));
    sShort += "}\n";
    EXPECT_FALSE(LoadFromText(oCString(sShort.c_str()), &oRead));
}

TEST(oIGameTest, AFileOfClassVersionOneZeroKeepsNegateFalse)
{
    oCTestGameTest* pTest = NewTestTest("v", 1, true);
    oCString sText;
    ASSERT_TRUE(SaveToText(pTest, sText));
    std::string s = sText.GetText();
    const std::size_t uAt = s.find("oIGameTest[8238](1.1)");
    ASSERT_NE(uAt, std::string::npos) << s;
    // The replaced text is 21 characters long: 10 for the name, 6 for "[8238]" and 5 for the
    // version. The replacement has the same length.
    s.replace(uAt, 21, "oIGameTest[8238](1.0)");
    oCTestGameTest* pRead = NewGameCallObject<oCTestGameTest>();
    // The negate flag is not read; the rest of the file then shifts, so
    // only the flag is checked.
    (void)LoadFromText(oCString(s.c_str()), pRead);
    // The saved test was negated, so false shows that the stored flag was not taken over.
    EXPECT_FALSE(pRead->m_bNegate);
    oDestroySerializable(pRead);
    oDestroySerializable(pTest);
}

namespace
{
class oCTestGameVar : public oIGameVar
{
public:
    using oIGameVar::oIGameVar;
    void Reset() override { ++m_iResets; }
    int m_iResets = 0;
};
} // namespace

TEST(oIGameVar, StartsUnlinkedWithItsOwnerWordAndCopiesUnlinkedWithoutIt)
{
    oCTestGameVar oVar;
    EXPECT_EQ(oVar.GetOwnerWord(), 0u);
    EXPECT_FALSE(oVar.IsTinyLinked());
    oCTestGameVar oOwned(4);
    EXPECT_EQ(oOwned.GetOwnerWord(), 4u);
    oIGameVar* pList = nullptr;
    oPushTinyNodeFront(pList, static_cast<oIGameVar*>(&oOwned));
    EXPECT_TRUE(oOwned.IsTinyLinked());
    oCTestGameVar oCopy(oOwned);
    EXPECT_EQ(oCopy.GetOwnerWord(), 0u);
    EXPECT_FALSE(oCopy.IsTinyLinked());
    oCopy.Reset();
    EXPECT_EQ(oCopy.m_iResets, 1);
    // The list refers to oOwned, which lives on the stack, so it is emptied before the test's
    // objects go.
    oClearTinyList(pList);
    EXPECT_EQ(oIGameVar::GetStaticMetaClass()->GetId(), 45512958u);
    EXPECT_EQ(oCreateSerializable(oIGameVar::GetStaticMetaClass()), nullptr);
}
