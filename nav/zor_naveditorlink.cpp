/*
 * Holds one process-wide pointer, null until set; the hook table isn't copied and must outlive its
 * use.
 */
#include "nav/zor_naveditorlink.h"

namespace {

const SNavEditorLoadHooks* g_EditorLoadHooks = nullptr;

}  // namespace

void SNavSetEditorLoadHooks(const SNavEditorLoadHooks* hooks) {
    g_EditorLoadHooks = hooks;
}

const SNavEditorLoadHooks* SNavGetEditorLoadHooks() {
    return g_EditorLoadHooks;
}
