/*
 * Stores, loads, prints and registers the shader parameter kinds. A concrete kind's Serialize
 * first runs the base version here for the key, then the oSerializeShaderValue overload for its
 * value type, so the key precedes the value in the stream. The overloads are what let one template
 * serve every value type: a new type needs a serialize and a text overload, plus a line in the
 * table of kinds at the end.
 */
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"

#include "Kernel/Math/oMathText.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIShaderParam, oIShaderParam::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIShaderParam::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shaders param"));
    // Minor version 1 is what Serialize tests on load to expect the number and hash around the
    // name; changing the stored key needs a new number here and a branch there.
    a_pClass->SetVersion(1, 1);
}

bool oIShaderParam::Serialize(oISerializer& a_rSerializer)
{
    // The fields are unnamed, so their order is the format: number, name, hash, exactly as the
    // reading branch takes them.
    if (a_rSerializer.IsWriting())
    {
        std::uint32_t uUnused = 0;
        oCString sName = m_oName.GetNameString();
        std::uint32_t uHash = m_oName.GetHash();
        return a_rSerializer.SerializeUInt32(&uUnused, nullptr) && a_rSerializer.SerializeString(&sName, nullptr) &&
               a_rSerializer.SerializeUInt32(&uHash, nullptr);
    }
    oCString sName;
    // Asks for the version of this base class, not of the concrete kind, since the key layout
    // belongs to the base.
    if (a_rSerializer.GetClassVersion(ClassId).m_uMinor >= 1)
    {
        // The stored hash is kept as it is, even when it does not match the
        // name: uniforms were bound by that hash when the file was written.
        std::uint32_t uUnused = 0;
        std::uint32_t uHash = 0;
        if (!a_rSerializer.SerializeUInt32(&uUnused, nullptr) || !a_rSerializer.SerializeString(&sName, nullptr))
            return false;
        // When only the hash fails to load, the key still gets the name with a computed hash, but
        // the result is false, so the derived Serialize stops before its value.
        const bool bHash = a_rSerializer.SerializeUInt32(&uHash, nullptr);
        m_oName.SetHashAndName(bHash ? uHash : oStringHash(sName), sName);
        return bHash;
    }
    // Version 1.0 layout. The name is assigned even when reading fails; the caller learns of the
    // failure from the result alone.
    const bool bName = a_rSerializer.SerializeString(&sName, nullptr);
    m_oName.SetNameString(sName);
    return bName;
}

void oDestroyShaderParam(oIShaderParam* a_pParam)
{
    oDestroySerializable(a_pParam);
}

// --- Stored values ------------------------------------------------------------

bool oSerializeShaderValue(oISerializer& a_rSerializer, float& a_rValue)
{
    return a_rSerializer.SerializeFloat(&a_rValue, nullptr);
}

bool oSerializeShaderValue(oISerializer& a_rSerializer, std::int32_t& a_rValue)
{
    return a_rSerializer.SerializeInt32(&a_rValue, nullptr);
}

bool oSerializeShaderValue(oISerializer& a_rSerializer, bool& a_rValue)
{
    return a_rSerializer.SerializeBool(&a_rValue, nullptr);
}

namespace
{
bool oShaderParamSerializeFloats(oISerializer& a_rSerializer, float* a_pfValues, int a_iCount, const char* a_pKey)
{
    // Stops at the first failure. When loading, components before it may already be overwritten,
    // so a false result can leave a value half old and half new.
    for (int i = 0; i < a_iCount; ++i)
        if (!a_rSerializer.SerializeFloat(a_pfValues + i, a_pKey))
            return false;
    return true;
}
} // namespace

bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec2& a_rValue)
{
    // Passing the address of the first component works only while the components are adjacent
    // floats in declaration order; the three and four component overloads rely on the same layout.
    return oShaderParamSerializeFloats(a_rSerializer, &a_rValue.m_fX, 2, nullptr);
}

bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec3& a_rValue)
{
    return oShaderParamSerializeFloats(a_rSerializer, &a_rValue.m_fX, 3, nullptr);
}

bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec4& a_rValue)
{
    return oShaderParamSerializeFloats(a_rSerializer, &a_rValue.m_fX, 4, nullptr);
}

bool oSerializeShaderValue(oISerializer& a_rSerializer, oCMatrix4& a_rValue)
{
    // All 16 elements go out in storage order under the same repeated key, so only their order
    // tells them apart.
    return oShaderParamSerializeFloats(a_rSerializer, a_rValue.m_afValues, 16, "value[]");
}

// --- Texts --------------------------------------------------------------------

