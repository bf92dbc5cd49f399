// SMapTemplateQueryer and SMapReviveCfg: reads of the calling core's map template table
// ("MapTemplate") and of a map's revive table ("MReve_<template>"). A column the table does
// not declare reads 0; a revive table without the x, y and z columns has no points. Runner
// threads only; a reader is used within one call and not kept.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class STabConfigHelper;

class SMapTemplateQueryer {
public:
    explicit SMapTemplateQueryer(uint32_t templateId);
    bool IsValid() const { return m_Row >= 0; }
    // The integer of a column (0 the id); 0 for a template that does not exist.
    int32_t GetInt(int column) const;

private:
    const STabConfigHelper* m_Table = nullptr;
    int m_Row = -1;
};

class SMapReviveCfg {
public:
    // The revive table of a map template; no points when it has none.
    explicit SMapReviveCfg(uint32_t templateId);
    bool IsValid() const { return m_Table != nullptr; }
    int32_t GetRowNum() const;
    // The position of revive point 1..row count (columns 1..3 x, y, z); false for another
    // point or a table without coordinates.
    bool GetPos(int32_t reviveId, SLogicVectorBase& pos) const;

private:
    const STabConfigHelper* m_Table = nullptr;
};
