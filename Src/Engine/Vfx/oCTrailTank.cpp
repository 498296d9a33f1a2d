#include "Engine/Vfx/oCTrailTank.h"

#include "Engine/Render/Module/oIRenderModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTrailTank, oCTrailTank::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCTrailTank> s_oTrailTankLibrary;
} // namespace

oCTLibrary<oCTrailTank>& oCTrailTank::GetLibrary()
{
    return s_oTrailTankLibrary;
}

bool oCTrailTank::CreateApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->CreateTrailTank(this);
}

bool oCTrailTank::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseTrailTank(this);
}
