// The machine: tables, natives, threads, user types, the log, collection,
// and the limits that keep outside scripts from crashing or hanging it.
#include "oScriptTestHelpers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string ScriptTableKeys(const oCScriptTable* a_pTable)
{
    std::string s;
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (a_pTable->Next(oCursor, oKey, oValue))
        s += oKey.ToText() ? oKey.ToText() : std::to_string(oKey.m_iInt);
    return s;
}

oSScriptVar ScriptKey(oCScriptVm& a_rVm, const char* a_pText) { return oSScriptVar::String(a_rVm.AllocString(a_pText)); }
} // namespace

// ---------------------------------------------------------------- tables

TEST(ScriptTable, ReadsWritesAndKeepsInsertionOrderAfterRemovals)
{
    oCScriptVm oVm;
    oCScriptTable* pTable = oVm.AllocTable();
    for (const char* pKey : {"a", "b", "c", "d"})
        ASSERT_TRUE(pTable->Set(ScriptKey(oVm, pKey), oSScriptVar::Int(1)));
    EXPECT_TRUE(pTable->Get("missing").IsNull());
    EXPECT_TRUE(pTable->Get(ScriptKey(oVm, "zz")).IsNull());
    ASSERT_TRUE(pTable->Set(ScriptKey(oVm, "b"), oSScriptVar()));  // removes b
    ASSERT_TRUE(pTable->Set(ScriptKey(oVm, "e"), oSScriptVar::Int(1)));
    ASSERT_TRUE(pTable->Set(ScriptKey(oVm, "c"), oSScriptVar::Int(2))); // rewriting keeps its place
    ASSERT_TRUE(pTable->Set(ScriptKey(oVm, "b"), oSScriptVar::Int(1))); // written again: to the end
    EXPECT_EQ(ScriptTableKeys(pTable), "acdeb");
    EXPECT_EQ(pTable->GetCount(), 5u);
    EXPECT_EQ(pTable->Get("c").m_iInt, 2);
    // Many removals and additions force rebuilds; the order stays.
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(pTable->Set(oSScriptVar::Int(i), oSScriptVar::Int(i)));
        if (i % 3)
        {
            ASSERT_TRUE(pTable->Set(oSScriptVar::Int(i), oSScriptVar()));
        }
    }
    std::vector<int> vInts;
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (pTable->Next(oCursor, oKey, oValue))
        if (oKey.IsInt())
            vInts.push_back(oKey.m_iInt);
    ASSERT_EQ(vInts.size(), 67u);
    for (std::size_t i = 0; i < vInts.size(); ++i)
        EXPECT_EQ(vInts[i], static_cast<int>(i * 3));
    EXPECT_EQ(pTable->GetCount(), 5u + 67u);
}

TEST(ScriptTable, KeysOfEveryTypeAndNumbersKeepTheirType)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run("t = {}; t[1] = \"i\"; t[1.0] = \"f\"; t[-0.0] = \"z\"; t[0.0] = \"z2\"; t[t] = \"self\";"
                       "this.r = t[1] + t[1.0] + t[0.0] + t[t];"), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetText("r"), "ifz2self");
}

// Int keys counted from 0 live in the table's array part; the walk still
// follows insertion order, and keys made by joins find the entries of
// literal keys of the same text (short and long), from scripts and from the
// engine.
TEST(ScriptTable, ArrayPartAndJoinedKeysKeepOrderAndIdentity)
{
    oSScriptFixture oRun;
    const std::string sLong(60, 'k');
    ASSERT_EQ(oRun.Run("t = {}; t[2] = \"c\"; t[0] = \"a\"; t[1] = \"b\"; t[3] = \"d\"; t[1] = null; t[1] = \"B\";"
                       "t[-1] = \"m\"; seen = \"\"; foreach (k and v in t) { seen += v; } this.order = seen;"
                       "u = {}; u[\"ke\" + \"y\"] = 1; u[\"key\"] += 1; u[\"" + sLong + "\"] = 5;"
                       "u[\"" + sLong.substr(0, 30) + "\" + \"" + sLong.substr(30) + "\"] += 1; this.u = u;"
                       "this.n = 0; foreach (k in u) { this.n += 1; }"), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetText("order"), "cadBm");
    oCScriptTable* pU = oRun.Get("u").GetTable();
    ASSERT_NE(pU, nullptr);
    EXPECT_EQ(oRun.GetInt("n"), 2);
    EXPECT_EQ(pU->Get("key").m_iInt, 2);
    EXPECT_EQ(pU->Get(sLong.c_str()).m_iInt, 6);
    // The engine's joined key (a long text it builds) finds the same entry.
    oCScriptString* pJoined = oRun.m_oVm.AdoptString(std::string(sLong));
    EXPECT_EQ(pU->Get(oSScriptVar::String(pJoined)).m_iInt, 6);
}

// A member read under one constant meets different tables, and an entry
// that was removed and written again: the remembered entry never answers
// for the wrong table or a moved key.
TEST(ScriptTable, RememberedEntriesFollowTablesAndMovedKeys)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run(R"(
        get = function(o) { return o.x; };
        put = function(o, v) { o.x = v; };
        a = {x = 1}; b = {y = 0, x = 2};
        s = get(a) * 10 + get(b);
        put(a, 3); put(b, 4);
        s = s * 100 + get(a) * 10 + get(b);
        a.x = null; s = s * 10 + (get(a) == null);
        put(a, 9); a.z = 1; a.x = null; a.x = 7;
        s = s * 10 + get(a);
        global gx = 1; g = function() { return gx; }; s = s * 10 + g();
        global gx = null; global gy = 2; global gx = 5; s = s * 10 + g();
        this.r = s;
    )"), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetInt("r"), ((((12 * 100 + 34) * 10 + 1) * 10 + 7) * 10 + 1) * 10 + 5);
}

