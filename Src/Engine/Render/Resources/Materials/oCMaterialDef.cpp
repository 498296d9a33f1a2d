/*
 * Converts between a live oCMaterial and an editable definition of it: a shader reference, render
 * states and a list of named, typed parameters. SetMaterial copies the states in, rebuilds the
 * list from the shader's graph file or its default variant and takes the values from the
 * material's parameter set; ApplyToMaterial sends everything back. The list owns its parameters
 * and holds a pointer back to the definition for change calls. Fields are stored in a fixed order,
 * so the order of calls in each Serialize is the format, and the definition reads older forms by
 * testing the minor version. A parameter's kind is its exact metaclass, which selects the matching
 * shader parameter type in both directions.
 */
#include "Engine/Render/Resources/Materials/oCMaterialDef.h"

#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"

#include <cstring>

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

// The static metaclasses serve as kind tags: CopyIfKind, AddIfKind and WriteToSet compare them for
// equality. A new parameter kind needs its class here and its own entry in those chains.
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParam, oCMaterialDefParam::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamFloat, oCMaterialDefParamFloat::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamBool, oCMaterialDefParamBool::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamInt, oCMaterialDefParamInt::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamFloat2, oCMaterialDefParamFloat2::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamFloat3, oCMaterialDefParamFloat3::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamColor, oCMaterialDefParamColor::ClassId, oCMaterialDefParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamMatrix4, oCMaterialDefParamMatrix4::ClassId, oCMaterialDefParam,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamTexture, oCMaterialDefParamTexture::ClassId, oCMaterialDefParam,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamCubeMapTexture, oCMaterialDefParamCubeMapTexture::ClassId, oCMaterialDefParam,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDefParamList, oCMaterialDefParamList::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialDef, oCMaterialDef::ClassId, oISerializable, oEMetaRoute::Virtual)
// The texture and cube-map parameters hold typed references.
oMETA_RESOURCE_REF_DEFINE(oCTexture)
oMETA_RESOURCE_REF_DEFINE(oCCubeMapTexture)

