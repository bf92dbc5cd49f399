// Creators that make a table of a given class: STabTableCreator<T> for tab tables,
// SIniTableCreator<T> for ini tables, SOwnTableCreator<T> for classes that read their own
// files. The first two declare what loading needs for table classes with no columns or
// keys of their own: a tab table's first column "Id", an ini table's one integer key; T
// takes (path, declaration) like the helper it derives from.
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
