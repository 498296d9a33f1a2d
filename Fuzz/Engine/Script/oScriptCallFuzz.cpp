// Fuzzes script calls of reflected methods through the bridge: the input
// picks a method of a scriptable class and the script values passed to it
// (nulls, ints, floats, strings, tables, the kit's Vector3 and array, objects
// of the class, forgotten objects, in any count), and calls it as a script
// call does. A call must either run its method once and leave no log entry,
// or end in a script exception with exactly one log entry, having run
// nothing when an argument was refused.
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/Script/oScriptLibraries.h"
#include "Platform/Script/oScriptKit.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A scriptable class with a method of every accepted parameter type; each
// call counts.
class oCScriptFuzzTarget
{
    oMETA_CLASS_DECLARE(oCScriptFuzzTarget);

public:
    virtual ~oCScriptFuzzTarget() { oScriptForgetObject(this); }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Sc_Numbers(bool, int a_i, unsigned int a_u, float a_f)
    {
        ++m_iCalls;
        m_fSum += static_cast<float>(a_i) + static_cast<float>(a_u) + a_f;
    }
    std::uint32_t Sc_Length(const char* a_szText)
    {
        ++m_iCalls;
        return static_cast<std::uint32_t>(std::strlen(a_szText));
    }
    oCTypedPtr Sc_Echo(oCTypedPtr a_oPtr)
    {
        ++m_iCalls;
        return a_oPtr;
    }
    oCScriptFuzzTarget* Sc_Pick(oCScriptFuzzTarget* a_pOther)
    {
        ++m_iCalls;
        return a_pOther ? a_pOther : this;
    }
    int Sc_Count() const
    {
        ++m_iCalls;
        return m_iCalls;
    }

    mutable int m_iCalls = 0;
    float m_fSum = 0.0f;
};

oMETA_CLASS_DEFINE_CONCRETE(oCScriptFuzzTarget, 0x7E5C0101, oCNullClass, oEMetaRoute::Virtual)

void oCScriptFuzzTarget::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptFuzzTarget;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, void, bool, int, unsigned int, float>(0, "Sc_Numbers", &C::Sc_Numbers, "B", "I", "U", "F");
    oCreateMetaMethod<C, std::uint32_t, const char*>(0, "Sc_Length", &C::Sc_Length, "Text");
    oCreateMetaMethod<C, oCTypedPtr, oCTypedPtr>(0, "Sc_Echo", &C::Sc_Echo, "Ptr");
    oCreateMetaMethod<C, oCScriptFuzzTarget*, oCScriptFuzzTarget*>(0, "Sc_Pick", &C::Sc_Pick, "Other");
    oCreateMetaMethod<const C, int>(0, "Sc_Count", &C::Sc_Count);
}

namespace
{
void ScriptFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Reads the input front to back; past its end every read gives zeros.
struct oSScriptFuzzReader
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;

    std::uint8_t Byte()
    {
        if (m_uSize == 0)
            return 0;
        --m_uSize;
        return *m_pData++;
    }
    std::uint32_t Word()
    {
        std::uint32_t uWord = 0;
        for (int i = 0; i < 4; ++i)
            uWord = (uWord << 8) | Byte();
        return uWord;
    }
};

