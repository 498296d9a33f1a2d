// Writes of a clamped float property and calls of published game-object
// methods, 1,000,000 each, through our reflection and through RTTR doing the
// same work (a property whose setter clamps, the same member functions), in
// one program so the ratios are read from one run.
//
// Ours: the field's constrained write (the clamp adjusts a copy, which is
// stored) and oIMetaMethod::Invoke with an argument array and, for a method
// with a result, a result holder that then owns a copy. RTTR: property
// set_value and method invoke with the value as argument (its result is a
// variant). Look-ups are done once, outside the timed loops, on both sides.
// pair: BM_OursClampedFloatWrite | BM_RttrClampedFloatWrite | <= 1.5 -- 1.04-1.15x (5 reps, load 15-19; 1.79x in the same sitting before) since a referring variant skips its release call when destroyed and a plain-bytes value is copied into the local buffer as bytes (no copy check, no virtual copy and destroy): SetValueConstrained 27%, the clamp's virtual Apply 19%, oCTMetaAttribute::SetValue 11%, the loop 9%, GetSizeAlign 9%; would close further: a typed store for native values that clamps a local value without the variant
// pair: BM_OursMethodFloatArgument | BM_RttrMethodFloatArgument | <= 1.5
// pair: BM_OursMethodWithResult | BM_RttrMethodWithResult | <= 1.5 -- 0.55-0.62x (5 reps, load 15-19; 1.55x in the same sitting before) since a plain-bytes result is copied over the value the result variant already owns instead of a new heap value each call: Invoke 26%, the method 18%, oCVariant::SetCopy 8%, memmove 8%, CopiesAsBytes 6%, GetSizeAlign 5%
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include <benchmark/benchmark.h>
#include <rttr/registration>

#include <algorithm>
#include <string>

// A game object with the timer's loop duration: a float clamped to
// [0.0001, 1000] when set through reflection.
class oCBindingsBenchGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBindingsBenchGo);

public:
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* /*a_pClass*/)
    {
        using C = oCBindingsBenchGo;
        auto* pDuration =
            oCreateMetaAttribute<float, C>(0x1FAF, "m_fLoopDuration", oMETA_OFFSETOF(C, m_fLoopDuration));
        oAddMetaConstraint<oCTClampMetaConstraint<float>>(pDuration, 0.0001f, 1000.0f);
    }

    float GetLoopDuration() const { return m_fLoopDuration; }
    // RTTR's form of the same write: the setter clamps.
    void SetLoopDurationClamped(float a_fValue) { m_fLoopDuration = std::clamp(a_fValue, 0.0001f, 1000.0f); }

    float m_fLoopDuration = 5.0f;
};

oMETA_CLASS_DEFINE_CONCRETE(oCBindingsBenchGo, 0x7E5B0101, oCGameObject, oEMetaRoute::Virtual)

    RTTR_REGISTRATION
{
    rttr::registration::class_<oCBindingsBenchGo>("oCBindingsBenchGo")
        .property("m_fLoopDuration", &oCBindingsBenchGo::GetLoopDuration,
                  &oCBindingsBenchGo::SetLoopDurationClamped);
    rttr::registration::class_<oCBaseLightGo>("oCBaseLightGo")
        .method("Sc_SetDiffuseIntensity", &oCBaseLightGo::Sc_SetDiffuseIntensity);
    rttr::registration::class_<oCTimerGo>("oCTimerGo")
        .method("Sc_AddRunLoopsLeft", &oCTimerGo::Sc_AddRunLoopsLeft);
}

