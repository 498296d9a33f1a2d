// The script interpreter against Lua 5.4 running the same programs: the
// recursive fib(25) (a global function calling itself), 100,000 table
// inserts then 100,000 lookups by int key, and building a string of 3,000
// pieces by joining. Each side compiles its program once, outside the loop;
// an iteration runs it once as a new call and collects its garbage.
// pair: BM_ScriptFib25 | BM_LuaFib25 | <= 3 -- 1.4x on one run: the interpreter's dispatch loop (Execute 92%) and entering each call (EnterScript 7%)
// pair: BM_ScriptTable100k | BM_LuaTable100k | <= 3 -- 2.6x on one run: the table's Set (28%) and Get (25%), each going through the array part to a 32-byte entry record, and the dispatch loop (Execute 37%)
// pair: BM_ScriptStringBuild | BM_LuaStringBuild | <= 3 -- 2.0x on one run: each join copies into a new string (memmove 54%) and the heap and collector take the rest (free, malloc and consolidation 24%, CollectGarbage 7%)

#include "Platform/Script/oScriptKit.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

#include <cstdlib>

namespace
{
const char* const kScriptBenchFib =
    "global fib = function(n) { if (n < 2) { return n; } return fib(n - 1) + fib(n - 2); };"
    "this.r = fib(25);";
const char* const kLuaBenchFib =
    "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
    "r = fib(25)";

const char* const kScriptBenchTable =
    "t = {}; for (i = 0; i < 100000; i += 1) { t[i] = i; }"
    "s = 0; for (i = 0; i < 100000; i += 1) { s += t[i]; } this.r = s;";
const char* const kLuaBenchTable =
    "local t = {} for i = 0, 99999 do t[i] = i end "
    "local s = 0 for i = 0, 99999 do s = s + t[i] end r = s";

const char* const kScriptBenchString =
    "s = \"\"; for (i = 0; i < 3000; i += 1) { s = s + (\"item\" + i + \";\"); } this.r = s;";
const char* const kLuaBenchString =
    "local s = \"\" for i = 0, 2999 do s = s .. (\"item\" .. i .. \";\") end r = s";

void ScriptBenchRun(benchmark::State& a_rState, const char* a_pSource)
{
    oCScriptVm oVm;
    oCScriptTable* pThis = oVm.AllocTable();
    oVm.AddRoot(pThis);
    oCScriptFunction* pProgram = oVm.Compile(a_pSource, "bench.gm");
    if (!pProgram)
    {
        a_rState.SkipWithError("the program does not compile");
        return;
    }
    oVm.AddRoot(pProgram);
    for (auto _ : a_rState)
    {
        oCScriptVmThread* pThread = oVm.CreateThread();
        pThread->Push(oSScriptVar::Table(pThis));
        pThread->Push(oSScriptVar::Function(pProgram));
        pThread->PushFrame(0);
        if (pThread->Run() != oEScriptThreadState::Killed)
        {
            a_rState.SkipWithError("the program failed");
            return;
        }
        oVm.CollectGarbage();
        benchmark::DoNotOptimize(pThis->Get("r"));
    }
}

void LuaBenchRun(benchmark::State& a_rState, const char* a_pSource)
{
    lua_State* pLua = luaL_newstate();
    luaL_openlibs(pLua);
    if (luaL_loadstring(pLua, a_pSource) != LUA_OK)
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
        lua_gc(pLua, LUA_GCCOLLECT, 0);
    }
    lua_close(pLua);
}

void BM_ScriptFib25(benchmark::State& a_rState) { ScriptBenchRun(a_rState, kScriptBenchFib); }
void BM_LuaFib25(benchmark::State& a_rState) { LuaBenchRun(a_rState, kLuaBenchFib); }
void BM_ScriptTable100k(benchmark::State& a_rState) { ScriptBenchRun(a_rState, kScriptBenchTable); }
void BM_LuaTable100k(benchmark::State& a_rState) { LuaBenchRun(a_rState, kLuaBenchTable); }
void BM_ScriptStringBuild(benchmark::State& a_rState) { ScriptBenchRun(a_rState, kScriptBenchString); }
void BM_LuaStringBuild(benchmark::State& a_rState) { LuaBenchRun(a_rState, kLuaBenchString); }
} // namespace

BENCHMARK(BM_ScriptFib25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFib25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptTable100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaTable100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptStringBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaStringBuild)->Unit(benchmark::kMillisecond);
