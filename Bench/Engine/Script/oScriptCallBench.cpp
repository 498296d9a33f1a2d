// A script calling a two-argument method of an engine object through the
// bridge 1,000,000 times, against the same loop in Lua 5.4 calling a C
// function. Each side compiles its program once, outside the timed loop; an
// iteration runs the whole loop once.
// pair: BM_ScriptBridgeCall1M | BM_LuaCFunctionCall1M | <= 3 -- 2.3x on one run: the dispatch loop (Execute 30%), the bridge's argument conversion (Dispatch 17%), stack pushes (7%) and table look-ups (Get 6%)

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/oCScriptContext.h"
#include "Platform/Script/oScriptKit.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

class oCScriptBenchAdder
{
    oMETA_CLASS_DECLARE(oCScriptBenchAdder);

public:
    virtual ~oCScriptBenchAdder() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    int Sc_Add(int a_iA, int a_iB) { return a_iA + a_iB; }
};

oMETA_CLASS_DEFINE_CONCRETE(oCScriptBenchAdder, 0x7E5C0301, oCNullClass, oEMetaRoute::Virtual)

void oCScriptBenchAdder::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptBenchAdder;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, int, int, int>(0, "Sc_Add", &C::Sc_Add, "A", "B");
}

namespace
{
const char* const kScriptBenchCalls = "this.Run = function() { o = this.o; s = 0;"
                                      " for (i = 0; i < 1000000; i += 1) { s = o.Add(i, 1); } this.r = s; };";
const char* const kLuaBenchCalls = "local s = 0 for i = 0, 999999 do s = add(i, 1) end r = s";

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

void BM_ScriptBridgeCall1M(benchmark::State& a_rState)
{
    StartMetaClasses();
    oCScriptBenchAdder oAdder;
    oCScriptContext oContext;
    oContext.AcquireMachine();
    if (!oContext.Compile(oCString(kScriptBenchCalls), oCString("bench.gm")))
    {
        a_rState.SkipWithError("the program does not compile");
        return;
    }
    oContext.SetObject("o", oCTypedPtr(&oAdder, oCScriptBenchAdder::GetStaticMetaClass()));
    for (auto _ : a_rState)
    {
        if (oContext.CallFunction("Run") != oCScriptContext::oECall::Ran || oContext.HasFailed())
        {
            a_rState.SkipWithError("the program failed");
            return;
        }
        benchmark::DoNotOptimize(oContext.GetTable()->Get("r"));
    }
    if (oContext.GetTable()->Get("r").m_iInt != 1000000)
        a_rState.SkipWithError("wrong result");
}

int LuaBenchAdd(lua_State* a_pLua)
{
    lua_pushinteger(a_pLua, luaL_checkinteger(a_pLua, 1) + luaL_checkinteger(a_pLua, 2));
    return 1;
}

void BM_LuaCFunctionCall1M(benchmark::State& a_rState)
{
    lua_State* pLua = luaL_newstate();
    luaL_openlibs(pLua);
    lua_register(pLua, "add", &LuaBenchAdd);
    if (luaL_loadstring(pLua, kLuaBenchCalls) != LUA_OK)
    {
        a_rState.SkipWithError("the program does not compile");
        lua_close(pLua);
        return;
    }
    for (auto _ : a_rState)
    {
        lua_pushvalue(pLua, -1);
        if (lua_pcall(pLua, 0, 0, 0) != LUA_OK)
        {
            a_rState.SkipWithError("the program failed");
            break;
        }
    }
    lua_close(pLua);
}
} // namespace

BENCHMARK(BM_ScriptBridgeCall1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaCFunctionCall1M)->Unit(benchmark::kMillisecond);
