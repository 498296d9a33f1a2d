/*
 * Connects the reflected classes to one script machine at a time. oInstallScriptBridge makes a
 * user type for each exposed class and native functions for its convertible methods, each carrying
 * an oSMethodPlan; they all arrive in Dispatch, which converts the arguments, finds the object,
 * invokes the method and pushes one result. A script's user object points not at the native object
 * but at an oSHandle shared through m_oLive. oScriptForgetObject cuts that link and has to run
 * before the address is used for another object. All of this shares one static oSBridgeState.
 */
#include "Engine/Script/oScriptBridge.h"

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIVectorMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Script/oScriptLibraries.h"
#include "Platform/Script/oScriptKit.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace oScriptBridgeDetail
{
// Class ids of the values scripts pass as they are.
constexpr std::uint32_t NullClassId = 1;
constexpr std::uint32_t UIntId = 7;
constexpr std::uint32_t IntId = 8;
constexpr std::uint32_t BoolId = 9;
constexpr std::uint32_t SzId = 11;
constexpr std::uint32_t FloatId = 15;
constexpr std::uint32_t TypedPtrId = 17;
constexpr std::uint32_t Vec3Id = 1882833;

// What a user object of a script type points at.
struct oSHandle
{
    // Null once oScriptForgetObject has run for the object. The handle itself stays allocated, so
    // user objects that still point at it read null instead of a stale address.
    void* m_pObject;
};

// One argument's value while a call runs; the argument variants refer to it.
struct alignas(8) oSArgumentSlot
{
    // Raw storage for the one value the parameter takes: a number, a bool, a text pointer or an
    // oCTypedPtr, which holds two pointers and so sets the size.
    unsigned char m_aBytes[sizeof(oCTypedPtr)];
};

// How a parameter takes a script value, decided once when the method is
// entered (the hot path then reads no meta type).
enum class oEParameter : std::uint8_t
{
    Int,
    UInt,
    Bool,
    Float,
    // Unit and display unit differ, so the number goes through oConvertUnits.
    FloatWithUnits,
    Sz,
    TypedPtr,
    // No script value converts: pointers, references and classes that ParameterOf does not name.
    // The method may still be listed; a call that reaches this parameter fails with "can't cast".
    Never,
};

// How a result reaches the script: the common natives directly, every other
// type through the general conversion.
enum class oEResult : std::uint8_t
{
    Null,
    Int,
    // Told apart from Int because it needs the range check in PushResult.
    UInt,
    Bool,
    Float,
    General,
};

// A method as the dispatcher calls it; the native function's user data.
struct oSMethodPlan
{
    oIMetaCall* m_pCall = nullptr;
    // The class that Dispatch requires of the object a method is called on; null skips the check.
    oIMetaClass* m_pOwner = nullptr;
    bool m_bMethod = false;
    oEResult m_eResult = oEResult::General;
    // One entry per declared parameter, in order; the size is the least number of arguments a call
    // must bring.
    std::vector<oEParameter> m_vParameters;
};

struct oSBridgeState
{
    // The machine the bridge is installed on, or null. Dispatch and the object functions compare
    // with it before they read a plan or a handle.
    oCScriptVm* m_pVm = nullptr;
    // From an object's address to its one handle, for objects not yet forgotten. The handles,
    // forgotten ones included, are owned by m_vHandles.
    std::unordered_map<void*, oSHandle*> m_oLive;
    std::vector<std::unique_ptr<oSHandle>> m_vHandles;
    // Argument variants and slots per nesting level of calls (a method may
    // run scripts that call methods).
    std::vector<std::unique_ptr<oCTVector<oCVariant>>> m_vArguments;
    // Held by pointer, so a nested call that adds a level does not move the lists an outer call is
    // still using.
    std::vector<std::unique_ptr<std::vector<oSArgumentSlot>>> m_vSlots;
    // The level the next Dispatch uses, an index into the two lists above; 0 while no method runs.
    std::uint32_t m_uDepth = 0;
    // Owns the plans that the native functions carry as user data. Each is allocated by itself, so
    // its address holds while the list grows.
    std::vector<std::unique_ptr<oSMethodPlan>> m_vPlans;
    // Ended whenever the bridge leaves its machine (installed on another, or
    // taken off): a method's plan may go under the call that runs it.
    oCLifeAnchor m_oBinding;

    // Leaves m_vArguments, m_vSlots and m_uDepth alone, because a Dispatch that is still running
    // refers to its level and lowers the depth when its method returns. The plans are cleared by
    // the callers.
    void DropHandles()
    {
        m_oBinding.Invalidate();
        m_oLive.clear();
        m_vHandles.clear();
    }
};

oSBridgeState& State()
{
    static oSBridgeState s_oState;
    return s_oState;
}

oIMetaType* Unplain(oIMetaType* a_pType)
{
    // Pointers and references stay, since they need handling of their own. A null type gives null.
    while (a_pType && a_pType->GetKind() == oEMetaItemKind::PlainType)
        a_pType = static_cast<oCPlainMetaType*>(a_pType)->GetClass();
    return a_pType;
}

oCString TypeName(oIMetaType* a_pType)
{
    oCString sName;
    if (a_pType)
        a_pType->AppendName(sName);
    return sName;
}

// The class's own script-type record (not a base's).
int* OwnTypeRecord(oIMetaClass* a_pClass)
{
    return oFindMetaUserData<int>(static_cast<const oIMetaItem*>(a_pClass), oMetaUserDataKinds::ScriptTypeIndex);
}

// An object has one handle whatever class it is pushed as, because the class is in the user
// object's type. One oScriptForgetObject therefore cuts every script value that refers to the
// object.
oSHandle* HandleFor(void* a_pObject)
{
    oSBridgeState& rState = State();
    auto it = rState.m_oLive.find(a_pObject);
    if (it != rState.m_oLive.end())
        return it->second;
    rState.m_vHandles.push_back(std::make_unique<oSHandle>(oSHandle{a_pObject}));
    oSHandle* pHandle = rState.m_vHandles.back().get();
    rState.m_oLive.emplace(a_pObject, pHandle);
    return pHandle;
}

// The class of a user type made by the bridge; null for the kit's own types.
oIMetaClass* TypeClass(const oCScriptVm& a_rVm, std::uint32_t a_uType)
{
    if (a_uType < oSCRIPT_FIRST_USER_TYPE)
        return nullptr;
    return static_cast<oIMetaClass*>(a_rVm.GetTypeUserData(a_uType));
}

bool FloatToInt64(float a_fValue, std::int64_t a_iMin, std::int64_t a_iMax, std::int64_t& a_riOut)
{
    if (!std::isfinite(a_fValue))
        return false;
    // A double holds each int and unsigned int exactly. In float, the bound 2147483647 would round
    // up to 2147483648 and let that value through. The fraction is dropped toward zero, so -0.5
    // gives 0 and passes a minimum of 0.
    const double dTruncated = std::trunc(static_cast<double>(a_fValue));
    if (dTruncated < static_cast<double>(a_iMin) || dTruncated > static_cast<double>(a_iMax))
        return false;
    a_riOut = static_cast<std::int64_t>(dTruncated);
    return true;
}

oEParameter ParameterOf(const oCMetaArgument& a_rParameter)
{
    // Only plain wrappers come off, so a pointer or reference parameter ends as Never, even a
    // reference to an int.
    oIMetaType* pType = Unplain(a_rParameter.GetType());
    if (!pType || pType->GetKind() != oEMetaItemKind::Class)
        return oEParameter::Never;
    switch (pType->GetId())
    {
    case IntId:
        return oEParameter::Int;
    case UIntId:
        return oEParameter::UInt;
    case BoolId:
        return oEParameter::Bool;
    case FloatId:
        // A conversion is planned only when both units are given and differ; otherwise the number
        // is passed as it is.
        return a_rParameter.m_pUnit && a_rParameter.m_pDisplayUnit && a_rParameter.m_pUnit != a_rParameter.m_pDisplayUnit
                   ? oEParameter::FloatWithUnits
                   : oEParameter::Float;
    case SzId:
        return oEParameter::Sz;
    case TypedPtrId:
        return oEParameter::TypedPtr;
    default:
        return oEParameter::Never;
    }
}

// Decided from the declared return type. Dispatch then reads the variant as that native type
// without asking for its type again, so whatever is not exactly one of them has to stay General.
oEResult ResultOf(oIMetaType* a_pType)
{
    oIMetaType* pType = Unplain(a_pType);
    if (!pType)
        return oEResult::Null;
    if (pType->GetKind() != oEMetaItemKind::Class)
        return oEResult::General;
    switch (pType->GetId())
    {
    case NullClassId:
        return oEResult::Null;
    case IntId:
        return oEResult::Int;
    case UIntId:
        return oEResult::UInt;
    case BoolId:
        return oEResult::Bool;
    case FloatId:
        return oEResult::Float;
    default:
        return oEResult::General;
    }
}

// Writes the argument's value into the slot and points the variant at it;
// false when the value does not convert.
bool ConvertArgument(oCScriptVm& a_rVm, const oSScriptVar& a_rValue, oEParameter a_eParameter,
                     const oCMetaArgument& a_rParameter, oSArgumentSlot& a_rSlot, oCVariant& a_rVariant)
{
    void* pSlot = a_rSlot.m_aBytes;
    std::int64_t iNumber = 0;
    switch (a_eParameter)
    {
    case oEParameter::Int:
        if (a_rValue.IsInt())
            iNumber = a_rValue.m_iInt;
        else if (!a_rValue.IsFloat() || !FloatToInt64(a_rValue.m_fFloat, INT32_MIN, INT32_MAX, iNumber))
            return false;
        *static_cast<std::int32_t*>(pSlot) = static_cast<std::int32_t>(iNumber);
        break;
    case oEParameter::UInt:
        // A negative int is refused rather than wrapped into a large count. Counts above the int
        // range can come as floats: 3000000000.0 passes, 4294967296.0 does not.
        if (a_rValue.IsInt())
        {
            if (a_rValue.m_iInt < 0)
                return false;
            iNumber = a_rValue.m_iInt;
        }
        else if (!a_rValue.IsFloat() || !FloatToInt64(a_rValue.m_fFloat, 0, UINT32_MAX, iNumber))
        {
            return false;
        }
        *static_cast<std::uint32_t*>(pSlot) = static_cast<std::uint32_t>(iNumber);
        break;
    case oEParameter::Bool:
        // Bools travel as numbers, the way results are pushed as 0 or 1. Whatever is not zero
        // counts as true, 0.5 included; null and texts are refused.
        if (a_rValue.IsInt())
            *static_cast<bool*>(pSlot) = a_rValue.m_iInt != 0;
        else if (a_rValue.IsFloat())
            *static_cast<bool*>(pSlot) = a_rValue.m_fFloat != 0.0f;
        else
            return false;
        break;
    case oEParameter::Float:
        if (!a_rValue.IsNumber())
            return false;
        *static_cast<float*>(pSlot) = a_rValue.ToFloat();
        break;
    case oEParameter::FloatWithUnits:
        if (!a_rValue.IsNumber())
            return false;
        *static_cast<float*>(pSlot) =
            oConvertUnits(oSUnitChoice(a_rParameter.m_pUnit, a_rParameter.m_pDisplayUnit), a_rValue.ToFloat());
        break;
    case oEParameter::Sz:
        if (!a_rValue.IsString())
            return false;
        // The string stays on the calling thread's stack through the call.
        *static_cast<const char**>(pSlot) = a_rValue.ToText();
        break;
    case oEParameter::TypedPtr:
    {
        oIMetaClass* pClass = nullptr;
        // Null comes back both for a value that holds no object and for one whose object was
        // forgotten, so a script cannot pass null for an oCTypedPtr.
        void* pObject = oScriptHeldObject(a_rVm, a_rValue, &pClass);
        if (!pObject)
            return false;
        // The slot is raw bytes, so the value is constructed in place rather than assigned.
        new (pSlot) oCTypedPtr(pObject, pClass);
        break;
    }
    case oEParameter::Never:
        return false;
    }
    // The variants keep pointing at their slots from one call to the next.
    oIMetaType* pDeclared = a_rParameter.GetType();
    // A slot moves when its list grows, and another method at the same level may declare another
    // type here; in both cases the variant must be pointed anew. Otherwise the Set is spared.
    if (a_rVariant.GetValue() != pSlot || a_rVariant.GetType() != pDeclared || a_rVariant.IsOwned())
        a_rVariant.Set(pSlot, pDeclared, false);
    return true;
}

bool PushObject(oCScriptVmThread& a_rThread, void* a_pObject, oIMetaType* a_pType, oIMetaType* a_pNamed);

// A new "Vector3" holding a copy of the vector.
bool PushVec3(oCScriptVmThread& a_rThread, const oCVec3& a_rVector)
{
    a_rThread.Push(oScriptNewVector3(a_rThread.GetMachine(), a_rVector.m_fX, a_rVector.m_fY, a_rVector.m_fZ));
    return true;
}

// Pushes the object as an object of the type; a_pNamed is the type named in
// the messages (the method's declared result type).
bool PushObject(oCScriptVmThread& a_rThread, void* a_pObject, oIMetaType* a_pType, oIMetaType* a_pNamed)
{
    // Comes before the type check, so a null pointer to a class without a script type is a null
    // result and not an error.
    if (!a_pObject)
    {
        a_rThread.PushNull();
        return true;
    }
    oIMetaType* pType = Unplain(a_pType);
    if (!pType || pType->GetKind() != oEMetaItemKind::Class)
    {
        a_rThread.SetError("Return type %s is not a class", TypeName(a_pNamed).GetText());
        return false;
    }
    // The script gets a copy even when the method returned a pointer or reference, so it holds no
    // link to the original.
    if (pType->GetId() == Vec3Id)
        return PushVec3(a_rThread, *static_cast<const oCVec3*>(a_pObject));
    // The object's own class is preferred, so a method declared to return a base gives the script
    // the derived type's methods. The declared class serves when no dynamic class is found.
    oIMetaType* pDynamic = pType->GetDynamicType(a_pObject);
    auto* pClass = static_cast<oIMetaClass*>(pDynamic && pDynamic->GetKind() == oEMetaItemKind::Class ? pDynamic
                                                                                                      : pType);
    const oSScriptVar oValue = oScriptObjectValue(a_rThread.GetMachine(), a_pObject, pClass);
    // The object is not null at this point, so a null value means that neither the class nor a
    // base of it has a type here. A class that is not exposed but derives from an exposed one is
    // pushed as that base.
    if (oValue.IsNull())
    {
        a_rThread.SetError("Return type %s is not existing in script", TypeName(a_pNamed).GetText());
        return false;
    }
    a_rThread.Push(oValue);
    return true;
}

// Works from the type the variant holds; a_pDeclared only gives the name in messages. On success
// exactly one value has been pushed.
bool PushResult(oCScriptVmThread& a_rThread, const oCVariant& a_rResult, oIMetaType* a_pDeclared)
{
    oIMetaType* pType = a_rResult.GetType();
    if (!pType || a_rResult.IsEmpty())
    {
        a_rThread.PushNull();
        return true;
    }
    pType = Unplain(pType);
    switch (pType->GetKind())
    {
    case oEMetaItemKind::ReferenceType:
        return PushObject(a_rThread, a_rResult.As<void*>(), static_cast<oCReferenceMetaType*>(pType)->GetReferee(),
                          a_pDeclared);
    case oEMetaItemKind::PointerType:
        return PushObject(a_rThread, a_rResult.As<void*>(), static_cast<oCPointerMetaType*>(pType)->GetPointee(),
                          a_pDeclared);
    case oEMetaItemKind::Class:
        break;
    default:
        a_rThread.SetError("Return type %s is not a class", TypeName(a_pDeclared).GetText());
        return false;
    }
    switch (pType->GetId())
    {
    case NullClassId:
        a_rThread.PushNull();
        return true;
    case BoolId:
        a_rThread.PushInt(a_rResult.As<bool>() ? 1 : 0);
        return true;
    case IntId:
        a_rThread.PushInt(a_rResult.As<std::int32_t>());
        return true;
    case UIntId:
    {
        const std::uint32_t uValue = a_rResult.As<std::uint32_t>();
        // 2147483647 is pushed, 2147483648 is an error, since it would otherwise reach the script
        // as a negative number.
        if (uValue > 2147483647u)
        {
            a_rThread.SetError("Return value %u is above the int range", uValue);
            return false;
        }
        a_rThread.PushInt(static_cast<std::int32_t>(uValue));
        return true;
    }
    case FloatId:
        a_rThread.PushFloat(a_rResult.As<float>());
        return true;
    case SzId:
    {
        const char* szText = a_rResult.As<const char*>();
        if (szText)
            a_rThread.PushString(szText);
        else
            a_rThread.PushNull();
        return true;
    }
    case TypedPtrId:
    {
        // The typed pointer brings its own class, which serves as the object's type and as the
        // name in messages.
        const oCTypedPtr& rPtr = a_rResult.As<oCTypedPtr>();
        return PushObject(a_rThread, rPtr.m_pObject, rPtr.m_pMetaClass, rPtr.m_pMetaClass);
    }
    case Vec3Id:
        return PushVec3(a_rThread, a_rResult.As<oCVec3>());
    case oIVectorMetaClass::ClassId:
    {
        oIMetaType* pElement = static_cast<oIVectorMetaClass*>(pType)->GetElementMetaType();
        if (!pElement || pElement->GetKind() != oEMetaItemKind::PointerType)
            break;
        oIMetaType* pPointee = static_cast<oCPointerMetaType*>(pElement)->GetPointee();
        // Every vector of pointers has the layout of a vector of void*.
        const oCTVector<void*>& rVector = a_rResult.As<oCTVector<void*>>();
        oCScriptVm& rVm = a_rThread.GetMachine();
        oCScriptTable* pTable = rVm.AllocTable();
        // Pushed first: the table is on the thread's stack, so what it holds
        // is reached while the elements are made.
        a_rThread.Push(oSScriptVar::Table(pTable));
        bool bAll = true;
        for (std::uint32_t i = 0; i < rVector.Count(); ++i)
        {
            void* pObject = rVector[i];
            // A null element leaves its index unset: a vector of A, null, B becomes a table with
            // the keys 0 and 2.
            if (!pObject)
                continue;
            oIMetaType* pDynamic = Unplain(pPointee) ? Unplain(pPointee)->GetDynamicType(pObject) : nullptr;
            oSScriptVar oValue;
            if (pDynamic && pDynamic->GetKind() == oEMetaItemKind::Class)
                oValue = oScriptObjectValue(rVm, pObject, static_cast<oIMetaClass*>(pDynamic));
            // A failed element does not end the loop. The others are still set, but the result as
            // a whole counts as an error.
            if (oValue.IsNull())
                bAll = false;
            else if (!pTable->Set(oSScriptVar::Int(static_cast<std::int32_t>(i)), oValue))
                bAll = false;
        }
        if (!bAll)
            a_rThread.SetError("Return type %s is not existing in script", TypeName(pPointee).GetText());
        return bAll;
    }
    default:
        break;
    }
    // Such an object would sit in the result variant, a local of Dispatch, and a handle to it
    // would outlive it.
    a_rThread.SetError("Return type %s is returned by value", TypeName(a_pDeclared).GetText());
    return false;
}

// The one callback of every script method.
int Dispatch(oCScriptVmThread* a_pThread)
{
    // Answers 0 with one value pushed, or -1 with the error set on the thread.
    oCScriptVmThread& rThread = *a_pThread;
    oCScriptVm& rVm = rThread.GetMachine();
    // A run left on a machine let go while it ran: the bridge (its plans
    // and handles) went with the release, and is the next machine's.
    if (&rVm != State().m_pVm)
    {
        rThread.SetError("a method called after its script machine was let go");
        return -1;
    }
    // Read only after the machine check, because the plans are freed when the bridge leaves its
    // machine.
    const oSMethodPlan& rPlan = *static_cast<const oSMethodPlan*>(rThread.GetUserData());
    oIMetaCall* pCall = rPlan.m_pCall;
    const std::uint32_t uParameters = static_cast<std::uint32_t>(rPlan.m_vParameters.size());
    // Arguments beyond the declared ones are not read.
    if (static_cast<std::uint32_t>(rThread.GetArgCount()) < uParameters)
    {
        rThread.SetError("expecting %d param(s)", static_cast<int>(uParameters));
        return -1;
    }
    oSBridgeState& rState = State();
    // The depth rises by one per nested call, so adding a single level is enough.
    if (rState.m_uDepth >= rState.m_vArguments.size())
    {
        rState.m_vArguments.push_back(std::make_unique<oCTVector<oCVariant>>());
        rState.m_vSlots.push_back(std::make_unique<std::vector<oSArgumentSlot>>());
    }
    oCTVector<oCVariant>& rArguments = *rState.m_vArguments[rState.m_uDepth];
    std::vector<oSArgumentSlot>& rSlots = *rState.m_vSlots[rState.m_uDepth];
    // The lists only grow and are used again by later calls at this depth: after a method with
    // four parameters, one with two finds four variants and fills the first two.
    if (rArguments.Count() < uParameters)
        rArguments.InsertDefault(rArguments.Count(), uParameters - rArguments.Count());
    if (rSlots.size() < uParameters)
        rSlots.resize(uParameters);
    for (std::uint32_t i = 0; i < uParameters; ++i)
    {
        const oSScriptVar oValue = rThread.GetArg(static_cast<int>(i));
        const oCMetaArgument& rParameter = pCall->GetArgument(i);
        if (!ConvertArgument(rVm, oValue, rPlan.m_vParameters[i], rParameter, rSlots[i], rArguments[i]))
        {
            rThread.SetError("can't cast param %d from %s to %s", static_cast<int>(i), rVm.GetTypeName(oValue.m_uType),
                             TypeName(rParameter.GetType()).GetText());
            return -1;
        }
    }
    void* pObject = nullptr;
    if (rPlan.m_bMethod)
    {
        oIMetaClass* pClass = nullptr;
        const oSScriptVar oThis = rThread.GetThis();
        // A class without an object marks a handle whose object is gone; no class at all means the
        // value is no object of the bridge. The two messages below rely on that.
        pObject = oScriptHeldObject(rVm, oThis, &pClass);
        if (!pObject)
        {
            rThread.SetError(pClass ? "%s called on an object that is gone" : "%s called without an object",
                             pCall->GetShortName().GetText());
            return -1;
        }
        // Without this, a method called on an object of an unrelated class would get a pointer to
        // the wrong type. The plain comparison comes first to spare IsKindOf when the classes are
        // the same.
        if (rPlan.m_pOwner && pClass != rPlan.m_pOwner && !pClass->IsKindOf(rPlan.m_pOwner))
        {
            rThread.SetError("%s called on an object of %s", pCall->GetShortName().GetText(),
                             rVm.GetTypeName(oThis.m_uType));
            return -1;
        }
    }
    oCVariant oResult;
    // The method may let the machine go, and the bridge with it.
    oCLifeGuard oBound(rState.m_oBinding);
    // Raised around the call alone, so a method that runs a script which calls further methods
    // gives them the next level and keeps its own arguments intact.
    ++rState.m_uDepth;
    // The argument list has at least the parameters; the method reads only those.
    if (rPlan.m_bMethod)
        static_cast<oIMetaMethod*>(pCall)->Invoke(pObject, &rArguments, &oResult);
    else
        static_cast<oIMetaFunction*>(pCall)->Invoke(&rArguments, &oResult);
    // The plan may be freed by now, so nothing reads it again until oBound has been checked.
    --rState.m_uDepth;
    // The result of a method that let the machine go reaches no object of
    // the bridge (its plan went too): the rest of the run gets null.
    if (oResult.IsEmpty() || !oBound.IsAlive())
    {
        rThread.PushNull();
        return 0;
    }
    switch (rPlan.m_eResult)
    {
    case oEResult::Null:
        rThread.PushNull();
        return 0;
    case oEResult::Int:
        rThread.PushInt(oResult.As<std::int32_t>());
        return 0;
    case oEResult::Bool:
        rThread.PushInt(oResult.As<bool>() ? 1 : 0);
        return 0;
    case oEResult::Float:
        rThread.PushFloat(oResult.As<float>());
        return 0;
    // Unsigned results take the general way for the sake of its range check.
    case oEResult::UInt:
    case oEResult::General:
        break;
    }
    return PushResult(rThread, oResult, pCall->GetReturn().GetType()) ? 0 : -1;
}

// Both the parameters and the result must pass for a method to be listed. One without a return
// type is judged by its parameters alone.
bool SignatureConverts(const oIMetaCall& a_rCall)
{
    for (std::uint32_t i = 0; i < a_rCall.GetArgumentCount(); ++i)
        if (!oIsScriptConvertible(a_rCall.GetArgument(i).GetType()))
            return false;
    oIMetaType* pResult = a_rCall.GetReturn().GetType();
    return !pResult || oIsScriptConvertible(pResult);
}
} // namespace oScriptBridgeDetail

