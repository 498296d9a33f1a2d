/*
 * Ties a scene object to one graphics frame and edits that frame's local matrix. The rotation
 * functions build or combine a rotation, put the position right where the combination would
 * disturb it, and mark the frame dirty so that its world matrix gets recomputed. FromToRotation
 * supplies the matrix for both RotateFromTo variants, while the free node functions go through
 * GetFrame and accept a null node. An object without a frame still reads and writes a full matrix
 * record.
 */
#include "Legacy/Scene/CSGMovable.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <cmath>

namespace
{
// The pair has to equal Category and ClassId, by which CScreen::Open asks the factory for this
// class.
const CKTClassRegistration<CSGMovable> s_oMovableRegistration(11, 5);

GfxVector3 MovableCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}
// False for a zero vector (left unchanged).
bool MovableNormalise(GfxVector3& a_rV)
{
    const float fLength = GfxSqrt(GfxDot3(a_rV, a_rV));
    // The negated comparison refuses a NaN length as well as zero.
    if (!(fLength > 0.0f))
        return false;
    a_rV = {a_rV.x / fLength, a_rV.y / fLength, a_rV.z / fLength};
    return true;
}
} // namespace

CSGMovable::CSGMovable()
{
    // Without a started library m_pFrame stays null, so code that uses it has to test it first.
    if (GfxEngineGetState() == GfxEngineStateStarted)
        m_pFrame = GfxFrameCreate();
}

CSGMovable::~CSGMovable()
{
    // Frames live in the library's pool, which goes when the library stops.
    if (m_pFrame && GfxEngineGetState() == GfxEngineStateStarted)
        GfxFrameDestroy(m_pFrame);
    m_pFrame = nullptr;
}

void CSGMovable::Clear()
{
    if (!m_pFrame)
        return;
    for (GfxFrame* pChild = m_pFrame->m_pChild; pChild;)
    {
        // The next sibling is fetched before the removal, which takes the child out of the list
        // being walked.
        GfxFrame* pNext = pChild->m_pNext;
        GfxFrameRemoveChild(pChild);
        pChild = pNext;
    }
    m_pFrame->m_pChild = nullptr;
}

int CSGMovable::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    GfxMatrix oMatrix{};
    // Without a frame an identity matrix is written, so the record keeps its length and the data
    // after it stays in place.
    GfxMatrixSetIdentity(&oMatrix);
    if (m_pFrame)
    {
        GfxMatrixUpdateFlags(&m_pFrame->m_oModel);
        oMatrix = m_pFrame->m_oModel;
    }
    KSceneWriteMatrix(a_pFile, oMatrix);
    return 1;
}

int CSGMovable::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    GfxMatrix oMatrix{};
    // The matrix is read before the frame is tested, so the file position moves past the record
    // even for an object without a frame.
    if (!KSceneReadMatrix(a_pFile, oMatrix))
        return 0;
    if (m_pFrame)
    {
        // The stored flags word is not trusted for the multiplication
        // shortcuts: it is worked out again.
        m_pFrame->m_oModel = oMatrix;
        GfxMatrixUpdateFlags(&m_pFrame->m_oModel);
    }
    return 1;
}

const GfxMatrix* CSGMovable::GetWorldMatrix() const
{
    // The pointer leads into the frame itself and is valid only as long as this object keeps that
    // frame.
    return m_pFrame ? &m_pFrame->m_oWorld : nullptr;
}

GfxVector3 CSGMovable::GetAt() const
{
    return m_pFrame ? m_pFrame->m_oWorld.m_vAt : GfxVector3{0.0f, 0.0f, 0.0f};
}

GfxVector3 CSGMovable::GetPosition() const
{
    return m_pFrame ? m_pFrame->m_oWorld.m_vPos : GfxVector3{0.0f, 0.0f, 0.0f};
}

std::int32_t CSGMovable::GetNodeId() const
{
    return m_pFrame ? GfxFrameGetNodeId(m_pFrame) : -1;
}

void CSGMovable::SetNodeId(std::int32_t a_iNodeId)
{
    if (m_pFrame)
        GfxFrameSetNodeId(m_pFrame, a_iNodeId);
}

// From (1, 0, 0) to (0, 1, 0) the cosine is 0 and the cross product (0, 0, 1), which gives a
// quarter turn about z. The output counts only when the result is true: a late refusal leaves an
// identity matrix in it.
bool CSGMovable::FromToRotation(const GfxVector3& a_rFrom, const GfxVector3& a_rTo, GfxMatrix& a_rOut)
{
    GfxVector3 vFrom = a_rFrom, vTo = a_rTo;
    if (!MovableNormalise(vFrom) || !MovableNormalise(vTo))
        return false;
    const float fCos = GfxDot3(vFrom, vTo);
    // A cosine of 0.999 is about 2.6 degrees; directions closer than that count as equal.
    if (fCos >= 0.999f)
        return false;
    GfxMatrixSetIdentity(&a_rOut);
    a_rOut.m_uFlags = 0;
    if (fCos < -0.999f)
    {
        // Opposite directions have a cross product near zero, so an axis perpendicular to vFrom is
        // built from its components. The choice avoids a zero axis: for (1, 0, 0) the second form
        // would vanish, and the first gives (0, 0, 1). The arguments 2 and 0 are 1 - cos and sin
        // of a half turn.
        GfxVector3 vAxis = vFrom.y * vFrom.y + vFrom.z * vFrom.z < 0.001f ? GfxVector3{-vFrom.z, 0.0f, vFrom.x}
                                                                           : GfxVector3{0.0f, vFrom.z, -vFrom.y};
        MovableNormalise(vAxis);
        GfxMatrixRotate(&a_rOut, &vAxis, 2.0f, 0.0f, GfxCombineReplace);
    }
    else
    {
        const GfxVector3 vCross = MovableCross(vFrom, vTo);
        const float fCross2 = GfxDot3(vCross, vCross);
        const float fFactor = (1.0f - fCos) / fCross2;
        // The negated test also refuses NaN, which infinite input components lead to.
        if (!(std::fabs(fFactor) <= 1000000.0f))
            return false;
        // About from x to by the angle between the two (sine = |from x to|).
        GfxVector3 vAxis = vCross;
        MovableNormalise(vAxis);
        GfxMatrixRotate(&a_rOut, &vAxis, 1.0f - fCos, GfxSqrt(fCross2), GfxCombineReplace);
    }
    a_rOut.m_vPos = {0.0f, 0.0f, 0.0f};
    a_rOut.m_uFlags = 0;
    return true;
}

