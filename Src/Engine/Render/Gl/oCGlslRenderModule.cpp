#include "Engine/Render/Gl/oCGlslRenderModule.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCGlslRenderModule, 0x019DAAE6, oIGlRenderModule, oEMetaRoute::Virtual)

oCGlslRenderModule::oCGlslRenderModule() = default;

oIMetaClass* oCGlslRenderModule::GetMetaClass() const
{
    return GetStaticMetaClass();
}

uint32_t oCGlslRenderModule::GetClassHash() const
{
    return StaticClassId;
}

const oCString& oCGlslRenderModule::GetShaderSourceExtension(oCString& a_rsOut)
{
    a_rsOut = ".gl";
    return a_rsOut;
}
