/*
 * Turns the change of the camera's view since the last scroll into offsets for two texture layers,
 * and lays a grid of vertices across that view. Load creates the two texture matrices, Prepare
 * lends them to the material's effect, and ScrollLayers then rewrites them in place. Traverse
 * fetches the view and scrolls before the node's own traversal runs. The heading, tilt and height
 * of the last scroll are kept between frames, and the next scroll measures from them.
 */
#include "Legacy/Scene/Effects/CSkyNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxVector.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CSkyNodeFx> s_oSkyFxRegistration(11, 25);

constexpr float SkyDegreesToRadians = 0.01745329f;

// The geometry the sky lays out: the node's first one.
VoRovorive* SkyShape(const CNode* a_pNode)
{
    const CGeometry* pGeometry = a_pNode->m_pGeometries;
    return pGeometry && pGeometry->GetAtomic() ? pGeometry->GetAtomic()->m_pGeometry : nullptr;
}

// A unit 2D vector (left as it is when of length 0).
void SkyNormalise2(float& a_rX, float& a_rY)
{
    const float fLength = std::sqrt(a_rX * a_rX + a_rY * a_rY);
    if (fLength > 0.0f)
    {
        a_rX /= fLength;
        a_rY /= fLength;
    }
}

// The angle between two unit 2D vectors.
float SkyAngle(const float* a_pA, const float* a_pB)
{
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN,
    // hence the clamp. The result runs from 0 to pi without a sign; ScrollLayers takes that from a
    // cross product.
    return std::fabs(std::acos(std::clamp(a_pA[0] * a_pB[0] + a_pA[1] * a_pB[1], -1.0f, 1.0f)));
}

// An offset brought into -1 to 1 by whole turns of the texture (an offset
// that is not a number, or too large to keep a fraction, starts again at 0).
float SkyWrap(float a_fOffset)
{
    if (!std::isfinite(a_fOffset))
        return 0.0f;
    // fmod keeps the sign: 1.25 becomes 0.25 and -1.25 becomes -0.25, while exactly 1 or -1 stays.
    if (a_fOffset > 1.0f || a_fOffset < -1.0f)
        return std::fmod(a_fOffset, 1.0f);
    return a_fOffset;
}

GfxVector3 SkyLerp(const GfxVector3& a_rA, const GfxVector3& a_rB, float a_fT)
{
    return KFxAdd(a_rA, KFxScale(KFxSub(a_rB, a_rA), a_fT));
}
} // namespace

bool KSkySceneView(CSSkyView& a_rView)
{
    const CSGMovable* pViewNode = KSceneViewNode();
    const GfxCamera* pCamera = KSceneMainCamera();
    if (!pViewNode || !pViewNode->GetFrame() || !pCamera)
        return false;
    const GfxMatrix& rModel = pViewNode->GetFrame()->m_oModel;
    a_rView.m_vRight = rModel.m_vRight;
    a_rView.m_vUp = rModel.m_vUp;
    a_rView.m_vAt = rModel.m_vAt;
    a_rView.m_vPosition = rModel.m_vPos;
    a_rView.m_fFar = pCamera->m_fFarPlane;
    a_rView.m_fWindowX = pCamera->m_vViewWindow.x;
    a_rView.m_fWindowY = pCamera->m_vViewWindow.y;
    return true;
}

CSkyNodeFx::~CSkyNodeFx()
{
    for (GfxMatrix*& rpMatrix : m_apMatrices)
    {
        GfxMatrixDestroy(rpMatrix);
        rpMatrix = nullptr;
    }
}

void CSkyNodeFx::Clear()
{
    for (GfxMatrix*& rpMatrix : m_apMatrices)
    {
        GfxMatrixDestroy(rpMatrix);
        rpMatrix = nullptr;
    }
    // IsUsable now fails, so ScrollLayers cannot write through the null matrix pointers before
    // Load and Prepare have run again.
    m_bHasTransform = false;
    INodeFx::Clear();
}

// The stored heading points along +x after a reset, so the first scroll counts the whole turn from
// there. A camera looking along +z gets the angle 1.5708 with sign -1, and without drift both U
// offsets wrap to -0.5708.
void CSkyNodeFx::ResetScrolling()
{
    m_afHeading[0] = 1.0f;
    m_afHeading[1] = 0.0f;
    m_afTilt[0] = 1.0f;
    m_afTilt[1] = 0.0f;
    m_afU[0] = m_afU[1] = m_afV[0] = m_afV[1] = 0.0f;
    m_fPreviousHeight = 0.0f;
    m_fSpeedMultiplier = 1.0f;
}

int CSkyNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    for (GfxMatrix*& rpMatrix : m_apMatrices)
        if (!rpMatrix)
            rpMatrix = GfxMatrixCreate();
    if (a_iKind == KSaveLevel)
    {
        // The fields after the node record: five floats, the colour and the
        // grid size, all inside this object's record.
        constexpr std::int64_t SkyFieldBytes = 25;
        // The size test precedes the first field read, so a short record fails with these fields
        // unchanged: 5 * 4 + 4 + 1 gives the 25.
        if (!LoadNodeRecord(a_pFile) || a_pFile->RecordBytesLeft() < SkyFieldBytes
            || !KSceneReadValue(a_pFile, m_fDistanceFactor)
            || !KSceneReadValue(a_pFile, m_fDriftSpeed) || !KSceneReadValue(a_pFile, m_fLayerRatio)
            || !KSceneReadValue(a_pFile, m_fHorizonFactor) || !KSceneReadValue(a_pFile, m_fStoredValue)
            || !KSceneReadValue(a_pFile, m_oVertexColour) || !KSceneReadValue(a_pFile, m_uGridSize))
            return 0;
    }
    ResetScrolling();
    return 1;
}

int CSkyNodeFx::Prepare(int a_iKind)
{
    if (!CNode::Prepare(a_iKind))
        return 0;
    m_bHasTransform = false;
    const VoRovorive* pShape = SkyShape(this);
    GfxMaterial* pMaterial = pShape && pShape->m_oMaterials.m_iCount > 0 ? pShape->m_oMaterials.m_ppMaterials[0] : nullptr;
    if (GfxMatFXEffect* pEffect = pMaterial && GfxMatFXIsAttached() ? GfxMatFXFindEffect(pMaterial, GfxMatFXUVTransform)
                                                                    : nullptr)
    {
        // The effect gets pointers, not copies, so the values ScrollLayers writes later reach it
        // without another call.
        pEffect->m_pBaseTransform = m_apMatrices[0];
        pEffect->m_pDualTransform = m_apMatrices[1];
        m_bHasTransform = m_apMatrices[0] && m_apMatrices[1];
    }
    return 1;
}

// Guards the writes and the division in ScrollLayers: a grid size of 1 would divide by zero in the
// grid step, and the vertex loop fills size x size entries without a further test.
bool CSkyNodeFx::IsUsable() const
{
    const VoRovorive* pShape = SkyShape(this);
    return m_bHasTransform && m_uGridSize >= 2 && pShape && pShape->m_iMorphTargetCount > 0
           && pShape->m_pMorphTargets[0].m_pVertices
           && pShape->m_iVertexCount >= std::int32_t(m_uGridSize) * std::int32_t(m_uGridSize);
}

void CSkyNodeFx::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    CSSkyView oView;
    if (!(m_uFlags & FlagHidden) && KSkySceneView(oView))
        ScrollLayers(oView, KFxTimeStep(a_pTime));
    CNode::Traverse(a_pAccumulators, a_pTime);
}

