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

// Whether a creator was given a list is told by specialisation on the null list, not by
// comparing the list's address: with AddressSanitizer GCC does not take a global's address
// compared with null for a constant.
template <class T, const SCfgColumnList* kCols = nullptr>
class STabTableCreator : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) { DecCols(*kCols); }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

template <class T>
class STabTableCreator<T, nullptr> : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) { DecColInt("Id"); }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

// With a list only the path is given; without one (the null list), the section and the one key.
template <class T, const SCfgSectionList* kSections = nullptr>
class SIniTableCreator : public SIniConfigCreator {
public:
    explicit SIniTableCreator(const char* path = "") : SIniConfigCreator(path) { DecSections(*kSections); }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

template <class T>
class SIniTableCreator<T, nullptr> : public SIniConfigCreator {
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