bool oIsScriptConvertible(oIMetaType* a_pType)
{
    using namespace oScriptBridgeDetail;
    // Wrappers nest only a few deep; the walk is a loop all the same.
    for (int iDepth = 0; a_pType && iDepth < 16; ++iDepth)
    {
        // A pointer or wrapper converts if the type it leads to does, so the loop steps inward
        // until a class decides. The limit of 16 lets a chain that never gets there end as false.
        switch (a_pType->GetKind())
        {
        case oEMetaItemKind::PointerType:
            a_pType = static_cast<oCPointerMetaType*>(a_pType)->GetPointee();
            continue;
        case oEMetaItemKind::PlainType:
            a_pType = static_cast<oCPlainMetaType*>(a_pType)->GetClass();
            continue;
        case oEMetaItemKind::ReferenceType:
            a_pType = static_cast<oCReferenceMetaType*>(a_pType)->GetReferee();
            continue;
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
        case Vec3Id:
            return true;
        case oIVectorMetaClass::ClassId:
        {
            oIMetaType* pElement = static_cast<oIVectorMetaClass*>(a_pType)->GetElementMetaType();
            // The pointee is not looked at here; PushResult reports an element whose class has no
            // script type.
            return pElement && pElement->GetKind() == oEMetaItemKind::PointerType;
        }
        default:
            return a_pType->HasFlag(oEMetaItemFlag::ScriptExposed);
        }
    }
    return false;
}

