/*
 * Turns a list of source shapes into Bullet shapes that many objects can use, and gives each
 * object its own set of collision objects made from it. oBuildBulletShapeList makes the handle,
 * whose descriptions and shapes run in parallel. Build creates one element per entry, Place
 * positions and scales them, and TearDown frees them. The handle counts its users, so a released
 * one lives until the last set lets go. An optional cache shares mesh wrappers between sets by
 * source and scale. The static list and the ghost list use the same templates.
 */
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Physics/oCBulletGhostShapeList.h"
#include "Engine/Physics/oCBulletTriangleMeshShape.h"
#include "Engine/Physics/oPhysicLimits.h"

#include <cmath>
#include <cstdio>
#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticSharedShapeList, oCBulletStaticSharedShapeList::ClassId,
                            oIStaticSharedShapeList, oEMetaRoute::Virtual)

namespace
{
// Sizes from data are taken as lengths: a negative one would give Bullet an
// inside-out shape.
btVector3 SharedListHalfExtents(const oCBox3& a_b3Box)
{
    // A box given with minimum 3 and maximum 1 on an axis still gets a half extent of 1 there.
    return btVector3(std::fabs(a_b3Box.m_v3Max.m_fX - a_b3Box.m_v3Min.m_fX) * 0.5f,
                     std::fabs(a_b3Box.m_v3Max.m_fY - a_b3Box.m_v3Min.m_fY) * 0.5f,
                     std::fabs(a_b3Box.m_v3Max.m_fZ - a_b3Box.m_v3Min.m_fZ) * 0.5f);
}

btVector3 SharedListCylinderHalfExtents(const oCCylinder3dShape& a_rCylinder)
{
    // The cylinder stands along Y, with the radius on X and Z: radius 2, bottom 1 and top 4 give
    // (2, 1.5, 2).
    const float fRadius = std::fabs(a_rCylinder.m_fRadius);
    return btVector3(fRadius, std::fabs(a_rCylinder.m_fTop - a_rCylinder.m_fBottom) * 0.5f, fRadius);
}

// The description of one source shape: the centre its element is placed
// around (a box's middle, a cylinder's base raised by the mean of top and
// bottom, a sphere's centre) and its sizes.
oSBulletShapeDescription SharedListDescribe(const oI3dShape& a_rShape)
{
    // The default description is an empty sphere. The sphere branch relies on that and sets no
    // kind, and a shape of a type not tested below stays one.
    oSBulletShapeDescription oDescription;
    oDescription.m_m4Local = a_rShape.m_m4Transform;
    if (dynamic_cast<const oCMesh3dShape*>(&a_rShape))
    {
        // A mesh needs no centre or sizes, as its triangles carry both.
        oDescription.m_eKind = oSBulletShapeDescription::Mesh;
    }
    else if (const oCBox3dShape* pBox = dynamic_cast<const oCBox3dShape*>(&a_rShape))
    {
        oDescription.m_eKind = oSBulletShapeDescription::Box;
        oDescription.m_v3Centre = (pBox->m_b3Box.m_v3Min + pBox->m_b3Box.m_v3Max) * 0.5f;
        oDescription.m_v3HalfExtents = SharedListHalfExtents(pBox->m_b3Box);
    }
    else if (const oCCylinder3dShape* pCylinder = dynamic_cast<const oCCylinder3dShape*>(&a_rShape))
    {
        oDescription.m_eKind = oSBulletShapeDescription::Cylinder;
        // With the base centre at height 10, bottom 0 and top 4, the middle lies at 10 + 2 = 12.
        oDescription.m_v3Centre =
            pCylinder->m_v3Centre + oCVec3(0.0f, (pCylinder->m_fTop + pCylinder->m_fBottom) * 0.5f, 0.0f);
        oDescription.m_v3HalfExtents = SharedListCylinderHalfExtents(*pCylinder);
    }
    else if (const oCSphere3dShape* pSphere = dynamic_cast<const oCSphere3dShape*>(&a_rShape))
    {
        oDescription.m_v3Centre = pSphere->m_v3Centre;
        // A sphere uses only X, which is where SharedListNewShape reads the radius.
        oDescription.m_v3HalfExtents.setX(std::fabs(pSphere->m_fRadius));
    }
    return oDescription;
}

// A new Bullet shape of a description (not for meshes).
btCollisionShape* SharedListNewShape(const oSBulletShapeDescription& a_rDescription)
{
    switch (a_rDescription.m_eKind)
    {
    case oSBulletShapeDescription::Box:
        return new btBoxShape(a_rDescription.m_v3HalfExtents);
    case oSBulletShapeDescription::Cylinder:
        return new btCylinderShape(a_rDescription.m_v3HalfExtents);
    // Whatever is not a box or cylinder becomes a sphere, so callers must sort out meshes first.
    default:
        return new btSphereShape(a_rDescription.m_v3HalfExtents.x());
    }
}

// Whether a description holds only values Bullet can take: transform,
// centre and sizes finite and within the physics bound.
bool SharedListUsable(const oSBulletShapeDescription& a_rDescription)
{
    // A single bad value among the matrix elements makes the whole description unusable.
    for (float f : a_rDescription.m_m4Local.m_afValues)
        if (!oIsPhysicPosition(f))
            return false;
    const oCVec3& rCentre = a_rDescription.m_v3Centre;
    const btVector3& rHalf = a_rDescription.m_v3HalfExtents;
    return oIsPhysicPosition(rCentre.m_fX, rCentre.m_fY, rCentre.m_fZ) &&
           oIsPhysicPosition(rHalf.x(), rHalf.y(), rHalf.z());
}

bool SharedListSameScale(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    // Scales match when they are at most 0.0001 apart, compared as squared distance: 1 and 1.00005
    // on one axis differ by 2.5e-9 squared and match, 1 and 1.001 by 1e-6 and do not. Small
    // rounding differences thus find the same cache entry.
    const oCVec3 v3D = a_v3A - a_v3B;
    return v3D.m_fX * v3D.m_fX + v3D.m_fY * v3D.m_fY + v3D.m_fZ * v3D.m_fZ <= 1e-8f;
}

constexpr oSStaticOptions s_oSharedListReflectedOptions{false, true};
} // namespace

