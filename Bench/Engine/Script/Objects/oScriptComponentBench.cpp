// One frame of a game scene whose script step updates 1,000 script
// components (each writes "time_dt" and "time_current" into its script's
// table and calls its "GameUpdate"), against 1,000 lua_pcall of a Lua 5.4
// function, each after two lua_setfield into its own table. Both sides build
// their scripts once, outside the timed loop; an iteration is one frame.
// pair: BM_ScriptComponentsUpdate1000 | BM_LuaPcallWithTwoFields1000 | <= 3 -- 2.77-2.79x (2.67..2.86, load 13-20, two 5-rep runs; 2.87-2.88 in the same sitting before) since an ended thread's entry in the thread map serves the next thread; 2.94-2.99x (2.55..3.13, load 24, two 5-rep runs; 3.23 and 3.23 (2.81..3.35) in the same sitting before) since an ended thread's stack storage serves the next thread (each component's call made and ended a thread, its 64-slot stack claimed and freed each time); the profile before the map entry: FindSlot 14%, Execute 9%, the table's Get 9% and Set 6%, Grow 5% (the new thread's 64 slots cleared), the name strings' hashing and look-up 12% (_Hash_bytes, the interned-string map, memcmp), free and malloc 6%, EndThread 3%; would close: the three names ("time_dt", "time_current", "GameUpdate") found once per component rather than hashed each call, and the ended thread object kept too; before: 2.9x on one run: field look-ups (FindSlot 15%, Get 5%, Set 5%), the script threads' stack growth (Grow 9%) and the heap

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Common/Files/oResourceRoot.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int kComponents = 1000;
const char* const kScript = "this.n = 0; this.GameUpdate = function() { this.n = this.n + 1; };";
const char* const kLuaScript = "local t = {n = 0}\n"
                               "function t.GameUpdate(self) self.n = self.n + 1 end\n"
                               "return t";

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// A resource root in a temporary folder with "Scripts/Bench.gm".
std::string WriteRoot()
{
    std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-bench-XXXXXX").string();
    std::string sNative = ::mkdtemp(sTemplate.data());
    std::filesystem::create_directories(sNative + "/Scripts");
    std::ofstream(sNative + "/Scripts/Bench.gm") << kScript;
    return sNative;
}

void BM_ScriptComponentsUpdate1000(benchmark::State& a_rState)
{
    StartMetaClasses();
    const std::string sNative = WriteRoot();
    std::string sEngine = sNative + "/";
    for (char& c : sEngine)
        if (c == '/')
            c = '\\';
    oGetResourceRootPath() = oSStringRef(sEngine.c_str());
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    const char* apArgs[] = {"bench", "-usenocache", "-UseNoCookEntries"};
    oSCommandLine oNoArgs;
    oNoArgs.Set(1, apArgs);
    oSCommandLine oArgs;
    oArgs.Set(3, apArgs);
    rArchives.InitWithFolders(oSStringRef(sEngine.c_str()), oSStringRef(sEngine.c_str()), oSStringRef(""), oNoArgs);
    rArchives.ChooseCookingMode(oSStringRef(), oArgs);
    rArchives.LoadArchives(oSStringRef(sEngine.c_str()));
    oSResourceManager::Get().Start();
    {
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        oCGlobalScriptGo* pFirst = nullptr;
        for (int i = 0; i < kComponents; ++i)
        {
            auto* pGo = oTCreateSerializable<oCGlobalScriptGo>();
            pGo->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef("Bench.gm"));
            pLevel->m_oLevel.AddObject(pGo);
            pFirst = pFirst ? pFirst : pGo;
        }
        oScene.Start();
        if (!pFirst->GetComponent().HasLoadedScript())
            a_rState.SkipWithError("the script does not load");
        float fTotal = 0.0f;
        for (auto _ : a_rState)
        {
            fTotal += 1.0f / 60.0f;
            oScene.Frame(oSTime{1.0f / 60.0f, fTotal});
        }
        if (pFirst->Sc_GetIntScriptValue("n") <= 0)
            a_rState.SkipWithError("GameUpdate did not run");
        oScene.Stop();
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    }
    oSResourceManager::Get().ReleaseEverything();
    rArchives.Shutdown();
    oGetResourceRootPath().Reset();
    std::filesystem::remove_all(sNative);
}

void BM_LuaPcallWithTwoFields1000(benchmark::State& a_rState)
{
    lua_State* pLua = luaL_newstate();
    luaL_openlibs(pLua);
    // The tables, each with its own function, in the registry's array.
    int aiTables[kComponents];
    for (int& riTable : aiTables)
    {
        if (luaL_dostring(pLua, kLuaScript) != LUA_OK)
        {
            a_rState.SkipWithError("the program does not compile");
            lua_close(pLua);
            return;
        }
        riTable = luaL_ref(pLua, LUA_REGISTRYINDEX);
    }
    float fTotal = 0.0f;
    for (auto _ : a_rState)
    {
        fTotal += 1.0f / 60.0f;
        for (const int iTable : aiTables)
        {
            lua_rawgeti(pLua, LUA_REGISTRYINDEX, iTable);
            lua_pushnumber(pLua, 1.0 / 60.0);
            lua_setfield(pLua, -2, "time_dt");
            lua_pushnumber(pLua, fTotal);
            lua_setfield(pLua, -2, "time_current");
            lua_getfield(pLua, -1, "GameUpdate");
            lua_pushvalue(pLua, -2);
            if (lua_pcall(pLua, 1, 0, 0) != LUA_OK)
            {
                a_rState.SkipWithError("the program failed");
                lua_close(pLua);
                return;
            }
            lua_pop(pLua, 1);
        }
    }
    lua_close(pLua);
}
} // namespace

BENCHMARK(BM_ScriptComponentsUpdate1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaPcallWithTwoFields1000)->Unit(benchmark::kMicrosecond);
