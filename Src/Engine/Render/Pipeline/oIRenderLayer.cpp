#include "Engine/Render/Pipeline/oIRenderLayer.h"

void oIRenderLayer::WriteOrderValues(oIRenderLayer* const*, uint32_t*, uint32_t) {}

void oIRenderLayer::Render(oIRenderModule&, oCGfxView&) {}
