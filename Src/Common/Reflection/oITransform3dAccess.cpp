/*
 * Defines the meta classes of the move, rotate and scale accesses and their default behaviour.
 * Begin and end hooks do nothing, so an implementation overrides only those it needs. Two
 * ready-made moves are included: one forwards to a function, the other reads a reflected vector
 * field, adds the delta and writes the sum back through the field's constraints.
 */
#include "Common/Reflection/oITransform3dAccess.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oTMetaTypeOf.h"

oMETA_CLASS_DEFINE_ABSTRACT(oITransform3dAccess, 0x01D2AF75, oIAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIMove3dAccess, 0x001C5256, oITransform3dAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIRotate3dAccess, 0x001C5254, oITransform3dAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIScale3dAccess, 0x001C5255, oITransform3dAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCFuncMove3dAccess, 0x003BFE61, oIMove3dAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCFieldMove3dAccess, 0x029A9AA0, oIMove3dAccess, oEMetaRoute::Virtual)

oSAxisMask oITransform3dAccess::GetAllowedAxes(const oS3dAccessTarget&)
{
    return oSAxisMask{};
}

void oIMove3dAccess::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Move");
}

void oIMove3dAccess::BeginEdit(const oS3dAccessTarget&)
{
}

void oIMove3dAccess::EndEdit(const oS3dAccessTarget&)
{
}

void oIRotate3dAccess::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Rotate");
}

void oIRotate3dAccess::BeginEdit(const oS3dAccessTarget&)
{
}

void oIRotate3dAccess::EndEdit(const oS3dAccessTarget&)
{
}

void oIRotate3dAccess::RotateHook(const oS3dAccessTarget&, void*)
{
}

void oIRotate3dAccess::GetRotation(const oS3dAccessTarget&, oCQuaternion& a_rqOut)
{
    // No rotation: a zero vector part and w = 1.
    a_rqOut = oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

void oIRotate3dAccess::GetRotationAxes(const oS3dAccessTarget&, oCVec3& a_rv3First, oCVec3& a_rv3Second)
{
    a_rv3First = oCVec3(1.0f, 0.0f, 0.0f);
    a_rv3Second = oCVec3(0.0f, 1.0f, 0.0f);
}

void oIScale3dAccess::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Scale");
}

void oIScale3dAccess::BeginEdit(const oS3dAccessTarget&)
{
}

void oIScale3dAccess::EndEdit(const oS3dAccessTarget&)
{
}

bool oIScale3dAccess::IsScaleUniform(const oS3dAccessTarget&)
{
    return false;
}

void oCFuncMove3dAccess::Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta)
{
    if (m_pfnMove)
        m_pfnMove(a_rTarget, a_v3Delta);
}

// Works on the field in three steps: read into a variant, add, store. Without a field, an instance
// or a value of the right type it returns before anything is written.
void oCFieldMove3dAccess::Move(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Delta)
{
    oIMetaField* pField = GetField();
    if (!pField || !a_rTarget.m_pInstance)
        return;
    oCVariant oValue;
    pField->GetValue(a_rTarget.m_pInstance, oValue, -1, 0);
    // The type check must come before As<oCVec3>, which reads the value as that type. Meta types
    // are compared by pointer, so the field's type has to be exactly oCVec3's.
    if (oValue.IsEmpty() || oValue.GetType() != oGetValueMetaType<oCVec3>())
        return;
    const oCVec3 v3Old = oValue.As<oCVec3>();
    // The delta is added component by component with no change of axes: (1, 2, 3) moved by (0.5,
    // 0, -1) gives (1.5, 2, 2).
    const oCVec3 v3New(v3Old.m_fX + a_v3Delta.m_fX, v3Old.m_fY + a_v3Delta.m_fY, v3Old.m_fZ + a_v3Delta.m_fZ);
    oCVariant oNew;
    oNew.SetCopyOf(v3New);
    // The constraints see the complete new vector, not the delta.
    pField->SetValueConstrained(a_rTarget.m_pInstance, oNew, -1, 0);
}
