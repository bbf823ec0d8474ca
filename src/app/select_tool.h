#pragma once

namespace torineo {

struct [[nodiscard]] SelectToolResult {
    bool failed = false;
    bool executed = false;
    int toolKind = 0;
};

// The start window: offers the two tools and "実行".
SelectToolResult selectToolFram();

}  // namespace torineo
