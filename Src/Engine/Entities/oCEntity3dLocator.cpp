/*
 * Turns a node reference, optional position, orientation and scale overrides and a local transform
 * into one world matrix. Bind resolves the references and subscribes listeners kept in a heap
 * block; their callbacks then push changed values into the locator, and ApplyTransform combines
 * these cached values without querying the listeners. The existence of the block is what marks a
 * locator as bound, so Reset detaches the listeners and frees it. Placement takes a short register
 * path when just a node, a position override and the local transform matter, and ApplyOverrides
 * otherwise, so a change to the shared steps belongs in both.
 */
#include "Engine/Entities/oCEntity3dLocator.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oSMatrix4Rows.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>

// Locators are placed in long runs every frame: a larger one costs memory
// traffic on each.
static_assert(sizeof(oCEntity3dLocator) <= 80, "a locator grew past 80 bytes");

oCEntity3dLocator::oCEntity3dLocator(const oCEntity3dLocator& a_rOther)
    : m_pPositionNode(a_rOther.m_pPositionNode), m_v3Position(a_rOther.m_v3Position),
      m_u8PositionMode(a_rOther.m_u8PositionMode),
      m_u8OrientationMode(a_rOther.m_u8OrientationMode), m_u8ScaleMode(a_rOther.m_u8ScaleMode),
      m_bPositionInner(a_rOther.m_bPositionInner)
{
    std::memcpy(m_afLocal, a_rOther.m_afLocal, sizeof(m_afLocal));
    if (a_rOther.m_pListeners)
    {
        // The block is cloned, not shared, so either locator can be rebound or destroyed without
        // touching the other's listeners.
        m_pListeners = std::make_unique<oSListeners>(*a_rOther.m_pListeners);
        Follow();
    }
}

// Null settings unbind the locator. Binding again without a Reset reuses the existing block and
// overwrites its contents.
void oCEntity3dLocator::Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings)
{
    if (a_pSettings == nullptr)
    {
        Reset();
        return;
    }
    if (!m_pListeners)
        m_pListeners = std::make_unique<oSListeners>();
    m_pListeners->m_pSettings = a_pSettings;
    m_u8PositionMode = SmallMode(a_pSettings->m_ePositionMode);
    m_u8OrientationMode = SmallMode(a_pSettings->m_eOrientationMode);
    m_u8ScaleMode = SmallMode(a_pSettings->m_eScaleMode);
    const oSEntity3dNodeRef oPositionRef = a_pSettings->m_oPositionRef.Resolve(a_pEntity);
    m_pListeners->m_oPositionRef = oPositionRef;
    m_pPositionNode = oPositionRef.m_pNode;
    // A negative bone index means no bone. With a bone or a named locator the node alone does not
    // give the placement, so this flag steers ApplyTransform to the full reference.
    m_bPositionInner = oPositionRef.m_iBone >= 0 || oPositionRef.m_pNamedLocator != nullptr;
    m_pListeners->m_oPosition.Bind(a_pEntity, a_pSettings->m_oPositionValue);
    m_pListeners->m_oOrientationRef = a_pSettings->m_oOrientationRef.Resolve(a_pEntity);
    m_pListeners->m_oOrientation.Bind(a_pEntity, a_pSettings->m_oOrientationValue);
    m_pListeners->m_oScale.Bind(a_pEntity, a_pSettings->m_oScaleValue);
    m_pListeners->m_oTransform.Bind(a_pEntity, &a_pSettings->m_oLocalTransform);
    // Must come last: it reads the current values out of the listeners bound above.
    Follow();
}

// Needs an existing block. The handlers receive this object's address, which is why a bound
// locator must stay where it is. Values are also pulled once here, so the caches are right before
// the first change arrives.
void oCEntity3dLocator::Follow()
{
    oSListeners& r = *m_pListeners;
    r.m_oPosition.SetHandler(this, &OnPositionChanged);
    r.m_oOrientation.SetHandler(this, &OnOrientationChanged);
    r.m_oScale.SetHandler(this, &OnScaleChanged);
    r.m_oTransform.SetChangeCallback(this, &OnLocalChanged);
    m_v3Position = r.m_oPosition.GetValue().AsVec3();
    r.m_v3Orientation = r.m_oOrientation.GetValue().AsVec3();
    r.m_fScale = r.m_oScale.GetFloat();
    SetLocal(r.m_oTransform.GetMatrix());
}

void oCEntity3dLocator::OnPositionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntity3dLocator*>(a_pThis)->m_v3Position = a_rValue.AsVec3();
}

void oCEntity3dLocator::OnOrientationChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // Orientation and scale are cached in the block, unlike the position, so this callback relies
    // on the block being alive; Reset unbinds before freeing it.
    static_cast<oCEntity3dLocator*>(a_pThis)->m_pListeners->m_v3Orientation = a_rValue.AsVec3();
}