TEST(ScriptTable, NullIsNoKeyAndTheEntryLimitRefusesNewKeys)
{
    oSScriptLimits oLimits;
    oLimits.m_uTableEntries = 3;
    oCScriptVm oVm(oLimits);
    oCScriptTable* pTable = oVm.AllocTable();
    EXPECT_FALSE(pTable->Set(oSScriptVar(), oSScriptVar::Int(1)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pTable->Set(oSScriptVar::Int(i), oSScriptVar::Int(i)));
    EXPECT_FALSE(pTable->Set(oSScriptVar::Int(3), oSScriptVar::Int(3)));
    EXPECT_TRUE(pTable->Set(oSScriptVar::Int(2), oSScriptVar::Int(9))); // an existing key still changes
    EXPECT_EQ(pTable->GetCount(), 3u);
    EXPECT_EQ(pTable->Get(oSScriptVar::Int(2)).m_iInt, 9);
}

// The foreach body removes the entry it stands on and others, adds entries
// (enough to rebuild the table under the walk) and collects garbage: the
// walk visits every entry still there exactly once, in order.
TEST(ScriptTable, ForeachBodyThatRemovesAddsAndCollectsWalksExactly)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run(R"(
        t = {};
        for (i = 0; i < 8; i += 1) { t[i] = i; }
        seen = "";
        foreach (k and v in t) {
            seen += k + ",";
            if (k == 1) { t[1] = null; t[2] = null; }
            if (k == 3) { for (j = 100; j < 140; j += 1) { t[j] = j; t[j] = null; } t[8] = 8; }
            if (k == 5) { sysCollectGarbage(); }
        }
        this.r = seen;
    )"), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetText("r"), "0,1,3,4,5,6,7,8,");
}

// ---------------------------------------------------------------- natives

namespace
{
struct oSNativeProbe
{
    int m_iCalls = 0;
    int m_iArgCount = -1;
    oSScriptVar m_oThis;
    oCScriptVm* m_pMachine = nullptr;
};

int ScriptProbeSum(oCScriptVmThread* a_pThread)
{
    oSNativeProbe* pProbe = static_cast<oSNativeProbe*>(a_pThread->GetUserData());
    ++pProbe->m_iCalls;
    pProbe->m_iArgCount = a_pThread->GetArgCount();
    pProbe->m_oThis = a_pThread->GetThis();
    pProbe->m_pMachine = &a_pThread->GetMachine();
    int iSum = 0;
    for (int i = 0; i < a_pThread->GetArgCount(); ++i)
        iSum += a_pThread->GetArg(i).ToInt();
    EXPECT_TRUE(a_pThread->GetArg(a_pThread->GetArgCount()).IsNull());
    a_pThread->PushInt(iSum);
    return 0;
}

int ScriptProbeFail(oCScriptVmThread* a_pThread)
{
    if (a_pThread->GetArgCount() > 0)
        a_pThread->SetError("fail was asked to fail with %d", a_pThread->GetArg(0).ToInt());
    return -1;
}

int ScriptProbeNothing(oCScriptVmThread*) { return 0; }
} // namespace

TEST(ScriptNative, ReadsItsCallAndPushesOneResult)
{
    oSScriptFixture oRun;
    oSNativeProbe oProbe;
    const oSScriptNativeEntry aEntries[] = {{"sum", &ScriptProbeSum, &oProbe}, {"nothing", &ScriptProbeNothing, nullptr}};
    oRun.m_oVm.RegisterFunctions(aEntries, 2);
    ASSERT_EQ(oRun.Run("this.r = sum(1, 2, 3.9); o = {f = sum}; this.m = o.f(5); this.n = nothing() == null;"), 0)
        << oRun.Log();
    EXPECT_EQ(oRun.GetInt("r"), 6);
    EXPECT_EQ(oRun.GetInt("m"), 5);
    EXPECT_EQ(oRun.GetInt("n"), 1);
    EXPECT_EQ(oProbe.m_iCalls, 2);
    EXPECT_EQ(oProbe.m_iArgCount, 1);
    EXPECT_TRUE(oProbe.m_oThis.IsTable());
    EXPECT_NE(oProbe.m_oThis.GetTable(), oRun.m_pThis); // o, not the top level's this
    EXPECT_EQ(oProbe.m_pMachine, &oRun.m_oVm);
}

TEST(ScriptNative, PlainCallGetsTheCallersThis)
{
    oSScriptFixture oRun;
    oSNativeProbe oProbe;
    const oSScriptNativeEntry aEntry = {"sum", &ScriptProbeSum, &oProbe};
    oRun.m_oVm.RegisterFunctions(&aEntry, 1);
    ASSERT_EQ(oRun.Run("sum();"), 0);
    EXPECT_EQ(oProbe.m_oThis.GetTable(), oRun.m_pThis);
}

TEST(ScriptNative, ExceptionEndsTheThreadAndTheLogSaysWhy)
{
    oSScriptFixture oRun;
    const oSScriptNativeEntry aEntry = {"fail", &ScriptProbeFail, nullptr};
    oRun.m_oVm.RegisterFunctions(&aEntry, 1);
    ASSERT_EQ(oRun.Run("this.a = 1;\nfail(7);\nthis.b = 1;", "n.gm"), 0);
    EXPECT_TRUE(oRun.Get("b").IsNull());
    EXPECT_EQ(oRun.Log(), "n.gm(2): run time error: fail was asked to fail with 7\r\n");
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    ASSERT_EQ(oRun.Run("fail();", "m.gm"), 0);
    EXPECT_STREQ(oRun.m_oVm.GetLogEntry(1), "m.gm(1): run time error: 'fail' raised an exception\r\n");
}

TEST(ScriptNative, EngineCallsANativeThroughAFrame)
{
    oSScriptFixture oRun;
    oSNativeProbe oProbe;
    oCScriptFunction* pSum = oRun.m_oVm.AllocNativeFunction("sum", &ScriptProbeSum, &oProbe);
    std::uint32_t uId = 0;
    oCScriptVmThread* pThread = oRun.m_oVm.CreateThread(&uId);
    pThread->Push(oSScriptVar::Table(oRun.m_pThis));
    pThread->Push(oSScriptVar::Function(pSum));
    pThread->PushInt(4);
    pThread->PushInt(5);
    // A native runs inside the frame; being the thread's whole call, it reports Killed.
    ASSERT_EQ(pThread->PushFrame(2), oEScriptThreadState::Killed);
    EXPECT_EQ(pThread->GetTop().m_iInt, 9);
    pThread->SetKilled();
    EXPECT_EQ(oRun.m_oVm.FindThread(uId), nullptr);
    EXPECT_EQ(oProbe.m_oThis.GetTable(), oRun.m_pThis);
}