void oInstallScriptBridge(oCScriptVm& a_rVm)
{
    using namespace oScriptBridgeDetail;
    oSBridgeState& rState = State();
    // Ends the former binding before the plans go, so a call still running on it finds its guard
    // dead and leaves its plan alone.
    rState.DropHandles();
    rState.m_vPlans.clear();
    rState.m_pVm = &a_rVm;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t c = 0; pClasses && c < pClasses->Count(); ++c)
    {
        oIMetaClass* pClass = (*pClasses)[c];
        if (!pClass->HasFlag(oEMetaItemFlag::ScriptExposed))
            continue;
        const std::uint32_t uType = a_rVm.CreateUserType(pClass->GetNameText());
        // Two classes of one name share the first one's type.
        if (a_rVm.GetTypeUserData(uType) == nullptr)
            a_rVm.SetTypeUserData(uType, pClass);
        // Only the first class of a name gets the record and the methods. Objects of a later one
        // appear as their nearest base that has a type.
        if (a_rVm.GetTypeUserData(uType) != pClass)
            continue;
        oSetMetaUserData<int>(pClass, oMetaUserDataKinds::ScriptTypeIndex, static_cast<int>(uType));
        oCScriptTable* pMethods = a_rVm.GetTypeMethods(uType);
        for (oIMetaClass* pLevel = pClass; pLevel; pLevel = pLevel->GetBase())
        {
            const oCTVector<oIMetaMethod*>& rMethods = pLevel->GetMethods();
            for (std::uint32_t m = 0; m < rMethods.Count(); ++m)
            {
                oIMetaMethod* pMethod = rMethods[m];
                const oCTString<char>& rsShort = pMethod->GetShortName();
                if (!pMethod->HasFlag(oEMetaItemFlag::ScriptExposed) || rsShort.IsEmpty() ||
                    !SignatureConverts(*pMethod))
                    continue;
                oCScriptString* pKey = a_rVm.AllocPermanentString(rsShort.GetText());
                // The walk goes from the class to its bases and the first entry under a name
                // stays, so a class's own method is kept over a base's of the same name, whatever
                // their arguments.
                if (!pMethods->Get(oSScriptVar::String(pKey)).IsNull())
                    continue;
                rState.m_vPlans.push_back(std::make_unique<oSMethodPlan>());
                oSMethodPlan& rPlan = *rState.m_vPlans.back();
                rPlan.m_pCall = pMethod;
                rPlan.m_pOwner = pMethod->GetOwner();
                rPlan.m_bMethod = pMethod->GetKind() == oEMetaItemKind::Method;
                rPlan.m_eResult = ResultOf(pMethod->GetReturn().GetType());
                for (std::uint32_t a = 0; a < pMethod->GetArgumentCount(); ++a)
                    rPlan.m_vParameters.push_back(ParameterOf(pMethod->GetArgument(a)));
                // All methods share Dispatch; the plan passed as user data is what tells them
                // apart.
                oCScriptFunction* pFunction = a_rVm.AllocNativeFunction(rsShort.GetText(), &Dispatch, &rPlan);
                pMethods->Set(oSScriptVar::String(pKey), oSScriptVar::Function(pFunction));
            }
        }
    }
}