oSBulletShapeList* oBuildBulletShapeList(const oC3dShapeList& a_rSource)
{
    // The caller gives the handle back through oReleaseBulletShapeList, not with delete, since
    // sets may still be using it.
    oSBulletShapeList* pHandle = new oSBulletShapeList();
    // Only the address of the source is kept.
    pHandle->m_pSource = &a_rSource;
    std::uint32_t uReplaced = 0;
    for (const oI3dShape* pShape : a_rSource)
    {
        oSBulletShapeDescription oDescription = SharedListDescribe(*pShape);
        if (!SharedListUsable(oDescription))
        {
            // Damaged data: the shape keeps its place in the list (indices
            // follow the source) as an empty sphere at the origin; a mesh
            // keeps its triangles (those Bullet cannot take were left out
            // when they were built) without the transform.
            const oSBulletShapeDescription::EKind eKind = oDescription.m_eKind;
            // The kind was saved first because this reset turns the description back into the
            // default sphere.
            oDescription = oSBulletShapeDescription();
            if (eKind == oSBulletShapeDescription::Mesh)
                oDescription.m_eKind = eKind;
            ++uReplaced;
        }
        // One description and one shape are added per source shape, even a damaged one, so index i
        // means the same in the source and in both vectors.
        pHandle->m_vDescriptions.Add(oDescription);
        // The static cast is sound because SharedListDescribe sets the Mesh kind only after a
        // successful dynamic_cast.
        if (oDescription.m_eKind == oSBulletShapeDescription::Mesh)
            pHandle->m_vpShapes.Add(new oCBulletTriangleMeshShape(static_cast<const oCMesh3dShape*>(pShape)->m_oMesh));
        else
            pHandle->m_vpShapes.Add(SharedListNewShape(oDescription));
    }
    // The warning is printed once per list with a total, not once per shape.
    if (uReplaced != 0)
    {
        char acLine[160];
        std::snprintf(
            acLine, sizeof acLine,
            "Warning: %u collision shape(s) hold a value that is not finite or beyond 1e7; each is made "
            "an empty shape at the origin\n",
            uReplaced);
        oConsolePrint(acLine);
    }
    return pHandle;
}