// ---------------------------------------------------------------- threads

TEST(ScriptThread, StatesOfEndingSuspendingAndKilledThreads)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run(R"(
        this.Finish = function() { this.f = 1; };
        this.Yield = function() { this.y = 1; yield(); this.y = 2; };
        this.Sleep = function() { sleep(1.5); this.s = 2; };
        this.Fail = function() { x = null; x.y = 1; };
        this.Native = sysCollectGarbage;
    )"), 0) << oRun.Log();
    EXPECT_EQ(oRun.Call("Finish"), oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.GetInt("f"), 1);
    EXPECT_EQ(oRun.Call("Fail"), oEScriptThreadState::Exception);
    EXPECT_EQ(oRun.Call("Native"), oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);

    std::uint32_t uYield = 0, uSleep = 0;
    EXPECT_EQ(oRun.Call("Yield", &uYield), oEScriptThreadState::Yielded);
    EXPECT_EQ(oRun.Call("Sleep", &uSleep), oEScriptThreadState::Sleeping);
    // Suspended threads live on, and nothing resumes them.
    ASSERT_NE(oRun.m_oVm.FindThread(uYield), nullptr);
    ASSERT_NE(oRun.m_oVm.FindThread(uSleep), nullptr);
    EXPECT_EQ(oRun.m_oVm.FindThread(uYield)->Run(), oEScriptThreadState::Yielded);
    EXPECT_EQ(oRun.GetInt("y"), 1);
    EXPECT_TRUE(oRun.Get("s").IsNull());
    // A suspended thread's stack is a root.
    oRun.m_oVm.CollectGarbage();
    oRun.m_oVm.KillThread(uYield);
    EXPECT_EQ(oRun.m_oVm.FindThread(uYield), nullptr);
    oRun.m_oVm.FindThread(uSleep)->SetKilled();
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 1u) << oRun.Log(); // the one from Fail
}

// A call from the engine makes and ends a thread each time: every ended
// thread gives its stack's memory back, whether its stack stayed small or
// grew deep (a recursion of 300 calls), and the next one computes as a
// first thread does.
TEST(ScriptThread, ThreadsMadeOneAfterAnotherGiveBackTheirStacksMemory)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run(R"(
        global deep = function(n) { if (n == 0) { return 0; } return 1 + deep(n - 1); };
        this.Small = function() { this.s = 1 + 2; };
        this.Deep = function() { this.d = deep(300); };
    )"), 0) << oRun.Log();
    // Each name and field is made by its first call.
    ASSERT_EQ(oRun.Call("Small"), oEScriptThreadState::Killed) << oRun.Log();
    ASSERT_EQ(oRun.Call("Deep"), oEScriptThreadState::Killed) << oRun.Log();
    const std::size_t uStart = oRun.m_oVm.GetMemoryUsed();
    for (const char* pName : {"Small", "Small", "Deep", "Small", "Deep", "Deep", "Small"})
    {
        oRun.m_pThis->Set(oSScriptVar::String(oRun.m_oVm.AllocString("s")), oSScriptVar::Int(0));
        oRun.m_pThis->Set(oSScriptVar::String(oRun.m_oVm.AllocString("d")), oSScriptVar::Int(0));
        ASSERT_EQ(oRun.Call(pName), oEScriptThreadState::Killed) << pName << ": " << oRun.Log();
        EXPECT_EQ(oRun.m_oVm.GetMemoryUsed(), uStart) << pName;
        EXPECT_EQ(oRun.GetInt(pName[0] == 'S' ? "s" : "d"), pName[0] == 'S' ? 3 : 300) << pName;
    }
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
}

TEST(ScriptThread, FrameOfANonFunctionEndsInException)
{
    oSScriptFixture oRun;
    oCScriptVmThread* pThread = oRun.m_oVm.CreateThread();
    pThread->Push(oSScriptVar::Table(oRun.m_pThis));
    pThread->PushInt(3);
    EXPECT_EQ(pThread->PushFrame(0), oEScriptThreadState::Exception);
    EXPECT_EQ(pThread->Run(), oEScriptThreadState::Exception); // frees it
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    EXPECT_EQ(oRun.Log(), "run time error: call of a int, not a function\r\n");
}

namespace
{
struct oSKillProbe
{
    std::uint32_t m_uVictim = 0;
    oSScriptFixture* m_pRun = nullptr;
    oEScriptThreadState m_eInner = oEScriptThreadState::Running;
};

int ScriptKillById(oCScriptVmThread* a_pThread)
{
    oSKillProbe* pProbe = static_cast<oSKillProbe*>(a_pThread->GetUserData());
    a_pThread->GetMachine().KillThread(a_pThread->GetArg(0).IsNull() ? pProbe->m_uVictim : a_pThread->GetId());
    return 0;
}

// Runs this.Inner on a new thread from inside a native, as an engine call
// made from a script would.
int ScriptRunInner(oCScriptVmThread* a_pThread)
{
    oSKillProbe* pProbe = static_cast<oSKillProbe*>(a_pThread->GetUserData());
    pProbe->m_uVictim = a_pThread->GetId();
    pProbe->m_eInner = pProbe->m_pRun->Call("Inner");
    // The machine refuses to reset under a running thread.
    EXPECT_FALSE(a_pThread->GetMachine().Reset());
    return 0;
}
} // namespace