namespace
{
constexpr std::int64_t kBindingsBenchCount = 1000000;
// Written in turn: above, below and inside the clamp range.
constexpr float kBindingsBenchValues[4] = {2000.0f, 0.0f, 5.0f, 12.5f};

void oBindingsBenchStartUp()
{
    static const bool s_bDone = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bDone;
}

// The last value written is the last of kBindingsBenchValues, unclamped.
void oBindingsBenchCheckLast(benchmark::State& a_rState, const oCBindingsBenchGo& a_rObject)
{
    if (a_rObject.m_fLoopDuration != kBindingsBenchValues[3])
        a_rState.SkipWithError(("wrong value stored: " + std::to_string(a_rObject.m_fLoopDuration)).c_str());
}

void BM_OursClampedFloatWrite(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCBindingsBenchGo oObject;
    oIMetaField* pField = oCBindingsBenchGo::GetStaticMetaClass()->FindFieldById(0x1FAF, false);
    oIMetaType* pFloat = oGetValueMetaType<float>();
    std::uint32_t i = 0;
    for (auto _ : a_rState)
    {
        float fValue = kBindingsBenchValues[i++ & 3];
        const oCVariant oIn(&fValue, pFloat);
        pField->SetValueConstrained(&oObject, oIn, -1, 0);
        benchmark::DoNotOptimize(&oObject);
        benchmark::ClobberMemory();
    }
    oBindingsBenchCheckLast(a_rState, oObject);
}
BENCHMARK(BM_OursClampedFloatWrite)->Iterations(kBindingsBenchCount);

void BM_RttrClampedFloatWrite(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCBindingsBenchGo oObject;
    const rttr::property oProperty = rttr::type::get<oCBindingsBenchGo>().get_property("m_fLoopDuration");
    std::uint32_t i = 0;
    for (auto _ : a_rState)
    {
        const float fValue = kBindingsBenchValues[i++ & 3];
        oProperty.set_value(oObject, fValue);
        benchmark::DoNotOptimize(&oObject);
        benchmark::ClobberMemory();
    }
    oBindingsBenchCheckLast(a_rState, oObject);
}
BENCHMARK(BM_RttrClampedFloatWrite)->Iterations(kBindingsBenchCount);

// void; float: a light's diffuse intensity.
void BM_OursMethodFloatArgument(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCOmniLightGo oLight;
    oIMetaMethod* pMethod = oCBaseLightGo::GetStaticMetaClass()->FindMethodById(0x726BED2, false);
    oIMetaType* pFloat = oGetValueMetaType<float>();
    oCTVector<oCVariant> vArguments;
    vArguments.Add(oCVariant());
    std::uint32_t i = 0;
    for (auto _ : a_rState)
    {
        float fValue = kBindingsBenchValues[i++ & 3];
        vArguments[0].Set(&fValue, pFloat, false);
        pMethod->Invoke(&oLight, &vArguments, nullptr);
    }
    benchmark::DoNotOptimize(&oLight);
    benchmark::ClobberMemory();
}
BENCHMARK(BM_OursMethodFloatArgument)->Iterations(kBindingsBenchCount);

void BM_RttrMethodFloatArgument(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCOmniLightGo oLight;
    // The registered class is the base (no RTTR_ENABLE on the kinds).
    oCBaseLightGo& rLight = oLight;
    const rttr::method oMethod = rttr::type::get<oCBaseLightGo>().get_method("Sc_SetDiffuseIntensity");
    std::uint32_t i = 0;
    for (auto _ : a_rState)
    {
        const float fValue = kBindingsBenchValues[i++ & 3];
        oMethod.invoke(rLight, fValue);
    }
    benchmark::DoNotOptimize(&oLight);
    benchmark::ClobberMemory();
}
BENCHMARK(BM_RttrMethodFloatArgument)->Iterations(kBindingsBenchCount);

// unsigned int; unsigned int: loops added to a running timer, the result
// kept.
void BM_OursMethodWithResult(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCTimerGo oTimer;
    oTimer.m_uRunLoopsLeft = 1;
    oIMetaMethod* pMethod = oCTimerGo::GetStaticMetaClass()->GetMethods()[7];
    unsigned int uCount = 0;
    oCTVector<oCVariant> vArguments;
    vArguments.Add(oCVariant(&uCount, oGetValueMetaType<unsigned int>()));
    oCVariant oResult;
    for (auto _ : a_rState)
    {
        pMethod->Invoke(&oTimer, &vArguments, &oResult);
        benchmark::DoNotOptimize(oResult.GetValue());
    }
}
BENCHMARK(BM_OursMethodWithResult)->Iterations(kBindingsBenchCount);

void BM_RttrMethodWithResult(benchmark::State& a_rState)
{
    oBindingsBenchStartUp();
    oCTimerGo oTimer;
    oTimer.m_uRunLoopsLeft = 1;
    const rttr::method oMethod = rttr::type::get<oCTimerGo>().get_method("Sc_AddRunLoopsLeft");
    const unsigned int uCount = 0;
    rttr::variant oResult;
    for (auto _ : a_rState)
    {
        oResult = oMethod.invoke(oTimer, uCount);
        benchmark::DoNotOptimize(oResult);
    }
}
BENCHMARK(BM_RttrMethodWithResult)->Iterations(kBindingsBenchCount);
} // namespace
