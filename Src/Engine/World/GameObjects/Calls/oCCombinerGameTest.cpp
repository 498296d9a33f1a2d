/*
 * Joins owned child tests into one AND or OR result. Evaluation recurses through EvaluateAt, which
 * counts the depth, while the other walks use explicit stacks: ForEachNestedTest serves the
 * register hooks, CheckData and SetContext, and AppendLabel has its own stack because it writes
 * text between and after children. Children arrive by copy, by Serialize or by AddTest, and each
 * way hands them m_pContext.
 */
#include "Engine/World/GameObjects/Calls/oCCombinerGameTest.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCCombinerGameTest, oCCombinerGameTest::ClassId, oIGameTest, oEMetaRoute::Virtual)

void oCCombinerGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Combine"));
}

oCCombinerGameTest::oCCombinerGameTest(const oCCombinerGameTest& a_rOther) : oIGameTest(a_rOther), m_bAnd(a_rOther.m_bAnd)
{
    // A child that cannot be copied leaves a null in its place, which fails
    // the combiner: left out, it would make an AND easier to satisfy (and a
    // negated OR).
    for (oIGameTest* pTest : a_rOther.m_vpTests)
    {
        auto* pChild = pTest ? static_cast<oIGameTest*>(DuplicateObject(pTest)) : nullptr;
        if (pChild)
            pChild->SetContext(m_pContext);
        else if (pTest)
            std::fprintf(stderr, "Combined test: a child test cannot be copied; the copy cannot be evaluated\n");
        // Added even when null, so index i of the copy stands for index i of the source. A null
        // already in the source is carried over without a message.
        m_vpTests.Add(pChild);
    }
}

oCCombinerGameTest::~oCCombinerGameTest()
{
    DestroyTests();
}

// The starting combiner itself is not visited. With children B and z, where B is a combiner of x
// and y, the visits are B, x, y, z.
template <class F>
void oCCombinerGameTest::ForEachNestedTest(F&& a_rfnVisit) const
{
    // Each entry: a combiner and how many of its children were visited.
    struct oSCombinerWalkStep
    {
        const oCCombinerGameTest* m_pCombiner;
        std::uint32_t m_uNext;
    };
    oCTVector<oSCombinerWalkStep> vStack;
    vStack.Add(oSCombinerWalkStep{this, 0});
    while (!vStack.IsEmpty())
    {
        oSCombinerWalkStep& rTop = vStack[vStack.Count() - 1];
        const oCTVector<oIGameTest*>& rvpTests = rTop.m_pCombiner->m_vpTests;
        if (rTop.m_uNext >= rvpTests.Count())
        {
            vStack.RemoveAt(vStack.Count() - 1);
            continue;
        }
        // The index moves on before a nested combiner is pushed, so the parent resumes at the next
        // child once that combiner is popped.
        oIGameTest* pTest = rvpTests[rTop.m_uNext++];
        if (!pTest)
            continue;
        auto* pCombiner = dynamic_cast<oCCombinerGameTest*>(pTest);
        a_rfnVisit(pTest, pCombiner);
        if (pCombiner)
            vStack.Add(oSCombinerWalkStep{pCombiner, 0}); // rTop is not used after this
    }
}

void oCCombinerGameTest::DestroyTests()
{
    // Nested combiners hand their children over before they go, so that no
    // destructor recurses.
    oCTVector<oIGameTest*> vpPending;
    for (oIGameTest* pTest : m_vpTests)
        vpPending.Add(pTest);
    m_vpTests.Clear();
    while (!vpPending.IsEmpty())
    {
        oIGameTest* pTest = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        if (auto* pCombiner = dynamic_cast<oCCombinerGameTest*>(pTest))
        {
            for (oIGameTest* pChild : pCombiner->m_vpTests)
                vpPending.Add(pChild);
            // Emptied before it is destroyed, so the DestroyTests in its destructor finds nothing
            // to do. A chain of 1000 combiners, each holding just the next, goes one by one with a
            // single pending entry at a time.
            pCombiner->m_vpTests.Clear();
        }
        oDestroySerializable(pTest);
    }
}

bool oCCombinerGameTest::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameTest::Serialize(a_rSerializer))
        return false;
    // A read replaces the children; those held before are gone even when the read then fails.
    if (!a_rSerializer.IsWriting())
        DestroyTests();
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpTests, nullptr))
        return false;
    // The context is set here, not read. For a nested combiner this virtual call also reaches
    // everything below it.
    if (!a_rSerializer.IsWriting())
        for (oIGameTest* pTest : m_vpTests)
            if (pTest)
                pTest->SetContext(m_pContext);
    return a_rSerializer.SerializeBool(&m_bAnd, nullptr);
}

