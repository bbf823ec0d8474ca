#pragma once
// The field checks of the settings editors: each field's first broken rule
// gives one message, and all messages of a check go to the user in one popup.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {

struct [[nodiscard]] EditorCheckResult {
    bool failed = false;  // at least one field broke a rule; the popup was shown
};

enum class FieldKind { Integer, Real };

// A field's rules in the order they are tested: present, of its kind, in its
// (inclusive) range.
struct FieldRule {
    FieldKind kind;
    double lowest;
    double highest;
    std::string_view emptyMessage;
    std::string_view kindMessage;
    std::string_view rangeMessage;
};

// The message of the first rule `text` breaks, or nothing.
std::optional<std::string_view> brokenRule(const std::optional<std::string>& text, const FieldRule& rule);

// Tests each text against the rule at its position and shows the messages,
// in field order, in one popup of kind 90.
EditorCheckResult checkFields(const std::vector<std::optional<std::string>>& texts,
                              const std::vector<FieldRule>& rules);

// Shows `messages`, one per line, in one popup of kind 90.
void showEditorMessages(const std::vector<std::string_view>& messages);

}  // namespace torineo
