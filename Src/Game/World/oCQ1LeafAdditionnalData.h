#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class oCQ1NodeAdditionnalData;

// Takes a node's children off it without deleting them: a node deletes the
// children it still holds when it goes, and a node that is a member of
// another object must leave its parent before it does.
void oTakeOffQ1Children(oI3dGraphNode& a_rNode);

// The engine side of one legacy scene leaf: its engine graph node, hung
// where the legacy leaf hangs, and the bone it was last linked to. The data
// is linked both ways with its legacy node and lives until the legacy
// node's destructor. Main thread only.
//
// The engine node owns what is attached to it and deletes its descendants
// when it goes: the data takes its children off (they belong to other
// leaves' data) and leaves its parent before it is destroyed.
class oCQ1LeafAdditionnalData
{
public:
    static constexpr std::int32_t NoBone = 255;

    explicit oCQ1LeafAdditionnalData(void* a_pLegacyNode);
    oCQ1LeafAdditionnalData(const oCQ1LeafAdditionnalData&) = delete;
    oCQ1LeafAdditionnalData& operator=(const oCQ1LeafAdditionnalData&) = delete;
    virtual ~oCQ1LeafAdditionnalData();

    // Takes every child node off this node (their subtrees stay whole),
    // deletes what is attached to this node and leaves the parent.
    virtual void Detach();
    // This data as a model-carrying node's, else null (the frame walk asks
    // it of every leaf).
    virtual oCQ1NodeAdditionnalData* AsNodeData() { return nullptr; }

    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    std::int32_t m_iBoneIndex = NoBone;
    void* m_pLegacyNode = nullptr;
    // The next synchronisation leaves the node disabled, then clears this.
    std::uint8_t m_bHideOnFirstSync = 1;
    // From a counter raised by every construction.
    std::uint32_t m_uSerial = 0;
    // The name of the first geometry added.
    oCString m_sName;
    // An object of the node has an original-look model and no remaster one.
    std::uint8_t m_bRemasterMissing = 0;
};

// The data of a legacy node that carries models: one engine graphic object
// per geometry added, in parallel lists (index i of every list is object i).
// An object deleted elsewhere (not through RemoveMesh) leaves the lists at
// their next use: each entry holds a ref on its object's life anchor, so
// nothing is called back while the object dies.
class oCQ1NodeAdditionnalData : public oCQ1LeafAdditionnalData
{
public:
    // The view distance of mirrored objects while no root settings give one.
    static constexpr float DefaultViewDistance = 100.0f;
    // Detach's rounds past the first that take off the objects its hooks
    // attached meanwhile; past them (one error line) the data takes no new
    // mesh until the Detach ends.
    static constexpr std::uint32_t MaxDetachRounds = 16;
    // The missing-model material covers at most this many sub-meshes.
    static constexpr std::uint32_t MaxMissingMaterialSubMeshes = 32;

    using oCQ1LeafAdditionnalData::oCQ1LeafAdditionnalData;
    ~oCQ1NodeAdditionnalData() override;
    oCQ1NodeAdditionnalData* AsNodeData() override { return this; }

    // The leaf's Detach, then every geometry released, every graphic object
    // deleted (shown or hidden) and the lists emptied.
    void Detach() override;
    // Takes out of the lists every entry whose object was deleted (or
    // another built in its storage) other than through RemoveMesh; the
    // object is not deleted again. The members below start with it; a
    // reader of the lists calls it first.
    void ForgetDeletedObjects();