namespace oMaterialDefGlue
{
template <class C>
void Register(oCMetaClass* a_pClass, const char* a_pLabel, bool a_bValueProperty)
{
    a_pClass->SetLabel(oSStringRef(a_pLabel));
    a_pClass->SetVersion(1, 0);
    // A plain run-time test, so the property call is compiled for every C: each parameter class
    // must have UiGetValue and UiSetValue, even the ones registered with false.
    if (a_bValueProperty)
        oCreateMetaProperty<C>(0, "UiGetValue/UiSetValue", &C::UiGetValue, &C::UiSetValue)->SetLabel("#");
}

// One overload per value type, so that the shared Serialize body of the parameter classes can pass
// m_tValue and let its type choose. Each works for reading and writing alike, since the serializer
// decides the direction.
bool SerializeValue(oISerializer& a_rSerializer, float& a_rValue)
{
    return a_rSerializer.SerializeFloat(&a_rValue, nullptr);
}
bool SerializeValue(oISerializer& a_rSerializer, bool& a_rValue)
{
    return a_rSerializer.SerializeBool(&a_rValue, nullptr);
}
bool SerializeValue(oISerializer& a_rSerializer, std::int32_t& a_rValue)
{
    return a_rSerializer.SerializeInt32(&a_rValue, nullptr);
}
// Components go in the order x, y, z or r, g, b, a. The && chain stops at the first failure, so a
// failed read can leave a value half replaced.
bool SerializeValue(oISerializer& a_rSerializer, oCVec2& a_rValue)
{
    return a_rSerializer.SerializeFloat(&a_rValue.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rValue.m_fY, nullptr);
}
bool SerializeValue(oISerializer& a_rSerializer, oCVec3& a_rValue)
{
    return a_rSerializer.SerializeFloat(&a_rValue.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rValue.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rValue.m_fZ, nullptr);
}
bool SerializeValue(oISerializer& a_rSerializer, oCColor& a_rValue)
{
    return a_rSerializer.SerializeFloat(&a_rValue.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rValue.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rValue.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rValue.m_fA, nullptr);
}
// The elements go one by one in array order, each under the same key; the first failure ends the
// loop.
bool SerializeValue(oISerializer& a_rSerializer, oCMatrix4& a_rValue)
{
    for (float& rf : a_rValue.m_afValues)
        if (!a_rSerializer.SerializeFloat(&rf, "value[]"))
            return false;
    return true;
}
template <class R>
bool SerializeValue(oISerializer& a_rSerializer, oCTResourceRef<R>& a_rValue)
{
    return a_rValue.Serialize(a_rSerializer);
}

// The reference of the resource a texture parameter holds (empty when none).
template <class R>
oCTResourceRef<R> RefOf(const oCTResourcePtr<R>& a_rpResource)
{
    oCTResourceRef<R> rRef;
    if (a_rpResource)
        rRef = a_rpResource->GetResourceRef();
    return rRef;
}

// The resource behind a reference, resolved on the spot, or an empty pointer for an empty
// reference. This is the way back from RefOf when texture values are written to a shader parameter
// set.
template <class R>
oCTResourcePtr<R> Resolve(const oCTResourceRef<R>& a_rRef)
{
    oCTResourcePtr<R> pResource;
    if (a_rRef.IsEmpty())
        return pResource;
    // Resolving changes the reference object, so it is done on a copy and the definition's own
    // const reference stays as it was.
    oCTResourceRef<R> rCopy = a_rRef;
    rCopy.Resolve();
    pResource.Assign(rCopy.GetResource());
    return pResource;
}

// The definition kind of a shader parameter and back. Kinds are compared
// exactly: arrays and integers have none.
template <class DefKind, class ShaderKind>
bool CopyIfKind(oCMaterialDefParamList& a_rList, const oIShaderParam* a_pParam)
{
    // The result tells whether the kind matched, not whether a value was copied. Callers chain
    // these calls with ||, so false means "try the next kind" and true ends the chain.
    if (a_pParam->GetMetaClass() != ShaderKind::GetStaticMetaClass())
        return false;
    // The list entry may be missing or, under the same name, of another kind; both give null here
    // and leave the list untouched. A vec4 shader parameter, for example, does not change a Float3
    // entry of its name.
    auto* pDef = dynamic_cast<DefKind*>(a_rList.Find(a_pParam->GetKey().GetNameString()));
    if (!pDef)
        return true;
    const auto& rValue = static_cast<const ShaderKind*>(a_pParam)->GetValue();
    // Textures are held as resources on the shader side and as references here, and a vec4 becomes
    // a colour by position: (1, 0, 1, 0.5) gives r 1, g 0, b 1, a 0.5. The branches are constexpr
    // because the conversions only compile for their own kinds.
    if constexpr (std::is_same_v<DefKind, oCMaterialDefParamTexture> || std::is_same_v<DefKind, oCMaterialDefParamCubeMapTexture>)
        pDef->m_tValue = RefOf(rValue);
    else if constexpr (std::is_same_v<DefKind, oCMaterialDefParamColor>)
        pDef->m_tValue = oCColor(rValue.m_fX, rValue.m_fY, rValue.m_fZ, rValue.m_fW);
    else
        pDef->m_tValue = rValue;
    return true;
}
} // namespace oMaterialDefGlue

// --- parameters -------------------------------------------------------------------

void oCMaterialDefParam::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Material parameter"));
    a_pClass->SetVersion(1, 0);
}

// The common head of every stored parameter: name, label, flag. The derived classes call this
// first and add their value after it.
bool oCMaterialDefParam::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeString(&m_sLabel, nullptr) &&
           a_rSerializer.SerializeBool(&m_bFlag, nullptr);
}

