#include "Engine/Vfx/oCParticleTank.h"

#include "Engine/Render/Module/oIRenderModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCParticleTank, oCParticleTank::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCParticleTank> s_oParticleTankLibrary;
} // namespace

oCTLibrary<oCParticleTank>& oCParticleTank::GetLibrary()
{
    return s_oParticleTankLibrary;
}

bool oCParticleTank::CreateApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->CreateParticleTank(this);
}

bool oCParticleTank::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseParticleTank(this);
}
