// Reads one entry of a component's "transitions": a keyframed animation whose items each set
// or tween one property ("prop") of one element ("target", absent: the component itself)
// from "time" on, over "duration", to "to" (from "from" when given).
#pragma once

#include <string>
#include <vector>

#include "platform/uikit/PackageFiles.h"

namespace uikit {

class TransitionReader {
public:
    explicit TransitionReader(const PackageFiles& files) : files_(files) {}

    // `at` names the entry ("transitions[0]"); `children` are the component's elements.
    TransitionDesc Read(const nlohmann::json& value, const std::string& at,
                        const std::vector<ElementDesc>& children) const;

private:
    static TransitionItemDesc ReadItem(JsonFields& it, const std::vector<ElementDesc>& children);
    // A "from" or "to" value of the item's property.
    static Color Value(const JsonFields& f, TransitionProperty p, const nlohmann::json& v,
                       const std::string& what);

    const PackageFiles& files_;
};

}  // namespace uikit
