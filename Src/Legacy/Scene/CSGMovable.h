#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

struct GfxFrame;
class CSGLeaf;

// A movable object of the legacy scene graph (11, 5; class word 331): it owns
// one frame of the graphics library, which holds its local matrix (relative
// to its parent's frame), its world matrix and the library's own hierarchy
// links; geometry hangs from frames.
//
// The frame comes from the library's frame pool at construction: without a
// started library (or with an empty pool) the object has no frame, and every
// operation that needs one does nothing. The frame is returned to the pool
// at destruction.
class CSGMovable : public IKSerializable
{
public:
    static constexpr int Category = 11;
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    CSGMovable();
    ~CSGMovable() override;
    CSGMovable(const CSGMovable&) = delete;
    CSGMovable& operator=(const CSGMovable&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Orphans the frame's child frames (each becomes the root of its own
    // hierarchy).
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    // The frame's local matrix (64 bytes; its flags word refreshed first). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The local matrix. 1; 0 when the file ends inside it.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    // Slots after the serialisable ones.
    virtual void UpdateWorldMatrix() {}
    virtual void ComputeChildWorldMatrix(CSGLeaf* a_pChild) { (void)a_pChild; }

    GfxFrame* GetFrame() const { return m_pFrame; }
    // The frame's world matrix as last computed; null without a frame.
    const GfxMatrix* GetWorldMatrix() const;
    // The world matrix's at row and position row ((0, 0, 0) without a frame).
    GfxVector3 GetAt() const;
    GfxVector3 GetPosition() const;
    // The node id the library's hierarchical animation keeps in the frame's
    // data: -1 without a frame or while that plugin is not attached (then
    // setting it does nothing).
    std::int32_t GetNodeId() const;
    void SetNodeId(std::int32_t a_iNodeId);

    // Turns the movable about its own origin so that direction a_rFrom
    // becomes a_rTo (both normalised first). Nothing when either is zero,
    // when they are already within a cosine of 0.999, or when the rotation
    // is ill-conditioned (factor above 1,000,000). Opposite directions turn
    // half about an axis perpendicular to a_rFrom.
    void RotateFromTo(const GfxVector3& a_rFrom, const GfxVector3& a_rTo);
    // The same rotation about a pivot in the parent's space: the point of the
    // movable that lay at the pivot stays there.
    void RotateFromToAbout(const GfxVector3& a_rFrom, const GfxVector3& a_rTo, const GfxVector3& a_rPivot);

protected:
    // The rotation matrix of RotateFromTo (no translation), false when
    // nothing is to be done.
    static bool FromToRotation(const GfxVector3& a_rFrom, const GfxVector3& a_rTo, GfxMatrix& a_rOut);

    GfxFrame* m_pFrame = nullptr;
};

// Node-frame operations of the gameplay code; each marks the frame dirty
// and does nothing for a movable without a frame.
// Writes the position row of the local matrix.
void SetNodeMatrixPosition(CSGMovable* a_pNode, const GfxVector3& a_rPosition);
// Replaces the local matrix.
void SetNodeMatrix(CSGMovable* a_pNode, const GfxMatrix& a_rMatrix);
// Replaces the rotation of the local matrix by a_fDegrees about the axis
// (normalised; a zero axis is used unchanged), keeping its position.
void SetNodeRotation(CSGMovable* a_pNode, const GfxVector3& a_rAxis, float a_fDegrees);
// Turns the node about its own axes (the rotation goes before the local
// matrix).
void RotateNodeFrame(CSGMovable* a_pNode, const GfxVector3& a_rAxis, float a_fDegrees);
