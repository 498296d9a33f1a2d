#pragma once

#include "Engine/Terrain/oIHmGenerator.h"
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"
#include "Engine/Terrain/oIHmLayerEffector.h"

#include <functional>
#include <string>
#include <vector>

// A generator that writes what its height map asks of it into a journal
// ("reg", "gen01" for {bAllTiles 0, bMaterials 1}, "clear", "upd", "moved",
// "vis1", "unreg"), with a stored form of the generator's part only.
class oCHmTestGenerator : public oIHmGenerator
{
    oMETA_CLASS_DECLARE(oCHmTestGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0001;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void OnGameRegister() override
    {
        m_sJournal += "reg ";
        if (m_fnOnRegister)
            m_fnOnRegister(*this);
    }
    void OnGameUnregister() override { m_sJournal += "unreg "; }
    void OnTransformChanged() override { m_sJournal += "moved "; }
    void Generate(const oSHmGenerateFlags& a_rFlags) override
    {
        m_sJournal += std::string("gen") + (a_rFlags.bAllTiles ? "1" : "0") + (a_rFlags.bMaterials ? "1" : "0") + " ";
    }
    void Clear() override { m_sJournal += "clear "; }
    void Update(const oSTime&) override
    {
        m_sJournal += "upd ";
        if (m_fnOnUpdate)
            m_fnOnUpdate(*this);
    }
    void SetVisible(bool a_bVisible) override { m_sJournal += a_bVisible ? "vis1 " : "vis0 "; }

    std::string m_sJournal;
    // What the generator does to its map from its registration and update.
    std::function<void(oCHmTestGenerator&)> m_fnOnRegister;
    std::function<void(oCHmTestGenerator&)> m_fnOnUpdate;
};

// A tiled generator that lays each tile's points out as a grid of quads at
// their heights (local space) and counts how often each tile was built.
class oCHmTestTileGenerator : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCHmTestTileGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0002;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override;
    std::uint32_t GetTilesPerSide() const override { return m_uTilesPerSide; }
    void AddMaterialParams() override { ++m_uAddParams; }

    std::uint32_t m_uTilesPerSide = DefaultTilesPerSide;
    std::uint32_t m_uAddParams = 0;
    // Builds per tile index.
    std::vector<std::uint32_t> m_vuBuilds;
};

// An effector that writes what its height map asks of it into a journal
// ("reg", "unreg", "detach"), and may act on its map from each call.
class oCHmTestEffector : public oIHmLayerEffector
{
    oMETA_CLASS_DECLARE(oCHmTestEffector);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0004;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void OnGameRegister() override { Note("reg ", m_fnOnRegister); }
    void OnGameUnregister() override { Note("unreg ", m_fnOnUnregister); }
    void OnDetach() override { Note("detach ", m_fnOnDetach); }

    std::string m_sJournal;
    std::function<void(oCHmTestEffector&)> m_fnOnRegister;
    std::function<void(oCHmTestEffector&)> m_fnOnUnregister;
    std::function<void(oCHmTestEffector&)> m_fnOnDetach;

private:
    void Note(const char* a_pWhat, const std::function<void(oCHmTestEffector&)>& a_rfn)
    {
        m_sJournal += a_pWhat;
        if (a_rfn)
            a_rfn(*this);
    }
};
