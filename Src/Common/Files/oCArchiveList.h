#pragma once

#include "Common/Files/oCArchive.h"
#include "Kernel/Containers/oCTPooledList.h"

// The resource code's list of archives, each kept by value in a pooled node:
// new archives go to the front (InsertFront), so iteration runs from the
// archive added last to the first. Main thread only.
using oCArchiveList = oCTPooledList<oCArchive>;
