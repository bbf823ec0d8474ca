#include "searchui/editor_checks.h"

#include <cmath>

#include "core/number_text.h"
#include "core/popups.h"
#include "core/value_tests.h"

namespace torineo {

namespace {

constexpr int MESSAGE_POPUP = 90;

// The number a text of the right kind stands for; nothing when it does not
// fit the machine's range.
std::optional<double> valueOf(const std::string& text, FieldKind kind) {
    if (kind == FieldKind::Integer) {
        const std::optional<long long> integer = fittingInteger(text);
        return integer ? std::optional<double>(static_cast<double>(*integer)) : std::nullopt;
    }
    return fittingReal(text);
}

}  // namespace

std::optional<std::string_view> brokenRule(const std::optional<std::string>& text, const FieldRule& rule) {
    if (checkUndefined(text)) return rule.emptyMessage;
    const int wanted = rule.kind == FieldKind::Integer ? INTEGER_NUMBER : REAL_NUMBER;
    if (isNum(text) != wanted) return rule.kindMessage;
    const std::optional<double> value = valueOf(*text, rule.kind);
    // A whole number too long for the machine is still a whole number, just
    // out of range; a real beyond the double range, "inf" or "nan" is no
    // number the field can hold.
    if (!value) return rule.kind == FieldKind::Integer ? rule.rangeMessage : rule.kindMessage;
    if (!std::isfinite(*value)) return rule.kindMessage;
    if (!(*value >= rule.lowest && *value <= rule.highest)) return rule.rangeMessage;
    return std::nullopt;
}

EditorCheckResult checkFields(const std::vector<std::optional<std::string>>& texts,
                              const std::vector<FieldRule>& rules) {
    std::vector<std::string_view> messages;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::optional<std::string> text = i < texts.size() ? texts[i] : std::nullopt;
        if (auto message = brokenRule(text, rules[i])) messages.push_back(*message);
    }
    if (messages.empty()) return {false};
    showEditorMessages(messages);
    return {true};
}

void showEditorMessages(const std::vector<std::string_view>& messages) {
    std::string text;
    for (std::string_view message : messages) {
        if (!text.empty()) text += '\n';
        text += message;
    }
    outputPopup(MESSAGE_POPUP, text);
}

}  // namespace torineo
