/*
 * Reads a shader variant key through its bit fields: checks that a combination makes sense, turns
 * it into compiler defines, shortens those into a readable description and finds fields by name.
 * The field table in the header is the shared ground, and the compile-time checks below stop the
 * build when table and slot arithmetic disagree. AppendDefines does not check the key, so IsValid
 * and HasDefinesForAllFields are separate questions for the caller to ask first.
 */
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include <cstring>
#include <string_view>

namespace
{
using F = oEShaderVariantField;

// Each field must start where the one before it ended: ShadowQuality starts at bit 4 and is 3
// wide, so Skinning must start at 7. A gap or overlap would let two fields share bits or shift the
// meaning of stored keys.
constexpr bool oVariantFieldsTile()
{
    std::uint32_t uNext = 0;
    for (const oSShaderVariantField& rField : kaShaderVariantFields)
    {
        if (rField.m_uFirstBit != uNext)
            return false;
        uNext += rField.m_uWidth;
    }
    return uNext == 45;
}
static_assert(oVariantFieldsTile(), "the fields follow one another from bit 0 to bit 44");

constexpr F s_aVariantShadows[4] = {F::Shadow0, F::Shadow1, F::Shadow2, F::Shadow3};
constexpr F s_aVariantLightTypes[4] = {F::LightType0, F::LightType1, F::LightType2, F::LightType3};
constexpr F s_aVariantSpeculars[4] = {F::Specular0, F::Specular1, F::Specular2, F::Specular3};
// Light kinds and speculars alternate in the enum, hence the step of two per slot: slot 3 is
// LightType0 + 6. Slot 7 is out of range and falls back to slot 0.
static_assert(oSShaderVariantKey::ShadowField(3) == F::Shadow3 && oSShaderVariantKey::LightTypeField(3) == F::LightType3 &&
                  oSShaderVariantKey::SpecularField(3) == F::Specular3 && oSShaderVariantKey::LightTypeField(7) == F::LightType0,
              "the slot fields follow one another in the table");
} // namespace

// LightCount is not looked at: a key with LightCount 2 and no specular, shadow or light kind has
// no lighting.
bool oSShaderVariantKey::HasLighting() const
{
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantSpeculars[i]) || Get(s_aVariantShadows[i]) || Get(s_aVariantLightTypes[i]))
            return true;
    return false;
}

bool oSShaderVariantKey::IsValid() const
{
    const std::uint32_t uLights = Get(F::LightCount);
    // A specular in slot i needs at least i + 1 lights: Specular2 with LightCount 2 fails, because
    // 2 < 3.
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantSpeculars[i]) && uLights < i + 1)
            return false;
    // Once a slot has kind 0, all later slots must be 0 too: kinds 1, 0, 3, 0 are rejected at the
    // third slot.
    for (std::uint32_t i = 0; i < 3; ++i)
        if (Get(s_aVariantLightTypes[i]) == 0)
            for (std::uint32_t j = i + 1; j < 4; ++j)
                if (Get(s_aVariantLightTypes[j]) != 0)
                    return false;
    const bool bSkinning = Get(F::Skinning) != 0;
    const bool bInstancing = Get(F::InstanceWorld) != 0;
    const bool bLighting = HasLighting();
    if (Get(F::UseForParticles) || Get(F::NoVertexTransform))
        if ((uLights >= 1 && uLights <= 4) || bLighting || bSkinning || bInstancing)
            return false;
    if (bSkinning && bInstancing)
        return false;
    if (Get(F::UseGeometryShader) && (bSkinning || bInstancing))
        return false;
    // The count is held to 1..4 only when something is lit; a key with no lighting may carry a
    // count of 0.
    if (bLighting && (uLights < 1 || uLights > 4))
        return false;
    return true;
}

