// Creators that make a table of a given class: STabTableCreator<T> for tab tables,
// SIniTableCreator<T> for ini tables, SOwnTableCreator<T> for classes that read their own
// files. The first two make tables read through the plain helpers (or a class taking
// (path, declaration) like the helper it derives from) that need no columns or keys of
// their own: a tab table declares its first column "Id", an ini table one integer key.
// A creator is a static object, declared before it is registered and written (its path)
// only during start-up on the main thread.
#pragma once

#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"

template <class T>
class STabTableCreator : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) { DecColInt("Id"); }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

template <class T>
class SIniTableCreator : public SIniConfigCreator {
public:
    SIniTableCreator(const char* path, const char* section, const char* key) : SIniConfigCreator(path) {
        BeginDecSection(section);
        DecKeyInt(key);
        EndDecSection();
    }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

template <class T>
class SOwnTableCreator : public ILogicCfgCreator {
public:
    ILogicCfg* Create() override { return new T; }
};

// The creator of every numbered family member: the path is written by the family's
// registration.
using SFamilyCreator = STabTableCreator<STabConfigHelper>;
