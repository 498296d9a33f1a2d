#pragma once

#include "Legacy/Scene/CSGLeaf.h"

#include <cstdint>

// The legacy collision shapes (category 11): scene leaves that take their
// world position (and, for the oriented box, their orientation) from their
// frame. The collision service pairs them through a table of pair tests
// indexed by the volume type of both partners and reports contacts to the
// volume's owner.
//
// Volume types: 0 sphere, 1 oriented box, 2 moving sphere, 3 box, 4 moving
// box, 5 vertical cylinder.
//
// Record: the 75-byte leaf record, volume flags (1 byte), kind code (1),
// kind mask (2), radius (float), owner (reference), then the class's own
// fields. A volume handed out by the projectile pool at run time (flags
// bits 1, 2 and 4) is saved as free: bit 2 cleared and no owner.
class IKBoundingVolume : public CSGLeaf
{
public:
    static constexpr int ClassId = 13;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    // Volume flags.
    static constexpr std::uint8_t FlagPairs = 0x01;        // enabled for collision pairs
    static constexpr std::uint8_t FlagKept = 0x02;         // kept and saved
    static constexpr std::uint8_t FlagPooled = 0x04;       // handed out by the projectile pool
    static constexpr std::uint8_t FlagActive = 0x08;       // tested by the projectile pass
    static constexpr std::uint8_t FlagTaken = 0x10;        // taken at run time
    static constexpr std::uint8_t FlagTracksMotion = 0x20; // refreshes its motion at each traversal
    static constexpr std::uint8_t FlagMoving = 0x40;       // selects the moving volume types

    enum EType : int
    {
        TypeSphere = 0,
        TypeOrientedBox = 1,
        TypeMovingSphere = 2,
        TypeBox = 3,
        TypeMovingBox = 4,
        TypeCylinder = 5,
        TypeCount = 6
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CSGLeaf::IsKindOf(a_uClassWord);
    }
    // Registers with the saving manager for every kind but 4, 5 and 6. 1.
    int DeclareSave(int a_iKind) override;
    // The volume record. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The volume record. 1; 0 when the file ends inside it.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }
    int CollectMarkedChildren(CSGLeaf**, int) override { return 0; }

    virtual int GetVolumeType() const = 0;

    bool IsKept() const { return (m_uVolumeFlags & FlagKept) != 0; }
    bool IsPooled() const { return (m_uVolumeFlags & FlagPooled) != 0; }
    bool IsTaken() const { return (m_uVolumeFlags & FlagTaken) != 0; }
    bool TracksMotion() const { return (m_uVolumeFlags & FlagTracksMotion) != 0; }
    bool IsMoving() const { return (m_uVolumeFlags & FlagMoving) != 0; }
    void SetKept(bool a_bKept) { SetFlag(FlagKept, a_bKept); }
    void SetMoving(bool a_bMoving) { SetFlag(FlagMoving, a_bMoving); }

    std::uint8_t m_uVolumeFlags = 0;
    std::uint8_t m_uKindCode = 0;
    std::uint16_t m_uKindMask = 0;
    float m_fRadius = 0.0f;
    IKBaseClass* m_pOwner = nullptr;

protected:
    void SetFlag(std::uint8_t a_uFlag, bool a_bOn)
    {
        m_uVolumeFlags = std::uint8_t(a_bOn ? (m_uVolumeFlags | a_uFlag) : (m_uVolumeFlags & ~a_uFlag));
    }
    int LoadVolumeRecord(IKFile* a_pFile);
    void SaveVolumeRecord(IKFile* a_pFile);
};

// The boxes (11, 16; abstract): half extents along the world axes (axis-
// aligned boxes) or the frame's axes (oriented box); the centre is the
// frame's world position.
class IKBoundingBox : public IKBoundingVolume
{
public:
    static constexpr int ClassId = 16;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBoundingVolume::IsKindOf(a_uClassWord);
    }
    // The volume record and the half extents.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    GfxVector3 m_vHalfExtents{0.0f, 0.0f, 0.0f};
};

// The axis-aligned box (11, 17; type 3).
class CKAABB : public IKBoundingBox
{
public:
    static constexpr int ClassId = 17;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBoundingBox::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return TypeBox; }

    // The frame's world position along axis 0-2 minus (GetMin) or plus
    // (GetMax) the half extent along it.
    float GetMin(int a_iAxis) const;
    float GetMax(int a_iAxis) const;
};

// The moving axis-aligned box (11, 7): type 4 with the moving flag, else 3.
// Its displacement is its movement during the current frame, written by the
// code that moves it.
class CKDynamicAABB : public CKAABB
{
public:
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKAABB::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return IsMoving() ? TypeMovingBox : TypeBox; }
    // The box record and the displacement.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    GfxVector3 m_vDisplacement{0.0f, 0.0f, 0.0f};
};

// The oriented box (11, 18; type 1): half extents along the right, up and
// at rows of the frame's world matrix.
class CKOBB : public IKBoundingBox
{
public:
    static constexpr int ClassId = 18;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBoundingBox::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return TypeOrientedBox; }
};

// The sphere (11, 14; type 0): the radius about the frame's world position.
class CKBoundingSphere : public IKBoundingVolume
{
public:
    static constexpr int ClassId = 14;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBoundingVolume::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return TypeSphere; }
};

// The moving sphere (11, 15): type 2 with the moving flag, else 0. It keeps
// its displacement during the last frame and its previous and current
// positions; with the motion flag each traversal refreshes them from the
// frame's world position as last computed.
class CKDynamicBoundingSphere : public CKBoundingSphere
{
public:
    static constexpr int ClassId = 15;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKBoundingSphere::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return IsMoving() ? TypeMovingSphere : TypeSphere; }
    // The volume record; then no displacement and both positions at the
    // frame's world position.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Stamps the leaf unless it is hidden; refreshes the motion when the
    // motion flag is set (hidden or not).
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    // Previous = current, displacement = world position - current, current
    // = world position.
    void RefreshMotion();
    // Motion and moving flags set, no displacement, both positions at the
    // point.
    void PlaceAt(const GfxVector3& a_rPoint);

    GfxVector3 m_vDisplacement{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vPrevious{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vCurrent{0.0f, 0.0f, 0.0f};
};

// A projectile's moving sphere (11, 6): the collision service's pool holds
// 50, found through it when a level names them.
class CKDynBSphereProjectile : public CKDynamicBoundingSphere
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKDynamicBoundingSphere::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
};

// The vertical cylinder (11, 24; type 5): radius and half height about the
// world's vertical axis through the frame's world position.
class CKAACylinder : public IKBoundingVolume
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBoundingVolume::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetVolumeType() const override { return TypeCylinder; }
    // The volume record, the cylinder radius and the half height.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fCylinderRadius = 0.0f;
    float m_fHalfHeight = 0.0f;
};
