#include "navbuild/zor_naveditorhelper.h"

#include "nav/zor_navtilename.h"

std::string SNavEditorHelper::ECodeTileName(unsigned int x, unsigned int y, unsigned int z) {
    return ::ECodeTileName(x, y, z);
}

bool SNavEditorHelper::DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z) {
    return ::DeCodeTileName(name, x, y, z);
}
