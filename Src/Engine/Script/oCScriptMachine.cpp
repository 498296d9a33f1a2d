/*
 * Turns the registered ScriptExposed classes into a list of script types and runs reflected calls
 * with script values. ExportClasses fills m_vTypes and leaves each class's list index in its meta
 * user data; FindTypeOf reads that index back, so a result of class or class pointer type can be
 * pushed only after an export that included the class. oScriptCallMetaMethod converts the declared
 * arguments first, then invokes, then pushes the result on the thread. Failures go through
 * oCScriptThread::Raise, which logs to the machine and marks the thread, and come back as false.
 */
#include "Engine/Script/oCScriptMachine.h"

#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oCStringMetaClass.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIVectorMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <cmath>

namespace oScriptMachineDetail
{
// Class ids of the values scripts pass as they are.
constexpr std::uint32_t NullClassId = 1;
constexpr std::uint32_t UIntId = 7;
constexpr std::uint32_t IntId = 8;
constexpr std::uint32_t BoolId = 9;
constexpr std::uint32_t SzId = 11;
constexpr std::uint32_t FloatId = 15;
constexpr std::uint32_t TypedPtrId = 17;
constexpr std::uint32_t OtherScriptValueId = 1882833;

// The type a plain or reference type stands for; any other type itself.
oIMetaType* Unwrapped(oIMetaType* a_pType)
{
    // Only one layer comes off per call, so a reference to a plain type needs two calls, as
    // PushResult makes.
    if (a_pType->GetKind() == oEMetaItemKind::PlainType)
        return static_cast<oCPlainMetaType*>(a_pType)->GetClass();
    if (a_pType->GetKind() == oEMetaItemKind::ReferenceType)
        return static_cast<oCReferenceMetaType*>(a_pType)->GetReferee();
    return a_pType;
}

oCString TypeName(oIMetaType* a_pType)
{
    // A null type gives an empty text, so an error message can be built for it as well.
    oCString sName;
    if (a_pType)
        a_pType->AppendName(sName);
    return sName;
}

// An int from a number, when it is one exactly representable in range.
bool ToInt64(const oSScriptValue& a_rValue, std::int64_t& a_riOut)
{
    if (a_rValue.m_eKind == oEScriptValueKind::Int)
    {
        a_riOut = a_rValue.m_iValue;
        return true;
    }
    // Nil, bools, texts and objects are refused, and so are NaN and the infinities, which have no
    // integer value to cast to.
    if (a_rValue.m_eKind != oEScriptValueKind::Float || !std::isfinite(a_rValue.m_fValue))
        return false;
    // The fraction is dropped toward zero: 3.7 gives 3, and -0.5 gives 0, which an unsigned
    // argument then accepts.
    const float fTruncated = std::trunc(a_rValue.m_fValue);
    // The range covers int and unsigned int together and each caller narrows it. Both bounds are
    // powers of two, which a float holds exactly: 4294967296 is out, while 4294967040, the largest
    // float below it, is in.
    if (fTruncated < -2147483648.0f || fTruncated >= 4294967296.0f)
        return false;
    a_riOut = static_cast<std::int64_t>(fTruncated);
    return true;
}

// Puts the script value into a_rArgument as a value of a_pType; false when
// it does not convert. Object values are referred to, scalars copied; a text
// points into the script value, which outlives the call.
bool Convert(const oSScriptValue& a_rValue, oIMetaType* a_pType, oCVariant& a_rArgument)
{
    oIMetaType* pType = Unwrapped(a_pType);
    if (pType->GetKind() == oEMetaItemKind::PointerType)
    {
        // A pointer argument takes an object of the pointee's kind, or nil, which passes a null
        // pointer.
        oIMetaType* pPointee = static_cast<oCPointerMetaType*>(pType)->GetPointee();
        void* pObject = nullptr;
        if (a_rValue.m_eKind == oEScriptValueKind::Object)
        {
            // An object value without a class cannot be checked against the pointee, so it is
            // refused.
            if (!a_rValue.m_pClass || !a_rValue.m_pClass->IsKindOf(pPointee))
                return false;
            pObject = a_rValue.m_pObject;
        }
        else if (a_rValue.m_eKind != oEScriptValueKind::Nil)
        {
            return false;
        }
        // The variant needs its own copy of the pointer, since pObject is a local that ends with
        // this function.
        a_rArgument.SetCopy(&pObject, pType);
        return true;
    }
    std::int64_t iNumber = 0;
    switch (pType->GetId())
    {
    // Numbers do not stand in for bools here: int 1 is refused.
    case BoolId:
        if (a_rValue.m_eKind != oEScriptValueKind::Bool)
            return false;
        a_rArgument.SetCopyOf(a_rValue.m_bValue);
        return true;
    case IntId:
        // ToInt64 has already ruled out values below -2147483648, so only the upper end is left to
        // check: the float 3000000000 passes there and fails here.
        if (!ToInt64(a_rValue, iNumber) || iNumber > 2147483647)
            return false;
        a_rArgument.SetCopyOf(static_cast<int>(iNumber));
        return true;
    case UIntId:
        // ToInt64 keeps the value below 4294967296, so only negatives are left to refuse: int -1
        // fails, the float 3000000000 passes.
        if (!ToInt64(a_rValue, iNumber) || iNumber < 0)
            return false;
        a_rArgument.SetCopyOf(static_cast<unsigned int>(iNumber));
        return true;
    // An int is accepted and rounded where a float cannot hold it: 16777217 arrives as 16777216.
    case FloatId:
        if (a_rValue.m_eKind == oEScriptValueKind::Float)
            a_rArgument.SetCopyOf(a_rValue.m_fValue);
        else if (a_rValue.m_eKind == oEScriptValueKind::Int)
            a_rArgument.SetCopyOf(static_cast<float>(a_rValue.m_iValue));
        else
            return false;
        return true;
    case SzId:
        if (a_rValue.m_eKind != oEScriptValueKind::String)
            return false;
        a_rArgument.SetCopyOf(a_rValue.m_sValue.GetText());
        return true;
    // No class check is made: the object travels together with its class, and nil becomes a
    // default oCTypedPtr.
    case TypedPtrId:
        if (a_rValue.m_eKind == oEScriptValueKind::Nil)
            a_rArgument.SetCopyOf(oCTypedPtr());
        else if (a_rValue.m_eKind == oEScriptValueKind::Object)
            a_rArgument.SetCopyOf(oCTypedPtr(a_rValue.m_pObject, a_rValue.m_pClass));
        else
            return false;
        return true;
    default:
        break;
    }
    // A published class passed by value or reference: the object itself.
    if (pType->GetKind() == oEMetaItemKind::Class && pType->HasFlag(oEMetaItemFlag::ScriptExposed) &&
        a_rValue.m_eKind == oEScriptValueKind::Object && a_rValue.m_pClass &&
        a_rValue.m_pClass->IsKindOf(pType))
    {
        a_rArgument.Set(a_rValue.m_pObject, pType, false);
        return true;
    }
    return false;
}

// Pushes the result a call left in a_rResult; false (error raised) when its
// type has no script form.
bool PushResult(oCScriptThread& a_rThread, const oCVariant& a_rResult)
{
    oIMetaType* pType = a_rResult.GetType();
    // A call without a result succeeds and pushes nothing, so success does not mean that the stack
    // has grown.
    if (!pType || a_rResult.IsEmpty() || pType->GetId() == NullClassId)
        return true;
    // A reference result holds the referee's address: push the referee.
    if (pType->GetKind() == oEMetaItemKind::ReferenceType)
    {
        // The first unwrap takes off the reference, the second a plain wrapper around the referee.
        oIMetaType* pReferee = Unwrapped(Unwrapped(pType));
        void* pAddress = a_rResult.As<void*>();
        if (!pAddress || !pReferee || pReferee->GetKind() == oEMetaItemKind::ReferenceType)
        {
            a_rThread.Raise(oCString::Format("Return type %s is not a class", TypeName(pType).GetText()));
            return false;
        }
        // The second pass sees a value of the referee's type at its address, so a reference to an
        // int comes back as an int and a reference to a class as an object.
        oCVariant oReferee;
        oReferee.Set(pAddress, pReferee, false);
        return PushResult(a_rThread, oReferee);
    }
    switch (pType->GetId())
    {
    case BoolId:
        a_rThread.Push(oSScriptValue::Bool(a_rResult.As<bool>()));
        return true;
    case IntId:
        a_rThread.Push(oSScriptValue::Int(a_rResult.As<int>()));
        return true;
    case UIntId:
    {
        // Counts above the script's int range arrive as floats rather than
        // as negative numbers.
        const unsigned int uValue = a_rResult.As<unsigned int>();
        // 2147483647 is still pushed as an int, 2147483648 as a float; large counts lose precision
        // on the way, 4294967295 becoming 4294967296.
        a_rThread.Push(uValue <= 2147483647u ? oSScriptValue::Int(static_cast<std::int32_t>(uValue))
                                             : oSScriptValue::Float(static_cast<float>(uValue)));
        return true;
    }
    case FloatId:
        a_rThread.Push(oSScriptValue::Float(a_rResult.As<float>()));
        return true;
    case SzId:
    {
        const char* szText = a_rResult.As<const char*>();
        // A null text becomes nil, which scripts can tell from an empty string.
        a_rThread.Push(szText ? oSScriptValue::String(oSStringRef(szText)) : oSScriptValue());
        return true;
    }
    case oNarrowStringClassId:
        a_rThread.Push(oSScriptValue::String(a_rResult.As<oCString>()));
        return true;
    case TypedPtrId:
    {
        // Pushed without the FindTypeOf check that class results get below, so the class may have
        // no script type. A null object becomes nil.
        const oCTypedPtr& rPtr = a_rResult.As<oCTypedPtr>();
        a_rThread.Push(oSScriptValue::Object(rPtr.m_pObject, rPtr.m_pMetaClass));
        return true;
    }
    default:
        break;
    }
    // From here on the result is an object, held in the variant or reached through a pointer:
    // pTarget is the class to check, pObject the address to push.
    oIMetaType* pTarget = pType;
    void* pObject = a_rResult.GetValue();
    if (pType->GetKind() == oEMetaItemKind::PointerType)
    {
        pTarget = Unwrapped(static_cast<oCPointerMetaType*>(pType)->GetPointee());
        // GetValue would give the address of the stored pointer, not of the object, so the pointer
        // itself is read.
        pObject = a_rResult.As<void*>();
    }
    if (pTarget->GetKind() != oEMetaItemKind::Class)
    {
        a_rThread.Raise(oCString::Format("Return type %s is not a class", TypeName(pType).GetText()));
        return false;
    }
    auto* pClass = static_cast<oIMetaClass*>(pTarget);
    // The check uses the declared class and runs for a null pointer too, so a null result of a
    // class that was not exported is still an error.
    if (!a_rThread.GetMachine().FindTypeOf(pClass))
    {
        a_rThread.Raise(
            oCString::Format("Return type %s is not existing in script", TypeName(pType).GetText()));
        return false;
    }
    // The object's own class when it says so.
    a_rThread.Push(oSScriptValue::Object(
        pObject, pObject ? static_cast<oIMetaClass*>(pClass->GetDynamicType(pObject)) : pClass));
    return true;
}

// Asked at export, so a method with a parameter that scripts cannot supply is left out of the list
// instead of failing at each call. The return type is not looked at; PushResult reports that after
// the call.
bool AllArgumentsConvert(const oIMetaMethod& a_rMethod)
{
    for (std::uint32_t i = 0; i < a_rMethod.GetArgumentCount(); ++i)
        if (!oIsScriptConvertible(a_rMethod.GetArgument(i).GetType()))
            return false;
    return true;
}
} // namespace oScriptMachineDetail

