/*
 * Animates water surfaces and water falls by moving the texture transforms of their materials. The
 * hooks own the layer matrices and Prepare gives materials the addresses of these matrices, so the
 * life objects only rewrite the offsets in Step for the change to reach the materials. A level
 * load must therefore come before Prepare, and Prepare before the motion can show. The surface
 * also sets its node's height and alpha, passes its height to the linked grounds and runs two
 * extra texture animators, while the fall just scrolls one or two layers.
 */
#include "Legacy/Gameplay/Water/CKHkWater.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkWater> s_oWaterRegistration(2, 173);
const CKTClassRegistration<CKHkWaterLife> s_oWaterLifeRegistration(3, 115);
const CKTClassRegistration<CKHkWaterFall> s_oWaterFallRegistration(2, 185);
const CKTClassRegistration<CKHkWaterFallLife> s_oWaterFallLifeRegistration(3, 125);

// Each class word packs the two registration numbers as second * 64 + first: 173 * 64 + 2 = 11074
// and 115 * 64 + 3 = 7363. A change to one side must be made on the other too.
static_assert(CKHkWater::ClassWord == 11074u && CKHkWaterLife::ClassWord == 7363u);
static_assert(CKHkWaterFall::ClassWord == 11842u && CKHkWaterFallLife::ClassWord == 8003u);

// The texture-transform effect of a material, or null.
GfxMatFXEffect* WaterUvEffect(GfxMaterial* a_pMaterial)
{
    return a_pMaterial && GfxMatFXIsAttached() ? GfxMatFXFindEffect(a_pMaterial, GfxMatFXUVTransform) : nullptr;
}

// Stores the pointers, not copies, so both matrices must stay at the same address for as long as
// the effect refers to them. A null matrix means no transform for that layer, and a material
// without the effect is left alone.
void WaterBindMaterial(GfxMaterial* a_pMaterial, const GfxMatrix* a_pBase, const GfxMatrix* a_pDual)
{
    if (GfxMatFXEffect* pEffect = WaterUvEffect(a_pMaterial))
    {
        pEffect->m_pBaseTransform = a_pBase;
        pEffect->m_pDualTransform = a_pDual;
    }
}

// Only the first material of the shape counts; a break anywhere in the chain gives null, which
// WaterBindMaterial accepts.
GfxMaterial* WaterGeometryMaterial(const CGeometry* a_pGeometry)
{
    const GfxAtomic* pAtomic = a_pGeometry ? a_pGeometry->GetAtomic() : nullptr;
    const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
    return pShape && pShape->m_oMaterials.m_iCount > 0 && pShape->m_oMaterials.m_ppMaterials
               ? pShape->m_oMaterials.m_ppMaterials[0]
               : nullptr;
}

// Every geometry of a node (its list is checked for loops at Prepare; the
// walk stops after as many geometries as a level can hold all the same).
template<class TFn>
void WaterForEachGeometry(const CNode* a_pNode, TFn a_fnEach)
{
    std::uint32_t uCount = 0;
    for (const CGeometry* p = a_pNode ? a_pNode->m_pGeometries : nullptr; p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
        a_fnEach(p);
}

// The float record fields read in a row.
bool WaterReadFloats(IKFile* a_pFile, std::initializer_list<float*> a_lFields)
{
    // Stops at the first failed read, so the fields before it already hold new values when false
    // comes back.
    for (float* p : a_lFields)
        if (!KReadValue(a_pFile, *p))
            return false;
    return true;
}
bool WaterReadBytes(IKFile* a_pFile, std::initializer_list<std::uint8_t*> a_lFields)
{
    for (std::uint8_t* p : a_lFields)
        if (!KReadValue(a_pFile, *p))
            return false;
    return true;
}

// The layer offset (u or v) a scroll direction moves.
float& WaterAxis(GfxMatrix& a_rMatrix, std::uint8_t a_u8Direction)
{
    // Directions 0 and 1 move u (x), anything from 2 up moves v (y); callers check that the
    // direction is below 4.
    return a_u8Direction < 2 ? a_rMatrix.m_vPos.x : a_rMatrix.m_vPos.y;
}
} // namespace