void oUninstallScriptBridge(oCScriptVm& a_rVm)
{
    oScriptBridgeDetail::oSBridgeState& rState = oScriptBridgeDetail::State();
    // Letting go of a machine that no longer has the bridge must not take it from the one that
    // has.
    if (rState.m_pVm != &a_rVm)
        return;
    rState.DropHandles();
    rState.m_vPlans.clear();
    rState.m_pVm = nullptr;
}

std::uint32_t oFindScriptType(const oCScriptVm& a_rVm, oIMetaClass* a_pClass)
{
    // Climbs to the nearest class with a type on this machine, so an object of a class that has
    // none can be used as its base.
    for (oIMetaClass* pClass = a_pClass; pClass; pClass = pClass->GetBase())
    {
        const int* pType = oScriptBridgeDetail::OwnTypeRecord(pClass);
        // The record lives in the class and may stem from another machine, or from
        // oCScriptMachine::ExportClasses, which stores list indices under the same kind. It counts
        // only if this machine's type of that number belongs to the class.
        if (pType && *pType >= static_cast<int>(oSCRIPT_FIRST_USER_TYPE) &&
            static_cast<std::uint32_t>(*pType) < a_rVm.GetTypeCount() &&
            a_rVm.GetTypeUserData(static_cast<std::uint32_t>(*pType)) == pClass)
            return static_cast<std::uint32_t>(*pType);
    }
    return oSCRIPT_NULL;
}

