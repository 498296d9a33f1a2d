/*
 * Joins a list of owned child tests with one operator, AND or OR, and evaluates them in order
 * until one decides the result. Context, registration calls and data checks are passed down to the
 * children, which may be combiners themselves. A test's negate flag is applied by the combiner
 * above it, so evaluating a combiner gives its result before its own negation.
 */
#include "Engine/GameObjects/Calls/oCCombinerGameTest.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/GameObjects/Calls/oCGameProbe.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCombinerGameTest, oCCombinerGameTest::ClassId, oIGameTest, oEMetaRoute::Virtual)

void oCCombinerGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Combine"));
}

oCCombinerGameTest::oCCombinerGameTest(const oCCombinerGameTest& a_rOther) : oIGameTest(a_rOther), m_bAnd(a_rOther.m_bAnd)
{
    // Children are duplicated because each combiner destroys its own; null entries and failed
    // duplicates are left out of the copy.
    for (oIGameTest* pTest : a_rOther.m_vpTests)
        if (oISerializable* pCopy = pTest ? DuplicateObject(pTest) : nullptr)
        {
            auto* pChild = static_cast<oIGameTest*>(pCopy);
            pChild->SetContext(m_pContext);
            m_vpTests.Add(pChild);
        }
}

oCCombinerGameTest::~oCCombinerGameTest()
{
    DestroyTests();
}

void oCCombinerGameTest::DestroyTests()
{
    for (oIGameTest* pTest : m_vpTests)
        oDestroySerializable(pTest);
    // Clearing the list keeps a later call, such as the destructor's after a load, from destroying
    // the same tests twice.
    m_vpTests.Clear();
}

bool oCCombinerGameTest::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameTest::Serialize(a_rSerializer))
        return false;
    // Reading replaces the children, so the old ones are destroyed first. The new ones then
    // receive this combiner's context.
    if (!a_rSerializer.IsWriting())
        DestroyTests();
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpTests, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
        for (oIGameTest* pTest : m_vpTests)
            if (pTest)
                pTest->SetContext(m_pContext);
    return a_rSerializer.SerializeBool(&m_bAnd, nullptr);
}

// Two children labelled A and B give "NOT(A AND B)" when m_bAnd and m_bNegate are set; an empty
// list adds nothing, not even the NOT.
void oCCombinerGameTest::AppendLabel(oCString& a_rsOut) const
{
    if (m_vpTests.IsEmpty())
        return;
    if (m_bNegate)
        a_rsOut.AppendCStr("NOT(");
    for (std::uint32_t i = 0; i < m_vpTests.Count(); ++i)
    {
        if (i != 0)
            a_rsOut.AppendCStr(m_bAnd ? " AND " : " OR ");
        if (m_vpTests[i])
            m_vpTests[i]->AppendLabel(a_rsOut);
    }
    if (m_bNegate)
        a_rsOut.AppendChar(')');
}

void oCCombinerGameTest::OnRegister()
{
    for (oIGameTest* pTest : m_vpTests)
        if (pTest)
            pTest->OnRegister();
}

void oCCombinerGameTest::OnUnregister()
{
    for (oIGameTest* pTest : m_vpTests)
        if (pTest)
            pTest->OnUnregister();
}

void oCCombinerGameTest::OnPostRegister()
{
    for (oIGameTest* pTest : m_vpTests)
        if (pTest)
            pTest->OnPostRegister();
}

void oCCombinerGameTest::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    if (a_uLevel != 0)
        return;
    for (oIGameTest* pTest : m_vpTests)
        if (pTest)
            pTest->CheckData(0, a_rReport, a_pObject);
}

// The combiner takes ownership of the test. A test added after the probe was registered gets its
// OnRegister here, once its context is set.
bool oCCombinerGameTest::AddTest(oIGameTest* a_pTest)
{
    if (!a_pTest)
        return false;
    a_pTest->SetContext(m_pContext);
    if (m_pContext && m_pContext->IsRegistered())
        a_pTest->OnRegister();
    m_vpTests.Add(a_pTest);
    return true;
}

void oCCombinerGameTest::SetContext(oCGameProbe* a_pContext)
{
    oIGameTest::SetContext(a_pContext);
    for (oIGameTest* pTest : m_vpTests)
        if (pTest)
            pTest->SetContext(a_pContext);
}

bool oCCombinerGameTest::Evaluate(bool& a_rbResult)
{
    return EvaluateAt(a_rbResult, 0);
}

// The return value tells whether a result exists; on false, a_rbResult is left untouched. A null
// child, a failing child or too deep a nesting ends the evaluation that way, unless an earlier
// child has already decided.
bool oCCombinerGameTest::EvaluateAt(bool& a_rbResult, std::uint32_t a_uDepth)
{
    if (a_uDepth >= MaxDepth)
        return false;
    for (oIGameTest* pTest : m_vpTests)
    {
        if (!pTest)
            return false;
        bool bRaw = false;
        // Nested combiners are called through EvaluateAt so that the depth count carries on;
        // Evaluate would restart it at 0.
        auto* pCombiner = dynamic_cast<oCCombinerGameTest*>(pTest);
        if (!(pCombiner ? pCombiner->EvaluateAt(bRaw, a_uDepth + 1) : pTest->Evaluate(bRaw)))
            return false;
        // The inequality flips the raw value when the child is negated: raw true with negate set
        // gives false, which ends an AND with false.
        const bool bChild = bRaw != pTest->m_bNegate;
        // AND stops at the first false child, OR at the first true one.
        if (bChild != m_bAnd)
        {
            a_rbResult = bChild;
            return true;
        }
    }
    // No child decided, so AND answers true and OR false; an empty list gives the same.
    a_rbResult = m_bAnd;
    return true;
}