// Natives kill their own thread, a suspended one, and (from a nested run)
// the thread that started them: no thread is freed while it runs.
TEST(ScriptThread, NativesKillingThreadsWhileTheyRun)
{
    oSScriptFixture oRun;
    oSKillProbe oProbe;
    oProbe.m_pRun = &oRun;
    const oSScriptNativeEntry aEntries[] = {{"kill", &ScriptKillById, &oProbe}, {"runInner", &ScriptRunInner, &oProbe}};
    oRun.m_oVm.RegisterFunctions(aEntries, 2);
    ASSERT_EQ(oRun.Run(R"(
        this.Self = function() { this.a = 1; kill(1); this.a = 2; };
        this.Other = function() { kill(); this.b = 1; };
        this.Waiter = function() { yield(); };
        this.Outer = function() { runInner(); this.c = 1; };
        this.Inner = function() { kill(); this.d = 1; };
    )"), 0) << oRun.Log();
    EXPECT_EQ(oRun.Call("Self"), oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.GetInt("a"), 1);

    std::uint32_t uWaiter = 0;
    ASSERT_EQ(oRun.Call("Waiter", &uWaiter), oEScriptThreadState::Yielded);
    oProbe.m_uVictim = uWaiter;
    EXPECT_EQ(oRun.Call("Other"), oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.GetInt("b"), 1);
    EXPECT_EQ(oRun.m_oVm.FindThread(uWaiter), nullptr);

    EXPECT_EQ(oRun.Call("Outer"), oEScriptThreadState::Killed);
    EXPECT_EQ(oProbe.m_eInner, oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.GetInt("d"), 1);       // the inner thread went on
    EXPECT_TRUE(oRun.Get("c").IsNull()); // the outer one stopped when control came back
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
}

// ---------------------------------------------------------------- user types

namespace
{
struct oSVec
{
    float x = 0, y = 0;
};

int ScriptVecGetDot(oCScriptVmThread*, oSScriptVar* a_pOperands)
{
    oSVec* pVec = static_cast<oSVec*>(a_pOperands[0].GetUser()->GetPointer());
    const std::string sKey = a_pOperands[1].ToText();
    a_pOperands[0] = sKey == "x" ? oSScriptVar::Float(pVec->x) : sKey == "y" ? oSScriptVar::Float(pVec->y) : oSScriptVar();
    return 0;
}

int ScriptVecSetDot(oCScriptVmThread* a_pThread, oSScriptVar* a_pOperands)
{
    oSVec* pVec = static_cast<oSVec*>(a_pOperands[0].GetUser()->GetPointer());
    const std::string sKey = a_pOperands[2].ToText();
    if (sKey != "x" && sKey != "y")
    {
        a_pThread->SetError("a vector has no member '%s'", sKey.c_str());
        return -1;
    }
    (sKey == "x" ? pVec->x : pVec->y) = a_pOperands[1].ToFloat();
    return 0;
}

int ScriptVecAdd(oCScriptVmThread*, oSScriptVar* a_pOperands)
{
    // vec + number: the sum of the coordinates and the number.
    oSVec* pVec = static_cast<oSVec*>(a_pOperands[0].GetUser()->GetPointer());
    a_pOperands[0] = oSScriptVar::Float(pVec->x + pVec->y + a_pOperands[1].ToFloat());
    return 0;
}

int ScriptVecLength(oCScriptVmThread* a_pThread)
{
    oSVec* pVec = static_cast<oSVec*>(a_pThread->GetThis().GetUser()->GetPointer());
    a_pThread->PushFloat(pVec->x * pVec->x + pVec->y * pVec->y);
    return 0;
}

int ScriptStringLength(oCScriptVmThread* a_pThread)
{
    a_pThread->PushInt(static_cast<std::int32_t>(a_pThread->GetThis().GetString()->GetLength()));
    return 0;
}
} // namespace

TEST(ScriptUserType, TypesInCreationOrderWithUserDataMethodsAndOperators)
{
    oSScriptFixture oRun;
    oCScriptVm& rVm = oRun.m_oVm;
    int iMeta = 0;
    const std::uint32_t uVec = rVm.CreateUserType("Vec");
    const std::uint32_t uOther = rVm.CreateUserType("Other");
    EXPECT_EQ(uVec, oSCRIPT_FIRST_USER_TYPE);
    EXPECT_EQ(uOther, oSCRIPT_FIRST_USER_TYPE + 1);
    EXPECT_EQ(rVm.CreateUserType("Vec"), uVec);
    EXPECT_EQ(rVm.FindType("Other"), uOther);
    EXPECT_EQ(rVm.FindType("string"), static_cast<std::uint32_t>(oSCRIPT_STRING));
    EXPECT_EQ(rVm.FindType("nope"), static_cast<std::uint32_t>(oSCRIPT_NULL));
    EXPECT_STREQ(rVm.GetTypeName(uVec), "Vec");
    rVm.SetTypeUserData(uVec, &iMeta);
    EXPECT_EQ(rVm.GetTypeUserData(uVec), &iMeta);
    rVm.SetTypeOperator(uVec, oEScriptOperator::GetDot, &ScriptVecGetDot);
    rVm.SetTypeOperator(uVec, oEScriptOperator::SetDot, &ScriptVecSetDot);
    rVm.SetTypeOperator(uVec, oEScriptOperator::Add, &ScriptVecAdd);
    const oSScriptNativeEntry aVecMethods[] = {{"LengthSquared", &ScriptVecLength, nullptr}};
    ASSERT_TRUE(rVm.RegisterTypeFunctions(uVec, aVecMethods, 1));
    const oSScriptNativeEntry aStringMethods[] = {{"Length", &ScriptStringLength, nullptr}};
    ASSERT_TRUE(rVm.RegisterTypeFunctions(oSCRIPT_STRING, aStringMethods, 1));
    EXPECT_FALSE(rVm.RegisterTypeFunctions(999, aStringMethods, 1));

    oSVec oVec{3, 4};
    oCScriptUserObject* pObject = rVm.AllocUserObject(&oVec, uVec);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(rVm.AllocUserObject(&oVec, oSCRIPT_TABLE), nullptr);
    oRun.m_pThis->Set(ScriptKey(rVm, "v"), oSScriptVar::User(pObject));
    ASSERT_EQ(oRun.Run(R"(
        v = this.v;
        this.x = v.x;
        v.y = 10;
        this.len = v.LengthSquared();
        this.sum = v + 1;
        this.missing = v.nothing == null;
        this.slen = "abcd".Length();
        v.z = 1;
    )", "u.gm"), 0);
    EXPECT_EQ(oRun.Get("x").m_fFloat, 3.0f);
    EXPECT_EQ(oVec.y, 10.0f);
    EXPECT_EQ(oRun.Get("len").m_fFloat, 109.0f);
    EXPECT_EQ(oRun.Get("sum").m_fFloat, 14.0f);
    EXPECT_EQ(oRun.GetInt("missing"), 1);
    EXPECT_EQ(oRun.GetInt("slen"), 4);
    EXPECT_EQ(oRun.Log(), "u.gm(9): run time error: a vector has no member 'z'\r\n");
    EXPECT_EQ(oRun.Get("v").m_uType, uVec);
}

// ---------------------------------------------------------------- log

TEST(ScriptLog, EntriesEndWithCrLfAndAFullLogSaysSoOnce)
{
    oSScriptLimits oLimits;
    oLimits.m_uLogEntries = 3;
    oCScriptVm oVm(oLimits);
    for (int i = 0; i < 10; ++i)
        oVm.Log("entry %d", i);
    ASSERT_EQ(oVm.GetLogCount(), 4u);
    EXPECT_STREQ(oVm.GetLogEntry(0), "entry 0\r\n");
    EXPECT_STREQ(oVm.GetLogEntry(2), "entry 2\r\n");
    EXPECT_STREQ(oVm.GetLogEntry(3), "log full: later entries are dropped\r\n");
    EXPECT_EQ(oVm.GetLogEntry(4), nullptr);
    ASSERT_TRUE(oVm.Reset());
    EXPECT_EQ(oVm.GetLogCount(), 0u);
    oVm.Log("again");
    EXPECT_EQ(oVm.GetLogCount(), 1u);
}

// ---------------------------------------------------------------- collection

TEST(ScriptCollection, OnlyOnRequestAndKeepsWhatRootsReach)
{
    oSScriptFixture oRun;
    oCScriptVm& rVm = oRun.m_oVm;
    ASSERT_EQ(oRun.Run(R"(
        global kept = {name = "kept" + 1};
        this.held = {inner = {deep = "deep" + 2}};
        for (i = 0; i < 100; i += 1) { garbage = {i, "g" + i}; }
    )"), 0) << oRun.Log();
    const std::uint32_t uBefore = rVm.GetObjectCount();
    // Nothing was collected while the script ran: its garbage is below the
    // amount that makes a run collect by itself.
    EXPECT_GT(uBefore, 200u);
    rVm.SetCollectionEnabled(false);
    rVm.CollectGarbage();
    EXPECT_EQ(rVm.GetObjectCount(), uBefore);
    rVm.SetCollectionEnabled(true);
    rVm.CollectGarbage();
    EXPECT_LT(rVm.GetObjectCount(), uBefore - 150);
    // Globals and the rooted `this` keep everything they reach.
    EXPECT_EQ(std::string(rVm.GetGlobals()->Get("kept").GetTable()->Get("name").ToText()), "kept1");
    EXPECT_EQ(std::string(oRun.Get("held").GetTable()->Get("inner").GetTable()->Get("deep").ToText()), "deep2");
    // A permanent string survives unreferenced.
    oCScriptString* pKey = rVm.AllocPermanentString("GameUpdate");
    rVm.CollectGarbage();
    EXPECT_EQ(rVm.AllocPermanentString("GameUpdate"), pKey);
    EXPECT_TRUE(pKey->IsPermanent());
}

// Engine-held tables are roots until released: a script's collection must
// not free the table of a context that holds it between calls.
TEST(ScriptCollection, ScriptCollectionKeepsEngineRootedTableUntilReleased)
{
    oCScriptVm oVm;
    oCScriptTable* pContext = oVm.AllocTable();
    oVm.AddRoot(pContext);
    oVm.AddRoot(pContext); // counted
    ASSERT_EQ(oVm.Execute("this.GameUpdate = function() { if (this.n == null) { this.n = 0; } this.n += 1; sysCollectGarbage(); };"
                          "this.data = {\"x\" + 1};",
                          "ctx.gm", oSScriptVar::Table(pContext), true, nullptr),
              0);
    // Another context's script collects while this one's table is held only by the engine.
    ASSERT_EQ(oVm.Execute("sysCollectGarbage();", "other.gm", oSScriptVar(), true, nullptr), 0);
    for (int i = 0; i < 2; ++i)
    {
        oCScriptVmThread* pThread = oVm.CreateThread();
        pThread->Push(oSScriptVar::Table(pContext));
        pThread->Push(pContext->Get("GameUpdate"));
        ASSERT_EQ(pThread->PushFrame(0), oEScriptThreadState::Running);
        EXPECT_EQ(pThread->Run(), oEScriptThreadState::Killed);
    }
    EXPECT_EQ(pContext->Get("n").m_iInt, 2);
    EXPECT_STREQ(pContext->Get("data").GetTable()->Get(oSScriptVar::Int(0)).ToText(), "x1");
    EXPECT_EQ(oVm.GetLogCount(), 0u);
    // Released once, still held once; released twice, collected.
    const std::uint32_t uCount = oVm.GetObjectCount();
    oVm.ReleaseRoot(pContext);
    oVm.CollectGarbage();
    EXPECT_EQ(oVm.GetObjectCount(), uCount);
    oVm.ReleaseRoot(pContext);
    oVm.CollectGarbage();
    EXPECT_LT(oVm.GetObjectCount(), uCount - 3); // the table, its function, its data and "x1"
}

TEST(ScriptCollection, ResetFreesEverythingAndReinstallsTheMachineLibrary)
{
    oSScriptFixture oRun;
    oCScriptVm& rVm = oRun.m_oVm;
    const std::uint32_t uFresh = oCScriptVm().GetObjectCount();
    rVm.CreateUserType("T");
    ASSERT_EQ(oRun.Run("global g = {1, 2, 3}; yield();"), 0);
    rVm.Log("an error");
    EXPECT_EQ(rVm.GetThreadCount(), 1u);
    ASSERT_TRUE(rVm.Reset());
    EXPECT_EQ(rVm.GetThreadCount(), 0u);
    EXPECT_EQ(rVm.GetLogCount(), 0u);
    EXPECT_EQ(rVm.GetObjectCount(), uFresh);
    EXPECT_EQ(rVm.FindType("T"), static_cast<std::uint32_t>(oSCRIPT_NULL));
    EXPECT_TRUE(rVm.GetGlobals()->Get("g").IsNull());
    EXPECT_TRUE(rVm.GetGlobals()->Get("sysCollectGarbage").IsFunction());
    // The old `this` went with the reset: run on a fresh table.
    oCScriptTable* pThis = rVm.AllocTable();
    ASSERT_EQ(rVm.Execute("this.ok = 1;", "r.gm", oSScriptVar::Table(pThis), true, nullptr), 0);
    EXPECT_EQ(pThis->Get("ok").m_iInt, 1);
}

// A level script's update makes garbage every frame while what it keeps
// stays the same: the machine collects as the frames run, so the memory it
// uses stays flat and no frame is refused. Without those collections the
// cap below is reached within about 15,000 frames. In the second case what
// is live is more than half the cap: the collections come from the cap
// itself, before an allocation would be refused.
TEST(ScriptCollection, GarbageEveryFrameKeepsMemoryFlatOver100000Frames)
{
    struct oSCase
    {
        const char* m_pName;
        std::size_t m_uLiveBytes;
        std::size_t m_uCap;
    };
    const oSCase aCases[] = {
        {"SmallLiveSet", 0, std::size_t(16) << 20},
        {"LiveSetOverHalfTheCap", std::size_t(7) << 20, std::size_t(10) << 20},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSScriptLimits oLimits;
        oLimits.m_uMemoryBytes = rCase.m_uCap;
        oSScriptFixture oRun(oLimits);
        oCScriptVm& rVm = oRun.m_oVm;
        // What the script keeps: a few large strings (few objects to mark).
        oCScriptTable* pKept = rVm.AllocTable();
        oRun.m_pThis->Set(oSScriptVar::String(rVm.AllocString("kept")), oSScriptVar::Table(pKept));
        for (std::size_t i = 0; i * (512u << 10) < rCase.m_uLiveBytes; ++i)
            pKept->Set(oSScriptVar::Int(static_cast<std::int32_t>(i)),
                       oSScriptVar::String(rVm.AdoptString(std::string(512u << 10, 'k'))));
        oRun.m_pThis->Set(oSScriptVar::String(rVm.AllocString("base")),
                          oSScriptVar::String(rVm.AdoptString(std::string(1000, 'b'))));
        ASSERT_EQ(oRun.Run("this.n = 0;"
                           "this.GameUpdate = function() { s = this.base + this.n; t = {a = s, b = s + \"!\"}; "
                           "this.n += 1; };"),
                  0)
            << oRun.Log();
        const std::size_t uStart = rVm.GetMemoryUsed();
        std::size_t uPeak = 0;
        int iFrame = 0;
        for (; iFrame < 100000; ++iFrame)
        {
            if (oRun.Call("GameUpdate") != oEScriptThreadState::Killed)
                break;
            uPeak = std::max(uPeak, rVm.GetMemoryUsed());
        }
        EXPECT_EQ(iFrame, 100000) << oRun.Log();
        EXPECT_EQ(oRun.GetInt("n"), 100000);
        EXPECT_EQ(rVm.GetLogCount(), 0u) << oRun.Log();
        EXPECT_GT(rVm.GetCollectionCount(), 10u);
        // Flat: within the collector's slack above what was live at the start.
        EXPECT_LE(uPeak, std::min(rCase.m_uCap, uStart + 2 * oSCRIPT_COLLECT_MIN_BYTES + uStart)) << uStart;
        EXPECT_EQ(rVm.GetThreadCount(), 0u);
        // What the script keeps was kept.
        EXPECT_EQ(oRun.Get("base").GetString()->GetLength(), 1000u);
        EXPECT_EQ(pKept->GetCount(), static_cast<std::uint32_t>((rCase.m_uLiveBytes + (512u << 10) - 1) / (512u << 10)));
    }
}

// Building a text by joining: every join's result but the last is garbage
// (hundreds of megabytes for 20,000 pieces, past the default cap), yet the
// text itself stays small.
TEST(ScriptCollection, TwentyThousandPieceJoinRunsUnderTheDefaultCap)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run("s = \"\"; for (i = 0; i < 20000; i += 1) { s = s + (\"piece\" + i + \";\"); } this.r = s;"), 0)
        << oRun.Log();
    std::string sExpected;
    for (int i = 0; i < 20000; ++i)
        sExpected += "piece" + std::to_string(i) + ";";
    EXPECT_EQ(oRun.GetText("r"), sExpected) << oRun.Log();
    EXPECT_EQ(oRun.m_oVm.GetMemoryRefusalCount(), 0u);
    EXPECT_GT(oRun.m_oVm.GetCollectionCount(), 0u);
}

// A script that truly holds more than the cap is refused after a collection
// found nothing to free; what it held goes once nothing reaches it, and the
// machine runs scripts again.
TEST(ScriptCollection, LiveDataPastTheCapIsRefusedAndTheMachineRecovers)
{
    oSScriptLimits oLimits;
    oLimits.m_uMemoryBytes = std::size_t(4) << 20;
    oSScriptFixture oRun(oLimits);
    ASSERT_EQ(oRun.Run("this.Hoard = function() { this.t = {}; for (i = 0; ; i += 1) { this.t[i] = \"x\" + i; } };"), 0);
    EXPECT_EQ(oRun.Call("Hoard"), oEScriptThreadState::Exception);
    EXPECT_NE(oRun.Log().find("memory limit of 4194304 bytes reached"), std::string::npos) << oRun.Log();
    EXPECT_EQ(oRun.m_oVm.GetMemoryRefusalCount(), 1u);
    EXPECT_GT(oRun.m_oVm.GetMemoryUsed(), std::size_t(3) << 20);
    oRun.m_oVm.ClearLog();
    // Its owner drops what it held: the next run collects it and goes on.
    oRun.m_pThis->Set(oSScriptVar::String(oRun.m_oVm.AllocString("t")), oSScriptVar());
    ASSERT_EQ(oRun.Run("this.t = {}; for (i = 0; i < 20000; i += 1) { this.t[i] = \"y\" + i; }"), 0);
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
    EXPECT_EQ(oRun.Get("t").GetTable()->GetCount(), 20000u);
    EXPECT_EQ(oRun.m_oVm.GetMemoryRefusalCount(), 1u);
}

// ---------------------------------------------------------------- limits

namespace
{
struct oSLimitCase
{
    const char* m_pName;
    std::string m_sSource;
    const char* m_pMessage;
};

std::string ScriptRepeat(const char* a_pText, int a_iCount)
{
    std::string s;
    for (int i = 0; i < a_iCount; ++i)
        s += a_pText;
    return s;
}
} // namespace

TEST(ScriptLimits, EachEndsTheCompileOrRunWithALogEntry)
{
    oSScriptLimits oLimits;
    oLimits.m_uStepBudget = 100000;
    oLimits.m_uCallDepth = 50;
    oLimits.m_uNesting = 64;
    oLimits.m_uStringBytes = 1000;
    oLimits.m_uTableEntries = 100;
    oLimits.m_uMemoryBytes = 1u << 20;
    const oSLimitCase aCases[] = {
        {"Steps", "while (1) { }", "run time error: step budget of 100000 steps used up"},
        {"StepsInRecursionFreeLoop", "for (;;) { x = 1; }", "step budget of 100000 steps used up"},
        {"CallDepth", "global f = function() { f(); }; f();", "run time error: calls nested deeper than 50"},
        {"Parentheses", ScriptRepeat("(", 100000) + "1" + ScriptRepeat(")", 100000) + ";", "error: nesting deeper than 64"},
        {"Blocks", ScriptRepeat("{", 100000) + ScriptRepeat("}", 100000), "error: nesting deeper than 64"},
        {"Ifs", ScriptRepeat("if (1) ", 100000) + "x = 1;", "error: nesting deeper than 64"},
        {"Unary", "x = " + ScriptRepeat("-", 100000) + "1;", "error: nesting deeper than 64"},
        {"Members", "x = t" + ScriptRepeat(".a", 100000) + ";", "error: expression deeper than 64"},
        {"Functions", ScriptRepeat("f = function() {", 100000), "error: nesting deeper than 64"},
        {"Tables", "x = " + ScriptRepeat("{", 100000), "error: nesting deeper than 64"},
        // Chains inside arguments and items: each chain is shallow, together deep.
        {"ChainsInArguments", "x = " + ScriptRepeat("f(1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + ", 40) + "1" + ScriptRepeat(")", 40) + ";",
         "error: nesting deeper than 64"},
        {"ChainsInItems", "x = " + ScriptRepeat("{1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + ", 40) + "1" + ScriptRepeat("}", 40) + ";",
         "error: nesting deeper than 64"},
        {"StringSize", "s = \"x\"; while (1) { s = s + s; }", "run time error: a string of 1024 bytes is over the limit of 1000"},
        {"TableSize", "t = {}; i = 0; while (1) { t[i] = i; i += 1; }", "run time error: a table holds no more than 100 entries"},
        {"Memory", "global all = {}; i = 0; while (1) { all[i] = {}; i += 1; if (i == 90) { all = {prev = all}; i = 0; } }",
         "memory limit of 1048576 bytes reached"},
    };
    for (const oSLimitCase& rCase : aCases)
    {
        oSScriptFixture oRun(oLimits);
        oRun.Run(rCase.m_sSource, "lim.gm");
        ASSERT_EQ(oRun.m_oVm.GetLogCount(), 1u) << rCase.m_pName << ": " << oRun.Log();
        const std::string sEntry = oRun.m_oVm.GetLogEntry(0);
        EXPECT_NE(sEntry.find(rCase.m_pMessage), std::string::npos) << rCase.m_pName << ": " << sEntry;
        EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u) << rCase.m_pName;
    }
}

