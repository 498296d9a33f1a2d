#pragma once

#include "Engine/Entities/oIEntityRetriever.h"

#include <cstdint>

class oCCinematic;

// The entity retriever selector of the cinematic blocs that act on an
// entity (class 0x12C09D0B, "CineBloc Entity Retriever Selector", version
// 1.0): with "This entity" on (the default) the bloc acts on the entity that
// owns the cinematic, whatever the spawner retriever names; off, on the
// retriever's entity. Stored form: the retriever as an object reference
// (null reads back as none), then the flag. The holding bloc sets the
// cinematic when it resolves its references. A copy keeps the cinematic and
// the flag.
class oCCineEntityRetrieverSelector : public oCEntityRetrieverSelector
{
    oMETA_CLASS_DECLARE(oCCineEntityRetrieverSelector);

public:
    static constexpr std::uint32_t ClassId = 0x12C09D0B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineEntityRetrieverSelector() = default;
    oCCineEntityRetrieverSelector(const oCCineEntityRetrieverSelector& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // "This entity" with the flag, else the retriever's label (nothing
    // without a retriever).
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // With the flag: the entity of the first runtime entity component among
    // the cinematic's owners, in their order (null without a cinematic or
    // such an owner). Without it: the retriever's entity (null without one).
    oCEntity* Retrieve() const override;
    // Without the flag, the retriever's check. With it, only at level 0: a
    // cinematic no entity component's settings own gives one warning "Cine
    // is not owned by an entity" on the object, its source the address of
    // NoOwnerEntityMessageId (0x11A9192D).
    void Check(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) const;

    // The holding bloc's registration: the cinematic kept; with a scene in
    // its context the relay target set to the bloc and the retriever bound
    // (a spawner retriever with an empty path made first when there is
    // none, whatever the flag).
    void Bind(oCCinematic* a_pCinematic, oIGoPtrOwner* a_pRelayTarget);
    // Its unregistration: the retriever unbound, the relay target and the
    // cinematic forgotten. The retriever stays.
    void Release();

    // The identifier the check's entry carries as its source.
    static const std::uint32_t NoOwnerEntityMessageId;

    void SetCinematic(oCCinematic* a_pCinematic) { m_pCinematic = a_pCinematic; }
    oCCinematic* GetCinematic() const { return m_pCinematic; }

    oCCinematic* m_pCinematic = nullptr;
    bool m_bUseOwnerEntity = true;
};
