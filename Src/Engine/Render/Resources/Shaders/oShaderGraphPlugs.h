#pragma once

#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"

#include <cstdint>

// Stand-ins for the plug classes of the shader-graph editor that the graph
// library does not build yet: only their meta classes exist, so the shader
// parameter kinds can name the plug class the editor associates with them
// (user data ValueMetaClass on each kind). The float, float2, bool, colour
// and texture plugs are the graph library's own.
#define oSHADER_GRAPH_PLUG(CLASS, ID)                                                                                 \
    class CLASS                                                                                                        \
    {                                                                                                                  \
        oMETA_CLASS_DECLARE(CLASS);                                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        static constexpr std::uint32_t ClassId = (ID);                                                                 \
        static void RegisterMembers(oCMetaClass* a_pClass);                                                            \
    }

oSHADER_GRAPH_PLUG(oC2dGraphPlugInt, 0x16A1);
oSHADER_GRAPH_PLUG(oC2dGraphPlugFloat3, 0x16A5);
oSHADER_GRAPH_PLUG(oC2dGraphPlugMatrix4, 0xC8ED7B8);
oSHADER_GRAPH_PLUG(oCShaderGraphPlugCubeMapTexture, 0xCB8FCD3);

#undef oSHADER_GRAPH_PLUG
