#pragma once

#include "Engine/Entities/Visual/oIEntityCpntGraphicObjectPlacer.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphicInstance3dObject.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>
#include <memory>

// The settings of an instance placer (class 0x12CB83F7, version 1.1,
// "Instance Placer"): the geometry repeated at every record, one optional
// material per mesh part of it, and the instanced object's scale, offset,
// rotation and maximum drawing distance. Stored form, by position: the
// placer part; the instance geometry; the part materials (a vector of
// references); the scale; the offset (three floats); the rotation (x, y, z,
// w); from 1.1 the maximum distance and its flag.
class oCEntityCpntInstancePlacerSettings : public oIEntityCpntPlacerSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntInstancePlacerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12CB83F7;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The placer's geometry, then the instance geometry and, when it loaded,
    // the part materials sized to its mesh parts and loaded. A geometry that
    // does not load leaves the list as stored (nothing is lost on a missing
    // file).
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCTResourceRef<oCGeometry> m_rInstanceGeometry;
    oCTVector<oCMaterialRef> m_vrPartMaterials;
    float m_fScale = 1.0f;
    oCVec3 m_v3Offset{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bUseMaxDistance = false;
    float m_fMaxDistance = 0.0f;
};

// Draws the records as instances of one instanced object (class
// 0x12CB95C5) on the entity's node: made at spawn when the instance
// geometry is named, given the records (read in place) whenever they
// changed, destroyed at despawn. Part i draws with the material of entry i
// of the settings (parts 0 to 139).
class oCEntityCpntInstancePlacer : public oIEntityCpntGraphicObjectPlacer
{
    oMETA_CLASS_DECLARE(oCEntityCpntInstancePlacer);

public:
    static constexpr std::uint32_t ClassId = 0x12CB95C5;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntInstancePlacer(const oCEntityCpntInstancePlacerSettings* a_pSettings)
        : oIEntityCpntGraphicObjectPlacer(a_pSettings)
    {
    }
    ~oCEntityCpntInstancePlacer() override;

    // Null once another deleted it (a listener told of its attach).
    oCGraphicInstance3dObject* GetInstancedObject() const { return m_oObject.Get(); }
    std::uint32_t GetOverrideCount() const { return m_uOverrides; }
    const oCMaterialOverride& GetOverride(std::uint32_t a_uIndex) const { return m_pOverrides[a_uIndex]; }

protected:
    void _OnDespawn() override;
    void OnPlaced() override;
    void OnKindUpdate() override;

private:
    const oCEntityCpntInstancePlacerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntInstancePlacerSettings*>(m_pSettings);
    }
    void DestroyObject();

    // Owned, but it hangs on the entity's node, in a graph whose listeners
    // may delete it: held by a ref, deleted only while it stands.
    oCTGraphNodeRef<oCGraphicInstance3dObject> m_oObject;
    // Fixed in place once made: the object's table points into it.
    std::unique_ptr<oCMaterialOverride[]> m_pOverrides;
    std::uint32_t m_uOverrides = 0;
    oSGraphicInstanceSource m_oSource;
};
