/*
 * Defines the meta classes of four graph plug types through one macro; each is abstract and
 * registers nothing but its label.
 */
#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"

// The expansion ends in a function body, so the uses below take no semicolon.
#define oSHADER_GRAPH_PLUG_DEFINE(CLASS, LABEL)                                                                      \
    oMETA_CLASS_DEFINE_ABSTRACT(CLASS, CLASS::ClassId, oCNullClass, oEMetaRoute::None)                                 \
    void CLASS::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef(LABEL)); }

oSHADER_GRAPH_PLUG_DEFINE(oC2dGraphPlugInt, "Int plug")
oSHADER_GRAPH_PLUG_DEFINE(oC2dGraphPlugFloat3, "Float3 plug")
oSHADER_GRAPH_PLUG_DEFINE(oC2dGraphPlugMatrix4, "Matrix4 plug")
oSHADER_GRAPH_PLUG_DEFINE(oCShaderGraphPlugCubeMapTexture, "CubeMapTexture plug")

#undef oSHADER_GRAPH_PLUG_DEFINE
