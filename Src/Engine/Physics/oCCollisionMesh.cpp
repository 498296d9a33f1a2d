/*
 * Keeps a list of collision shapes, moves it to and from the engine's object files, and turns it
 * into the Bullet shapes held in m_pShapeList. Serialize replaces or writes m_lShapes, and
 * CreateApiObject builds the Bullet list from whatever m_lShapes holds at that moment. A later
 * change to the shapes does not rebuild it; that takes another CreateApiObject. On reading, the
 * stored type identifier picks the shape class and the class picks the data layout, so the two
 * helpers that do this must know the same types.
 */
#include "Engine/Physics/oCCollisionMesh.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCollisionMesh, oCCollisionMesh::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCCollisionMesh> s_oCollisionMeshLibrary;

// The least a stored shape takes: its identifier and its transform.
constexpr std::uint64_t s_uCollisionShapeMinBytes = 4 + 16 * 4;

// Works in both directions, as the serializer either fills the array or writes it out. It stops at
// the first failure, so a failed read can leave the leading values already overwritten.
bool CollisionMeshFloats(oISerializer& a_rSerializer, float* a_pfValues, int a_iCount, const char* a_pKey)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!a_rSerializer.SerializeFloat(&a_pfValues[i], a_pKey))
            return false;
    return true;
}

// The data of one shape, after its transform.
bool CollisionMeshShapeData(oISerializer& a_rSerializer, oI3dShape& a_rShape)
{
    // The object's class picks the layout, while Serialize stores m_uTypeId, so the two must
    // agree. A new shape type needs a branch here and a case in CollisionMeshNewShape.
    if (oCBox3dShape* pBox = dynamic_cast<oCBox3dShape*>(&a_rShape))
    {
        // The local array lets one path read and write: on writing the six values come back
        // unchanged. A failed read returns before the box is touched.
        float af[6] = {pBox->m_b3Box.m_v3Min.m_fX, pBox->m_b3Box.m_v3Min.m_fY, pBox->m_b3Box.m_v3Min.m_fZ,
                       pBox->m_b3Box.m_v3Max.m_fX, pBox->m_b3Box.m_v3Max.m_fY, pBox->m_b3Box.m_v3Max.m_fZ};
        if (!CollisionMeshFloats(a_rSerializer, af, 6, nullptr))
            return false;
        pBox->m_b3Box = oCBox3(oCVec3(af[0], af[1], af[2]), oCVec3(af[3], af[4], af[5]));
        return true;
    }
    if (oCCylinder3dShape* pCylinder = dynamic_cast<oCCylinder3dShape*>(&a_rShape))
    {
        // The stored order is centre, radius, top, bottom. The floats carry no key, so the indices
        // used below must follow this order exactly.
        float af[6] = {pCylinder->m_v3Centre.m_fX, pCylinder->m_v3Centre.m_fY, pCylinder->m_v3Centre.m_fZ,
                       pCylinder->m_fRadius,       pCylinder->m_fTop,          pCylinder->m_fBottom};
        if (!CollisionMeshFloats(a_rSerializer, af, 6, nullptr))
            return false;
        pCylinder->m_v3Centre.Set(af[0], af[1], af[2]);
        pCylinder->m_fRadius = af[3];
        pCylinder->m_fTop = af[4];
        pCylinder->m_fBottom = af[5];
        return true;
    }
    if (oCSphere3dShape* pSphere = dynamic_cast<oCSphere3dShape*>(&a_rShape))
    {
        float af[5] = {pSphere->m_v3Centre.m_fX, pSphere->m_v3Centre.m_fY, pSphere->m_v3Centre.m_fZ,
                       pSphere->m_fRadius, pSphere->m_fExtra};
        if (!CollisionMeshFloats(a_rSerializer, af, 5, nullptr))
            return false;
        pSphere->m_v3Centre.Set(af[0], af[1], af[2]);
        pSphere->m_fRadius = af[3];
        pSphere->m_fExtra = af[4];
        return true;
    }
    if (oCMesh3dShape* pMesh = dynamic_cast<oCMesh3dShape*>(&a_rShape))
        return pMesh->m_oMesh.Serialize(a_rSerializer);
    // A class without a branch fails a save as well as a load, since Serialize stops on false.
    return false;
}