// The result points into m_vMethods and holds only as long as that list is unchanged; null means
// the name is not listed.
const oSScriptMethodEntry* oSScriptType::FindMethod(const oSStringRef& a_rName) const
{
    for (std::uint32_t i = 0; i < m_vMethods.Count(); ++i)
        if (m_vMethods[i].m_sName.Equals(a_rName))
            return &m_vMethods[i];
    return nullptr;
}

void oCScriptMachine::ExportClasses()
{
    // Types handed out earlier by FindTypeOf or GetType do not survive this. Classes keep their
    // old index records, which FindTypeOf checks before it uses them.
    m_vTypes.Clear();
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t c = 0; pClasses && c < pClasses->Count(); ++c)
    {
        oIMetaClass* pClass = (*pClasses)[c];
        if (!pClass->HasFlag(oEMetaItemFlag::ScriptExposed))
            continue;
        // Taken before the insertion, the count is the position of the new element: the first type
        // gets 0.
        const std::int32_t iIndex = static_cast<std::int32_t>(m_vTypes.Count());
        // The reference holds through this round, because m_vTypes grows again only in the next
        // one.
        oSScriptType& rType = *m_vTypes.InsertDefault(m_vTypes.Count(), 1);
        pClass->AppendName(rType.m_sName);
        rType.m_pClass = pClass;
        // Only the class's own record: a base's would be found through it.
        if (int* pIndex = oFindMetaUserData<int>(pClass, oMetaUserDataKinds::ScriptTypeIndex))
            *pIndex = iIndex;
        else
            oAddMetaUserData<int>(pClass, oMetaUserDataKinds::ScriptTypeIndex, iIndex);
        for (oIMetaClass* pLevel = pClass; pLevel; pLevel = pLevel->GetBase())
        {
            const oCTVector<oIMetaMethod*>& rMethods = pLevel->GetMethods();
            for (std::uint32_t m = 0; m < rMethods.Count(); ++m)
            {
                oIMetaMethod* pMethod = rMethods[m];
                // Names alone are compared, so a second method of the same text is dropped
                // whatever its arguments. A method that fails the first two tests is not entered
                // and hides nothing: a base's method of that name can still take the place.
                if (!pMethod->HasFlag(oEMetaItemFlag::ScriptExposed) ||
                    !oScriptMachineDetail::AllArgumentsConvert(*pMethod) ||
                    rType.FindMethod(pMethod->GetShortName()))
                    continue;
                oSScriptMethodEntry& rEntry = *rType.m_vMethods.InsertDefault(rType.m_vMethods.Count(), 1);
                rEntry.m_sName = pMethod->GetShortName();
                rEntry.m_pMethod = pMethod;
            }
        }
    }
}

