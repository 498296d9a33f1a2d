#pragma once

#include "Engine/Physics/oI3dShape.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

struct oSBulletShapeList;

// The collision of a piece of scenery as a list of boxes, spheres, vertical
// cylinders and triangle meshes, each placed by its own transform; stored in
// the engine's object files. Its device object is the Bullet shape list that
// every shape list built from the mesh shares.
class oCCollisionMesh : public oIResource
{
    oMETA_CLASS_DECLARE(oCCollisionMesh);

public:
    static constexpr std::uint32_t ClassId = 0x0030986B;
    // The load flag that fits one box around every shape before the Bullet
    // shapes are made.
    static constexpr std::uint32_t FitOneBoxFlag = 0x20;
    // The display name "Collision mesh".
    static void RegisterMembers(oCMetaClass* a_pClass);
    oMETA_CLASS_VIRTUALS()

    oCCollisionMesh() = default;
    ~oCCollisionMesh() override;

    static oCTLibrary<oCCollisionMesh>& GetLibrary();

    // The count, then per shape its type identifier, its transform (16 floats
    // keyed "value[]") and its data. Reading inserts each shape at the front,
    // so a loaded list is in the reverse of the file's order. A shape type the
    // mesh does not know, a cut file or a bad mesh fails the load and leaves
    // the list empty.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The entry's source file: an engine object file, in text form when it
    // ends in ".ot", in binary form otherwise.
    bool LoadContent() override;
    void AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const override;
    // "<n> Shapes".
    void GetInfo(oCTString<char>& a_rOut) const override;
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // Placeholder content: a unit box around the origin.
    void Invalidate() override;
    void ResetContent() override;

    // Each adds at the front and answers the new shape.
    oCBox3dShape* AddBox(const oCBox3& a_b3Box);
    oCSphere3dShape* AddSphere();
    oCCylinder3dShape* AddCylinder();
    oCMesh3dShape* AddMesh(const oSTriangleMesh* a_pMesh = nullptr, const oCMatrix4& a_m4Transform = oCMatrix4());
    void ClearShapes() { oClearShapeList(m_lShapes); }

    const oC3dShapeList& GetShapes() const { return m_lShapes; }
    // The Bullet shapes while the device object exists; null otherwise.
    oSBulletShapeList* GetShapeList() const { return m_pShapeList; }

private:
    oC3dShapeList m_lShapes;
    oSBulletShapeList* m_pShapeList = nullptr;
};