void oCEntity3dLocator::OnScaleChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntity3dLocator*>(a_pThis)->m_pListeners->m_fScale = a_rValue.AsFloat();
}

void oCEntity3dLocator::OnLocalChanged(void* a_pThis, const oCMatrix4& a_rm4)
{
    static_cast<oCEntity3dLocator*>(a_pThis)->SetLocal(a_rm4);
}

void oCEntity3dLocator::SetLocal(const oCMatrix4& a_rm4)
{
    // The w column is dropped below, so a matrix with another one could not be rebuilt by
    // GetLocal.
    oASSERT(a_rm4.At(0, 3) == 0.0f && a_rm4.At(1, 3) == 0.0f && a_rm4.At(2, 3) == 0.0f && a_rm4.At(3, 3) == 1.0f,
            "a local transform with another w column");
    // Row-major, three floats a row: row 3, column 1 (the y translation) lands at index 10.
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            m_afLocal[3 * iRow + iCol] = a_rm4.At(iRow, iCol);
}

oCMatrix4 oCEntity3dLocator::GetLocal() const
{
    // The loops leave the w column as the default constructor made it.
    oCMatrix4 m4;
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            m4.At(iRow, iCol) = m_afLocal[3 * iRow + iCol];
    return m4;
}

void oCEntity3dLocator::Reset()
{
    // The modes and the position value stay as they were; ApplyTransform tests the block before
    // reading them.
    m_pPositionNode = nullptr;
    m_bPositionInner = false;
    if (m_pListeners)
    {
        m_pListeners->m_oPosition.Unbind();
        m_pListeners->m_oOrientation.Unbind();
        m_pListeners->m_oScale.Unbind();
        m_pListeners->m_oTransform.Unbind();
        m_pListeners.reset();
    }
}

namespace
{
// Rows 0 to 2 become a basis whose Z axis is the direction; a direction near
// the vertical keeps the matrix's X axis as the hint instead of up.
void SetBasisFromDirection(oCMatrix4& a_rm4, const oCVec3& a_v3Direction)
{
    oCVec3 v3Z = a_v3Direction;
    // The test is on the squared length, so a direction shorter than about 0.0017 counts as none
    // and becomes +Z.
    if (oCVec3::Dot(v3Z, v3Z) > 3e-6f)
        v3Z = v3Z * (1.0f / std::sqrt(oCVec3::Dot(v3Z, v3Z)));
    else
        v3Z = oCVec3(0.0f, 0.0f, 1.0f);
    oCVec3 v3X;
    oCVec3 v3Y;
    // Below this limit the cross product with up is at least about 0.045 long, so normalizing it
    // is well conditioned. Example: direction (0, 0, 2) gives Z (0, 0, 1), X (1, 0, 0) and Y (0,
    // 1, 0).
    if (std::fabs(v3Z.m_fY) < 0.999f)
    {
        v3X = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Z);
        v3X = v3X * (1.0f / std::sqrt(oCVec3::Dot(v3X, v3X)));
        v3Y = oCVec3::Cross(v3Z, v3X);
    }
    else
    {
        // Row 0 is read before the rows are overwritten below. Example: straight up with X axis
        // (1, 0, 0) gives Y (0, 0, -1), and X comes out as (1, 0, 0) again.
        v3Y = oCVec3::Cross(v3Z, a_rm4.GetRow(0));
        const float fLength = std::sqrt(oCVec3::Dot(v3Y, v3Y));
        // An X axis along the direction itself leaves no hint: any
        // horizontal axis serves.
        v3Y = fLength > 1e-6f ? v3Y * (1.0f / fLength) : oCVec3::Cross(v3Z, oCVec3(1.0f, 0.0f, 0.0f));
        v3X = oCVec3::Cross(v3Y, v3Z);
    }
    a_rm4.SetRow(0, v3X);
    a_rm4.SetRow(1, v3Y);
    a_rm4.SetRow(2, v3Z);
}
} // namespace

