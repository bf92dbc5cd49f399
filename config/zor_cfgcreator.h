// Creators that make a table of a given class: STabTableCreator<T> for tab tables,
// SIniTableCreator<T> for ini tables, SOwnTableCreator<T> for classes that read their own
// files. The first two make a T from (path, declaration), the plain helpers or a class
// derived from one: given the generated list of a table's .cols file they declare its
// columns or its sections and keys; without one a tab table declares its first column "Id"
// and an ini table the one integer key it is given.
// A creator is a static object, declared before it is registered and written (its path)
// only during start-up on the main thread.
#pragma once

#include <type_traits>

#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"

// True when a list argument is absent. Compared as template arguments, not as addresses:
// the undefined-behaviour sanitizer makes an address comparison of an extern list a
// run-time check, which `if constexpr` and `static_assert` refuse.
template <auto kList>
inline constexpr bool kNoList =
    std::is_same_v<std::integral_constant<decltype(kList), kList>, std::integral_constant<decltype(kList), nullptr>>;

template <class T, const SCfgColumnList* kCols = nullptr>
class STabTableCreator : public STabConfigCreator {
public:
    explicit STabTableCreator(const char* path = "") : STabConfigCreator(path) {
        if constexpr (!kNoList<kCols>) {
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
        static_assert(!kNoList<kSections>, "an ini table without its list declares one key");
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