// Mended: the compiler counted one level per operator along a chain, so an
// ordinary sum of 201 terms or an "else if" chain of 200 arms was refused as
// too deep. Chains now nest one deep whatever their length; what nests
// (brackets, operands inside operands) still meets the limit.
TEST(ScriptLimits, LongChainsCompileWhileDeepNestingIsStillRefused)
{
    oSScriptFixture oRun; // the default nesting limit (200)
    std::string sSum = "this.sum = 1";
    for (int i = 2; i <= 1000; ++i)
        sSum += " + " + std::to_string(i);
    std::string sMixed = "this.mixed = 0";
    for (int i = 1; i <= 1000; ++i)
        sMixed += (i % 2 ? " + " : " - ") + std::to_string(i) + " * 2";
    std::string sLogic = "this.all = 1";
    for (int i = 0; i < 1000; ++i)
        sLogic += i % 2 ? " && 1" : " || 0";
    std::string sIf = "x = 299; if (x == 0) { this.arm = 0; }";
    for (int i = 1; i < 300; ++i)
        sIf += " else if (x == " + std::to_string(i) + ") { this.arm = " + std::to_string(i) + "; }";
    sIf += " else { this.arm = -1; }";
    ASSERT_EQ(oRun.Run(sSum + ";\n" + sMixed + ";\n" + sLogic + ";\n" + sIf), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetInt("sum"), 500500);
    EXPECT_EQ(oRun.GetInt("mixed"), -1000); // 500 pairs of (2i - 1) * 2 - 2i * 2
    EXPECT_EQ(oRun.GetInt("all"), 1);
    EXPECT_EQ(oRun.GetInt("arm"), 299);
    // Every arm and the last else are reached.
    ASSERT_EQ(oRun.Run("this.F = function(x) { " + sIf.substr(sIf.find("if")) + " return this.arm; };"), 0) << oRun.Log();
    ASSERT_EQ(oRun.Run("this.s = 0; for (i = 0; i < 300; i += 1) { this.s += this.F(i); } this.last = this.F(300);"), 0);
    EXPECT_EQ(oRun.GetInt("s"), 299 * 300 / 2);
    EXPECT_EQ(oRun.GetInt("last"), -1);
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
    // Nesting is refused as before: brackets, an if in an if, operands in operands.
    const std::string aDeep[] = {
        "x = " + ScriptRepeat("(1 + ", 201) + "1" + ScriptRepeat(")", 201) + ";",
        ScriptRepeat("if (1) ", 201) + "x = 1;",
        "x = 1" + ScriptRepeat(" + t[1", 201) + ScriptRepeat("]", 201) + ";",
        "if (0) { } else { " + ScriptRepeat("if (0) { } else { ", 201) + ScriptRepeat("}", 202),
    };
    for (const std::string& rDeep : aDeep)
    {
        oSScriptFixture oDeep;
        EXPECT_EQ(oDeep.Run(rDeep), 1) << rDeep.substr(0, 40);
        EXPECT_NE(oDeep.Log().find("deeper than 200"), std::string::npos) << oDeep.Log();
    }
}

