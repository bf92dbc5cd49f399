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

// Whether a creator was given a generated list. A specialization on nullptr, not a comparison
// of the list's address with nullptr: g++ 12 under -fsanitize=null (make asan) does not take
// the address of a list defined in another file as a constant in that comparison.
template <const auto* kList>
inline constexpr bool kCfgHasList = true;
template <>
inline constexpr bool kCfgHasList<static_cast<const SCfgColumnList*>(nullptr)> = false;
template <>
inline constexpr bool kCfgHasList<static_cast<const SCfgSectionList*>(nullptr)> = false;

template <class T, const SCfgColumnList* kCols = nullptr>
class STabTableCreator : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) {
        if constexpr (kCfgHasList<kCols>) {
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
        static_assert(kCfgHasList<kSections>, "an ini table without its list declares one key");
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