    // A new graphic object of the geometry in a look (0 original, 1
    // remaster), attached to the node; null for a null geometry or one the
    // node holds already, and when the graph's listeners told of the attach
    // removed the mesh, deleted the object (it is forgotten) or the data;
    // null too while a Detach past its rounds takes no new mesh.
    // Sub-mesh k gets override k of its own list, for the first 140
    // sub-meshes (the object's slots); the others get none.
    // Each override has its own "u_Kcolor" (1, 1, 1, 1), listed in the
    // object's colour parameters.
    [[nodiscard]] oCGraphic3dObject* AddMesh(oCGeometry* a_pGeometry, int a_iLook);
    void RemoveMesh(oCGeometry* a_pGeometry);
    // Shows or hides the geometry's object (attached to the node or taken
    // off it). The graph's listeners told of it may remove meshes, add some,
    // delete the object or end the data; false when the data went (nothing
    // of it is touched then).
    [[nodiscard]] bool SetMeshVisible(oCGeometry* a_pGeometry, bool a_bVisible);
    // Both looks of one legacy model: each object found gets the view
    // distance; an original without a remaster marks the node and takes the
    // missing-model override, a remaster takes the extra override (null:
    // none, as while no root settings are registered). The graph's
    // listeners told of an attach may remove meshes, delete objects or the
    // data: what went is left alone (an original a listener of the
    // remaster's attach removed or deleted gets nothing more); false when
    // the data went (nothing of it is touched then).
    [[nodiscard]] bool AddMeshPair(oCGeometry* a_pOriginal, oCGeometry* a_pRemaster, float a_fViewDistance,
                     oCMaterialOverride* a_pMissingOverride, oCMaterialOverride* a_pExtraOverride);
    // Every object's colour and "u_Kcolor" parameters take the colour
    // (marked changed).
    void SetColour(const std::array<float, 4>& a_rColour);
    // The object's first sub-mesh slots (at most 32) point at the override.
    static void ApplyOverrideToSubMeshes(oCGraphic3dObject& a_rObject, oCMaterialOverride* a_pOverride);

    std::uint32_t GetObjectCount() const { return std::uint32_t(m_vObjects.size()); }
    // -1 when the node does not hold the geometry.
    int FindMesh(const oCGeometry* a_pGeometry) const;
    // Entry i's anchor: it ends when the entry leaves the lists (its mesh
    // removed, its object forgotten, the Detach) and with the data.
    const oCLifeAnchor& EntryAnchor(std::size_t a_uIndex) const { return *m_vpEntries[a_uIndex]; }
    // The index of the entry of that anchor (which must be there).
    std::size_t IndexOfEntry(const oCLifeAnchor* a_pEntry) const;

    std::vector<oCGraphic3dObject*> m_vObjects;
    std::vector<oCTResourcePtr<oCGeometry>> m_vMeshes;
    std::vector<int> m_vLooks;
    std::vector<std::unique_ptr<oCMaterialOverride[]>> m_vSubMeshOverrides;
    std::vector<std::uint8_t> m_vVisible;
    std::vector<std::array<float, 4>> m_vColors;
    std::vector<std::vector<oCVec4ShaderParam*>> m_vColorParams;

protected:
    // The graphic object AddMesh makes for the geometry (not attached yet).
    virtual oCGraphic3dObject* NewObject(const oCGeometry& a_rGeometry);

private:
    // Takes entry i out of every list (its object is not deleted here).
    void EraseEntry(std::size_t a_uIndex);

    // One anchor per entry, parallel to the lists and ended with the entry:
    // AddMesh tells by it whether its entry outlived the attach.
    std::vector<std::unique_ptr<oCLifeAnchor>> m_vpEntries;
    // Each entry's object, by its life anchor (parallel to the lists).
    std::vector<oCTGraphNodeRef<oCGraphic3dObject>> m_vObjectRefs;
    // Set by a Detach past its rounds: AddMesh answers null, SetMeshVisible
    // attaches nothing.
    bool m_bTakesNoMesh = false;
};

// The data of a legacy animated node or animated clone: a geometry with a
// skeleton gets a skinned object (oCAnimGraphic3dObject), which the graphic
// synchronisation poses from the legacy bones; any other geometry gets a
// plain one.
class oCQ1AnimNodeAdditionnalData : public oCQ1NodeAdditionnalData
{
public:
    using oCQ1NodeAdditionnalData::oCQ1NodeAdditionnalData;

protected:
    oCGraphic3dObject* NewObject(const oCGeometry& a_rGeometry) override;
};
