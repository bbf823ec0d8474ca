#pragma once
// The two editors of one option each: the marketplace pages read per item and
// the image match rate.

#include "settings/session.h"

namespace torineo {

// Each shows its option; "保存終了" hands the typed text to setCommonOption
// and, when it passes, writes the options file. A refusal is logged there and
// the option stays as it was; closing by the frame changes nothing.
void editAmazonInfoFram(Session& session);
void editSearchConditionFram(Session& session);

}  // namespace torineo
