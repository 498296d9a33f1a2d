#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/World/GameObjects/Calls/oIGameTest.h"

// The AND or the OR of child tests, evaluated in order and stopped at the
// deciding child; a child that cannot be evaluated fails the combiner. Each
// child's own m_bNegate applies to its result. An empty AND is true, an
// empty OR false. Owns its children; a copy owns duplicates of them, and a
// null (said on stderr) where a child cannot be copied, so that the copy
// cannot be evaluated.
//
// Stored data decides how deep combiners nest: evaluation stops at MaxDepth,
// and destruction, labels, the register hooks, the context and the data
// check walk nested combiners without recursion (they treat a nested
// combiner as a combiner, not through its virtual operations).
class oCCombinerGameTest : public oIGameTest
{
    oMETA_CLASS_DECLARE(oCCombinerGameTest);

public:
    static constexpr std::uint32_t ClassId = 8217;
    // Children nested deeper than this are not evaluated (the combiner
    // fails): stored data decides the depth.
    static constexpr std::uint32_t MaxDepth = 64;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCombinerGameTest() = default;
    oCCombinerGameTest(const oCCombinerGameTest& a_rOther);
    ~oCCombinerGameTest() override;

    // The base, the children as owned references ("Vector.Length",
    // "Vector[i]"), the and-mode.
    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCString& a_rsOut) const override;
    void OnRegister() override;
    void OnUnregister() override;
    void OnPostRegister() override;
    // Level 0 only, passed to every child at level 0.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    // Gives the child the combiner's context, registers it when that probe
    // is registered, appends it; true. Null is refused.
    bool AddTest(oIGameTest* a_pTest) override;
    void SetContext(oCGameProbe* a_pContext) override;
    bool Evaluate(bool& a_rbResult) override;

    const oCTVector<oIGameTest*>& GetTests() const { return m_vpTests; }

    bool m_bAnd = true;

private:
    bool EvaluateAt(bool& a_rbResult, std::uint32_t a_uDepth);
    void DestroyTests();
    // Calls a_rfnVisit(test, the test as a combiner or null) for every test
    // below this one, depth first in child order, a combiner before its
    // children; null children are skipped. The visitor must not change the
    // tree.
    template <class F>
    void ForEachNestedTest(F&& a_rfnVisit) const;

    oCTVector<oIGameTest*> m_vpTests;
};
