/*
 * Registers the shadow-texture plug as a concrete class and gives its meta class a readable label.
 */
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphPlugShadowTexture, oCShaderGraphPlugShadowTexture::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oCShaderGraphPlugShadowTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Comp texture plug"));
}
