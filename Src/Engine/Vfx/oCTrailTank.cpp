#include "Engine/Vfx/oCTrailTank.h"

#include "Engine/Render/Module/oIRenderModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTrailTank, oCTrailTank::ClassId, oIResource, oEMetaRoute::Static)

// The label the trail tank's registration has always carried (the render
// target's text).
void oCTrailTank::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("RenderTarget"));
}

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