void KWaterSetTranslation(GfxMatrix& a_rMatrix, float a_fU, float a_fV)
{
    a_rMatrix.m_vPos.x = a_fU;
    a_rMatrix.m_vPos.y = a_fV;
    // The matrix may still be marked as identity from its reset. With the flag left on, code that
    // trusts it could skip the new offset.
    a_rMatrix.m_uFlags &= ~GfxMatrixIdentity;
}

// Takes off one unit at most: 1.25 becomes 0.25, but 2.5 becomes 1.5. The result stays within -1
// to 1 only while a single step adds less than about one unit. Exactly 1 or -1 is kept.
float KWaterWrap(float a_fOffset)
{
    if (a_fOffset > 1.0f)
        return a_fOffset - 1.0f;
    if (a_fOffset < -1.0f)
        return a_fOffset + 1.0f;
    return a_fOffset;
}

GfxMaterial* KWaterFirstMaterial(const CNode* a_pNode)
{
    return a_pNode ? WaterGeometryMaterial(a_pNode->m_pGeometries) : nullptr;
}

// --- Texture animator -------------------------------------------------------

int KSWaterTextureAnimator::Load(IKFile* a_pFile)
{
    GfxMatrixSetIdentity(&m_oMatrix);
    if (!KRecordHolds(a_pFile, 1) || !KReadValue(a_pFile, m_u8Flags))
        return 0;
    // Cleared first because a disabled record holds no node, and a pointer from an earlier load
    // must not remain.
    m_pNode = nullptr;
    // Node (when enabled) and second object; after the name the two floats.
    if (!KRecordHolds(a_pFile, IsEnabled() ? 8 : 4) || (IsEnabled() && !KReadKindRef(a_pFile, m_pNode, CNode::ClassWord)))
        return 0;
    // The texture name has no fixed length, so the 8 bytes of the two floats can only be checked
    // once it has been read.
    return KReadObjectRef(a_pFile, m_pAuxObject) && KWaterReadTexture(a_pFile, m_pTexture) && KRecordHolds(a_pFile, 8)
                   && WaterReadFloats(a_pFile, {&m_fSpeed, &m_fSecond})
               ? 1
               : 0;
}

// Must write in the order Load reads. The node is left out when the flags say disabled; writing it
// anyway would shift every later field by 4 bytes.
void KSWaterTextureAnimator::Save(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_u8Flags, 1, 1);
    if (IsEnabled())
        KWriteObjectRef(a_pFile, m_pNode);
    KWriteObjectRef(a_pFile, m_pAuxObject);
    KWaterWriteTexture(a_pFile, m_pTexture);
    a_pFile->WriteValues(&m_fSpeed, 4, 1);
    a_pFile->WriteValues(&m_fSecond, 4, 1);
}

void KSWaterTextureAnimator::Release()
{
    GfxTextureHold(m_pTexture, nullptr);
    m_pNode = nullptr;
    m_pAuxObject = nullptr;
}

// Passes the address of the matrix that Advance later rewrites, so the animator must not move in
// memory after this.
void KSWaterTextureAnimator::Bind()
{
    if (IsEnabled())
        KMecaScrollNodeTextures(m_pNode, &m_oMatrix);
}

// The v offset wraps at 2, not at 1 as in KWaterWrap: 1.9 plus a move of 0.3 gives 2.2, stored as
// 0.2. The u offset is held at 0.
void KSWaterTextureAnimator::Advance(float a_fStep)
{
    float fV = m_oMatrix.m_vPos.y + m_fSpeed * a_fStep;
    if (fV >= 2.0f)
        fV -= 2.0f;
    KWaterSetTranslation(m_oMatrix, 0.0f, fV);
}

// --- Water surface ----------------------------------------------------------

CKHkWater::CKHkWater()
{
    GfxMatrixSetIdentity(&m_oLayerAMatrix);
    GfxMatrixSetIdentity(&m_oLayerBMatrix);
    GfxMatrixSetIdentity(&m_oTextureAnimA.m_oMatrix);
    GfxMatrixSetIdentity(&m_oTextureAnimB.m_oMatrix);
}