// A shape of a stored type; null for a type the mesh does not know.
oI3dShape* CollisionMeshNewShape(std::uint32_t a_uTypeId)
{
    // The caller owns the new shape.
    switch (a_uTypeId)
    {
    case oI3dShape::BoxId:
        return new oCBox3dShape();
    case oI3dShape::SphereId:
        return new oCSphere3dShape();
    case oI3dShape::CylinderId:
        return new oCCylinder3dShape();
    case oI3dShape::MeshId:
        return new oCMesh3dShape();
    default:
        return nullptr;
    }
}
} // namespace

void oCCollisionMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Collision mesh"));
}

oCTLibrary<oCCollisionMesh>& oCCollisionMesh::GetLibrary()
{
    return s_oCollisionMeshLibrary;
}

oCCollisionMesh::~oCCollisionMesh()
{
    // The Bullet list goes before the shapes it was built from. Inside a destructor this virtual
    // call resolves to this class's own version.
    ReleaseApiObject();
    ClearShapes();
}

bool oCCollisionMesh::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uCount = m_lShapes.GetCount();
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
    {
        for (oI3dShape* pShape : m_lShapes)
        {
            std::uint32_t uType = pShape->m_uTypeId;
            if (!a_rSerializer.SerializeUInt32(&uType, nullptr) ||
                !CollisionMeshFloats(a_rSerializer, pShape->m_m4Transform.m_afValues, 16, "value[]") ||
                !CollisionMeshShapeData(a_rSerializer, *pShape))
                return false;
        }
        return true;
    }
    // Read into a list of its own: the mesh takes it only whole.
    oC3dShapeList lRead;
    const std::uint64_t uLeft = a_rSerializer.GetBytesLeft();
    // Bounds the count before anything is allocated: with 680 bytes left, at most 680 / 68 = 10
    // shapes are accepted. UINT64_MAX skips the test, and the loop then ends at the first failed
    // read.
    bool bOk = uLeft == UINT64_MAX || uCount <= uLeft / s_uCollisionShapeMinBytes;
    for (std::uint32_t i = 0; bOk && i < uCount; ++i)
    {
        std::uint32_t uType = 0;
        oI3dShape* pShape = nullptr;
        // The shape is created only once its identifier has been read, so pShape stays null for a
        // failed read as well as for an unknown type. Either way bOk is false.
        bOk = a_rSerializer.SerializeUInt32(&uType, nullptr) && (pShape = CollisionMeshNewShape(uType)) != nullptr;
        if (!pShape)
            break;
        // Linked in before its data is read, so that a failure further on still finds it in lRead
        // for oClearShapeList.
        oPushListNodeFront(lRead, pShape);
        bOk = CollisionMeshFloats(a_rSerializer, pShape->m_m4Transform.m_afValues, 16, "value[]") &&
              CollisionMeshShapeData(a_rSerializer, *pShape);
    }
    // The old shapes go on failure too, which is what leaves the list empty after a bad load.
    ClearShapes();
    if (!bOk)
    {
        oClearShapeList(lRead);
        return false;
    }
    // The read list keeps its order.
    while (!lRead.IsEmpty())
    {
        // Taking from the back and pushing to the front preserves the order: lRead C, B, A moves
        // A, then B, then C, and m_lShapes ends as C, B, A.
        oI3dShape* pShape = lRead.GetLast();
        oUnlinkListNode(lRead, pShape);
        oPushListNodeFront(m_lShapes, pShape);
    }
    return true;
}