const oSScriptType* oCScriptMachine::FindTypeOf(oIMetaClass* a_pClass) const
{
    if (!a_pClass)
        return nullptr;
    const int* pIndex = oFindMetaUserData<int>(a_pClass, oMetaUserDataKinds::ScriptTypeIndex);
    // The record lives in the class, not in this machine, so it may stem from another machine or
    // an earlier export. The range test guards the access: a record of 5 with three types gives
    // null.
    if (!pIndex || *pIndex < 0 || static_cast<std::uint32_t>(*pIndex) >= m_vTypes.Count())
        return nullptr;
    const oSScriptType& rType = m_vTypes[static_cast<std::uint32_t>(*pIndex)];
    // An index in range can still belong to another class by now, so the entry has to name the
    // class asked for.
    return rType.m_pClass == a_pClass ? &rType : nullptr;
}

void oCScriptThread::Raise(const oCString& a_rsMessage)
{
    // The message stays in the machine's list after ClearException, which resets only the thread's
    // flag.
    m_rMachine.LogError(a_rsMessage);
    m_bException = true;
}

bool oIsScriptConvertible(oIMetaType* a_pType)
{
    using namespace oScriptMachineDetail;
    if (!a_pType)
        return false;
    switch (a_pType->GetKind())
    {
    case oEMetaItemKind::PointerType:
        // Pointers and wrappers are followed by recursion until the type at the end decides.
        return oIsScriptConvertible(static_cast<oCPointerMetaType*>(a_pType)->GetPointee());
    case oEMetaItemKind::PlainType:
    case oEMetaItemKind::ReferenceType:
        return oIsScriptConvertible(Unwrapped(a_pType));
    default:
        break;
    }
    switch (a_pType->GetId())
    {
    case NullClassId:
    case UIntId:
    case IntId:
    case BoolId:
    case SzId:
    case FloatId:
    case TypedPtrId:
    case OtherScriptValueId:
        return true;
    case oIVectorMetaClass::ClassId:
    {
        // The elements must be pointers: a vector of ints is refused, a vector of pointers to an
        // exposed class passes.
        oIMetaType* pElement = static_cast<oIVectorMetaClass*>(a_pType)->GetElementMetaType();
        return pElement && pElement->GetKind() == oEMetaItemKind::PointerType &&
               oIsScriptConvertible(pElement);
    }
    default:
        return a_pType->HasFlag(oEMetaItemFlag::ScriptExposed);
    }
}

