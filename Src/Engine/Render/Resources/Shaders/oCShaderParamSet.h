#pragma once

#include "Engine/Render/Resources/Shaders/oCTShaderParamArray.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"

#include "Kernel/Containers/oCIndexHashSlots.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCTexture;
class oCTextureShaderParam;
class oCCubeMapTextureShaderParam;
class oCTextureArrayShaderParam;
template<class T>
class oCTResourcePtr;

// One entry of a set's lookup index: a parameter under its name hash.
struct oSShaderParamIndexEntry
{
    std::uint32_t m_uKey;
    oIShaderParam* m_pParam;
};

// The container of shader parameters that every owner of shader inputs
// embeds (variants, materials, layers, blocs, pipelines, the engine's
// globals). It keeps its parameters in insertion order and owns them; it
// finds them by name hash through an index sorted by hash that it rebuilds
// only when a lookup needs it (the first lookup after any change of the
// list). Several parameters may share a name; the index keeps them in list
// order.
//
// Invariants: every element of m_vpParams is a non-null parameter owned by
// this set alone; a parameter's name does not change while it is in a set;
// while m_bIndexValid is true the index holds exactly one entry per
// parameter. Pointers into a set stay valid until the set is cleared,
// reloaded, copied into or destroyed.
//
// Not copyable: duplicate with CopyFrom. One thread at a time (a lookup may
// rebuild the index).
class oCShaderParamSet : public oISerializable
{
    oMETA_CLASS_DECLARE(oCShaderParamSet);

public:
    static constexpr std::uint32_t ClassId = 0x2630F82;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCShaderParamSet() = default;
    oCShaderParamSet(const oCShaderParamSet&) = delete;
    oCShaderParamSet& operator=(const oCShaderParamSet&) = delete;
    ~oCShaderParamSet() override;