void CSkyNodeFx::ScrollLayers(const CSSkyView& a_rView, float a_fStep)
{
    if ((m_uFlags & FlagHidden) || !IsUsable())
        return;
    const GfxVector3& vRight = a_rView.m_vRight;
    const GfxVector3& vUp = a_rView.m_vUp;
    const GfxVector3& vAt = a_rView.m_vAt;
    const GfxVector3& vPos = a_rView.m_vPosition;
    const float fFar = a_rView.m_fFar;

    // Turning: both layers move across by the heading's change.
    float afHeading[2] = {vAt.x + 1e-6f, vAt.z + 1e-6f};
    // The 1e-6 added to both parts gives a camera looking exactly straight up or down the heading
    // (0.707, 0.707) in place of a zero vector.
    SkyNormalise2(afHeading[0], afHeading[1]);
    const float fTurn = SkyAngle(afHeading, m_afHeading);
    // The cross product of new and old heading gives the direction. A turn of 0.1 radian changes
    // both U offsets by 0.1.
    const float fTurnSign = afHeading[0] * m_afHeading[1] - afHeading[1] * m_afHeading[0] > 0.0f ? 1.0f : -1.0f;
    float afUBase[2] = {m_afU[0] + fTurnSign * fTurn, m_afU[1] + fTurnSign * fTurn};
    m_afHeading[0] = afHeading[0];
    m_afHeading[1] = afHeading[1];

    // Tilting, about the horizontal axis the up vector leans along most
    // (switching axes never counts as a tilt).
    float afTilt[2];
    if (std::fabs(vUp.x) > std::fabs(vUp.z))
    {
        afTilt[0] = vUp.x;
        afTilt[1] = vUp.y;
        SkyNormalise2(afTilt[0], afTilt[1]);
        // The flag still holds the axis of the previous scroll here. After a change of axis the
        // old pair cannot be compared with the new one, so it is replaced before the angle is
        // taken.
        if (!(m_uFlags & FlagUpAlongX))
        {
            m_afTilt[0] = afTilt[0];
            m_afTilt[1] = afTilt[1];
            m_uFlags |= FlagUpAlongX;
        }
    }
    else
    {
        afTilt[0] = vUp.z;
        afTilt[1] = vUp.y;
        SkyNormalise2(afTilt[0], afTilt[1]);
        if (m_uFlags & FlagUpAlongX)
        {
            m_afTilt[0] = afTilt[0];
            m_afTilt[1] = afTilt[1];
            m_uFlags &= std::uint16_t(~FlagUpAlongX);
        }
    }
    const float fTilt = SkyAngle(afTilt, m_afTilt);
    const float fG = afTilt[0] * m_afTilt[1] - afTilt[1] * m_afTilt[0];
    const bool bAlongX = m_uFlags & FlagUpAlongX;
    // The same upward tilt leans the up vector toward -z when the camera faces +z, and toward +z
    // when it faces -z. bQ tells the two apart, so that tilting up adds to V in both cases.
    const bool bQ = (bAlongX && vAt.x < 0.0f) || (!bAlongX && vAt.z < 0.0f);
    const float fTiltSign = ((fG < 0.0f && !bQ) || (fG >= 0.0f && bQ)) ? 1.0f : -1.0f;
    const float afVBase[2] = {m_afV[0] + fTiltSign * fTilt, m_afV[1] + fTiltSign * fTilt};
    m_afTilt[0] = afTilt[0];
    m_afTilt[1] = afTilt[1];

    // Climbing and time (a paused legacy time steps by 0).
    const float fClimb = (vPos.y - m_fPreviousHeight) / fFar;
    m_fPreviousHeight = vPos.y;
    // Only the drift differs between the layers: speed 0.02, step 0.5 and multiplier 1 give 0.01,
    // which a layer ratio of 2 makes 0.02 for the second layer.
    const float fDrift = m_fDriftSpeed * a_fStep * m_fSpeedMultiplier;
    m_afV[0] = SkyWrap(afVBase[0] + fClimb + vAt.z * fDrift);
    m_afU[0] = SkyWrap(vAt.x * fDrift + afUBase[0]);
    m_afV[1] = SkyWrap(afVBase[1] + fClimb + vAt.z * m_fLayerRatio * fDrift);
    m_afU[1] = SkyWrap(vAt.x * m_fLayerRatio * fDrift + afUBase[1]);

    // The texture matrices: a scale by the field of view (in radians, read
    // back from the view window the screen made of it) and the offsets.
    const float fFieldOfView = 2.0f * std::atan(a_rView.m_fWindowX);
    // A window of 1 gives 2 * atan(1) = 1.5708 and a scale of 0.637; a narrower view gives a
    // larger scale.
    const float fScale = 1.0f / fFieldOfView;
    for (int i = 0; i < 2; ++i)
        *m_apMatrices[i] = GfxMatrix{{fScale, 0.0f, 0.0f}, GfxMatrixOrthogonal, {0.0f, fScale, 0.0f}, 0,
                                     {0.0f, 0.0f, fScale}, 0, {m_afU[i], m_afV[i], 0.0f}, 0};

    // The corners of the grid.
    const float fDistance = m_fDistanceFactor * fFar;
    const GfxVector3 vCentre = KFxAdd(vPos, KFxScale(vAt, fDistance));
    const float fHalfHeight = a_rView.m_fWindowY * fDistance;
    const float fHalfWidth = a_rView.m_fWindowX * fDistance;
    const GfxVector3 vTop = KFxAdd(vCentre, KFxScale(vUp, fHalfHeight));
    const GfxVector3 vTopRight = KFxAdd(vTop, KFxScale(vRight, fHalfWidth));
    const GfxVector3 vTopLeft = KFxSub(vTop, KFxScale(vRight, fHalfWidth));
    GfxVector3 vBottomRight = KFxSub(vTopRight, KFxScale(vUp, 2.0f * fHalfHeight));
    GfxVector3 vBottomLeft = KFxSub(vTopLeft, KFxScale(vUp, 2.0f * fHalfHeight));
    // The tested value is the height of the ray through the middle of the lower edge. A level
    // camera with a window of 0.5 gives -0.5, so the edge moves; vAt.y 0.6 with vUp.y 0.8 gives
    // 0.2 and keeps the whole view.
    if (!(m_uFlags & FlagWholeView) && !(vAt.y - a_rView.m_fWindowY * vUp.y > 0.0f))
    {
        // The lower edge on the horizon: where the line toward the far
        // horizon point meets the plane across the view at the far
        // distance (a line along that plane keeps the whole view).
        const GfxVector3 vToward{vAt.x * 10000.0f, 100.0f * m_fHorizonFactor - vPos.y, vAt.z * 10000.0f};
        const float fAlong = GfxDot3(vToward, vAt);
        if (fAlong != 0.0f)
        {
            // Looking along +z from height 50 with a horizon factor of 0.5, vToward is (0, 0,
            // 10000) and fAlong 10000. With a far distance of 1000, fT is 0.1 and the edge lies
            // 1000 ahead at height 50.
            const float fT = fFar * GfxDot3(vAt, vAt) / fAlong;
            const GfxVector3 vHorizon = KFxAdd(vPos, KFxScale(vToward, fT));
            const float fSpread = KFxLength(KFxSub(vHorizon, vPos)) * a_rView.m_fWindowX;
            vBottomRight = KFxAdd(vHorizon, KFxScale(vRight, fSpread));
            vBottomLeft = KFxSub(vHorizon, KFxScale(vRight, fSpread));
        }
    }

    // The grid, row 0 along the top from right to left.
    VoRovorive* pShape = SkyShape(this);
    GfxVector3* pVertices = pShape->m_pMorphTargets[0].m_pVertices;
    const int iSize = m_uGridSize;
    const float fStep = 1.0f / float(iSize - 1);
    for (int iRow = 0; iRow < iSize; ++iRow)
    {
        // The two row ends are interpolated separately, because the lower edge can be wider and
        // farther away than the upper one.
        const GfxVector3 vRowRight = SkyLerp(vTopRight, vBottomRight, float(iRow) * fStep);
        const GfxVector3 vRowLeft = SkyLerp(vTopLeft, vBottomLeft, float(iRow) * fStep);
        for (int iColumn = 0; iColumn < iSize; ++iColumn)
        {
            const int iVertex = iRow * iSize + iColumn;
            const GfxVector3 vVertex = SkyLerp(vRowRight, vRowLeft, float(iColumn) * fStep);
            pVertices[iVertex] = vVertex;
            // The coordinates are the parts of the view direction along the camera's right and up
            // axes, so the view's centre is (0, 0) whichever way the camera faces. The layers move
            // only through the matrices, and both sets get the same values.
            const GfxVector3 vDirection = KFxNormalise(KFxSub(vVertex, vPos));
            const GfxTexCoords oCoords{GfxDot3(vDirection, vRight), GfxDot3(vDirection, vUp)};
            for (int iSet = 0; iSet < std::min(pShape->m_iTexCoordSetCount, 2); ++iSet)
                if (pShape->m_apTexCoords[iSet])
                    pShape->m_apTexCoords[iSet][iVertex] = oCoords;
        }
    }
    pShape->m_uChanged |= GfxGeometryChangedAll;
    if (m_uFlags & FlagWriteColours)
    {
        // The flag goes even when there are no pre-lit colours; a later change of m_oVertexColour
        // shows only after it is set again.
        m_uFlags &= std::uint16_t(~FlagWriteColours);
        if (pShape->m_pPreLit)
            for (int i = 0; i < iSize * iSize; ++i)
                pShape->m_pPreLit[i] = m_oVertexColour;
    }
}
