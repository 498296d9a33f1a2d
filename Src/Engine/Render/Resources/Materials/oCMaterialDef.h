#pragma once

#include "Engine/Render/Resources/Materials/oCMaterial.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCShaderParamSet;

// Told that something in a material definition changed.
class oIMaterialDefNotifiable
{
public:
    virtual ~oIMaterialDefNotifiable() = default;
    virtual void OnDefChanged() = 0;
};

// One named, labelled parameter of a material definition; each kind below
// adds its value. The editor's value setter notifies m_pNotify (the list),
// which ends in the definition applying itself to its material.
class oCMaterialDefParam : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMaterialDefParam);

public:
    static constexpr std::uint32_t ClassId = 0x04180BDA;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialDefParam() = default;
    // Copies name, label and flag; the copy notifies nobody until listed.
    oCMaterialDefParam(const oCMaterialDefParam& a_rOther)
        : oISerializable(a_rOther), m_sName(a_rOther.m_sName), m_sLabel(a_rOther.m_sLabel), m_bFlag(a_rOther.m_bFlag)
    {
    }
    oCMaterialDefParam& operator=(const oCMaterialDefParam&) = delete;

    // Name, label, flag (no keys); each kind then its value.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sName;
    oCString m_sLabel;
    bool m_bFlag = false;
    oIMaterialDefNotifiable* m_pNotify = nullptr;

protected:
    void NotifyChanged()
    {
        if (m_pNotify)
            m_pNotify->OnDefChanged();
    }
};

oCONTAINER_OBJECT_POINTER(oCMaterialDefParam);

// The nine kinds. T is the value type; the editor's "UiGetValue/UiSetValue"
// property exists on every kind but Float, Bool and Int.
#define oMATERIAL_DEF_PARAM_KIND(CLASS, ID, TYPE)                                                                      \
    class CLASS : public oCMaterialDefParam                                                                            \
    {                                                                                                                  \
        oMETA_CLASS_DECLARE(CLASS);                                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        using Value = TYPE;                                                                                            \
        static constexpr std::uint32_t ClassId = ID;                                                                   \
        oMETA_CLASS_VIRTUALS()                                                                                         \
        static void RegisterMembers(oCMetaClass* a_pClass);                                                            \
        bool Serialize(oISerializer& a_rSerializer) override;                                                          \
        const Value& UiGetValue() const { return m_tValue; }                                                           \
        void UiSetValue(const Value& a_rValue)                                                                         \
        {                                                                                                              \
            m_tValue = a_rValue;                                                                                       \
            NotifyChanged();                                                                                           \
        }                                                                                                              \
        Value m_tValue = oMaterialDefDefault<Value>();                                                                 \
    }

template <class T>
T oMaterialDefDefault()
{
    return T();
}
template <>
inline oCColor oMaterialDefDefault<oCColor>()
{
    return oCColor(1.0f, 1.0f, 1.0f, 1.0f);
}
template <>
inline oCMatrix4 oMaterialDefDefault<oCMatrix4>()
{
    oCMatrix4 m4;
    m4.SetIdentity();
    return m4;
}

oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamFloat, 0x0418A240, float);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamBool, 0x11032629, bool);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamInt, 0x1103278E, std::int32_t);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamFloat2, 0x0418A536, oCVec2);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamFloat3, 0x041880E3, oCVec3);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamColor, 0x0518C620, oCColor);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamMatrix4, 0x0C8ED5D5, oCMatrix4);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamTexture, 0x04838D03, oCTResourceRef<oCTexture>);
oMATERIAL_DEF_PARAM_KIND(oCMaterialDefParamCubeMapTexture, 0x0CB8FE47, oCTResourceRef<oCCubeMapTexture>);
#undef oMATERIAL_DEF_PARAM_KIND

// The typed parameters of a definition, in list order (owned). Edits of a
// parameter reach the owner (the definition) through OnDefChanged.
class oCMaterialDefParamList : public oISerializable, public oIMaterialDefNotifiable
{
    oMETA_CLASS_DECLARE(oCMaterialDefParamList);

public:
    static constexpr std::uint32_t ClassId = 0x0C8DBCAB;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialDefParamList() = default;
    oCMaterialDefParamList(const oCMaterialDefParamList&) = delete;
    oCMaterialDefParamList& operator=(const oCMaterialDefParamList&) = delete;
    ~oCMaterialDefParamList() override { Clear(); }

