#pragma once

// The plug classes of the shader-graph editor that the shader parameter
// kinds name (user data ValueMetaClass on each kind).
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oC2dGraphPlugInt.h"
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"
#include "Engine/Graphs/oCShaderGraphPlugCubeMapTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
