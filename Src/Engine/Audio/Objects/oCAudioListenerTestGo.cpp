/*
 * Places the audio listener once, at game start, from the object's position and rotation, and
 * draws the same forward direction as a debug line.
 */
#include "Engine/Audio/Objects/oCAudioListenerTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Audio/oIAudioModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAudioListenerTestGo, oCAudioListenerTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCAudioListenerTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Audio listener test"));
}

// Expects a unit quaternion; otherwise the result is not of length one. A quarter turn about Y (y
// = w = 0.7071) gives (1, 0, 0).
oCVec3 oCAudioListenerTestGo::GetForward() const
{
    const oCQuaternion& q = m_qRotation;
    return oCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                  1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

void oCAudioListenerTestGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Without an audio module the object does nothing.
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->SetListener(m_v3Position, GetForward(), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
}

void oCAudioListenerTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    a_rDrawer.DrawLine(m_v3Position, m_v3Position + GetForward() * 3.0f, a_rOptions.m_cColor, 0.3f);
}
