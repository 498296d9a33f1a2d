#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"

#include <new>

#include <cstdint>

// One named, typed input of a shader program (a uniform). The render module
// binds a parameter to the uniform of the current program with the same name
// hash and class id, caches that binding in m_uBoundProgram and
// m_uBoundLocation, and uploads the value while m_bValueSet is true.
//
// Ownership: a parameter owns its name; the parameter set that holds it owns
// the parameter and destroys it through the virtual destructor. Parameters
// live on the aligned heap (oCreateShaderParam, the set's add operations, the
// loader).
//
// Stored form of the key: a u32 (0), the name and the u32 hash, all unnamed;
// files of class version 1.0 hold the name alone and the hash is computed.
class oIShaderParam : public oISerializable
{
    oMETA_CLASS_DECLARE(oIShaderParam);

public:
    static constexpr std::uint32_t ClassId = 0x1DA1DD;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIShaderParam() = default;
    // Copies the binding cache, the flag and the key (a literal name is
    // shared, an owned one copied).
    oIShaderParam(const oIShaderParam&) = default;
    oIShaderParam& operator=(const oIShaderParam&) = delete;
    ~oIShaderParam() override = default;

    // The key; concrete kinds add their value after it.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The kind's default value, and the flag set so the default is uploaded.
    virtual void ResetValue() = 0;
    // Appends the value as text ("%g" floats, "[a|b]" vectors, "<NULL>" for
    // a missing texture).
    virtual void ValueToText(oCString& a_rsOut) const = 0;

    std::uint32_t GetNameHash() const { return m_oName.GetHash(); }
    const oCHashId& GetKey() const { return m_oName; }
    // A parameter's name never changes while it is in a set.
    void SetKey(const oCHashId& a_rKey) { m_oName = a_rKey; }

    // Binding cache, written by the render module only: uniform location + 1
    // in program m_uBoundProgram - 1; 0 when not bound.
    std::uint32_t m_uBoundLocation = 0;
    std::uint32_t m_uBoundProgram = 0;
    // The parameter takes part in uploads. Every value write, reset and load
    // sets it; owners clear it to withhold the parameter.
    bool m_bValueSet = false;
    oCHashId m_oName;
};

oCONTAINER_OBJECT_POINTER(oIShaderParam);

// Destroys a parameter made on the aligned heap; null is ignored.
void oDestroyShaderParam(oIShaderParam* a_pParam);

// Stored value forms of the value kinds, unnamed except the matrix elements
// ("value[]").
bool oSerializeShaderValue(oISerializer& a_rSerializer, float& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, std::int32_t& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, bool& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec2& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec3& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, oCVec4& a_rValue);
bool oSerializeShaderValue(oISerializer& a_rSerializer, oCMatrix4& a_rValue);
// Text forms of one value: "%g", "%ld", "true"/"false", "[x|y]" and so on.
void oAppendShaderValueText(oCString& a_rsOut, float a_fValue);
void oAppendShaderValueText(oCString& a_rsOut, std::int32_t a_iValue);
void oAppendShaderValueText(oCString& a_rsOut, bool a_bValue);
void oAppendShaderValueText(oCString& a_rsOut, const oCVec2& a_rValue);
void oAppendShaderValueText(oCString& a_rsOut, const oCVec3& a_rValue);
void oAppendShaderValueText(oCString& a_rsOut, const oCVec4& a_rValue);
void oAppendShaderValueText(oCString& a_rsOut, const oCMatrix4& a_rValue);

// Default (and reset) value of a value kind: zeros, false; the identity for
// matrices (oCMatrix4's own default).
template<class T>
inline T oShaderValueDefault()
{
    return T{};
}
template<>
inline oCMatrix4 oShaderValueDefault<oCMatrix4>()
{
    return oCMatrix4();
}

// The value layer of every single-valued kind: the value, its stored form,
// its reset and its text. Not reflected: the kinds register with
// oIShaderParam as their base.
template<class T>
class oCTShaderParam : public oIShaderParam
{
public:
    using ValueType = T;

    oCTShaderParam() : m_tValue(oShaderValueDefault<T>()) {}
    oCTShaderParam(const oCTShaderParam&) = default;

    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!oIShaderParam::Serialize(a_rSerializer) || !oSerializeShaderValue(a_rSerializer, m_tValue))
            return false;
        if (!a_rSerializer.IsWriting())
            m_bValueSet = true;
        return true;
    }
    void ResetValue() override
    {
        m_tValue = oShaderValueDefault<T>();
        m_bValueSet = true;
    }
    void ValueToText(oCString& a_rsOut) const override { oAppendShaderValueText(a_rsOut, m_tValue); }

    void SetValue(const T& a_rValue)
    {
        m_bValueSet = true;
        m_tValue = a_rValue;
    }
    const T& GetValue() const { return m_tValue; }
    T& GetValue() { return m_tValue; }

    T m_tValue;
};

// The concrete kinds: one class per value type, each with its fixed class id.
#define oSHADER_PARAM_KIND(CLASS, BASE, ID)                                                                          \
    class CLASS : public BASE                                                                                          \
    {                                                                                                                  \
        oMETA_CLASS_DECLARE(CLASS);                                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        static constexpr std::uint32_t ClassId = (ID);                                                                 \
        oMETA_CLASS_VIRTUALS()                                                                                         \
        static void RegisterMembers(oCMetaClass* a_pClass);                                                            \
        /* A new default parameter on the aligned heap. */                                                             \
        static CLASS* Create();                                                                                        \
    }

oSHADER_PARAM_KIND(oCFloatShaderParam, oCTShaderParam<float>, 0x16BB);
oSHADER_PARAM_KIND(oCIntShaderParam, oCTShaderParam<std::int32_t>, 0x16BC);
oSHADER_PARAM_KIND(oCBoolShaderParam, oCTShaderParam<bool>, 0x10A85015);
oSHADER_PARAM_KIND(oCVec2ShaderParam, oCTShaderParam<oCVec2>, 0x26465D7);
oSHADER_PARAM_KIND(oCVec3ShaderParam, oCTShaderParam<oCVec3>, 0x16BD);
oSHADER_PARAM_KIND(oCVec4ShaderParam, oCTShaderParam<oCVec4>, 0x263BBD3);
oSHADER_PARAM_KIND(oCMatrix4ShaderParam, oCTShaderParam<oCMatrix4>, 0x263B91B);

// A new parameter of class T on the aligned heap, built from a_Args;
// oDestroyShaderParam ends it.
template<class T, class... Args>
T* oNewShaderParam(const Args&... a_Args)
{
    return ::new (oAlignedMalloc(sizeof(T), alignof(T))) T(a_Args...);
}
