/*
 * Registers the 2D texture plug as a concrete class and gives its meta class a readable label.
 */
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphPlugTexture, oCShaderGraphPlugTexture::ClassId, oI2dGraphPlug,
                            oEMetaRoute::Virtual)

void oCShaderGraphPlugTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Texture plug"));
}
