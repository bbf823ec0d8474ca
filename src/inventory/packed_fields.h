#pragma once
// Field types for the listing records, of which a report brings up to
// millions. Each keeps its value in bytes with no alignment of its own, so a
// record of them holds no padding, and each reads like the plain type it
// stands for.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace torineo {

namespace packed {

// An owned std::string whose address is kept in bytes.
inline std::string* loadText(const unsigned char* bytes) {
    std::string* text = nullptr;
    std::memcpy(&text, bytes, sizeof text);
    return text;
}

inline void storeText(unsigned char* bytes, std::string* text) { std::memcpy(bytes, &text, sizeof text); }

}  // namespace packed

// std::optional<T> in sizeof(T) + 1 bytes.
template <typename T>
class PackedOptional {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PackedOptional() = default;
    PackedOptional(std::nullopt_t) {}
    PackedOptional(T value) { *this = value; }
    PackedOptional(const std::optional<T>& value) { *this = value; }

    PackedOptional& operator=(T value) {
        std::memcpy(bytes_, &value, sizeof value);
        present_ = true;
        return *this;
    }
    PackedOptional& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    PackedOptional& operator=(const std::optional<T>& value) {
        if (value) return *this = *value;
        reset();
        return *this;
    }

    void reset() { present_ = false; }
    bool has_value() const { return present_; }
    explicit operator bool() const { return present_; }
    T operator*() const {
        T value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    T value_or(T fallback) const { return present_ ? **this : fallback; }
    operator std::optional<T>() const { return present_ ? std::optional<T>(**this) : std::nullopt; }

    friend bool operator==(const PackedOptional& a, const std::optional<T>& b) { return std::optional<T>(a) == b; }

private:
    unsigned char bytes_[sizeof(T)]{};
    bool present_ = false;
};

// Text of up to Size - 1 bytes kept in place, longer text on the heap.
template <std::size_t Size>
class InlineText {
    static_assert(Size > sizeof(std::string*) && Size < 0xFF);

public:
    InlineText() = default;
    InlineText(std::string_view text) { assign(text); }
    InlineText(const std::string& text) { assign(text); }
    InlineText(const char* text) { assign(text); }
    InlineText(const InlineText& other) { assign(other.view()); }
    InlineText(InlineText&& other) noexcept { take(other); }
    InlineText& operator=(const InlineText& other) {
        if (this != &other) *this = InlineText(other);
        return *this;
    }
    InlineText& operator=(InlineText&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~InlineText() { release(); }

    std::string_view view() const {
        if (onHeap()) return *packed::loadText(bytes_);
        return {reinterpret_cast<const char*>(bytes_), bytes_[Size - 1]};
    }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    bool empty() const { return view().empty(); }

    friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }

private:
    static constexpr unsigned char HEAP = 0xFF;

    bool onHeap() const { return bytes_[Size - 1] == HEAP; }
    void assign(std::string_view text) {
        if (text.size() < Size) {
            std::memcpy(bytes_, text.data(), text.size());
            bytes_[Size - 1] = static_cast<unsigned char>(text.size());
        } else {
            packed::storeText(bytes_, new std::string(text));
            bytes_[Size - 1] = HEAP;
        }
    }
    void take(InlineText& other) {
        std::memcpy(bytes_, other.bytes_, Size);
        other.bytes_[Size - 1] = 0;
    }
    void release() {
        if (onHeap()) delete packed::loadText(bytes_);
        bytes_[Size - 1] = 0;
    }

    // In place: the text, and its length in the last byte. On the heap: the
    // std::string's address in the first bytes, and HEAP in the last.
    unsigned char bytes_[Size]{};
};

// std::optional<std::string> in the bytes of one address: absent costs
// nothing more.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(std::string text) { *this = std::move(text); }
    OptionalText(const OptionalText& other);
    OptionalText(OptionalText&& other) noexcept;
    OptionalText& operator=(const OptionalText& other);
    OptionalText& operator=(OptionalText&& other) noexcept;
    OptionalText& operator=(std::string text);
    OptionalText& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    ~OptionalText() { reset(); }

    void reset();
    bool has_value() const { return text() != nullptr; }
    explicit operator bool() const { return has_value(); }
    std::string& operator*() { return *text(); }
    const std::string& operator*() const { return *text(); }
    operator std::optional<std::string>() const { return has_value() ? std::optional(**this) : std::nullopt; }

    friend bool operator==(const OptionalText& a, const std::optional<std::string>& b) {
        return std::optional<std::string>(a) == b;
    }

private:
    std::string* text() const { return packed::loadText(bytes_); }

    unsigned char bytes_[sizeof(std::string*)]{};
};

}  // namespace torineo