void oReleaseBulletShapeList(oSBulletShapeList* a_pShapeList)
{
    if (!a_pShapeList)
        return;
    // Release may come while sets still use the handle. It is then only marked, and the TearDown
    // of the last user calls this function again with the count at 0. With two users, the first
    // TearDown leaves the handle alive and the second frees it.
    a_pShapeList->m_bReleased = true;
    if (a_pShapeList->m_uUsers != 0)
        return;
    for (std::uint32_t i = 0; i < a_pShapeList->m_vpShapes.Count(); ++i)
        delete a_pShapeList->m_vpShapes[i];
    delete a_pShapeList;
}

oSSharedShapeCache::oSEntry* oSSharedShapeCache::Find(const oCBulletTriangleMeshShape* a_pSource,
                                                      const oCVec3& a_v3Scale)
{
    // The source is compared by address and the scale with a tolerance. The result points into
    // m_vEntries, so it must not be kept across an Add or a removal.
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        if (m_vEntries[i].m_pSource == a_pSource && SharedListSameScale(m_vEntries[i].m_v3Scale, a_v3Scale))
            return &m_vEntries[i];
    return nullptr;
}

oCBulletTriangleMeshShape* oSSharedShapeCache::Acquire(const oCBulletTriangleMeshShape* a_pSource,
                                                       const oCVec3& a_v3Scale)
{
    oSEntry* pEntry = Find(a_pSource, a_v3Scale);
    if (!pEntry)
    {
        oSEntry oEntry;
        oEntry.m_pSource = a_pSource;
        // A Bullet shape has a single local scaling, so each scale needs a wrapper of its own; the
        // triangle data comes from the source.
        oEntry.m_pShape = new oCBulletTriangleMeshShape(a_pSource->GetTriangleData());
        oEntry.m_pShape->setLocalScaling(btVector3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fZ));
        oEntry.m_v3Scale = a_v3Scale;
        m_vEntries.Add(oEntry);
        // The pointer is taken after the Add, from the entry inside the vector: oEntry is a local
        // copy, and counting there would be lost.
        pEntry = &m_vEntries[m_vEntries.Count() - 1];
    }
    // Counted for a found entry and a new one alike; each Acquire needs one Release.
    ++pEntry->m_uReferences;
    return pEntry->m_pShape;
}

void oSSharedShapeCache::Release(const oCBulletTriangleMeshShape* a_pSource, const oCVec3& a_v3Scale)
{
    oSEntry* pEntry = Find(a_pSource, a_v3Scale);
    // At 0 references the entry stays, so asking for the same scale again finds its wrapper; Purge
    // does the deleting. The test also keeps the unsigned count from wrapping below 0.
    if (pEntry && pEntry->m_uReferences != 0)
        --pEntry->m_uReferences;
}

const oSSharedShapeCache::oSEntry* oSSharedShapeCache::FindByShape(const btCollisionShape* a_pShape) const
{
    // The reverse lookup, for callers that have only the shape a collision object holds. Null
    // means the shape is not from the cache.
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        if (m_vEntries[i].m_pShape == a_pShape)
            return &m_vEntries[i];
    return nullptr;
}

void oSSharedShapeCache::Purge()
{
    // Walking backwards means a removal does not disturb the indices still to be visited.
    for (std::uint32_t i = m_vEntries.Count(); i-- > 0;)
    {
        if (m_vEntries[i].m_uReferences != 0)
            continue;
        delete m_vEntries[i].m_pShape;
        m_vEntries.RemoveAt(i);
    }
}

void oSSharedShapeCache::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    if (a_bEnabled)
        return;
    // Turning the cache off deletes every wrapper whatever its reference count, so the objects
    // that use them must be torn down before.
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        delete m_vEntries[i].m_pShape;
    m_vEntries.Clear();
}