// Defines the two methods that differ between the parameter classes only by type, label and the
// value property. The base part must succeed before the value is read, otherwise the value would
// be taken from the wrong place in the stream.
#define oMATERIAL_DEF_PARAM_BODY(CLASS, LABEL, PROPERTY)                                                               \
    void CLASS::RegisterMembers(oCMetaClass* a_pClass)                                                                 \
    {                                                                                                                  \
        oMaterialDefGlue::Register<CLASS>(a_pClass, LABEL, PROPERTY);                                                  \
    }                                                                                                                  \
    bool CLASS::Serialize(oISerializer& a_rSerializer)                                                                 \
    {                                                                                                                  \
        return oCMaterialDefParam::Serialize(a_rSerializer) && oMaterialDefGlue::SerializeValue(a_rSerializer, m_tValue); \
    }
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamFloat, "Float material parameter", false)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamBool, "Bool material parameter", false)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamInt, "Int material parameter", false)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamFloat2, "Float2 material parameter", true)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamFloat3, "Float3 material parameter", true)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamColor, "Color material parameter", true)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamMatrix4, "Matrix material parameter", true)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamTexture, "Texture material parameter", true)
oMATERIAL_DEF_PARAM_BODY(oCMaterialDefParamCubeMapTexture, "CubeMapTexture material parameter", true)
#undef oMATERIAL_DEF_PARAM_BODY

// --- list -------------------------------------------------------------------------

void oCMaterialDefParamList::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Material param list"));
    a_pClass->SetVersion(1, 0);
}

bool oCMaterialDefParamList::Serialize(oISerializer& a_rSerializer)
{
    // Reading replaces the content: the parameters held so far are destroyed first, as the list is
    // their only owner here.
    if (!a_rSerializer.IsWriting())
        Clear();
    const bool bOk = oTSerializeOwnedVector(a_rSerializer, m_vpParams, nullptr);
    if (a_rSerializer.IsWriting())
        return bOk;
    // Elements that could not be taken are null: keep the others.
    std::uint32_t uKept = 0;
    // Closes the gaps in place and keeps the order. uKept never passes i, so no unread slot is
    // overwritten: A, null, B becomes A, B, B and is cut to two. The notify pointer is not stored
    // and has to be set again on each element. The other methods use the elements without a null
    // test, so no gap may stay.
    for (std::uint32_t i = 0; i < m_vpParams.Count(); ++i)
        if (m_vpParams[i])
        {
            m_vpParams[i]->m_pNotify = this;
            m_vpParams[uKept++] = m_vpParams[i];
        }
    m_vpParams.Truncate(uKept);
    return bOk;
}

// Passes a change on to the definition that owns the list; a list without an owner ends the chain
// here.
void oCMaterialDefParamList::OnDefChanged()
{
    if (m_pOwner)
        m_pOwner->OnDefChanged();
}

// Destroys the parameters before dropping the pointers. Pointers got earlier from Find are dead
// afterwards; the owner is not told.
void oCMaterialDefParamList::Clear()
{
    for (oCMaterialDefParam* pParam : m_vpParams)
        oDestroySerializable(pParam);
    m_vpParams.Clear();
}

// Linear search by exact name. The first match wins, and null means there is none.
oCMaterialDefParam* oCMaterialDefParamList::Find(const oCString& a_rsName) const
{
    for (oCMaterialDefParam* pParam : m_vpParams)
        if (pParam->m_sName == a_rsName)
            return pParam;
    return nullptr;
}

// Takes ownership: Clear will destroy the parameter. It must not be null, and names are not
// checked for duplicates, so the callers look with Find first.
void oCMaterialDefParamList::Add(oCMaterialDefParam* a_pParam)
{
    a_pParam->m_pNotify = this;
    m_vpParams.Add(a_pParam);
}

