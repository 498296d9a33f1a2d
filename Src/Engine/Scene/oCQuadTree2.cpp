/*
 * Holds the one instantiation of the plane-box tree templates that its header declares extern.
 */
#include "Engine/Scene/oCQuadTree2.h"

#include "Engine/Scene/oTQuadTreeLayered.inl"

template struct oTSQuadTreeCell<oSQuadTree2Traits>;
template class oTCQuadTreeAgent<oSQuadTree2Traits>;
template class oTCQuadTreeTraverser<oSQuadTree2Traits>;
template class oTCQuadTree<oSQuadTree2Traits>;