void oSShaderVariantKey::AppendDefines(oCTVector<oCString>& a_rvDefines) const
{
    struct oSFlagDefine
    {
        F m_eField;
        const char* m_pDefine;
    };
    // A flag adds its define only when set, so shaders test these by presence. The user flags
    // shift by one: UserFlags0 gives USERFLAG1.
    static constexpr oSFlagDefine s_aFlags[] = {
        {F::Skinning, "-DSH_SKINNING"},
        {F::Specular0, "-DSH_SPECULAR0"},
        {F::Specular1, "-DSH_SPECULAR1"},
        {F::Specular2, "-DSH_SPECULAR2"},
        {F::Specular3, "-DSH_SPECULAR3"},
        {F::NormalMap, "-DSH_NORMALMAP"},
        {F::InstanceWorld, "-DSH_INSTANCEWORLD"},
        {F::BinaryDiscard, "-DSH_BINARYDISCARD"},
        {F::UseGeometryShader, "-DSH_USE_GEOMETRY_SHADER"},
        {F::LinearFog, "-DSH_LINEAR_FOG"},
        {F::AdditiveFog, "-DSH_ADDITIVE_FOG"},
        {F::OffsetMapping, "-DSH_OFFSETMAP"},
        {F::CustomizeOutColor, "-DSH_CUSTOMIZEOUTCLR"},
        {F::UseForParticles, "-DSH_PARTICLE"},
        {F::NoVertexTransform, "-DSH_NOVXTRANSFORM"},
        {F::FixedPipelineInputs, "-DSH_FIXED_PIPELINE_INPUTS"},
        {F::UserFlags0, "-DSH_USERFLAG1"},
        {F::UserFlags1, "-DSH_USERFLAG2"},
        {F::UserFlags2, "-DSH_USERFLAG3"},
        {F::UserFlags3, "-DSH_USERFLAG4"},
    };
    for (const oSFlagDefine& rFlag : s_aFlags)
        if (Get(rFlag.m_eField))
            a_rvDefines.Add(oCString(oSStringRef(rFlag.m_pDefine)));
    // Unlike the flags, shadows are written even when 0, so each of the four names always has a
    // number.
    for (std::uint32_t i = 0; i < 4; ++i)
        a_rvDefines.Add(oCString::Format("-DSH_SHADOW%u=%u", i, Get(s_aVariantShadows[i])));
    // The field is 3 bits wide and can hold 4 to 7; such a value adds no define at all.
    if (Get(F::ShadowQuality) <= 3)
        a_rvDefines.Add(oCString::Format("-DSH_SHADOWQUALITY=%u", Get(F::ShadowQuality)));
    a_rvDefines.Add(oCString::Format("-DSH_LIGHTS=%u", Get(F::LightCount)));
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantLightTypes[i]) <= 6)
            a_rvDefines.Add(oCString::Format("-DSH_LIGHT%u=%u", i, Get(s_aVariantLightTypes[i])));
}

bool oSShaderVariantKey::HasDefinesForAllFields() const
{
    for (F eKind : s_aVariantLightTypes)
        if (Get(eKind) > 6)
            return false;
    return Get(F::ShadowQuality) <= 3;
}

// Earlier text in a_rsOut is discarded. The filter looks for "=0" and not for a zero, so
// "-DSH_SHADOW0=1" stays while "-DSH_SHADOW1=0" goes.
void oSShaderVariantKey::GetDescription(oCString& a_rsOut) const
{
    oCTVector<oCString> vDefines;
    AppendDefines(vDefines);
    a_rsOut.Reset();
    for (const oCString& rDefine : vDefines)
        if (rDefine.AsStdView().find("=0") == std::string_view::npos)
            a_rsOut.Append(rDefine);
    a_rsOut.ReplaceAll(oSStringRef("-DSH_"), oSStringRef("/"));
}

// Lengths are compared first, so memcmp stays inside both texts and "Shadow" does not match
// "Shadow0".
const oSShaderVariantField* oSShaderVariantKey::FindField(const oSStringRef& a_rName)
{
    for (const oSShaderVariantField& rField : kaShaderVariantFields)
        if (a_rName.Length() == std::strlen(rField.m_pName) &&
            std::memcmp(a_rName.m_pText, rField.m_pName, a_rName.Length()) == 0)
            return &rField;
    return nullptr;
}

const oSShaderVariantField* oSShaderVariantKey::GetFields()
{
    return kaShaderVariantFields;
}

const oSShaderVariantKey& oSShaderVariantKey::GetDefault()
{
    // Built once, on the first call, so the render options must already hold the wanted shadow
    // quality by then.
    static const oSShaderVariantKey s_oDefault = []
    {
        oSShaderVariantKey oKey;
        oKey.Set(F::ShadowQuality, oGetRenderOptions().m_uShadowQuality & 7);
        return oKey;
    }();
    return s_oDefault;
}
