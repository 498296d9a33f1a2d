#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include "Kernel/Memory/oCRefCountObject.h"
#include "Kernel/Memory/oIRefCountOwner.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

// A group of shader parameters under one name and key, with their default
// values. The shader-graph side makes definitions through the registry
// (oCShaderParamBlocRegistry), which owns them; bloc values that point at a
// definition hold a reference on it.
//
// Stored form: the parameter set, embedded and unnamed. Key, slot and name
// are not saved. Not copyable.
class oCShaderParamBlocDef : public oISerializable, public oCRefCountObject
{
    oMETA_CLASS_DECLARE(oCShaderParamBlocDef);

public:
    static constexpr std::uint32_t ClassId = 0xDCDD9F5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCShaderParamBlocDef() = default;
    oCShaderParamBlocDef(const oCShaderParamBlocDef&) = delete;
    oCShaderParamBlocDef& operator=(const oCShaderParamBlocDef&) = delete;
    ~oCShaderParamBlocDef() override = default;

    void SetKeyAndName(const oSStringRef& a_rName, std::uint32_t a_uKey)
    {
        m_uKey = a_uKey;
        m_sBlocName.Assign(a_rName);
    }
    bool Serialize(oISerializer& a_rSerializer) override;

    oCShaderParamSet m_oParams;
    std::uint32_t m_uKey = 0;
    // Index in the registry, given in registration order.
    std::uint32_t m_uSlot = 0;
    oCString m_sBlocName;
};

// One instance of a bloc definition: a copy of its parameters that an owner
// writes through EditParams. Made and owned by an extended parameter set
// (oCShaderParamSetEx::CreateBlocValues), which leaves m_pDef null.
//
// Stored form: the parameter set, embedded and unnamed. Not copyable.
class oCShaderParamBlocValues : public oISerializable
{
    oMETA_CLASS_DECLARE(oCShaderParamBlocValues);

public:
    static constexpr std::uint32_t ClassId = 0xDCDD9F6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCShaderParamBlocValues() = default;
    oCShaderParamBlocValues(const oCShaderParamBlocValues&) = delete;
    oCShaderParamBlocValues& operator=(const oCShaderParamBlocValues&) = delete;
    // The parameters go first, then the reference on the definition.
    ~oCShaderParamBlocValues() override;

    // Key and slot of the definition and a copy of its parameters (every
    // copy flagged set, with the definition's default value).
    void InitFromDef(const oCShaderParamBlocDef& a_rDef);
    // Marks the values changed and hands out the set for writing.
    oCShaderParamSet& EditParams()
    {
        m_bChanged = true;
        return m_oParams;
    }
    // Clears the changed mark and stamps the values with a_uFrame (the
    // render module's frame counter).
    void ClearChanged(std::uint32_t a_uFrame)
    {
        m_bChanged = false;
        m_uStamp = a_uFrame;
    }
    // The same with the render module's render counter (0 without a module).
    void ClearChanged();
    void SetStamp(std::uint32_t a_uStamp) { m_uStamp = a_uStamp; }
    bool Serialize(oISerializer& a_rSerializer) override;

    oCTResourcePtr<oCShaderParamBlocDef> m_pDef;
    std::uint32_t m_uKey = 0;
    oCShaderParamSet m_oParams;
    bool m_bChanged = false;
    std::uint32_t m_uStamp = 0;
    std::uint32_t m_uSlot = 0;
};

// The bloc definitions of the process, sorted by key. Creating a definition
// gives it the running count as its slot. The registry owns its
// definitions: it destroys them when it goes (bloc values made by extended
// sets never point at them).
class oCShaderParamBlocRegistry : public oIRefCountOwner
{
public:
    oCShaderParamBlocRegistry() = default;
    oCShaderParamBlocRegistry(const oCShaderParamBlocRegistry&) = delete;
    oCShaderParamBlocRegistry& operator=(const oCShaderParamBlocRegistry&) = delete;
    ~oCShaderParamBlocRegistry();

    // A new definition with the name and key, registered. Keys should be
    // unique; a second definition of a key is kept after the first.
    oCShaderParamBlocDef* CreateDef(const oSStringRef& a_rName, std::uint32_t a_uKey);
    // A definition of the key, or null.
    oCShaderParamBlocDef* FindDef(std::uint32_t a_uKey) const;
    std::uint32_t GetCount() const { return m_uCount; }
    // Definitions stay until the registry goes, referenced or not.
    void OnNoReference(oCRefCountObject*) override {}

    // The process-wide registry.
    static oCShaderParamBlocRegistry& Get();

private:
    struct oSEntry
    {
        std::uint32_t m_uKey;
        oCShaderParamBlocDef* m_pDef;
    };
    oCTVector<oSEntry> m_vEntries;
    std::uint32_t m_uCount = 0;
};
