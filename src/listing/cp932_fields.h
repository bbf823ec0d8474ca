#pragma once
// Making texts fit the cp932 upload file without failing a batch part-way.

#include <string>
#include <string_view>

namespace torineo {

// The text without the characters that cp932 cannot represent.
std::string cp932Filtered(std::string_view text);

// The address with every character that cp932 cannot represent written as
// percent-encoded UTF-8, which names the same resource.
std::string cp932SafeAddress(std::string_view address);

}  // namespace torineo