namespace oMaterialDefGlue
{
// Same contract as CopyIfKind: true means the kind was recognised, even when the new parameter
// could not be created, and ends the caller's || chain.
template <class DefKind, class ShaderKind>
bool AddIfKind(oCMaterialDefParamList& a_rList, const oIShaderParam* a_pParam)
{
    if (a_pParam->GetMetaClass() != ShaderKind::GetStaticMetaClass())
        return false;
    auto* pDef = static_cast<DefKind*>(oCreateSerializable(DefKind::GetStaticMetaClass()));
    if (!pDef)
        return true;
    // The name has to be set before CopyIfKind runs, because that finds the new entry in the list
    // by its name.
    pDef->m_sName = a_pParam->GetKey().GetNameString();
    a_rList.Add(pDef);
    if (a_pParam->m_bValueSet)
        CopyIfKind<DefKind, ShaderKind>(a_rList, a_pParam);
    return true;
}

template <class DefKind, class ShaderKind, class Value>
void WriteKind(oCShaderParamSet& a_rSet, const oCMaterialDefParam* a_pDef, ShaderKind* (oCShaderParamSet::*a_pfnAdd)(const oCHashId&),
               const Value& a_rValue)
{
    ShaderKind* pParam = (a_rSet.*a_pfnAdd)(oCHashId(a_pDef->m_sName));
    pParam->SetValue(a_rValue);
}
} // namespace oMaterialDefGlue

// Replaces the list with one entry for each supported parameter of the set. Unless a_bAll is set,
// only names starting with "u_" are taken: "u_color" is listed, "color" is not.
void oCMaterialDefParamList::BuildFromSet(const oCShaderParamSet& a_rSet, bool a_bAll)
{
    using namespace oMaterialDefGlue;
    Clear();
    for (const oIShaderParam* pParam : a_rSet.GetParams())
    {
        const oCString& rsName = pParam->GetKey().GetNameString();
        if (!a_bAll && !rsName.StartsWith(oSStringRef("u_")))
            continue;
        // Keeps names unique: a second parameter of the same name is passed over, whatever its
        // kind.
        if (Find(rsName))
            continue;
        // At most one of these matches, since kinds are compared exactly, so their order does not
        // affect the result. A kind outside the chain adds nothing.
        AddIfKind<oCMaterialDefParamFloat, oCFloatShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamFloat2, oCVec2ShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamFloat3, oCVec3ShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamMatrix4, oCMatrix4ShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamTexture, oCTextureShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamCubeMapTexture, oCCubeMapTextureShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamColor, oCVec4ShaderParam>(*this, pParam) ||
            AddIfKind<oCMaterialDefParamBool, oCBoolShaderParam>(*this, pParam);
    }
    CopyValuesFromSet(a_rSet);
}

// Updates values only: entries are neither added nor removed, and a list entry without a
// counterpart of the same name and kind in the set keeps its value.
void oCMaterialDefParamList::CopyValuesFromSet(const oCShaderParamSet& a_rSet)
{
    using namespace oMaterialDefGlue;
    for (const oIShaderParam* pParam : a_rSet.GetParams())
        CopyIfKind<oCMaterialDefParamFloat, oCFloatShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamFloat2, oCVec2ShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamFloat3, oCVec3ShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamMatrix4, oCMatrix4ShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamTexture, oCTextureShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamCubeMapTexture, oCCubeMapTextureShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamColor, oCVec4ShaderParam>(*this, pParam) ||
            CopyIfKind<oCMaterialDefParamBool, oCBoolShaderParam>(*this, pParam);
}

