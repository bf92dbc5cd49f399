// The world message the bot tests feed to the client's readers: a body as the server sends it.
#pragma once

#include "tools/bot/zor_botproto.h"

namespace bottest {

inline bot::SServerMsg World(const bot::Bytes& body) {
    bot::SServerMsg m;
    m.kind = bot::SMsgKind::kWorld;
    m.code = body.empty() ? 0 : body[0];
    m.body = body;
    return m;
}

}  // namespace bottest
