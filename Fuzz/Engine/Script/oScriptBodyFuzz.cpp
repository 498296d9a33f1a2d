// Fuzzes script bodies that call the methods of scriptable objects: the
// input is the body of a function that a context compiles and calls, with a
// root object, a leaf object (whose class hides one of the root's methods)
// and an object that is destroyed between two calls in the script's table.
// Arguments of any kind reach the bridge through the scripts themselves.
// Nothing may crash, leak or hang; a call leaves no thread behind and every
// drain empties the log.
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/Script/oScriptBridge.h"
#include "Platform/Script/oScriptKit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class oCScriptBodyRoot
{
    oMETA_CLASS_DECLARE(oCScriptBodyRoot);

public:
    virtual ~oCScriptBodyRoot() { oScriptForgetObject(this); }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Sc_Take(bool a_b, int a_i, unsigned int a_u, float a_f) { m_fSum += float(a_b) + float(a_i) + float(a_u) + a_f; }
    std::uint32_t Sc_Say(const char* a_szText) { return static_cast<std::uint32_t>(std::strlen(a_szText)); }
    void Sc_Hold(oCTypedPtr a_oPtr) { m_oHeld = a_oPtr; }
    oCTypedPtr Sc_Held() { return m_oHeld; }
    void Sc_Aim(oCScriptBodyRoot* a_pTarget) { m_pTarget = a_pTarget; }
    unsigned int Sc_Big(int a_i) { return static_cast<unsigned int>(a_i) * 2u; }
    int Sc_Name() { return 1; }
    bool Sc_Flag() { return m_fSum > 0.0f; }
    float Sc_Sum() { return m_fSum; }
    oCScriptBodyRoot* Sc_Self() { return this; }
    const oCScriptBodyRoot& Sc_SelfRef() { return *this; }
    oCVec3 Sc_Pos() { return oCVec3(m_fSum, 1.0f, 2.0f); }
    oCTVector<oCScriptBodyRoot*> Sc_Children()
    {
        oCTVector<oCScriptBodyRoot*> v;
        v.Add(this);
        v.Add(nullptr);
        if (m_pTarget)
            v.Add(m_pTarget);
        return v;
    }

    float m_fSum = 0.0f;
    oCTypedPtr m_oHeld;
    oCScriptBodyRoot* m_pTarget = nullptr;
};

class oCScriptBodyLeaf : public oCScriptBodyRoot
{
    oMETA_CLASS_DECLARE(oCScriptBodyLeaf);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);
    int Sc_Name() { return 2; }
};

oMETA_CLASS_DEFINE_CONCRETE(oCScriptBodyRoot, 0x7E5C0201, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptBodyLeaf, 0x7E5C0202, oCScriptBodyRoot, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCScriptBodyRoot*)

void oCScriptBodyRoot::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptBodyRoot;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, void, bool, int, unsigned int, float>(0, "Sc_Take", &C::Sc_Take, "B", "I", "U", "F");
    oCreateMetaMethod<C, std::uint32_t, const char*>(0, "Sc_Say", &C::Sc_Say, "Text");
    oCreateMetaMethod<C, void, oCTypedPtr>(0, "Sc_Hold", &C::Sc_Hold, "Ptr");
    oCreateMetaMethod<C, oCTypedPtr>(0, "Sc_Held", &C::Sc_Held);
    oCreateMetaMethod<C, void, oCScriptBodyRoot*>(0, "Sc_Aim", &C::Sc_Aim, "Target");
    oCreateMetaMethod<C, unsigned int, int>(0, "Sc_Big", &C::Sc_Big, "I");
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
    oCreateMetaMethod<C, bool>(0, "Sc_Flag", &C::Sc_Flag);
    oCreateMetaMethod<C, float>(0, "Sc_Sum", &C::Sc_Sum);
    oCreateMetaMethod<C, oCScriptBodyRoot*>(0, "Sc_Self", &C::Sc_Self);
    oCreateMetaMethod<C, const oCScriptBodyRoot&>(0, "Sc_SelfRef", &C::Sc_SelfRef);
    oCreateMetaMethod<C, oCVec3>(0, "Sc_Pos", &C::Sc_Pos);
    oCreateMetaMethod<C, oCTVector<oCScriptBodyRoot*>>(0, "Sc_Children", &C::Sc_Children);
}

