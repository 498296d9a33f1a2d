// The script interpreter against Lua 5.4 running the same programs: the
// recursive fib(25) (a global function calling itself), 100,000 table
// inserts then 100,000 lookups by int key, and building a string of 3,000
// pieces by joining. Each side compiles its program once, outside the loop;
// an iteration runs it once as a new call and collects its garbage.
// And a level script's update run for 100,000 frames, each frame a new call
// that makes about 2 KB of garbage (a 1,000-byte text joined twice and a
// table) while what the script keeps stays the same: each side collects by
// itself only (nothing collects between frames). The counters give the
// memory each side held at most and at the end (peak_kb, end_kb).
// pair: BM_ScriptFib25 | BM_LuaFib25 | <= 3 -- 1.4x on one run: the interpreter's dispatch loop (Execute 92%) and entering each call (EnterScript 7%)
// pair: BM_ScriptTable100k | BM_LuaTable100k | <= 3 -- 2.4x over 3 runs: the dispatch loop with the table's Get inlined (Execute 69%), Set (14%) and the slot lookup (FindSlot 12%), each going through the array part to a 32-byte entry record
// pair: BM_ScriptStringBuild | BM_LuaStringBuild | <= 3 -- 2.0x on one run: each join copies into a new string (memmove 54%) and the heap and collector take the rest (free, malloc and consolidation 24%, CollectGarbage 7%)
// pair: BM_ScriptGarbageFrames | BM_LuaGarbageFrames | <= 2 -- 0.88x (0.85..1.01) over 3 runs: both sides hold flat memory, this interpreter up to its 1 MB collection threshold (peak_kb 1031), Lua about 47 KB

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

constexpr int kBenchFrames = 100000;

const char* const kScriptBenchFrame =
    "this.n = 0; this.base = \"\"; for (i = 0; i < 100; i += 1) { this.base += \"0123456789\"; }"
    "this.GameUpdate = function() { s = this.base + this.n; t = {a = s, b = s + \"!\"}; this.n += 1; };";
const char* const kLuaBenchFrame =
    "n = 0 base = string.rep(\"0123456789\", 100) "
    "function GameUpdate() local s = base .. n local t = {a = s, b = s .. \"!\"} n = n + 1 end";

void BM_ScriptGarbageFrames(benchmark::State& a_rState)
{
    oCScriptVm oVm;
    oCScriptTable* pThis = oVm.AllocTable();
    oVm.AddRoot(pThis);
    if (oVm.Execute(kScriptBenchFrame, "frames.gm", oSScriptVar::Table(pThis), true, nullptr) != 0)
    {
        a_rState.SkipWithError("the program does not compile");
        return;
    }
    const oSScriptVar oUpdate = pThis->Get("GameUpdate");
    std::size_t uPeak = 0;
    for (auto _ : a_rState)
    {
        for (int iFrame = 0; iFrame < kBenchFrames; ++iFrame)
        {
            // A frame's call, as the engine's script contexts make it.
            oCScriptVmThread* pThread = oVm.CreateThread();
            pThread->Push(oSScriptVar::Table(pThis));
            pThread->Push(oUpdate);
            pThread->PushFrame(0);
            if (pThread->Run() != oEScriptThreadState::Killed)
            {
                a_rState.SkipWithError("a frame failed");
                return;
            }
            if (oVm.GetMemoryUsed() > uPeak)
                uPeak = oVm.GetMemoryUsed();
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kBenchFrames);
    a_rState.counters["peak_kb"] = static_cast<double>(uPeak) / 1024.0;
    a_rState.counters["end_kb"] = static_cast<double>(oVm.GetMemoryUsed()) / 1024.0;
}

void BM_LuaGarbageFrames(benchmark::State& a_rState)
{
    lua_State* pLua = luaL_newstate();
    luaL_openlibs(pLua);
    if (luaL_dostring(pLua, kLuaBenchFrame) != LUA_OK)
    {
        a_rState.SkipWithError("the program does not compile");
        lua_close(pLua);
        return;
    }
    int iPeakKb = 0;
    for (auto _ : a_rState)
    {
        for (int iFrame = 0; iFrame < kBenchFrames; ++iFrame)
        {
            lua_getglobal(pLua, "GameUpdate");
            if (lua_pcall(pLua, 0, 0, 0) != LUA_OK)
            {
                a_rState.SkipWithError("a frame failed");
                lua_close(pLua);
                return;
            }
            const int iKb = lua_gc(pLua, LUA_GCCOUNT, 0);
            if (iKb > iPeakKb)
                iPeakKb = iKb;
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kBenchFrames);
    a_rState.counters["peak_kb"] = iPeakKb;
    a_rState.counters["end_kb"] = lua_gc(pLua, LUA_GCCOUNT, 0);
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
BENCHMARK(BM_ScriptGarbageFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaGarbageFrames)->Unit(benchmark::kMillisecond);