bool oScriptCallMetaMethod(oCScriptThread& a_rThread, oIMetaCall* a_pCall, void* a_pThis,
                           const oSScriptValue* a_pValues, std::uint32_t a_uValueCount)
{
    const std::uint32_t uDeclared = a_pCall->GetArgumentCount();
    if (a_uValueCount < uDeclared)
    {
        a_rThread.Raise(oCString::Format("expecting %d param(s)", static_cast<int>(uDeclared)));
        return false;
    }
    // The variants can refer to texts and objects of the script values, so a_pValues must stay
    // unchanged until the call returns.
    oCTVector<oCVariant> vArguments;
    for (std::uint32_t i = 0; i < uDeclared; ++i)
    {
        oCVariant& rArgument = *vArguments.InsertDefault(vArguments.Count(), 1);
        oIMetaType* pType = a_pCall->GetArgument(i).GetType();
        if (!oScriptMachineDetail::Convert(a_pValues[i], pType, rArgument))
        {
            oCString sFrom;
            a_pValues[i].AppendTypeName(sFrom);
            a_rThread.Raise(oCString::Format("can't cast param %d from %s to %s", static_cast<int>(i),
                                             sFrom.GetText(),
                                             oScriptMachineDetail::TypeName(pType).GetText()));
            return false;
        }
    }
    oCVariant oResult;
    // The kind decides which cast is valid. a_pThis goes to a method as given, so the caller must
    // supply an object of the right class.
    if (a_pCall->GetKind() == oEMetaItemKind::Method)
        static_cast<oIMetaMethod*>(a_pCall)->Invoke(a_pThis, &vArguments, &oResult);
    else
        static_cast<oIMetaFunction*>(a_pCall)->Invoke(&vArguments, &oResult);
    // A failure here comes after the method has run: its effects stand although the answer is
    // false.
    return oScriptMachineDetail::PushResult(a_rThread, oResult);
}
