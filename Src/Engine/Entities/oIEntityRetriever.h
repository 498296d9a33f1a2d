#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstdint>

class oCEntity;
class oCEntitySpawnerGo;
class oCGameObject;

// Names the entity a setting acts on at run time (class 0x12BF9BE0, "Entity
// Retriever", abstract). Look-ups go to the relay target; Resolve keeps the
// context word it is given. Nothing stored here.
class oIEntityRetriever : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oIEntityRetriever);

public:
    static constexpr std::uint32_t ClassId = 0x12BF9BE0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityRetriever() = default;
    // The relay target and the context word.
    oIEntityRetriever(const oIEntityRetriever& a_rOther);
    oIEntityRetriever& operator=(const oIEntityRetriever&) = delete;

    // The entity meant, or null.
    virtual oCEntity* Retrieve() const = 0;
    virtual void Resolve(std::uint32_t a_uContext) { m_uContext = a_uContext; }
    // True when the answer's source changed.
    virtual bool Refresh() = 0;
    virtual void Unresolve() {}
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pObject*/) const {}

    std::uint32_t GetContext() const { return m_uContext; }

private:
    std::uint32_t m_uContext = 0;
};

// The entity an entity spawner game object has now (class 0x12BF9D1F,
// "SpawnerGo Entity Retriever"): the answer follows the spawner's spawns and
// despawns without being resolved again.
//
// Stored form: the spawner pointer's path.
class oCSpawnerGoEntityRetriever : public oIEntityRetriever
{
    oMETA_CLASS_DECLARE(oCSpawnerGoEntityRetriever);

public:
    static constexpr std::uint32_t ClassId = 0x12BF9D1F;
    static constexpr std::uint32_t SpawnerMemberId = 0x12BF9D20;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpawnerGoEntityRetriever();
    // Relay target, context word and the path, unlinked.
    oCSpawnerGoEntityRetriever(const oCSpawnerGoEntityRetriever& a_rOther);
    ~oCSpawnerGoEntityRetriever() override { m_pSpawner.Unlink(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    // The linked spawner's name; the text is unchanged without one.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    oCEntity* Retrieve() const override;
    // Keeps the context, then links the pointer when it has no target.
    void Resolve(std::uint32_t a_uContext) override;
    // A tried path outside the "level:" scope looks its spawner up again.
    bool Refresh() override { return m_pSpawner.IsLinked() && m_pSpawner.Resolve(); }
    void Unresolve() override { m_pSpawner.Unlink(); }
    // At level 0: the empty-or-missing note under "EntityRetriever SpawnerGo".
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;

    // The linked spawner, or null (a target of another class counts as none).
    oCEntitySpawnerGo* GetSpawner() const;

    oCTGoPtrImpl<oCEntitySpawnerGo> m_pSpawner;
};

// Holds the retriever chosen in the editor (class 0x12BFB881, "Entity
// Retriever Selector"). Resolve installs a spawner retriever when there is
// none, so that the other operations always find one afterwards.
//
// Stored form: the retriever as an owned object (its class and contents, or
// null); a stored object that is no retriever fails the read.
class oCEntityRetrieverSelector : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCEntityRetrieverSelector);

public:
    static constexpr std::uint32_t ClassId = 0x12BFB881;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityRetrieverSelector() = default;
    // The same relay target and a copy of the retriever through its class.
    oCEntityRetrieverSelector(const oCEntityRetrieverSelector& a_rOther);
    oCEntityRetrieverSelector& operator=(const oCEntityRetrieverSelector&) = delete;
    ~oCEntityRetrieverSelector() override { SetRetriever(nullptr); }

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The retriever's entity, or null without a retriever; kinds of selector
    // may name another.
    virtual oCEntity* Retrieve() const { return m_pRetriever != nullptr ? m_pRetriever->Retrieve() : nullptr; }
    void Resolve(std::uint32_t a_uContext);
    bool Refresh() { return m_pRetriever != nullptr && m_pRetriever->Refresh(); }
    void Unresolve();
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) const;

    // Takes the retriever (the one held is destroyed).
    void SetRetriever(oIEntityRetriever* a_pRetriever);
    oIEntityRetriever* GetRetriever() const { return m_pRetriever; }

private:
    oIEntityRetriever* m_pRetriever = nullptr;
};
