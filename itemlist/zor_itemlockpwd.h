// The item protection password as it is kept and stored: a salted one-way digest made with
// libcrypt's yescrypt and a random salt per password. The password text itself is never kept;
// comparisons run in constant time. Safe from any thread (crypt_r with a local buffer).
#pragma once

#include <cstddef>
#include <string>

// The longest password text accepted (a text of kItemPwdMaxText + 1 bytes or more is refused).
constexpr size_t kItemPwdMaxText = 31;
// The longest digest text the base data stores (yescrypt's output is 73 bytes).
constexpr size_t kItemPwdDigestMax = 127;

// A fresh digest of the text with a new random salt; false (digest emptied) when libcrypt fails.
bool SMakeItemPwdDigest(const std::string& text, std::string& digest);
// Whether the text digests to the stored digest; false for an empty digest or text.
bool SMatchItemPwdDigest(const std::string& digest, const std::string& text);
// Whether a stored value is a digest rather than a password text of the older base records: a
// digest is longer than any accepted password text and names its method.
bool SIsItemPwdDigest(const std::string& stored);
