/*
 * Moves the current matrix and rotation along with the stored ones at registration, start and stop
 * and on stored changes, while the world setters leave the stored transform alone.
 */
#include "Engine/World/GameObjects/Periphery/oCDynMatrixGo.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCDynMatrixGo, oCDynMatrixGo::ClassId, oCMatrixGo, oEMetaRoute::Virtual)

void oCDynMatrixGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Dynamic matrix"));
}

void oCDynMatrixGo::GameRegister()
{
    oCMatrixGo::GameRegister();
    ResetCurrent();
}

void oCDynMatrixGo::GameStart()
{
    oCMatrixGo::GameStart();
    ResetCurrent();
}

void oCDynMatrixGo::GameStop()
{
    ResetCurrent();
    oCMatrixGo::GameStop();
}

void oCDynMatrixGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCMatrixGo::SetPosition(a_rv3Position);
    // Writes just the translation row, so a rotation set through SetWorldRotation survives.
    m_m4CurrentMatrix.SetRow(3, a_rv3Position);
}

void oCDynMatrixGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCMatrixGo::SetRotation(a_rqRotation);
    // Copies the whole transform, so a current position that had moved away returns to the stored
    // one too.
    ResetCurrent();
}

void oCDynMatrixGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    m_qCurrentRotation = a_rqRotation;
    m_m4CurrentMatrix.SetRotation(a_rqRotation);
}

void oCDynMatrixGo::ResetCurrent()
{
    m_m4CurrentMatrix = m_m4Matrix;
    m_qCurrentRotation = m_qRotation;
}