void oAppendShaderValueText(oCString& a_rsOut, float a_fValue)
{
    a_rsOut.AppendFloat(a_fValue);
}

void oAppendShaderValueText(oCString& a_rsOut, std::int32_t a_iValue)
{
    // The cast makes the argument match %ld on platforms where std::int32_t is int; variadic
    // arguments are not converted to the format's type.
    a_rsOut.AppendFormat("%ld", static_cast<long>(a_iValue));
}

void oAppendShaderValueText(oCString& a_rsOut, bool a_bValue)
{
    a_rsOut.Append(oSStringRef(a_bValue ? "true" : "false"));
}

void oAppendShaderValueText(oCString& a_rsOut, const oCVec2& a_rValue)
{
    oAppendText(a_rsOut, a_rValue);
}

void oAppendShaderValueText(oCString& a_rsOut, const oCVec3& a_rValue)
{
    oAppendText(a_rsOut, a_rValue);
}

void oAppendShaderValueText(oCString& a_rsOut, const oCVec4& a_rValue)
{
    oAppendFloat4Text(a_rsOut, &a_rValue.m_fX);
}

void oAppendShaderValueText(oCString& a_rsOut, const oCMatrix4& a_rValue)
{
    oAppendText(a_rsOut, a_rValue);
}

// --- The kinds ----------------------------------------------------------------

namespace
{
// The plug class the shader-graph editor shows for a kind.
void oShaderParamSetPlug(oCMetaClass* a_pClass, oIMetaClass* a_pPlugClass)
{
    // The template argument is spelled out so the entry is stored as a pointer to const, whatever
    // the parameter's own type.
    oSetMetaUserData<const oIMetaClass*>(a_pClass, oMetaUserDataKinds::ValueMetaClass, a_pPlugClass);
}

template<class C>
void oShaderParamValueAttribute(std::uint32_t a_uMemberId)
{
    using T = typename C::ValueType;
    // The value member is inherited from the template layer, but is registered with its offset
    // inside the concrete class C, because that layer has no reflection class of its own.
    oCreateMetaAttribute<T, C>(a_uMemberId, oSStringRef("m_tValue"), oMETA_OFFSETOF(C, m_tValue))
        ->SetLabel(oSStringRef("Value"));
}
} // namespace

// A MEMBER_ID of 0 registers no value attribute, yet the kind still gets its plug and still stores
// its value through Serialize. The test is a plain if, so the attribute template is compiled for
// such a kind too.
#define oSHADER_PARAM_KIND_DEFINE(CLASS, PLUG, MEMBER_ID, ROUTE)                                                     \
    oMETA_CLASS_DEFINE_CONCRETE(CLASS, CLASS::ClassId, oIShaderParam, ROUTE)                                           \
    CLASS* CLASS::Create() { return oNewShaderParam<CLASS>(); }                                                         \
    void CLASS::RegisterMembers(oCMetaClass* a_pClass)                                                                 \
    {                                                                                                                  \
        if (MEMBER_ID != 0)                                                                                            \
            oShaderParamValueAttribute<CLASS>(MEMBER_ID);                                                              \
        oShaderParamSetPlug(a_pClass, PLUG::GetStaticMetaClass());                                                     \
    }

// The float kind alone takes the static route. The four component kind shows the colour plug and,
// with member id 0, exposes no reflected value.
oSHADER_PARAM_KIND_DEFINE(oCFloatShaderParam, oC2dGraphPlugFloat, 0x264AE52, oEMetaRoute::Static)
oSHADER_PARAM_KIND_DEFINE(oCIntShaderParam, oC2dGraphPlugInt, 0x264AE96, oEMetaRoute::Virtual)
oSHADER_PARAM_KIND_DEFINE(oCBoolShaderParam, oC2dGraphPlugBool, 0x10A850C3, oEMetaRoute::Virtual)
oSHADER_PARAM_KIND_DEFINE(oCVec2ShaderParam, oC2dGraphPlugFloat2, 0x264AE94, oEMetaRoute::Virtual)
oSHADER_PARAM_KIND_DEFINE(oCVec3ShaderParam, oC2dGraphPlugFloat3, 0x264AE92, oEMetaRoute::Virtual)
oSHADER_PARAM_KIND_DEFINE(oCVec4ShaderParam, oC2dGraphPlugColor, 0, oEMetaRoute::Virtual)
oSHADER_PARAM_KIND_DEFINE(oCMatrix4ShaderParam, oC2dGraphPlugMatrix4, 0x27EFB0F, oEMetaRoute::Virtual)

#undef oSHADER_PARAM_KIND_DEFINE
