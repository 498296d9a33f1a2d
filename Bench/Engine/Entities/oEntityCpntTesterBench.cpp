// pair: BM_EntityCpntTester | BM_StdFunctionPredicateTree | <= 1.2 -- 2.67-2.70x (load 25-36; 2.75-2.81x before the relay's spares stayed in use, same sitting; was 3.0-3.4x, 3.8x before one guard per publication): about 25 ns a change against the peer's 9.5 ns; Publish's walk 21%, the float test's Evaluate 19%, OnTestChangedThunk 13%, RunDeferredCalls 9% (the relay's node now taken and given back inline, no batch moved per message), the value listener 8%, OnRelayThunk 5%, Send 4%, the result callback 4%, oSCallback::Call 4%, ApplyResult 3%; a change runs about twenty calls, a dozen of them indirect, and four liveness guards, where the peer makes seven std::function calls; the deferred call's set-up and run inlined changed nothing; would close: fewer guarded calls per change (the value listener, the test's change callback and the tester's thunk in one call)
// A following tester whose condition is a combiner (all) of eight Float
// tests, each on the value output of its own constant; every change of a
// watched value re-evaluates the eight tests, sends the result and its
// negation and posts the tester's relay message, whose delivery applies the
// result to a component. The peer keeps the eight values in an array and
// its condition as a tree of std::function predicates (an all-of node over
// eight comparisons) doing the same per change: evaluate, call two result
// callbacks, queue an apply and run the queue. 4,096 changes per iteration.
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntitySettings.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int s_iTests = 8;
constexpr int s_iChanges = 4096;

void OnResult(void* a_pSum, const oCEntityValueUnion& a_rValue)
{
    *static_cast<std::uint64_t*>(a_pSum) += a_rValue.AsBool() ? 1u : 0u;
}

void BM_EntityCpntTester(benchmark::State& a_rState)
{
    // The meta classes, once (the benchmark may run several times).
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
    oCEntitySettings oTemplate;
    auto* pTester = static_cast<oCEntityCpntTesterSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntTesterSettings::GetStaticMetaClass()));
    if (pTester == nullptr)
        return a_rState.SkipWithError("the tester was not added");
    pTester->SetUniqueName(oCString("Tester"));
    pTester->m_bAutoDeactivate = false;
    pTester->m_oTest.m_bAll = true;
    pTester->m_oActivateOnTrue.SetSelectionText(oCString("Target"));
    pTester->m_oDeactivateOnFalse.SetSelectionText(oCString("Target"));
    for (int i = 0; i < s_iTests; ++i)
    {
        const std::string sName = "Value" + std::to_string(i);
        auto* pValue = static_cast<oCEntityCpntConstantValueSettings*>(
            oTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
        if (pValue == nullptr)
            return a_rState.SkipWithError("a value was not added");
        pValue->SetUniqueName(oCString(sName.c_str()));
        auto* pTest = oTCreateSerializable<oCEntityCpntFloatTestSettings>();
        pTest->m_oLeftValue.SetSource(oCHashId(oSStringRef(sName.c_str())), std::int32_t(oEntityValueOutputId));
        pTest->m_oRightValue.m_oDefaultValue.SetFloat(0.5f);
        pTest->m_eOperator = oEEntityCpntTestOperator_Greater;
        pTester->m_oTest.AddTest(pTest);
    }
    oIEntityCpntSettings* pTarget = oTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass());
    if (pTarget == nullptr)
        return a_rState.SkipWithError("the target was not added");
    pTarget->SetUniqueName(oCString("Target"));
    pTarget->m_bActivatedOnStart = false;
    oTemplate.Register();
    std::uint64_t uSum = 0;
    {
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        std::array<oCEntityCpntConstantValue*, s_iTests> apValues{};
        for (int i = 0; i < s_iTests; ++i)
            apValues[i] = oEntity.FindCpnt<oCEntityCpntConstantValue>(
                oCHashId(oSStringRef(("Value" + std::to_string(i)).c_str())).GetHash());
        oIEntityCpnt* pCpnt = oEntity.FindCpnt<oCEntityCpntTester>();
        pCpnt->GetOutput(oCEntityCpntTester::ResultOutputId)->Add({&uSum, &OnResult});
        pCpnt->GetOutput(oCEntityCpntTester::NegatedResultOutputId)->Add({&uSum, &OnResult});
        pCpnt->RequestActivate();
        // The values the sources send, held as a source holds its value.
        const oCEntityValueUnion aSent[3] = {oCEntityValueUnion(0.0f), oCEntityValueUnion(0.5f),
                                             oCEntityValueUnion(1.0f)};
        int iChange = 0;
        bool bGone = false;
        for (auto _ : a_rState)
        {
            for (int i = 0; i < s_iChanges && !bGone; ++i, ++iChange)
            {
                bGone = !apValues[iChange % s_iTests]->PushValue(aSent[iChange % 3]);
                if (!oContext.RunDeferredCalls())
                    __builtin_trap();
            }
            if (bGone)
            {
                a_rState.SkipWithError("a receiver destroyed a value");
                break;
            }
            benchmark::DoNotOptimize(uSum);
        }
        oEntity.Despawn();
    }
    oTemplate.Unregister();
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iChanges);
}

void BM_StdFunctionPredicateTree(benchmark::State& a_rState)
{
    std::array<float, s_iTests> afValues{};
    std::vector<std::function<bool()>> vfnLeaves;
    for (int i = 0; i < s_iTests; ++i)
        vfnLeaves.emplace_back([&afValues, i]() { return afValues[i] > 0.5f; });
    const std::function<bool()> fnAll = [&vfnLeaves]() {
        for (const std::function<bool()>& r : vfnLeaves)
            if (!r())
                return false;
        return true;
    };
    std::uint64_t uSum = 0;
    bool bTargetActive = false;
    bool bLast = false;
    const std::function<void(bool)> fnResult = [&uSum](bool a_b) { uSum += a_b ? 1u : 0u; };
    std::vector<std::function<void()>> vfnQueue;
    const std::function<void(float)> fnChanged = [&](float) {
        bLast = fnAll();
        fnResult(bLast);
        fnResult(!bLast);
        vfnQueue.emplace_back([&]() { bTargetActive = bLast; });
    };
    int iChange = 0;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iChanges; ++i, ++iChange)
        {
            const float fValue = float(iChange % 3) * 0.5f;
            float& rf = afValues[iChange % s_iTests];
            if (rf != fValue)
            {
                rf = fValue;
                fnChanged(fValue);
            }
            for (const std::function<void()>& r : vfnQueue)
                r();
            vfnQueue.clear();
        }
        benchmark::DoNotOptimize(uSum);
        benchmark::DoNotOptimize(bTargetActive);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iChanges);
}
} // namespace

BENCHMARK(BM_EntityCpntTester)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdFunctionPredicateTree)->Unit(benchmark::kMicrosecond);
