/*
 * Ties two kinds of event to the life of game objects: a component that starts a data driven event
 * at its owner's position, and a sample object that feeds a parameter of a code driven event. Both
 * load the event on registration and unload it on unregistration, so it is available between start
 * and stop. The component leaves its voices to m_oVoices, while the sample attaches one instance
 * to its own holder and sets the control's value in each update.
 */
#include "Engine/Audio/Objects/oCFModEventGoCpt.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <numbers>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventGoCpt, oCFModEventGoCpt::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSampleFModCodeDrivenEventGo, oCSampleFModCodeDrivenEventGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

void oCFModEventGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventGoCpt;
    a_pClass->SetLabel(oSStringRef("FMod event component"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCFModDataDrivenEvent, C>(119718563, "m_oEvent", oMETA_OFFSETOF(C, m_oEvent));
    oCreateMetaAttribute<bool, C>(119718788, "m_bPlayOnStart", oMETA_OFFSETOF(C, m_bPlayOnStart));
}

bool oCFModEventGoCpt::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEvent, nullptr) &&
           a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr);
}

void oCFModEventGoCpt::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oEvent.AppendLabel(a_rOut);
    // The test covers the whole text, so the base label is used only if a_rOut came in empty and
    // the event added nothing.
    if (a_rOut.IsEmpty())
        oCGoComponent::AppendLabel(a_rOut);
}

void oCFModEventGoCpt::GameRegister()
{
    oCGoComponent::GameRegister();
    m_oEvent.Load();
}

void oCFModEventGoCpt::GameUnregister()
{
    // The reverse of GameRegister: the event goes before the base is unregistered.
    m_oEvent.Unload();
    oCGoComponent::GameUnregister();
}

void oCFModEventGoCpt::GameStart()
{
    oCGoComponent::GameStart();
    if (!m_bPlayOnStart)
        return;
    const oCGameObject* pOwner = GetOwnerObject();
    // Without an owner the voice gets a default position. The position is read once, at the moment
    // of the start.
    Start(pOwner ? pOwner->GetWorldPosition() : oCVec3());
}

void oCFModEventGoCpt::GameStop()
{
    if (!m_oVoices.Stop(true, true))
        return;
    oCGoComponent::GameStop();
}

void oCFModEventGoCpt::Start(const oCVec3& a_rPosition) { m_oVoices.Start(m_oEvent, a_rPosition); }

void oCSampleFModCodeDrivenEventGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSampleFModCodeDrivenEventGo;
    a_pClass->SetLabel(oSStringRef("Sample FMod code driven event"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCFModCodeDrivenEvent, C>(8806, "m_oEvent", oMETA_OFFSETOF(C, m_oEvent));
}

// Asks for GameUpdate, where the parameter is driven.
oCSampleFModCodeDrivenEventGo::oCSampleFModCodeDrivenEventGo() { SetWantsGameUpdate(true); }

bool oCSampleFModCodeDrivenEventGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEvent, nullptr);
}

void oCSampleFModCodeDrivenEventGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_oEvent.Load();
}

void oCSampleFModCodeDrivenEventGo::GameUnregister()
{
    m_oEvent.Unload();
    oCPosRotGo::GameUnregister();
}

void oCSampleFModCodeDrivenEventGo::GameStart()
{
    oCPosRotGo::GameStart();
    // The base has started by now, so an event that is not available leaves a working object
    // without a voice.
    if (m_oEvent.GetDescription() == nullptr)
        return;
    oCAudioEventInstance* pInstance = m_oEvent.CreateInstance();
    if (pInstance == nullptr)
        return;
    // Attached first, so that OnInstanceCreated receives a holder that already has its instance.
    m_oHolder.Attach(pInstance);
    m_oEvent.OnInstanceCreated(m_oHolder);
}

void oCSampleFModCodeDrivenEventGo::GameStop()
{
    // An immediate stop of a holder that is not manual also releases it.
    m_oHolder.Stop(true);
    oCPosRotGo::GameStop();
}

void oCSampleFModCodeDrivenEventGo::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    const oSFModParameterControl& rControl = m_aoControls[0];
    // A control without a holder has nothing to set, for example when GameStart made no instance.
    if (rControl.m_pHolder == nullptr)
        return;
    const oCGameScene* pScene = GetScene();
    // The scene's game time is preferred; the frame's own total serves when the object is in no
    // scene.
    const float fTime = pScene ? pScene->GetGameTime().m_fTotal : a_rTime.m_fTotal;
    // One full wave per second between -1 and 1: 0 at a whole second, 1 at 0.25 s and -1 at 0.75
    // s.
    rControl.SetValueUnchecked(std::sin(2.0f * std::numbers::pi_v<float> * fTime));
}

void oCSampleFModCodeDrivenEventGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    if (a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0)
        return;
    oCMatrix4 m4At;
    // Only the position goes into the matrix; the object's rotation has no part in the drawn
    // ranges.
    m4At.SetTranslation(m_v3Position);
    m_oEvent.DrawRanges(m4At, a_rDrawer, a_rOptions.m_cColor);
}
