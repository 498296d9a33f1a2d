/*
 * Defines the shared constant identifiers from string literals during static initialisation, so
 * another file's static initialiser cannot count on them being built yet.
 */
#include "Engine/Render/Module/oRenderModuleNames.h"

const oCHashId oSRenderModuleNames::Color("u_color");
const oCHashId oSRenderModuleNames::Time("time");
const oCHashId oSRenderModuleNames::World("world");
const oCHashId oSRenderModuleNames::NormalWorld("normalWorld");
const oCHashId oSRenderModuleNames::ModelViewProj("modelViewProj");
const oCHashId oSRenderModuleNames::ViewPos("viewPos");
const oCHashId oSRenderModuleNames::ViewProj("viewProj");
const oCHashId oSRenderModuleNames::GsViewPos("GsViewPos");
const oCHashId oSRenderModuleNames::GsViewProj("GsViewProj");