void oCMaterialDefParamList::WriteToSet(oCShaderParamSet& a_rSet) const
{
    using namespace oMaterialDefGlue;
    // The set is emptied first, so parameters that the list does not name are gone afterwards. A
    // caller that wants to keep the set's values must copy them into the list beforehand, as
    // RebuildParams does.
    a_rSet.Clear();
    for (const oCMaterialDefParam* pDef : m_vpParams)
    {
        // The exact kind is tested before each static_cast, which is what makes the cast valid.
        oIMetaClass* pKind = pDef->GetMetaClass();
        const oCHashId oKey(pDef->m_sName);
        if (pKind == oCMaterialDefParamFloat::GetStaticMetaClass())
            a_rSet.AddFloatParam(oKey)->SetValue(static_cast<const oCMaterialDefParamFloat*>(pDef)->m_tValue);
        else if (pKind == oCMaterialDefParamFloat2::GetStaticMetaClass())
            a_rSet.AddVec2Param(oKey)->SetValue(static_cast<const oCMaterialDefParamFloat2*>(pDef)->m_tValue);
        else if (pKind == oCMaterialDefParamFloat3::GetStaticMetaClass())
            a_rSet.AddVec3Param(oKey)->SetValue(static_cast<const oCMaterialDefParamFloat3*>(pDef)->m_tValue);
        else if (pKind == oCMaterialDefParamMatrix4::GetStaticMetaClass())
            a_rSet.AddMatrix4Param(oKey)->SetValue(static_cast<const oCMaterialDefParamMatrix4*>(pDef)->m_tValue);
        else if (pKind == oCMaterialDefParamTexture::GetStaticMetaClass())
            a_rSet.AddTextureParam(oKey)->SetValue(Resolve(static_cast<const oCMaterialDefParamTexture*>(pDef)->m_tValue));
        else if (pKind == oCMaterialDefParamCubeMapTexture::GetStaticMetaClass())
            a_rSet.AddCubeMapTextureParam(oKey)->SetValue(
                Resolve(static_cast<const oCMaterialDefParamCubeMapTexture*>(pDef)->m_tValue));
        else if (pKind == oCMaterialDefParamColor::GetStaticMetaClass())
        {
            // The reverse of the mapping in CopyIfKind: r, g, b, a go back to x, y, z, w.
            const oCColor& rColor = static_cast<const oCMaterialDefParamColor*>(pDef)->m_tValue;
            a_rSet.AddVec4Param(oKey)->SetValue(oCVec4(rColor.m_fR, rColor.m_fG, rColor.m_fB, rColor.m_fA));
        }
        else if (pKind == oCMaterialDefParamBool::GetStaticMetaClass())
            a_rSet.AddBoolParam(oKey)->SetValue(static_cast<const oCMaterialDefParamBool*>(pDef)->m_tValue);
    }
}

// --- definition -------------------------------------------------------------------

void oCMaterialDef::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Material"));
    // Serialize decides by this minor number which fields a file holds. A new stored field needs a
    // higher StoredVersion and a matching version test there.
    a_pClass->SetVersion(1, StoredVersion);
}

