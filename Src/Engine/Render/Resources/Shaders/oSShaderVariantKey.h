#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstddef>
#include <cstdint>

// One named bit field of a variant key. The names are the keys of the
// cooking profiles.
struct oSShaderVariantField
{
    const char* m_pName;
    std::uint32_t m_uFirstBit;
    std::uint32_t m_uWidth;

    constexpr std::uint64_t GetMask() const { return ((std::uint64_t(1) << m_uWidth) - 1) << m_uFirstBit; }
};

// Indices of the field table, in table order.
enum class oEShaderVariantField : std::uint32_t
{
    Shadow0, Shadow1, Shadow2, Shadow3, ShadowQuality, Skinning, SpecularMap, NormalMap, LightMap, LinearFog,
    AdditiveFog, OffsetMapping, CustomizeOutColor, UserFlags0, UserFlags1, UserFlags2, UserFlags3, UseForParticles,
    NoVertexTransform, LightCount, LightType0, Specular0, LightType1, Specular1, LightType2, Specular2, LightType3,
    Specular3, TranspDiscard, FixedPipelineInputs, InstanceWorld, BinaryDiscard, UseGeometryShader, Count
};

// The field table, in enum order. Kept here so that setters of a field known
// at compile time come down to one mask and shift.
inline constexpr oSShaderVariantField kaShaderVariantFields[] = {
    {"Shadow0", 0, 1},          {"Shadow1", 1, 1},
    {"Shadow2", 2, 1},          {"Shadow3", 3, 1},
    {"ShadowQuality", 4, 3},    {"Skinning", 7, 1},
    {"SpecularMap", 8, 1},      {"NormalMap", 9, 1},
    {"LightMap", 10, 1},        {"LinearFog", 11, 1},
    {"AdditiveFog", 12, 1},     {"OffsetMapping", 13, 1},
    {"CustomizeOutColor", 14, 1}, {"UserFlags0", 15, 1},
    {"UserFlags1", 16, 1},      {"UserFlags2", 17, 1},
    {"UserFlags3", 18, 1},      {"UseForParticles", 19, 1},
    {"NoVertexTransform", 20, 1}, {"LightCount", 21, 3},
    {"LightType0", 24, 3},      {"Specular0", 27, 1},
    {"LightType1", 28, 3},      {"Specular1", 31, 1},
    {"LightType2", 32, 3},      {"Specular2", 35, 1},
    {"LightType3", 36, 3},      {"Specular3", 39, 1},
    {"TranspDiscard", 40, 1},   {"FixedPipelineInputs", 41, 1},
    {"InstanceWorld", 42, 1},   {"BinaryDiscard", 43, 1},
    {"UseGeometryShader", 44, 1},
};
static_assert(sizeof(kaShaderVariantFields) / sizeof(kaShaderVariantFields[0]) ==
                  static_cast<std::size_t>(oEShaderVariantField::Count),
              "one entry per field");

constexpr const oSShaderVariantField& oShaderVariantField(oEShaderVariantField a_eField)
{
    return kaShaderVariantFields[static_cast<std::uint32_t>(a_eField)];
}

// The 64-bit key of a compiled shader variant: 33 named bit fields (lights
// with their kinds, shadows, fog, skinning, instancing, particle and
// geometry-shader modes, discards, user flags). Bits 45 to 63 are unused.
// Held as two 32-bit words, low first; compared and ordered as one unsigned
// 64-bit number. The setters change only their own field.
struct oSShaderVariantKey
{
    std::uint32_t m_uLow = 0;
    std::uint32_t m_uHigh = 0;

    oSShaderVariantKey() = default;
    explicit oSShaderVariantKey(std::uint64_t a_uValue) { SetValue(a_uValue); }

    void Set(std::uint32_t a_uLow, std::uint32_t a_uHigh)
    {
        m_uLow = a_uLow;
        m_uHigh = a_uHigh;
    }
    std::uint64_t GetValue() const { return (std::uint64_t(m_uHigh) << 32) | m_uLow; }
    void SetValue(std::uint64_t a_uValue)
    {
        m_uLow = static_cast<std::uint32_t>(a_uValue);
        m_uHigh = static_cast<std::uint32_t>(a_uValue >> 32);
    }