const char* const s_apScriptFuzzMethods[] = {"Numbers", "Length", "Echo", "Pick", "Count"};
oCScriptContext* s_pScriptFuzzContext = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    s_pScriptFuzzContext = new oCScriptContext();
    s_pScriptFuzzContext->AcquireMachine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCScriptVm& rVm = *oCScriptContext::GetMachine();
    oIMetaClass* pClass = oCScriptFuzzTarget::GetStaticMetaClass();
    oCScriptTable* pMethods = rVm.GetTypeMethods(oFindScriptType(rVm, pClass));
    ScriptFuzzCheck(pMethods && pMethods->GetCount() == 5);
    oSScriptFuzzReader oReader{a_pData, a_uSize};
    oCScriptFuzzTarget oTarget;
    oCScriptFuzzTarget oOther;
    auto* pGone = new oCScriptFuzzTarget();
    const oSScriptVar oGone = oScriptObjectValue(rVm, pGone, pClass);
    delete pGone;
    // Everything made here stays reachable through this table until the end.
    oCScriptTable* pKeep = rVm.AllocTable();
    rVm.AddRoot(pKeep);
    pKeep->Set(oSScriptVar::Int(0), oGone);

    for (int iCall = 0; iCall < 8 && oReader.m_uSize > 0; ++iCall)
    {
        const char* pName = s_apScriptFuzzMethods[oReader.Byte() % 5];
        const oSScriptVar oFunction = pMethods->Get(pName);
        ScriptFuzzCheck(oFunction.IsFunction());
        const std::uint32_t uCount = oReader.Byte() % 6;
        oSScriptVar aValues[6];
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            const std::uint8_t u8Kind = oReader.Byte();
            const std::uint32_t uWord = oReader.Word();
            switch (u8Kind % 10)
            {
            case 0:
                break; // null
            case 1:
                aValues[i] = oSScriptVar::Int(static_cast<std::int32_t>(uWord));
                break;
            case 2:
            {
                float fValue;
                std::memcpy(&fValue, &uWord, sizeof(fValue));
                aValues[i] = oSScriptVar::Float(fValue);
                break;
            }
            case 3:
            {
                std::string sText;
                for (std::uint32_t c = 0; c < uWord % 31; ++c)
                    sText += static_cast<char>(oReader.Byte());
                aValues[i] = oSScriptVar::String(rVm.AllocString(sText));
                break;
            }
            case 4:
                aValues[i] = oScriptObjectValue(rVm, &oOther, pClass);
                break;
            case 5:
                aValues[i] = oGone;
                break;
            case 6:
                aValues[i] = oSScriptVar::Table(rVm.AllocTable());
                break;
            case 7:
                aValues[i] = oScriptNewVector3(rVm, 1.0f, 2.0f, static_cast<float>(uWord));
                break;
            case 8:
                aValues[i] = oSScriptVar::User(rVm.AllocUserTable(rVm.FindType("array")));
                break;
            default:
                aValues[i] = oScriptObjectValue(rVm, &oTarget, pClass);
                break;
            }
            pKeep->Set(oSScriptVar::Int(static_cast<std::int32_t>(pKeep->GetCount())), aValues[i]);
        }
        // `this`: the target, or now and then a forgotten object or a table.
        const std::uint8_t u8This = oReader.Byte() % 8;
        const oSScriptVar oThis = u8This == 6 ? oGone
                                  : u8This == 7 ? oSScriptVar::Table(pKeep)
                                                : oScriptObjectValue(rVm, &oTarget, pClass);
        const int iCallsBefore = oTarget.m_iCalls;
        const std::uint32_t uLogBefore = rVm.GetLogCount();
        std::uint32_t uThread = 0;
        oCScriptVmThread* pThread = rVm.CreateThread(&uThread);
        pThread->Push(oThis);
        pThread->Push(oFunction);
        for (std::uint32_t i = 0; i < uCount; ++i)
            pThread->Push(aValues[i]);
        const oEScriptThreadState eState = pThread->PushFrame(static_cast<int>(uCount));
        if (eState == oEScriptThreadState::Killed)
        {
            ScriptFuzzCheck(rVm.GetLogCount() == uLogBefore);
            ScriptFuzzCheck(oTarget.m_iCalls == iCallsBefore + 1);
        }
        else
        {
            // The thread ended in its exception, logged once; nothing ran.
            ScriptFuzzCheck(eState == oEScriptThreadState::Exception);
            ScriptFuzzCheck(rVm.GetLogCount() == uLogBefore + 1);
            ScriptFuzzCheck(oTarget.m_iCalls == iCallsBefore);
        }
        rVm.KillThread(uThread);
    }
    ScriptFuzzCheck(rVm.GetThreadCount() == 0);
    rVm.ReleaseRoot(pKeep);
    rVm.ClearLog();
    rVm.CollectGarbage();
    return 0;
}