CKHkWater::~CKHkWater()
{
    CKHkWater::Clear();
}

void CKHkWater::Clear()
{
    // Array and count are dropped together, since the ground loop in Step trusts the count alone.
    m_apWaterGrounds.reset();
    m_u32WaterGroundCount = 0;
    GfxTextureHold(m_pTextureA, nullptr);
    GfxTextureHold(m_pTextureB, nullptr);
    m_oTextureAnimA.Release();
    m_oTextureAnimB.Release();
}

int CKHkWater::Load(IKFile* a_pFile, int a_iKind)
{
    GfxMatrixSetIdentity(&m_oLayerAMatrix);
    GfxMatrixSetIdentity(&m_oLayerBMatrix);
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // Only a level record carries water data; for other kinds the base part is the whole load.
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    // The record is read in runs of fixed size, each checked against what
    // the record still holds (the names check their own lengths).
    constexpr std::int64_t WaterHead = 28, WaterMiddle = 32, WaterTail = 5;
    // Head: two references (8), four floats (16) and four bytes make 28. Middle: two floats (8),
    // the follow byte, three floats (12), seven bytes and the ground count (4) make 32. Tail: the
    // sector mask (4) and the bind byte make 5. A field added to a run must be added to its
    // constant.
    if (!KRecordHolds(a_pFile, WaterHead) || !KReadKindRef(a_pFile, m_pSurfaceNode, CNode::ClassWord)
        || !KReadObjectRef(a_pFile, m_pAuxObject2)
        || !WaterReadFloats(a_pFile, {&m_fParam0, &m_fParam1, &m_fLayerASpeed, &m_fLayerBSpeed})
        || !WaterReadBytes(a_pFile, {&m_u8ScrollDirection, &m_bNoFresnel, &m_u8LayerAMode, &m_u8LayerBMode})
        || !KWaterReadTexture(a_pFile, m_pTextureA) || !KWaterReadTexture(a_pFile, m_pTextureB)
        || !KRecordHolds(a_pFile, WaterMiddle) || !WaterReadFloats(a_pFile, {&m_fLayerBRatio, &m_fParam2}) || !KReadValue(a_pFile, m_bFollowHeight)
        || !WaterReadFloats(a_pFile, {&m_fParam3, &m_fParam4, &m_fParam5})
        || !WaterReadBytes(a_pFile, {&m_u8Reserved, &m_u8AlphaMin, &m_u8AlphaMax, &m_u8LayerACols, &m_u8LayerARows,
                                     &m_u8LayerBCols, &m_u8LayerBRows}))
        return 0;
    // The count is widened to 64 bits before the multiplication; in 32 bits a count of 0x40000000
    // times 4 would wrap to 0 and pass the check.
    std::uint32_t uGrounds = 0;
    // Each ground is a 4-byte reference of the record: a count it cannot
    // hold claims nothing.
    if (!KReadValue(a_pFile, uGrounds) || !KRecordHolds(a_pFile, std::int64_t(uGrounds) * 4 + WaterTail))
        return 0;
    if (uGrounds)
    {
        // make_unique fills the array with nulls, so if a reference fails midway the remaining
        // entries are null, which Step skips.
        m_apWaterGrounds = std::make_unique<CGround*[]>(uGrounds);
        m_u32WaterGroundCount = uGrounds;
        for (std::uint32_t i = 0; i < uGrounds; ++i)
            if (!KReadKindRef(a_pFile, m_apWaterGrounds[i], CGround::ClassWord))
                return 0;
    }
    return KReadValue(a_pFile, m_u32SectorMask) && KReadValue(a_pFile, m_bBindLayers) && m_oTextureAnimA.Load(a_pFile)
                   && m_oTextureAnimB.Load(a_pFile)
               ? 1
               : 0;
}

