/*
 * Instantiates the 3D-box tree templates here, so that users of the header need not.
 */
#include "Engine/Scene/oCQuadTree3.h"

#include "Engine/Scene/oTQuadTreeLayered.inl"

template struct oTSQuadTreeCell<oSQuadTree3Traits>;
template class oTCQuadTreeAgent<oSQuadTree3Traits>;
template class oTCQuadTreeTraverser<oSQuadTree3Traits>;
template class oTCQuadTree<oSQuadTree3Traits>;