template <class TObject>
void oSTBulletObjectSet<TObject>::Build(oSBulletShapeList* a_pHandle, const oCMatrix4& a_m4Transform,
                                       const oCVec3& a_v3Scale)
{
    // Anything built earlier is freed first, so Build can be called on a set already in use,
    // provided its objects are out of the world.
    TearDown();
    if (!a_pHandle)
        return;
    m_pHandle = a_pHandle;
    // The user is counted before the check for an empty list, so TearDown can take back one count
    // for any handle it finds.
    ++a_pHandle->m_uUsers;
    const std::uint32_t uShapes = a_pHandle->m_vpShapes.Count();
    // Both vectors are indexed below, so the shorter one sets the limit.
    const std::uint32_t uCount = a_pHandle->m_vDescriptions.Count() < uShapes ? a_pHandle->m_vDescriptions.Count()
                                                                              : uShapes;
    if (uCount == 0)
        return;
    // Raw aligned memory, sized once and never regrown: Bullet keeps the objects' addresses, and
    // each element points into itself.
    m_pElements = static_cast<oSElement*>(btAlignedAlloc(sizeof(oSElement) * uCount, 16));
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oSBulletShapeDescription& rDescription = a_pHandle->m_vDescriptions[i];
        btCollisionShape* pShape = nullptr;
        if (rDescription.m_eKind == oSBulletShapeDescription::Mesh)
        {
            // Only the wrapper and its hierarchy are new: the triangles are
            // the handle's.
            const oCBulletTriangleMeshShape* pSource = static_cast<const oCBulletTriangleMeshShape*>(a_pHandle->m_vpShapes[i]);
            // Unit scale is only a starting value. Place, called at the end, gives this reference
            // back and acquires the wrapper for the real scale. Without the cache the set owns a
            // wrapper of its own.
            pShape = m_pCache && m_pCache->IsEnabled()
                         ? static_cast<btCollisionShape*>(m_pCache->Acquire(pSource, oCVec3(1, 1, 1)))
                         : new oCBulletTriangleMeshShape(pSource->GetTriangleData());
        }
        else
        {
            // Boxes, cylinders and spheres are made anew for each set, because Place writes the
            // set's scaling into them.
            pShape = SharedListNewShape(rDescription);
        }
        oSElement* pElement = ::new (&m_pElements[i]) oSElement();
        pElement->m_pObject = &pElement->m_oObject;
        pElement->m_oObject.setCollisionShape(pShape);
        // Queries and contacts on an element report the owning object.
        pElement->m_oObject.setUserPointer(m_pOwner);
        pElement->m_oObject.setCollisionFlags(m_bKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                           : btCollisionObject::CF_STATIC_OBJECT);
        // Raised only once the element is complete, so the count covers just those that TearDown
        // may destroy.
        m_uCount = i + 1;
    }
    Place(a_m4Transform, a_v3Scale);
}

template <class TObject>
void oSTBulletObjectSet<TObject>::Place(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Scale)
{
    if (!m_pHandle)
        return;
    const btVector3 v3Scale(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fZ);
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        const oSBulletShapeDescription& rDescription = m_pHandle->m_vDescriptions[i];
        btCollisionObject& rObject = m_pElements[i].m_oObject;
        if (rDescription.m_eKind == oSBulletShapeDescription::Mesh)
        {
            // A mesh takes the object's transform directly; the description's local matrix is not
            // applied to it.
            oToBulletTransform(a_m4Transform, rObject.getWorldTransform());
            if (m_pCache && m_pCache->IsEnabled())
            {
                // The old wrapper is released before the new one is acquired. Since Release
                // deletes nothing, an unchanged scale gets the same wrapper back.
                if (const oSSharedShapeCache::oSEntry* pEntry = m_pCache->FindByShape(rObject.getCollisionShape()))
                    m_pCache->Release(pEntry->m_pSource, pEntry->m_v3Scale);
                rObject.setCollisionShape(m_pCache->Acquire(
                    static_cast<const oCBulletTriangleMeshShape*>(m_pHandle->m_vpShapes[i]), a_v3Scale));
            }
            else
            {
                // This wrapper belongs to the set alone, so it can be rescaled in place.
                rObject.getCollisionShape()->setLocalScaling(v3Scale);
            }
            continue;
        }
        // Worked on as a copy: the handle is shared, and each Place must start from the unscaled
        // description.
        oCMatrix4 m4Local = rDescription.m_m4Local;
        float* pf = m4Local.m_afValues;
        const oCVec3& rCentre = rDescription.m_v3Centre;
        // Moves the local origin to the shape's centre, carried through the local axes. An
        // unrotated matrix at (1, 0, 0) with centre (0, 2, 0) ends at (1, 2, 0).
        if (rCentre.m_fX != 0.0f || rCentre.m_fY != 0.0f || rCentre.m_fZ != 0.0f)
            for (int k = 0; k < 3; ++k)
                pf[12 + k] += rCentre.m_fX * pf[0 + k] + rCentre.m_fY * pf[4 + k] + rCentre.m_fZ * pf[8 + k];
        // The offset grows with the object, so parts keep their relative places: (1, 2, 0) under
        // scale (2, 3, 1) becomes (2, 6, 0).
        pf[12] *= a_v3Scale.m_fX;
        pf[13] *= a_v3Scale.m_fY;
        pf[14] *= a_v3Scale.m_fZ;
        oCMatrix4 m4World;
        m4World.Multiply(a_m4Transform, m4Local);
        oToBulletTransform(m4World, rObject.getWorldTransform());
        // The rows are the shape's own axes in the object's space, and each takes the scale
        // measured along it. Unrotated, scale (2, 3, 1) is used as it is; with a first row of (0,
        // 1, 0) the shape's X size is scaled by 3.
        const btVector3 v3Row0(pf[0], pf[1], pf[2]), v3Row1(pf[4], pf[5], pf[6]), v3Row2(pf[8], pf[9], pf[10]);
        rObject.getCollisionShape()->setLocalScaling(
            btVector3(v3Row0.dot(v3Scale), v3Row1.dot(v3Scale), v3Row2.dot(v3Scale)));
    }
}

