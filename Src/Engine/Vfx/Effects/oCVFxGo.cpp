#include "Engine/Vfx/Effects/oCVFxGo.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVFxGo, oCVFxGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCVFxGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCVFxGo;
    a_pClass->SetLabel(oSStringRef("VFX Instance"));
    oCreateMetaMethod<C, void>(0, "Sc_Start", &C::Sc_Start);
    oCreateMetaMethod<C, void>(0, "Sc_Stop", &C::Sc_Stop);
    oCreateMetaMethod<C, void>(0, "Sc_StopImmediate", &C::Sc_StopImmediate)
        ->SetLabel(oSStringRef("Stop and kills effect immediately"));
}

void oCVFxGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_oNode.m_v3Translation = m_v3Position;
    m_oNode.m_qRotation = m_qRotation;
    m_oVfx.Attach(&m_oNode);
}

void oCVFxGo::GameUnregister()
{
    m_oVfx.Detach();
    oCPosRotGo::GameUnregister();
}

void oCVFxGo::Sc_Start()
{
    m_oVfx.Start();
}

void oCVFxGo::Sc_Stop()
{
    m_oVfx.Stop(false);
}

void oCVFxGo::Sc_StopImmediate()
{
    m_oVfx.Stop(true);
}