void oCScriptBodyLeaf::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptBodyLeaf;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
}

namespace
{
void ScriptBodyCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

oCScriptContext* s_pScriptBodyContext = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine log's warnings would flood the fuzzer's output.
    static std::FILE* s_pNull = std::fopen("/dev/null", "w");
    oConsoleSetStreams(s_pNull, nullptr, oEConsoleColors::Never);
    s_pScriptBodyContext = new oCScriptContext();
    s_pScriptBodyContext->AcquireMachine();
    oSScriptLimits oLimits;
    // Room for loops that call natives over long texts and large arrays
    // (their work spends steps) and for collections: the run collects by
    // itself past 1 MB of garbage and at the cap. The time budget bounds
    // what the steps would not.
    oLimits.m_uStepBudget = 2'000'000;
    oLimits.m_uTimeBudgetMs = 500;
    oLimits.m_uCallDepth = 200;
    oLimits.m_uNesting = 100;
    oLimits.m_uStringBytes = 64u << 10;
    oLimits.m_uTableEntries = 20000;
    oLimits.m_uMemoryBytes = 6u << 20;
    oLimits.m_uLogEntries = 100;
    oCScriptContext::GetMachine()->SetLimits(oLimits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCScriptContext& rContext = *s_pScriptBodyContext;
    oCScriptVm& rVm = *oCScriptContext::GetMachine();
    const std::string sSource = "this.Run = function() {\nroot = this.root; leaf = this.leaf; gone = this.gone;\n" +
                                std::string(reinterpret_cast<const char*>(a_pData), a_uSize) + "\n};";
    oCScriptBodyRoot oRoot;
    oCScriptBodyLeaf oLeaf;
    auto* pDoomed = new oCScriptBodyLeaf();
    // The whole input, NUL bytes included, reaches the compiler.
    const oCString sText(oSStringRef(sSource.data(), static_cast<std::uint32_t>(sSource.size()), false, true));
    if (rContext.Compile(sText, oCString("body.gm")))
    {
        rContext.SetObject("root", oCTypedPtr(&oRoot, oCScriptBodyRoot::GetStaticMetaClass()));
        rContext.SetObject("leaf", oCTypedPtr(&oLeaf, oCScriptBodyLeaf::GetStaticMetaClass()));
        rContext.SetObject("gone", oCTypedPtr(pDoomed, oCScriptBodyLeaf::GetStaticMetaClass()));
        // A body may close its function early and leave no "Run" behind.
        const oCScriptContext::oECall eFirst = rContext.CallFunction("Run");
        // Nothing a body reaches destroys the context.
        ScriptBodyCheck(eFirst != oCScriptContext::oECall::Gone);
        const bool bRan = eFirst == oCScriptContext::oECall::Ran;
        ScriptBodyCheck(rVm.GetLogCount() == 0);
        delete pDoomed;
        pDoomed = nullptr;
        // Again, with one object gone; objects the first call kept (in the
        // table, in the held pointer) may point at it.
        oRoot.m_oHeld = oCTypedPtr();
        oRoot.m_pTarget = nullptr;
        oLeaf.m_oHeld = oCTypedPtr();
        oLeaf.m_pTarget = nullptr;
        // (A first call that held more than the memory cap stopped the
        // script: its table is gone, and no "Run" is found.)
        const bool bStopped = rContext.GetTable() == nullptr;
        const oCScriptContext::oECall eSecond = rContext.CallFunction("Run");
        ScriptBodyCheck(eSecond != oCScriptContext::oECall::Gone);
        ScriptBodyCheck((eSecond == oCScriptContext::oECall::Ran) == (bRan && !bStopped));
        ScriptBodyCheck(rVm.GetLogCount() == 0);
    }
    ScriptBodyCheck(rVm.GetLogCount() == 0);
    delete pDoomed;
    // Only the top level may still hold a thread (a suspended top level);
    // the next compile ends it.
    ScriptBodyCheck(rVm.GetThreadCount() <= 1);
    rVm.CollectGarbage();
    return 0;
}
