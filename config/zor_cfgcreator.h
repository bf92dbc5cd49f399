// Creators that make a table of a given class: STabTableCreator<T> for tab tables,
// SIniTableCreator<T> for ini tables, SOwnTableCreator<T> for classes that read their own
// files. The first two make a T from (path, declaration), the plain helpers or a class
// derived from one: given the generated list of a table's .cols file they declare its
// columns or its sections and keys; without one a tab table declares its first column "Id"
// and an ini table the one integer key it is given.
// A creator is a static object, declared before it is registered and written (its path)
// only during start-up on the main thread.
#pragma once

#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"

template <class T, const SCfgColumnList* kCols = nullptr>
class STabTableCreator : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) {
        if constexpr (kCols != nullptr) {
            DecCols(*kCols);
        } else {
            DecColInt("Id");
        }
    }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

template <class T, const SCfgSectionList* kSections = nullptr>
class SIniTableCreator : public SIniConfigCreator {
public:
    explicit SIniTableCreator(const char* path = "") : SIniConfigCreator(path) {
        static_assert(kSections != nullptr, "an ini table without its list declares one key");
        DecSections(*kSections);
    }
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