void oCCombinerGameTest::AppendLabel(oCString& a_rsOut) const
{
    // "NOT(" a " AND " b ")" for every non-empty combiner, nested ones
    // written in place, without recursion.
    struct oSCombinerLabelStep
    {
        const oCCombinerGameTest* m_pCombiner;
        std::uint32_t m_uNext;
    };
    oCTVector<oSCombinerLabelStep> vStack;
    // Writes the opening part and pushes the combiner; the loop writes the closing bracket when it
    // pops it. An AND of a and a negated OR of b and c gives "a AND NOT(b OR c)".
    const auto Open = [&](const oCCombinerGameTest* a_pCombiner)
    {
        if (a_pCombiner->m_vpTests.IsEmpty())
            return;
        if (a_pCombiner->m_bNegate)
            a_rsOut.AppendCStr("NOT(");
        vStack.Add(oSCombinerLabelStep{a_pCombiner, 0});
    };
    Open(this);
    while (!vStack.IsEmpty())
    {
        oSCombinerLabelStep& rTop = vStack[vStack.Count() - 1];
        const oCCombinerGameTest* pCombiner = rTop.m_pCombiner;
        if (rTop.m_uNext >= pCombiner->m_vpTests.Count())
        {
            if (pCombiner->m_bNegate)
                a_rsOut.AppendChar(')');
            vStack.RemoveAt(vStack.Count() - 1);
            continue;
        }
        const std::uint32_t uIndex = rTop.m_uNext++;
        if (uIndex != 0)
            a_rsOut.AppendCStr(pCombiner->m_bAnd ? " AND " : " OR ");
        const oIGameTest* pTest = pCombiner->m_vpTests[uIndex];
        if (const auto* pNested = dynamic_cast<const oCCombinerGameTest*>(pTest))
            Open(pNested); // rTop is not used after this
        else if (pTest)
            pTest->AppendLabel(a_rsOut);
    }
}

void oCCombinerGameTest::OnRegister()
{
    // Only leaf tests get the hook. Calling it on a nested combiner would start a second walk over
    // its children, which this walk visits anyway, and register them twice.
    ForEachNestedTest([](oIGameTest* a_pTest, oCCombinerGameTest* a_pCombiner) {
        if (!a_pCombiner)
            a_pTest->OnRegister();
    });
}

void oCCombinerGameTest::OnUnregister()
{
    ForEachNestedTest([](oIGameTest* a_pTest, oCCombinerGameTest* a_pCombiner) {
        if (!a_pCombiner)
            a_pTest->OnUnregister();
    });
}

void oCCombinerGameTest::OnPostRegister()
{
    ForEachNestedTest([](oIGameTest* a_pTest, oCCombinerGameTest* a_pCombiner) {
        if (!a_pCombiner)
            a_pTest->OnPostRegister();
    });
}

void oCCombinerGameTest::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    if (a_uLevel != 0)
        return;
    ForEachNestedTest([&](oIGameTest* a_pTest, oCCombinerGameTest* a_pCombiner) {
        if (!a_pCombiner)
            a_pTest->CheckData(0, a_rReport, a_pObject);
    });
}

bool oCCombinerGameTest::AddTest(oIGameTest* a_pTest)
{
    if (!a_pTest)
        return false;
    a_pTest->SetContext(m_pContext);
    // A test that joins late has missed the register pass, so it is registered here, after its
    // context is set. Otherwise the combiner's own OnRegister reaches it later.
    if (m_pContext && m_pContext->IsRegistered())
        a_pTest->OnRegister();
    m_vpTests.Add(a_pTest);
    return true;
}

void oCCombinerGameTest::SetContext(oCGameProbe* a_pContext)
{
    oIGameTest::SetContext(a_pContext);
    ForEachNestedTest([a_pContext](oIGameTest* a_pTest, oCCombinerGameTest* a_pCombiner) {
        // The qualified call sets the context of this one combiner. The virtual one would walk its
        // whole subtree again at each level of nesting.
        if (a_pCombiner)
            a_pCombiner->oIGameTest::SetContext(a_pContext);
        else
            a_pTest->SetContext(a_pContext);
    });
}

bool oCCombinerGameTest::Evaluate(bool& a_rbResult)
{
    return EvaluateAt(a_rbResult, 0);
}

// Returning false means "cannot be evaluated", not a false result, and leaves a_rbResult as it
// was. The result is given before this combiner's own m_bNegate, which a parent combiner applies.
bool oCCombinerGameTest::EvaluateAt(bool& a_rbResult, std::uint32_t a_uDepth)
{
    // The outermost combiner is at depth 0, so depth 63 is the last one evaluated and a combiner
    // at depth 64 fails.
    if (a_uDepth >= MaxDepth)
        return false;
    for (oIGameTest* pTest : m_vpTests)
    {
        if (!pTest)
            return false;
        bool bRaw = false;
        auto* pCombiner = dynamic_cast<oCCombinerGameTest*>(pTest);
        // A nested combiner goes through EvaluateAt because its Evaluate would start counting from
        // 0 again and defeat the limit.
        if (!(pCombiner ? pCombiner->EvaluateAt(bRaw, a_uDepth + 1) : pTest->Evaluate(bRaw)))
            return false;
        // Unequal means negation applied: raw true with m_bNegate true gives false, raw false with
        // it gives true.
        const bool bChild = bRaw != pTest->m_bNegate;
        // AND stops at the first false child, OR at the first true one.
        if (bChild != m_bAnd)
        {
            // For an AND of true, false and a null, the second child differs from m_bAnd and
            // decides: the result is false, and the null is never reached.
            a_rbResult = bChild;
            return true;
        }
    }
    // No child differed from m_bAnd, so they all equal it, or there were none.
    a_rbResult = m_bAnd;
    return true;
}
