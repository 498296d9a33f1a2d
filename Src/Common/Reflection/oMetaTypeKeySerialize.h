#pragma once

#include "Common/Reflection/oSMetaTypeKey.h"

class oISerializer;

// Stored form of a type key: u32 count, then per component a u32
// identifier and a bool (its const bit), all without key. Reading refuses a
// count above oSMetaTypeKey::MaxCount and leaves a_rKey unchanged on any
// failure; on success the key holds exactly the components read.
bool oSerializeTypeKey(oISerializer& a_rSerializer, oSMetaTypeKey& a_rKey);
