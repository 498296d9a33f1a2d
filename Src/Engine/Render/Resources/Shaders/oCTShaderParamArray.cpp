#include "Engine/Render/Resources/Shaders/oCTShaderParamArray.h"

// The array kinds register no members, no label and no accessors.
oMETA_CLASS_DEFINE_CONCRETE(oCFloatArrayShaderParam, oCFloatArrayShaderParam::ClassId, oIShaderParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCIntArrayShaderParam, oCIntArrayShaderParam::ClassId, oIShaderParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec2ArrayShaderParam, oCVec2ArrayShaderParam::ClassId, oIShaderParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec3ArrayShaderParam, oCVec3ArrayShaderParam::ClassId, oIShaderParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec4ArrayShaderParam, oCVec4ArrayShaderParam::ClassId, oIShaderParam, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMatrix4ArrayShaderParam, oCMatrix4ArrayShaderParam::ClassId, oIShaderParam,
                            oEMetaRoute::Virtual)
