#pragma once

#include <cstdint>

class oIMetaClass;

// The common base of every buffer meta class: a plain meta class named
// "oICollectionBase" (class id 17615494, label "Collection", size 0, no value
// operations, no members). Searches through the bases (adapters, kind
// checks) thus see every buffer, and every vector, as a collection.

inline constexpr std::uint32_t oCollectionBaseClassId = 17615494;

// Finds the registered class with the id, or creates and registers it (no
// member registration); the static keeps it. Queued at static
// initialisation, and called by every buffer meta class's constructor.
void oCreateCollectionBaseMetaClass();
// The static: oMetaClassNotCreated() until the creation has run.
oIMetaClass* oGetCollectionBaseMetaClass();