template <class TObject>
void oSTBulletObjectSet<TObject>::Move(const oCVec3& a_v3Displacement)
{
    // A pure shift leaves rotation and scaling alone, so the work of Place is not needed.
    const btVector3 v3Move(a_v3Displacement.m_fX, a_v3Displacement.m_fY, a_v3Displacement.m_fZ);
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        btTransform& rTransform = m_pElements[i].m_oObject.getWorldTransform();
        rTransform.setOrigin(rTransform.getOrigin() + v3Move);
    }
}

template <class TObject>
void oSTBulletObjectSet<TObject>::AddTo(btCollisionWorld& a_rWorld, std::uint16_t a_u16Group, std::uint16_t a_u16Mask)
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        a_rWorld.addCollisionObject(m_pElements[i].m_pObject, a_u16Group, a_u16Mask);
}

template <class TObject>
void oSTBulletObjectSet<TObject>::RemoveFrom(btCollisionWorld& a_rWorld)
{
    // The elements stay built and can be added again; this must run before TearDown for a set that
    // is in a world.
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        a_rWorld.removeCollisionObject(m_pElements[i].m_pObject);
}

template <class TObject>
void oSTBulletObjectSet<TObject>::TearDown()
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        btCollisionShape* pShape = m_pElements[i].m_oObject.getCollisionShape();
        // Decides who owns the shape: a cached wrapper is only released, and any other shape was
        // made by this set and is deleted.
        const oSSharedShapeCache::oSEntry* pEntry =
            m_pCache && m_pCache->IsEnabled() ? m_pCache->FindByShape(pShape) : nullptr;
        if (pEntry)
            m_pCache->Release(pEntry->m_pSource, pEntry->m_v3Scale);
        else
            delete pShape;
        // Matches the placement new in Build; the memory of all elements is freed in one block
        // afterwards.
        m_pElements[i].~oSElement();
    }
    if (m_pElements)
        btAlignedFree(m_pElements);
    m_pElements = nullptr;
    m_uCount = 0;
    if (oSBulletShapeList* pHandle = m_pHandle)
    {
        // The set forgets the handle before giving back its count, since the call below may delete
        // it.
        m_pHandle = nullptr;
        if (pHandle->m_uUsers != 0)
            --pHandle->m_uUsers;
        // The last set to let go of a released handle frees it. One not yet released stays for
        // further sets.
        if (pHandle->m_bReleased && pHandle->m_uUsers == 0)
            oReleaseBulletShapeList(pHandle);
    }
}

// The member definitions are in this source file, so each object type used elsewhere needs an
// instantiation here, or it will not link.
template struct oSTBulletObjectSet<btCollisionObject>;
template struct oSTBulletObjectSet<btPairCachingGhostObject>;

