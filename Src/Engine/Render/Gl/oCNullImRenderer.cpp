/*
 * Hands out one shared do-nothing renderer, the same object every time.
 */
#include "Engine/Render/Gl/oCNullImRenderer.h"

oCNullImRenderer& oCNullImRenderer::GetNullRenderer()
{
    static oCNullImRenderer s_oInstance;
    return s_oInstance;
}
