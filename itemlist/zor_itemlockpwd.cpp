#include "itemlist/zor_itemlockpwd.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {

constexpr const char* kMethodPrefix = "$y$";  // yescrypt at libcrypt's default cost

// Compares two texts of equal length without stopping at the first difference.
bool SameInConstantTime(const char* a, const char* b, size_t length) {
    unsigned char diff = 0;
    for (size_t i = 0; i < length; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// crypt_r of the text with setting (a salt or a whole digest); the output or null.
const char* Digest(const std::string& text, const char* setting, crypt_data& data) {
    const char* out = crypt_r(text.c_str(), setting, &data);
    return out != nullptr && out[0] != '*' ? out : nullptr;
}

}  // namespace

bool SMakeItemPwdDigest(const std::string& text, std::string& digest) {
    digest.clear();
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(kMethodPrefix, 0, nullptr, 0, salt, sizeof salt) == nullptr) return false;
    auto data = std::make_unique<crypt_data>();
    const char* out = Digest(text, salt, *data);
    if (out == nullptr || std::strlen(out) > kItemPwdDigestMax) return false;
    digest = out;
    explicit_bzero(data.get(), sizeof(crypt_data));
    return true;
}

bool SMatchItemPwdDigest(const std::string& digest, const std::string& text) {
    if (digest.empty() || text.empty()) return false;
    auto data = std::make_unique<crypt_data>();
    const char* out = Digest(text, digest.c_str(), *data);
    const bool same = out != nullptr && std::strlen(out) == digest.size() &&
                      SameInConstantTime(out, digest.c_str(), digest.size());
    explicit_bzero(data.get(), sizeof(crypt_data));
    return same;
}

bool SIsItemPwdDigest(const std::string& stored) {
    return stored.size() > kItemPwdMaxText && stored[0] == '$' && stored.find('$', 1) != std::string::npos;
}