oCBulletStaticSharedShapeList::oCBulletStaticSharedShapeList()
    : oCBulletStaticSharedShapeList(&s_oSharedListReflectedOptions)
{
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetEnabled(bool a_bEnabled)
{
    // The flag is kept outside a world too, where there is no Bullet list to change.
    this->m_bEnabled = a_bEnabled;
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(this->m_pWorld);
    if (!pWorld)
        return;
    if (a_bEnabled)
        m_oSet.AddTo(*pWorld, this->m_oFilter.m_u16Group, this->m_oFilter.m_u16Mask);
    else
        m_oSet.RemoveFrom(*pWorld);
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetShapeList(oSBulletShapeList* a_pShapeList)
{
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(this->m_pWorld);
    // The old objects must not stay in Bullet's lists once they are freed.
    if (this->m_bEnabled && pWorld)
        m_oSet.RemoveFrom(*pWorld);
    // By now the old elements are out of the world, and the new ones go in only after Build has
    // placed them. A null list leaves the set empty.
    m_oSet.TearDown();
    this->m_pShapeList = a_pShapeList;
    if (a_pShapeList)
        m_oSet.Build(a_pShapeList, m_m4Transform, this->m_v3Scale);
    if (this->m_bEnabled && pWorld)
        m_oSet.AddTo(*pWorld, this->m_oFilter.m_u16Group, this->m_oFilter.m_u16Mask);
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetTransform(const oCMatrix4& a_m4Transform)
{
    if (!oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        return;
    // Kept so that a later SetShapeList or SetScale can place elements with it.
    m_m4Transform = a_m4Transform;
    m_oSet.Place(m_m4Transform, this->m_v3Scale);
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetPosition(const oCVec3& a_v3Position)
{
    if (!oSPhysicGuard::Vector(*this, "a position", a_v3Position))
        return;
    float* pf = m_m4Transform.m_afValues;
    // The displacement is taken before the stored position is overwritten. Going from (1, 0, 0) to
    // (4, 0, 0) moves each element by (3, 0, 0), so their offsets from one another hold.
    const oCVec3 v3Displacement(a_v3Position.m_fX - pf[12], a_v3Position.m_fY - pf[13], a_v3Position.m_fZ - pf[14]);
    pf[12] = a_v3Position.m_fX;
    pf[13] = a_v3Position.m_fY;
    pf[14] = a_v3Position.m_fZ;
    m_oSet.Move(v3Displacement);
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetScale(const oCVec3& a_v3Scale)
{
    const oCVec3& rKept = this->m_v3Scale;
    // An unchanged scale returns early and spares the full Place, with its cache lookups and
    // rescaling. NaN equals nothing, so it always reaches the guard.
    if (a_v3Scale.m_fX == rKept.m_fX && a_v3Scale.m_fY == rKept.m_fY && a_v3Scale.m_fZ == rKept.m_fZ)
        return;
    if (!oSPhysicGuard::Vector(*this, "a scale", a_v3Scale))
        return;
    this->m_v3Scale = a_v3Scale;
    // Without a list the scale is only kept, and Build uses it later.
    if (this->m_pShapeList)
        m_oSet.Place(m_m4Transform, this->m_v3Scale);
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetFriction(float a_fFriction)
{
    if (!oSPhysicGuard::Value(*this, "a friction", a_fFriction))
        return;
    // The value is stored only in the elements: on an empty set it is dropped, and elements built
    // later start with Bullet's default.
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        m_oSet.m_pElements[i].m_oObject.setFriction(a_fFriction);
}

template <class I, class TObject>
float oCTBulletShapeSetObject<I, TObject>::GetFriction() const
{
    // SetFriction writes the same value to all elements, so the first one answers for the set; an
    // empty set reports 0.
    return m_oSet.m_uCount ? m_oSet.m_pElements[0].m_oObject.getFriction() : 0.0f;
}

template <class I, class TObject>
void oCTBulletShapeSetObject<I, TObject>::SetRestitution(float a_fRestitution)
{
    if (!oSPhysicGuard::Value(*this, "a restitution", a_fRestitution))
        return;
    // Like friction, restitution reaches only the elements that exist now.
    for (std::uint32_t i = 0; i < m_oSet.m_uCount; ++i)
        m_oSet.m_pElements[i].m_oObject.setRestitution(a_fRestitution);
}

template <class I, class TObject>
float oCTBulletShapeSetObject<I, TObject>::GetRestitution() const
{
    // The first element again speaks for all, with 0 for an empty set.
    return m_oSet.m_uCount ? m_oSet.m_pElements[0].m_oObject.getRestitution() : 0.0f;
}

// The object templates are instantiated here for the static list and the ghost list, for the same
// linking reason as the sets above.
template class oCTBulletShapeSetObject<oIStaticSharedShapeList, btCollisionObject>;
template class oCTBulletShapeSetObject<oIGhostShapeList, btPairCachingGhostObject>;
