// A text with colour and size markup: "还差[color=#e73d3d]3[/color]次", "[size=48]大[/size]".
// Tags nest; an unknown tag is shown as it stands, an unclosed one lasts to the end.
#pragma once

#include "platform/uikit/TextField.h"

namespace uikit {

class RichTextField : public TextField {
protected:
    void MakeRuns(const std::string& source, std::string& shown,
                  std::vector<TextRun>& runs) const override;
};

}  // namespace uikit