void CSGMovable::RotateFromTo(const GfxVector3& a_rFrom, const GfxVector3& a_rTo)
{
    GfxMatrix oRotation{};
    if (!m_pFrame || !FromToRotation(a_rFrom, a_rTo, oRotation))
        return;
    // Combining the rotation after the local matrix swings the position around the parent's origin
    // too, so it is saved and put back.
    const GfxVector3 vPosition = m_pFrame->m_oModel.m_vPos;
    GfxMatrixTransform(&m_pFrame->m_oModel, &oRotation, GfxCombinePost);
    m_pFrame->m_oModel.m_vPos = vPosition;
    GfxFrameMarkDirty(m_pFrame);
}

void CSGMovable::RotateFromToAbout(const GfxVector3& a_rFrom, const GfxVector3& a_rTo, const GfxVector3& a_rPivot)
{
    GfxMatrix oRotation{};
    if (!m_pFrame || !FromToRotation(a_rFrom, a_rTo, oRotation))
        return;
    GfxMatrix& rModel = m_pFrame->m_oModel;
    GfxMatrix oInverse{};
    // The pivot has to be taken into local space with the matrix as it was before the rotation.
    // For an unrotated object at (1, 0, 0) and a pivot at (2, 0, 0), the local pivot is (1, 0, 0).
    // Turning x to y moves it to (0, 1, 0), so the new position is (2, -1, 0).
    GfxMatrixInvert(&oInverse, &rModel);
    GfxVector3 vLocalPivot{};
    GfxVector3TransformPoint(&vLocalPivot, &a_rPivot, &oInverse);
    GfxMatrixTransform(&rModel, &oRotation, GfxCombinePost);
    // The local point that lay at the pivot maps to it again.
    rModel.m_vPos = {0.0f, 0.0f, 0.0f};
    GfxVector3 vMoved{};
    GfxVector3TransformPoint(&vMoved, &vLocalPivot, &rModel);
    rModel.m_vPos = {a_rPivot.x - vMoved.x, a_rPivot.y - vMoved.y, a_rPivot.z - vMoved.z};
    rModel.m_uFlags &= ~GfxMatrixIdentity;
    GfxFrameMarkDirty(m_pFrame);
}

void SetNodeMatrixPosition(CSGMovable* a_pNode, const GfxVector3& a_rPosition)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    pFrame->m_oModel.m_vPos = a_rPosition;
    // A matrix still flagged as identity could be skipped in multiplications, and the new position
    // would be lost.
    pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
    GfxFrameMarkDirty(pFrame);
}

void SetNodeMatrix(CSGMovable* a_pNode, const GfxMatrix& a_rMatrix)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    GfxMatrixTransform(&pFrame->m_oModel, &a_rMatrix, GfxCombineReplace);
    GfxFrameMarkDirty(pFrame);
}

namespace
{
// The rotation by degrees about the axis (normalised; a zero axis is used
// unchanged) combined into the node frame's local matrix, the frame marked
// dirty.
void MovableRotateNode(CSGMovable* a_pNode, const GfxVector3& a_rAxis, float a_fDegrees, std::int32_t a_iMode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    GfxVector3 vAxis = a_rAxis;
    MovableNormalise(vAxis);
    const float fRadians = a_fDegrees * 0.017453292f;
    const GfxVector3 vPosition = pFrame->m_oModel.m_vPos;
    // The rotation is passed as 1 - cos and sin: 90 degrees gives 1 and 1. Replacing wipes the
    // position, which is why it is restored below; a rotation combined in front leaves it as it
    // was.
    GfxMatrixRotate(&pFrame->m_oModel, &vAxis, 1.0f - std::cos(fRadians), std::sin(fRadians), a_iMode);
    if (a_iMode == GfxCombineReplace)
    {
        pFrame->m_oModel.m_vPos = vPosition;
        // With a zero position the flags stay as GfxMatrixRotate left them.
        if (vPosition.x != 0.0f || vPosition.y != 0.0f || vPosition.z != 0.0f)
            pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
    }
    GfxFrameMarkDirty(pFrame);
}
} // namespace

void SetNodeRotation(CSGMovable* a_pNode, const GfxVector3& a_rAxis, float a_fDegrees)
{
    MovableRotateNode(a_pNode, a_rAxis, a_fDegrees, GfxCombineReplace);
}

void RotateNodeFrame(CSGMovable* a_pNode, const GfxVector3& a_rAxis, float a_fDegrees)
{
    MovableRotateNode(a_pNode, a_rAxis, a_fDegrees, GfxCombinePre);
}