oSScriptVar oScriptObjectValue(oCScriptVm& a_rVm, void* a_pObject, oIMetaClass* a_pClass)
{
    using namespace oScriptBridgeDetail;
    // Null stands for three cases: no object, another machine, and below a class without a type. A
    // caller that wants to report the last must rule out the others first.
    if (!a_pObject || &a_rVm != State().m_pVm)
        return oSScriptVar();
    const std::uint32_t uType = oFindScriptType(a_rVm, a_pClass);
    if (uType == oSCRIPT_NULL)
        return oSScriptVar();
    // Each call makes a new user object, but all those made for one object share its handle.
    return oSScriptVar::User(a_rVm.AllocUserObject(HandleFor(a_pObject), uType));
}

oSScriptVar oScriptNoObjectValue(oCScriptVm& a_rVm, oIMetaClass* a_pClass)
{
    using namespace oScriptBridgeDetail;
    if (&a_rVm != State().m_pVm)
        return oSScriptVar();
    // The value still carries its class, so a method called on it fails in Dispatch with "called
    // on an object that is gone".
    const std::uint32_t uType = oFindScriptType(a_rVm, a_pClass);
    if (uType == oSCRIPT_NULL)
        return oSScriptVar();
    // The handle of an object that is gone: it never enters the live map, so
    // nothing forgets or frees it, and it never designates an object.
    static oSHandle s_oNoObject{nullptr};
    return oSScriptVar::User(a_rVm.AllocUserObject(&s_oNoObject, uType));
}

