#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Entities/Visual/oIEntityCpntGraphicObjectPlacer.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCBasic3dGraphNode;
class oCBoolShaderParam;
class oCFloatShaderParam;
class oCGraphic3dObject;
class oCIntShaderParam;
class oCVec3ShaderParam;

// Grass drawn from placement records (class 0x12C0C0D7): the records are
// grouped into square cells of 100 units in X and Z, each cell one point
// cloud object (its own bounds, culled on its own) below the field's node,
// drawn with the grass material and the field's override, whose vertex
// parameters carry what the grass shader reads ("_grassHeight",
// "_grassWidthRatio", "_grassHeightNoiseRatio", "_grassNbQuad",
// "_grassCameraOriented", "_camPos", the wind, "_collisionMap" and
// "_topViewProjMat").
class oCFuzzField
{
    oMETA_CLASS_DECLARE(oCFuzzField);

public:
    static constexpr std::uint32_t ClassId = 0x12C0C0D7;
    static constexpr float CellSize = 100.0f;

    oCFuzzField() = default;
    oCFuzzField(const oCFuzzField&) = delete;
    oCFuzzField& operator=(const oCFuzzField&) = delete;
    virtual ~oCFuzzField();
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }

    // The field node (enabled) and the parameters at their first values;
    // "_collisionMap" is the main pipeline's "Top View Layer" target, else
    // the render module's default texture.
    void Init();
    // Nothing when the reference equals the field's copy; otherwise the
    // copy taken, the material loaded (unless empty) and given to every
    // cell mesh.
    void SetMaterial(const oCMaterialRef& a_rMaterial);
    // The cells made again from the records. A record whose position is
    // not finite, or whose cell index does not fit 32 bits, is skipped.
    void Rebuild(const oCTVector<oSPlacementRecord>& a_rvRecords);
    // Every cell object detached and destroyed with its geometry.
    void Release();
    // The node and parameters dropped, after Release.
    void Destroy();
    // The cell of a position (false: none, see Rebuild).
    static bool CellOf(const oCVec3& a_v3Position, std::int32_t& a_riX, std::int32_t& a_riZ);

    // Null before Init, after Destroy, and once another deleted the node (a
    // listener, the end of the graph it hangs in, which deletes the cells
    // with it).
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCMaterialOverride& GetOverride() { return m_oOverride; }
    std::uint32_t GetCellCount() const { return std::uint32_t(m_voObjects.size()); }
    // Null once another deleted the cell (or its node).
    oCGraphic3dObject* GetCellObject(std::uint32_t a_uIndex) const { return m_voObjects[a_uIndex].Get(); }
    oCMaterial* GetMaterial() const { return m_rMaterial.GetResource(); }

    // The cached settings values and the parameters they are written to.
    float m_fHeight = 1.0f;
    float m_fWidthRatio = 0.1f;
    float m_fHeightNoiseRatio = 1.0f;
    std::uint32_t m_uNbQuad = 1;
    bool m_bCameraOriented = false;
    oCVec3 m_v3CameraPosition{0.0f, 0.0f, 0.0f};
    oCFloatShaderParam* m_pHeightParam = nullptr;
    oCFloatShaderParam* m_pWidthRatioParam = nullptr;
    oCFloatShaderParam* m_pHeightNoiseRatioParam = nullptr;
    oCIntShaderParam* m_pNbQuadParam = nullptr;
    oCBoolShaderParam* m_pCameraOrientedParam = nullptr;
    oCVec3ShaderParam* m_pCameraPositionParam = nullptr;

private:
    oCMaterialOverride m_oOverride;
    oCMaterialRef m_rMaterial;
    // The field owns the node and the cells, but they hang in a graph whose
    // end, or whose listeners, may delete them: held by refs, deleted only
    // while they stand.
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    std::vector<oCTGraphNodeRef<oCGraphic3dObject>> m_voObjects;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
};
