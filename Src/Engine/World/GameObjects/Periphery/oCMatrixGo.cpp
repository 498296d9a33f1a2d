/*
 * Stores a matrix and a rotation side by side and writes both when the rotation is set, so that
 * the axis rows follow the quaternion.
 */
#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCMatrixGo, oCMatrixGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCMatrixGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Matrix"));
}

bool oCMatrixGo::Serialize(oISerializer& a_rSerializer)
{
    return oCGameObject::Serialize(a_rSerializer) && oSerializeMatrix4(a_rSerializer, m_m4Matrix) &&
           m_qRotation.Serialize(a_rSerializer, nullptr);
}

const oCVec3& oCMatrixGo::GetPosition() const
{
    // The returned reference points to this member, refreshed on each call; a caller that keeps it
    // does not see a later SetPosition.
    m_v3Position = m_m4Matrix.GetRow(3);
    return m_v3Position;
}

void oCMatrixGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_m4Matrix.SetRow(3, a_rv3Position);
}

void oCMatrixGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    m_m4Matrix.SetRotation(a_rqRotation);
}