int CKHkWater::Prepare(int a_iKind)
{
    if (!IKHook::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Binds just the first material of the node's first geometry. If m_pNode is not a CNode the
    // cast gives null and nothing is bound.
    if (m_bBindLayers == 1)
        WaterBindMaterial(KWaterFirstMaterial(dynamic_cast<const CNode*>(m_pNode)), &m_oLayerAMatrix, &m_oLayerBMatrix);
    m_oTextureAnimA.Bind();
    m_oTextureAnimB.Bind();
    return 1;
}

// --- Water surface life -----------------------------------------------------

int CKHkWaterLife::DeclareSave(int a_iKind)
{
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int CKHkWaterLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHookLife::Load(a_pFile, a_iKind))
        return 0;
    m_u8FlipCol = m_u8FlipRow = 0;
    m_fFlipTimer = 0.0f;
    m_fHeightOffset = 0.0f;
    // The rate is taken once, here, so the hook must already be resolved and loaded; with no water
    // hook it is 0. A parameter of 500 gives 0.5.
    const CKHkWater* pWater = KCastRef<CKHkWater>(m_pHook);
    m_fParamRate = pWater ? pWater->m_fParam3 * 0.001f : 0.0f;
    return 1;
}

int CKHkWaterLife::Prepare(int a_iKind)
{
    if (!IKHookLife::Prepare(a_iKind))
        return 0;
    if (a_iKind == KSaveLevel && !KCastRef<CKHkWater>(m_pHook))
    {
        KFrameworkReport(this, "m_pHook is no water surface");
        return 0;
    }
    return 1;
}

// Takes the height at rest, to which Step adds the offset. Running it again after Step has moved
// the surface would count the offset twice. Without a frame the old base height stays.
void CKHkWaterLife::Start()
{
    const CKHkWater* pWater = KCastRef<CKHkWater>(m_pHook);
    const GfxFrame* pFrame = pWater && pWater->m_pSurfaceNode ? pWater->m_pSurfaceNode->GetFrame() : nullptr;
    if (pFrame)
        m_fBaseHeight = pFrame->m_oModel.m_vPos.y;
}

void CKHkWaterLife::Update(IKTime* a_pTime)
{
    Step(KWaterTimeStep(a_pTime));
}

// Shows one cell of a texture grid. The cell and timer are shared by both layers, so two flip-book
// layers advance them together. The offset comes from the cell held on entry, so a flip shows at
// the next call. In a 4 by 2 grid, column 3 of row 1 gives 0.75 and 0.5, and the next cell is 0,
// 0.
void CKHkWaterLife::FlipLayer(GfxMatrix& a_rMatrix, float a_fGrowth, std::uint8_t a_u8Cols, std::uint8_t a_u8Rows)
{
    // A grid of 0 columns or rows is one frame: the layer stays at 0.
    const std::uint8_t u8Cols = a_u8Cols ? a_u8Cols : 1;
    const std::uint8_t u8Rows = a_u8Rows ? a_u8Rows : 1;
    const std::uint8_t u8Col = m_u8FlipCol;
    const std::uint8_t u8Row = m_u8FlipRow;
    if (m_fFlipTimer >= FlipPeriod)
    {
        // The row moves on only when the columns run out. Testing with >= also brings back a
        // column left too high by a layer with a wider grid.
        if (++m_u8FlipCol >= u8Cols)
        {
            m_u8FlipCol = 0;
            if (++m_u8FlipRow >= u8Rows)
                m_u8FlipRow = 0;
        }
        m_fFlipTimer = 0.0f;
    }
    m_fFlipTimer += a_fGrowth;
    KWaterSetTranslation(a_rMatrix, float(u8Col) / float(u8Cols), float(u8Row) / float(u8Rows));
}