namespace
{
// Runs this.Again on a new thread from inside itself: runs nested in natives.
int ScriptRecurseRun(oCScriptVmThread* a_pThread)
{
    static_cast<oSScriptFixture*>(a_pThread->GetUserData())->Call("Again");
    return 0;
}
} // namespace

TEST(ScriptLimits, RunsNestedInNativesStopAtTheirLimit)
{
    oSScriptLimits oLimits;
    oLimits.m_uRunNesting = 8;
    oSScriptFixture oRun(oLimits);
    const oSScriptNativeEntry aEntry = {"again", &ScriptRecurseRun, &oRun};
    oRun.m_oVm.RegisterFunctions(&aEntry, 1);
    ASSERT_EQ(oRun.Run("this.depth = 0; this.Again = function() { this.depth += 1; again(); };"), 0);
    EXPECT_EQ(oRun.Call("Again"), oEScriptThreadState::Killed);
    EXPECT_EQ(oRun.GetInt("depth"), 4); // each level is a run and a native call
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 1u) << oRun.Log();
    EXPECT_NE(oRun.Log().find("nested deeper than 8"), std::string::npos) << oRun.Log();
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
}

// Work done outside the instructions spends the step budget: a loop of few
// instructions whose every turn collects a large heap, joins or compares
// long strings, or looks a table up by a long key stops with the budget.
// Each loop would otherwise finish its 1,000 turns (and a loop without an
// end would run for hours on the main thread).
TEST(ScriptLimits, NativeHeavyLoopsAreStoppedByTheStepBudget)
{
    const char* const aLoops[] = {
        "for (i = 0; i < 1000; i += 1) { sysCollectGarbage(); this.n = i; }",
        "for (i = 0; i < 1000; i += 1) { t = this.long + \"x\"; this.n = i; }",
        "for (i = 0; i < 1000; i += 1) { b = this.long == this.twin; this.n = i; }",
        "for (i = 0; i < 1000; i += 1) { b = this.long < this.twin; this.n = i; }",
        "t = {}; t[this.long] = 1; for (i = 0; i < 1000; i += 1) { b = t[this.twin]; this.n = i; }",
    };
    for (const char* pLoop : aLoops)
    {
        SCOPED_TRACE(pLoop);
        oSScriptLimits oLimits;
        oLimits.m_uStepBudget = 200000;
        oSScriptFixture oRun(oLimits);
        oCScriptVm& rVm = oRun.m_oVm;
        // A heap of 100,000 entries, and two long strings of one text.
        oCScriptTable* pHeap = rVm.AllocTable();
        for (int i = 0; i < 100000; ++i)
            pHeap->Set(oSScriptVar::Int(i), oSScriptVar::Int(i));
        oRun.m_pThis->Set(oSScriptVar::String(rVm.AllocString("heap")), oSScriptVar::Table(pHeap));
        oRun.m_pThis->Set(oSScriptVar::String(rVm.AllocString("long")),
                          oSScriptVar::String(rVm.AdoptString(std::string(256u << 10, 'l'))));
        oRun.m_pThis->Set(oSScriptVar::String(rVm.AllocString("twin")),
                          oSScriptVar::String(rVm.AdoptString(std::string(256u << 10, 'l'))));
        ASSERT_EQ(oRun.Run(std::string("this.Loop = function() { ") + pLoop + " };"), 0) << oRun.Log();
        EXPECT_EQ(oRun.Call("Loop"), oEScriptThreadState::Exception);
        EXPECT_NE(oRun.Log().find("step budget of 200000 steps used up"), std::string::npos) << oRun.Log();
        const oSScriptVar oTurns = oRun.Get("n");
        EXPECT_TRUE(oTurns.IsNull() || oTurns.m_iInt < 500) << oTurns.m_iInt;
    }
}

