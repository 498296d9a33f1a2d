// Fuzzes script calls of reflected methods: the input picks a method of a
// published class and the script values passed to it (kinds, numbers,
// texts, objects of published and unpublished classes, in any count). A
// call must either run its method once and push at most one result, or
// fail before running it, with exactly one error raised on the thread.
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/oCScriptMachine.h"

#include <cstdlib>
#include <cstring>

// A published class with a method of every argument and result kind; each
// call counts.
class oCScriptFuzzTarget
{
    oMETA_CLASS_DECLARE(oCScriptFuzzTarget);

public:
    virtual ~oCScriptFuzzTarget() = default;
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

// Not published: objects of it are passed and fail to convert.
class oCScriptFuzzStranger
{
    oMETA_CLASS_DECLARE(oCScriptFuzzStranger);

public:
    int m_iUnused = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCScriptFuzzTarget, 0x7E5C0101, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptFuzzStranger, 0x7E5C0102, oCNullClass, oEMetaRoute::Static)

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

oCScriptMachine* s_pScriptFuzzMachine = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    s_pScriptFuzzMachine = new oCScriptMachine();
    s_pScriptFuzzMachine->ExportClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCScriptMachine& rMachine = *s_pScriptFuzzMachine;
    const oSScriptType* pType = rMachine.FindTypeOf(oCScriptFuzzTarget::GetStaticMetaClass());
    ScriptFuzzCheck(pType && pType->m_vMethods.Count() == 5);
    oSScriptFuzzReader oReader{a_pData, a_uSize};
    oCScriptFuzzTarget oTarget;
    oCScriptFuzzTarget oOther;
    oCScriptFuzzStranger oStranger;
    oCScriptThread oThread(rMachine);

    for (int iCall = 0; iCall < 8 && oReader.m_uSize > 0; ++iCall)
    {
        const oSScriptMethodEntry& rEntry = pType->m_vMethods[oReader.Byte() % pType->m_vMethods.Count()];
        const std::uint32_t uCount = oReader.Byte() % 6;
        oSScriptValue aValues[6];
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            const std::uint8_t u8Kind = oReader.Byte();
            const std::uint32_t uWord = oReader.Word();
            switch (u8Kind % 8)
            {
            case 0:
                break; // nil
            case 1:
                aValues[i] = oSScriptValue::Bool((uWord & 1) != 0);
                break;
            case 2:
                aValues[i] = oSScriptValue::Int(static_cast<std::int32_t>(uWord));
                break;
            case 3:
            {
                float fValue;
                std::memcpy(&fValue, &uWord, sizeof(fValue));
                aValues[i] = oSScriptValue::Float(fValue);
                break;
            }
            case 4:
            {
                char aText[32] = {};
                const std::uint32_t uLength = uWord % 31;
                for (std::uint32_t c = 0; c < uLength; ++c)
                    aText[c] = static_cast<char>(oReader.Byte());
                aValues[i] = oSScriptValue::String(oSStringRef(aText, uLength, false, true));
                break;
            }
            case 5:
                aValues[i] = oSScriptValue::Object(&oOther, oCScriptFuzzTarget::GetStaticMetaClass());
                break;
            case 6:
                aValues[i] = oSScriptValue::Object(&oStranger, oCScriptFuzzStranger::GetStaticMetaClass());
                break;
            default:
                aValues[i] = oSScriptValue::Object(&oTarget, oCScriptFuzzTarget::GetStaticMetaClass());
                break;
            }
        }
        const int iCallsBefore = oTarget.m_iCalls;
        const std::uint32_t uErrorsBefore = rMachine.GetErrors().Count();
        const std::uint32_t uStackBefore = oThread.GetStack().Count();
        const bool bDone = oScriptCallMetaMethod(oThread, rEntry.m_pMethod, &oTarget, aValues, uCount);
        ScriptFuzzCheck(oThread.GetStack().Count() <= uStackBefore + 1);
        ScriptFuzzCheck(bDone == (rMachine.GetErrors().Count() == uErrorsBefore));
        ScriptFuzzCheck(bDone == !oThread.HasException());
        if (!bDone)
        {
            // Every failure here is one of the argument checks: nothing ran.
            ScriptFuzzCheck(oTarget.m_iCalls == iCallsBefore);
            ScriptFuzzCheck(uCount < rEntry.m_pMethod->GetArgumentCount() ||
                            std::strncmp(rMachine.GetErrors()[uErrorsBefore].GetText(), "can't cast param ", 17) == 0);
            oThread.ClearException();
        }
        else
        {
            ScriptFuzzCheck(oTarget.m_iCalls == iCallsBefore + 1);
        }
    }
    rMachine.ClearErrors();
    return 0;
}
