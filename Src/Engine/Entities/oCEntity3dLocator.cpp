#include "Engine/Entities/oCEntity3dLocator.h"

#include "Common/Kernel/Math/oCQuaternion.h"

#include <algorithm>
#include <cmath>

void oCEntity3dLocator::Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings)
{
    m_pSettings = a_pSettings;
    if (a_pSettings == nullptr)
    {
        Reset();
        return;
    }
    m_oPositionRef = a_pSettings->m_oPositionRef.Resolve(a_pEntity);
    m_oPositionListener.Bind(a_pEntity, a_pSettings->m_oPositionValue);
    m_oOrientationRef = a_pSettings->m_oOrientationRef.Resolve(a_pEntity);
    m_oOrientationListener.Bind(a_pEntity, a_pSettings->m_oOrientationValue);
    m_oScaleListener.Bind(a_pEntity, a_pSettings->m_oScaleValue);
    m_oTransformListener.Bind(a_pEntity, &a_pSettings->m_oLocalTransform);
}

void oCEntity3dLocator::Reset()
{
    m_oPositionRef.Clear();
    m_oOrientationRef.Clear();
    for (oCEntityCpntValueListener* p : {&m_oPositionListener, &m_oOrientationListener, &m_oScaleListener})
    {
        p->Unbind();
        p->m_bBound = false;
    }
    m_oTransformListener.Unbind();
    m_pSettings = nullptr;
}

namespace
{
// Rows 0 to 2 become a basis whose Z axis is the direction; a direction near
// the vertical keeps the matrix's X axis as the hint instead of up.
void SetBasisFromDirection(oCMatrix4& a_rm4, const oCVec3& a_v3Direction)
{
    oCVec3 v3Z = a_v3Direction;
    if (oCVec3::Dot(v3Z, v3Z) > 3e-6f)
        v3Z = v3Z * (1.0f / std::sqrt(oCVec3::Dot(v3Z, v3Z)));
    else
        v3Z = oCVec3(0.0f, 0.0f, 1.0f);
    oCVec3 v3X;
    oCVec3 v3Y;
    if (std::fabs(v3Z.m_fY) < 0.999f)
    {
        v3X = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Z);
        v3X = v3X * (1.0f / std::sqrt(oCVec3::Dot(v3X, v3X)));
        v3Y = oCVec3::Cross(v3Z, v3X);
    }
    else
    {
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
    if (m_pSettings == nullptr)
    {
        a_rm4Out.SetIdentity();
        if (a_bApplyLocal)
            a_rm4Out = m_oTransformListener.GetMatrix();
        return;
    }
    const oCEntity3dLocatorSettings& r = *m_pSettings;
    m_oPositionRef.Evaluate(a_rm4Out);
    switch (r.m_eOrientationMode)
    {
    case oSEntityLocatorOrientationOverride::LocatorOrientation:
    {
        oCMatrix4 m4Orientation;
        m_oOrientationRef.Evaluate(m4Orientation);
        // The rows lose their scale first: extracted from scaled rows the
        // quaternion would be another rotation, not a rescaled one.
        oCVec3 av3Rows[3];
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            av3Rows[iRow] = m4Orientation.GetRow(iRow);
            const float fLength = std::sqrt(oCVec3::Dot(av3Rows[iRow], av3Rows[iRow]));
            if (fLength > 0.0f)
                av3Rows[iRow] = av3Rows[iRow] * (1.0f / fLength);
        }
        oCQuaternion q;
        q.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
        a_rm4Out.SetRotation(q);
        break;
    }
    case oSEntityLocatorOrientationOverride::WorldAtValue:
        SetBasisFromDirection(a_rm4Out, m_oOrientationListener.GetValue().AsVec3());
        break;
    case oSEntityLocatorOrientationOverride::None:
        break;
    }
    switch (r.m_ePositionMode)
    {
    case oSEntityLocatorPositionOverride::WorldPositionValue:
        a_rm4Out.SetTranslationPart(m_oPositionListener.GetValue().AsVec3());
        break;
    case oSEntityLocatorPositionOverride::WorldDecalValue:
        a_rm4Out.SetTranslationPart(a_rm4Out.GetTranslation() + m_oPositionListener.GetValue().AsVec3());
        break;
    case oSEntityLocatorPositionOverride::None:
        break;
    }
    if (r.m_eScaleMode == oSEntityLocatorScaleOverride::ScaleValue)
    {
        const float fScale = std::max(MinScale, m_oScaleListener.GetFloat());
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            const oCVec3 v3Axis = a_rm4Out.GetRow(iRow);
            const float fLength = std::sqrt(oCVec3::Dot(v3Axis, v3Axis));
            a_rm4Out.SetRow(iRow, fLength > 0.0f ? v3Axis * (fScale / fLength) : v3Axis);
        }
    }
    if (a_bApplyLocal)
        a_rm4Out.Multiply(a_rm4Out, m_oTransformListener.GetMatrix());
}

oCVec3 oCEntity3dLocator::GetWorldPosition() const
{
    oCMatrix4 m4;
    ApplyTransform(m4, true);
    return m4.GetTranslation();
}
