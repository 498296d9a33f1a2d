#pragma once

#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"

#include <memory>

class oCBox3;
class oCGameObject;
class oCGoCptGeometry;
class oCGoCptStaticShapeList;
class oCMatrix4;
class oI3dShape;
class oIGameScene;
class oIPhysicObject;
class oIPhysicWorld;

// What a physics-world pass takes and how it flags it: objects whose user
// flags share a bit with the exclude mask are left out; the others walk with
// the area when their flags share none with the hole mask and one with the
// include mask, else their triangles are given area 0.
struct oSDetourPhysicsPass
{
    std::uint8_t m_u8Area = 4;
    std::uint16_t m_u16Include = 0xFFFF;
    std::uint16_t m_u16Exclude = 0;
    std::uint16_t m_u16Hole = 0;
};

// The builder a scene's navigation context installs: the tile's sources are
// the world's area marks over the tile, the geometry of objects named
// "Detour_..." (area from the flag names in the name; none carves) while
// the mesh does not use collision, and the static shape lists (always when
// the mesh uses collision, else only of objects named "CollisionSol", whose
// shapes walk with area 4, or "CollisionHole", whose shapes carve). Shapes
// and geometry parts are taken when they touch the tile grown by the
// walkable radius plus a cell. Reads live game objects: main thread only.
class oCDetourMeshTileTriangleBuilderDefault : public oIDetourMeshTileTriangleBuilder
{
public:
    explicit oCDetourMeshTileTriangleBuilderDefault(oIGameScene* a_pScene = nullptr) : m_pScene(a_pScene) {}

    void CollectTileSources(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) override;

    oIGameScene* GetScene() const { return m_pScene; }
    void SetScene(oIGameScene* a_pScene) { m_pScene = a_pScene; }

    // The static collision objects and terrains of a_rWorld whose boxes
    // touch the tile grown by the walkable radius plus a cell, each once per
    // record (the record's object set): boxes, cylinders and spheres as
    // generated meshes, shared shape lists as their collision mesh's shapes,
    // terrains as their triangles under that box. Capsules, compounds of
    // boxes and moving or ghost objects are not taken. Main thread only.
    void AddPhysicsObjects(const oSDetourTileBuildInput& a_rInput, oIPhysicWorld& a_rWorld,
                           const oSDetourPhysicsPass& a_rPass, oSDetourTileSources& a_rSources) const;

    // Cylinder sides and sphere rings for a radius: trunc(2 r) within 8..50
    // and 8..25.
    static std::uint32_t CylinderSides(float a_fRadius);
    static std::uint32_t SphereRings(float a_fRadius);
    // The navigation context's maker of this builder.
    static std::unique_ptr<oIDetourMeshTileTriangleBuilder> Make(oIGameScene* a_pScene);

private:
    void AddGeometry(const oSDetourTileBuildInput& a_rInput, const oCBox3& a_rWide, oCGoCptGeometry& a_rGeometry,
                     std::uint8_t a_u8Area, oSDetourTileSources& a_rSources) const;
    void AddShapeList(const oSDetourTileBuildInput& a_rInput, const oCBox3& a_rWide, oCGameObject& a_rObject,
                      oCGoCptStaticShapeList& a_rList, bool a_bHole, oSDetourTileSources& a_rSources) const;
    void AddShape(const oCBox3& a_rWide, const oI3dShape& a_rShape, const oCMatrix4& a_rOwner,
                  oSDetourTileSources& a_rSources, std::uint8_t a_u8Area = 4) const;
    void AddPhysicsObject(const oCBox3& a_rWide, oIPhysicObject& a_rObject, std::uint8_t a_u8Area,
                          oSDetourTileSources& a_rSources) const;

    oIGameScene* m_pScene = nullptr;
};