bool oCMaterialDef::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // When writing, v is the current version and the retired fields are guarded by bWriting, so
    // only the current form is produced. When reading, a field that the file is too old to hold
    // keeps the value it had. A version 9 file, for example, has no vertex colour, wireframe or
    // fog flag.
    const std::uint32_t v = bWriting ? StoredVersion : s.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting && v <= 13)
    {
        // Retired fields are read into locals and dropped. They still have to be read, because
        // everything after them would otherwise be taken from the wrong position.
        oCTResourceRef<oCShader> rRetired;
        if (!rRetired.Serialize(s))
            return false;
    }
    if (!s.SerializeObject(&m_oParams, nullptr))
        return false;
    // Version 2 is in both this test and the next: its files hold the retired string and then the
    // flag.
    if (!bWriting && v <= 2)
    {
        oCString sRetired;
        if (!s.SerializeString(&sRetired, nullptr))
            return false;
    }
    if (v >= 2 && !s.SerializeBool(&m_bAllParams, nullptr))
        return false;
    if (v >= 3 && !m_rShader.Serialize(s))
        return false;
    if (v >= 4 && (!s.SerializeUInt32(&m_eCastShadows, nullptr) || !s.SerializeUInt32(&m_eReceiveShadows, nullptr)))
        return false;
    if (!bWriting && v >= 5 && v <= 15)
    {
        bool bRetired = false;
        if (!s.SerializeBool(&bRetired, nullptr))
            return false;
    }
    if (v >= 6 && !s.SerializeBool(&m_bCullNone, nullptr))
        return false;
    if (v >= 7 && !s.SerializeString(&m_sRenderPass, nullptr))
        return false;
    if (v >= 12)
    {
        if (!s.SerializeUInt32(&m_eLightingMode, nullptr))
            return false;
    }
    else if (v >= 8)
    {
        bool bUnlit = false;
        if (!s.SerializeBool(&bUnlit, nullptr))
            return false;
        // Versions 8 to 11 stored a flag in place of the mode: true becomes 1 and false becomes 2.
        // Older files have neither and leave the mode alone.
        m_eLightingMode = bUnlit ? 1 : 2;
    }
    if (!bWriting && v >= 9 && v <= 15)
    {
        std::int32_t aiRetired[2] = {};
        if (!s.SerializeInt32(&aiRetired[0], nullptr) || !s.SerializeInt32(&aiRetired[1], nullptr))
            return false;
    }
    if (v >= 10 && !s.SerializeBool(&m_bVertexColors, nullptr))
        return false;
    if (v >= 11 && !s.SerializeBool(&m_bWireframe, nullptr))
        return false;
    if (v >= 12 && !s.SerializeBool(&m_bFog, nullptr))
        return false;
    if (v >= 13 && (!s.SerializeBool(&m_bCullFront, nullptr) || !s.SerializeBool(&m_bCullBack, nullptr)))
        return false;
    if (v >= 15 && !s.SerializeBool(&m_bReserved20, nullptr))
        return false;
    // The back pointer is not part of the stored form; without it, changes reported to the list
    // would not reach this definition.
    if (!bWriting)
        m_oParams.m_pOwner = this;
    return true;
}

// Creates the material on first use and fills it from the definition. The result is null when the
// library gives no material.
oCMaterial* oCMaterialDef::GetMaterial()
{
    if (!m_pMaterial)
    {
        m_pMaterial = oCreateDynamicMaterial();
        ApplyToMaterial();
    }
    return m_pMaterial.Get();
}

// Makes the definition follow another material and overwrites its fields from it. With null the
// fields stay, and the next GetMaterial builds a new dynamic material from them.
void oCMaterialDef::SetMaterial(oCMaterial* a_pMaterial)
{
    m_pMaterial.Assign(a_pMaterial);
    ReadFromMaterial();
}

void oCMaterialDef::ReadFromMaterial()
{
    // Uses the held pointer and not GetMaterial, so reading never creates a material.
    oCMaterial* pMaterial = m_pMaterial.Get();
    if (!pMaterial)
        return;
    m_rShader = pMaterial->m_rShader;
    m_fSpecExponentMul = pMaterial->m_fSpecExponentMul;
    m_fSpecIntensityMul = pMaterial->m_fSpecIntensityMul;
    m_uAtlasColumns = pMaterial->m_uAtlasColumns;
    m_uAtlasRows = pMaterial->m_uAtlasRows;
    m_eBlendMode = pMaterial->m_eBlendMode;
    m_eLightingMode = pMaterial->m_eLightingMode;
    m_eCastShadows = pMaterial->m_eCastShadows;
    m_eReceiveShadows = pMaterial->m_eReceiveShadows;
    m_eShadowMode = pMaterial->m_eShadowMode;
    m_bVertexColors = pMaterial->m_bVertexColors;
    m_bWireframe = pMaterial->m_bWireframe;
    m_bFog = pMaterial->m_bFog;
    m_bReserved20 = pMaterial->m_bReserved20;
    m_sRenderPass = pMaterial->m_sRenderPass;
    // Splits the cull mode into three flags of which exactly one is true. Any value other than
    // none or front counts as back: mode 2 gives false, false, true.
    m_bCullNone = pMaterial->m_eCullMode == oCULL_NONE;
    m_bCullFront = pMaterial->m_eCullMode == oCULL_FRONT;
    m_bCullBack = !m_bCullNone && !m_bCullFront;
    RebuildParams();
    // RebuildParams copies the values only when the shader is resolved. Without one the list keeps
    // its entries, and this call brings their values up to date.
    m_oParams.CopyValuesFromSet(pMaterial->m_oParams);
}