    // The parameters as an array of owned objects; read ones notify the list.
    bool Serialize(oISerializer& a_rSerializer) override;
    void OnDefChanged() override;

    void Clear();
    // The first parameter whose name has exactly that text, or null.
    oCMaterialDefParam* Find(const oCString& a_rsName) const;
    // Clear, then one parameter per parameter of the set in set order whose
    // name begins with "u_" (every one with a_bAll), of the first kind that
    // matches (integers and arrays skipped, a name already listed skipped),
    // then CopyValuesFromSet.
    void BuildFromSet(const oCShaderParamSet& a_rSet, bool a_bAll);
    // Copies the values of the set's parameters into the parameters of the
    // same name and kind, notifying nobody; textures and cube maps become
    // the references of what they hold.
    void CopyValuesFromSet(const oCShaderParamSet& a_rSet);
    // Clears the set, then adds one shader parameter per parameter in list
    // order (Int adds none), value set; references are resolved first.
    void WriteToSet(oCShaderParamSet& a_rSet) const;
    // Appends a parameter (owned); it notifies this list.
    void Add(oCMaterialDefParam* a_pParam);

    oCTVector<oCMaterialDefParam*> m_vpParams;
    oIMaterialDefNotifiable* m_pOwner = nullptr;
};

// The editable model of one material: its render states as plain members
// and its shader parameters as typed definition parameters. Every edit
// through the editor ends in ApplyToMaterial, which rewrites the material's
// parameter set to exactly the definition's parameters (undeclared and
// integer parameters are dropped) and runs Unlock (an active material
// activates again).
//
class oCMaterialDef : public oISerializable, public oIMaterialDefNotifiable
{
    oMETA_CLASS_DECLARE(oCMaterialDef);

public:
    static constexpr std::uint32_t ClassId = 0x040E5276;
    static constexpr std::uint32_t StoredVersion = 16;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialDef() { m_oParams.m_pOwner = this; }
    oCMaterialDef(const oCMaterialDef&) = delete;
    oCMaterialDef& operator=(const oCMaterialDef&) = delete;
    ~oCMaterialDef() override { m_pMaterial.Release(); }

    // Reads versions 0 to 16, writes 16. The specular multipliers, atlas
    // size, blend and shadow modes are not stored: they come from the
    // material.
    bool Serialize(oISerializer& a_rSerializer) override;
    void OnDefChanged() override { ApplyToMaterial(); }

    // The attached material; a new dynamic one (applied from this
    // definition) when none is attached.
    oCMaterial* GetMaterial();
    // Attaches the material (null detaches), then ReadFromMaterial.
    void SetMaterial(oCMaterial* a_pMaterial);
    void ReadFromMaterial();
    void RebuildParams();
    // The parameter list from the pixel graph stored in the shader's file:
    // one parameter per graph input named "u_..." (the first of a name; a
    // later one only gives it its comment as label), of the kind its plug
    // class gives, with the plug's default value. When the file holds no
    // readable graph, the list comes from the parameters of the shader's
    // default variant instead.
    void RebuildParamsFromShaderGraph(oCShader* a_pShader);
    // The same from the graph file at the path; the shader (may be null)
    // gives the parameters when the file holds no readable graph.
    void RebuildParamsFromGraphFile(const oCString& a_rsPath, oCShader* a_pShader);
    void ApplyToMaterial();

    oCTResourceRef<oCShader> m_rShader;
    oCMaterialDefParamList m_oParams;
    bool m_bAllParams = false;
    bool m_bVertexColors = true;
    bool m_bCullNone = false;
    bool m_bCullBack = true;
    bool m_bCullFront = false;
    bool m_bWireframe = false;
    bool m_bFog = true;
    bool m_bReserved20 = true;
    float m_fSpecExponentMul = 1.0f;
    float m_fSpecIntensityMul = 1.0f;
    std::uint32_t m_uAtlasColumns = 1;
    std::uint32_t m_uAtlasRows = 1;
    std::uint32_t m_eBlendMode = 0;
    std::uint32_t m_eLightingMode = 2;
    std::uint32_t m_eCastShadows = 2;
    std::uint32_t m_eReceiveShadows = 2;
    std::uint32_t m_eShadowMode = 0;
    oCString m_sRenderPass;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    // Told after every rebuild of the parameters (not owned).
    oIMaterialDefNotifiable* m_pListener = nullptr;
};
