#pragma once

#include "Engine/Render/Resources/Materials/oCMaterialDef.h"

#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

// One material exposed for editing: its reference and a definition bound to
// it. Only the reference is stored; reading a non-empty one binds the
// definition to the named material at once, which rewrites the material's
// parameter set to the definition's parameters.
class oCMaterialEditionListEntry : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMaterialEditionListEntry);

public:
    static constexpr std::uint32_t ClassId = 0x04DFD3EE;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialEditionListEntry() = default;
    // A copy carries the reference; its definition is rebuilt when the copy
    // binds (SetMaterialRef, or a read).
    oCMaterialEditionListEntry(const oCMaterialEditionListEntry& a_rOther)
        : oISerializable(a_rOther), m_rMaterial(a_rOther.m_rMaterial)
    {
    }
    oCMaterialEditionListEntry& operator=(const oCMaterialEditionListEntry&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Appends the reference's path.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    const oCTResourceRef<oCMaterial>& GetMaterialRef() const { return m_rMaterial; }
    // Assigns the reference and, when it is not empty, binds the definition
    // to the material it names (loaded and activated at once).
    void SetMaterialRef(const oCTResourceRef<oCMaterial>& a_rRef);
    // The editor's view of the definition; setting it does nothing.
    oCMaterialDef* GetMaterial() const { return const_cast<oCMaterialDef*>(&m_oDef); }
    void SetMaterial(oCMaterialDef*) {}

    oCTResourceRef<oCMaterial> m_rMaterial;
    oCMaterialDef m_oDef;

private:
    void Bind();
};

oCONTAINER_OBJECT_POINTER(oCMaterialEditionListEntry);

// A level object exposing a list of materials for editing while the level
// runs: every change made through an entry's definition reaches the shared
// material at once.
class oCMaterialEditionListGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCMaterialEditionListGo);

public:
    static constexpr std::uint32_t ClassId = 0x04DFD312;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialEditionListGo() = default;
    oCMaterialEditionListGo(const oCMaterialEditionListGo&) = delete;
    oCMaterialEditionListGo& operator=(const oCMaterialEditionListGo&) = delete;
    ~oCMaterialEditionListGo() override;

    // The game object's data, then the entries as an array of owned objects.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCTVector<oCMaterialEditionListEntry*> m_vpMaterials;
};