void oCMaterialDef::RebuildParams()
{
    oCMaterial* pMaterial = GetMaterial();
    if (oCShader* pShader = pMaterial->GetShader())
    {
        RebuildParamsFromShaderGraph(pShader);
        // The order matters. The new list starts with the shader's defaults, the material's
        // current values then replace them where name and kind match, and only then is the set
        // rewritten, which clears it. With a default of 0.5 and a material value of 0.8 both end
        // at 0.8; a parameter new to the material gets 0.5.
        m_oParams.CopyValuesFromSet(pMaterial->m_oParams);
        m_oParams.WriteToSet(pMaterial->m_oParams);
    }
    if (m_pListener)
        m_pListener->OnDefChanged();
}

namespace
{
// The cast is unchecked: TPlug must be the plug's real class, which the switch on the class id
// below ensures. Null when the parameter cannot be created.
template<class TParam, class TPlug>
oCMaterialDefParam* oTParamWithPlugDefault(const oI2dGraphPlug* a_pPlug)
{
    auto* pParam = oTCreateSerializable<TParam>();
    if (pParam)
        pParam->m_tValue = static_cast<const TPlug*>(a_pPlug)->m_tDefaultValue;
    return pParam;
}

// A new definition parameter for a graph input of the plug class, with the
// plug's default value; null for classes without a parameter kind.
oCMaterialDefParam* oCreateParamForPlug(const oI2dGraphPlug* a_pPlug)
{
    switch (a_pPlug->GetClassId())
    {
    case oC2dGraphPlugBool::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamBool, oC2dGraphPlugBool>(a_pPlug);
    case oC2dGraphPlugColor::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamColor, oC2dGraphPlugColor>(a_pPlug);
    case oC2dGraphPlugInt::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamInt, oC2dGraphPlugInt>(a_pPlug);
    case oC2dGraphPlugFloat::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamFloat, oC2dGraphPlugFloat>(a_pPlug);
    case oC2dGraphPlugFloat2::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamFloat2, oC2dGraphPlugFloat2>(a_pPlug);
    case oC2dGraphPlugFloat3::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamFloat3, oC2dGraphPlugFloat3>(a_pPlug);
    case oC2dGraphPlugMatrix4::ClassId:
        return oTParamWithPlugDefault<oCMaterialDefParamMatrix4, oC2dGraphPlugMatrix4>(a_pPlug);
    // A shadow texture is sampled from a 2D depth texture: the material
    // names that texture.
    case oCShaderGraphPlugTexture::ClassId:
    case oCShaderGraphPlugShadowTexture::ClassId:
        // Texture parameters take no default from the plug.
        return oTCreateSerializable<oCMaterialDefParamTexture>();
    case oCShaderGraphPlugCubeMapTexture::ClassId:
        return oTCreateSerializable<oCMaterialDefParamCubeMapTexture>();
    default:
        return nullptr;
    }
}
} // namespace

void oCMaterialDef::RebuildParamsFromShaderGraph(oCShader* a_pShader)
{
    oCString sPath;
    // Without a shader the path stays empty, and the call below then just empties the list.
    if (a_pShader)
        a_pShader->GetResourceRef().GetFullPath(sPath);
    RebuildParamsFromGraphFile(sPath, a_pShader);
}