    // The field's value; a value wider than the field is cut to its width.
    std::uint32_t Get(oEShaderVariantField a_eField) const
    {
        const oSShaderVariantField& rField = oShaderVariantField(a_eField);
        return static_cast<std::uint32_t>((GetValue() & rField.GetMask()) >> rField.m_uFirstBit);
    }
    void Set(oEShaderVariantField a_eField, std::uint32_t a_uValue) { SetValue(WithField(GetValue(), a_eField, a_uValue)); }
    // a_uKey with the field set as Set sets it.
    static constexpr std::uint64_t WithField(std::uint64_t a_uKey, oEShaderVariantField a_eField, std::uint32_t a_uValue)
    {
        const oSShaderVariantField& rField = oShaderVariantField(a_eField);
        const std::uint64_t uMask = rField.GetMask();
        return (a_uKey & ~uMask) | ((std::uint64_t(a_uValue) << rField.m_uFirstBit) & uMask);
    }

    // The fields of light slot a_uSlot: slot 1, 2 or 3 its own, any other
    // slot slot 0's.
    static constexpr std::uint32_t LightSlot(std::uint32_t a_uSlot) { return a_uSlot >= 1 && a_uSlot <= 3 ? a_uSlot : 0; }
    static constexpr oEShaderVariantField ShadowField(std::uint32_t a_uSlot)
    {
        return static_cast<oEShaderVariantField>(static_cast<std::uint32_t>(oEShaderVariantField::Shadow0) + LightSlot(a_uSlot));
    }
    static constexpr oEShaderVariantField LightTypeField(std::uint32_t a_uSlot)
    {
        return static_cast<oEShaderVariantField>(static_cast<std::uint32_t>(oEShaderVariantField::LightType0) +
                                                 2 * LightSlot(a_uSlot));
    }
    static constexpr oEShaderVariantField SpecularField(std::uint32_t a_uSlot)
    {
        return static_cast<oEShaderVariantField>(static_cast<std::uint32_t>(oEShaderVariantField::Specular0) +
                                                 2 * LightSlot(a_uSlot));
    }

    // Slot 1, 2 or 3 writes its own field; any other slot writes slot 0's.
    void SetShadow(std::uint32_t a_uSlot, bool a_bOn) { Set(ShadowField(a_uSlot), a_bOn ? 1 : 0); }
    // The low 3 bits of the kind.
    void SetLightType(std::uint32_t a_uSlot, std::uint32_t a_uKind) { Set(LightTypeField(a_uSlot), a_uKind & 7); }
    void SetSpecular(std::uint32_t a_uSlot, bool a_bOn) { Set(SpecularField(a_uSlot), a_bOn ? 1 : 0); }

    // Any specular or shadow flag, or any light kind.
    bool HasLighting() const;
    // Speculars need their lights, light kinds fill the slots without gaps,
    // particle and pre-transformed modes draw no lights, skinning, instancing
    // and geometry shaders exclude one another, and lighting needs 1 to 4
    // lights.
    bool IsValid() const;
    // The compile defines ("-DSH_SKINNING", ..., "-DSH_LIGHT3=0"), appended
    // in their fixed order.
    void AppendDefines(oCTVector<oCString>& a_rvDefines) const;
    // Every light kind is 0..6 and the shadow quality 0..3: the only values
    // AppendDefines has a define for.
    bool HasDefinesForAllFields() const;
    // The key's defines without those containing "=0", joined, with every
    // "-DSH_" turned into "/" ("/SKINNING/LIGHTS=3/LIGHT0=3"); empty for a
    // key with no flag set.
    void GetDescription(oCString& a_rsOut) const;

    // The entry with exactly that name (case counts), or null.
    static const oSShaderVariantField* FindField(const oSStringRef& a_rName);
    static const oSShaderVariantField* GetFields();
    static constexpr std::uint32_t GetFieldCount() { return static_cast<std::uint32_t>(oEShaderVariantField::Count); }
    // Every field 0 except ShadowQuality, which holds the render options'
    // shadow quality (3 bits) as first asked; it never changes afterwards.
    static const oSShaderVariantKey& GetDefault();

    friend bool operator==(const oSShaderVariantKey& a_rA, const oSShaderVariantKey& a_rB)
    {
        return a_rA.m_uLow == a_rB.m_uLow && a_rA.m_uHigh == a_rB.m_uHigh;
    }
    friend bool operator<(const oSShaderVariantKey& a_rA, const oSShaderVariantKey& a_rB)
    {
        return a_rA.GetValue() < a_rB.GetValue();
    }
};