void CKHkWaterLife::Step(float a_fStep)
{
    CKHkWater* pWater = KCastRef<CKHkWater>(m_pHook);
    if (!pWater)
        return;
    CSGLeaf* pNode = pWater->m_pNode;
    // Hidden first and shown again only after the sector test, so the early return below leaves
    // the water hidden.
    if (pNode)
        pNode->m_uFlags |= CSGLeaf::FlagHidden;
    const int iCurrent = KWaterCurrentSector();
    // Bit n of the mask stands for sector n, modulo 32: a mask of 5 shows the water in sectors 0
    // and 2, and also in 32 and 34. A negative sector shows nothing.
    if (iCurrent < 0 || !((pWater->m_u32SectorMask >> (unsigned(iCurrent) % 32u)) & 1u))
        return;
    if (pNode)
        pNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
    const float fSurface = m_fBaseHeight + m_fHeightOffset;
    // Layers, node height and alpha are worked out only while the node's own sector is current.
    // Grounds and texture animators further down need just the mask.
    if (KWaterNodeSector(pNode) == iCurrent)
    {
        const float fD = pWater->m_fLayerASpeed * a_fStep * 0.1f;
        const std::uint8_t u8Direction = pWater->m_u8ScrollDirection;
        GfxMatrix& rA = *pWater->GetLayerAMatrix();
        GfxMatrix& rB = *pWater->GetLayerBMatrix();
        if (pWater->m_u8LayerAMode == CKHkWater::ModeFlipBook)
            FlipLayer(rA, fD, pWater->m_u8LayerACols, pWater->m_u8LayerARows);
        else if (pWater->m_u8LayerAMode == CKHkWater::ModeScroll && u8Direction < 4)
        {
            // Directions 0 and 3 run negative, 1 and 2 positive; layer B takes the opposite sign,
            // so the two layers slide against each other when their speeds have the same sign.
            const float fSign = u8Direction == 0 || u8Direction == 3 ? -1.0f : 1.0f;
            const float fResult = KWaterWrap(WaterAxis(rA, u8Direction) + fSign * fD);
            if (u8Direction < 2)
                KWaterSetTranslation(rA, fResult, 0.0f);
            else
                KWaterSetTranslation(rA, 0.0f, fResult);
        }
        // Built on fD, so layer B's speed is a multiple of layer A's, and a layer A speed of 0
        // stops both.
        const float fBStep = pWater->m_fLayerBSpeed * fD;
        if (pWater->m_u8LayerBMode == CKHkWater::ModeScroll && u8Direction < 4)
        {
            const float fSign = u8Direction == 0 || u8Direction == 3 ? 1.0f : -1.0f;
            const float fE = KWaterWrap(WaterAxis(rB, u8Direction) + fSign * fBStep);
            // The cross axis is derived from the main one instead of being accumulated: with a
            // ratio of 0.5, a main offset of 0.4 gives 0.2. Only the main axis is read back on the
            // next step.
            const float fH = KWaterWrap(pWater->m_fLayerBRatio * fE);
            if (u8Direction < 2)
                KWaterSetTranslation(rB, fE, fH);
            else
                KWaterSetTranslation(rB, fH, fE);
        }
        else if (pWater->m_u8LayerBMode == CKHkWater::ModeFlipBook)
            FlipLayer(rB, fBStep, pWater->m_u8LayerBCols, pWater->m_u8LayerBRows);
        CNode* pSurface = pWater->m_pSurfaceNode;
        if (pWater->m_bFollowHeight == 1 && pSurface && pSurface->GetFrame())
        {
            // Copies the whole position so that x and z stay as they are and only the height
            // changes.
            GfxVector3 vPosition = pSurface->GetFrame()->m_oModel.m_vPos;
            vPosition.y = fSurface;
            SetNodeMatrixPosition(pSurface, vPosition);
        }
        if (pWater->m_bNoFresnel == 0 && pSurface)
        {
            GfxVector3 vView;
            GfxMaterial* pMaterial = KWaterFirstMaterial(pSurface);
            const GfxMatrix* pWorld = pSurface->GetWorldMatrix();
            if (pMaterial && pWorld && KWaterViewDirection(vView))
            {
                const GfxVector3& vUp = pWorld->m_vUp;
                // The absolute value makes views from above and below alike. With unit vectors,
                // looking straight along the up axis gives 255 - 155 = 100, and a view level with
                // the surface gives 255, before the clamp to the hook's limits.
                const float fDot = std::fabs(vView.x * vUp.x + vView.y * vUp.y + vView.z * vUp.z);
                pMaterial->m_oColour.m_uAlpha =
                    KWaterClampAlpha(255.0f - fDot * 155.0f, pWater->m_u8AlphaMin, pWater->m_u8AlphaMax);
            }
        }
    }
    for (std::uint32_t i = 0; i < pWater->m_u32WaterGroundCount; ++i)
        if (CGround* pGround = pWater->m_apWaterGrounds[i])
            pGround->m_fReferenceHeight = fSurface;
    pWater->m_oTextureAnimA.Advance(a_fStep);
    pWater->m_oTextureAnimB.Advance(a_fStep);
}