// Fills the list from the graph file's input plugs or, when the path is empty or the file does not
// load, from the shader's default variant. A graph that loads but has no fitting plug leaves the
// list empty; the variant is not tried then.
void oCMaterialDef::RebuildParamsFromGraphFile(const oCString& a_rsPath, oCShader* a_pShader)
{
    m_oParams.Clear();
    const oCString& sPath = a_rsPath;
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    if (!pGraph)
        return;
    if (!sPath.IsEmpty() && pGraph->LoadFromFile(sPath))
    {
        for (const oI2dGraphPlug* pPlug : pGraph->GetInputPlugs())
        {
            // Only plugs whose names start with "u_" become parameters. The flag m_bAllParams has
            // no effect on this path, only on the variant below.
            if (!pPlug || pPlug->m_sName.Length() < 2 || std::strncmp(pPlug->m_sName.GetText(), "u_", 2) != 0)
                continue;
            // When several plugs share a name, the first one sets the kind and the default value,
            // and the last one sets the label.
            if (oCMaterialDefParam* pKnown = m_oParams.Find(pPlug->m_sName))
            {
                pKnown->m_sLabel = pPlug->m_sComment;
                continue;
            }
            oCMaterialDefParam* pParam = oCreateParamForPlug(pPlug);
            if (!pParam)
                continue;
            pParam->m_sName = pPlug->m_sName;
            pParam->m_sLabel = pPlug->m_sComment;
            m_oParams.Add(pParam);
        }
    }
    else if (oCShaderVariant* pVariant = a_pShader ? a_pShader->GetVariant(oSShaderVariantKey::GetDefault()) : nullptr)
    {
        // The compiled variant of the default key (shadow quality only)
        // describes the parameters.
        oCShaderParamSet oCopy;
        oCopy.CopyFrom(pVariant->m_oParams);
        m_oParams.BuildFromSet(oCopy, m_bAllParams);
    }
    // Both paths end here. The parameters hold their own copies of names, labels and defaults, so
    // the graph can go.
    oDestroySerializable(pGraph);
}

void oCMaterialDef::ApplyToMaterial()
{
    // Must not call GetMaterial, which calls this method: if no material could be created, the two
    // would call each other without end.
    oCMaterial* pMaterial = m_pMaterial.Get();
    if (!pMaterial)
        return;
    // Lock clears the change mask, the setters below mark what really changes, and Unlock
    // activates an active material again. All writes, the parameters included, therefore come
    // before Unlock, so that the activation sees the complete new state.
    pMaterial->Lock();
    pMaterial->SetShader(m_rShader);
    pMaterial->m_fSpecExponentMul = m_fSpecExponentMul;
    pMaterial->m_fSpecIntensityMul = m_fSpecIntensityMul;
    pMaterial->m_uAtlasColumns = m_uAtlasColumns;
    pMaterial->m_uAtlasRows = m_uAtlasRows;
    pMaterial->SetBlendMode(m_eBlendMode);
    pMaterial->SetCastShadows(m_eCastShadows);
    pMaterial->SetReceiveShadows(m_eReceiveShadows);
    pMaterial->SetShadowMode(m_eShadowMode);
    pMaterial->m_bVertexColors = m_bVertexColors;
    // None wins over front, and front over back: with front and back both set the result is front.
    // With no flag set it is back.
    pMaterial->SetCullMode(m_bCullNone ? oCULL_NONE : m_bCullFront ? oCULL_FRONT : oCULL_BACK);
    pMaterial->m_eLightingMode = m_eLightingMode;
    pMaterial->m_bWireframe = m_bWireframe;
    pMaterial->m_bFog = m_bFog;
    pMaterial->m_bReserved20 = m_bReserved20;
    pMaterial->SetRenderPassName(m_sRenderPass);
    m_oParams.WriteToSet(pMaterial->m_oParams);
    pMaterial->Unlock();
}