void oCCollisionMesh::AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const
{
    (void)a_ruVideoTotal;
    // Only triangle meshes add to the object's own size. One with 100 vertices and 50 triangles
    // adds 4800 + 600 = 5400 bytes.
    a_ruMainTotal += sizeof(*this);
    for (const oI3dShape* pShape : m_lShapes)
        if (const oCMesh3dShape* pMesh = dynamic_cast<const oCMesh3dShape*>(pShape))
            a_ruMainTotal +=
                48ull * pMesh->m_oMesh.GetNbVertices() + 12ull * pMesh->m_oMesh.GetNbTriangles();
}

void oCCollisionMesh::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut = oCString::Format("%u Shapes", m_lShapes.GetCount());
}

bool oCCollisionMesh::CreateApiObject()
{
    // Releasing first lets this be called again without losing hold of the previous Bullet list.
    ReleaseApiObject();
    if (m_uLoadFlags & FitOneBoxFlag)
    {
        // The fitted box replaces the shapes in m_lShapes itself, so GetShapes and a later save
        // see one box and no longer the loaded shapes.
        oCBox3 b3Bounds = oCBox3::Empty();
        oExtendShapeListBounds(m_lShapes, b3Bounds);
        // Must be read before ClearShapes. An empty list stays empty instead of gaining a box made
        // from the empty bounds.
        const bool bAny = !m_lShapes.IsEmpty();
        ClearShapes();
        if (bAny)
            AddBox(b3Bounds);
    }
    m_pShapeList = oBuildBulletShapeList(m_lShapes);
    return true;
}

bool oCCollisionMesh::ReleaseApiObject()
{
    // The member is cleared before the release, so GetShapeList no longer hands out the list while
    // it is being released. With nothing built, the release function receives null.
    oSBulletShapeList* pShapeList = m_pShapeList;
    m_pShapeList = nullptr;
    oReleaseBulletShapeList(pShapeList);
    return true;
}

void oCCollisionMesh::Invalidate()
{
    oIResource::Invalidate();
    // Added to whatever the base call has left in the list.
    AddBox(oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f)));
}

void oCCollisionMesh::ResetContent()
{
    oIResource::ResetContent();
    ClearShapes();
}

oCBox3dShape* oCCollisionMesh::AddBox(const oCBox3& a_b3Box)
{
    oCBox3dShape* pShape = new oCBox3dShape(a_b3Box);
    oPushListNodeFront(m_lShapes, static_cast<oI3dShape*>(pShape));
    return pShape;
}

oCSphere3dShape* oCCollisionMesh::AddSphere()
{
    oCSphere3dShape* pShape = new oCSphere3dShape();
    oPushListNodeFront(m_lShapes, static_cast<oI3dShape*>(pShape));
    return pShape;
}

oCCylinder3dShape* oCCollisionMesh::AddCylinder()
{
    oCCylinder3dShape* pShape = new oCCylinder3dShape();
    oPushListNodeFront(m_lShapes, static_cast<oI3dShape*>(pShape));
    return pShape;
}

oCMesh3dShape* oCCollisionMesh::AddMesh(const oSTriangleMesh* a_pMesh, const oCMatrix4& a_m4Transform)
{
    // Without a source mesh the shape is default-constructed and a_m4Transform is ignored.
    oCMesh3dShape* pShape = a_pMesh ? new oCMesh3dShape(*a_pMesh, a_m4Transform) : new oCMesh3dShape();
    oPushListNodeFront(m_lShapes, static_cast<oI3dShape*>(pShape));
    return pShape;
}

bool oCCollisionMesh::LoadContent()
{
    if (!m_pEntry || m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    const oSStringRef sSource(m_pEntry->m_sSourcePath);
    // The last three characters are compared without regard to case, so "rock.OT" is text. The
    // length test keeps the pointer arithmetic inside the string and also makes a bare ".ot" count
    // as binary.
    const bool bText =
        sSource.Length() > 3 && oSStringRef(sSource.GetText() + sSource.Length() - 3).EqualsNoCase(oSStringRef(".ot"));
    return LoadObjectFile(this, m_pEntry->m_sSourcePath, !bText);
}
