#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>

class oCBasic3dGraphNode;
class oCGraphic3dObject;
class oCGrassFieldSettings;
class oIGameScene;
class oIPhysicWorld;

// One grass shader parameter: its value and whether it was set since the
// last ClearChanged.
template <class T> struct oSGrassParam
{
    T m_Value{};
    bool m_bChanged = false;
    void Set(const T& a_rValue)
    {
        m_Value = a_rValue;
        m_bChanged = true;
    }
};

// A rectangle of grass, one point per blade, that a grass-field component
// owns: its scene, a graph node it stands on, its material, the blade and
// wind parameters a grass shader reads, its points (x, 0, z; texture
// coordinates across the rectangle) and its local box. Points are built
// once after Create (RebuildPoints), the box whenever the grass height
// changed (UpdateBounds). Points of "Stick to ground" settings drop onto
// the scene's physics world: a ray 10 units straight down from each point
// (every body, nearest hit); without a hit a point stays at height 0. At
// most MaxAttempts attempts are made, whatever the density asks, and a
// rectangle without inside (a side of 0, or reversed) has none. Main
// thread only, outside the physics step.
//
// Drawing: Create gives the node a graphic object over a dynamic geometry,
// mesh and mesh buffer holding the points (no triangles: drawn as points,
// which a grass shader turns into blades). The material drawn is a copy of
// the referenced one holding the grass parameters ("_grassHeight",
// "_grassWidthRatio", "_grassHeightNoiseRatio", "_grassNbQuad",
// "_grassCameraOriented", "_windDirection", "_windForce", "_windFrequency",
// "_collisionMap", "_topViewProjMat"), kept up to date by the setters; the
// render module uploads a material's parameters, not an override's.
class oCGrassField
{
public:
    static constexpr std::uint32_t ClassId = 0x10FE2AA2;
    static constexpr std::uint32_t MaxAttempts = 1000000;

    oCGrassField() = default;
    oCGrassField(const oCGrassField&) = delete;
    oCGrassField& operator=(const oCGrassField&) = delete;
    ~oCGrassField() { Release(); }

    // Stores the scene, makes the node, its graphic object and the dynamic
    // resources (the material given to the mesh when one is held), and
    // marks the points dirty.
    void Create(oIGameScene* a_pScene);
    // Drops the node (taken out of its parent), the object, the resources,
    // the material and the scene.
    void Release();
    // Null once deleted by something else (a listener of the graph the node
    // hangs in, that graph's end): the field then neither uses nor deletes
    // it again.
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCGraphic3dObject* GetObject() const { return m_oObject.Get(); }
    oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
    oCMesh* GetMesh() const { return m_pMesh.Get(); }
    // The copy of the material that is drawn, with the grass parameters.
    oCMaterial* GetDrawnMaterial() const { return m_pDrawnMaterial.Get(); }
    // "_collisionMap" takes the render target of the main view's "Top View
    // Layer", when there is one.
    void UpdateCollisionMap();
    oIGameScene* GetScene() const { return m_pScene; }

    // Takes the reference when it differs from the held one (same emptiness,
    // category and path count as equal) and loads it when it names a file.
    void SetMaterial(const oCTResourceRef<oCMaterial>& a_rMaterial);
    const oCTResourceRef<oCMaterial>& GetMaterial() const { return m_rMaterial; }

    // Blade setters: a value that differs is stored and its parameter set;
    // a new grass height also marks the bounds dirty.
    void SetGrassHeight(float a_fValue);
    void SetWidthRatio(float a_fValue);
    void SetHeightNoiseRatio(float a_fValue);
    void SetQuadsPerBlade(std::uint32_t a_uValue);
    void SetCameraOriented(bool a_bValue);
    void SetWind(const oCVec3& a_v3Direction, float a_fForce, float a_fFrequency);
    void SetTopViewProjection(const oCMatrix4& a_rm4);

    bool ArePointsDirty() const { return m_bPointsDirty; }
    bool AreBoundsDirty() const { return m_bBoundsDirty; }
    void MarkBoundsDirty() { m_bBoundsDirty = true; }
    // Points by the settings' rectangle, density, seed and falloff, dropped
    // through the scene's physics world from the node's position; then the
    // bounds are dirty.
    void RebuildPoints(const oCGrassFieldSettings& a_rSettings);
    // The same with the world (may be null: no drop) and the field's world
    // position given.
    void RebuildPoints(const oCGrassFieldSettings& a_rSettings, oIPhysicWorld* a_pWorld, const oCVec3& a_v3Origin);
    // Box: the rectangle in x and z, 0 to the grass height in y; with
    // "Stick to ground" the top gains the height span and both ends go down
    // by the drop.
    void UpdateBounds(const oCGrassFieldSettings& a_rSettings);
    // Highest minus lowest ground height met (both counting 0), and the
    // largest fall from a point's start height to its ground.
    float GetHeightSpan() const { return m_fHeightSpan; }
    float GetDrop() const { return m_fDrop; }
    void ClearChanged();

    const oCTVector<oCVec3>& GetPoints() const { return m_vv3Points; }
    const oCTVector<oCVec2>& GetTexCoords() const { return m_vv2TexCoords; }
    const oCVec3& GetBoxMin() const { return m_v3BoxMin; }
    const oCVec3& GetBoxMax() const { return m_v3BoxMax; }

    oSGrassParam<float> m_oGrassHeight{1.0f, false};
    oSGrassParam<float> m_oWidthRatio{0.1f, false};
    oSGrassParam<float> m_oHeightNoiseRatio{1.0f, false};
    oSGrassParam<std::uint32_t> m_oQuads{1u, false};
    oSGrassParam<bool> m_oCameraOriented{false, false};
    oSGrassParam<oCVec3> m_oWindDirection;
    oSGrassParam<float> m_oWindForce;
    oSGrassParam<float> m_oWindFrequency;
    oSGrassParam<oCMatrix4> m_oTopViewProj;

private:
    // The copy of the held material, its parameters added and set.
    void MakeDrawnMaterial();
    void WriteParams();

    oIGameScene* m_pScene = nullptr;
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    oCTGraphNodeRef<oCGraphic3dObject> m_oObject;
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCTResourcePtr<oCMesh> m_pMesh;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCMaterial> m_pDrawnMaterial;
    oCTResourceRef<oCMaterial> m_rMaterial;
    oCTVector<oCVec3> m_vv3Points;
    oCTVector<oCVec2> m_vv2TexCoords;
    oCVec3 m_v3BoxMin{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3BoxMax{0.0f, 0.0f, 0.0f};
    float m_fHeightSpan = 0.0f;
    float m_fDrop = 0.0f;
    bool m_bPointsDirty = false;
    bool m_bBoundsDirty = false;
};
