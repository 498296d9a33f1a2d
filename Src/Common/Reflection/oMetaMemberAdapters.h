#pragma once

#include <cstdint>

class oIMetaAdapter;
class oIMetaAspect;
class oIMetaItem;
class oIMetaMember;

// Adapters attached to a single member rather than to a class. Such an
// adapter sits in an owning user-data record of the member whose kind is the
// class identifier of the adapter's access interface; the member frees it.
// It is in no class's adapter list.

// Files the adapter on the member under its interface's identifier, with
// a_pAspect, or, when null, the default aspect of the member's value type
// (none for a member without value type). Returns the adapter.
oIMetaAdapter* oAttachMemberAdapter(oIMetaMember* a_pMember, oIMetaAdapter* a_pAdapter, oIMetaAspect* a_pAspect);
// The adapter of the member's first record of the interface kind, or null.
oIMetaAdapter* oFindMemberAdapter(const oIMetaItem* a_pMember, std::uint32_t a_uInterfaceId);
// The access object of that first record's adapter when the adapter belongs
// to a_pAspect; null when there is no record or its adapter belongs to
// another aspect (later records of the kind are not considered).
void* oFindMemberAccess(const oIMetaItem* a_pMember, std::uint32_t a_uInterfaceId, oIMetaAspect* a_pAspect);
