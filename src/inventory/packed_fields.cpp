/*
 * Copies, moves and frees the heap string whose address an OptionalText keeps in its bytes, null
 * meaning absent, so that each string has one owner.
 */
#include "inventory/packed_fields.h"

namespace torineo {

OptionalText::OptionalText(const OptionalText& other) {
    if (other) *this = *other;
}

OptionalText::OptionalText(OptionalText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // The source gives up the address, or both destructors would delete the same string.
    packed::storeText(other.bytes_, nullptr);
}

OptionalText& OptionalText::operator=(const OptionalText& other) {
    // The copy is made first, so a failed allocation leaves the old text in place.
    if (this != &other) *this = OptionalText(other);
    return *this;
}

OptionalText& OptionalText::operator=(OptionalText&& other) noexcept {
    if (this != &other) {
        reset();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        packed::storeText(other.bytes_, nullptr);
    }
    return *this;
}

OptionalText& OptionalText::operator=(std::string text) {
    if (std::string* held = this->text()) {
        *held = std::move(text);
    } else {
        packed::storeText(bytes_, new std::string(std::move(text)));
    }
    return *this;
}

void OptionalText::reset() {
    delete text();
    packed::storeText(bytes_, nullptr);
}

}  // namespace torineo