// --- Water fall -------------------------------------------------------------

CKHkWaterFall::CKHkWaterFall()
{
    GfxMatrixSetIdentity(&m_oLayerAMatrix);
    GfxMatrixSetIdentity(&m_oLayerBMatrix);
}

int CKHkWaterFall::Save(IKFile* a_pFile, int a_iKind)
{
    IKHook::Save(a_pFile, a_iKind);
    if (a_iKind == KSaveLevel)
    {
        KWriteObjectRef(a_pFile, m_pFallNode);
        a_pFile->WriteValues(&m_fLayerASpeed, 4, 1);
        a_pFile->WriteValues(&m_fLayerBSpeed, 4, 1);
    }
    return 1;
}

int CKHkWaterFall::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Reset only for level loads, so another kind of load leaves the current scroll offsets in
    // place.
    GfxMatrixSetIdentity(&m_oLayerAMatrix);
    GfxMatrixSetIdentity(&m_oLayerBMatrix);
    // One reference and two floats, 4 bytes each, make the 12 bytes, in the order Save writes
    // them.
    return KRecordHolds(a_pFile, 12) && KReadKindRef(a_pFile, m_pFallNode, CSGLeaf::ClassWord)
                   && WaterReadFloats(a_pFile, {&m_fLayerASpeed, &m_fLayerBSpeed})
               ? 1
               : 0;
}

int CKHkWaterFall::Prepare(int a_iKind)
{
    if (!IKHook::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Without the second-layer flag the dual transform is set to null, so the effect does not
    // point at a matrix that Step leaves still.
    const GfxMatrix* pDual = (m_u32Flags & FlagSecondLayer) ? &m_oLayerBMatrix : nullptr;
    // Unlike the surface, this binds the first material of each geometry on the nodes visited, all
    // to the same matrices, so the whole fall scrolls as one.
    KWaterForEachNode(m_pFallNode, [&](const CNode* a_pNode) {
        WaterForEachGeometry(a_pNode, [&](const CGeometry* a_pGeometry) {
            WaterBindMaterial(WaterGeometryMaterial(a_pGeometry), &m_oLayerAMatrix, pDual);
        });
    });
    return 1;
}

int CKHkWaterFallLife::DeclareSave(int a_iKind)
{
    // Registers itself before the hook and for any kind of save, whereas the surface life comes
    // after its hook and only for level saves.
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

int CKHkWaterFallLife::Prepare(int a_iKind)
{
    if (!IKHookLife::Prepare(a_iKind))
        return 0;
    if (a_iKind == KSaveLevel && !KCastRef<CKHkWaterFall>(m_pHook))
    {
        KFrameworkReport(this, "m_pHook is no water fall");
        return 0;
    }
    return 1;
}

void CKHkWaterFallLife::Update(IKTime* a_pTime)
{
    Step(KWaterTimeStep(a_pTime));
}

void CKHkWaterFallLife::Step(float a_fStep)
{
    CKHkWaterFall* pFall = KCastRef<CKHkWaterFall>(m_pHook);
    if (!pFall)
        return;
    GfxMatrix& rA = *pFall->GetLayerAMatrix();
    // Scrolls along v only, with u forced to 0. Speed is in texture units per unit of step,
    // without the surface's 0.1 factor: 0.5 with a step of 0.1 moves 0.05.
    KWaterSetTranslation(rA, 0.0f, KWaterWrap(rA.m_vPos.y + pFall->m_fLayerASpeed * a_fStep));
    if (pFall->m_u32Flags & CKHkWaterFall::FlagSecondLayer)
    {
        GfxMatrix& rB = *pFall->GetLayerBMatrix();
        // Keeps layer B's own u offset, unlike layer A.
        KWaterSetTranslation(rB, rB.m_vPos.x, KWaterWrap(rB.m_vPos.y + pFall->m_fLayerBSpeed * a_fStep));
    }
}
