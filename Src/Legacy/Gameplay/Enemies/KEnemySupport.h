#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSGLeaf;
class CSGMovable;
class IKBoundingBox;
class IKFile;
class IKHook;
struct CSMarker;

// The small records and routines the enemies, their squads and their
// formations share: attachment points, boxes, headings and node
// orientations, the transfer of a hook and its leaf between groups, the
// display slot pool and the growth rules of the squads' arrays.

// An attachment on a node or on one of its bones: where a child sits and
// how it is turned there.
struct CSAttachPoint
{
    static constexpr std::uint8_t NodeItself = 255;
    // Record: node reference, bone byte, then the offset (3 floats) and the
    // rotation (x, y, z, w), 33 bytes.
    static constexpr int RecordSize = 4 + 1 + 28;

    CSGLeaf* m_pNode = nullptr;
    // A bone of an animated node; NodeItself: the node.
    std::uint8_t m_u8Bone = NodeItself;
    KV3d m_v3Offset{};
    // A unit quaternion (x, y, z, w).
    float m_qRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // The child hangs at the point (on the node, or on the bone of an
    // animated node), leaving any parent it had; its own matrix takes the
    // rotation (rows as axes, flags 3) and the offset, and is marked dirty.
    // Nothing without a node or a child, or when the bone cannot take it.
    void Attach(CSGLeaf* a_pChild) const;
    // The point in the world: the offset through the node's world matrix,
    // or through the bone's matrix and then the node's. The origin without
    // a node.
    void GetWorldPoint(KV3d& a_rOut) const;
    // False when the file ends inside the record (the node is resolved
    // through the file's reader; another kind of object names none).
    bool Read(IKFile* a_pFile);
    void Write(IKFile* a_pFile) const;
};

// The rows of a unit quaternion's rotation, as the attachment gives them to
// a child (flags 3, position untouched).
void KQuaternionRows(const float (&a_rq)[4], GfxMatrix& a_rMatrix);

// An axis-aligned box: maximum first. Empty: every maximum at the lowest
// float, every minimum at the highest.
struct CSBox
{
    KV3d m_v3Max{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    KV3d m_v3Min{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};

    // centre - half to centre + half on each axis, whatever the signs.
    void SetFromCentre(const KV3d& a_rCentre, const KV3d& a_rHalf);
    // Grown to hold both points.
    void Extend(const KV3d& a_rA, const KV3d& a_rB);
    // The to point strictly inside on all three axes while the from point
    // lies outside the closed box on at least one.
    bool IsEntering(const KV3d& a_rFrom, const KV3d& a_rTo) const;
};

// The enemies' heading of a direction: h in [0, 2 pi) with the horizontal
// direction (sin h, 0, cos h). The direction is normalised first; a third
// component beyond +-1 gives pi (negative) or 0.
float HeadingOfDirection(const KV3d& a_rDirection);
// The horizontal direction of a heading.
KV3d KDirectionOfHeading(float a_fHeading);

// The node's rows become x = r, y = up, z = r x up with r = up x direction
// normalised (the up vector kept exact); flags 3; marked dirty. Nothing when
// |r|^2 < 0.0175 (up and direction nearly parallel), or without a node.
void SetNodeOrientation(CSGMovable* a_pNode, const KV3d& a_rUp, const KV3d& a_rDirection);
// As SetNodeOrientation with the direction kept exact: r = up hint x
// direction normalised, x = r, y = direction x r, z = direction.
void SetNodeDirection(CSGMovable* a_pNode, const KV3d& a_rDirection, const KV3d& a_rUpHint);
// One axis row of the node's own matrix written, flag bits 0, 1 and 17
// cleared, the frame marked dirty.
void SetNodeAxisX(CSGMovable* a_pNode, const KV3d& a_rAxis);
void SetNodeAxisY(CSGMovable* a_pNode, const KV3d& a_rAxis);
void SetNodeAxisZ(CSGMovable* a_pNode, const KV3d& a_rAxis);
// The largest of |x|, |y| and |z|.
float MaxAbsComponent(const KV3d& a_rV);
// The half sizes and the bounding radius sqrt(x^2 + y^2 + z^2) of a box
// volume (0 for zero half sizes). Nothing for none.
void SetVolumeExtents(IKBoundingBox* a_pVolume, const KV3d& a_rHalf);
// A point through a matrix (row vectors: x right + y up + z at + position).
KV3d KTransformPoint(const GfxMatrix& a_rMatrix, const KV3d& a_rPoint);
// A marker named in a level record by its signed 32-bit index in the marker
// service's current table: none for a negative index, one past the table,
// or without the service or a table. False (and none) when the record ends
// inside the index.
bool ReadMarkerRef(IKFile* a_pFile, const CSMarker*& a_rpMarker);

// ------------------------------------------------------------ display slots

// A pool of display matrices that stunned enemies borrow: entries 0 to
// used - 1 are lent, each pointing back at its borrower's slot pointer.
struct CSDisplaySlot
{
    GfxMatrix* m_pMatrix = nullptr;
    CSDisplaySlot** m_ppOwner = nullptr;
    std::uint32_t m_uWord = 0;
};

// The pool is the object a seizable enemy's level record names for its head
// marker. It belongs to no factory category (no level file stores one by
// class): whoever builds the level's markers makes it and hands it to the
// enemies.
class CSDisplaySlotPool : public IKBaseClass
{
public:
    explicit CSDisplaySlotPool(int a_iCapacity = 0);
    ~CSDisplaySlotPool() override;
    CSDisplaySlotPool(const CSDisplaySlotPool&) = delete;
    CSDisplaySlotPool& operator=(const CSDisplaySlotPool&) = delete;

    // Every lent entry taken back: the owners' pointers null.
    void Clear() override;
    int GetClassCategory() const override { return -1; }
    int GetClassId() const override { return -1; }

    int GetUsed() const { return m_iUsed; }
    int GetCapacity() const { return m_iCapacity; }
    CSDisplaySlot& GetEntry(int a_iIndex) { return m_vEntries[std::size_t(a_iIndex)]; }

    // The first free entry, its matrix the identity (flags 0x20003), lent to
    // the owner; the owner's pointer null when the pool is used up.
    CSDisplaySlot* Acquire(CSDisplaySlot** a_ppOwner);
    // The owner's entry returned: the last lent entry (matrix and back link)
    // moves into it and its owner follows; the owner's pointer null. Nothing
    // when the owner holds none.
    void Release(CSDisplaySlot** a_ppOwner);

private:
    std::vector<CSDisplaySlot> m_vEntries;
    std::unique_ptr<GfxMatrix[]> m_pMatrices;
    int m_iUsed = 0;
    int m_iCapacity = 0;
};

// ------------------------------------------------------------ growable arrays

// The first capacity and the growth of the squads' and choreographies'
// arrays {data, capacity, count}.
enum class EKArrayGrowth : std::uint8_t
{
    // The squads' marker lists: n given, 5 for 0; never grown.
    Fixed5,
    // The choreography key places: n given, 10 for 0; grown to
    // 2 x (5 x floor(n / 10) + 5), the next multiple of 10 above n.
    Tens
};
std::uint32_t KArrayFirstCapacity(EKArrayGrowth a_eGrowth, std::uint32_t a_uCount);
// The capacity for n elements (unchanged when it holds them, or when the
// array does not grow).
std::uint32_t KArrayGrownCapacity(EKArrayGrowth a_eGrowth, std::uint32_t a_uCapacity, std::uint32_t a_uCount);