void* oScriptHeldObject(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue, oIMetaClass** a_ppClass)
{
    using namespace oScriptBridgeDetail;
    if (a_ppClass)
        *a_ppClass = nullptr;
    // Only the machine the bridge is installed on holds live handles.
    if (&a_rVm != State().m_pVm)
        return nullptr;
    oCScriptUserObject* pUser = a_rValue.GetUser();
    oIMetaClass* pClass = pUser ? TypeClass(a_rVm, pUser->GetType()) : nullptr;
    // Values that are no user objects, the kit's own types and empty pointers drop out here; past
    // this line the pointer is taken to be an oSHandle.
    if (!pClass || !pUser->GetPointer())
        return nullptr;
    // Set before the object is read, so the caller can tell a forgotten object, with a class but
    // no pointer, from a value that never held one.
    if (a_ppClass)
        *a_ppClass = pClass;
    return static_cast<oSHandle*>(pUser->GetPointer())->m_pObject;
}

void oScriptForgetObject(void* a_pObject)
{
    oScriptBridgeDetail::oSBridgeState& rState = oScriptBridgeDetail::State();
    auto it = rState.m_oLive.find(a_pObject);
    // An object that was never given to a script has no entry and needs nothing done.
    if (it == rState.m_oLive.end())
        return;
    // Script values that share the handle read null from now on. With the entry gone as well, a
    // later object at the same address gets a fresh handle, and the old values do not come to
    // refer to it.
    it->second->m_pObject = nullptr;
    rState.m_oLive.erase(it);
}
