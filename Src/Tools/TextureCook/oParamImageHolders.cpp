/*
 * Registers the three holder classes with the class registry, the texture and colour variants as
 * children of BaseParamImageHolder, so that tools can create them there.
 */
#include "Tools/TextureCook/oParamImageHolders.h"

oMETA_CLASS_DEFINE_CONCRETE(BaseParamImageHolder, BaseParamImageHolder::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(TextureParamImageHolder, TextureParamImageHolder::ClassId, BaseParamImageHolder,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(ColorParamImageHolder, ColorParamImageHolder::ClassId, BaseParamImageHolder,
                            oEMetaRoute::Virtual)
