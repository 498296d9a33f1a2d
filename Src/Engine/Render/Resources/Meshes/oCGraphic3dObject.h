#pragma once

#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <cstdint>

class oCMaterialOverride;

// A table of material overrides, one entry per part (null: none).
struct oSMaterialOverrideTable
{
    static constexpr uint32_t PartCount = 140;
    oCMaterialOverride* m_apOverrides[PartCount] = {};
};

// Draws a geometry (its meshes are the parts) on a scene node, with
// optional material overrides: the own table applies override i to part i,
// and each extra table draws every part once more with its own overrides.
// Parts from index 140 on get no override. The geometry is counted; the
// overrides are not owned.
class oCGraphic3dObject : public oI3dObject
{
    oMETA_CLASS_DECLARE(oCGraphic3dObject);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oCGraphic3dObject() = default;
    // Releases the extra tables and the geometry.
    ~oCGraphic3dObject() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }

    // References the new geometry before the old one is released (setting
    // the current one again keeps it alive), then RefreshBounds.
    virtual void SetGeometry(oCGeometry* a_pGeometry);
    virtual void ClearGeometry();
    virtual void ReplaceGeometry(oCGeometry* a_pGeometry);
    // The local bounds from the geometry's box (empty without geometry).
    virtual void RefreshBounds();
    // Queues one primitive per part and override table; nothing while the
    // world bounds are empty.
    void InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler) override;

    oCGeometry* GetGeometry() const { return m_pGeometry.Get(); }
    // Appends an extra table (all entries null) and returns it.
    oSMaterialOverrideTable& AddOverrideTable();

    // What every scene visit reads comes first, next to the base's members;
    // the own override table (1,120 bytes) last.
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTVector<oSMaterialOverrideTable> m_vExtraOverrides;
    int32_t m_iSpare = 1;
    float m_fMaxDistance = 3.4028235e38f;
    // Decals are laid on the object's geometry.
    bool m_bDecalReceiver = true;
    oSMaterialOverrideTable m_oOverrides;

protected:
    // The primitive of part a_uPart drawn with table a_uTable (0: the own
    // table) as part and graph state say, over the part's started primitive.
    void BuildPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart, uint32_t a_uTable,
                        oIDrawPrimitiveHandler& a_rHandler) const;
    // Fills the part's primitive before its tables, writing the whole record
    // (the slot may hold stale bytes); skinned kinds add their skinning
    // words after the base's.
    virtual void StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart, oIDrawPrimitiveHandler& a_rHandler) const;
};