    // Each add makes a default parameter (m_bValueSet false) with the key,
    // appends it and returns it. No search for an existing name is made.
    oCFloatShaderParam* AddFloatParam(const oCHashId& a_rKey);
    oCIntShaderParam* AddIntParam(const oCHashId& a_rKey);
    oCBoolShaderParam* AddBoolParam(const oCHashId& a_rKey);
    oCVec2ShaderParam* AddVec2Param(const oCHashId& a_rKey);
    oCVec3ShaderParam* AddVec3Param(const oCHashId& a_rKey);
    oCVec4ShaderParam* AddVec4Param(const oCHashId& a_rKey);
    oCMatrix4ShaderParam* AddMatrix4Param(const oCHashId& a_rKey);
    oCTextureShaderParam* AddTextureParam(const oCHashId& a_rKey);
    oCCubeMapTextureShaderParam* AddCubeMapTextureParam(const oCHashId& a_rKey);
    // Array kinds with a_uCount elements.
    oCFloatArrayShaderParam* AddFloatArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCIntArrayShaderParam* AddIntArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCVec2ArrayShaderParam* AddVec2ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCVec3ArrayShaderParam* AddVec3ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCVec4ArrayShaderParam* AddVec4ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCMatrix4ArrayShaderParam* AddMatrix4ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);
    oCTextureArrayShaderParam* AddTextureArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount);

    // Takes ownership of a parameter the caller made on the aligned heap.
    void AddParam(oIShaderParam* a_pParam);
    // Takes the parameter out of the set (first occurrence) and destroys
    // it; false, nothing done, when the set does not hold it.
    bool RemoveParam(oIShaderParam* a_pParam);
    // Takes the parameter out of the set (first occurrence) without
    // destroying it: for a parameter its maker owns and lends to several
    // sets. The parameter is not read. False when the set does not hold it.
    bool DetachParam(oIShaderParam* a_pParam);
    // Appends a clone of the parameter (see CloneParam); false, nothing
    // added, when it cannot be cloned.
    bool AddParamCopy(const oIShaderParam* a_pParam);

    // A parameter with the key's hash through the index, or null. With
    // several of one hash, any one of them.
    oIShaderParam* FindParam(const oCHashId& a_rKey) { return FindParamByHash(a_rKey.GetHash()); }
    oIShaderParam* FindParamByHash(std::uint32_t a_uHash);
    // The first parameter in list order with the key's hash; the index is
    // neither used nor touched.
    oIShaderParam* FindParamLinear(const oCHashId& a_rKey) const;
    // FindParam, else a new texture parameter of that key. A parameter of
    // another kind under the name gives null.
    oCTextureShaderParam* FindOrAddTextureParam(const oCHashId& a_rKey);

    // Typed setters: find the parameter; false when there is none or when
    // it is not of the setter's kind (nothing is written then); otherwise
    // the flag is set, the value written, true.
    bool SetFloatParam(const oCHashId& a_rKey, float a_fValue);
    bool SetIntParam(const oCHashId& a_rKey, std::int32_t a_iValue);
    bool SetBoolParam(const oCHashId& a_rKey, bool a_bValue);
    bool SetVec2Param(const oCHashId& a_rKey, const oCVec2& a_rValue);
    bool SetVec3Param(const oCHashId& a_rKey, const oCVec3& a_rValue);
    bool SetVec4Param(const oCHashId& a_rKey, const oCVec4& a_rValue);
    bool SetVec4Param(const oCHashId& a_rKey, float a_fX, float a_fY, float a_fZ, float a_fW);
    bool SetMatrix4Param(const oCHashId& a_rKey, const oCMatrix4& a_rValue);
    // The new texture is referenced before the old one is released, so
    // setting the held texture again keeps it alive.
    bool SetTextureParam(const oCHashId& a_rKey, oCTexture* a_pTexture);
    // Array setters: the vector's elements over the first ones, cut to the
    // array's element count; the used count becomes the number copied.
    bool SetFloatArrayParam(const oCHashId& a_rKey, const oCTVector<float>& a_rvValues);
    bool SetIntArrayParam(const oCHashId& a_rKey, const oCTVector<std::int32_t>& a_rvValues);
    bool SetVec2ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec2>& a_rvValues);
    bool SetVec3ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec3>& a_rvValues);
    bool SetVec4ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec4>& a_rvValues);
    bool SetMatrix4ArrayParam(const oCHashId& a_rKey, const oCTVector<oCMatrix4>& a_rvValues);
    bool SetTextureArrayParam(const oCHashId& a_rKey, const oCTVector<oCTResourcePtr<oCTexture>>& a_rvValues);

    // Destroys every parameter; the list and the index are freed.
    void Clear();
    // Clear, then a clone of each parameter of the source in its order. A
    // parameter that cannot be cloned is left out.
    void CopyFrom(const oCShaderParamSet& a_rSource);
    void RebuildIndex();
    // ResetValue of every parameter, in list order.
    void ResetValues();
    // Withholds every parameter from the next upload.
    void ClearValueFlags();

    // The list as "Vector.Length" and one object reference per parameter.
    // Reading replaces the content; after a failed read the set keeps the
    // parameters that were read whole, and nothing else.
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCTVector<oIShaderParam*>& GetParams() const { return m_vpParams; }
    // "UiGetParams" of the editor.
    const oCTVector<oIShaderParam*>& UiGetParams() const { return m_vpParams; }
    std::uint32_t GetCount() const { return m_vpParams.Count(); }
    bool IsEmpty() const { return m_vpParams.IsEmpty(); }
    bool IsIndexValid() const { return m_bIndexValid; }
    const oCTVector<oSShaderParamIndexEntry>& GetIndex() const { return m_vIndex; }

    // A fresh copy of one parameter: the copy construction of its meta
    // class, else an in-memory binary save and load. The clone keeps the key
    // and the value (texture kinds take their own reference), its binding
    // cache is empty and its flag set. Null when neither works.
    static oIShaderParam* CloneParam(const oIShaderParam* a_pParam);

private:
    template<class T, class... Args>
    T* AddNew(const oCHashId& a_rKey, const Args&... a_Args);
    template<class T>
    T* FindKind(const oCHashId& a_rKey);

    oCTVector<oSShaderParamIndexEntry> m_vIndex;
    // Positions in m_vIndex by hash, rebuilt with it: lookups in a few steps.
    oCIndexHashSlots m_oIndexSlots;
    bool m_bIndexValid = false;
    oCTVector<oIShaderParam*> m_vpParams;
};