// A time budget stops a run however its steps are spent.
TEST(ScriptLimits, TheTimeBudgetStopsARun)
{
    oSScriptLimits oLimits;
    oLimits.m_uTimeBudgetMs = 20;
    oSScriptFixture oRun(oLimits);
    ASSERT_EQ(oRun.Run("this.Spin = function() { while (1) { } };"), 0);
    EXPECT_EQ(oRun.Call("Spin"), oEScriptThreadState::Exception);
    EXPECT_NE(oRun.Log().find("time budget of 20 ms used up"), std::string::npos) << oRun.Log();
}

namespace
{
struct oSNestedLoopProbe
{
    oSScriptFixture* m_pRun = nullptr;
    int m_iCalls = 0;
    int m_iLevel = 0;
};

// Runs this.Loop again, two levels deep at most.
int ScriptNestedLoop(oCScriptVmThread* a_pThread)
{
    oSNestedLoopProbe* pProbe = static_cast<oSNestedLoopProbe*>(a_pThread->GetUserData());
    ++pProbe->m_iCalls;
    if (pProbe->m_iLevel < 2)
    {
        ++pProbe->m_iLevel;
        pProbe->m_pRun->Call("Loop");
        --pProbe->m_iLevel;
    }
    return 0;
}
} // namespace

// Runs that natives start inside a run spend the outer run's budget: with a
// budget of their own, each level of nesting would multiply the work (here
// 100 turns per level and three levels: more than 10,000 calls on a budget of
// 10,000 steps, and a hang with a few more levels).
TEST(ScriptLimits, NestedRunsShareTheOuterRunsStepBudget)
{
    oSScriptLimits oLimits;
    oLimits.m_uStepBudget = 10000;
    oLimits.m_uRunNesting = 8;
    oSScriptFixture oRun(oLimits);
    oSNestedLoopProbe oProbe;
    oProbe.m_pRun = &oRun;
    const oSScriptNativeEntry aEntry = {"nested", &ScriptNestedLoop, &oProbe};
    oRun.m_oVm.RegisterFunctions(&aEntry, 1);
    ASSERT_EQ(oRun.Run("this.Loop = function() { for (i = 0; i < 100; i += 1) { nested(); } };"), 0);
    oProbe.m_iLevel = 1;
    oRun.Call("Loop");
    EXPECT_LT(oProbe.m_iCalls, 10000);
    EXPECT_NE(oRun.Log().find("step budget of 10000 steps used up"), std::string::npos) << oRun.Log();
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
}
