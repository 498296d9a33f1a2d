/*
 * Registers the cube-map plug as a concrete class and gives its meta class a readable label.
 */
#include "Engine/Graphs/oCShaderGraphPlugCubeMapTexture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphPlugCubeMapTexture, oCShaderGraphPlugCubeMapTexture::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oCShaderGraphPlugCubeMapTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("CubeMapTexture plug"));
}
