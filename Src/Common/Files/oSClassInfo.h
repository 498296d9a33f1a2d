#pragma once

// The serializer interface lives in the kernel (value types of the kernel
// save and load themselves through it); the object-file code may name it here.
#include "Common/Kernel/Serialize/oSClassInfo.h"
