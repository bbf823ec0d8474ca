#pragma once

class QApplication;

namespace torineo {

// Loads Qt's own Japanese texts, so that standard buttons and dialogs read
// "はい", "いいえ", "キャンセル". Gives false when the translation is missing
// (the windows then fall back to English button texts).
bool installJapaneseTranslation(QApplication& application);

}  // namespace torineo