void oCEntity3dLocator::ApplyTransform(oCMatrix4& a_rm4Out, bool a_bApplyLocal) const
{
    if (!m_pListeners)
    {
        a_rm4Out.SetIdentity();
        if (a_bApplyLocal)
            a_rm4Out = GetLocal();
        return;
    }
    // An unknown orientation mode, stored as 0xFF, fails this test, then matches no case in
    // ApplyOverrides and changes nothing.
    if (!m_bPositionInner &&
        oSEntityLocatorOrientationOverride(m_u8OrientationMode) == oSEntityLocatorOrientationOverride::None &&
        oSEntityLocatorScaleOverride(m_u8ScaleMode) != oSEntityLocatorScaleOverride::ScaleValue)
    {
        // The common placement (a node, perhaps a position override, the
        // local transform) in registers: the same operations as the general
        // path below, without writing the matrix and reading it back.
        oSEntity3dNodeRef oNode;
        oNode.m_pNode = m_pPositionNode;
        const oCMatrix4* pm4World = oNode.NodeWorld();
        // Without a node matrix the placement starts from the identity, so a world position
        // override still works.
        oSMatrix4Rows oRows = pm4World != nullptr ? oSMatrix4Rows::Load(*pm4World) : oSMatrix4Rows::Identity();
        switch (oSEntityLocatorPositionOverride(m_u8PositionMode))
        {
        case oSEntityLocatorPositionOverride::WorldPositionValue:
            oRows.SetTranslationPart(m_v3Position);
            break;
        case oSEntityLocatorPositionOverride::WorldDecalValue:
            oRows.AddToTranslation(m_v3Position);
            break;
        case oSEntityLocatorPositionOverride::None:
            break;
        }
        if (a_bApplyLocal)
            oRows = oRows.MultipliedByAffine(m_afLocal);
        oRows.Store(a_rm4Out);
        return;
    }
    ApplyOverrides(a_rm4Out, a_bApplyLocal);
}

void oCEntity3dLocator::ApplyOverrides(oCMatrix4& a_rm4Out, bool a_bApplyLocal) const
{
    if (m_bPositionInner)
        m_pListeners->m_oPositionRef.Evaluate(a_rm4Out);
    else
    {
        oSEntity3dNodeRef oNode;
        oNode.m_pNode = m_pPositionNode;
        oNode.Evaluate(a_rm4Out);
    }
    // Orientation goes before position and scale: WorldAtValue reads the reference's own X axis
    // and writes unit rows, which would erase a scale set earlier.
    switch (oSEntityLocatorOrientationOverride(m_u8OrientationMode))
    {
    case oSEntityLocatorOrientationOverride::LocatorOrientation:
    {
        oCMatrix4 m4Orientation;
        m_pListeners->m_oOrientationRef.Evaluate(m4Orientation);
        // The rows lose their scale first: extracted from scaled rows the
        // quaternion would be another rotation, not a rescaled one.
        oCVec3 av3Rows[3];
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            av3Rows[iRow] = m4Orientation.GetRow(iRow);
            const float fLength = std::sqrt(oCVec3::Dot(av3Rows[iRow], av3Rows[iRow]));
            // A zero row stays zero instead of being divided by its length.
            if (fLength > 0.0f)
                av3Rows[iRow] = av3Rows[iRow] * (1.0f / fLength);
        }
        oCQuaternion q;
        q.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
        a_rm4Out.SetRotation(q);
        break;
    }
    case oSEntityLocatorOrientationOverride::WorldAtValue:
        SetBasisFromDirection(a_rm4Out, m_pListeners->m_v3Orientation);
        break;
    case oSEntityLocatorOrientationOverride::None:
        break;
    }
    switch (oSEntityLocatorPositionOverride(m_u8PositionMode))
    {
    case oSEntityLocatorPositionOverride::WorldPositionValue:
        a_rm4Out.SetTranslationPart(m_v3Position);
        break;
    case oSEntityLocatorPositionOverride::WorldDecalValue:
        a_rm4Out.SetTranslationPart(a_rm4Out.GetTranslation() + m_v3Position);
        break;
    case oSEntityLocatorPositionOverride::None:
        break;
    }
    if (oSEntityLocatorScaleOverride(m_u8ScaleMode) == oSEntityLocatorScaleOverride::ScaleValue)
    {
        // Zero and negative values become 0.01, so the override cannot collapse or mirror the
        // axes.
        const float fScale = std::max(MinScale, m_pListeners->m_fScale);
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            const oCVec3 v3Axis = a_rm4Out.GetRow(iRow);
            const float fLength = std::sqrt(oCVec3::Dot(v3Axis, v3Axis));
            // The override replaces the existing scale: a row of length 4 with scale 0.5 is
            // multiplied by 0.125 and ends at length 0.5. A zero row has no direction to stretch
            // and is kept.
            a_rm4Out.SetRow(iRow, fLength > 0.0f ? v3Axis * (fScale / fLength) : v3Axis);
        }
    }
    // Applied last, so the local offset and scale act on top of the overrides: a local scale of 2
    // under an override of 0.5 gives 1.
    if (a_bApplyLocal)
        a_rm4Out.Multiply(a_rm4Out, GetLocal());
}

oCVec3 oCEntity3dLocator::GetWorldPosition() const
{
    oCMatrix4 m4;
    // The local transform is included, so its offset shifts the result even under a
    // WorldPositionValue override.
    ApplyTransform(m4, true);
    return m4.GetTranslation();
}
